#pragma once

#include "artefacts/links.h"
#include "effects/effect_observer.h"
#include "effects/field_effects.h"
#include "effects/reward_movers.h"
#include "effects/sun_effects.h"
#include "engine/core/value_types.h"
#include "engine/render/vertex_buffer.h"
#include "gui/controls/button_group.h"
#include "gui/widget.h"
#include "match3/field_frame.h"
#include "match3/match3_board.h"
#include "match3/match3_game_state.h"
#include "match3/numbered_group_effects.h"
#include "match3/saved_field_text.h"
#include "match3/time_bar.h"
#include "match3/time_effects.h"
#include "state/player_info.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ArtefactPanel;
class ArtefactPicture;
class AssemblingGrid;
class GameInfo;
class HandButtonSimple;
class HintWindow;
class ISpyConstants;
class RectangleTexture;
class RichText;
class RoundCaption;
struct Match3LevelEntry;

namespace tinyxml2 {
class XMLElement;
}

// The hint window of the field: its tutorials show there.
using TutorialWindow = HintWindow;

// The field's slots are those of the bonus kinds (BonusKind: also the
// order of the player's counters and of the bonus chips, index = -3 - chip
// kind) and, last, the money bag's.
constexpr int kBonusMoneyBag = BonusKindCount;
constexpr int kBonusSlotCount = BonusKindCount + 1;
// The slots of bonuses the player holds; the money bag is not one.
constexpr int kHeldBonusCount = BonusKindCount;

// One of the field's bonus slots.
struct BonusSlot {
    int x = 0;
    int y = 0;
    int index = 0;
    // 0 normal, 1 the pointer is over a slot that holds a bonus, 2 the
    // bonus has been taken out of the slot.
    int highlight = 0;
    int count = 0;
    int inFlight = 0;
    int size = 40;
    RectangleTexture* backTexture = nullptr;

    // A press inside the slot's square while it holds a bonus: the bonus is
    // taken out (highlight 2).
    bool HitTest(const Point& p);
    // The square alone, whatever the slot holds.
    bool Contains(const Point& p) const;
};

// One sector of the sun ring, placed relative to the sun symbol.
struct SunSector {
    RectangleTexture* texture = nullptr;
    Point offset;
    int value = 0;
    bool active = false;
};

// The frame at the side of the field with the level's title.
class SidePanel {
public:
    SidePanel();
    ~SidePanel();
    SidePanel(const SidePanel&) = delete;
    SidePanel& operator=(const SidePanel&) = delete;

    // Main campaign: the title and the round line; second campaign (the
    // field says which): the description of the bonus artefact instead.
    void SetTitle(const std::string& newTitle, const ISpyConstants* constants, GameInfo& info, bool secondCampaign);

    RectangleTexture* leftTexture = nullptr;
    RectangleTexture* left8Texture = nullptr;
    RectangleTexture* topTexture = nullptr;
    RectangleTexture* rightTexture = nullptr;
    RectangleTexture* bottomTexture = nullptr;
    std::string title;
    std::string roundLine;
    std::unique_ptr<RichText> description;
    Point titlePos;
    bool firstStage = false;

    // One part of the panel (match3_draw.cpp): 1 the left panel with the
    // title, 2 the top, 3 the right, 4 the bottom; any other draws nothing.
    void Draw(int part) const;
};

// The field's samples go to the program's sound system; the effects the
// rules ask for go into the field's effect lists.
class Match3FieldEffects : public Match3Effects {
public:
    using SamplePlayer = void (*)(const std::string& name);
    // The program's sound system unless a test records the samples.
    static SamplePlayer samplePlayer;

    void PlaySample(const std::string& name) override;
    // The pieces of broken chips and covers and the burst over a chip that
    // fades in place, in the lower effect list.
    void AddSquareDestroyerD(int kind, const Point& at, const std::string& sample, float delay) override;
    void AddSquareDestroyerMy(const Point& at) override;
    // The texts of a match and of a reshuffle, in the lower effect list.
    void AddComboText(int picture, const Point& at) override;
    void AddScoreLevitation(const std::string& text, const Point& at, int chainCount, bool flag) override;
    void AddNoMovesText(const Point& at) override;

    // The localized "no moves" caption.
    std::string noMovesText;
};

