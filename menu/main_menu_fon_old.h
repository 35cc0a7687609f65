#pragma once

#include "engine/core/spline.h"
#include "engine/core/value_types.h"
#include "gui/particle_effect_handle.h"
#include "gui/widget.h"
#include "menu/scene/altar_elements.h"
#include "menu/scene/fish_school.h"
#include "menu/scene/key_track.h"
#include "menu/scene/sea_elements.h"
#include "menu/scene/swimming_fish.h"
#include "menu/scene/town_elements.h"
#include "menu/scene/transit_fish.h"
#include "menu/scroll_paper.h"

#include <memory>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

class ButtonGroup;
class ParticleEffectGroup;
class RectangleTexture;
class RichText;

// The older animated background of the main menu and the stage of the
// game's intro: one tall scene in two views joined by a dive through the
// sea. Above, a coastal town under the sky behind the main menu; below, the
// underwater altar with its seven stones behind the altar menu. "NaDno"
// dives down or back up; the intro's messages bring a storm over the town,
// the dive, and the seven stones carried to the altar by fish.
//
// Its section of "MenuEffectOld.xml" is the element named like the widget.
// A missing file, section or element the scene needs is logged once, naming
// the file and the element, and that part of the scene is left out.
class MainMenuFonOld : public Widget {
public:
    // The scene's modes.
    enum { IntroStart = 0, StonesCarried = 1, IntroPressed = 2, PlainMenu = 3 };

    static constexpr const char* kFileName = "MenuEffectOld.xml";

    MainMenuFonOld(const std::string& name, const tinyxml2::XMLElement* element);
    ~MainMenuFonOld() override;

    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    // The scene's vertical offset for a depth along the dive.
    static float ScrollOfDepth(float depth);
    // The stones lit on the altar by the game state: a stage one less while
    // the campaign's cycle is below 2, else all seven; never below 0.
    static int StonesOfGameState();

    // --- Scene state -------------------------------------------------------
    int mode = PlainMenu;
    bool moving = false;
    bool switched = true; // the track and slider of this dive are switched
    int direction = 1; // +1 down to the altar, -1 up to the menu
    float angle = 0.0f; // dive progress 0..2 pi
    float progress = 0.0f;
    float pos = 0.0f;
    float prevPos = 0.0f;
    float scroll = 0.0f;
    float time = 0.0f;
    float stepX = 500.0f;
    float stepY = 300.0f;
    float storm = 0.0f;
    Color stormColor = Color(255, 255, 255, 0);
    float appear = 0.0f;
    float multTime = -18.0f;
    float shake = 1.0f;
    float shakeTimer = 1000.0f;
    SplinePath<float> shakeX;
    SplinePath<float> shakeY;
    FPoint shakeShift; // the whole scene moves by it while the storm shakes
    SplinePath<float> introFlash;
    int stoneCount = 0;
    float flashTimers[7] = {};
    float schoolWait = 5.0f;
    float transitTimer = 0.0f;
    float moveSky = 0.0f;
    float waterScaleX = 1.0f;
    float waterScaleY = 1.0f;
    SplinePath<float> keyMove;
    SplinePath<float> keyMoveWater;
    struct AltarPlane {
        Point move;
        float scaleX = 1.0f;
        float scaleY = 1.0f;
    };
    AltarPlane altarPlane;
    bool hasAltarPlane = false;

    // --- Elements ------------------------------------------------------------
    std::unique_ptr<ButtonGroup> buttons;
    ScrollPaper paper;
    std::vector<Menu::MenuCloud> frontClouds;
    std::vector<Menu::MenuCloud> backClouds;
    std::vector<Menu::TownPlaneItem> townItems;
    std::vector<Menu::MenuStrip> strips;
    Menu::DeepWater water;
    bool hasWater = false;
    std::vector<Menu::FishTrack> fishTracks;
    std::vector<Menu::SwimmingFish> fishes;
    Menu::FishSchool school;
    std::vector<Menu::TransitFish> transitFishes;
    std::vector<Menu::WaterGrass> frontGrass;
    std::vector<Menu::WaterGrass> backGrass;
    std::vector<Menu::MenuTree> trees;
    Menu::AltarStones stones;
    std::vector<Menu::MenuLightMask> lightMasks;
    std::vector<Menu::AltarRay> rays;
    std::vector<Menu::KeyTrack> keyTracks;
    // Held by pointer: removing a finished one moves no ribbons.
    std::vector<std::unique_ptr<Menu::CrystalFlash>> crystalFlashes;
    std::vector<Menu::SlotTooltip> slotTooltips;
    std::vector<Menu::MenuBubble> bubbles;
    Menu::SkyRays skyRays;
    std::vector<Menu::CarriedStone> carriedStones;
    // The carried stones as read, to start them again.
    std::vector<Menu::CarriedStone> carriedStart;

