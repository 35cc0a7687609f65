// The sample campaign played as a player plays it, through the program's
// own window and screens, with no developer name or key.
//
// Played: the first country whole, from a new game: its intro (skipped by
// its button, as the cutscenes are by a click), the rounds
// Level_1_1 and Level_1_2 (the second left once by its "Menu" and
// continued from the map), the hidden-object level ISpy_1, the rounds
// Level_1_4 and Level_1_5 and the bonus quest Bonus_1, to its stone and the
// map of the second country. Of each later country (2 to 7, a suite each)
// only its last round, Level_N_3, and for the seventh then the altar
// level, the credits, the hi-scores and the menu's "Quit".
//
// Placed: the rounds Level_N_1 and Level_N_2 of countries 2 to 7 are not
// played. While the main menu stands, before its "New game", the walk sets
// the player's progress in code (stage N, its one level, round 3) and has
// the game save it as it saves a player's progress (GameInfo's
// SaveGameState, no file written by the test), as if the player had won
// those rounds and closed the game there.
//
// The match-3 rounds are won by swaps that the field's own move test
// allows, the hidden objects found by clicking them, the tutorials closed
// as they come, and every level's statistics passed on to the map. The
// clock runs three times as fast through the game's own time scale.
#include "artefacts/artefact_catalogue.h"
#include "artefacts/artefact_panel.h"
#include "artefacts/artefact_picture.h"
#include "artefacts/ispy_artefact_assembled.h"
#include "effects/effect_observer.h"
#include "effects/game_effect.h"
#include "effects/rain.h"
#include "engine/render/render_device.h"
#include "engine/resources/resource_manager.h"
#include "engine/system/paths.h"
#include "engine/system/time_scale.h"
#include "gui/controller_manager.h"
#include "gui/text_table.h"
#include "gui/script/lua_host.h"
#include "gui/timed_action_queue.h"
#include "hidden/ispy_bonus_field.h"
#include "hidden/ispy_field_control.h"
#include "hidden/ispy_item.h"
#include "hidden/ispy_item_list.h"
#include "hidden/ispy_picture.h"
#include "hidden/ispy_regions.h"
#include "hidden/prepare_altar_level.h"
#include "match3/match3_layout.h"
#include "screens/hi_scores.h"
#include "state/game_info.h"

#include "tests/support/build_paths.h"
#include "tests/support/log_lines.h"
#include "tests/support/temp_folder.h"
#include "tests/game/application_fakes.h"
#include "tests/game/sample_game_fixture.h"
#include "tests/game/sample_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace campaignplay {

using namespace sampleplay;

// The player of the whole campaign. Each frame, once the screen is drawn
// and no press of the player waits, he looks at what stands on top and
// does what it asks. A walk that starts in a later country places him at
// that country's last round on the main menu; one that reaches a later
// country's map by playing (none of the suites below goes on past its
// country) would place him there likewise. Everything else he reaches by
// playing.
class CampaignFrame : public PlayerFrame {
public:
    // Plays from the first stage given (1: a new game, played from its
    // intro; later: a player placed and saved at that country's last
    // round) to the end
    // of the last, where the map of the next country closes the window (the
    // seventh ends on the menu's "Quit").
    CampaignFrame(int firstStage, int lastStage)
        : m_firstStage(firstStage)
        , m_lastStage(lastStage)
    {
    }

    // What the player met, in order: "won Level_1_1", "found ISpy_1",
    // "quest Bonus_1", "stone 1", "altar level", "credits", "hi-scores" ...
    std::vector<std::string> road;
    // The tutorial windows closed, in order (a window seen again counts again).
    std::vector<std::string> windows;
    // The statistics passed, by their type.
    std::vector<int> statistics;
    std::vector<std::string> lost;
    // After a round left by "Menu": every cell of the map's panel with its
    // artefact's pictures in memory.
    bool panelShownAfterMenu = false;
    // The hi-scores as the altar level found them (entered at the end of
    // the round before it); the table is then emptied, so that what the
    // table shows after the win is what the win entered.
    std::vector<HiScoresElem> scoresAtTheAltar;
    // The rows of the table after the win, and the player as he stood
    // then: name, score, stage, round and cycle.
    std::vector<HiScoreRow> rowsAfterTheWin;
    HiScoresElem playerAfterTheWin;
    bool quitPressed = false;
    int sunsUsed = 0;
    double seconds = 0.0;

