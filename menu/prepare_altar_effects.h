#pragma once

#include "effects/effect_observer.h"
#include "engine/core/spline.h"
#include "engine/core/value_types.h"
#include "gui/controls/button_group.h"
#include "gui/particle_effect_handle.h"
#include "gui/widget.h"
#include "menu/history_scroll.h"
#include "menu/scene/altar_elements.h"
#include "menu/scene/fish_school.h"
#include "menu/scene/key_track.h"
#include "menu/scene/sea_elements.h"
#include "menu/scene/swimming_fish.h"
#include "menu/scroll_paper.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}

class RectangleTexture;
class RichText;

// The stone that falls into its place on the altar when a country is won,
// with its bubbles on the way, the splash and the silt where it lands.
struct NewStone {
    // Takes the stone's picture, place and number and lets it fall; effects
    // already made run on in the record's group until they end.
    void Start(const Menu::AltarStone& stone);
    // True in the update in which the stone arrives.
    bool Update(float dt);
    void Draw();

    RectangleTexture* texture = nullptr;
    int x = 0;
    int y = 0;
    int number = 0;
    ParticleEffectGroup effects;
    ParticleEffectHandle bubble;
    ParticleEffectHandle splash;
    ParticleEffectHandle silt;
    uint8_t moving = 0;
    float offsetY = 0.0f;
    float progress = 0.0f;
};

// The altar screen: the underwater altar with its seven stones, lit one by
// one as the player completes the stages. Lit stones glow with their
// symbols, send crystal flashes to the altar and tell their stories on the
// paper when pointed at; the missing ones show their slot tooltips.
// "NewArtefact" lets the next stone fall into place; the seventh starts the
// final flashes, the rays and the closing credits, after which a click posts
// "GameWin".
//
// The altar level embeds one, built from a name without a layer element and
// never sent "Init": it calls Update, MouseDown, DrawAltar, DrawScene and the
// light sequence (CreateStoneSymbols, StartLightAppearing, FlashAt,
// ResetKeyStones) itself.
//
// Every screen reads the section "MainMenuFon" of "MenuEffect.xml", whatever
// its own name. A missing file or section leaves the lists empty; fewer than
// seven stones, rays, key tracks or tooltips are logged, and only those
// present take part.
class PrepareAltarEffects : public Widget {
public:
    // A stone's symbol lighting up in the altar level's light sequence, with
    // its ray.
    struct StoneSymbol {
        // Advances the sequence while it runs.
        void Update(PrepareAltarEffects& owner, float dt);
        // The symbol at the sequence's alpha and glow, then its ray.
        void Draw(PrepareAltarEffects& owner);
        // The symbol's alpha and glow alpha at time t for the sequence
        // place k, and the phase (0 before, 1 fading in with the ray
        // starting, 2 to 4 lit and glowing, 5 fading out with the ray
        // stopping, 6 gone).
        static int Phase(float t, int k, float& alpha, float& glow);

        int stone = 0; // list position of the stone and of its ray
        float time = 0.0f;
        uint8_t running = 0;
        int index = 0;
        uint8_t rayStarted = 0;
        uint8_t rayStopped = 0;
    };

    PrepareAltarEffects(const std::string& name, const tinyxml2::XMLElement* element);
    ~PrepareAltarEffects() override;

    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    // The routines of the altar level.
    // "#AltarFon", the back fishes, the back effects and "#Altar".
    void DrawAltar();
    // Everything in front of the altar picture.
    void DrawScene();
    // Seven stopped stone symbols afresh; every ray's speed 5.0.
    void CreateStoneSymbols();
    // The hole fades into the altar symbol over a second while the symbols
    // light up one after another; the game music dips under the sample.
    void StartLightAppearing();
    // The fishes react to a flash at p and the front grass flashes.
    void FlashAt(const Point& p);
    // Every ray's speed 1.0.
    void ResetKeyStones();

    // Reads the section anew; every list is emptied first.
    void ReadSection();
    void UpdateNewStone(float dt);
    void DrawArrow();

