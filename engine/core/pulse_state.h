#pragma once

// A pulsing dot: a phase that runs at its own speed and gives an alpha, a
// scale and a small drift, which the sparks of a burst use to twinkle out
// of step with each other.
class PulseState {
public:
    PulseState() = default;
    PulseState(float phase, float speed) : m_phase(phase), m_speed(speed) { Refresh(); }

    // The phase moves by speed x dt x 10.
    void Update(float dt);

    float GetPhase() const { return m_phase; }
    float GetSpeed() const { return m_speed; }
    // |sin(phase)| x 255.
    float GetAlpha() const { return m_alpha; }
    // sin(phase) x 0.4 + 0.87: the dot's size factor.
    float GetScale() const { return m_scale; }
    // A small turn, in radians, that drifts the dot back and forth.
    float GetDrift() const { return m_drift; }

private:
    void Refresh();

    float m_phase = 0.0f;
    float m_speed = 1.0f;
    float m_alpha = 0.0f;
    float m_scale = 0.87f;
    float m_drift = 0.0f;
};