    int FirstStage() const { return m_firstStage; }
    int LastStage() const { return m_lastStage; }

    void DrawScreen() override
    {
        StartedFrame::DrawScreen();
        ++m_frames;
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (seconds > kLimitSeconds) {
            GetApplication()->CloseWindow();
            return;
        }
        if (!input.empty()) {
            return;
        }
        const std::string top = Core::screen.getMainLayerName();
        if (top != m_top) {
            m_top = top;
            m_asked = false;
            m_statisticsLanded = false;
        }
        if (SkipTheIntro() || SkipTheCutscene()) {
            return;
        }
        if (top == "MyMainMenu") {
            OnTheMenu();
        } else if (top == "Map") {
            OnTheMap();
        } else if (top == "Statistics") {
            PassStatistics();
        } else if (top.rfind("StageLayer_", 0) == 0) {
            PlayRound(top);
        } else if (top == "ISpyFieldControl") {
            FindPieces();
        } else if (top == "ISpyBonusField") {
            PlayQuest();
        } else if (top == "PrepareAltarLevel") {
            PlaceOnTheAltar();
        } else if (top == "Altar") {
            WatchTheAltar();
        } else if (top == "HiScores") {
            LeaveTheHiScores();
        } else {
            CloseTheWindow(top);
        }
    }

private:
    // A part of the road takes a minute or two; a loaded machine runs the
    // sanitized game several times slower. The test runner stops this
    // program's suites at 1,200 s.
    static constexpr double kLimitSeconds = 1100.0;

    void Note(const std::string& what)
    {
        road.push_back(what);
        std::cout << "[road " << static_cast<int>(seconds) << " s] " << what << std::endl;
    }

    void OnTheMenu()
    {
        if (!MenuTakesPresses() || m_asked) {
            return;
        }
        const bool ended = std::find(road.begin(), road.end(), "hi-scores") != road.end();
        if (!ended && m_firstStage > 1 && m_placedStage == 0) {
            // A player whose game was saved at the country's last round.
            PlaceAt(m_firstStage, 1, 3);
            gameInfo.SaveGameState();
            m_placedStage = m_firstStage;
            Note("saved at " + std::to_string(m_firstStage) + "/3");
        }
        const Point button = MenuButtonCentre(ended ? "Quit" : "NewGame");
        if (button.x < 0) {
            return;
        }
        if (ended) {
            quitPressed = true;
            Note("quit");
        }
        ClickOnScreen(button);
        m_asked = true;
    }

    void OnTheMap()
    {
        if (!MapTakesPresses() || m_asked) {
            return;
        }
        if (m_leftByMenu && !panelShownAfterMenu) {
            // Back from a round left by its "Menu": the panel shows the
            // stage's artefacts, won or not yet, with their pictures.
            Map* map = WidgetOf<Map>("Map", "Map");
            const auto& cells = map->GetPanel().GetCells();
            panelShownAfterMenu = !cells.empty()
                && std::all_of(cells.begin(), cells.end(), [](const ArtefactPanel::CellPtr& cell) {
                       const ArtefactPicture* picture = cell->GetArtefact();
                       return picture != nullptr && picture->AreSmallTexturesLoaded()
                           && picture->GetSmallTexture() != nullptr;
                   });
        }
        const int stage = gameInfo.getStage();
        if (stage > m_lastStage) {
            Note("map of " + std::to_string(stage));
            GetApplication()->CloseWindow();
            m_asked = true;
            return;
        }
        if (stage >= 2 && m_placedStage != stage && gameInfo.getLevel() == 1) {
            // A later country: the player's game was saved at its last round.
            gameInfo.setNumber(3);
            gameInfo.SaveGameState();
            m_placedStage = stage;
            Note("saved at " + std::to_string(stage) + "/3");
        }
        Click(kMapPlayX, kMapPlayY);
        m_asked = true;
    }