    // The screen's state, read by the altar level and the tests.
    HistoryScroll credits;
    uint8_t creditsRunning = 0;
    float flashVolume = 1.0f;
    float creditsAlpha = 0.0f;
    float creditsClickDelay = 0.0f;
    float mapHintTimer = 0.0f;
    float time = 0.0f;
    std::vector<Menu::SwimmingFish> fishes;
    std::vector<Menu::FishTrack> fishTracks;
    Menu::FishSchool school;
    float schoolRest = 0.0f; // seconds of rest before the school swims again
    std::vector<Menu::MenuTree> trees;
    ParticleEffectGroup backEffects;
    ParticleEffectGroup sceneEffects;
    ParticleEffectHandle bubbleAltar;
    std::vector<ParticleEffectHandle> stars;
    ParticleEffectHandle underMouse;
    std::vector<Menu::WaterGrass> frontGrass;
    std::vector<Menu::WaterGrass> backGrass;
    std::vector<Menu::AltarStone> stones;
    std::map<int, int> numberOf; // list position -> number
    std::map<int, int> indexOf; // number -> list position
    std::vector<Menu::KeyTrack> keyTracks;
    std::vector<float> flashTimers;
    ScrollPaper paper;
    int stoneCount = 0;
    int finalFlashCount = 7;
    uint8_t uninitialised = 1;
    uint8_t newArtefactPhase = 0;
    SplinePath<float> trembleX;
    SplinePath<float> trembleY;
    float trembleTime = 0.0f;
    float finalFlashStart = 0.0f;
    float afterTime = 0.0f;
    ButtonGroup buttons;
    std::vector<Menu::SlotTooltip> slotTooltips;
    NewStone newStone;
    std::vector<Menu::AltarRay> rays;
    std::list<Menu::CrystalFlash> crystalFlashes;
    std::vector<std::shared_ptr<StoneSymbol>> stoneSymbols;
    float appearTime = 0.0f;
    uint8_t appearing = 0;
    Point simvolPos = Point(428, 255);
    Point holePos = Point(431, 246);
    float arrowAngle = 0.0f;
    Point arrowPos;
    uint8_t arrowShown = 0;

    RectangleTexture* fon = nullptr;
    RectangleTexture* altar = nullptr;
    RectangleTexture* simvol = nullptr;
    RectangleTexture* hole = nullptr;
    RectangleTexture* ray = nullptr;
    RectangleTexture* menuLeft = nullptr;
    RectangleTexture* menuRight = nullptr;
    RectangleTexture* menuTop = nullptr;
    RectangleTexture* menuBottom = nullptr;
    RectangleTexture* countryName = nullptr;
    RectangleTexture* fishka = nullptr;
    RectangleTexture* arrow = nullptr;
    RectangleTexture* scrollPicture = nullptr; // "#AltarScroll"
    const RichText* defaultText = nullptr; // "ScrollAltarText"

private:
    void Init();
    void NewArtefact();
    void KeyPress(int key);
    // The section of the loaded file, or null with a logged line.
    const tinyxml2::XMLElement* LoadSection(tinyxml2::XMLDocument& document) const;
    void ReadStones(const tinyxml2::XMLElement* section);
    void ReadButtons(const tinyxml2::XMLElement* section);
    void ReadTremble(const tinyxml2::XMLElement* section);
    void DeleteButtons();
    void SortLitStones();
    // A looping effect in the scene at the stone's centre, in the colour of
    // the ray at that list position.
    ParticleEffectHandle StoneEffect(const char* name, const Menu::AltarStone& stone, int rayIndex);
    // A crystal flash along the key track at that list position; none
    // without the track.
    void AddFlash(int track, const Point& target, int owner);
    // The stone's story on the paper, guarded for five seconds.
    void ShowStoneStory(const Menu::AltarStone& stone, bool guard);
    // Starts the fall of the stone at list position stoneCount; false, with
    // a logged line, when there is none.
    bool StartNextStone();
    void NewFlashTimers();
    void ShowDefaultStory();
};

// A key track read at a global parameter t (0..1) over its equally spaced
// keys; the last key's value past the last segment, and 0 for a track
// without keys.
float TrackValueAt(const SplinePath<float>& track, float t);
