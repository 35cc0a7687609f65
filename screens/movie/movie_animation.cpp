#include "screens/movie/movie_animation.h"

#include <cmath>

MoviePlayerVariableSpeedAnimation::MoviePlayerVariableSpeedAnimation(int frameCount, float fps, int mode)
    : m_last(frameCount - 1), m_speed(fps)
{
    SetMode(mode);
}

void MoviePlayerVariableSpeedAnimation::SetMode(int kind)
{
    switch (kind) {
    case 0:
        m_loop = false;
        m_pingpong = false;
        break;
    case 2:
        m_pingpong = true;
        m_loop = false;
        m_forward = true;
        break;
    case 4:
        m_loop = true;
        m_pingpong = false;
        break;
    case 6:
        m_loop = true;
        m_pingpong = true;
        m_forward = true;
        break;
    default:
        return;
    }
    m_current = m_first;
}

void MoviePlayerVariableSpeedAnimation::Advance(float dt, float fps)
{
    // One frame has nothing to step through, and no frames nothing at all.
    if (!m_playing || m_last <= m_first) {
        return;
    }
    m_fraction += (m_speed + fps) * dt * 0.5f;
    m_speed = fps;
    if (m_loop) {
        // A whole cycle ends where it began: a rate so high that it owes
        // more frames than a cycle holds plays only what is left over, where
        // counting every frame would take for ever.
        const float cycle = static_cast<float>(m_pingpong ? 2 * (m_last - m_first) : m_last - m_first + 1);
        if (m_fraction >= cycle) {
            m_fraction = std::fmod(m_fraction, cycle);
        }
    }
    while (m_fraction >= 1.0f && m_playing) {
        m_fraction -= 1.0f;
        StepFrame();
    }
}

void MoviePlayerVariableSpeedAnimation::StepFrame()
{
    if (!m_pingpong) {
        if (m_current < m_last) {
            ++m_current;
            if (m_current == m_last && !m_loop) {
                m_playing = false;
            }
        } else {
            m_current = m_first;
        }
    } else if (m_forward) {
        ++m_current;
        if (m_current >= m_last) {
            m_forward = false;
        }
    } else {
        --m_current;
        if (m_current <= m_first) {
            m_forward = true;
            if (!m_loop) {
                m_playing = false;
            }
        }
    }
}