    // A click lands the values at once; OK once it shows.
    void PassStatistics()
    {
        GameStatistics* window = StatisticsOnTop();
        if (window == nullptr) {
            return;
        }
        if (!m_statisticsLanded) {
            m_statisticsLanded = true;
            Click(400, 300);
            return;
        }
        const Point ok = StatisticsOk(*window);
        if (ok.x >= 0 && !m_asked) {
            statistics.push_back(window->GetType());
            Click(ok.x, ok.y);
            m_asked = true;
        }
    }

    void PlayRound(const std::string& top)
    {
        Match3* field = WidgetOf<Match3>(top, "GameField");
        if (field == nullptr || !field->levelLoaded) {
            return;
        }
        if (!field->levelEnding) {
            m_round = gameInfo.getLevelFileName();
        }
        const std::string& round = m_round;
        if (field->levelEnding) {
            if (m_roundEnded != round + top) {
                m_roundEnded = round + top;
                std::cout << "  " << field->moveCount << " moves, " << m_frames << " frames so far" << std::endl;
                if (field->levelOver) {
                    Note("won " + round);
                } else {
                    lost.push_back(round);
                    Note("lost " + round);
                }
            }
            return;
        }
        m_roundEnded.clear();
        // A tutorial box over the field goes with a click beside the field.
        if (!field->hintWindow->IsHidden()) {
            if (++m_framesWithTutorial % 20 == 0) {
                ClickOnScreen(Point(240, 300));
            }
            return;
        }
        if (!AtRest(*field, true)) {
            return;
        }
        // The second round of the game is left once by its "Menu" after a
        // move, and continued from the map.
        if (round == "Level_1_2" && !m_leftByMenu && field->moveCount > 0) {
            m_leftByMenu = true;
            Note("menu " + round);
            Click(kLevelMenuX, kLevelMenuY);
            return;
        }
        // A full sun burns away the chips that hold up the pieces.
        if (field->sunFull) {
            ++sunsUsed;
            ClickOnScreen(Match3Layout::sunPosition);
            return;
        }
        const Swap swap = ChooseSwap(*field);
        if (swap.worth < 0) {
            return;
        }
        for (const Point& cell : { swap.from, swap.to }) {
            ClickOnScreen(field->fieldOrigin + Point(cell.x * kCellSize + 20, cell.y * kCellSize + 20));
        }
    }

    void FindPieces()
    {
        const auto* field = WidgetOf<ISpyFieldControl>("ISpyFieldControl", "GameField");
        if (field == nullptr || field->GetItems() == nullptr) {
            return;
        }
        if (field->GetState() == ISpyFieldControl::STATE_LEVEL_COMPLETE) {
            NoteOnce("found ISpy_1");
        } else if (field->GetState() == ISpyFieldControl::STATE_PLAY) {
            ClickNextPiece(*field->GetItems());
        }
    }

    void PlayQuest()
    {
        auto* field = WidgetOf<ISpyBonusField>("ISpyBonusField", "GameField");
        if (field == nullptr || field->GetRegions() == nullptr || field->GetItems() == nullptr) {
            return;
        }
        if (field->GetState() == ISpyBonusField::STATE_LEVEL_COMPLETE) {
            NoteOnce("quest Bonus_1");
        } else if (field->GetState() == ISpyBonusField::STATE_PLAY) {
            UseNextArtefact(field->GetArtefactPanel(), *field->GetRegions());
        } else if (field->GetState() == ISpyBonusField::STATE_ASSEMBLE_CRYSTAL) {
            ClickNextPiece(*field->GetItems());
        }
    }

    // Picks an artefact from the panel (the tutorial's own first) and, once
    // carried, drops it on its place; the next once the place before has
    // played its actions.
    void UseNextArtefact(ArtefactPanel& panel, const ISpyRegionList& places)
    {
        if (places.IsCurrentRunning()) {
            return;
        }
        if (panel.IsCarrying()) {
            if (const ISpyRegion* place = places.FindByArtefact(panel.GetCurrentArtefactId())) {
                const Point at = place->GetCentre();
                Click(at.x, 600 - at.y);
            }
            return;
        }
        const ArtefactPanel::CellPtr* pick = nullptr;
        for (const ArtefactPanel::CellPtr& cell : panel.GetCells()) {
            if (cell->GetState() != ISpyArtefactAssembled::Shown) {
                continue;
            }
            if (pick == nullptr || cell->GetArtefactId() == "A1_1" || cell->GetArtefactId() == "AltarStone") {
                pick = &cell;
            }
        }
        if (pick != nullptr) {
            const Point at = (*pick)->GetPosition() + Point(10, 10);
            Click(at.x, 600 - at.y);
        }
    }

