#pragma once

// The window that closes every level: its results drop into place one line
// at a time with a swing, a sound, a burst and a bump of the whole window,
// the total last; a tip for the next level burns in below them, and then the
// OK button shows. A click, Enter or Escape skips the animation; once it has
// finished Enter and Escape act as OK, which posts ("Ok", "press").

#include "effects/burning_string.h"
#include "effects/effect_observer.h"
#include "engine/core/spline.h"
#include "engine/system/log.h"
#include "gui/controls/button_group.h"
#include "gui/widget.h"
#include "screens/stat_lines.h"

#include <memory>
#include <string>
#include <vector>

class HandButtonSimple;
class RectangleTexture;

namespace tinyxml2 {
class XMLElement;
}

class GameStatistics : public Widget {
public:
    // The child "Constants" gives "staticText" and "number", the captions'
    // and the values' x, and "yCaption", the title's height; without it
    // -115, 80 and 191.
    GameStatistics(const std::string& name, const tinyxml2::XMLElement* element);
    ~GameStatistics() override;

    // Skips the animation, then offers the press to the OK button; takes
    // every click of the layer.
    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    // "SetBonusLevel", "SetLevelType", "InitView", "Start" and "KeyPress".
    void AcceptMessage(const Message& message) override;

    // Finished: from the keyboard posts ("Ok", "press"). Otherwise every line
    // lands at once without sounds or bursts, the tip finishes and OK shows.
    void Skip(bool fromKeyboard);

    int GetType() const { return m_type; }
    const Point& GetCentre() const { return m_centre; }
    const std::vector<StatLine>& GetLines() const { return m_lines; }
    bool IsFinished() const { return m_finished; }
    float GetPulse() const { return m_pulse; }
    float GetRemarkAngle() const { return m_remarkAngle; }
    const Point& GetTitlePos() const { return m_titlePos; }
    const Point& GetTipPos() const { return m_tipPos; }
    const Point& GetOkPos() const { return m_okPos; }
    bool IsOkShown() const;
    BurningString& GetTip() { return m_tip; }
    const ParticleEffectGroup& GetBursts() const { return m_bursts; }

private:
    void SetLevelType(const std::string& kind);
    void Start();
    void PrepareTip();
    void UpdateLines(float dt);
    void DrawValue(const StatLine& line);
    void PrintValue(const StatLine& line);
    StatSource ReadSource() const;

    int m_type = StatMatch3;
    Point m_centre { 400, 300 };
    int m_captionX = -115;
    int m_valueX = 80;
    int m_yCaption = 191;
    Point m_titlePos { 0, 174 };
    Point m_tipPos { 0, -94 };
    Point m_okPos { 0, -222 };
    std::vector<StatLine> m_lines;
    ParticleEffectGroup m_bursts;
    ParticleEffectGroup m_tipGroup;
    BurningString m_tip;
    float m_pulse = 1.0f;
    float m_pulseTime = 0.0f;
    float m_pulseSpeed = 0.0f;
    SplinePath<float> m_pulseCurve;
    bool m_effectsOn = true;
    bool m_finished = false;
    float m_remarkAngle = 70.0f;
    std::string m_title;
    std::string m_tipHeading;
    RectangleTexture* m_window = nullptr;
    RectangleTexture* m_plate = nullptr;
    RectangleTexture* m_icons = nullptr;
    RectangleTexture* m_coin = nullptr;
    ButtonGroup m_buttons;
    HandButtonSimple* m_ok = nullptr;
    // Captions and tips the text table lacks, said once each.
    OncePerObject m_missingTexts;
};