// What the board reaches through its field: the game state and the sink of
// its effect requests. A base of the field, so that both exist before the
// board is built on them.
struct Match3FieldServices {
    explicit Match3FieldServices(GameInfo& gameInfo) : info(gameInfo), state(gameInfo) {}

    GameInfo& info;
    PlayerMatch3State state;
    Match3FieldEffects fieldEffects;
};

// The field's named effect groups as the assembling grid starts, moves and
// ends its effects in them, by number.
class Match3AssemblingEffects : public NumberedGroupEffects {
public:
    explicit Match3AssemblingEffects(std::map<std::string, std::unique_ptr<ParticleEffectGroup>>& groups)
        : m_groups(groups)
    {
    }

protected:
    ParticleEffectGroup* FindGroup(const std::string& name) const override;

private:
    std::map<std::string, std::unique_ptr<ParticleEffectGroup>>& m_groups;
};

// A cell's rectangle of a texture, in texture coordinates.
struct TileRect {
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 0.0f;
    float v1 = 0.0f;
};

class Match3;
class ArtefactCollecting;

// The field as its sun effects change it.
class Match3SunField : public SunEffectsLinks {
public:
    explicit Match3SunField(Match3& field) : m_field(field) {}

    void AddSunPulse(float amount) override;
    void CountLevelStat(const std::string& column) override;
    void SetKillerSunRunning(bool running) override;
    void SetSunFull(bool full) override;
    void SetBusy(bool busy) override;
    Point GetFieldOrigin() const override;
    ApproachValue& SunEnergy() override;
    int GetSunSectorValue(int index) const override;
    void SetSunSectorValue(int index, int value) override;
    int GetSunSectorCount() const override;
    void DestroyCell(int column, int row) override;
    void FallAndRefill() override;
    void StartFieldEffect(const std::string& name, float x, float y) override;
    void PlaySunSample(const std::string& name, float volumeFactor) override;

private:
    Match3& m_field;
};