    void PlaceOnTheAltar()
    {
        PrepareAltarLevel* level = WidgetOf<PrepareAltarLevel>("PrepareAltarLevel", "GameField");
        if (level == nullptr || level->GetRegions() == nullptr) {
            return;
        }
        if (road.empty() || road.back() != "altar level") {
            scoresAtTheAltar = gameInfo.hiScores;
            gameInfo.hiScores.clear();
        }
        NoteOnce("altar level");
        if (level->GetLevelState() == PrepareAltarLevel::StatePlay && level->GetPanelSlideX() == 0.0f) {
            UseNextArtefact(level->GetArtefactPanel(), *level->GetRegions());
        }
    }

    // A country's stone falls; the first country's journey window goes
    // before the altar's "map" leads back. The seventh stone ends with the
    // credits, which a click leaves.
    void WatchTheAltar()
    {
        const auto* altar = WidgetOf<const PrepareAltarEffects>("Altar", "Altar");
        if (altar == nullptr || m_asked) {
            return;
        }
        if (altar->newArtefactPhase != 0) {
            if (altar->newStone.moving != 0 && m_fallingStone != altar->newStone.number) {
                m_fallingStone = altar->newStone.number;
                Note("stone " + std::to_string(m_fallingStone + 1));
            }
            return;
        }
        if (altar->creditsRunning != 0) {
            if (altar->creditsClickDelay < 0.0f) {
                Note("credits");
                Click(400, 300);
                m_asked = true;
            }
            return;
        }
        const bool journeyDue = m_fallingStone == 0 && !m_journeyWindowClosed;
        if (m_fallingStone >= 0 && !journeyDue) {
            m_fallingStone = -1;
            Click(kAltarMapX, kAltarMapY);
            m_asked = true;
        }
    }

    void LeaveTheHiScores()
    {
        const auto* table = WidgetOf<const HiScores>("HiScores", "HiScores");
        if (table != nullptr && table->IsFinished() && !m_asked) {
            rowsAfterTheWin = table->GetRows();
            playerAfterTheWin.name = gameInfo.getName();
            playerAfterTheWin.score = gameInfo.getScore();
            playerAfterTheWin.stage = gameInfo.getStage();
            playerAfterTheWin.round = gameInfo.getRound();
            playerAfterTheWin.cycle = gameInfo.getCycle();
            Note("hi-scores");
            Click(kHiScoresOkX, kHiScoresOkY);
            m_asked = true;
        }
    }

    // A tutorial window: its OK, or a click beside one without a button;
    // the hidden-object tutorial's find window is answered by finding its
    // piece through it, and the quest's drag windows by placing the artefact.
    void CloseTheWindow(const std::string& top)
    {
        if (top == "Train-ISpy-Find1") {
            const auto* field = WidgetOf<ISpyFieldControl>("ISpyFieldControl", "GameField");
            const ISpyItem* piece = field != nullptr && field->GetItems() != nullptr
                ? field->GetItems()->GetTrainingSlot(0)
                : nullptr;
            if (piece != nullptr && piece->GetState() == ISpyItem::InScene && !m_asked
                && WindowTakingAClick(top) != nullptr) {
                NoteWindow(top);
                const Point at = RoundToScreen(piece->GetPicture().GetCentre());
                Click(at.x, 600 - at.y);
                m_asked = true;
            }
            return;
        }
        if (top == "Train-Bonus-Drag" || top == "Train-Bonus-Use") {
            NoteWindow(top);
            PlayQuest();
            return;
        }
        const ISpyTrainWindow* window = WindowTakingAClick(top);
        if (window == nullptr || m_asked) {
            return;
        }
        NoteWindow(top);
        if (top == "Adventure-continue") {
            m_journeyWindowClosed = true;
        }
        const Point at = window->IsContinueEnabled() ? WindowOk(*window) : Point(700, 560);
        Click(at.x, at.y);
        m_asked = true;
    }

