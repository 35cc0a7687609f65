/*
 * Shows one picture state and cross-fades to queued states one at a time. FadeTo builds a State
 * and Queue drops null or redundant requests. Update lowers m_blend each frame and, once it
 * reaches 0, makes the front of m_pending current and resets m_blend to 1. Draw layers the current
 * and next states by m_blend, and DrawState wraps a state's texture and caption in one pushed
 * alpha so they fade together.
 */
#include "gui/controls/state_image.h"

#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"

#include <algorithm>

namespace {

StateImage::State PlainState(RectangleTexture* texture)
{
    StateImage::State state;
    state.texture = texture;
    return state;
}

} // namespace

StateImage::StateImage(RectangleTexture* texture) : StateImage(texture, kDefaultFadeSpeed) {}

StateImage::StateImage(RectangleTexture* texture, float fadeSpeed)
    : m_fadeSpeed(fadeSpeed), m_current(PlainState(texture))
{
}

// This constructor keeps kDefaultFadeSpeed, and it turns hasCaption on even when the passed state
// has it off.
StateImage::StateImage(const State& state) : m_current(state) { m_current.hasCaption = true; }

void StateImage::SetImmediate(RectangleTexture* texture)
{
    m_pending.clear();
    m_current = PlainState(texture);
    m_blend = 1.0f;
}

void StateImage::FadeTo(RectangleTexture* texture) { Queue(PlainState(texture)); }

void StateImage::FadeTo(RectangleTexture* texture, const std::string& caption, const std::string& font,
    const Point& captionOffset, float captionScale, const Color& captionColor)
{
    State state;
    state.texture = texture;
    state.captionOffset = captionOffset;
    state.captionText = caption;
    state.fontName = font;
    state.captionScale = captionScale;
    state.captionColor = captionColor;
    state.hasCaption = true;
    Queue(state);
}

void StateImage::Queue(const State& state)
{
    if (state.texture == nullptr) {
        return;
    }
    if (m_pending.empty() && state.texture == m_current.texture) {
        return;
    }
    const auto waiting = std::find_if(m_pending.begin(), m_pending.end(),
        [&state](const State& pending) { return pending.texture == state.texture; });
    // Erasing from the first matching entry to the end also drops every state queued after it.
    // With no match, find_if returns end and nothing is erased.
    m_pending.erase(waiting, m_pending.end());
    m_pending.push_back(state);
}

void StateImage::Update(float dt)
{
    if (m_pending.empty()) {
        return;
    }
    // Example: at the default speed 7 and dt 0.05, m_blend falls 0.35 a frame (0.65, 0.3, -0.05),
    // so the third update ends the fade. The next queued fade starts on the following update.
    m_blend -= m_fadeSpeed * dt;
    if (m_blend <= 0.0f) {
        m_current = m_pending.front();
        m_pending.pop_front();
        m_blend = 1.0f;
    }
}

void StateImage::Draw(const Point& point) const
{
    if (m_pending.empty()) {
        DrawState(m_current, point, 1.0f);
        return;
    }
    const State& next = m_pending.front();
    // The state with the larger share is drawn opaque underneath. At m_blend 0.65 the current
    // state is full and the next is at 0.35; at 0.3 the next is full and the current is at 0.3
    // over it.
    if (m_blend >= 0.5f) {
        DrawState(m_current, point, 1.0f);
        DrawState(next, point, 1.0f - m_blend);
    } else {
        DrawState(next, point, 1.0f);
        DrawState(m_current, point, m_blend);
    }
}

void StateImage::DrawState(const State& state, const Point& point, float factor) const
{
    const float alpha = m_alpha * factor;
    RenderDevice& device = g_renderDevice;
    device.PushAlpha(alpha);
    if (state.texture != nullptr) {
        state.texture->Bind();
        state.texture->Draw(point);
    }
    if (state.hasCaption) {
        Color colour = state.captionColor;
        // The caption colour's own alpha is also scaled by the combined alpha, on top of the
        // pushed alpha.
        colour.a = static_cast<uint8_t>(LerpClampedInt(0, colour.a, alpha));
        device.PushColor(colour);
        device.BindFont(state.fontName);
        device.PrintString(point + state.captionOffset, state.captionText, state.captionScale, 2, true);
        device.PopColor();
    }
    device.PopAlpha();
}