    // --- Effects -------------------------------------------------------------
    std::unique_ptr<ParticleEffectGroup> diveEffects;
    std::unique_ptr<ParticleEffectGroup> introEffects;
    std::unique_ptr<ParticleEffectGroup> altarEffects;
    std::unique_ptr<ParticleEffectGroup> starEffects;
    ParticleEffectHandle diveBubble;
    bool diveBubbleStarted = false;
    ParticleEffectHandle altarBubble;
    bool altarBubbleStarted = false;
    ParticleEffectHandle multFlame;
    ParticleEffectHandle underMouse;
    std::vector<ParticleEffectHandle> stoneStars;

    // --- Pictures --------------------------------------------------------------
    struct Pictures {
        RectangleTexture* sea = nullptr;
        RectangleTexture* sea2 = nullptr;
        RectangleTexture* sky = nullptr;
        RectangleTexture* smoke = nullptr;
        RectangleTexture* ray = nullptr;
        RectangleTexture* seaBetween = nullptr;
        RectangleTexture* seaBetween2 = nullptr;
        RectangleTexture* altarFon = nullptr;
        RectangleTexture* altarBesedka = nullptr;
        RectangleTexture* altarArka = nullptr;
        RectangleTexture* altar = nullptr;
        RectangleTexture* menuLeft = nullptr;
        RectangleTexture* menuRight = nullptr;
        RectangleTexture* menuTop = nullptr;
        RectangleTexture* menuBottom = nullptr;
        RectangleTexture* countryName = nullptr;
        RectangleTexture* altarSymbol = nullptr;
        RectangleTexture* schoolFish = nullptr;
        RectangleTexture* townCentre = nullptr;
        RectangleTexture* transitStrip = nullptr;
        RectangleTexture* transitStrip2 = nullptr;
        RectangleTexture* bubble = nullptr;
        RectangleTexture* lightning = nullptr;
        RectangleTexture* rock = nullptr;
        RectangleTexture* rock2 = nullptr;
        RectangleTexture* scroll = nullptr;
        RectangleTexture* seaStorm = nullptr;
        RectangleTexture* skyStorm = nullptr;
    };
    Pictures pictures;
    const RichText* defaultText = nullptr;

protected:
    // The scene's samples; tests listen here.
    virtual void PlaySceneSample(const std::string& name);

private:
    void ReadSection();
    void ReadSectionElement(const tinyxml2::XMLElement& section);
    void ReadStones(const tinyxml2::XMLElement& section);
    void ReadCarriedStones();
    void BuildIntroFlash();
    void BuildShakeTracks();
    void ResetDive();
    void ResetRain(bool enabled);
    void SortLitStones();
    void MakeStoneStars();
    void EndStoneStars();
    void SetFrontCloudsStorm(bool on);
    void SetStoneCountFromGameState();
    int RayIndexOfStone(int stone) const;
    Point StoneCentre(int stone) const;
    void LogMissing(const std::string& element, const std::string& what) const;

    void UpdateIntro(float dt);
    void UpdateDive(float dt);
    void UpdateDiveEffects();
    void SwitchTrackAndSlider();

    void DrawUpperView();
    void DrawLowerView();
    void DrawDiveLayer();
    void DrawTransitFishes();
    void DrawAltarFrame();
    void PushAltarTransform() const;
    void PushSeaTransform() const;
    float DiveSpeed() const;
    bool PlainMode() const { return mode == PlainMenu; }
    bool AltarInView() const { return scroll > 625.0f; }
};
