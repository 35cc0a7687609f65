#pragma once

// The sea scene behind the main menu: one tall picture of the sea from the
// surface, where the menu stands, down to the altar on the sea floor. The
// view dives and climbs on "NaDno"; bubbles stream past, the music changes
// and near each end a slide brings in the altar's frame or the menu. At the
// altar the placed stones glow, crystal flashes run from them, fishes swim,
// and the stones and slots tell their stories on the paper scroll.
//
// It reads its section of "MenuEffect.xml" (the child named as the widget)
// when it is made and on the developer key "u". A section that is missing
// leaves the widget inert: it draws nothing and takes nothing. A missing
// altar light, altar plane or fish track is logged and that part is not
// drawn; fewer rays, flash tracks, tooltips or stones than the placed stones
// need are logged and only the present ones are used.

#include "effects/effect_observer.h"
#include "engine/core/spline.h"
#include "engine/core/value_types.h"
#include "gui/particle_effect_handle.h"
#include "gui/widget.h"
#include "menu/scene/altar_elements.h"
#include "menu/scene/background_items.h"
#include "menu/scene/fish_school.h"
#include "menu/scene/key_track.h"
#include "menu/scene/sea_elements.h"
#include "menu/scene/swimming_fish.h"
#include "menu/scroll_paper.h"

#include <array>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

class ButtonGroup;
class RectangleTexture;
class RichText;

class MainMenuFon : public Widget {
public:
    // The modes: the opening cutscene's three phases and the menu's own.
    enum { ModeCarried = 0, ModeStonesMoving = 1, ModePress = 2, ModeMenu = 3 };

    MainMenuFon(const std::string& name, const tinyxml2::XMLElement* element);
    ~MainMenuFon() override;

    // Fishes are hit by any left press; the altar buttons take presses only
    // while the view stands.
    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    // The widget's section read again: items, altar light, buttons, the
    // scroll track (and the view back at the menu), fish tracks and fishes,
    // stones, altar planes, rays, flash tracks, bubbles, flash timers and
    // slot tooltips.
    void LoadSection();

    // The placed stones the game state asks for: the stage less one until
    // the second cycle, then all seven; never below 0 nor above 7.
    static int StoneCountFromGameState();

    // Whether the section was found; an inert scene does nothing.
    bool IsLoaded() const { return m_loaded; }
    ButtonGroup& Buttons() { return *m_buttons; }

    // The view.
    SplinePath<float> keyMove;
    float scroll = 0.0f;
    float prevScroll = 0.0f;
    float viewScroll = 0.0f;
    float progress = 0.0f;
    float angle = 0.0f;
    float stepY = 300.0f;
    int direction = 1;
    bool travelling = false;
    bool transitionStarted = true;
    bool altarGroupsUploaded = false;
    int mode = ModeMenu;
    int stoneCount = 0;

    // The menu view.
    std::vector<std::unique_ptr<Menu::BackgroundItem>> items; // null for an unknown type
    Menu::AltarLight altarLight;
    bool hasAltarLight = false;

    // The altar view.
    struct AltarPlane {
        Point move;
        float scaleX = 1.0f;
        float scaleY = 1.0f;
    };
    std::vector<AltarPlane> altarPlanes;
    Menu::AltarStones stones;
    std::vector<Menu::AltarRay> rays;
    std::vector<Menu::KeyTrack> flashTracks;
    std::list<Menu::CrystalFlash> flashes;
    std::array<float, 7> flashTimers {};
    std::vector<Menu::SlotTooltip> tooltips;
    std::vector<ParticleEffectHandle> stoneStars;
    std::vector<Menu::CarriedStone> carriedStones;
    ScrollPaper paper;
    const RichText* altarText = nullptr;
    const RectangleTexture* altarScroll = nullptr;

    // What swims.
    std::vector<Menu::FishTrack> fishTracks;
    Menu::FishSchool school;
    float schoolWait = 0.0f;
    std::vector<Menu::SwimmingFish> swimmingFishes;
    std::vector<Menu::MenuBubble> bubbles;

    ParticleEffectGroup surfaceBubbleEffects;
    ParticleEffectGroup altarBubbleEffects;
    ParticleEffectGroup stoneEffects;
    ParticleEffectHandle surfaceBubble;
    ParticleEffectHandle altarBubble;
    ParticleEffectHandle underMouse;
    // A stone under the mouse has its effect (which may have ended since).
    bool underMouseOn = false;

private:
    void UpdateTravel(float dt);
    void UpdateBubbleEffects();
    void UpdateAltar(float dt);
    void DrawScene(float v);
    void DrawAltarFrame();
    void DrawBubbles(float v);
    void HoverStones(const Point& p);

    void StartTransition(const char* layerName, bool push, const char* track);
    void ReadStones(const tinyxml2::XMLElement& section);
    // The first stoneCount stones in the order of their numbers.
    void SortPlacedStones();
    void MakeStoneStars();
    void FinishStoneStars();
    void ReadCarriedStones();
    void RestartSchool();
    void SwitchRainOff();
    // The view back at the menu.
    void ResetView();
    void FinishEffect(ParticleEffectHandle& handle);
    // The number of slots whose ray, flash track and so on are all present.
    int PlacedStones() const;

    std::unique_ptr<ButtonGroup> m_buttons;
    bool m_loaded = false;

    RectangleTexture* m_seaBetween = nullptr;
    RectangleTexture* m_seaBetween2 = nullptr;
    RectangleTexture* m_altarFon = nullptr;
    RectangleTexture* m_altar = nullptr;
    RectangleTexture* m_frameLeft = nullptr;
    RectangleTexture* m_frameRight = nullptr;
    RectangleTexture* m_frameTop = nullptr;
    RectangleTexture* m_frameBottom = nullptr;
    RectangleTexture* m_countryName = nullptr;
    RectangleTexture* m_altarSymbol = nullptr;
    RectangleTexture* m_bubble = nullptr;
};
