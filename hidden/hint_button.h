#pragma once

#include "effects/effect_observer.h"
#include "engine/core/value_types.h"

#include <memory>

class HandButtonSimple;
class ISpyConstants;
class RectangleTexture;
class TooltipHelper;
class Widget;

// The recharging hint button beside a hidden-object scene. After a hint the
// button goes inactive, its ready picture fades out over the inactive one
// and then fills up again from the bottom; once full it glows, plays
// "hint_complete", starts the effect "HintIsActive" and can be pressed
// again, which posts "HintButton" like any hand button. Its owner forwards
// the mouse, updates and draws it.
class HintButton {
public:
    static constexpr float kFadeTime = 2.0f;
    static constexpr float kGlowDuration = 2.1f;

    // "HintButtonPos" is the button's centre, "HintFillTime" the seconds
    // from a hint to the next readiness.
    HintButton(Widget* parent, const ISpyConstants& constants);
    ~HintButton();
    HintButton(const HintButton&) = delete;
    HintButton& operator=(const HintButton&) = delete;

    // For a new level: not ready, and ready by itself 2 s later.
    void Reset();
    void Update(float dt);
    void Draw();
    // A hint was used: the recharge starts now.
    void SetNotReady(bool switchCursor);
    // Ready at once, without sound, effect or glow; nothing when ready.
    void SetReady();

    bool Contains(const Point& p) const;
    bool IsMouseOver() const;
    bool MouseDown(const Point& p);
    void MouseMove(const Point& p);
    void MouseUp(const Point& p);
    // The tooltip no longer opens from mouse movement.
    void DisableMouse() { m_mouseEnabled = false; }

    bool IsReady() const;
    bool IsGlowing() const { return m_glowing; }
    float GetGlowTime() const { return m_glowTime; }
    float GetClock() const { return m_clock; }
    float GetFillTime() const { return m_fillTime; }
    const Point& GetPosition() const { return m_pos; }
    HandButtonSimple& GetButton() const { return *m_button; }
    TooltipHelper& GetTooltip() const { return *m_tooltip; }
    const ParticleEffectGroup& GetEffects() const { return m_group; }

private:
    void SetTooltipText(const char* id);
    // The ready picture filling up over the inactive one.
    void DrawRecharge();

    Point m_pos;
    float m_fadeTime = kFadeTime;
    float m_fillTime = 0.0f;
    float m_clock = 0.0f;
    RectangleTexture* m_substrate = nullptr;
    Point m_substratePos;
    RectangleTexture* m_ready = nullptr;
    std::unique_ptr<HandButtonSimple> m_button;
    float m_fillStart = 0.0f;
    std::unique_ptr<TooltipHelper> m_tooltip;
    bool m_glowing = false;
    float m_glowTime = 0.0f;
    ParticleEffectGroup m_group;
    bool m_mouseEnabled = true;
};
