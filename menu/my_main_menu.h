#pragma once

// The main menu on top of the sea scene: a frame of four pictures round the
// screen, the logo with its light sweep, twinkling sparks, the welcome line
// with the player's name, the right-hand buttons, the altar and profile
// buttons, and at most one tip (altar, screensaver options or more games)
// with a bouncing arrow. The frame slides apart and together again as the
// menu's slide transitions send "SetStepY".
//
// It stands in the layer "MyMainMenu" and bears that name: the slide
// transitions address the widget named as its layer, and the tips run only
// while that layer is on top. Its section of "MenuEffect.xml" is the child
// named as the widget. A section without "ButtonAltar" or "ButtonProfile"
// goes without that button.

#include "effects/effect_observer.h"
#include "engine/core/value_types.h"
#include "gui/controls/button_group.h"
#include "gui/widget.h"

#include <memory>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

class HandButtonSimple;
class RectangleTexture;
class TooltipHelper;

// A spark of the mosaic: dark for a while, then glowing up and down again.
struct MosaicSpark {
    // Child "Position", "Pause": the first glow starts Pause / 0.3 s on.
    void Read(const tinyxml2::XMLElement& element);
    void Update(float dt);
    // atRest: the frame stands closed; otherwise a glowing spark goes dark
    // and waits again. Draws with the texture the caller bound.
    void Draw(bool atRest);

    float scale = 1.0f;
    float alpha = 0.0f;
    float phase = 0.0f; // visible in (0, 1]; negative: the wait
    int x = 0;
    int y = 0;
};

class MyMainMenu : public Widget {
public:
    MyMainMenu(const std::string& name, const tinyxml2::XMLElement* element);
    ~MyMainMenu() override;

    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    // Opaque whatever the alpha entries of the callers, which it leaves as
    // they were; nothing while the callers' alpha is 0.
    void Draw() override;
    // The section read again.
    void Rebuild() override;
    void Update(float dt) override;
    // "InitMainMenu", "SetStepY", the developer key "u"; "SetStepX" and
    // "NewGameStart" ask nothing.
    void AcceptMessage(const Message& message) override;

    // Sparks, right-hand buttons, altar and profile buttons; the frame
    // closed.
    void LoadSection();
    // The frame is open or has just closed: the altar button rests.
    bool IsBusy() const { return stepY > 0.0f || closeGuard > 0.0f; }

    ButtonGroup& Buttons() { return buttons; }
    HandButtonSimple* AltarButton() const { return altarButton.get(); }
    HandButtonSimple* ProfileButton() const { return profileButton.get(); }
    TooltipHelper* AltarTip() const { return altarTip.get(); }
    TooltipHelper* SSTip() const { return ssTip.get(); }
    TooltipHelper* KLVTip() const { return klvTip.get(); }
    const ParticleEffectGroup& Effects() const { return effects; }

    float stepY = 0.0f;
    float clock = 0.0f;
    float sweepWait = 0.0f;
    float sweep = 0.0f;
    float closeGuard = 0.0f;
    // Seconds the menu has stood on top and at rest; once it is long
    // enough, the credits' pictures are read ahead (creditsReadAhead) until
    // a game starts from the menu.
    float standing = 0.0f;
    bool creditsReadAhead = false;
    static constexpr float kCreditsReadAheadAfter = 0.5f;
    std::vector<MosaicSpark> sparks;
    float tipTimer = -1.0f;
    bool blocked = false;
    float blockTimer = 0.0f;
    float arrowAngle = 0.0f;
    Point arrowAnchor;
    // The tips' arrows: the point each arrow's tip stands on, and its turn
    // in degrees (counter-clockwise from pointing down): at the altar
    // button, at "Screensaver" and at "More games".
    static inline const Point kAltarTipAnchor { 240, 50 };
    static constexpr float kAltarTipAngle = 45.0f;
    static inline const Point kScreensaverTipAnchor { 600, 166 };
    static constexpr float kScreensaverTipAngle = 90.0f;
    static inline const Point kMoreGamesTipAnchor { 630, 50 };
    static constexpr float kMoreGamesTipAngle = 45.0f;
    // The lower left corner of the medallion over the right-hand row.
    static inline const Point kMedallionCorner { 594, 390 };
    std::string welcomeText;
    std::string welcomeBackText;
    int welcomeWidth = 0;
    int welcomeBackWidth = 0;

private:
    void InitMainMenu();
    void ChooseTip(int stage);
    // A shown tip's schedule step: show it, or hide it and mark it seen.
    void StepTip();
    void DrawTipArrow();
    void DrawTip(TooltipHelper& tip);
    void DrawWelcome();
    // The credits open from the menu or from the title over it, and their
    // script then uploads their picture group in the frame of the click:
    // read on the reading thread while the menu stands, that frame only
    // uploads them. A game started from the menu forgets what was read.
    void ReadCreditsAhead(float dt);
    void ForgetCreditsAhead();
    // The tip is shown and input is blocked for a while.
    void ShowTip(TooltipHelper& tip, float nextStep);

    ButtonGroup buttons;
    std::unique_ptr<HandButtonSimple> altarButton;
    std::unique_ptr<HandButtonSimple> profileButton;
    ParticleEffectGroup effects;
    std::unique_ptr<TooltipHelper> altarTip;
    std::unique_ptr<TooltipHelper> ssTip;
    std::unique_ptr<TooltipHelper> klvTip;

    RectangleTexture* m_left = nullptr;
    RectangleTexture* m_right = nullptr;
    RectangleTexture* m_top = nullptr;
    RectangleTexture* m_bottom = nullptr;
    RectangleTexture* m_underStart = nullptr;
    RectangleTexture* m_underAltar = nullptr;
    RectangleTexture* m_logo = nullptr;
    RectangleTexture* m_dot = nullptr;
    RectangleTexture* m_arrow = nullptr;
};