// The widget that is a whole match-3 level (layer tag "GameField"): it loads
// a level, runs the rules of the board in each frame with its own scaled
// time, takes the player's presses and shows the field's tutorials. Scripts
// drive it with messages; it answers by posting messages and through the
// game state.
//
// Its parts lie in files named after them: the construction, the messages
// and the effects (match3_field.cpp), the loading (match3_field_load.cpp),
// the update in each frame with the mouse and the tutorials
// (match3_field_update.cpp), the time (match3_time.cpp), saving and
// restoring (match3_saved_field.cpp), the bonuses (match3_bonuses.cpp), the
// sun (match3_sun.cpp), the level's start and end (match3_level.cpp), the
// artefact's collecting (match3_artefact_collect.cpp) and the drawing
// (match3_draw.cpp).
class Match3 : public Widget,
               protected Match3FieldServices,
               public Match3Board,
               public TimeEffectsLinks,
               public FieldEffectsLinks,
               public RewardMoverLinks {
public:
    // Built by the widget factory from the layer element, on the program's
    // game state.
    Match3(const std::string& name, const tinyxml2::XMLElement* element);
    // The same on a game state of the caller's (tests).
    Match3(const std::string& name, const tinyxml2::XMLElement* element, GameInfo& info);
    ~Match3() override;

    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& message) override;

    // The level: which loader, the side panel's title, the first hint.
    void LoadLevel();
    void LoadMainLevel(const std::string& levelName);
    void LoadSecondCampaignLevel(const std::string& levelName);
    // Everything of the running level is let go; the widget stays.
    void ReleaseResources();

    // The tutorials of the queue.
    void ShowHintTutorial();
    void ShowTutorialRequest(const TutorialRequest& request);
    void ShowTimerTutorial();
    void ShowPiecesTutorial();

    // The board's hooks.
    bool IsTutorialSuppressed(const std::string& name) const override;

    // Lays the frame's pieces out from the cells of the level.
    void BuildFrame();

    // --- Bonuses on the field (match3_bonuses.cpp) ---
    // Applies a bonus (0 Flash, 1 Bomb, 2 Swaper, 3 Time) at a cell; false
    // when it was not used there (Time: always, its caller consumes it).
    bool UseBonus(int index, int column, int row);
    // A flying bonus (or the money bag, 4) reached its slot.
    void ReceiveBonus(int index) override;
    // The tutorial of a bonus chip's kind that arrived.
    void ShowBonusTutorial(int kind);
    // One use less in the slot and in the player's stock.
    void TakeSlotBonus(BonusSlot& slot);
    // The carried bonus goes back to its slot.
    void ReleaseSlot();
    // The carried bonus follows the mouse and marks what it would hit.
    void AimBonus(const Point& p);
    void MarkBonusArea(int column, int row);
    void ClearAimed();
    // A playable cell that holds a chip.
    bool IsCellTargetable(int column, int row) const;

    // What the time effects reach of the field (match3_time.cpp).
    ApproachValue& GetLevelTimer() override { return levelTimer; }
    float GetTimeToLevel() const override { return timeToLevel; }
    TimeBar& GetTimeBar() override { return timeBar; }
    ParticleEffectGroup& GetSunEffects() override { return sunEffects; }
    void SetTimeBonusRunning(bool running) override { timeBonusRunning = running; }
    bool IsSecondCampaign() const override { return shared.secondCampaign; }
    GameInfo& GetGameInfo() override { return info; }

    // What the field's own effects reach of it.
    int& RunningFlashes() override { return flashCount; }
    void TellField(const Message& message) override { AcceptMessage(message); }
    void SetCellAppear(int column, int row, int value) override;
    void SetFrameAlpha(float alpha) override { frameAlpha = alpha; }

    // What the flying rewards reach of the field; they hand their rewards
    // to ReceiveBonus and count the level's statistics with CountLevelStat.
    Point GetFieldOrigin() const override { return fieldOrigin; }
    ParticleEffectGroup& GetFieldEffects() override { return effects; }
    RectangleTexture* GetSquaresTexture() const override { return squaresTexture; }

    // Where the level's data lives; the game's own files unless a test
    // says otherwise.
    static std::string levelFile;
    static std::string bonusFactorsFile;
    static std::string constantsFile;

    BonusSlot bonusSlots[kBonusSlotCount];
    bool mouseHeld = false;
    // The field's background cut into 40-point tiles: [column][row], each
    // the texture rectangle (u0, v0, u1, v1) of its cell.
    std::vector<std::vector<TileRect>> backgroundTiles;
    RectangleTexture* shadePanelTexture = nullptr;
    RectangleTexture* scopeTexture = nullptr;
    RectangleTexture* fieldBackground = nullptr;
    RectangleTexture* coinTexture = nullptr;
    RectangleTexture* framePieceTexture = nullptr;
    RectangleTexture* timeFixTexture = nullptr;
    RectangleTexture* sunBackTexture = nullptr;
    RectangleTexture* sunSymbolTexture = nullptr;
    bool sunFull = false;
    bool killerSunRunning = false;
    std::vector<std::unique_ptr<HandButtonSimple>> addBonusButtons;
    ButtonGroup menuButtons;
    std::shared_ptr<ISpyConstants> constants;
    std::map<std::string, std::unique_ptr<ParticleEffectGroup>> effectGroups;
    std::unique_ptr<SidePanel> sidePanel;
    // Lends the effect groups to the assembling grid.
    Match3AssemblingEffects assemblingEffects { effectGroups };
    std::unique_ptr<AssemblingGrid> assemblingGrid;
    std::unique_ptr<ArtefactPanel> artefactPanel;
    float speed = 1.0f;
    int flashCount = 0;
    float sunPulse = 1.0f;
    ApproachValue sunEnergy { 0.0f, 1.0f, 0.0f };
    float sunGlowTime = 0.0f;
    int sunState = 0;
    std::vector<Color> sectorColors;
    std::vector<float> sunIncrements;
    float bonusLevelLossFactor = 1.0f;
    bool sunClicked = false;
    std::vector<SunSector> sunSectors;
    bool hurryShown = false;
    float fadeTimer = -1.0f;
    float slotFlashTime = -1.0f;
    float receiveFlashTime = -1.0f;
    float slideOffset = 0.0f;
    float slideProgress = 0.0f;
    float glintTimer = 0.0f;
    int pendingSwaps = 0;
    bool resultRecorded = false;
    Point mousePos;
    Point swaperFirstCell = Point(-1, -1);
    std::unique_ptr<RoundCaption> roundCaption;
    int carriedBonus = -1;
    float bonusLevelMoneyFactor = 0.0f;
    float timeToLevel = 0.0f;
    bool captionRunning = false;
    float tutorialDelay = 0.0f;
    bool timerTutorialQueued = false;
    ParticleEffectGroup effects;
    ParticleEffectGroup sunEffects;
    ApproachValue levelTimer { 0.0f, 200.0f, 0.0f };
    TimeBar timeBar;
    // The frame round the playable cells, built once per level
    // (match3_draw.cpp): its pieces, and their quads in one batch.
    std::vector<FramePiece> framePieces;
    VertexBuffer frameQuads;
    bool carryingBonus = false;
    float carryTime = 0.0f;
    int collectedPieces = 0;
    std::string texts[13];
    float frameAlpha = 0.0f;
    std::deque<int> piecesInFlight;
    float levelEndTimer = 1.0f;
    bool paused = false;
    bool restartQuestPending = false;
    int piecesInFlightCount = 0;
    int fieldWidth = 0;
    int fieldHeight = 0;
    std::string levelChips;
    std::shared_ptr<TutorialWindow> hintWindow;
    bool timeBonusRunning = false;
    Point bonusTarget = Point(-1, -1);
    bool collectingArtefact = false;
    bool playIntro = true;
    float collectingScale = 0.0f;
    float collectingProgress = 0.0f;
    // What the sun effects reach of the field.
    Match3SunField sunField { *this };
    // The level's entry loaded and built: without it the field stays empty,
    // never times out and writes no result.
    bool levelLoaded = false;
    // What a saved field of the level loaded must be: its cells, its
    // artefact's elements and its time.
    SavedFieldLevel savedFieldLevel;
    // The last "LoadLevel" found a level that cannot be played: the field
    // did not open it, changed nothing of the player's, and answers the
    // query "LevelRefused" with "1" so that the scripts keep the player
    // where he was.
    bool levelRefused = false;

    // Class-wide: one field runs at a time.
    static bool previewMode;
    static float previewTimer;
    static RectangleTexture* squaresTexture;
    static RectangleTexture* chainTextures[3];
    // Lets go of the class-wide textures when the resources are destroyed.
    static void ForgetClassTextures();
    static float animTime;
    static int artefactIndex;
    static Point artefactOrigin;

