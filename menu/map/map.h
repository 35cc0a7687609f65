#pragma once

// The map of the seven countries between the levels. The flag stands on the
// point of the last finished level and hops to the next one while the
// finished level's artefacts fly into the panel and a new country opens; the
// paper roll shows the next level's description. The scripts drive it with
// messages; it reads the player's progress from the game state and posts
// nothing but its buttons' presses.

#include "effects/effect_observer.h"
#include "engine/core/value_types.h"
#include "gui/controls/button_group.h"
#include "gui/widget.h"
#include "menu/frame_piece_border.h"
#include "menu/map/map_records.h"
#include "menu/scene/sea_elements.h"

#include <memory>
#include <string>
#include <vector>

class ArtefactPanel;
class ISpyConstants;
class RectangleTexture;
class TooltipHelper;
struct LevelStage;

namespace tinyxml2 {
class XMLElement;
}

class Map : public Widget {
public:
    // The children "Constants" and "AssembledArtefacts" of the layer element
    // make the artefact panel; the section named after the widget in
    // "MenuEffect.xml" makes the scene. A missing file or section leaves the
    // map inert: it neither updates, draws nor takes input.
    Map(const std::string& name, const tinyxml2::XMLElement* element);
    ~Map() override;

    // Never takes the press; a press on the altar tip or on a button hides
    // the tip for good.
    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    // The point index of the active player's progress: -1 while nothing of
    // the country is finished, else the point of the last finished round or
    // level (a match-3 level owns a point per artefact, any other one).
    static int PointIndexFor(const LevelStage* stage, int level, int number);

    // The altar tip's arrow: the point its tip stands on, and its turn in
    // degrees (counter-clockwise from pointing down).
    static inline const Point kAltarTipAnchor { 390, 50 };
    static constexpr float kAltarTipAngle = 45.0f;

    // --- What the tests look at ---------------------------------------------
    bool IsReady() const { return m_ready; }
    int GetStageIndex() const { return m_stageIndex; }
    int GetPointIndex() const { return m_pointIndex; }
    FPoint GetFlagPosition() const { return m_flagPos; }
    Point GetMoveStart() const { return m_moveStart; }
    Point GetMoveTarget() const { return m_moveTarget; }
    float GetMoveProgress() const { return m_moveProgress; }
    float GetMoveDelay() const { return m_moveDelay; }
    bool IsMoving() const { return m_moving; }
    bool IsRollActive() const { return m_rollActive; }
    float GetRollProgress() const { return m_rollProgress; }
    float GetRollOffset() const { return m_rollOffset; }
    bool IsIntroMode() const { return m_introMode; }
    bool IsFirstCountry() const { return m_firstCountry; }
    bool IsInputLocked() const { return m_inputLock; }
    bool IsNewCycleRunning() const { return m_cycleRun; }
    bool IsNoticeShown() const { return m_noticeShown; }
    float GetNoticePhase() const { return m_noticePhase; }
    bool IsAltarTipShown() const { return m_tipShown; }
    const TooltipHelper* GetAltarTip() const { return m_tip.get(); }
    float GetMusicScale() const { return m_musicScale; }
    float GetPointFlashClock() const { return m_pointFlashClock; }
    bool IsPointFlashRunning() const { return m_flashRun; }
    const std::string& GetCountryName() const { return m_countryName; }
    bool HasHighlightFrame() const { return m_frame != nullptr; }
    const FramePieceBorder* GetHighlightFrame() const { return m_frame.get(); }
    bool IsNewCountryRunning() const { return m_newCountry.IsRunning(); }
    ArtefactPanel& GetPanel() { return *m_panel; }
    const std::vector<Menu::MapArtefactFlight>& GetFlights() const { return m_flights; }
    const std::vector<std::unique_ptr<Menu::MapCrystal>>& GetCrystals() const { return m_crystals; }
    const std::vector<Menu::MapCountryText>& GetTexts() const { return m_texts; }
    const std::vector<Menu::MapCountryNoActive>& GetCovers() const { return m_covers; }
    const std::vector<Menu::MapCountryFishka>& GetMarkers() const { return m_markers; }
    const std::vector<Menu::MapBoat>& GetBoats() const { return m_boats; }
    const std::vector<Menu::MapVolna>& GetWaves() const { return m_waves; }
    const Menu::MapFlag& GetFlag() const { return m_flag; }
    const ButtonGroup& GetButtons() const { return m_buttons; }

private:
    // The progress in the game state as 0-based stage, level and round of
    // the last finished one (the "MoveFlag" rule).
    struct Finished {
        int stage;
        int level;
        int number;
    };

