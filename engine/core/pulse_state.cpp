#include "engine/core/pulse_state.h"

#include <cmath>

namespace {

// The drift swings at a fifth of the pulse, by at most this many radians.
constexpr float kDriftReach = 0.05f;
constexpr float kDriftRate = 0.2f;

} // namespace

void PulseState::Update(float dt)
{
    m_phase += m_speed * dt * 10.0f;
    Refresh();
}

void PulseState::Refresh()
{
    const float s = std::sin(m_phase);
    m_alpha = std::fabs(s) * 255.0f;
    m_scale = s * 0.4f + 0.87f;
    m_drift = kDriftReach * std::sin(kDriftRate * m_phase);
}