private:
    // It plays its sample through the field and drives the field's drawing
    // of the whole artefact.
    friend class ArtefactCollecting;

    void Construct(const tinyxml2::XMLElement* element);
    void ReadGameConstants();
    void LoadEither(const std::string& levelName, bool second);
    // The level's layout into the cells; false when the entry is unusable.
    bool BuildCells(const Match3LevelEntry& level, bool second);
    // Whether the entry can be played with the level's artefact; each
    // fault the entry's own check did not log is logged here.
    bool IsPlayable(const Match3LevelEntry& level, const std::string& levelName) const;
    void QueueLoadTutorials();
    void LoadArtefactPictures();
    void BuildBackgroundTiles();
    // The rest of the frame after the preview and pause gates.
    void UpdateField(float s);
    void UpdateSunSectors();
    void UpdateHurryUp();
    void ShowNextTutorial();
    void UpdateFade(float s);
    void UpdateGlint(float s);
    void UpdateBoard(float s);
    void UpdateRestartQuest();
    bool IsDeveloper() const;
    bool DeveloperPress(const Point& p);
    // The cell under a screen point, -1 per axis outside.
    Point CellUnder(const Point& p) const;
    void Deselect();
    void PlayFieldSample(const std::string& name);
    void SendToBackground(int stage, const Message& message);
    // The hurry-up text of a level running out of time.
    void ShowHurryUpText();
    // The press on the full sun; true when taken.
    bool SunMouseDown(const Point& p);
    // Each bonus at its cell (match3_bonuses.cpp); true when it was used.
    bool UseTimeBonus();
    bool UseSwaper(int column, int row);
    bool UseBomb(int column, int row);
    bool UseFlash(int column, int row);
    // The slot's highlight goes when it still holds uses.
    static void ClearSlotHighlight(BonusSlot& slot);

    // --- Saving and the level's results (match3_saved_field.cpp) ---
    // "SaveGame": a decided level records its result, a running one writes
    // the field into the player's record.
    void SaveField();
    // A save of a level whose time ran out: the loss, counted once.
    void RecordLossOnSave();
    // The main campaign's loss makes the game easier, once per level.
    void RecordMainCampaignLoss();
    // The result of a second-campaign level lost, written once.
    void RecordSecondCampaignLoss();
    // A save of a level already won but not yet ended: the won result, once,
    // and the screen that follows.
    void RecordWinOnSave();
    // The won result, written once; the time bonus is rounded at the
    // level's end and truncated by a save before it. Gives the time bonus.
    int RecordWonResult(bool roundSecondCampaignBonus);
    // The game type of the screen that follows a won level.
    void SetScreenAfterWin();
    // The lowest price of the store's bonuses, as the store last worked it
    // out.
    int LowestBonusPrice() const;
    // The time bar and the timer panel (match3_time.cpp).
    void ResetTimerPanel();
    void UpdateTimeBar(float s);
    // The sun's effects (match3_field.cpp): a sector that filled, the full
    // ring, the active sun.
    void AddSectorEffect(int sector);
    void StartSunEffects(bool completed);
    // Presses on the bonus slots (true: taken) and a carried bonus
    // (match3_bonuses.cpp).
    bool BonusSlotsMouseDown(const Point& p);
    void ReturnCarriedBonus();
    void AimCarriedBonus(const Point& p);
    void UseCarriedBonus();

    // The sun (match3_sun.cpp): the release of a press on the full sun
    // starts the killer sun and empties the player's stored energy.
    void ReleaseSun();

