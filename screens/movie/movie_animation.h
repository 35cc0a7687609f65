#pragma once

// The frame stepper of a movie's animation: it moves through the frames
// first..last at a frame rate that may change from one advance to the next,
// and loops or turns at the ends as its mode says.
class MoviePlayerVariableSpeedAnimation {
public:
    // Frames 0..frameCount - 1 at `fps` frames a second to begin with.
    MoviePlayerVariableSpeedAnimation(int frameCount, float fps, int mode);

    // 0 once forward, 2 once there and back, 4 looping, 6 looping there and
    // back; each starts again at the first frame. Any other kind changes
    // nothing.
    void SetMode(int kind);
    // Plays for dt seconds whose frame rate went from the last advance's to
    // fps (the trapezoid of the two). A ping-pong animation turns at both
    // ends without showing the end frame twice.
    void Advance(float dt, float fps);

    int GetCurrent() const { return m_current; }
    int GetFirst() const { return m_first; }
    int GetLast() const { return m_last; }
    bool IsPlaying() const { return m_playing; }
    void SetPlaying(bool playing) { m_playing = playing; }

private:
    // One frame further.
    void StepFrame();

    int m_current = 0;
    int m_first = 0;
    int m_last = 0;
    float m_speed = 0.0f;
    float m_fraction = 0.0f;
    bool m_playing = true;
    bool m_forward = true;
    bool m_loop = false;
    bool m_pingpong = false;
};
