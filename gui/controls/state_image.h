#pragma once

#include "engine/core/value_types.h"

#include <deque>
#include <string>

class RectangleTexture;

// The picture of a button state with an optional caption, where every change
// of picture is a short cross-fade. Changes asked for while a fade runs wait
// in a queue and run one after another.
class StateImage {
public:
    static constexpr float kDefaultFadeSpeed = 7.0f;

    // A value copied freely. The texture belongs to the resource manager.
    struct State {
        RectangleTexture* texture = nullptr;
        // From the point the image is drawn at.
        Point captionOffset;
        std::string captionText;
        std::string fontName;
        float captionScale = 1.0f;
        Color captionColor;
        // Without a caption only the texture is drawn.
        bool hasCaption = false;
    };

    explicit StateImage(RectangleTexture* texture);
    // fadeSpeed: fades per second.
    StateImage(RectangleTexture* texture, float fadeSpeed);
    // The state is shown with its caption.
    explicit StateImage(const State& state);

    // Multiplies everything the image draws.
    void SetAlpha(float alpha) { m_alpha = alpha; }
    // Shows the texture at once, without a caption, and forgets every fade
    // still to run.
    void SetImmediate(RectangleTexture* texture);
    // Queues a fade to the texture without a caption. A texture already
    // waiting is taken out of the queue together with everything queued after
    // it before it is queued again, so the queue never holds a texture twice;
    // a texture already shown with nothing queued, and a null texture, change
    // nothing. Only textures are compared, never captions.
    void FadeTo(RectangleTexture* texture);
    void FadeTo(RectangleTexture* texture, const std::string& caption, const std::string& font,
        const Point& captionOffset, float captionScale, const Color& captionColor);
    // dt: seconds. Advances the first queued fade; when it ends, its state is
    // the one shown.
    void Update(float dt);
    // The bottom-left corner of the picture at the point. While a fade runs
    // the lower of the two states is drawn fully and the upper one faded over
    // it, so nothing behind the image shows through.
    void Draw(const Point& point) const;

    const State& GetCurrent() const { return m_current; }
    const std::deque<State>& GetPending() const { return m_pending; }
    // 1 while no fade runs; falls to 0 during one.
    float GetBlend() const { return m_blend; }
    float GetAlpha() const { return m_alpha; }

private:
    void Queue(const State& state);
    // The state at the image's alpha times the factor.
    void DrawState(const State& state, const Point& point, float alpha) const;

    float m_alpha = 1.0f;
    float m_fadeSpeed = kDefaultFadeSpeed;
    State m_current;
    float m_blend = 1.0f;
    std::deque<State> m_pending;
};