    void NoteWindow(const std::string& name)
    {
        if (m_windowNoted != name) {
            m_windowNoted = name;
            windows.push_back(name);
        }
    }

    void NoteOnce(const std::string& what)
    {
        if (road.empty() || road.back() != what) {
            Note(what);
        }
    }

    std::string m_top;
    // A press was given to what stands on top; the next waits for a change.
    bool m_asked = false;
    bool m_statisticsLanded = false;
    std::string m_roundEnded;
    std::string m_round;
    long m_frames = 0;
    int m_framesWithTutorial = 0;
    bool m_leftByMenu = false;
    int m_placedStage = 0;
    int m_fallingStone = -1;
    bool m_journeyWindowClosed = false;
    std::string m_windowNoted;
    int m_firstStage = 1;
    int m_lastStage = 7;
};

// A player who presses the main menu's "Quit" as soon as it takes presses.
class QuitFrame : public PlayerFrame {
public:
    void DrawScreen() override
    {
        StartedFrame::DrawScreen();
        if (GivesUp() || !input.empty() || quitPressed || !MenuTakesPresses()) {
            return;
        }
        const Point quit = MenuButtonCentre("Quit");
        if (quit.x >= 0) {
            ClickOnScreen(quit);
            quitPressed = true;
        }
    }

    bool quitPressed = false;
};

// The game time of a frame before the time scale: a frame of a machine
// drawing twenty a second.
constexpr double kCampaignFrameStep = 0.05;

class SampleCampaignTest : public SampleProgramTest {
protected:
    // Plays a part and checks its road; the frame stays for the checks
    // after it.
    void PlayPart(CampaignFrame& frame, const std::vector<std::string>& expected);
    void PlayPart(int firstStage, int lastStage, const std::vector<std::string>& expected)
    {
        CampaignFrame frame(firstStage, lastStage);
        PlayPart(frame, expected);
    }
    void PlayCountry(int stage)
    {
        const std::string n = std::to_string(stage);
        PlayPart(stage, stage,
            { "saved at " + n + "/3", "won Level_" + n + "_3", "stone " + n, "map of " + std::to_string(stage + 1) });
    }

    // After the part: the map's panel showed every cell's pictures on the
    // return from a round left by "Menu".
    bool m_panelShownAfterMenu = false;
};

// The menu's "Quit" ends the game, which saves its state, and nothing on
// the way is an error: a start tells where the game state is kept without
// an error line, and the last frames draw nothing in a font let go.
class SampleQuitTest : public SampleCampaignTest {
};

TEST_F(SampleQuitTest, TheMenusQuitEndsTheGameWithNoErrorLine)
{
    QuitFrame frame;
    ProgramApplicationParts parts;
    ApplicationLinks links = parts.Links(&frame);
    links.makeWindow = [&frame] { return std::make_unique<PlayerWindow>(frame.input); };
    Application app(links);
    const size_t logBefore = m_log.Text().size();
    app.Init(false);
    ASSERT_TRUE(app.IsRunning()) << g_renderDevice.GetLastError();
    app.Run();
    EXPECT_TRUE(frame.quitPressed);
    app.Shutdown();
    EXPECT_TRUE(FileExists(m_written / "GameInfo.xml"));
    const std::vector<std::string> errors = ErrorLinesOf(m_log.Text().substr(logBefore));
    EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, the first: " << errors.front();
}