public:
    // The player's saved field read against the level loaded; one that
    // cannot be the level's is logged, and the level starts afresh.
    SavedFieldRead ReadSavedFieldOfLevel();
    // A saved field that can be the level's rebuilt into the cells, with
    // its time, score, sun and collected pieces, which the player's pieces
    // count; each value the read brought in is logged. False, with nothing
    // changed, for a field that cannot be the level's.
    bool RestoreField(const SavedFieldRead& saved);

    // --- The level's start and end (match3_level.cpp) ---
    // A fresh level: the intro, and play 6 s later.
    void StartLevel();
    // The cells sweeping in, "Ready" and "Go" or the round caption.
    void ShowIntro();
    void EnablePlay();
    // result 0: won, 1: lost; any other value runs only the steps common to
    // both. A level ends once: later calls do nothing.
    void EndLevel(int result);
    // The word revealed letter by letter in the middle of the screen.
    void ShowCentredWord(const std::string& text, const std::string& sound);
    // Prepares the statistics screen and asks the scripts to show it.
    void StartStatistics();
    void PostShowLoseLife();

    // --- Artefact pieces (match3_artefact_collect.cpp) ---
    // A bonus chip, money bag or artefact piece that reached the bottom.
    void TakeChipOffField(Chip& chip) override;
    // A bonus chip or money bag: its flight to its slot and the stock it
    // adds to at once.
    void TakeBonusOffField(const Chip& chip, const FPoint& at);
    // The oldest piece on its way has reached the picture.
    void OnPieceArrived();
    // The last piece's wait is over: the level is won if the artefact is
    // whole.
    void CheckArtefactComplete();
    // Whether the mask holds every element of the level's artefact.
    bool IsArtefactComplete(int mask) const;

    // 666 ms after a big run: the run's energy goes into the sun.
    void ChargeSun() override;
    // The killer sun on the colour chips under special chips, one piece of
    // debris and fourteen random colour chips.
    void StartKillerSun();
    // The killer sun destroys one target cell: a covered chip loses one
    // step of its cover, any other leaves the field without points.
    void DestroyCell(int column, int row);
    // The level's statistics row, for the sun effects.
    void CountLevelStat(const std::string& column) override;
    void PlaySunSample(const std::string& name, float volumeFactor);

    // --- Drawing (match3_draw.cpp) ---------------------------------------
public:
    // The whole screen of the level, every frame; nothing in the preview.
    void Draw() override;
    // The frame batch under everything, then the cells' background tiles.
    void DrawFieldBackground();
    // The grid layer: selection, aim, blocks, chips, dying chips, the
    // field's particle effects and the hint dots.
    void DrawChips();
    // The dots that creep around the two cells of the hint.
    void DrawHintDots();

private:
    void DrawBonusSlots();
    void DrawSlotGlow(const BonusSlot& slot, float flashTime);
    void DrawSun();
    void DrawArtefactBackground();
    void DrawCollectedElements();
    void DrawFrameOverlay();
    void DrawHintWindow();
    // The level's artefact; null while there is none (released).
    ArtefactPicture* CurrentArtefact() const;
};