    void ReadSection();
    void CheckAgainstLevelList();
    void SetFlag();
    void MoveFlag();
    void InitLevel();
    void ReleaseResources();
    void StartMult();
    void EndMult();
    void StartNewCycle();
    void ShowAltarTip();
    void StartMusicController();
    void DeveloperKey(int code);
    void OpenCountry(int country, const Point& effectAt);
    void StartFlight(const std::string& artefactId);
    void LandFlights();
    void MakeHighlightFrame(int level, int number, float tallSpeed);
    int NextCellIndex(int level, int number) const;
    Point PointPosition(int stage, int point) const;
    Point StartPoint(int stage) const;
    const Menu::MapCountryFishka* Marker(int stage) const;
    ParticleEffectHandle StartMapEffect(const std::string& name, float x, float y);
    static void FinishEffect(ParticleEffectHandle& slot);
    bool IsHiddenObjectRound() const;
    // The round at which a stage of 8 or 12 artefacts has collected them all.
    static bool IsAllCollectedRound(int count, int round);

    void UpdateTip(float dt);
    void UpdateNewCycle(float dt);
    void UpdateHop(float dt);
    void UpdatePointFlash(float dt);
    void UpdateWeather(float dt);
    void UpdateFlights(float dt);

    void DrawCountries();
    void DrawPaper();
    void DrawDescription(int country, int text, float y) const;
    void DrawJourney();
    // The line of a titled count ("Round 3", "Journey 2"), made again only
    // when its count changes, so that a frame of the map allocates nothing.
    // The titles are read once, as the countries' names are.
    struct CountLine {
        int count = 0;
        std::string text;
    };
    static const std::string& CountLineOf(CountLine& line, const char* title, int count);
    void DrawTipArrow();

    bool m_ready = false;
    std::shared_ptr<ISpyConstants> m_constants;
    std::unique_ptr<ArtefactPanel> m_panel;

    RectangleTexture* m_background = nullptr;
    RectangleTexture* m_sea = nullptr;
    RectangleTexture* m_border = nullptr;
    RectangleTexture* m_border8 = nullptr;
    RectangleTexture* m_paper = nullptr;
    RectangleTexture* m_paperSmall = nullptr;
    RectangleTexture* m_paperTop = nullptr;
    RectangleTexture* m_paperBottom = nullptr;
    RectangleTexture* m_pyramid = nullptr;
    RectangleTexture* m_rollShadeTop = nullptr;
    RectangleTexture* m_rollShadeBottom = nullptr;
    RectangleTexture* m_textTop = nullptr;
    RectangleTexture* m_textBottom = nullptr;
    RectangleTexture* m_arrow = nullptr;
    RectangleTexture* m_noActive = nullptr;
    RectangleTexture* m_noActiveISpy = nullptr;

    ParticleEffectGroup m_group;
    ParticleEffectGroup m_flyGroup;

    ButtonGroup m_buttons;
    bool m_hasWater = false;
    Menu::DeepWater m_water;
    Menu::MapFlag m_flag;
    std::vector<Menu::MapCountryText> m_texts;
    std::vector<Menu::MapCountryFishka> m_markers;
    std::vector<Menu::MapCountryNoActive> m_covers;
    std::vector<Menu::MapBoat> m_boats;
    std::vector<Menu::MapVolna> m_waves;
    std::vector<std::unique_ptr<Menu::MapCrystal>> m_crystals;
    std::vector<Menu::MapArtefactFlight> m_flights;

    int m_stageIndex = 0;
    int m_pointIndex = 0;
    FPoint m_flagPos;
    Point m_moveStart;
    Point m_moveTarget;
    float m_moveProgress = 1.0f;
    float m_moveDelay = 0.0f;
    bool m_moving = false;
    bool m_hopSoundsPlayed = false;
    bool m_splashStarted = false;
    bool m_rollActive = false;
    float m_rollProgress = 0.0f;
    float m_rollOffset = 0.0f;
    bool m_introMode = false;
    bool m_firstCountry = false;
    std::string m_countryName;
    CountLine m_roundLine;
    CountLine m_journeyLine;
    bool m_inputLock = false;
    float m_lockTimer = 0.0f;
    bool m_cycleRun = false;
    float m_cycleStep = 0.0f;
    bool m_noticeShown = false;
    float m_noticePhase = -1.0f;
    float m_cycleTutorialDelay = 0.0f;
    bool m_tipShown = false;
    std::unique_ptr<TooltipHelper> m_tip;
    float m_tipDelay = -1.0f;
    float m_tipClock = 0.0f;
    Point m_arrowAnchor;
    float m_arrowAngle = 0.0f;
    float m_musicScale = 1.0f;
    bool m_musicTrackMissingLogged = false;
    float m_pointFlashClock = 0.0f;
    bool m_flashRun = false;
    int m_flashStage = 0;
    int m_flashPoint = 0;
    float m_flashStep = 0.0f;
    float m_markerFlashClock = 0.0f;
    float m_newCountryClock = 0.0f;
    float m_rainClock = 0.0f;
    int m_rainPointIndex = 3;
    Point m_rainPoint;
    float m_egyptClock = 0.0f;
    std::unique_ptr<FramePieceBorder> m_frame;

    ParticleEffectHandle m_flagEffect;
    ParticleEffectHandle m_flagMove;
    ParticleEffectHandle m_mapSplash;
    ParticleEffectHandle m_newCountry;
    ParticleEffectHandle m_newCountry3;
    ParticleEffectHandle m_mapRain;
    ParticleEffectHandle m_mapEgypt;
    ParticleEffectHandle m_allPointMove;
};