// Plays a part of the campaign and checks the road the player took, with
// no error line on the way; a round lost on the way is played again, as a
// player plays it, and only reported.
void SampleCampaignTest::PlayPart(CampaignFrame& frame, const std::vector<std::string>& expected)
{
    ProgramApplicationParts parts;
    ApplicationLinks links = parts.Links(&frame);
    links.makeWindow = [&frame] { return std::make_unique<PlayerWindow>(frame.input); };
    // Every frame moves the game's clock by the same step, however long the
    // machine takes to draw it: on a loaded machine the player still gets as
    // many looks at the field per second of the round, so that a round's
    // outcome does not depend on the machine's load.
    apptest::SteppingClock clock;
    clock.SetStep(kCampaignFrameStep);
    links.clock = &clock;
    Application app(links);
    const size_t logBefore = m_log.Text().size();
    app.Init(false);
    ASSERT_TRUE(app.IsRunning()) << g_renderDevice.GetLastError();
    // Three times as fast, once its label's font is loaded.
    GetTimeScaleControl().OnKey(TimeScaleControl::kKeyScrollLock);
    app.Run();
    std::cout << "Stages " << frame.FirstStage() << " to " << frame.LastStage() << " took " << frame.seconds << " s; suns used: "
              << frame.sunsUsed << "; rounds lost and played again: " << frame.lost.size() << std::endl;

    std::vector<std::string> road = frame.road;
    road.erase(std::remove_if(road.begin(), road.end(),
                   [](const std::string& event) { return event.rfind("lost ", 0) == 0; }),
        road.end());
    EXPECT_EQ(road, expected);
    m_panelShownAfterMenu = frame.panelShownAfterMenu;
    app.Shutdown();
    std::vector<std::string> errors = ErrorLinesOf(m_log.Text().substr(logBefore));
    // The later stages' sample names three artefacts for the map panel's
    // eight cells, which the panel says.
    errors.erase(std::remove_if(errors.begin(), errors.end(),
                     [](const std::string& line) { return line.find("artefacts for 8 cells") != std::string::npos; }),
        errors.end());
    EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, the first: " << errors.front();
}

// "New player" with a name typed on its screen and "Ok": a new name makes
// a player with one use of each bonus; the name of a player who exists
// picks that player as he stands, bonuses and all.
class SampleNewPlayerTest : public SampleCampaignTest {
protected:
    static void TypeNameAndOk(const std::string& name)
    {
        Script::DoString("ShowNewPlayer()");
        Widget* box = WidgetOf<Widget>("NewPlayer", "Name");
        ASSERT_NE(box, nullptr);
        for (const char letter : name) {
            // A letter's key is its capital, typed without Shift.
            box->AcceptMessage(Message("KeyPress", std::to_string(-(letter - 'a' + 'A'))));
        }
        Script::DoString("NewPlayerHandler(Message(\"Ok\", \"press\"))");
    }
};

TEST_F(SampleNewPlayerTest, ANewNameGetsTheStartingBonusesAndAKnownNameKeepsItsOwn)
{
    QuitFrame frame;
    ProgramApplicationParts parts;
    ApplicationLinks links = parts.Links(&frame);
    links.makeWindow = [&frame] { return std::make_unique<PlayerWindow>(frame.input); };
    Application app(links);
    app.Init(false);
    ASSERT_TRUE(app.IsRunning()) << g_renderDevice.GetLastError();
    const int players = gameInfo.getNumberOfPlayers();

    TypeNameAndOk("anna");
    EXPECT_EQ(gameInfo.getName(), "anna");
    EXPECT_EQ(gameInfo.getNumberOfPlayers(), players + 1);
    for (int bonus = 0; bonus < BonusKindCount; ++bonus) {
        EXPECT_EQ(gameInfo.getBonusCount(bonus), 1) << bonus;
        EXPECT_EQ(gameInfo.getBonusBeforeStageCount(bonus), 1) << bonus;
    }
    // Anna uses up her bomb and wins two swaps; another player plays.
    gameInfo.setBonusCount(BonusBomb, 0);
    gameInfo.setBonusBeforeStageCount(BonusBomb, 0);
    gameInfo.setBonusCount(BonusSwaper, 3);
    gameInfo.setBonusBeforeStageCount(BonusSwaper, 3);
    gameInfo.setActivePlayer("Player");

    TypeNameAndOk("anna");
    EXPECT_EQ(gameInfo.getName(), "anna");
    EXPECT_EQ(gameInfo.getNumberOfPlayers(), players + 1);
    EXPECT_EQ(gameInfo.getBonusCount(BonusBomb), 0);
    EXPECT_EQ(gameInfo.getBonusBeforeStageCount(BonusBomb), 0);
    EXPECT_EQ(gameInfo.getBonusCount(BonusSwaper), 3);
    EXPECT_EQ(gameInfo.getBonusBeforeStageCount(BonusSwaper), 3);
    app.Shutdown();
}

// A new game: the intro, the first stage's two match-3 levels (the second
// round left once by "Menu" and continued), its hidden-object level and
// its bonus quest, each with its tutorials; the stone of Rome falls on the
// altar and the map of Greece opens after its cutscene.
class SampleCampaignFirstStageTest : public SampleCampaignTest {
};

TEST_F(SampleCampaignFirstStageTest, ANewPlayerWinsTheFirstStageFromItsFirstRoundToItsStone)
{
    PlayPart(1, 1,
        { "won Level_1_1", "menu Level_1_2", "won Level_1_2", "found ISpy_1", "won Level_1_4", "won Level_1_5",
            "quest Bonus_1", "stone 1", "map of 2" });
    EXPECT_TRUE(m_panelShownAfterMenu) << "the map's panel lost its pictures to the round left by \"Menu\"";
    EXPECT_EQ(gameInfo.getStage(), 2);
}

// Each later country from its last round, as a player saved there plays
// it: the round's win lets the country's stone fall and the next country's
// map opens. A suite each, so that each runs in a process of its own within
// the test runner's time.
#define SAMPLE_CAMPAIGN_COUNTRY_TEST(Country, stage)                                   \
    class SampleCampaign##Country##Test : public SampleCampaignTest {                 \
    };                                                                                \
    TEST_F(SampleCampaign##Country##Test, APlayerSavedAtItsLastRoundWinsItAndItsStoneFalls) \
    {                                                                                 \
        PlayCountry(stage);                                                           \
    }

SAMPLE_CAMPAIGN_COUNTRY_TEST(Greece, 2)
SAMPLE_CAMPAIGN_COUNTRY_TEST(Troy, 3)
SAMPLE_CAMPAIGN_COUNTRY_TEST(Phoenicia, 4)
SAMPLE_CAMPAIGN_COUNTRY_TEST(Babylon, 5)
SAMPLE_CAMPAIGN_COUNTRY_TEST(Egypt, 6)

// Carthage, the last country, then the altar level, whose end lets the
// seventh stone fall; the credits roll, the hi-scores come, holding the
// player's result, and the menu's "Quit" ends the game.
class SampleCampaignEndTest : public SampleCampaignTest {
};

TEST_F(SampleCampaignEndTest, APlayerSavedInCarthageWinsToTheAltarLevelItsEndAndQuits)
{
    CampaignFrame frame(7, 7);
    PlayPart(frame, { "saved at 7/3", "won Level_7_3", "altar level", "stone 7", "credits", "hi-scores", "quit" });
    EXPECT_EQ(gameInfo.getCycle(), 2) << "the campaign is done";

    // The round's end entered the player's result.
    const HiScoresElem& player = frame.playerAfterTheWin;
    ASSERT_EQ(frame.scoresAtTheAltar.size(), 1u);
    EXPECT_EQ(frame.scoresAtTheAltar[0].name, player.name);
    EXPECT_EQ(frame.scoresAtTheAltar[0].score, player.score);
    // The win entered it again, before the table showed: where the player
    // stands, at the first country of the next journey.
    EXPECT_GT(player.score, 0);
    EXPECT_EQ(player.stage, 1);
    EXPECT_EQ(player.round, 1);
    EXPECT_EQ(player.cycle, 2);
    ASSERT_EQ(frame.rowsAfterTheWin.size(), static_cast<size_t>(HiScores::kRows));
    const HiScoreRow& first = frame.rowsAfterTheWin[0];
    EXPECT_FALSE(first.empty);
    EXPECT_EQ(first.name, player.name);
    EXPECT_EQ(first.score, std::to_string(player.score));
    EXPECT_EQ(first.progress, TextTable::GetText("Country1") + " - " + TextTable::GetText("Round") + " 1");
    EXPECT_EQ(first.cycle, "2");
    EXPECT_TRUE(frame.rowsAfterTheWin[1].empty) << "one entry a player";
}

} // namespace campaignplay
