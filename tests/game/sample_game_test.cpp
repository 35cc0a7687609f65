// The game on the sample data: the application with the program's own
// window, device, sound, screen and Lua host (SDL's offscreen driver), and
// the game program itself, started the way the play command starts it.
#include "artefacts/artefact_catalogue.h"
#include "artefacts/artefact_panel.h"
#include "artefacts/ispy_artefact_assembled.h"
#include "artefacts/artefact_picture.h"
#include "countries/greece.h"
#include "countries/rome.h"
#include "countries/super_country.h"
#include "effects/rain.h"
#include "effects/slide_transitions.h"
#include "effects/effect_observer.h"
#include "effects/game_effect.h"
#include "effects/text_effects.h"
#include "engine/core/math_utils.h"
#include "engine/render/picture_read_ahead.h"
#include "engine/render/render_device.h"
#include "engine/render/rich_text.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"
#include "engine/resources/strip_animation.h"
#include "engine/sound/sound_system.h"
#include "engine/system/log.h"
#include "engine/system/paths.h"
#include "game/application.h"
#include "game/program_parts.h"
#include "gui/controller_manager.h"
#include "gui/controls/layer_transition.h"
#include "gui/controls/control_services.h"
#include "gui/controls/hand_button.h"
#include "gui/gui_manager.h"
#include "gui/input_router.h"
#include "gui/layer_services.h"
#include "gui/layer.h"
#include "gui/message_manager.h"
#include "gui/screen.h"
#include "gui/script/lua_host.h"
#include "effects/slide_transitions.h"
#include "menu/main_menu_fon_old.h"
#include "gui/text_table.h"
#include "gui/timed_action_queue.h"
#include "gui/widget_services.h"
#include "gui/controls/hint_window.h"
#include "hidden/altar_amulet.h"
#include "hidden/altar_level_panel.h"
#include "hidden/ispy_bonus_field.h"
#include "hidden/ispy_field_control.h"
#include "hidden/ispy_item.h"
#include "hidden/ispy_item_list.h"
#include "hidden/hint_button.h"
#include "hidden/ispy_picture.h"
#include "hidden/ispy_regions.h"
#include "hidden/ispy_train_window.h"
#include "hidden/prepare_altar_level.h"
#include "match3/match3_field.h"
#include "match3/match3_layout.h"
#include "match3/match3_shared.h"
#include "match3/bonus_panels.h"
#include "menu/main_menu_fon.h"
#include "menu/map/box_list.h"
#include "menu/map/map.h"
#include "menu/my_main_menu.h"
#include "menu/prepare_altar_effects.h"
#include "platform/end_requests.h"
#include "platform/gfx_device.h"
#include "platform/window.h"
#include "screens/credits.h"
#include "screens/game_statistics.h"
#include "screens/level_list.h"
#include "screens/help/help.h"
#include "screens/hi_scores.h"
#include "screens/movie/movie_test_widget.h"
#include "screens/shop/store_widget.h"
#include "screens/start_screens.h"
#include "state/game_info.h"
#include "state/ispy_constants.h"

#include "tests/support/child_process.h"
#include "tests/support/environment_guard.h"
#include "tests/support/log_lines.h"
#include "tests/support/temp_folder.h"
#include "tests/support/build_paths.h"
#include "tests/game/application_fakes.h"
#include "tests/game/sample_game_fixture.h"
#include "tests/game/sample_player.h"

#include <tinyxml2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace sampleplay;

std::string GuiVariable(const std::string& name)
{
    const auto& variables = Core::guiManager.GetVariables();
    const auto found = variables.find(name);
    return found != variables.end() ? found->second : "(unset)";
}

// The menu's altar button shows and takes presses once the player has
// begun the journey: a fresh player stands before the first country until
// the intro has played. This places the player in the first country; true
// once the menu has been drawn so, and its buttons stand where they show.
bool OnTheJourney()
{
    if (gameInfo.getStage() > 0) {
        return true;
    }
    gameInfo.setStage(1);
    return false;
}

struct Rgb {
    int r = -1;
    int g = -1;
    int b = -1;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// Whether the GL driver fills the pixels it is asked to draw: CTest runs
// the walks that read none on Mesa's no-op pipe (DRAWN in
// tests/game/CMakeLists.txt names those that do). A walk that reads pixels
// there fails once, saying so.
bool PixelsAreDrawn()
{
    if (!samplerun::DriverDrawsNothing()) {
        return true;
    }
    static bool told = false;
    if (!told) {
        told = true;
        ADD_FAILURE() << "this walk reads pixels, which GALLIUM_NOOP leaves undrawn: name its suite in DRAWN";
    }
    return false;
}

// The program's frame parts, with the back buffer read right after the
// screen was drawn, on the third frame that shows the main menu (after the
// click on the loading picture). A start that
// never gets there closes the window after kMaxDraws frames, with no pixels
// read.
class ReadingFrame : public StartedFrame {
public:
    static constexpr int kMaxDraws = 2000;

    void DrawScreen() override
    {
        StartedFrame::DrawScreen();
        ++draws;
        const auto& layers = Core::screen.GetLayers();
        if (layers.size() == 2 && Core::screen.getMainLayerName() == "MyMainMenu") {
            ++menuDraws;
        }
        if (draws == kMaxDraws) {
            GetApplication()->CloseWindow();
        }
        if (menuDraws == 3) {
            for (int row = 0; row < 5; ++row) {
                for (int column = 0; column < 5; ++column) {
                    pixels.push_back(ReadPixel(10 + column * 195, 10 + row * 145));
                }
            }
            GetApplication()->CloseWindow();
        }
    }

    // 9 x 9 pixels around a point.
    static std::vector<Rgb> ReadBlock(int x, int y)
    {
        std::vector<Rgb> block;
        for (int dy = -4; dy <= 4; ++dy) {
            for (int dx = -4; dx <= 4; ++dx) {
                block.push_back(ReadPixel(x + dx, y + dy));
            }
        }
        return block;
    }

    static Rgb ReadPixel(int x, int y)
    {
        std::vector<uint8_t> bgra;
        Rgb rgb;
        if (PixelsAreDrawn() && g_renderDevice.GetGfx() != nullptr
            && g_renderDevice.GetGfx()->ReadBackBuffer(x, y, 1, 1, bgra) &&
            bgra.size() == 4) {
            rgb = Rgb { bgra[2], bgra[1], bgra[0] };
        }
        return rgb;
    }

    int draws = 0;
    int menuDraws = 0;
    std::vector<Rgb> pixels;
};

// The country map's widget, once its layer is built.
const Map* TheMap()
{
    return WidgetOf<const Map>("Map", "Map");
}

// The altar screen's widget, once its layer is built.
const PrepareAltarEffects* TheAltar()
{
    return WidgetOf<const PrepareAltarEffects>("Altar", "Altar");
}

// How much of the match-3 screen's own content is in memory: its fonts in
// the device's table and the chip strips of its animations on the device.
// The title screen shows none of it.
struct Match3Content {
    int fonts = 0;
    int chipStrips = 0;
};

constexpr int kMatch3Fonts = 4;
constexpr int kChipStrips = 14;

Match3Content Match3ContentInMemory()
{
    Match3Content held;
    for (const char* font : { "ScoreBig", "bonus", "CountryName", "TextInPanel20" }) {
        held.fonts += g_renderDevice.GetFontHeight(font) > 0 ? 1 : 0;
    }
    for (int kind = 0; kind < kChipStrips / 2; ++kind) {
        for (const char* look : { "_b", "_r" }) {
            const StripAnimation* strip = FindChipAnimation("ChipAnim" + std::to_string(kind) + look);
            held.chipStrips += strip != nullptr && strip->GetTexture() != nullptr && strip->GetTexture()->IsUploaded();
        }
    }
    return held;
}

// A player of the sample game, acting once a frame after the screen was
// drawn: "New game" on the main menu, "play" on the map, then on the
// match-3 level, once the field has come to rest, a press on the sun filled by big
// runs, and the move the field's hint search found, clicking one chip and
// then its neighbour, kMoves times, each once the field has come to rest;
// then "Menu", which goes back to the map. Gives up after kMaxSeconds of
// play.
class PlayingFrame : public RoadFrame {
public:
    static constexpr int kMoves = 3;

    void DrawScreen() override
    {
        StartedFrame::DrawScreen();
        if (GivesUp()) {
            return;
        }
        const std::string top = Core::screen.getMainLayerName();
        switch (step) {
        case Step::Menu:
            if (!menuRead && MenuTakesPresses()) {
                onTheMenu = Match3ContentInMemory();
                menuRead = true;
            }
            if (PlayFromTheMenu()) {
                step = Step::Level;
            }
            break;
        case Step::Level:
            if (top == "StageLayer_1") {
                const Match3Content held = Match3ContentInMemory();
                onTheLevel.fonts = std::max(onTheLevel.fonts, held.fonts);
                onTheLevel.chipStrips = std::max(onTheLevel.chipStrips, held.chipStrips);
                PlayLevel();
            }
            break;
        case Step::Back:
            if (MapTakesPresses()) {
                backOnTheMap = true;
                GetApplication()->CloseWindow();
            }
            break;
        }
    }

    enum class Step { Menu, Level, Back };
    Step step = Step::Menu;
    bool levelLoaded = false;
    int fieldWidth = 0;
    bool menuRead = false;
    Match3Content onTheMenu;
    Match3Content onTheLevel;
    std::vector<int> scores; // before the first move and after each
    std::vector<int> moveCounts;
    bool backOnTheMap = false;
    // The full sun pressed, its killer sun seen at work, and the sun's
    // energy in the first frame after it.
    bool sunPressed = false;
    bool killerSunSeen = false;
    float sunEnergyAfter = -1.0f;

private:
    void PlayLevel()
    {
        Match3* field = Field();
        if (field == nullptr) {
            return;
        }
        if (field->killerSunRunning) {
            killerSunSeen = true;
        } else if (killerSunSeen && sunEnergyAfter < 0.0f) {
            // Before the runs of the refill may charge it again.
            sunEnergyAfter = field->sunEnergy.target;
        }
        if (!input.empty()) {
            return;
        }
        if (!levelLoaded) {
            levelLoaded = field->levelLoaded;
            fieldWidth = field->fieldWidth;
        }
        if (useBonuses) {
            for (const GameEffectSequence* list : { &LowerEffectList, &GameEffectList }) {
                for (const auto& effect : *list) {
                    effectsSeen.insert(effect->name);
                }
            }
        }
        if (CloseTheFieldsTutorial(*field) || !AtRest(*field)) {
            return;
        }
        if (useBonuses) {
            UseNextBonus(*field);
            return;
        }
        if (!sunPressed) {
            // Runs of six, as the matching would queue them, until the sun
            // is full; then the press on it.
            for (int run = 0; run < 10 && !field->sunFull; ++run) {
                field->pendingSunRuns.push_back(6);
                field->ChargeSun();
            }
            ClickOnScreen(Match3Layout::sunPosition);
            sunPressed = true;
            return;
        }
        scores.push_back(static_cast<int>(field->scoreDisplay.target));
        moveCounts.push_back(field->moveCount);
        if (static_cast<int>(scores.size()) > kMoves) {
            LeaveTheLevel();
            step = Step::Back;
            return;
        }
        ClickHintMove(*field);
    }

    // The four bonuses in turn, each once the field is at rest, with the
    // slots' counts before each and at the end; then "Menu".
    void UseNextBonus(const Match3& field)
    {
        std::vector<int> counts;
        for (int bonus = 0; bonus < BonusKindCount; ++bonus) {
            counts.push_back(field.bonusSlots[bonus].count);
        }
        slotCounts.push_back(counts);
        if (bonusesUsed == static_cast<int>(std::size(kBonusOrder))) {
            LeaveTheLevel();
            step = Step::Back;
            return;
        }
        const int bonus = kBonusOrder[bonusesUsed++];
        const BonusSlot& slot = field.bonusSlots[bonus];
        ClickOnScreen(Point(slot.x + slot.size / 2, slot.y + slot.size / 2));
        auto cellPoint = [&field](const Point& cell) {
            return field.fieldOrigin + Point(cell.x * 40 + 20, cell.y * 40 + 20);
        };
        // Not the hint's chips: one of them may be a bonus chip, a piece or
        // debris, which the lightning and the swap refuse.
        const std::vector<Point> targets = BonusTargets(field);
        ASSERT_EQ(targets.size(), 2u) << "the field has no two colour chips of different kinds to aim at";
        if (bonus == BonusSwaper) {
            for (const Point& cell : targets) {
                ClickOnScreen(cellPoint(cell));
            }
        } else if (bonus != BonusTime) {
            ClickOnScreen(cellPoint(targets.front()));
        }
    }

    // Chips every bonus takes as its target: the first colour chip without
    // a cover at rest in its cell, and then the first such chip of another
    // kind, the swap's second chip.
    static std::vector<Point> BonusTargets(const Match3& field)
    {
        std::vector<Point> targets;
        int firstKind = -1;
        for (int row = 0; row < kFieldSize && targets.size() < 2; ++row) {
            for (int column = 0; column < kFieldSize && targets.size() < 2; ++column) {
                const Match3Cell& cell = field.cells[column][row];
                const Chip* chip = cell.chip.get();
                if (cell.state != CellPlayable || cell.removalDelay > 0.0f || chip == nullptr
                    || !IsColourKind(chip->kind) || chip->cover != CoverNone || chip->kind == firstKind) {
                    continue;
                }
                firstKind = chip->kind;
                targets.emplace_back(column, row);
            }
        }
        return targets;
    }

public:
    bool useBonuses = false;
    static constexpr int kBonusOrder[] = { BonusTime, BonusBomb, BonusFlash, BonusSwaper };
    int bonusesUsed = 0;
    std::vector<std::vector<int>> slotCounts;
    // The names of the field's game effects seen while the bonuses are used.
    std::set<std::string> effectsSeen;

};

class SampleGameTest : public SampleProgramTest {
};

TEST_F(SampleGameTest, TheStartScriptShowsTheMainMenuOverTheWholeWindow)
{
    ProgramApplicationParts parts;
    ReadingFrame frame;
    Application app(parts.Links(&frame));
    // Loading the game state logs the user file's path; what counts is what
    // the start-up writes.
    const size_t logBefore = m_log.Text().size();
    app.Init(false);
    ASSERT_TRUE(app.IsRunning()) << g_renderDevice.GetLastError();

    // The splashes ran their loop to the loading picture, and every step of
    // start.lua's loading drew a frame of stones on its thread.
    const Layer* splashes = Core::guiManager.getLayer("Splashes");
    ASSERT_NE(splashes, nullptr);
    const auto* splash = dynamic_cast<const SplashesWidget*>(splashes->getWidget("Splashes"));
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->GetStage(), SplashesWidget::Done);
    EXPECT_GT(gameInfo.loadCallsCounted, 100);
    // start.lua ran on its own thread and gave the device back; the loading
    // picture asks for the click that opens the main menu.
    EXPECT_EQ(Core::screen.getMainLayerName(), "LoadScreen");
    EXPECT_EQ(gameInfo.screenMode, ScreenModeLoading);
    EXPECT_FALSE(gameInfo.loadingProgressOn);
    EXPECT_TRUE(gameInfo.saveEnabled);
    EXPECT_EQ(gameInfo.getName(), "Player");
    // The new game stands before the first country, which the intro leads to.
    EXPECT_EQ(gameInfo.getStage(), 0);
    // The new player holds one use of each bonus for the match-3 field, also
    // as the stock each level starts from.
    for (int bonus = 0; bonus < BonusKindCount; ++bonus) {
        EXPECT_EQ(gameInfo.getBonusCount(bonus), 1) << bonus;
        EXPECT_EQ(gameInfo.getBonusBeforeStageCount(bonus), 1) << bonus;
    }
    // The developer keys of the sample key map.
    EXPECT_EQ(app.GetKeyScript('D'), "gameInfo:ToggleDebugScreen()");
    EXPECT_EQ(app.GetKeyScript('F'), "SetFullscreenMode()");

    app.Run();
    EXPECT_GE(frame.loadScreenFrames, 1);
    // The click opened the main menu over its sea scene in the loading
    // picture's place.
    const std::vector<std::string> opened { "MainMenuFon", "MyMainMenu" };
    std::vector<std::string> layers;
    for (const Layer* layer : Core::screen.GetLayers()) {
        layers.push_back(layer->GetName());
    }
    EXPECT_EQ(layers, opened);
    EXPECT_EQ(gameInfo.screenMode, ScreenModeMenu);
    // The menu names where the new game of the player the first start made
    // stands: before the first country.
    EXPECT_EQ(GuiVariable("CountryName"), TextTable::GetText("AltarOfThalorn"));
    EXPECT_EQ(GuiVariable("LevelName"), "");
    ASSERT_EQ(frame.pixels.size(), 25u);
    // The menu's sea covers the window: no point shows the colour a frame is
    // cleared to, and the sea is lighter at one edge than at the other.
    const Rgb cleared { 60, 60, 60 };
    for (const Rgb& pixel : frame.pixels) {
        EXPECT_NE(pixel.r, -1);
        EXPECT_FALSE(pixel == cleared);
    }
    EXPECT_FALSE(frame.pixels.front() == frame.pixels.back());

    app.Shutdown();
    EXPECT_TRUE(FileExists(m_written / "GameInfo.xml"));
    // The first start made a player, and the end of the run kept it.
    const std::string saved = ReadWholeFile(m_written / "GameInfo.xml");
    EXPECT_NE(saved.find("<Player name=\"Player\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("<ActivePlayer name=\"Player\"/>"), std::string::npos) << saved;
    EXPECT_NE(m_log.Text().find("Application shutdown!", logBefore), std::string::npos);
    const std::vector<std::string> errors = ErrorLinesOf(m_log.Text().substr(logBefore));
    EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, the first: " << errors.front();
}

// A player on the main menu presses the altar button: the menu's frame
// slides away and the scene dives to the altar, whose frame slides in; its
// "Back" sends the scene up again, and near the surface the menu slides back
// over it.
class AltarDiveFrame : public RoadFrame {
public:
    static MainMenuFon* Scene()
    {
        return WidgetOf<MainMenuFon>("MainMenuFon", "MainMenuFon");
    }

    void DrawScreen() override
    {
        StartedFrame::DrawScreen();
        if (GivesUp() || !input.empty()) {
            return;
        }
        MainMenuFon* scene = Scene();
        if (scene == nullptr) {
            return;
        }
        const bool standing = !scene->travelling && scene->stepY == 0.0f;
        switch (step) {
        case Step::Menu:
            if (OnTheJourney() && ClickTheMenusAltar()) {
                step = Step::Diving;
            }
            break;
        case Step::Diving:
            if (scene->travelling) {
                dived = true;
            }
            // The frame's slide sets its step to 0 at its very end.
            if (standing && scene->angle > 6.0f && Core::screen.getMainLayerName() == "MainMenuFon") {
                atTheAltar = true;
                altarView = scene->viewScroll;
                Click(kSeaAltarBackX, kSeaAltarBackY);
                step = Step::Climbing;
            }
            break;
        case Step::Climbing:
            if (scene->travelling) {
                climbed = true;
            }
            if (climbed && MenuTakesPresses() && !scene->travelling) {
                backOnTheMenu = true;
                menuView = scene->viewScroll;
                GetApplication()->CloseWindow();
            }
            break;
        }
    }

    enum class Step { Menu, Diving, Climbing };
    Step step = Step::Menu;
    bool dived = false;
    bool atTheAltar = false;
    bool climbed = false;
    bool backOnTheMenu = false;
    float altarView = -1.0f;
    float menuView = -1.0f;
};

// The player goes from the main menu's "New game" to the first match-3
// level, which the sample scripts open, presses the full sun, whose killer
// sun burns its chips and empties it, and plays the moves the field's own
// hint search finds by clicking the chips: each move is made and raises the
// score. The level's "Menu" keeps the level in the player's record, lets the
// field go and returns to the menu, with no error on the way.
// A suite of its own, so a process of its own: a second start of the
// program in one process would find the particle systems of the first.
class SampleLevelTest : public SampleGameTest {
protected:
    // Every frame moves the game's clock by the same step, however long the
    // machine takes to draw it, through the game's own time scale (three
    // times as fast): a walk sees the same frames on a loaded machine as on
    // a quiet one, and takes fewer of them to reach its end than on the
    // sanitized game's own clock. The game time of a frame, in seconds; a
    // walk that watches an animation grow frame by frame takes shorter ones.
    double gameSecondsPerFrame = 0.15;

    // Runs the game with the frame's player until it closes the window,
    // then the test's checks while the game still stands, then the
    // shut-down, which must have logged no error since the start.
    template <class Frame, class Check>
    void Play(Frame& frame, Check check)
    {
        ProgramApplicationParts parts;
        ApplicationLinks links = parts.Links(&frame);
        links.makeWindow = [&frame] { return std::make_unique<PlayerWindow>(frame.input); };
        apptest::SteppingClock clock;
        clock.SetStep(gameSecondsPerFrame / 3.0);
        links.clock = &clock;
        Application app(links);
        const size_t logBefore = m_log.Text().size();
        app.Init(false);
        ASSERT_TRUE(app.IsRunning()) << g_renderDevice.GetLastError();
        GetTimeScaleControl().OnKey(TimeScaleControl::kKeyScrollLock);
        app.Run();
        check();
        app.Shutdown();
        std::vector<std::string> errors = ErrorLinesOf(m_log.Text().substr(logBefore));
        for (const std::string& allowed : allowedErrors) {
            errors.erase(std::remove_if(errors.begin(), errors.end(),
                             [&allowed](const std::string& line) { return line.find(allowed) != std::string::npos; }),
                errors.end());
        }
        EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, the first: " << errors.front();
    }

    // Error lines holding one of these texts are expected of the run.
    std::vector<std::string> allowedErrors;
};

// The player presses the menu's altar button and closes the program while
// the menu's frame slides away: none of the run's controllers stays in the
// kernel, where a later run in the same process would move the layers and
// widgets this one deleted.
class ClosingInTransitionFrame : public RoadFrame {
public:
    void DrawScreen() override
    {
        StartedFrame::DrawScreen();
        if (GivesUp() || !input.empty()) {
            return;
        }
        if (!pressed) {
            pressed = OnTheJourney() && ClickTheMenusAltar();
            return;
        }
        for (const IController* c : Core::kernel.GetActiveControllers()) {
            if (dynamic_cast<const LayerTransition*>(c) != nullptr || dynamic_cast<const SlideTransition*>(c) != nullptr) {
                transition = c->name;
                GetApplication()->CloseWindow();
                return;
            }
        }
    }

    bool pressed = false;
    std::string transition;
};

class SampleClosingTest : public SampleLevelTest {
};

TEST_F(SampleClosingTest, AGameClosedWhileTheMenuSlidesAwayLeavesNoControllerRunning)
{
    ClosingInTransitionFrame frame;
    Play(frame, [&frame] { EXPECT_FALSE(frame.transition.empty()) << "the window closed before a transition ran"; });
    EXPECT_TRUE(Core::kernel.GetActiveControllers().empty()) << Core::kernel.GetActiveControllers().front()->name;
    EXPECT_FALSE(Core::kernel.IsPendingAdded());
}

// A suite of its own, so a process of its own (see SampleLevelTest).
class SampleAltarDiveTest : public SampleLevelTest {
};

TEST_F(SampleAltarDiveTest, ThePlayerDivesFromTheMenuToTheAltarAndBackByClicks)
{
    AltarDiveFrame frame;
    Play(frame, [&frame] {
        EXPECT_TRUE(frame.dived);
        ASSERT_TRUE(frame.atTheAltar) << "the scene did not stand at the altar with its frame in place";
        EXPECT_FLOAT_EQ(frame.altarView, 4562.0f - 2850.0f);
        EXPECT_TRUE(frame.climbed);
        EXPECT_TRUE(frame.backOnTheMenu);
        EXPECT_EQ(frame.menuView, 0.0f);
    });
}

TEST_F(SampleLevelTest, ThePlayerReachesTheFirstLevelPlaysItsHintsAndGoesBackByMenu)
{
    PlayingFrame frame;
    Play(frame, [&frame] {
        EXPECT_TRUE(frame.levelLoaded);
        EXPECT_EQ(frame.fieldWidth, 8);
        // The match-3 screen's fonts and chip strips come into memory with
        // the screens that show them, not with the main menu.
        EXPECT_EQ(frame.onTheMenu.fonts, 0);
        EXPECT_EQ(frame.onTheMenu.chipStrips, 0);
        EXPECT_EQ(frame.onTheLevel.fonts, kMatch3Fonts);
        EXPECT_EQ(frame.onTheLevel.chipStrips, kChipStrips);
        EXPECT_TRUE(frame.sunPressed);
        EXPECT_TRUE(frame.killerSunSeen);
        EXPECT_EQ(frame.sunEnergyAfter, 0.0f);
        ASSERT_EQ(frame.scores.size(), static_cast<size_t>(PlayingFrame::kMoves + 1))
            << "the level did not come to rest for every move";
        for (int move = 1; move <= PlayingFrame::kMoves; ++move) {
            EXPECT_GT(frame.scores[move], frame.scores[move - 1]) << "move " << move;
            EXPECT_EQ(frame.moveCounts[move], frame.moveCounts[move - 1] + 1) << "move " << move;
        }
        EXPECT_TRUE(frame.backOnTheMap);
        // Kept for later, and the field let go of its chips.
        const SavedMatch3State& saved = gameInfo.GetPlayerInfo(gameInfo.getName()).match3State;
        EXPECT_EQ(saved.lines.size(), 11u);
        EXPECT_EQ(saved.scoreText, std::to_string(frame.scores.back()));
        Match3* field = frame.Field();
        ASSERT_NE(field, nullptr);
        for (const auto& column : field->cells) {
            for (const Match3Cell& cell : column) {
                EXPECT_EQ(cell.chip, nullptr);
            }
        }
    });
}

// The player of a new game reaches the first level and uses the bonus of
// each slot once (the hourglass, the bomb, the lightning, then the swap of
// two colour chips of different kinds), each once the field is at rest
// again: each is taken from its slot and does its work, with no error on
// the way.
class SampleBonusesTest : public SampleLevelTest {
};

std::vector<std::string> g_fieldSamples;

void RecordFieldSample(const std::string& name)
{
    g_fieldSamples.push_back(name);
}

TEST_F(SampleBonusesTest, ThePlayerUsesEachBonusOnceInTheFirstLevel)
{
    PlayingFrame frame;
    frame.useBonuses = true;
    g_fieldSamples.clear();
    Match3FieldEffects::samplePlayer = &RecordFieldSample;
    Play(frame, [] {});
    Match3FieldEffects::samplePlayer = &GUI::PlayControlSample;

    EXPECT_TRUE(frame.levelLoaded);
    ASSERT_EQ(frame.slotCounts.size(), std::size(PlayingFrame::kBonusOrder) + 1)
        << "the level did not come to rest after every bonus";
    EXPECT_EQ(frame.slotCounts.front(), std::vector<int>({ 1, 1, 1, 1 }));
    // Each bonus was taken from its slot and did its work (bonus chips the
    // player collects on the way fill the slots again, so their counts
    // are not checked).
    auto count = [](const std::string& name) {
        return std::count(g_fieldSamples.begin(), g_fieldSamples.end(), name);
    };
    EXPECT_EQ(count("TakeBonus"), 4);
    EXPECT_EQ(count("TimeBonus"), 1);
    EXPECT_EQ(count("Bomb"), 1);
    EXPECT_EQ(count("FlashStart"), 1);
    EXPECT_EQ(count("ChipWrongMove"), 0);
    for (const char* effect : { "TimeBonus", "Flash", "SwapBonusSquareMover" }) {
        EXPECT_EQ(frame.effectsSeen.count(effect), 1u) << effect;
    }
    EXPECT_TRUE(frame.backOnTheMap);
}

// The program's frame parts that open the sample's match-3 level on the
// first stage's layer once the main menu shows, wait until its chips have
// come to rest, and read the back buffer at the centres of the cells that
// hold a chip and just outside the field's edges three times: as drawn,
// with the grid faded out (no chips) and with the field left out (its
// preview draws nothing). A level that never settles closes the window
// after kMaxDraws frames, with no pixels read.
class FieldReadingFrame : public StartedFrame {
public:
    static constexpr int kMaxDraws = 6000;

    void DrawScreen() override
    {
        StartedFrame::DrawScreen();
        if (++draws == kMaxDraws) {
            GetApplication()->CloseWindow();
            return;
        }
        if (field == nullptr) {
            if (OnTheMenu()) {
                OpenLevel();
            }
            return;
        }
        if (!Settled() || ++settledDraws < 3) {
            return;
        }
        PlacePoints();
        ReadPoints(asDrawn);
        const float endTimer = field->levelEndTimer;
        field->levelEndTimer = 0.0f;
        ProgramFrameParts::DrawScreen();
        ReadPoints(withoutChips);
        field->levelEndTimer = endTimer;
        Match3::previewMode = true;
        ProgramFrameParts::DrawScreen();
        ReadPoints(withoutField);
        Match3::previewMode = false;
        GetApplication()->CloseWindow();
    }

    // What the menu's "New game" does.
    void OpenLevel()
    {
        Core::g_resourceManager.UploadResourceGroup("Match3");
        Core::g_resourceManager.UploadResourceGroup("StageLayer_1");
        Layer* layer = Core::guiManager.getLayer("StageLayer_1");
        field = layer != nullptr ? dynamic_cast<Match3*>(layer->getWidget("GameField")) : nullptr;
        if (field == nullptr) {
            GetApplication()->CloseWindow();
            return;
        }
        // No tutorial over the cells.
        gameInfo.HintsEnabled() = false;
        field->AcceptMessage(Message("LoadLevel"));
        Core::screen.pushLayer(layer);
    }

    bool Settled() const
    {
        if (!field->levelLoaded || field->slideOffset != 0.0f || field->levelEndTimer < 1.0f) {
            return false;
        }
        for (int column = 0; column < kFieldSize; ++column) {
            for (int row = 0; row < kFieldSize; ++row) {
                const Match3Cell& cell = field->cells[column][row];
                if (cell.appear < 255 || (cell.chip && !cell.chip->IsStable())) {
                    return false;
                }
            }
        }
        return true;
    }

    bool Playable(int column, int row) const
    {
        const Match3Cell* cell = field->CellAt(column, row);
        return cell != nullptr && cell->state == CellPlayable;
    }

    void PlacePoints()
    {
        const Point origin = field->fieldOrigin;
        for (int column = 0; column < kFieldSize; ++column) {
            for (int row = 0; row < kFieldSize; ++row) {
                if (!Playable(column, row)) {
                    continue;
                }
                const Point centre = origin + Point(column * kCellSize + 20, row * kCellSize + 20);
                if (field->ChipAt(column, row) != nullptr) {
                    cellPoints.push_back(centre);
                }
                // 10 points beyond each side that borders no playable cell.
                const Point sides[4] = { Point(-1, 0), Point(1, 0), Point(0, -1), Point(0, 1) };
                for (const Point& side : sides) {
                    const Match3Cell* beside = field->CellAt(column + side.x, row + side.y);
                    if (beside == nullptr || beside->state == CellOutside) {
                        edgePoints.push_back(centre + Point(side.x * 30, side.y * 30));
                    }
                }
            }
        }
    }

    void ReadPoints(std::vector<Rgb>& into) const
    {
        for (const std::vector<Point>* points : { &cellPoints, &edgePoints }) {
            for (const Point& p : *points) {
                into.push_back(ReadingFrame::ReadPixel(p.x, p.y));
            }
        }
    }

    // How many of the points (cells first, then edges) differ between two
    // readings.
    int Differing(const std::vector<Rgb>& a, const std::vector<Rgb>& b, bool cells) const
    {
        const size_t first = cells ? 0 : cellPoints.size();
        const size_t last = cells ? cellPoints.size() : cellPoints.size() + edgePoints.size();
        int count = 0;
        for (size_t i = first; i < last && i < a.size() && i < b.size(); ++i) {
            count += a[i] == b[i] ? 0 : 1;
        }
        return count;
    }

    Match3* field = nullptr;
    int draws = 0;
    int settledDraws = 0;
    std::vector<Point> cellPoints;
    std::vector<Point> edgePoints;
    std::vector<Rgb> asDrawn;
    std::vector<Rgb> withoutChips;
    std::vector<Rgb> withoutField;
};

// A suite of its own, so a process of its own (see SampleLevelTest).
class SampleLevelPictureTest : public SampleGameTest {
};

TEST_F(SampleLevelPictureTest, TheSampleLevelShowsChipsInItsCellsAndTheFrameAroundThem)
{
    ProgramApplicationParts parts;
    FieldReadingFrame frame;
    Application app(parts.Links(&frame));
    app.Init(false);
    ASSERT_TRUE(app.IsRunning()) << g_renderDevice.GetLastError();
    app.Run();
    ASSERT_NE(frame.field, nullptr) << "no field on the first stage's layer";
    ASSERT_FALSE(frame.asDrawn.empty()) << "the level did not settle in " << frame.draws << " frames: loaded "
                                        << frame.field->levelLoaded << ", slide " << frame.field->slideOffset
                                        << ", grid " << frame.field->levelEndTimer;
    const int cells = static_cast<int>(frame.cellPoints.size());
    const int edges = static_cast<int>(frame.edgePoints.size());
    ASSERT_GT(cells, 8);
    ASSERT_GT(edges, 4);
    // A chip covers the centre of its cell (most chips: a money bag shows
    // none, and a chip's centre may match its tile), and the cell's tile lies
    // under it over the stage's background; the frame borders the field.
    EXPECT_GE(frame.Differing(frame.asDrawn, frame.withoutChips, true), cells * 3 / 4);
    EXPECT_GE(frame.Differing(frame.withoutChips, frame.withoutField, true), cells * 3 / 4);
    EXPECT_GE(frame.Differing(frame.withoutChips, frame.withoutField, false), edges * 3 / 4);
    app.Shutdown();
}

// Whether the level's field has loaded, slid in and begun, and has been
// drawn so a few times (counted in `draws`), so that the screen round it
// shows the country at rest.
bool FieldSettled(const Match3* field, int& draws)
{
    return field != nullptr && field->levelLoaded && field->slideOffset == 0.0f && field->levelEndTimer >= 1.0f
        && ++draws >= 3;
}

// A player who opens the first level from the main menu through the map,
// as the players above do, and looks at the country round the field: once
// the field has come to rest the back buffer is read at points spread over
// the screen, then the same frame is drawn again at midnight.
class CountryFrame : public RoadFrame {
public:
    void DrawScreen() override
    {
        StartedFrame::DrawScreen();
        if (GivesUp() || !input.empty()) {
            return;
        }
        const std::string top = Core::screen.getMainLayerName();
        if (step == 0 && PlayFromTheMenu()) {
            step = 2;
        } else if (step == 2 && top == "StageLayer_1") {
            if (!FieldSettled(Field(), settledDraws)) {
                return;
            }
            Look();
            GetApplication()->CloseWindow();
        }
    }

    void Look()
    {
        rome = dynamic_cast<Country::Rome*>(Core::guiManager.getLayer("StageLayer_1")->getWidget("Background"));
        if (rome == nullptr) {
            return;
        }
        levelHour = rome->time * 24.0f;
        dayAlpha = rome->GetDayColour().a;
        uploaded = rome->night != nullptr && rome->night->IsUploaded() && rome->day != nullptr && rome->day->IsUploaded();
        const Sound::SoundTrack* music = Sound::g_soundSystem.FindTrack("Match3_1");
        musicOn = music != nullptr && music->playing
            && (music->state == Sound::kTrackFadingIn || music->state == Sound::kTrackPlaying);
        Read(atTheLevelsHour);
        rome->AcceptMessage(Message("SetTime", "0"));
        rome->Update(0.0f);
        StartedFrame::DrawScreen();
        Read(atMidnight);
    }

    // Points every 40 across and 30 up the screen.
    static constexpr int kColumns = 20;
    static constexpr int kRows = 20;
    static void Read(std::vector<Rgb>& into)
    {
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                into.push_back(ReadingFrame::ReadPixel(20 + column * 40, 15 + row * 30));
            }
        }
    }

    int step = 0;
    int settledDraws = 0;
    Country::Rome* rome = nullptr;
    float levelHour = -1.0f;
    int dayAlpha = -1;
    bool uploaded = false;
    bool musicOn = false;
    std::vector<Rgb> atTheLevelsHour;
    std::vector<Rgb> atMidnight;
};

// A suite of its own, so a process of its own (see SampleLevelTest).
class SampleCountryTest : public SampleLevelTest {
};

// The first stage's level is played over Rome: the level's hour is set,
// the stage's music comes up, the country's pictures are in memory, and
// the landscape round the field changes from that hour to midnight.
TEST_F(SampleCountryTest, TheFirstLevelShowsRomeAroundItsField)
{
    CountryFrame frame;
    Play(frame, [&frame] {
        ASSERT_NE(frame.rome, nullptr) << "no Rome behind the first stage's field";
        EXPECT_NEAR(frame.levelHour, 0.42f * 24.0f, 1e-3f);
        EXPECT_EQ(frame.dayAlpha, 255);
        EXPECT_TRUE(frame.uploaded);
        EXPECT_TRUE(frame.musicOn) << "the stage's music";
        const size_t points = CountryFrame::kColumns * CountryFrame::kRows;
        ASSERT_EQ(frame.atTheLevelsHour.size(), points);
        ASSERT_EQ(frame.atMidnight.size(), points);
        size_t changed = 0;
        for (size_t i = 0; i < points; ++i) {
            EXPECT_NE(frame.atTheLevelsHour[i].r, -1);
            changed += frame.atTheLevelsHour[i] == frame.atMidnight[i] ? 0 : 1;
        }
        // The field, its frame and the panels cover much of the screen; the
        // sky and the garden round them take the hour.
        EXPECT_GE(changed, points / 8) << "the country round the field shows the hour";
    });
}

// A player goes from the main menu's "New game" to the map and, placed at
// each stage of the table in turn, opens its level by the map's "play",
// looks at the country round the field as CountryFrame does (at the level's
// hour, then at midnight), and goes back by "Menu" to the map for the next
// stage, a fresh level each time.
class StagesFrame : public RoadFrame {
public:
    struct Stage {
        int stage = 0;
        std::string country; // the tag of the background
    };
    struct Seen {
        std::string layer;
        bool country = false; // the stage layer's background is that country
        float levelHour = -1.0f;
        std::vector<Rgb> atTheLevelsHour;
        std::vector<Rgb> atMidnight;
    };

    explicit StagesFrame(std::vector<Stage> stages)
        : m_stages(std::move(stages))
    {
    }

    void DrawScreen() override
    {
        StartedFrame::DrawScreen();
        if (GivesUp() || !input.empty()) {
            return;
        }
        const std::string top = Core::screen.getMainLayerName();
        if (step == 0 && ClickOnTheMenu("NewGame")) {
            step = 1;
        } else if (step == 1 && !SkipTheIntro() && MapTakesPresses()) {
            if (seen.size() == m_stages.size()) {
                GetApplication()->CloseWindow();
                return;
            }
            gameInfo.setStage(m_stages[seen.size()].stage);
            // Not the level left by "Menu": a fresh one.
            gameInfo.SetCurrentGameType("");
            m_settledDraws = 0;
            PlayFromTheMap();
            step = 2;
        } else if (step == 2 && top == "StageLayer_" + std::to_string(m_stages[seen.size()].stage)) {
            const Layer* layer = Core::guiManager.getLayer(top);
            if (!FieldSettled(dynamic_cast<Match3*>(layer->getWidget("GameField")), m_settledDraws)) {
                return;
            }
            Look(top, *layer);
            LeaveTheLevel();
            step = 1;
        }
    }

    int step = 0;
    std::vector<Seen> seen;

private:
    void Look(const std::string& top, const Layer& layer)
    {
        Seen now;
        now.layer = top;
        Widget* background = layer.getWidget("Background");
        auto* country = dynamic_cast<Country::SuperCountry*>(background);
        now.country = country != nullptr && country->countryName == m_stages[seen.size()].country;
        if (country != nullptr) {
            now.levelHour = country->time * 24.0f;
            CountryFrame::Read(now.atTheLevelsHour);
            country->AcceptMessage(Message("SetTime", "0"));
            country->Update(0.0f);
            ProgramFrameParts::DrawScreen();
            CountryFrame::Read(now.atMidnight);
        }
        seen.push_back(now);
    }

    std::vector<Stage> m_stages;
    int m_settledDraws = 0;
};

// A suite of its own, so a process of its own (see SampleLevelTest).
class SampleStageCountriesTest : public SampleLevelTest {
};

// Placed at stages 3 to 6, the player plays each stage's level over its
// own country: Troy, Phoenicia, Babylon and Egypt at noon, the landscape
// round the field changing from noon to midnight and differing from one
// country to the next.
TEST_F(SampleStageCountriesTest, EachStageOpensItsLevelOverItsCountry)
{
    const std::vector<StagesFrame::Stage> stages = { { 3, "Troy" }, { 4, "Phoenicia" }, { 5, "Babylon" },
        { 6, "EgyptNew" } };
    StagesFrame frame(stages);
    // The sample's later stages name three artefacts for the panel's eight
    // cells, which the panel says; the countries are what counts here.
    allowedErrors = { "artefacts for 8 cells" };
    Play(frame, [&frame, &stages] {
        ASSERT_EQ(frame.seen.size(), stages.size()) << "the level of every stage opened";
        const size_t points = CountryFrame::kColumns * CountryFrame::kRows;
        for (size_t i = 0; i < stages.size(); ++i) {
            const StagesFrame::Seen& seen = frame.seen[i];
            SCOPED_TRACE(stages[i].country);
            EXPECT_EQ(seen.layer, "StageLayer_" + std::to_string(stages[i].stage));
            EXPECT_TRUE(seen.country) << "no " << stages[i].country << " behind the field";
            EXPECT_NEAR(seen.levelHour, 12.0f, 1e-3f);
            ASSERT_EQ(seen.atTheLevelsHour.size(), points);
            ASSERT_EQ(seen.atMidnight.size(), points);
            size_t changed = 0;
            for (size_t k = 0; k < points; ++k) {
                EXPECT_NE(seen.atTheLevelsHour[k].r, -1);
                changed += seen.atTheLevelsHour[k] == seen.atMidnight[k] ? 0 : 1;
            }
            EXPECT_GE(changed, points / 8) << "the country round the field shows the hour";
            if (i > 0) {
                size_t differing = 0;
                for (size_t k = 0; k < points; ++k) {
                    differing += seen.atTheLevelsHour[k] == frame.seen[i - 1].atTheLevelsHour[k] ? 0 : 1;
                }
                EXPECT_GE(differing, points / 8) << "the same picture as the stage before";
            }
        }
    });
}

// The screensaver's frames: the stage layer it shows first, and the next
// one; the preview timer is cut short once the first shows.
class ScreensaverFrame : public ProgramFrameParts {
public:
    void DrawScreen() override
    {
        ProgramFrameParts::DrawScreen();
        const std::string top = Core::screen.getMainLayerName();
        if (++draws > 3000) {
            GetApplication()->CloseWindow();
            return;
        }
        if (first.empty()) {
            if (top.rfind("StageLayer_", 0) == 0) {
                first = top;
                const Layer* layer = Core::guiManager.getLayer(top);
                firstCountry = dynamic_cast<Country::SuperCountry*>(layer->getWidget("Background")) != nullptr;
                rainEnabled = rain.enabled;
                preview = gameInfo.getPreviewSSMode();
                Match3::previewTimer = 0.3f;
            }
            return;
        }
        if (top != first && top.rfind("StageLayer_", 0) == 0) {
            second = top;
            const Layer* layer = Core::guiManager.getLayer(top);
            secondCountry = dynamic_cast<Country::SuperCountry*>(layer->getWidget("Background")) != nullptr;
            GetApplication()->CloseWindow();
        }
    }

    int draws = 0;
    std::string first;
    std::string second;
    bool firstCountry = false;
    bool secondCountry = false;
    bool rainEnabled = false;
    bool preview = false;
};

class SampleScreensaverTest : public SampleGameTest {
};

// Started as the screensaver, with a player at the second stage who chose
// the first two backgrounds, the game shows one of the two countries with
// its weather and its own clock, and the other once the stages' preview
// timer runs out; no error is logged on the way.
TEST_F(SampleScreensaverTest, TheScreensaverShowsOneCountryThenTheOther)
{
    PlayerInfo ann("Ann");
    ann.stage = 2;
    gameInfo.profiles.emplace("Ann", ann);
    gameInfo.activePlayerName = "Ann";
    gameInfo.ResetPlayerLookup();
    const ScreensaverOptions before = gameInfo.ssOptions;
    for (int i = 0; i < kStageCount; ++i) {
        gameInfo.ssOptions.backgroundEnabled[i] = i < 2;
    }
    gameInfo.ssOptions.rainMode = ScreensaverOptions::Always;
    gameInfo.isScreensaver = true;
    ProgramApplicationParts parts;
    ScreensaverFrame frame;
    Application app(parts.Links(&frame));
    const size_t logBefore = m_log.Text().size();
    app.Init(false);
    ASSERT_TRUE(app.IsRunning()) << g_renderDevice.GetLastError();
    app.Run();
    EXPECT_TRUE(frame.first == "StageLayer_1" || frame.first == "StageLayer_2") << frame.first;
    EXPECT_TRUE(frame.firstCountry);
    EXPECT_TRUE(frame.rainEnabled);
    EXPECT_TRUE(frame.preview) << "the countries keep their own clock";
    EXPECT_TRUE(frame.second == "StageLayer_1" || frame.second == "StageLayer_2") << frame.second;
    EXPECT_NE(frame.first, frame.second);
    EXPECT_TRUE(frame.secondCountry);
    app.Shutdown();
    const std::vector<std::string> errors = ErrorLinesOf(m_log.Text().substr(logBefore));
    EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, the first: " << errors.front();

    gameInfo.isScreensaver = false;
    gameInfo.setPreviewSSMode(false);
    Match3::previewMode = false;
    rain.enabled = false;
    gameInfo.ssOptions = before;
    gameInfo.profiles.clear();
    gameInfo.activePlayerName.clear();
    gameInfo.ResetPlayerLookup();
}

// A player who walks from the main menu to the title (read alone, as the
// screensaver shows it), back to the menu and through "New game" and the
// map's "play" to the first level, and lets each screen settle, then has its frame drawn again
// with the device's drawing cuts off: the menu, the title and the idle
// level, each read whole both ways.
// The tutorial is off, so that nothing stands over the idle field. The
// window closes once the last frame read was shown.
class WholeFrameFrame : public RoadFrame {
public:
    enum Screen { Menu, Title, Level, Done };
    static constexpr int kSettleFrames = 30;

    struct Frames {
        std::vector<uint8_t> cut;
        std::vector<uint8_t> plain;
        // What the device left out of the frame drawn with the cuts.
        Platform::GfxFrameCuts cuts;
    };

    void DrawScreen() override
    {
        StartedFrame::DrawScreen();
        if (GivesUp()) {
            return;
        }
        if (m_justRead) {
            // The frame that was read has been shown since.
            frames[m_screen - 1].cuts = g_renderDevice.GetGfx()->CutsOfLastFrame();
            m_justRead = false;
            if (m_screen == Done) {
                GetApplication()->CloseWindow();
                return;
            }
        }
        if (!input.empty()) {
            return;
        }
        const std::string top = Core::screen.getMainLayerName();
        const Match3* field = top == "StageLayer_1" ? Field() : nullptr;
        if (m_screen == Level && !m_levelAsked) {
            gameInfo.HintsEnabled() = false;
            m_levelAsked = PlayFromTheMenu();
            return;
        }
        if (m_screen == Title && OnTheTitle()) {
            // The title alone, as the screensaver shows it: the menu's scene
            // under it moves all the time, and the title is read at rest.
            Core::screen.removeLayer("MyMainMenu");
            Core::screen.removeLayer("MainMenuFon");
            return;
        }
        const bool shows = (m_screen == Menu && MenuTakesPresses())
            || (m_screen == Title && Core::screen.GetLayers().size() == 1 && top == "Title")
            || (m_screen == Level && field != nullptr && field->levelLoaded && AtRest(*field));
        if (m_screen == Done || !shows || ++m_settled < kSettleFrames) {
            return;
        }
        ReadBothWays(frames[m_screen]);
        m_justRead = true;
        m_settled = 0;
        switch (m_screen) {
        case Menu:
            ClickOnTheMenu("Title");
            break;
        case Title:
            // Back to the menu, as the title's "Play" leaves it.
            Core::screen.popLayer();
            Core::screen.pushLayer(Core::guiManager.getLayer("MainMenuFon"));
            Core::screen.pushLayer(Core::guiManager.getLayer("MyMainMenu"));
            break;
        default:
            break;
        }
        m_screen = static_cast<Screen>(m_screen + 1);
    }

    Frames frames[Done];

private:
    // The frame as drawn, then drawn again on a cleared back buffer without
    // the cuts.
    void ReadBothWays(Frames& into)
    {
        Platform::GfxDevice* gfx = g_renderDevice.GetGfx();
        if (!PixelsAreDrawn()) {
            return;
        }
        gfx->ReadBackBuffer(0, 0, 800, 600, into.cut);
        gfx->SetDrawingCuts(false);
        g_renderDevice.BeginFrame();
        ProgramFrameParts::DrawScreen();
        gfx->ReadBackBuffer(0, 0, 800, 600, into.plain);
        gfx->SetDrawingCuts(true);
    }

    Screen m_screen = Menu;
    int m_settled = 0;
    bool m_justRead = false;
    bool m_levelAsked = false;
};

// Where two whole frames first differ, or nothing.
std::string FirstDifferentPixel(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    if (a.size() != b.size()) {
        return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    }
    const auto mismatch = std::mismatch(a.begin(), a.end(), b.begin());
    if (mismatch.first == a.end()) {
        return std::string();
    }
    const size_t pixel = static_cast<size_t>(mismatch.first - a.begin()) / 4;
    return "pixel (" + std::to_string(pixel % 800) + ", " + std::to_string(pixel / 800) + " from the bottom)";
}

class SampleWholeFrameTest : public SampleLevelTest {
};

TEST_F(SampleWholeFrameTest, TheMenuTheTitleAndTheIdleLevelAreTheSameWithAndWithoutTheDrawingCuts)
{
    WholeFrameFrame frame;
    Play(frame, [] {});
    const char* names[] = { "main menu", "title", "idle level" };
    for (int screen = 0; screen < WholeFrameFrame::Done; ++screen) {
        const WholeFrameFrame::Frames& frames = frame.frames[screen];
        ASSERT_EQ(frames.cut.size(), 800u * 600u * 4u) << names[screen] << " was not reached";
        EXPECT_EQ(FirstDifferentPixel(frames.cut, frames.plain), "") << names[screen];
        // Something was drawn, and something left out.
        EXPECT_NE(std::count(frames.plain.begin(), frames.plain.end(), frames.plain[0]),
            static_cast<std::ptrdiff_t>(frames.plain.size()))
            << names[screen];
        EXPECT_GT(frames.cuts.leftOut + frames.cuts.unblended, 0) << names[screen];
    }
    // The title is at rest but for a few glows: most of the frame compared
    // was kept from the frame before it, not drawn again. The idle level is
    // not asked the same of one frame: round the field Rome's plants, water
    // and lights move and the chips' glints come and go, and a frame whose
    // list of draws changed shape is drawn whole; bench_game_frames measures its kept share over
    // many frames.
    EXPECT_GT(frame.frames[WholeFrameFrame::Title].cuts.kept, 800 * 600 / 2) << names[WholeFrameFrame::Title];
}

// A player who opens the first level from the main menu through the map,
// gives it a score of 1234, brings its first piece down and leaves it by
// "Menu" for the map, opens it
// again by "play" (it continues where it stood, without its intro) and then
// ends it: won through "Complete", or lost by its time running out. The
// scripts then go on to the map, where after a won round the flag hops to
// the next level while the round's artefact flies into the panel. Once the
// flag stands, the map's "menu" goes back to the main menu, or its "play"
// opens the next level over the map. A won level's statistics come between
// its end and the map.
class EndingFrame : public RoadFrame {
public:
    EndingFrame(bool winning, bool playNext = false) : win(winning), playNextLevel(playNext) {}

    void DrawScreen() override
    {
        StartedFrame::DrawScreen();
        if (GivesUp() || !input.empty()) {
            return;
        }
        const std::string top = Core::screen.getMainLayerName();
        Match3* field = top == "StageLayer_1" ? Field() : nullptr;
        switch (step) {
        case Step::Menu:
            if (PlayFromTheMenu()) {
                step = Step::FirstVisit;
            }
            break;
        case Step::Reopen:
            // A tutorial box that opened over the field as "Menu" was
            // pressed takes the press for itself: the field stays, and
            // the player closes the box and presses "Menu" again.
            if (field != nullptr) {
                if (++framesAfterMenu >= kFramesForTheMenu) {
                    step = Step::FirstVisit;
                }
                break;
            }
            if (PlayFromTheMap()) {
                step = Step::SecondVisit;
            }
            break;
        case Step::FirstVisit:
            if (field != nullptr && CloseTheFieldsTutorial(*field)) {
                break;
            }
            // Once the intro is over and the field has come to rest. The
            // frame that ends the intro has not yet run the first match
            // pass, which may still find a run in the dealt chips (breaking
            // one run of the deal can line up another) and add its points
            // after the score was set here.
            if (field != nullptr && field->levelLoaded && AtRest(*field)) {
                framesAfterMenu = 0;
                field->scoreDisplay.Reset(1234.0f);
                BringDownTheFirstPiece(*field);
                LeaveTheLevel();
                step = Step::Reopen;
            }
            break;
        case Step::SecondVisit:
            if (field != nullptr && field->levelLoaded) {
                continuedScore = static_cast<int>(field->scoreDisplay.target);
                continuedAtOnce = !field->busy;
                timeLeft = field->levelTimer.target;
                if (win) {
                    field->AcceptMessage(Message("Complete"));
                } else {
                    field->levelTimer.Reset(0.0f);
                }
                step = Step::Ending;
            }
            break;
        case Step::Ending:
            if (endedAtTheResults && StatisticsOnTop() != nullptr) {
                // The results stand on top: what their OK would enter, and
                // the game asked to end before it, as a SIGTERM asks.
                resultShown.name = gameInfo.getName();
                resultShown.uid = gameInfo.GetPlayerInfo(gameInfo.getName()).uid;
                resultShown.score = gameInfo.getScore();
                resultShown.stage = gameInfo.getStage();
                resultShown.round = gameInfo.getRound();
                resultShown.cycle = gameInfo.getCycle();
                raise(SIGTERM);
                step = Step::Ended;
                break;
            }
            if (PassStatistics(top, false)) {
                break;
            }
            if (top == "Map" && TheMap() != nullptr) {
                const Map& map = *TheMap();
                onTheMap = true;
                // The title's two lines: the country, then the round and
                // the journey.
                const Layer& title = *Core::guiManager.getLayer("Title");
                progressShown = title.getWidget("Progress")->GetText() + " / " + title.getWidget("ProgressRound")->GetText();
                progressNow = TextTable::GetText("Country" + std::to_string(gameInfo.getStage())) + " / Round "
                    + std::to_string(gameInfo.getRound()) + ", journey " + std::to_string(gameInfo.getCycle());
                hopping = map.IsMoving();
                for (const Menu::MapArtefactFlight& flight : map.GetFlights()) {
                    flying.push_back(flight.artefactId);
                }
                step = Step::Hop;
            }
            break;
        case Step::Hop:
            if (MapTakesPresses()) {
                const Map& map = *TheMap();
                flagPoint = map.GetPointIndex();
                flagPosition = map.GetFlagPosition();
                flagTarget = map.GetMoveTarget();
                if (const ArtefactPanel::CellPtr cell = const_cast<Map&>(map).GetPanel().FindCell("A1_1")) {
                    firstCellState = cell->GetState();
                }
                if (playNextLevel) {
                    PlayFromTheMap();
                    step = Step::NextLevel;
                } else {
                    Click(kMapMenuX, kMapPlayY);
                    step = Step::BackOnTheMenu;
                }
            }
            break;
        case Step::NextLevel: {
            const auto& layers = Core::screen.GetLayers();
            if (top == "StageLayer_1" && layers.size() >= 2) {
                nextLevelOverMap = layers[layers.size() - 2]->GetName() == "Map";
                GetApplication()->CloseWindow();
            }
            break;
        }
        case Step::BackOnTheMenu:
            if (OnTheMenu()) {
                backOnTheMenu = true;
                roundOnTheMenu = GuiVariable("LevelName");
                GetApplication()->CloseWindow();
            }
            break;
        case Step::Ended:
            break;
        }
    }

    // The piece of the artefact's first element leaves the field as at the
    // bottom: it is on its way to the picture as the level is left.
    static void BringDownTheFirstPiece(Match3& field)
    {
        for (auto& column : field.cells) {
            for (Match3Cell& cell : column) {
                if (cell.chip != nullptr && cell.chip->kind == ChipFirstPiece) {
                    field.TakeChipOffField(*cell.chip);
                    cell.chip.reset();
                    return;
                }
            }
        }
    }

    // Frames the field may stay on top after "Menu" while it slides away.
    static constexpr int kFramesForTheMenu = 150;
    int framesAfterMenu = 0;

    enum class Step { Menu, FirstVisit, Reopen, SecondVisit, Ending, Hop, NextLevel, BackOnTheMenu, Ended };
    const bool win;
    const bool playNextLevel;
    // The game is asked to end by SIGTERM once the level's results show,
    // before their OK; the player's result as they showed it.
    bool endedAtTheResults = false;
    HiScoresElem resultShown;
    Step step = Step::Menu;
    int continuedScore = -1;
    bool continuedAtOnce = false;
    float timeLeft = 0.0f;
    bool onTheMap = false;
    bool hopping = false;
    std::vector<std::string> flying;
    int flagPoint = -2;
    FPoint flagPosition;
    Point flagTarget;
    int firstCellState = -1;
    bool nextLevelOverMap = false;
    bool backOnTheMenu = false;
    // The title's line of where the player stands, and where that is.
    std::string progressShown;
    std::string progressNow;
    // The menu's round of the player once back on it.
    std::string roundOnTheMenu;
};

// The sample game played by the ending player until the window closes: the
// level continued where it stood, the game went on to the map with the flag
// on the player's point, a won level through its statistics, with no error;
// the game state is then read back from its file.
// Suites of their own, so processes of their own (see SampleLevelTest).
class SampleEndingTest : public SampleLevelTest {
protected:
    void PlayToTheEnd(EndingFrame& frame)
    {
        Play(frame, [&frame] {
            EXPECT_EQ(frame.continuedScore, 1234);
            EXPECT_TRUE(frame.continuedAtOnce) << "a continued level plays no intro";
            EXPECT_TRUE(frame.onTheMap);
            EXPECT_EQ(frame.hopping, frame.win) << "the flag hops after a won round only";
            EXPECT_EQ(frame.progressShown, frame.progressNow) << "the title tells where the level's end left the player";
            // The flag stands on the point of the player's round.
            EXPECT_EQ(frame.flagPoint, gameInfo.getRound() - 2);
            EXPECT_FLOAT_EQ(frame.flagPosition.x, static_cast<float>(frame.flagTarget.x));
            EXPECT_FLOAT_EQ(frame.flagPosition.y, static_cast<float>(frame.flagTarget.y));
            // The map's "menu" went back to the main menu, which names the
            // player's round.
            EXPECT_TRUE(frame.backOnTheMenu);
            EXPECT_EQ(frame.roundOnTheMenu, "Round " + std::to_string(gameInfo.getRound()));
        });
        gameInfo.LoadGameState();
        EXPECT_EQ(gameInfo.GetCurrentGameType(), "Map");
    }
};

class SampleLevelWonTest : public SampleEndingTest {
};

TEST_F(SampleLevelWonTest, ALevelLeftAndContinuedIsWonThroughCompleteAndRecorded)
{
    EndingFrame frame(true);
    PlayToTheEnd(frame);
    // The score with the time bonus of the time left, and the next round.
    EXPECT_EQ(gameInfo.getScore(), 1234 + Round(frame.timeLeft * 3.0f));
    // The statistics counted the match-3 level's seven lines up before OK
    // showed, the total last.
    EXPECT_TRUE(frame.statistics.shown);
    EXPECT_EQ(frame.statistics.type, StatMatch3);
    EXPECT_TRUE(frame.statistics.okWaited);
    ASSERT_EQ(frame.statistics.values.size(), 7u);
    EXPECT_EQ(frame.statistics.values[2], "1") << "the piece brought down before the level was left";
    EXPECT_EQ(frame.statistics.values[4], std::to_string(Round(frame.timeLeft * 3.0f))) << "the time bonus";
    EXPECT_EQ(frame.statistics.values[6], std::to_string(gameInfo.getScore())) << "the total";
    EXPECT_EQ(gameInfo.getNumber(), 2);
    EXPECT_EQ(frame.progressNow, "Emberreach / Round 2, journey 1");
    // The won round's artefact flew into its cell, which shows it now.
    EXPECT_EQ(frame.flying, std::vector<std::string> { "A1_1" });
    EXPECT_EQ(frame.firstCellState, ISpyArtefactAssembled::Shown);
    EXPECT_TRUE(gameInfo.GetPlayerInfo(gameInfo.getName()).match3State.lines.empty());
}

class SampleLevelLostTest : public SampleEndingTest {
};

TEST_F(SampleLevelLostTest, ALevelLeftAndContinuedIsLostByItsTimeAndRecorded)
{
    EndingFrame frame(false);
    PlayToTheEnd(frame);
    EXPECT_FALSE(frame.statistics.shown) << "a lost level of the first campaign has no statistics";
    EXPECT_EQ(gameInfo.getNumber(), 1);
    EXPECT_TRUE(frame.flying.empty()) << "a lost round brings no artefact";
    // The loss made the new player's game (difficulty 0) easier by one step,
    // once.
    EXPECT_FLOAT_EQ(gameInfo.GetPlayerInfo(gameInfo.getName()).difficultyLevel, -1.0f);
}

class SampleMapPlayTest : public SampleEndingTest {
};

// After the won round the map's "play" opens the player's next round, the
// second of the first level, over the map.
TEST_F(SampleMapPlayTest, TheMapsPlayOpensTheNextRoundOverTheMap)
{
    EndingFrame frame(true, true);
    Play(frame, [&frame] {
        EXPECT_TRUE(frame.onTheMap);
        EXPECT_EQ(frame.flying, std::vector<std::string> { "A1_1" });
        EXPECT_TRUE(frame.nextLevelOverMap);
        EXPECT_EQ(gameInfo.getLevelFileName(), "Level_1_2");
        EXPECT_EQ(gameInfo.GetCurrentGameType(), "Match3");
    });
}

// A player who asks the title for advice: a press on its advice line opens
// the title's tutorial, whose window grows in over the title; once it has
// stood its moment, a click beside it closes it, its layer goes, and the
// title takes the next press on the advice line again.
class TutorialFrame : public RoadFrame {
public:
    void DrawScreen() override
    {
        StartedFrame::DrawScreen();
        if (GivesUp() || !input.empty()) {
            return;
        }
        const std::string top = Core::screen.getMainLayerName();
        const auto* window = WidgetOf<const ISpyTrainWindow>("TitleTutorial", "TrainWindow");
        switch (step) {
        case Step::Title:
        case Step::TitleAgain:
            if (OpenTitle()) {
                if (step == Step::TitleAgain) {
                    backOnTheTitle = true;
                }
                ClickOn("Title", "Hint"); // the advice
                step = step == Step::Title ? Step::Showing : Step::Reopened;
            }
            break;
        case Step::Showing:
            if (top == "TitleTutorial" && window != nullptr) {
                scales.push_back(window->GetScale());
                alphas.push_back(window->GetWindowAlpha());
                if (window->GetElapsed() > window->GetNotKillTime() + 0.1f) {
                    // Beside the window, where the title has nothing to press.
                    Click(720, 200);
                    step = Step::Closing;
                }
            }
            break;
        case Step::Closing:
            if (top == "TitleTutorial" && window != nullptr && window->IsHiding()) {
                shrinking = true;
            }
            if (OnTheTitle()) {
                step = Step::TitleAgain;
            }
            break;
        case Step::Reopened:
            if (top == "TitleTutorial") {
                reopened = true;
                GetApplication()->CloseWindow();
            }
            break;
        }
    }

    enum class Step { Title, Showing, Closing, TitleAgain, Reopened };
    Step step = Step::Title;
    // The window's size and opacity in each frame it showed before the click.
    std::vector<float> scales;
    std::vector<float> alphas;
    bool shrinking = false;
    bool backOnTheTitle = false;
    bool reopened = false;
};

class SampleTutorialTest : public SampleLevelTest {
};

TEST_F(SampleTutorialTest, TheTitlesAdviceOpensATutorialWindowThatAClickCloses)
{
    gameSecondsPerFrame = 0.03;
    TutorialFrame frame;
    Play(frame, [&frame] {
        ASSERT_GE(frame.scales.size(), 3u);
        // It grows in from half its size and fades in, then stands whole.
        EXPECT_LT(frame.scales.front(), 1.0f);
        EXPECT_LT(frame.alphas.front(), 1.0f);
        EXPECT_EQ(frame.scales.back(), 1.0f);
        EXPECT_EQ(frame.alphas.back(), 1.0f);
        EXPECT_TRUE(std::is_sorted(frame.alphas.begin(), frame.alphas.end()));
        EXPECT_TRUE(frame.shrinking);
        EXPECT_TRUE(frame.backOnTheTitle);
        EXPECT_TRUE(frame.reopened);
    });
}

// A player who opens the movie test screen by the title's "Movie": while
// nothing plays it says "stopped" at its bottom left; a click plays the
// sample movie, whose frames change on the screen (the ship sails in) and
// cover the word; a second click stops it and "stopped" shows again;
// "Back" returns to the title.
class MovieTestFrame : public RoadFrame {
public:
    void DrawScreen() override
    {
        StartedFrame::DrawScreen();
        if (GivesUp() || !input.empty()) {
            return;
        }
        const std::string top = Core::screen.getMainLayerName();
        const Test* widget = WidgetOf<const Test>("MovieTest", "Movie");
        if (widget == nullptr && step != Step::Title) {
            return;
        }
        switch (step) {
        case Step::Title:
            if (OpenTitle()) {
                ClickOn("Title", "Movie");
                step = Step::Stopped;
            }
            break;
        case Step::Stopped:
            if (top == "MovieTest") {
                stoppedBefore = ReadingFrame::ReadBlock(kStoppedX, kStoppedY);
                Click(300, 300);
                step = Step::Playing;
            }
            break;
        case Step::Playing:
            if (widget->GetPlayer().IsLoaded()) {
                const float time = widget->GetPlayer().GetTime();
                if (shipEarly.empty() && time > 0.0f) {
                    shipEarly = ReadingFrame::ReadBlock(kShipX, kShipY);
                    stoppedWhilePlaying = ReadingFrame::ReadBlock(kStoppedX, kStoppedY);
                } else if (!shipEarly.empty() && time > 1.5f) {
                    shipLater = ReadingFrame::ReadBlock(kShipX, kShipY);
                    Click(300, 300);
                    step = Step::Stopping;
                }
            }
            break;
        case Step::Stopping:
            if (!widget->GetPlayer().IsLoaded()) {
                stoppedAfter = ReadingFrame::ReadBlock(kStoppedX, kStoppedY);
                // "Back": 580..780 across, 530..590 from the top.
                Click(680, 560);
                step = Step::Back;
            }
            break;
        case Step::Back:
            if (OnTheTitle()) {
                backOnTheTitle = true;
                GetApplication()->CloseWindow();
            }
            break;
        }
    }

    // Where "stopped" ends, printed right-aligned at (100, 10), and where the
    // ship's sail is 1.5 s into the movie (it starts off the screen), from
    // the lower left of the window.
    static constexpr int kStoppedX = 80;
    static constexpr int kStoppedY = 15;
    static constexpr int kShipX = 118;
    static constexpr int kShipY = 172;

    enum class Step { Title, Stopped, Playing, Stopping, Back };
    Step step = Step::Title;
    std::vector<Rgb> stoppedBefore;
    std::vector<Rgb> stoppedWhilePlaying;
    std::vector<Rgb> stoppedAfter;
    std::vector<Rgb> shipEarly;
    std::vector<Rgb> shipLater;
    bool backOnTheTitle = false;
};

// The player opens the hi-scores from the title: the table fades its ten
// places in, the first holding the best of the sample table; its OK goes
// back to the title.
class HiScoresFrame : public RoadFrame {
public:
    void DrawScreen() override
    {
        StartedFrame::DrawScreen();
        if (GivesUp() || !input.empty()) {
            return;
        }
        const std::string top = Core::screen.getMainLayerName();
        switch (step) {
        case Step::Title:
            if (ClickOnTheMenu("HiScores")) {
                // Without the developer option the title holds no movie test.
                movieOnTheTitle = Core::guiManager.getLayer("Title")->getWidget("Movie") != nullptr;
                step = Step::Table;
            }
            break;
        case Step::Table:
            if (top == "HiScores") {
                const auto* table = WidgetOf<const HiScores>("HiScores", "HiScores");
                if (table == nullptr) {
                    GetApplication()->CloseWindow();
                    return;
                }
                if (!table->GetRows().empty() && table->GetRows().front().appear >= 0.0f && firstShown < 0) {
                    firstShown = frames;
                }
                ++frames;
                if (table->IsFinished()) {
                    rows = table->GetRows();
                    Click(kHiScoresOkX, kHiScoresOkY);
                    step = Step::Back;
                }
            }
            break;
        case Step::Back:
            if (OnTheMenu()) {
                backOnTheTitle = true;
                GetApplication()->CloseWindow();
            }
            break;
        }
    }

    enum class Step { Title, Table, Back };
    Step step = Step::Title;
    int frames = 0;
    int firstShown = -1;
    std::vector<HiScoreRow> rows;
    bool backOnTheTitle = false;
    bool movieOnTheTitle = true;
};

// The main menu's own buttons: from a player's second visit the more-games
// tip points at "moregames", whose press opens the more-games pages and
// takes the tip away for good; "Extras" opens the extras and
// "Screensaver" the screensaver's options, each closed by its own button.
class MenuScreensFrame : public RoadFrame {
public:
    void DrawScreen() override
    {
        StartedFrame::DrawScreen();
        if (GivesUp() || !input.empty()) {
            return;
        }
        const std::string top = Core::screen.getMainLayerName();
        const auto* menu
            = WidgetOf<const MyMainMenu>("MyMainMenu", "MyMainMenu");
        if (menu != nullptr && menu->KLVTip() != nullptr && menu->KLVTip()->IsShowing()) {
            tipShown = true;
        }
        // Each screen in turn: its menu button pressed (the more-games one
        // once its tip shows), the screen awaited and closed.
        struct Visit {
            const char* button;
            const char* layer;
            const char* close;
        };
        static const Visit kVisits[] = {
            { "moregames", "MoreGames", "Back" },
            { "Extras", "Extras", "Back" },
            { "Screensaver", "SSOptions", "Cancel" },
        };
        if (visit == std::size(kVisits)) {
            if (OnTheMenu()) {
                tipAfterAll = menu != nullptr && menu->KLVTip() != nullptr && menu->KLVTip()->IsShowing();
                GetApplication()->CloseWindow();
            }
            return;
        }
        const Visit& v = kVisits[visit];
        if (!pressed) {
            pressed = (visit > 0 || tipShown) && ClickOnTheMenu(v.button);
        } else if (top == v.layer) {
            opened.push_back(top);
            if (visit == 0) {
                tipFlagAfterPress = gameInfo.GetNeedShowKLVTip();
            }
            ClickOn(v.layer, v.close);
            ++visit;
            pressed = false;
        }
    }

    size_t visit = 0;
    bool pressed = false;
    bool tipShown = false;
    bool tipFlagAfterPress = true;
    bool tipAfterAll = true;
    std::vector<std::string> opened;
};

class SampleMenuScreensTest : public SampleLevelTest {
};

TEST_F(SampleMenuScreensTest, TheMenusOwnButtonsOpenMoreGamesExtrasAndTheScreensaverAndMoreGamesTakesItsTip)
{
    // A player on a second visit of the menu, to whom the more-games tip is
    // still due.
    gameInfo.AddNewPlayer("Kit");
    gameInfo.setActivePlayer("Kit");
    gameInfo.SetFirstInitMainMenuIsPassed();
    gameInfo.SetNeedShowKLVTip(true);
    MenuScreensFrame frame;
    Play(frame, [&frame] {
        EXPECT_TRUE(frame.tipShown) << "the more-games tip did not show";
        EXPECT_EQ(frame.opened, (std::vector<std::string> { "MoreGames", "Extras", "SSOptions" }));
        EXPECT_FALSE(frame.tipFlagAfterPress) << "the more-games press takes the tip away for good";
        EXPECT_FALSE(frame.tipAfterAll);
    });
}

class SampleHiScoresTest : public SampleLevelTest {
};

TEST_F(SampleHiScoresTest, TheMenusHiScoresFadeTheTableInAndOkGoesBack)
{
    HiScoresElem best;
    best.name = "Ursa";
    best.score = 4200;
    best.stage = 2;
    best.round = 3;
    best.cycle = 1;
    gameInfo.hiScores = { best };
    HiScoresFrame frame;
    Play(frame, [&frame] {
        ASSERT_EQ(frame.rows.size(), 10u) << "the table did not show";
        EXPECT_GT(frame.firstShown, 0) << "the rows fade in one after another";
        EXPECT_EQ(frame.rows.front().name, "Ursa");
        EXPECT_EQ(frame.rows.front().score, "4200");
        EXPECT_EQ(frame.rows.front().progress, TextTable::GetText("Country2") + " - Round 3");
        EXPECT_TRUE(frame.rows.back().empty);
        EXPECT_TRUE(frame.backOnTheTitle) << "OK did not go back to the menu";
        EXPECT_FALSE(frame.movieOnTheTitle);
    });
}

// The signals that ask the game to end are the game's while a test runs,
// as the program's entry makes them, and go back to what they were after.
class EndRequestsCaught {
public:
    EndRequestsCaught()
    {
        for (size_t i = 0; i < std::size(kSignals); ++i) {
            sigaction(kSignals[i], nullptr, &m_before[i]);
        }
        Platform::CatchEndRequests();
        while (Platform::TakeEndRequest()) {
        }
    }
    ~EndRequestsCaught()
    {
        while (Platform::TakeEndRequest()) {
        }
        for (size_t i = 0; i < std::size(kSignals); ++i) {
            sigaction(kSignals[i], &m_before[i], nullptr);
        }
    }
    EndRequestsCaught(const EndRequestsCaught&) = delete;
    EndRequestsCaught& operator=(const EndRequestsCaught&) = delete;

private:
    static constexpr int kSignals[] = { SIGTERM, SIGINT, SIGHUP };
    struct sigaction m_before[std::size(kSignals)] = {};
};

class SampleLevelWonEndedTest : public SampleEndingTest {
};

// The round left by its "Menu", continued from its kept field and won at
// once; while its results show, before their OK, the game is ended by
// SIGTERM, which it hears as a request to end, and saves. The next start
// finds the win saved and the player's place in the hi-scores, with the
// round and score of the win, once, as the results' OK would have entered
// it; the menu's table shows it.
TEST_F(SampleLevelWonEndedTest, ARoundWonAndEndedBySigtermAtItsResultsKeepsItsPlaceInTheHiScores)
{
    EndingFrame frame(true);
    frame.endedAtTheResults = true;
    {
        EndRequestsCaught caught;
        Play(frame, [&frame] {
            EXPECT_EQ(frame.step, EndingFrame::Step::Ended) << "the results never showed";
            EXPECT_EQ(frame.continuedScore, 1234);
            EXPECT_TRUE(frame.continuedAtOnce) << "the round was not continued from its kept field";
        });
    }
    const HiScoresElem& won = frame.resultShown;
    ASSERT_EQ(won.stage, 1);
    ASSERT_EQ(won.round, 2) << "the win moves the player on to the next round";
    ASSERT_GT(won.score, 1234) << "the score with the time bonus";

    // A new start, on the saved game.
    samplerun::End();
    samplerun::Begin(m_written.Path());
    EXPECT_EQ(gameInfo.getName(), won.name);
    EXPECT_EQ(gameInfo.getRound(), won.round) << "the win was saved";
    EXPECT_EQ(gameInfo.getScore(), won.score);
    std::vector<HiScoresElem> entries;
    for (const HiScoresElem& entry : gameInfo.hiScores) {
        if (entry.uid == won.uid) {
            entries.push_back(entry);
        }
    }
    ASSERT_EQ(entries.size(), 1u) << "the player's place, entered once";
    EXPECT_EQ(entries[0].name, won.name);
    EXPECT_EQ(entries[0].score, won.score);
    EXPECT_EQ(entries[0].stage, won.stage);
    EXPECT_EQ(entries[0].round, won.round);
    EXPECT_EQ(entries[0].cycle, won.cycle);

    HiScoresFrame table;
    Play(table, [&table, &won] {
        int shown = 0;
        for (const HiScoreRow& row : table.rows) {
            if (!row.empty && row.name == won.name) {
                ++shown;
                EXPECT_EQ(row.score, std::to_string(won.score));
                EXPECT_EQ(row.progress, TextTable::GetText("Country1") + " - Round 2");
            }
        }
        EXPECT_EQ(shown, 1) << table.rows.size() << " rows";
    });
}

// A player opens the title over the menu, then its "Help": the first page's
// demonstration flies the artefact's pieces out of the field; "Right" turns
// to the second page, whose pointer presses the hint button, and to the
// third, whose crystal takes its first piece; "Back" returns to the title.
class HelpFrame : public RoadFrame {
public:
    void DrawScreen() override
    {
        StartedFrame::DrawScreen();
        if (GivesUp() || !input.empty()) {
            return;
        }
        const std::string top = Core::screen.getMainLayerName();
        const Help* help = WidgetOf<const Help>("Help", "Help");
        switch (step) {
        case Step::Title:
            if (ClickOnTheMap(kMapHelpX, kMapPlayY)) {
                step = Step::Pieces;
            }
            break;
        case Step::Pieces:
            if (top == "Help" && help != nullptr) {
                pages = help->GetPageCount();
                if (help->GetCollected() >= 1) {
                    piecesArrived = true;
                    ClickButton(*help, "Right");
                    step = Step::Pointer;
                }
            }
            break;
        case Step::Pointer:
            if (help->GetPage() == 1 && help->HasClicked()) {
                hintPressed = !help->GetHintButton().IsReady();
                ClickButton(*help, "Right");
                step = Step::Crystal;
            }
            break;
        case Step::Crystal:
            if (help->GetPage() == 2 && help->GetAdded() >= 1) {
                crystalGrew = true;
                ClickButton(*help, "Back");
                step = Step::Back;
            }
            break;
        case Step::Back:
            if (top == "Map") {
                backOnTheTitle = true;
                GetApplication()->CloseWindow();
            }
            break;
        }
    }

    void ClickButton(const Help& help, const std::string& name)
    {
        for (const HandButton* button : help.GetButtons().GetButtons()) {
            if (button->GetName() == name) {
                const Rect& r = button->GetHitRect();
                Click(r.x + r.width / 2, 600 - (r.y + r.height / 2));
            }
        }
    }

    enum class Step { Title, Pieces, Pointer, Crystal, Back };
    Step step = Step::Title;
    int pages = 0;
    bool piecesArrived = false;
    bool hintPressed = false;
    bool crystalGrew = false;
    bool backOnTheTitle = false;
};

class SampleHelpTest : public SampleLevelTest {
};

TEST_F(SampleHelpTest, TheMapsHelpTurnsItsPagesWithTheirDemonstrationsAndBackGoesBack)
{
    HelpFrame frame;
    Play(frame, [&frame] {
        EXPECT_EQ(frame.pages, 3);
        EXPECT_TRUE(frame.piecesArrived) << "the first page's pieces did not arrive";
        EXPECT_TRUE(frame.hintPressed) << "the second page's pointer did not use the hint";
        EXPECT_TRUE(frame.crystalGrew) << "the crystal took no piece";
        EXPECT_TRUE(frame.backOnTheTitle);
    });
}

class SampleMovieTest : public SampleLevelTest {
};

TEST_F(SampleMovieTest, TheMovieScreenPlaysTheSampleMovieOnAClickAndStopsItOnTheNext)
{
    // The title's movie test is the developers'. Their frame-rate overlay
    // binds its font in a frame before the font stands on the device (a
    // fault of the overlay's own, logged once), which is not this walk's.
    gameInfo.dev = true;
    allowedErrors = { "arial" };
    MovieTestFrame frame;
    Play(frame, [&frame] {
        ASSERT_FALSE(frame.stoppedBefore.empty()) << "the movie screen did not open";
        ASSERT_FALSE(frame.shipLater.empty()) << "the movie did not play";
        // The word shows over the screen's sky: its pixels are not all one
        // colour.
        EXPECT_NE(std::count(frame.stoppedBefore.begin(), frame.stoppedBefore.end(), frame.stoppedBefore.front()),
            static_cast<std::ptrdiff_t>(frame.stoppedBefore.size()));
        EXPECT_FALSE(frame.stoppedWhilePlaying == frame.stoppedBefore) << "the movie's sea covers the word";
        EXPECT_FALSE(frame.shipLater == frame.shipEarly) << "the movie's frames change";
        EXPECT_TRUE(frame.stoppedAfter == frame.stoppedBefore);
        EXPECT_TRUE(frame.backOnTheTitle);
    });
}

// The credits' widest picture: asked of the reading thread, and not yet
// uploaded.
bool CreditsShadowReadAhead()
{
    const RectangleTexture* shadow = Core::g_resourceManager.GetTexture("#CreditsAllShade");
    return shadow != nullptr && g_renderDevice.GetPictureReadAhead().IsAsked(static_cast<const Texture*>(shadow));
}

// Of the pictures named, those read into video memory.
std::vector<std::string> PicturesUp(std::initializer_list<const char*> ids)
{
    std::vector<std::string> up;
    for (const char* id : ids) {
        const RectangleTexture* picture = Core::g_resourceManager.GetTexture(id);
        if (picture != nullptr && picture->IsUploaded()) {
            up.push_back(id);
        }
    }
    return up;
}

// A player on the title, behind the main menu's "Title" button, opens
// "About", then its "Credits": the credits fly in and roll by themselves,
// and a click leaves them for the about page. Or the player presses the
// main menu's own "Credits", and the click leaves them for the menu.
class CreditsFrame : public RoadFrame {
public:
    explicit CreditsFrame(bool fromTheMenu = false)
        : fromTheMenu(fromTheMenu)
    {
    }

    void DrawScreen() override
    {
        StartedFrame::DrawScreen();
        if (GivesUp() || !input.empty()) {
            return;
        }
        // The about page takes the title's place over the menu.
        const bool onAbout = Core::screen.GetLayers().size() == 3 && Core::screen.getMainLayerName() == "About";
        const std::string top = Core::screen.getMainLayerName();
        const Credits* credits = WidgetOf<const Credits>("Credits", "Scroll");
        switch (step) {
        case Step::Title:
            if (fromTheMenu) {
                // The menu reads the credits' pictures once it has stood a
                // little; the click waits for the reading to end.
                if (OnTheMenu() && CreditsShadowReadAhead()) {
                    g_renderDevice.GetPictureReadAhead().WaitIdle();
                    readAheadBeforeTheClick = true;
                }
                if (readAheadBeforeTheClick && ClickOnTheMenu("Credits")) {
                    step = Step::Rolling;
                }
            } else if (OpenTitle()) {
                ClickOn("Title", "About");
                step = Step::About;
            }
            break;
        case Step::About:
            if (onAbout) {
                ClickOn("About", "Credits");
                step = Step::Rolling;
            }
            break;
        case Step::Rolling:
            if (top == "Credits" && credits != nullptr) {
                if (rolledFrom < 0.0f) {
                    rolledFrom = credits->GetScroll().scroll;
                    scrollPicturesUp = PicturesUp({ "#CreditsPapper", "#CreditsAllShade", "#CreditsQuorvaneLogo" });
                    historyPicturesUp = PicturesUp({ "#HistoryDesk", "#PageButtonNormal", "#EndPageStone" });
                    readAheadLeftAtTheOpening = CreditsShadowReadAhead();
                } else if (credits->GetScroll().progress > 0.05f) {
                    rolledTo = credits->GetScroll().scroll;
                    rolled = true;
                    Click(400, 300);
                    step = Step::Leaving;
                }
            }
            break;
        case Step::Leaving:
            if (fromTheMenu ? OnTheMenu() : onAbout) {
                backWhereOpened = true;
                GetApplication()->CloseWindow();
            }
            break;
        }
    }

    enum class Step { Title, About, Rolling, Leaving };
    const bool fromTheMenu;
    Step step = Step::Title;
    float rolledFrom = -1.0f;
    float rolledTo = 0.0f;
    bool rolled = false;
    bool backWhereOpened = false;
    // As the credits opened: their own pictures read, and those of the
    // history pages (a desk the size of the window among them) not.
    std::vector<std::string> scrollPicturesUp;
    std::vector<std::string> historyPicturesUp;
    // From the menu: the credits' pictures were read ahead before the
    // click, and their opening took them.
    bool readAheadBeforeTheClick = false;
    bool readAheadLeftAtTheOpening = false;
};

class SampleCreditsTest : public SampleLevelTest {
};

void ExpectCreditsRolledAndLeft(const CreditsFrame& frame)
{
    ASSERT_GE(frame.rolledFrom, 0.0f) << "the credits did not open";
    ASSERT_TRUE(frame.rolled) << "the credits did not roll";
    EXPECT_LT(frame.rolledTo, frame.rolledFrom) << "the text moves up through the sheet";
    EXPECT_TRUE(frame.backWhereOpened);
    EXPECT_EQ(frame.scrollPicturesUp,
        (std::vector<std::string> { "#CreditsPapper", "#CreditsAllShade", "#CreditsQuorvaneLogo" }));
    EXPECT_EQ(frame.historyPicturesUp, std::vector<std::string>()) << "opening the credits read them";
}

TEST_F(SampleCreditsTest, TheCreditsRollFromTheAboutPageAndAClickLeavesThem)
{
    CreditsFrame frame;
    Play(frame, [&frame] { ExpectCreditsRolledAndLeft(frame); });
}

// A suite of its own, so a process of its own (see SampleLevelTest).
class SampleMenuCreditsTest : public SampleLevelTest {
};

TEST_F(SampleMenuCreditsTest, TheCreditsRollFromTheMainMenuAndAClickLeavesThem)
{
    CreditsFrame frame(true);
    Play(frame, [&frame] {
        ASSERT_TRUE(frame.readAheadBeforeTheClick) << "the menu did not read the credits' pictures ahead";
        ExpectCreditsRolledAndLeft(frame);
        EXPECT_FALSE(frame.readAheadLeftAtTheOpening) << "the opening did not take the picture read";
    });
}

// A player at the fourth stage goes from the main menu's "New game" to the
// map and presses its "altar": the altar screen comes over the map with the
// stones of the three countries finished lit, each with its twinkle. The
// player leaves it three times, each time opening it again from the map: by
// its "map" back to the map, by its "back" to the main menu, and by the
// click on the closing credits ("GameWin"), which the scripts answer with
// the hi-score table over the main menu; its OK leaves the player on the
// menu.
class AltarScreenFrame : public RoadFrame {
public:
    enum class Way { Map, Back, GameWin };
    struct Visit {
        std::string stack;
        int litStones = -1;
        size_t twinkles = 0;
        std::string underTheTable; // the layers once the hi-scores stand
        bool left = false; // where that way leads
    };

    void DrawScreen() override
    {
        StartedFrame::DrawScreen();
        if (GivesUp() || !input.empty()) {
            return;
        }
        const std::string top = Core::screen.getMainLayerName();
        switch (step) {
        case Step::Menu:
            if (MenuTakesPresses()) {
                PlaceAt(4, 1, 1);
            }
            if (ClickOnTheMenu("NewGame")) {
                step = Step::Map;
            }
            break;
        case Step::Map:
            if (MapTakesPresses()) {
                Click(kMapAltarX, kMapPlayY);
                step = Step::Altar;
            }
            break;
        case Step::Altar:
            if (top == "Altar" && TheAltar() != nullptr) {
                Visit visit;
                visit.stack = StackNames();
                visit.litStones = TheAltar()->stoneCount;
                visit.twinkles = TheAltar()->stars.size();
                visits.push_back(visit);
                const Way way = kWays[visits.size() - 1];
                if (way == Way::Map) {
                    Click(kAltarMapX, kAltarMapY);
                } else if (way == Way::Back) {
                    Click(kAltarBackX, kAltarMapY);
                } else {
                    Core::MessageManager.putMessage(Message("GameWin"));
                }
                step = Step::Leaving;
            }
            break;
        case Step::Leaving: {
            const Way way = kWays[visits.size() - 1];
            if (way == Way::GameWin && visits.back().underTheTable.empty()) {
                if (LeaveTheHiScores()) {
                    visits.back().underTheTable = StackNames();
                }
                break;
            }
            const bool arrived = way == Way::Map ? MapTakesPresses() && Core::screen.GetLayers().size() == 3
                                                 : MenuTakesPresses();
            if (arrived) {
                visits.back().left = true;
                if (visits.size() == std::size(kWays)) {
                    step = Step::NextJourney;
                } else {
                    step = way == Way::Map ? Step::Map : Step::Menu;
                }
            }
            break;
        }
        case Step::NextJourney:
            // The journey is over: "New game" shows the end of the story over
            // the map, whose button starts the next journey.
            if (ClickOnTheMenu("NewGame")) {
                step = Step::JourneyEnd;
            }
            break;
        case Step::JourneyEnd:
            if (top == "EndHistory") {
                endPageStack = StackNames();
                endPagePictures = PicturesUp({ "#HistoryDesk", "#PageButtonNormal", "#EndPageStone" });
                ReadTheHistory();
            } else if (const Map* map = TheMap(); map != nullptr && top == "Map") {
                cycleRun = cycleRun || map->IsNewCycleRunning();
                noticePulsing = noticePulsing || (map->IsNoticeShown() && map->GetNoticePhase() > 0.0f);
            } else if (top == "MapNewCycle") {
                GetApplication()->CloseWindow();
                step = Step::Done;
            }
            break;
        case Step::Done:
            break;
        }
    }

    static constexpr Way kWays[] = { Way::Map, Way::Back, Way::GameWin };
    enum class Step { Menu, Map, Altar, Leaving, NextJourney, JourneyEnd, Done };
    Step step = Step::Menu;
    std::vector<Visit> visits;
    std::string endPageStack;
    std::vector<std::string> endPagePictures;
    bool cycleRun = false;
    bool noticePulsing = false;
};

class SampleAltarScreenTest : public SampleLevelTest {
};

TEST_F(SampleAltarScreenTest, TheMapsAltarShowsTheStonesOfTheCountriesFinishedAndLeadsBackToTheMapOrTheMenu)
{
    AltarScreenFrame frame;
    // The sample stages after the first hold one level of three artefacts,
    // which the map's panel logs as it fills for the fourth.
    allowedErrors = { "artefacts for 8 cells" };
    Play(frame, [&frame] {
        ASSERT_EQ(frame.visits.size(), std::size(AltarScreenFrame::kWays));
        for (const AltarScreenFrame::Visit& visit : frame.visits) {
            EXPECT_EQ(visit.stack, "MainMenuFon|MyMainMenu|Map|Altar");
            EXPECT_EQ(visit.litStones, 3);
            EXPECT_EQ(visit.twinkles, 3u) << "one twinkle a lit stone, however often the altar opens";
            EXPECT_TRUE(visit.left);
        }
        EXPECT_EQ(frame.visits.back().underTheTable, "MainMenuFon|MyMainMenu|HiScores")
            << "the won campaign ends on the hi-scores over the main menu";
        // The next "New game" reads the end of the story over the map, and
        // its button starts the next journey: the run over the points, the
        // pulsing notice and the map's window about the new journey.
        EXPECT_EQ(frame.endPageStack, "MainMenuFon|MyMainMenu|Map|EndHistory");
        EXPECT_EQ(frame.endPagePictures,
            (std::vector<std::string> { "#HistoryDesk", "#PageButtonNormal", "#EndPageStone" }))
            << "the end page's desk, button and stone";
        EXPECT_TRUE(frame.cycleRun);
        EXPECT_TRUE(frame.noticePulsing);
        EXPECT_EQ(frame.step, AltarScreenFrame::Step::Done) << "the new journey's window did not open";
        EXPECT_FALSE(gameInfo.isNeedShowFinalTextOnMap()) << "the end of the story shows once";
    });
}

// A player at the last round of the second country wins it: the level's
// end shows its statistics, whose OK goes on to the map and, the country
// finished, the altar comes over it, where the country's stone falls into
// its place beside the first one; the altar's "map" goes back to the map of
// the third country, over which the new country's cutscene plays first:
// skipped scene by scene, or, when watched, the first two scenes skipped and
// the last one played to its crystal.
class NewStoneFrame : public RoadFrame {
public:
    void DrawScreen() override
    {
        StartedFrame::DrawScreen();
        if (GivesUp() || !input.empty()) {
            return;
        }
        const std::string top = Core::screen.getMainLayerName();
        const PrepareAltarEffects* altar = TheAltar();
        switch (step) {
        case Step::Menu:
            if (WinTheLastRoundOf(2)) {
                step = Step::Falling;
            }
            break;
        case Step::Falling:
            if (PassStatistics(top, true)) {
                break;
            }
            if (top == "Altar" && altar != nullptr) {
                if (altar->newArtefactPhase != 0) {
                    fell = fell || altar->newStone.moving != 0;
                    fallingStone = altar->newStone.number;
                } else if (fell) {
                    stack = StackNames();
                    litStones = altar->stoneCount;
                    stageNow = gameInfo.getStage();
                    Click(kAltarMapX, kAltarMapY);
                    step = Step::Leaving;
                }
            }
            break;
        case Step::Leaving:
            if (watchCutscene && PlayingCutscene() != nullptr) {
                Watch(*PlayingCutscene());
            } else if (!SkipTheCutscene() && MapTakesPresses()) {
                backOnTheMap = true;
                stackAfter = StackNames();
                cutsceneLeft = !gameInfo.inCutscene;
                GetApplication()->CloseWindow();
            }
            break;
        }
    }

    enum class Step { Menu, Falling, Leaving };
    Step step = Step::Menu;
    bool fell = false;
    int fallingStone = -1;
    std::string stack;
    int litStones = -1;
    int stageNow = 0;
    bool backOnTheMap = false;
    std::string stackAfter;
    bool cutsceneLeft = false;

    // What the watched cutscene showed: its country, a movie in each scene,
    // the scenes in their order, the roll and the crystal.
    bool watchCutscene = false;
    int cutsceneCountry = -1;
    std::vector<int> scenes;
    int scenesWithMovie = 0;
    bool rolled = false;
    bool crystalAssembled = false;

private:
    void Watch(const MultCountry& cutscene)
    {
        cutsceneCountry = cutscene.GetSelected();
        const int scene = cutscene.GetSceneNumber();
        if (cutscene.GetSceneState() == 2 && (scenes.empty() || scenes.back() != scene)) {
            scenes.push_back(scene);
            scenesWithMovie += cutscene.GetPlayer().IsLoaded() ? 1 : 0;
        }
        rolled = rolled || (cutscene.GetSceneState() == 4 && cutscene.IsRollShown());
        crystalAssembled = crystalAssembled || (cutscene.GetSceneState() == 7 && cutscene.GetAssembling() != nullptr);
        // The first two scenes are skipped by a click once they play.
        if (scene < 3 && cutscene.GetSceneState() == 2 && m_clickedScene != scene) {
            m_clickedScene = scene;
            Click(400, 300);
        }
    }

    int m_clickedScene = 0;
};

class SampleNewStoneTest : public SampleLevelTest {
};

TEST_F(SampleNewStoneTest, ACountryFinishedLetsItsStoneFallOntoTheAltarOverTheMap)
{
    NewStoneFrame frame;
    allowedErrors = { "artefacts for 8 cells" };
    Play(frame, [&frame] {
        EXPECT_TRUE(frame.statistics.shown) << "the level's end showed no statistics";
        EXPECT_EQ(frame.stageNow, 3);
        EXPECT_TRUE(frame.fell) << "no stone fell";
        EXPECT_EQ(frame.fallingStone, 1);
        EXPECT_EQ(frame.litStones, 2);
        EXPECT_EQ(frame.stack, "MainMenuFon|MyMainMenu|Map|Altar");
        EXPECT_TRUE(frame.backOnTheMap);
        EXPECT_EQ(frame.stackAfter, "MainMenuFon|MyMainMenu|Map");
    });
}

class SampleCountryCutsceneTest : public SampleLevelTest {
};

TEST_F(SampleCountryCutsceneTest, TheNewCountrysCutscenePlaysOverTheMapAndEndsOnIt)
{
    NewStoneFrame frame;
    frame.watchCutscene = true;
    allowedErrors = { "artefacts for 8 cells" };
    Play(frame, [&frame] {
        EXPECT_EQ(frame.stageNow, 3);
        EXPECT_EQ(frame.cutsceneCountry, 3);
        const std::vector<int> scenes { 1, 2, 3 };
        EXPECT_EQ(frame.scenes, scenes);
        EXPECT_EQ(frame.scenesWithMovie, 3);
        EXPECT_TRUE(frame.rolled);
        EXPECT_TRUE(frame.crystalAssembled);
        EXPECT_TRUE(frame.backOnTheMap);
        EXPECT_EQ(frame.stackAfter, "MainMenuFon|MyMainMenu|Map");
        EXPECT_TRUE(frame.cutsceneLeft);
    });
}

// A player placed at a level of the first stage: "New game" on the main
// menu, "play" on the map, then the level's own play, hurrying through the
// statistics window when the level hands its end to it; once the level has
// been opened and the game is back on the map with its flag standing, the
// window closes.
class MenuRoadFrame : public RoadFrame {
public:
    void DrawScreen() override
    {
        StartedFrame::DrawScreen();
        if (GivesUp() || !input.empty()) {
            return;
        }
        const std::string top = Core::screen.getMainLayerName();
        switch (step) {
        case Step::Menu:
            if (MenuTakesPresses()) {
                PlayerInfo& player = gameInfo.GetPlayerInfo(gameInfo.getName());
                Place(player);
                scoreBefore = player.score;
            }
            if (PlayFromTheMenu()) {
                step = Step::Level;
            }
            break;
        case Step::Level:
            if (PassStatistics(top, true)) {
                break;
            }
            if (opened && MapTakesPresses()) {
                backOnTheMap = true;
                GetApplication()->CloseWindow();
            } else {
                PlayLevel(top);
            }
            break;
        }
    }

    enum class Step { Menu, Level };
    Step step = Step::Menu;
    bool opened = false;
    int scoreBefore = 0;
    bool backOnTheMap = false;

protected:
    // The player's record before "New game".
    virtual void Place(PlayerInfo& player) = 0;
    // A frame with no input pending on the road's last step.
    virtual void PlayLevel(const std::string& top) = 0;
};

// A player placed at the sample hidden-object level, the second level of
// the first stage, with its tutorial behind him: "New game" on the main
// menu, "play" on the map, then on the level a click on every piece of the scene where it lies,
// the next once the one before has been taken. The level completes and its
// end goes on to the map as the match-3 level's does.
class HiddenLevelFrame : public MenuRoadFrame {
public:
    static ISpyFieldControl* HiddenField()
    {
        return WidgetOf<ISpyFieldControl>("ISpyFieldControl", "GameField");
    }

    int pieces = 0;
    int clicks = 0;
    bool completeSeen = false;

protected:
    void Place(PlayerInfo& player) override
    {
        player.level = 2;
        player.number = 1;
        player.isTrainedISpy = true;
    }

    void PlayLevel(const std::string& top) override
    {
        if (top == "ISpyFieldControl") {
            FindNextPiece();
        }
    }

private:
    void FindNextPiece()
    {
        ISpyFieldControl* field = HiddenField();
        if (field == nullptr || field->GetItems() == nullptr) {
            return;
        }
        if (!opened) {
            opened = true;
            for (const auto& entry : field->GetItems()->GetItems()) {
                pieces += entry.second->IsElement() ? 1 : 0;
            }
        }
        if (field->GetState() == ISpyFieldControl::STATE_LEVEL_COMPLETE) {
            completeSeen = true;
        }
        if (field->GetState() != ISpyFieldControl::STATE_PLAY) {
            return;
        }
        if (ClickNextPiece(*field->GetItems())) {
            ++clicks;
        }
    }
};

class SampleHiddenLevelTest : public SampleLevelTest {
};

TEST_F(SampleHiddenLevelTest, ThePlayerFindsEveryPieceOfTheHiddenObjectLevelAndItCompletes)
{
    HiddenLevelFrame frame;
    Play(frame, [&frame] {
        EXPECT_TRUE(frame.opened);
        EXPECT_EQ(frame.pieces, 11) << "the four artefacts' pieces";
        EXPECT_EQ(frame.clicks, frame.pieces) << "each piece found at the first click";
        EXPECT_TRUE(frame.completeSeen);
        EXPECT_TRUE(frame.backOnTheMap);
        // A click landed the hidden-object level's results at once.
        EXPECT_EQ(frame.statistics.type, StatHiddenObject);
        ASSERT_GE(frame.statistics.values.size(), 6u);
        EXPECT_EQ(frame.statistics.values[1], "11") << "the pieces";
        EXPECT_EQ(frame.statistics.values[2], "100%") << "no miss";
        PlayerInfo& player = gameInfo.GetPlayerInfo(gameInfo.getName());
        EXPECT_EQ(player.pieces, 11);
        EXPECT_GT(player.score, frame.scoreBefore);
        EXPECT_EQ(player.level, 3) << "on to the next level";
        EXPECT_EQ(player.currentGameType, "Map");
    });
}

// A new player at the sample hidden-object level, the game's first, with
// its tutorial ahead of him: "New game" on the main menu, "play" on the map,
// then each tutorial window of the level as it comes. The greeting and the artefacts' window are closed by
// their OK buttons; the player then waits until the level asks him to find
// the first piece in a window without a button, which lies over the level,
// and clicks that piece through it. Once the piece has flown to its place
// and the scene is open to the player, the window closes.
class HiddenTutorialFrame : public MenuRoadFrame {
public:
    std::vector<std::string> windows; // the tutorial layers, as they came on top
    int pieces = 0;
    int lockedUnderTheFindWindow = -1; // pieces not to be found meanwhile
    bool pieceClickedThroughTheWindow = false;
    bool tutorialDone = false;

protected:
    void Place(PlayerInfo& player) override
    {
        player.stage = 1;
        player.cycle = 1;
        player.level = 2;
        player.number = 1;
        player.isTrainedISpy = false;
    }

    void PlayLevel(const std::string& top) override
    {
        ISpyFieldControl* field = HiddenLevelFrame::HiddenField();
        if (field == nullptr || field->GetItems() == nullptr) {
            return;
        }
        if (top == "ISpyFieldControl") {
            if (!opened) {
                opened = true;
                pieces = CountPieces(*field, [](const ISpyItem&) { return true; });
            }
            // The training piece has flown and the other pieces are open.
            if (pieceClickedThroughTheWindow && field->GetTrainState() == ISpyFieldControl::TRAIN_ALL_MESSAGES_SHOWN
                && CountPieces(*field, [](const ISpyItem& item) { return item.GetState() == ISpyItem::InScene; })
                    == pieces - 1) {
                tutorialDone = true;
                GetApplication()->CloseWindow();
            }
            return;
        }
        if (top.rfind("Train-ISpy-", 0) != 0 && top.rfind("Welcome-ISpy", 0) != 0) {
            return;
        }
        if (WindowTakingAClick(top) == nullptr) {
            return;
        }
        if (windows.empty() || windows.back() != top) {
            windows.push_back(top);
        }
        if (top != "Train-ISpy-Find1") {
            ClickTheWindowOk(top);
            return;
        }
        if (pieceClickedThroughTheWindow) {
            return;
        }
        const ISpyItem* piece = field->GetItems()->GetTrainingSlot(0);
        if (piece != nullptr && piece->GetState() == ISpyItem::InScene) {
            lockedUnderTheFindWindow
                = CountPieces(*field, [](const ISpyItem& item) { return item.GetState() == ISpyItem::Locked; });
            const Point at = RoundToScreen(piece->GetPicture().GetCentre());
            Click(at.x, 600 - at.y);
            pieceClickedThroughTheWindow = true;
        }
    }

private:
    template <class Test>
    static int CountPieces(const ISpyFieldControl& field, Test test)
    {
        int count = 0;
        for (const auto& entry : field.GetItems()->GetItems()) {
            count += entry.second->IsElement() && test(*entry.second) ? 1 : 0;
        }
        return count;
    }
};

class SampleHiddenTutorialTest : public SampleLevelTest {
};

TEST_F(SampleHiddenTutorialTest, ANewPlayerIsWalkedThroughTheTutorialWindowsAndFindsTheFirstPieceThroughOne)
{
    HiddenTutorialFrame frame;
    Play(frame, [&frame] {
        EXPECT_TRUE(frame.opened);
        EXPECT_EQ(frame.windows,
            (std::vector<std::string> { "Train-ISpy-Hello", "Train-ISpy-Show-Artefacts", "Train-ISpy-Find1" }))
            << "no welcome on the game's first level";
        EXPECT_EQ(frame.lockedUnderTheFindWindow, frame.pieces - 1) << "only the training piece can be found";
        EXPECT_TRUE(frame.tutorialDone) << "the piece clicked through the window was found";
        PlayerInfo& player = gameInfo.GetPlayerInfo(gameInfo.getName());
        EXPECT_TRUE(player.isTrainedISpy);
    });
}

// A player placed at the sample bonus quest, the fourth and last level of
// the first stage, with the stage's eight artefacts gathered and the quest's
// tutorial behind him: "New game" on the main menu, "play" on the map,
// then on the quest each
// artefact picked from its cell and dropped on its niche, the next once the
// niche before has played its actions. The crystal shows up and breaks; its
// window is closed with a click beside it; each of its pieces is clicked
// where it lies. The quest completes and shows its statistics; their OK
// lets its crystal fly away and the game goes on to the map as the match-3
// level's end does.
class BonusQuestFrame : public MenuRoadFrame {
public:
    static ISpyBonusField* QuestField()
    {
        return WidgetOf<ISpyBonusField>("ISpyBonusField", "GameField");
    }

    int cells = 0;
    int drops = 0;
    int pieceClicks = 0;
    bool crystalWindowSeen = false;
    bool completeSeen = false;
    size_t usedAtTheEnd = 0;
    bool stoneFell = false;
    bool journeyWindowSeen = false;
    int litStones = -1;

protected:
    void Place(PlayerInfo& player) override
    {
        player.level = 4;
        player.number = 1;
        player.isTrainedBonus = true;
        for (const std::string& id : gameInfo.GetStageArtefacts()) {
            gameInfo.AddFoundArtefact(id);
        }
    }

    void PlayLevel(const std::string& top) override
    {
        if (top == "ISpyBonusField") {
            Act();
        } else if (top == "Train-Bonus-AfterArtefactBroken") {
            crystalWindowSeen = true;
            Click(700, 560); // beside the window
        } else if (top == "Altar") {
            // The first country finished: its stone falls onto the altar
            // over the map; once it lies there and the window that sends
            // the player on has gone, the altar's "map" leads back.
            const PrepareAltarEffects* altar = TheAltar();
            if (altar->newArtefactPhase != 0) {
                stoneFell = stoneFell || altar->newStone.moving != 0;
            } else if (stoneFell && journeyWindowSeen) {
                litStones = altar->stoneCount;
                Click(kAltarMapX, kAltarMapY);
            }
        } else if (top == "Adventure-continue" && WindowTakingAClick(top) != nullptr) {
            journeyWindowSeen = true;
            Click(700, 560);
        }
    }

private:
    void Act()
    {
        ISpyBonusField* field = QuestField();
        if (field == nullptr || field->GetRegions() == nullptr || field->GetItems() == nullptr) {
            return;
        }
        if (!opened) {
            opened = true;
            cells = field->GetArtefactPanel().GetCellCount();
        }
        if (field->GetState() == ISpyBonusField::STATE_LEVEL_COMPLETE) {
            if (!completeSeen) {
                usedAtTheEnd = gameInfo.GetUsedArtefacts().size();
            }
            completeSeen = true;
        } else if (field->GetState() == ISpyBonusField::STATE_PLAY) {
            UseNextArtefact(*field);
        } else if (field->GetState() == ISpyBonusField::STATE_ASSEMBLE_CRYSTAL) {
            FindNextPiece(*field);
        }
    }

    void UseNextArtefact(ISpyBonusField& field)
    {
        if (field.GetRegions()->IsCurrentRunning()) {
            return;
        }
        ArtefactPanel& panel = field.GetArtefactPanel();
        if (panel.IsCarrying()) {
            const ISpyRegion* niche = field.GetRegions()->FindByArtefact(panel.GetCurrentArtefactId());
            if (niche != nullptr) {
                const Point at = niche->GetCentre();
                Click(at.x, 600 - at.y);
                ++drops;
            }
            return;
        }
        for (const ArtefactPanel::CellPtr& cell : panel.GetCells()) {
            if (cell->GetState() == ISpyArtefactAssembled::Shown) {
                const Point at = cell->GetPosition() + Point(10, 10);
                Click(at.x, 600 - at.y);
                return;
            }
        }
    }

    void FindNextPiece(ISpyBonusField& field)
    {
        if (ClickNextPiece(*field.GetItems())) {
            ++pieceClicks;
        }
    }
};

class SampleBonusQuestTest : public SampleLevelTest {
};

TEST_F(SampleBonusQuestTest, ThePlayerPlacesEveryArtefactFindsTheCrystalsPiecesAndTheQuestCompletes)
{
    BonusQuestFrame frame;
    // The map then shows the second stage, whose sample names three
    // artefacts for the panel's eight cells, which the panel says.
    allowedErrors = { "artefacts for 8 cells" };
    Play(frame, [&frame] {
        EXPECT_TRUE(frame.opened);
        EXPECT_EQ(frame.cells, 8) << "the stage's artefacts";
        EXPECT_EQ(frame.statistics.type, 4) << "the quest's own statistics, passed before its crystal flew";
        EXPECT_EQ(frame.drops, 8) << "each artefact on its niche at the first drop";
        EXPECT_TRUE(frame.crystalWindowSeen);
        EXPECT_EQ(frame.pieceClicks, 4) << "each piece of the crystal found at the first click";
        EXPECT_TRUE(frame.completeSeen);
        EXPECT_TRUE(frame.stoneFell) << "the first country's stone onto the altar";
        EXPECT_TRUE(frame.journeyWindowSeen);
        EXPECT_EQ(frame.litStones, 1);
        EXPECT_TRUE(frame.backOnTheMap);
        PlayerInfo& player = gameInfo.GetPlayerInfo(gameInfo.getName());
        EXPECT_EQ(frame.usedAtTheEnd, 8u) << "the game state kept each use until the level was complete";
        EXPECT_GT(player.score, frame.scoreBefore);
        EXPECT_EQ(player.stage, 2) << "the quest closed the first stage";
    });
}

// The sample bonus quest played as above to its results, whose captions and
// values are noted once OK shows, and the game closed on them; the player's
// record comes to the quest with the counters of a hidden-object level
// played before it. A new start on the saved game: "New game" on the menu
// and "play" on the map open the quest at its results again, noted in the
// same way.
class QuestResultsAgainFrame : public BonusQuestFrame {
public:
    explicit QuestResultsAgainFrame(bool firstRun) : m_firstRun(firstRun) {}

    // Caption id and value of each line, as the results showed them.
    std::vector<std::pair<std::string, std::string>> results;

    void DrawScreen() override
    {
        if (step != Step::Level) {
            BonusQuestFrame::DrawScreen();
            return;
        }
        StartedFrame::DrawScreen();
        if (GivesUp() || !input.empty()) {
            return;
        }
        const std::string top = Core::screen.getMainLayerName();
        GameStatistics* window = StatisticsOnTop();
        if (window == nullptr) {
            PlayLevel(top);
            return;
        }
        // A click lands every value; once OK shows, the game is closed
        // instead of pressing it.
        if (!statistics.shown) {
            statistics.shown = true;
            statistics.type = window->GetType();
            Click(400, 300);
        } else if (StatisticsOk(*window).x >= 0) {
            for (const StatLine& line : window->GetLines()) {
                results.emplace_back(line.captionId, line.value);
            }
            GetApplication()->CloseWindow();
        }
    }

protected:
    void Place(PlayerInfo& player) override
    {
        if (!m_firstRun) {
            return;
        }
        BonusQuestFrame::Place(player);
        ISpyStat& stat = *player.stat;
        stat.StartISpy();
        stat.levelTime = 250.0f;
        stat.hits = 9;
        stat.missed = 7;
        stat.hints = 2;
    }

private:
    const bool m_firstRun;
};

class SampleQuestResultsAgainTest : public SampleLevelTest {
protected:
    SampleQuestResultsAgainTest() { allowedErrors = { "artefacts for 8 cells" }; }

    static std::string ValueOf(const QuestResultsAgainFrame& frame, const std::string& caption)
    {
        for (const auto& line : frame.results) {
            if (line.first == caption) {
                return line.second;
            }
        }
        return "(no line " + caption + ")";
    }
};

TEST_F(SampleQuestResultsAgainTest, AQuestClosedAtItsResultsShowsTheSameResultsAfterANewStart)
{
    QuestResultsAgainFrame ending(true);
    Play(ending, [&ending] {
        EXPECT_EQ(ending.statistics.type, 4) << "the quest's own statistics";
        EXPECT_EQ(ending.pieceClicks, 4) << "each piece of the crystal found at the first click";
    });
    // Counted afresh from the quest's start: every piece at the first
    // click, in well under four minutes.
    EXPECT_EQ(ValueOf(ending, "Accuracy"), "100%");
    EXPECT_NE(ValueOf(ending, "AccuracyBonus"), "0");
    EXPECT_EQ(ValueOf(ending, "YourTime").rfind("00:", 0), 0u) << ValueOf(ending, "YourTime");
    EXPECT_NE(ValueOf(ending, "YourTime"), "00:00");

    samplerun::End();
    samplerun::Begin(m_written.Path());
    QuestResultsAgainFrame again(false);
    Play(again, [&again] {
        EXPECT_EQ(again.statistics.type, 4) << "the quest's results again";
        EXPECT_EQ(again.pieceClicks, 0) << "nothing left to find";
    });
    EXPECT_FALSE(ending.results.empty());
    EXPECT_EQ(again.results, ending.results);
}

// The sample bonus quest played to its end as above: the first country's
// stone falls onto the altar over the map, whose window sends the player on
// and, once it has gone, a second window points at the altar's "map". The
// player presses one of the altar's buttons once through the window named,
// a window before it being closed with a click beside it: that one press
// leaves the altar, "map" for the map and "back" for the main menu.
class FirstStoneButtonFrame : public BonusQuestFrame {
public:
    FirstStoneButtonFrame(std::string window, const Point& button)
        : m_window(std::move(window))
        , m_button(button)
    {
    }

    std::vector<std::string> altarWindows; // as they came on top
    int buttonClicks = 0;
    bool backOnTheMenu = false;

protected:
    void PlayLevel(const std::string& top) override
    {
        const bool atTheAltar = top == "Altar" || top == "Adventure-continue" || top == "AltarMapButton";
        if (buttonClicks > 0) {
            backOnTheMenu = OnTheMenu();
            // Frames of 0.15 s: a press taken leaves the altar at once. The
            // new country's cutscene over the map ends by itself.
            if (backOnTheMenu || (atTheAltar && ++m_waited > 40)) {
                GetApplication()->CloseWindow();
            }
            return;
        }
        if (!atTheAltar) {
            BonusQuestFrame::PlayLevel(top);
            return;
        }
        if (top == "Altar") {
            const PrepareAltarEffects* altar = TheAltar();
            stoneFell = stoneFell || (altar != nullptr && altar->newStone.moving != 0);
            return;
        }
        if (altarWindows.empty() || altarWindows.back() != top) {
            altarWindows.push_back(top);
        }
        if (WindowTakingAClick(top) == nullptr) {
            return;
        }
        if (top == m_window) {
            Click(m_button.x, m_button.y);
            ++buttonClicks;
        } else if (!m_besideClicked) {
            Click(700, 560);
            m_besideClicked = true;
        }
    }

private:
    std::string m_window;
    Point m_button;
    bool m_besideClicked = false;
    int m_waited = 0;
};

// Each road is a run of its own, from no saved game.
class SampleFirstStoneButtonTest : public SampleLevelTest {
protected:
    // button: in window pixels, y from the top; windows: those that came on
    // top, in order; stack: where the press leads.
    void ExpectOnePressLeaves(const std::string& window, const Point& button,
        const std::vector<std::string>& windows, const std::string& stack)
    {
        FirstStoneButtonFrame frame(window, button);
        allowedErrors = { "artefacts for 8 cells" };
        Play(frame, [&] {
            EXPECT_TRUE(frame.stoneFell);
            EXPECT_EQ(frame.altarWindows, windows);
            EXPECT_EQ(frame.buttonClicks, 1);
            EXPECT_TRUE(frame.backOnTheMap || frame.backOnTheMenu) << "the press was lost";
            EXPECT_EQ(StackNames(), stack);
            // A hint left counting would point at "Map" at the next visit,
            // over the stone falling or the closing credits.
            const PrepareAltarEffects* altar = TheAltar();
            ASSERT_NE(altar, nullptr);
            EXPECT_EQ(altar->mapHintTimer, 0.0f) << "the altar's hint on its map button still counts";
        });
    }
};

TEST_F(SampleFirstStoneButtonTest, OnePressOnMapThroughTheWindowThatSendsThePlayerOnReachesTheMap)
{
    ExpectOnePressLeaves("Adventure-continue", { kAltarMapX, kAltarMapY }, { "Adventure-continue" },
        "MainMenuFon|MyMainMenu|Map");
}

TEST_F(SampleFirstStoneButtonTest, OnePressOnMapThroughTheWindowThatPointsAtItReachesTheMap)
{
    ExpectOnePressLeaves("AltarMapButton", { kAltarMapX, kAltarMapY },
        { "Adventure-continue", "AltarMapButton" }, "MainMenuFon|MyMainMenu|Map");
}

TEST_F(SampleFirstStoneButtonTest, OnePressOnBackThroughTheWindowThatSendsThePlayerOnReachesTheMenu)
{
    ExpectOnePressLeaves("Adventure-continue", { kAltarBackX, kAltarMapY }, { "Adventure-continue" },
        "MainMenuFon|MyMainMenu");
}

// The altar level's widget, once its layer is built.
PrepareAltarLevel* TheAltarLevel()
{
    return WidgetOf<PrepareAltarLevel>("PrepareAltarLevel", "GameField");
}

// The artefacts placed on the altar level, as their cells say.
std::set<std::string> PlacedOnTheAltar(const PrepareAltarLevel& level)
{
    std::set<std::string> placed;
    for (const ArtefactPanel::CellPtr& cell : level.GetArtefactPanel().GetCells()) {
        if (cell->GetState() == ISpyArtefactAssembled::Placed) {
            placed.insert(cell->GetArtefactId());
        }
    }
    return placed;
}

// The player's record at the altar level of a finished campaign, with
// those artefacts already on the altar.
void PlaceAtTheAltarLevel(PlayerInfo& player, const std::set<std::string>& used)
{
    player.stage = 1;
    player.level = 1;
    player.number = 1;
    player.cycle = 2;
    player.currentGameType = "PrepareAltarLevel";
    player.usedArtefacts = used;
}

// A tutorial window on top, noted when it comes.
void NoteTutorialWindow(const std::string& top, std::vector<std::string>& windows)
{
    if (top.rfind("Train-", 0) == 0 && (windows.empty() || windows.back() != top)) {
        windows.push_back(top);
    }
}

// A player of the altar level.
class AltarLevelPlayerFrame : public RoadFrame {
public:
    int drops = 0;

protected:
    // On the level in play with its panel in place, the first artefact still
    // in its cell is picked and, once carried, dropped on its slot; the next
    // once the slot before has played its actions.
    void PlaceNextArtefact(PrepareAltarLevel& level)
    {
        ISpyRegionList* slots = level.GetRegions();
        if (level.GetLevelState() != PrepareAltarLevel::StatePlay || level.GetPanelSlideX() != 0.0f
            || slots == nullptr || slots->IsCurrentRunning()) {
            return;
        }
        ArtefactPanel& panel = level.GetArtefactPanel();
        if (panel.IsCarrying()) {
            if (const ISpyRegion* slot = slots->FindByArtefact(panel.GetCurrentArtefactId())) {
                const Point at = slot->GetCentre();
                Click(at.x, 600 - at.y);
                ++drops;
            }
            return;
        }
        for (const ArtefactPanel::CellPtr& cell : panel.GetCells()) {
            if (cell->GetState() == ISpyArtefactAssembled::Shown) {
                const Point at = cell->GetPosition() + Point(10, 10);
                Click(at.x, 600 - at.y);
                return;
            }
        }
    }

    // On the altar screen after the level's end: notes the falling stone,
    // then, once the credits roll and take a click, the lit stones and where
    // the player stands. True once all is noted.
    bool WatchTheStone()
    {
        const PrepareAltarEffects* altar = TheAltar();
        if (Core::screen.getMainLayerName() != "Altar" || altar == nullptr) {
            return false;
        }
        if (altar->newArtefactPhase != 0) {
            fell = fell || altar->newStone.moving != 0;
            fallingStone = altar->newStone.number;
            return false;
        }
        if (!fell || altar->creditsRunning == 0 || altar->creditsClickDelay >= 0.0f) {
            return false;
        }
        litStones = altar->stoneCount;
        creditsRolling = true;
        stackAtTheAltar = StackNames();
        typeAtTheAltar = gameInfo.GetCurrentGameType();
        progressAtTheAltar = "Stage " + std::to_string(gameInfo.getStage()) + ", round "
            + std::to_string(gameInfo.getRound()) + ", cycle " + std::to_string(gameInfo.getCycle());
        return true;
    }

public:
    // The level's end brought the altar screen over the map, where the
    // seventh stone fell and the credits rolled.
    void ExpectTheSeventhStoneFell() const
    {
        EXPECT_TRUE(fell) << "no stone fell";
        EXPECT_EQ(fallingStone, 6);
        EXPECT_EQ(litStones, 7);
        EXPECT_TRUE(creditsRolling);
        EXPECT_EQ(stackAtTheAltar, "MainMenuFon|MyMainMenu|Map|Altar");
        EXPECT_EQ(typeAtTheAltar, "Map") << "the level's end lets the next journey's levels open";
        EXPECT_EQ(progressAtTheAltar, "Stage 1, round 1, cycle 2");
    }

    bool fell = false;
    int fallingStone = -1;
    int litStones = -1;
    bool creditsRolling = false;
    std::string stackAtTheAltar;
    std::string typeAtTheAltar;
    std::string progressAtTheAltar;
};

// A player at the last round of the seventh country wins it: the level's
// statistics' OK goes on to the map, over which the altar level opens with the first
// visit's windows, each closed by its OK. The player then picks each
// artefact from its cell and drops it on its slot; the altar lights up, the
// amulet rises and charges, and the finish window's OK ends the level. The
// altar screen comes over the map, where the seventh stone falls and the
// final credits roll; a click on them ends the campaign on the hi-score
// table over the main menu, whose OK leaves the player on the menu.
class AltarLevelRoadFrame : public AltarLevelPlayerFrame {
public:
    void DrawScreen() override
    {
        StartedFrame::DrawScreen();
        if (GivesUp() || !input.empty()) {
            return;
        }
        const std::string top = Core::screen.getMainLayerName();
        switch (step) {
        case Step::Menu:
            if (WinTheLastRoundOf(7)) {
                step = Step::AltarLevel;
            }
            break;
        case Step::AltarLevel:
            if (PassStatistics(top, true)) {
                break;
            }
            if (top == "Altar") {
                step = Step::Altar;
            } else {
                PlayAltarLevel(top);
            }
            break;
        case Step::Altar:
            if (WatchTheStone()) {
                Click(400, 300);
                step = Step::Leaving;
            }
            break;
        case Step::Leaving:
            if (top == "HiScores") {
                if (stackUnderTheTable.empty() && LeaveTheHiScores()) {
                    stackUnderTheTable = StackNames();
                }
            } else if (OnTheMenu() && !stackUnderTheTable.empty()) {
                backOnTheMenu = true;
                GetApplication()->CloseWindow();
            }
            break;
        }
    }

    std::string stackAtTheLevel;
    std::string typeAtTheLevel;
    std::vector<std::string> windows; // the level's windows, as they came on top
    bool allPlacedBeforeTheFinish = false;
    int amuletStateAtTheFinish = -1;
    std::set<std::string> usedAtTheFinish;
    std::string stackUnderTheTable; // the layers once the hi-scores stand
    bool backOnTheMenu = false;

private:
    void PlayAltarLevel(const std::string& top)
    {
        PrepareAltarLevel* level = TheAltarLevel();
        if (level == nullptr) {
            return;
        }
        if (top == "PrepareAltarLevel") {
            if (stackAtTheLevel.empty()) {
                stackAtTheLevel = StackNames();
                typeAtTheLevel = gameInfo.GetCurrentGameType();
            }
            PlaceNextArtefact(*level);
            return;
        }
        if (top.rfind("Train-Prepare-", 0) != 0 && top != "Train-you-win") {
            return;
        }
        if (windows.empty() || windows.back() != top) {
            windows.push_back(top);
            if (top == "Train-Prepare-Finish") {
                allPlacedBeforeTheFinish = level->GetLevelState() == PrepareAltarLevel::StateAllPlaced;
                amuletStateAtTheFinish = level->GetAmulet().state;
                usedAtTheFinish = gameInfo.GetUsedArtefacts();
            }
        }
        ClickTheWindowOk(top);
    }

    enum class Step { Menu, AltarLevel, Altar, Leaving };
    Step step = Step::Menu;
};

class SampleAltarLevelTest : public SampleLevelTest {
};

TEST_F(SampleAltarLevelTest, TheSeventhCountryOpensTheAltarLevelWhoseEndLetsTheLastStoneFallAndTheCreditsRoll)
{
    AltarLevelRoadFrame frame;
    // The seventh stage's sample names three artefacts for the map panel's
    // eight cells, which the panel says.
    allowedErrors = { "artefacts for 8 cells" };
    Play(frame, [&frame] {
        EXPECT_TRUE(frame.statistics.shown) << "the round's end showed no statistics";
        EXPECT_EQ(frame.stackAtTheLevel, "MainMenuFon|MyMainMenu|Map|PrepareAltarLevel");
        EXPECT_EQ(frame.typeAtTheLevel, "PrepareAltarLevel");
        EXPECT_EQ(frame.windows,
            (std::vector<std::string> { "Train-Prepare-Hello", "Train-Prepare-Items", "Train-Prepare-Slots",
                "Train-Prepare-Finish" }));
        EXPECT_EQ(frame.drops, 2) << "each artefact on its slot at the first drop";
        EXPECT_TRUE(frame.allPlacedBeforeTheFinish);
        EXPECT_EQ(frame.amuletStateAtTheFinish, Amulet::Complete);
        EXPECT_EQ(frame.usedAtTheFinish, (std::set<std::string> { "A1_1", "AltarStone" }));
        frame.ExpectTheSeventhStoneFell();
        EXPECT_EQ(frame.stackUnderTheTable, "MainMenuFon|MyMainMenu|HiScores")
            << "the credits' click ends the campaign on the hi-scores over the main menu";
        EXPECT_TRUE(frame.backOnTheMenu) << "the table's OK leaves the player on the main menu";
    });
}

// A player saved at the altar level with the stone in its slot: "New game"
// and the map's "play" open the level again, without its windows and with
// the stone placed; Esc goes back to the map, whose "play" opens it again,
// and the panel's menu button goes back once more. The map's "play" then
// opens it a third time, where the player drops the other artefact on its
// slot and closes the finish window; the altar screen comes over the map
// and the seventh stone falls.
class AltarLevelReturnFrame : public AltarLevelPlayerFrame {
public:
    struct Visit {
        std::string stack;
        int state = -1;
        int tutorialState = -1;
        std::set<std::string> placed;
        bool backOnTheMap = false;
        std::string typeOnTheMap;
    };

    void DrawScreen() override
    {
        StartedFrame::DrawScreen();
        if (GivesUp() || !input.empty()) {
            return;
        }
        const std::string top = Core::screen.getMainLayerName();
        NoteTutorialWindow(top, windows);
        switch (step) {
        case Step::Menu:
            if (MenuTakesPresses()) {
                PlaceAtTheAltarLevel(gameInfo.GetPlayerInfo(gameInfo.getName()), { "AltarStone" });
            }
            if (PlayFromTheMenu()) {
                step = Step::Level;
            }
            break;
        case Step::Level: {
            PrepareAltarLevel* level = TheAltarLevel();
            if (top != "PrepareAltarLevel" || level == nullptr || level->GetPanelSlideX() != 0.0f) {
                break;
            }
            Visit visit;
            visit.stack = StackNames();
            visit.state = level->GetLevelState();
            visit.tutorialState = level->GetTutorialState();
            visit.placed = PlacedOnTheAltar(*level);
            visits.push_back(visit);
            if (visits.size() == 3) {
                step = Step::Finish;
                break;
            }
            if (visits.size() == 1) {
                using Platform::WindowMessage;
                input.push_back(WindowMessage(WindowMessage::KeyDown, 27));
                input.push_back(WindowMessage(WindowMessage::Char, 27));
                input.push_back(WindowMessage(WindowMessage::KeyUp, 27));
            } else {
                const Rect button = level->GetAltarPanel().GetMenuButton().GetHitRect();
                Click(button.x + button.width / 2, 600 - (button.y + button.height / 2));
            }
            step = Step::Leaving;
            break;
        }
        case Step::Leaving:
            if (MapTakesPresses() && Core::screen.GetLayers().size() == 3) {
                visits.back().backOnTheMap = true;
                visits.back().typeOnTheMap = gameInfo.GetCurrentGameType();
                if (PlayFromTheMap()) {
                    step = Step::Level;
                }
            }
            break;
        case Step::Finish:
            FinishTheLevel(top);
            break;
        case Step::Altar:
            if (WatchTheStone()) {
                GetApplication()->CloseWindow();
            }
            break;
        }
    }

    std::vector<Visit> visits;
    std::vector<std::string> windows; // the level's windows, as they came on top
    bool allPlacedBeforeTheFinish = false;
    std::set<std::string> usedAtTheFinish;

private:
    enum class Step { Menu, Level, Leaving, Finish, Altar };

    void FinishTheLevel(const std::string& top)
    {
        PrepareAltarLevel* level = TheAltarLevel();
        if (top == "Altar") {
            step = Step::Altar;
        } else if (level == nullptr) {
            return;
        } else if (top == "PrepareAltarLevel") {
            PlaceNextArtefact(*level);
        } else if (top == "Train-Prepare-Finish") {
            if (usedAtTheFinish.empty()) {
                allPlacedBeforeTheFinish = level->GetLevelState() == PrepareAltarLevel::StateAllPlaced;
                usedAtTheFinish = gameInfo.GetUsedArtefacts();
            }
            ClickTheWindowOk(top);
        }
    }

    Step step = Step::Menu;
};

class SampleAltarLevelReturnTest : public SampleLevelTest {
};

TEST_F(SampleAltarLevelReturnTest, MenuAndEscGoBackToTheMapWhosePlayOpensTheAltarLevelAgainToBePlayedToItsEnd)
{
    AltarLevelReturnFrame frame;
    Play(frame, [&frame] {
        ASSERT_EQ(frame.visits.size(), 3u);
        for (size_t i = 0; i < frame.visits.size(); ++i) {
            const AltarLevelReturnFrame::Visit& visit = frame.visits[i];
            EXPECT_EQ(visit.stack, "MainMenuFon|MyMainMenu|Map|PrepareAltarLevel");
            EXPECT_EQ(visit.state, PrepareAltarLevel::StatePlay) << "a returning player plays at once";
            EXPECT_EQ(visit.tutorialState, 7);
            EXPECT_EQ(visit.placed, std::set<std::string> { "AltarStone" }) << "visit " << i;
            if (i == 2) {
                break; // played to its end
            }
            EXPECT_TRUE(visit.backOnTheMap);
            EXPECT_EQ(visit.typeOnTheMap, "PrepareAltarLevel") << "the map's play opens the altar level again";
        }
        EXPECT_EQ(frame.windows, std::vector<std::string> { "Train-Prepare-Finish" })
            << "no tutorial for a returning player, only the finish window";
        EXPECT_EQ(frame.drops, 1) << "the other artefact on its slot at the first drop";
        EXPECT_TRUE(frame.allPlacedBeforeTheFinish);
        EXPECT_EQ(frame.usedAtTheFinish, (std::set<std::string> { "A1_1", "AltarStone" }));
        frame.ExpectTheSeventhStoneFell();
    });
}

// A player on the altar level's first visit closes its first windows by
// their OK and then waits: the tip to pick up an artefact comes, pointing at
// the training artefact's cell. The player clicks the artefact there, moves
// the pointer to the glowing slot the next tip names and clicks it: a click
// and a click place the artefact as a drag does.
class AltarTipsClickFrame : public RoadFrame {
public:
    void DrawScreen() override
    {
        StartedFrame::DrawScreen();
        if (GivesUp() || !input.empty()) {
            return;
        }
        // A hand's pointer: each of its moves, presses and releases in a
        // frame of its own.
        if (!m_hand.empty()) {
            input.push_back(m_hand.front());
            m_hand.pop_front();
            return;
        }
        const std::string top = Core::screen.getMainLayerName();
        NoteTutorialWindow(top, windows);
        if (step == Step::Menu) {
            if (MenuTakesPresses()) {
                PlaceAtTheAltarLevel(gameInfo.GetPlayerInfo(gameInfo.getName()), {});
            }
            step = PlayFromTheMenu() ? Step::Tips : Step::Menu;
        } else if (step == Step::Tips) {
            Answer(top);
        } else if (top == "PrepareAltarLevel" || ++m_waited > kPatience) {
            // The use tip goes once the artefact lies in its slot.
            GetApplication()->CloseWindow();
        }
    }

    std::vector<std::string> windows; // the level's windows, as they came on top
    std::string trainingArtefact;
    bool carriedAfterTheClick = false;
    std::set<std::string> placedAfterTheSlotsClick;
    int slotClicks = 0;

private:
    // Frames of 0.05 s: long enough for a window to shrink away.
    static constexpr int kPatience = 40;

    void Answer(const std::string& top)
    {
        PrepareAltarLevel* level = TheAltarLevel();
        if (level == nullptr) {
            return;
        }
        ArtefactPanel& panel = level->GetArtefactPanel();
        if (top == "Train-Prepare-Drag") {
            trainingArtefact = level->GetConstants().GetString("TrainArtefactId");
            const ArtefactPanel::CellPtr cell = panel.FindCell(trainingArtefact);
            if (WindowTakingAClick(top) != nullptr && cell && cell->IsShown() && !m_picked) {
                const Point at = cell->GetDrawPosition() + Point(28, 28);
                HandClick(at.x, 600 - at.y);
                m_picked = true;
            }
        } else if (top == "Train-Prepare-Use") {
            carriedAfterTheClick = carriedAfterTheClick || panel.IsCarrying();
            const ISpyRegion* slot = level->GetRegions() != nullptr && panel.IsCarrying()
                ? level->GetRegions()->FindByArtefact(panel.GetCurrentArtefactId())
                : nullptr;
            if (WindowTakingAClick(top) == nullptr || slot == nullptr || slotClicks > 0) {
                return;
            }
            // The pointer travels from the panel to the slot before the click.
            const Point at = slot->GetCentre();
            using Platform::WindowMessage;
            m_hand.push_back(WindowMessage(WindowMessage::MouseMove, 0, (at.x + 600) / 2, 600 - at.y));
            HandClick(at.x, 600 - at.y);
            ++slotClicks;
        } else if (top != "PrepareAltarLevel") {
            ClickTheWindowOk(top);
        } else if (slotClicks > 0) {
            placedAfterTheSlotsClick = PlacedOnTheAltar(*level);
            step = Step::Placed;
        }
        if (slotClicks > 0 && top == "Train-Prepare-Use" && ++m_waited > kPatience) {
            // The click was not taken: the tip would stand for good.
            placedAfterTheSlotsClick = PlacedOnTheAltar(*level);
            GetApplication()->CloseWindow();
        }
    }

    void HandClick(int x, int y)
    {
        using Platform::WindowMessage;
        for (const WindowMessage::Type type :
            { WindowMessage::MouseMove, WindowMessage::LeftButtonDown, WindowMessage::LeftButtonUp }) {
            m_hand.push_back(WindowMessage(type, 0, x, y));
        }
    }

    enum class Step { Menu, Tips, Placed };
    Step step = Step::Menu;
    std::deque<Platform::WindowMessage> m_hand;
    bool m_picked = false;
    int m_waited = 0;
};

class SampleAltarTipsTest : public SampleLevelTest {
};

TEST_F(SampleAltarTipsTest, AClickOnTheTrainingArtefactAndAClickOnItsGlowingSlotPlaceIt)
{
    gameSecondsPerFrame = 0.05; // a click's press and release some frames apart
    AltarTipsClickFrame frame;
    Play(frame, [&frame] {
        EXPECT_EQ(frame.windows,
            (std::vector<std::string> { "Train-Prepare-Hello", "Train-Prepare-Items", "Train-Prepare-Slots",
                "Train-Prepare-Drag", "Train-Prepare-Use" }));
        EXPECT_TRUE(frame.carriedAfterTheClick) << "the click on the cell picked the artefact up";
        EXPECT_EQ(frame.slotClicks, 1);
        EXPECT_EQ(frame.placedAfterTheSlotsClick, std::set<std::string> { frame.trainingArtefact })
            << "the click on its slot placed it";
    });
}

// The old menu scene in the running program, before the intro opens it: the
// scripts show its layer over the main menu; the town stands in the window,
// the intro's storm darkens it, a dive covers it with water and the altar
// view comes up below. The back buffer is read at each of these views.
class OldMenuFrame : public PlayerFrame {
public:
    static constexpr int kColumns = 6;
    static constexpr int kRows = 5;

    void DrawScreen() override
    {
        StartedFrame::DrawScreen();
        if (GivesUp()) {
            return;
        }
        const std::string top = Core::screen.getMainLayerName();
        if (step == 0) {
            if (MenuTakesPresses()) {
                Script::DoString("ShowOldMenuScene()");
                step = 1;
            }
            return;
        }
        scene = WidgetOf<MainMenuFonOld>("MainMenuFonOld", "MainMenuFonOld");
        if (scene == nullptr || top != "MainMenuFonOld") {
            return;
        }
        ++sceneDraws;
        if (step == 1 && sceneDraws == 5) {
            town = ReadGrid();
            // The intro's storm, as the intro brings it.
            MultIntroRunning = true;
            scene->AcceptMessage(Message("StartMult"));
            scene->AcceptMessage(Message("MultStorm"));
            step = 2;
        } else if (step == 2 && scene->storm >= 0.7f) {
            storm = ReadGrid();
            stormReached = scene->storm;
            MultIntroRunning = false;
            scene->AcceptMessage(Message("EndMult"));
            scene->AcceptMessage(Message("NaDno"));
            step = 3;
        } else if (step == 3 && scene->moving && scene->scroll == 625.0f && scene->pos > 2000.0f) {
            dive = ReadGrid();
            step = 4;
        } else if (step == 4 && !scene->moving) {
            step = 5;
            altarDraws = sceneDraws;
        } else if (step == 5 && sceneDraws >= altarDraws + 5 && !SliderRunning()) {
            // The altar menu's slider has brought the frame in and ended:
            // nothing of this scene is left in the kernel for the next run.
            altar = ReadGrid();
            altarScroll = scene->scroll;
            GetApplication()->CloseWindow();
        }
    }

    static bool SliderRunning()
    {
        if (Core::kernel.IsPendingAdded()) {
            return true;
        }
        for (IController* controller : Core::kernel.GetActiveControllers()) {
            if (dynamic_cast<MenuPushSlider*>(controller) != nullptr) {
                return true;
            }
        }
        return false;
    }

    static std::vector<Rgb> ReadGrid()
    {
        std::vector<Rgb> grid;
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                grid.push_back(ReadingFrame::ReadPixel(40 + column * 140, 30 + row * 130));
            }
        }
        return grid;
    }

    static int Brightness(const std::vector<Rgb>& grid)
    {
        int sum = 0;
        for (const Rgb& pixel : grid) {
            sum += pixel.r + pixel.g + pixel.b;
        }
        return sum;
    }

    static size_t Differing(const std::vector<Rgb>& a, const std::vector<Rgb>& b)
    {
        size_t count = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
            count += a[i] == b[i] ? 0 : 1;
        }
        return count;
    }

    MainMenuFonOld* scene = nullptr;
    int step = 0;
    int sceneDraws = 0;
    int altarDraws = 0;
    float stormReached = 0.0f;
    float altarScroll = 0.0f;
    std::vector<Rgb> town;
    std::vector<Rgb> storm;
    std::vector<Rgb> dive;
    std::vector<Rgb> altar;
};

class SampleOldMenuTest : public SampleLevelTest {
protected:
    void TearDown() override
    {
        MultIntroRunning = false;
        rain.frozen = false;
        SampleLevelTest::TearDown();
    }
};

TEST_F(SampleOldMenuTest, TheOldMenuSceneShowsTheTownItsStormTheDiveAndTheAltar)
{
    OldMenuFrame frame;
    Play(frame, [&frame] {
        ASSERT_EQ(frame.step, 5) << "the scene did not reach the altar";
        const size_t points = OldMenuFrame::kColumns * OldMenuFrame::kRows;
        for (const auto* grid : { &frame.town, &frame.storm, &frame.dive, &frame.altar }) {
            ASSERT_EQ(grid->size(), points);
            for (const Rgb& pixel : *grid) {
                EXPECT_NE(pixel.r, -1);
            }
        }
        EXPECT_GT(OldMenuFrame::Differing(frame.town, std::vector<Rgb>(points, frame.town[0])), points / 2)
            << "the town view is a picture, not one colour";
        EXPECT_GE(frame.stormReached, 0.7f);
        EXPECT_LT(OldMenuFrame::Brightness(frame.storm), OldMenuFrame::Brightness(frame.town) * 4 / 5)
            << "the storm darkens the town";
        EXPECT_GE(OldMenuFrame::Differing(frame.dive, frame.town), points / 2) << "the dive's water covers the town";
        EXPECT_FLOAT_EQ(frame.altarScroll, 1250.0f);
        EXPECT_GE(OldMenuFrame::Differing(frame.altar, frame.town), points / 2) << "the altar view below the town";
        EXPECT_GE(OldMenuFrame::Differing(frame.altar, frame.dive), points / 2);
    });
}

// The game program, run in a copy of the built data folder with a local
// start script that shows the title screen, lets a few frames pass (the
// developer overlay asks for the current layer once a frame) and closes the
// game.
TEST(GameProgramRunTest, ALocalStartScriptShowsAScreenAndClosesTheGameWhichSavesItsState)
{
    TempFolder root;
    const std::string game = root / "game";
    std::filesystem::copy(TestPaths::BuiltDataFolder(), game, std::filesystem::copy_options::recursive);
    // The more-games pages read their offers from the branding folder beside
    // the data folder.
    const std::filesystem::path branding
        = std::filesystem::path(TestPaths::BuiltDataFolder()).parent_path() / "screenbranding";
    std::filesystem::copy(branding, root / "screenbranding", std::filesystem::copy_options::recursive);
    // Developer mode, for the overlay.
    const std::string defaults = ReadWholeFile(game + "/GameInfoDefault.xml");
    const size_t dev = defaults.find("dev=\"false\"");
    ASSERT_NE(dev, std::string::npos);
    WriteWholeFile(game + "/GameInfoDefault.xml", defaults.substr(0, dev) + "dev=\"true\"" + defaults.substr(dev + 11));
    WriteWholeFile(game + "/start_local.lua", R"lua(
LoadResource("Screens.xml")
LoadResource("Shop.xml")
LoadResource("LevelControls.xml")
LoadResource("Countries.xml")
LoadResource("MenuScene.xml")
LoadResource("Credits.xml")
LoadResource("Map.xml")
LoadResource("MenuSceneOld.xml")
LoadResource("MainMenu.xml")
LoadResource("Mult.xml")
LoadResource("AltarLevel.xml")
LoadParticles("Particles.xml")
LoadEffectsGroup("Particles.xml", "Common")
LoadResource("StartScreens.xml")
LoadEffects("Effects.xml")
LoadEffects("CountryEffects.xml")
LoadEffects("OldMenuEffects.xml")
GUI:LoadText("Text.xml")
GUI:LoadText("CreditsText.xml")
GUI:LoadText("TextOldMenu.xml")
GUI:LoadText("TextMult.xml")
GUI:LoadText("TextAltarLevel.xml")
GUI:LoadLayers("Layers.xml")
UploadResourceGroup("Title")
Screen:pushLayer(GUI:getLayer("Title"))
local frames = 0
function getCurrentLayer()
    frames = frames + 1
    if frames == 5 then
        CloseApplication()
    end
    return Screen:getMainLayerName()
end
)lua");
    EnvironmentGuard runtime("XDG_RUNTIME_DIR", root.Path());
    EnvironmentGuard dataHome("XDG_DATA_HOME", root / "data");

    TestSupport::ProcessOptions options;
    options.folder = game;
    options.errorFile = root / "errors.txt";
    TestSupport::ScopedChild program(TestSupport::StartProcess(TestPaths::GameProgram(), { "aquenor" }, options));
    ASSERT_EQ(program.Wait(std::chrono::seconds(120)), std::optional<int>(0)) << ReadWholeFile(root / "errors.txt");

    const std::string folder = root / "data/Quorvane Entertainment/Aquenor Qir/";
    const std::string log = ReadWholeFile(folder + "Log/log.htm");
    const size_t start = log.find("Application start!");
    const size_t shutdown = log.find("Application shutdown!");
    ASSERT_NE(start, std::string::npos) << log;
    ASSERT_NE(shutdown, std::string::npos) << log;
    EXPECT_LT(start, shutdown);
    const std::vector<std::string> errors = ErrorLinesOf(log.substr(start));
    EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, the first: " << errors.front();

    // Saved at shut-down over the copy the start seeded, which is kept.
    EXPECT_TRUE(FileExists(folder + "GameInfo.xml.bak"));
    tinyxml2::XMLDocument saved;
    ASSERT_EQ(saved.LoadFile((folder + "GameInfo.xml").c_str()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* savedOptions = saved.RootElement()->FirstChildElement("Options");
    ASSERT_NE(savedOptions, nullptr);
    EXPECT_STREQ(saved.RootElement()->Name(), "GameInfo");
    EXPECT_TRUE(savedOptions->BoolAttribute("dev"));
    EXPECT_EQ(savedOptions->IntAttribute("customCursor"), 1);
}

// The player opens the store from the map without coins: the offer says
// they fall short and leads to the treasure, whose "Back" returns. With
// coins the player then presses the large offer of
// bombs, confirms it and watches the bombs land in the bonus panel, then
// closes the game.
class StoreFrame : public RoadFrame {
public:
    static constexpr int kCoins = 1000;
    static constexpr int kBomb = 1;

    void DrawScreen() override
    {
        StartedFrame::DrawScreen();
        if (GivesUp() || !input.empty()) {
            return;
        }
        const std::string top = Core::screen.getMainLayerName();
        switch (step) {
        case Step::Title:
            if (ClickOnTheMap(kMapStoreX, kMapPlayY)) {
                gameInfo.setMoney(0);
                bombsBefore = gameInfo.getBonusQirCount(kBomb);
                step = Step::Short;
            }
            break;
        case Step::Short:
            // Without coins the offer says they are short, and points to the
            // treasure, whose "Back" returns to the store.
            if (PressTheFirstOffer(top)) {
                step = Step::NoMoney;
            }
            break;
        case Step::NoMoney:
            if (top == "StoreNoMoney") {
                ClickOn("StoreNoMoney", "Treasure");
                step = Step::Treasure;
            }
            break;
        case Step::Treasure:
            if (top == "Treasure") {
                treasureShown = true;
                ClickOn("Treasure", "Back");
                gameInfo.setMoney(kCoins);
                step = Step::Store;
            }
            break;
        case Step::Store:
            if (PressTheFirstOffer(top)) {
                price = Store()->GetOptions().front()->price;
                count = Store()->GetOptions().front()->count;
                step = Step::Confirm;
            }
            break;
        case Step::Confirm:
            if (top == "StoreConfirm") {
                ClickOn("StoreConfirm", "Yes");
                step = Step::Flying;
            }
            break;
        case Step::Flying:
            if (top == "Store" && step == Step::Flying) {
                coinsAfterPurchase = gameInfo.GetActivePlayerCoins();
                if (coinsAfterPurchase != kCoins && shownAtPurchase < 0) {
                    shownAtPurchase = GUI::BonusPanel::counts.at(kBomb);
                }
                if (shownAtPurchase >= 0 && GUI::BonusPanel::counts.at(kBomb) > shownAtPurchase) {
                    shownAfterLanding = GUI::BonusPanel::counts.at(kBomb);
                    GetApplication()->CloseWindow();
                }
            }
            break;
        }
    }

    enum class Step { Title, Short, NoMoney, Treasure, Store, Confirm, Flying };
    Step step = Step::Title;
    bool treasureShown = false;
    int bombsBefore = -1;
    int price = 0;
    int count = 0;
    int coinsAfterPurchase = -1;
    int shownAtPurchase = -1;
    int shownAfterLanding = -1;

private:
    // The first offer, once the store stands on top with its offers; true
    // when it was pressed.
    bool PressTheFirstOffer(const std::string& top)
    {
        if (top != "Store" || Store() == nullptr || Store()->GetOptions().empty()) {
            return false;
        }
        const StoreOption& offer = *Store()->GetOptions().front();
        const Point centre = offer.position + offer.button->GetPosition();
        Click(centre.x, 600 - centre.y);
        return true;
    }
    static StoreWidget* Store()
    {
        return WidgetOf<StoreWidget>("Store", "Store");
    }
};

class SampleStoreTest : public SampleLevelTest {
};

TEST_F(SampleStoreTest, ThePlayerBuysBombsWhichLandInThePanelAndStayAfterTheSave)
{
    StoreFrame frame;
    Play(frame, [&frame] {
        ASSERT_EQ(frame.step, StoreFrame::Step::Flying);
        EXPECT_TRUE(frame.treasureShown) << "the coins that fell short did not lead to the treasure";
        EXPECT_EQ(frame.coinsAfterPurchase, StoreFrame::kCoins - frame.price);
        EXPECT_GT(frame.count, 0);
        // The counters hold the bonuses at once; the panel shows them when
        // they land.
        EXPECT_EQ(gameInfo.getBonusQirCount(StoreFrame::kBomb), frame.bombsBefore + frame.count);
        EXPECT_EQ(frame.shownAfterLanding, frame.shownAtPurchase + frame.count);
    });
    gameInfo.LoadGameState();
    EXPECT_EQ(gameInfo.GetActivePlayerCoins(), StoreFrame::kCoins - frame.price);
    EXPECT_EQ(gameInfo.getBonusQirCount(StoreFrame::kBomb), frame.bombsBefore + frame.count);
}

// The game as the screensaver, on a stage background the player has
// reached: it ends on a key press, or on the fourth large move of the mouse.
class ScreensaverEndFrame : public PlayerFrame {
public:
    void DrawScreen() override
    {
        StartedFrame::DrawScreen();
        if (GivesUp()) {
            gaveUp = true;
            return;
        }
        if (!input.empty()) {
            return;
        }
        const std::string top = Core::screen.getMainLayerName();
        if (top.rfind("StageLayer_", 0) != 0) {
            return;
        }
        using Platform::WindowMessage;
        ++stageFrames;
        if (byKey) {
            if (stageFrames == 10) {
                input.push_back(WindowMessage(WindowMessage::KeyDown, 32));
                input.push_back(WindowMessage(WindowMessage::Char, 32));
                input.push_back(WindowMessage(WindowMessage::KeyUp, 32));
                signalled = true;
            }
        } else if (stageFrames % 10 == 0 && moves < 4) {
            // Large moves, each 100 points from the last.
            ++moves;
            input.push_back(WindowMessage(WindowMessage::MouseMove, 0, 100 + 100 * moves, 300));
            signalled = moves == 4;
        }
        if (!signalled) {
            framesBeforeSignal = stageFrames;
        }
    }

    bool GivenUp() const { return gaveUp; }

    bool byKey = true;
    bool gaveUp = false;
    int stageFrames = 0;
    int moves = 0;
    bool signalled = false;
    int framesBeforeSignal = 0;
};

class SampleScreensaverEndTest : public SampleLevelTest {
protected:
    void SetUp() override
    {
        SampleLevelTest::SetUp();
        gameInfo.isScreensaver = true;
        gameInfo.profiles.clear();
        PlayerInfo saver("Saver");
        saver.stage = 2;
        gameInfo.profiles.emplace("Saver", saver);
        gameInfo.activePlayerName = "Saver";
        gameInfo.ResetPlayerLookup();
        for (int i = 0; i < kStageCount; ++i) {
            gameInfo.ssOptions.backgroundEnabled[i] = i < 2;
        }
    }
    void TearDown() override
    {
        gameInfo.isScreensaver = false;
        SampleLevelTest::TearDown();
    }
};

TEST_F(SampleScreensaverEndTest, AKeyPressEndsTheScreensaver)
{
    ScreensaverEndFrame frame;
    Play(frame, [&frame] {
        EXPECT_TRUE(frame.signalled);
        EXPECT_FALSE(frame.GivenUp());
    });
}

TEST_F(SampleScreensaverEndTest, TheFourthLargeMouseMoveEndsTheScreensaver)
{
    ScreensaverEndFrame frame;
    frame.byKey = false;
    Play(frame, [&frame] {
        EXPECT_EQ(frame.moves, 4);
        EXPECT_TRUE(frame.signalled);
        // The three moves before it left the screensaver running.
        EXPECT_GE(frame.framesBeforeSignal, 39);
        EXPECT_FALSE(frame.GivenUp());
    });
}

// A player who opens the second campaign from the map's "quest": the row of
// bonus boxes slides to the first box, which unlocks; a click on it shows
// its levels, whose first visit scrolls by itself; a click on the first
// level opens it in the first stage's layer over the map, in place of the
// screens that led there, with "Ready". There the "+" beside the empty
// swap slot opens the store, where the player, who has coins, buys "Two
// swaps"; its "Back" returns to the level, whose slot then holds them, and
// a click on the slot takes one up. The level won, its statistics are
// passed and the game is back on the map, where the window closes.
class BonusRoadFrame : public RoadFrame {
public:
    static constexpr int kCoins = 4700;
    static constexpr size_t kTwoSwaps = 3;

    void DrawScreen() override
    {
        StartedFrame::DrawScreen();
        if (GivesUp() || !input.empty()) {
            return;
        }
        const std::string top = Core::screen.getMainLayerName();
        switch (step) {
        case Step::Menu:
            if (!m_newGamePressed) {
                m_newGamePressed = ClickOnTheMenu("NewGame");
            } else if (!ReadTheHistory() && MapTakesPresses()) {
                Click(kMapQuestX, kMapPlayY);
                step = Step::Boxes;
            }
            break;
        case Step::Boxes:
            if (const auto* boxes = BoxListOnTop();
                boxes != nullptr && BoxesTakeAClick(*boxes)) {
                boxesOpened = boxes->GetBoxes().size();
                firstBox = boxes->GetCurrentBox();
                Click(400, 300);
                step = Step::Levels;
            }
            break;
        case Step::Levels:
            if (auto* levels = LevelListOnTop(); levels != nullptr) {
                introSeen = introSeen || levels->IsIntro();
                const Point row = LevelClick(*levels);
                if (row.x >= 0) {
                    rows = levels->GetRowCount();
                    Click(row.x, row.y);
                    step = Step::Level;
                }
            }
            break;
        case Step::Level:
            if (top == "StageLayer_1" && Field() != nullptr && Field()->levelLoaded) {
                for (const Layer* layer : Core::screen.GetLayers()) {
                    layers.push_back(layer->GetName());
                }
                secondCampaign = Field()->shared.secondCampaign;
                gameType = gameInfo.GetCurrentGameType();
                const RectangleTexture* ready = GUI::LookUpLayerTexture("#ReadyText");
                for (const auto& effect : GameEffectList) {
                    const auto* text = dynamic_cast<const GoText*>(effect.get());
                    readyShown = readyShown || (text != nullptr && ready != nullptr && text->picture == ready);
                }
                gameInfo.setMoney(kCoins);
                step = Step::Plus;
            }
            break;
        case Step::Plus:
            // Once the level is played, past its intro and tutorials.
            if (top == "StageLayer_1" && !CloseTheFieldsTutorial(*Field()) && AtRest(*Field())) {
                swapsBefore = Field()->bonusSlots[BonusSwaper].count;
                const Rect& plus = Field()->addBonusButtons[BonusSwaper]->GetHitRect();
                Click(plus.x + plus.width / 2, 600 - (plus.y + plus.height / 2));
                step = Step::Store;
            }
            break;
        case Step::Store:
            if (StoreWidget* store = top == "Store" ? WidgetOf<StoreWidget>("Store", "Store") : nullptr;
                store != nullptr && store->GetOptions().size() > kTwoSwaps) {
                const StoreOption& offer = *store->GetOptions()[kTwoSwaps];
                price = offer.price;
                const Point centre = offer.position + offer.button->GetPosition();
                Click(centre.x, 600 - centre.y);
                step = Step::Buy;
            }
            break;
        case Step::Buy:
            if (top == "StoreConfirm") {
                ClickOn("StoreConfirm", "Yes");
                step = Step::Back;
            }
            break;
        case Step::Back:
            if (top == "Store" && gameInfo.GetActivePlayerCoins() != kCoins) {
                coinsAfterPurchase = gameInfo.GetActivePlayerCoins();
                ClickOn("Store", "Back");
                step = Step::Slot;
            }
            break;
        case Step::Slot:
            if (top == "StageLayer_1") {
                const BonusSlot& slot = Field()->bonusSlots[BonusSwaper];
                swapsInTheSlot = slot.count;
                // An empty slot would open the store again.
                if (slot.count > 0) {
                    ClickOnScreen(Point(slot.x + slot.size / 2, slot.y + slot.size / 2));
                }
                step = Step::TakeUp;
            }
            break;
        case Step::TakeUp:
            swapTakenUp = Field()->carryingBonus && Field()->carriedBonus == BonusSwaper;
            Field()->AcceptMessage(Message("Complete"));
            step = Step::End;
            break;
        case Step::End:
            if (PassStatistics(top, true)) {
                break;
            }
            if (statistics.shown && MapTakesPresses()) {
                backOnTheMap = true;
                GetApplication()->CloseWindow();
                step = Step::Done;
            }
            break;
        case Step::Done:
            break;
        }
    }

    enum class Step { Menu, Boxes, Levels, Level, Plus, Store, Buy, Back, Slot, TakeUp, End, Done };
    Step step = Step::Menu;
    bool backOnTheMap = false;
    int swapsBefore = -1;
    int price = 0;
    int coinsAfterPurchase = -1;
    int swapsInTheSlot = -1;
    bool swapTakenUp = false;
    size_t boxesOpened = 0;
    int firstBox = -1;
    bool introSeen = false;
    int rows = 0;
    bool secondCampaign = false;
    std::string gameType;
    bool readyShown = false;
    // The screen's layers, bottom first, once the level has loaded.
    std::vector<std::string> layers;

private:
    bool m_newGamePressed = false;
};

class SampleBonusRoadTest : public SampleLevelTest {
};

TEST_F(SampleBonusRoadTest, ThePlayerOpensTheFirstBoxItsLevelsAndABonusLevelThatStartsWithReady)
{
    BonusRoadFrame frame;
    // The sample chests hold two levels each, and so two artefacts, which
    // the panel's layouts of eight and twelve cells leave short.
    allowedErrors = { "artefacts for 8 cells" };
    Play(frame, [&frame] {
        EXPECT_EQ(frame.step, BonusRoadFrame::Step::Done);
        EXPECT_EQ(frame.boxesOpened, 3u);
        EXPECT_EQ(frame.firstBox, 0);
        EXPECT_TRUE(frame.introSeen) << "the first box's first visit";
        EXPECT_EQ(frame.rows, 2);
        EXPECT_TRUE(frame.secondCampaign);
        EXPECT_TRUE(frame.readyShown);
        EXPECT_EQ(
            frame.layers, (std::vector<std::string> { "MainMenuFon", "MyMainMenu", "Map", "StageLayer_1" }))
            << "the level takes the place of the list and the boxes";
        EXPECT_EQ(frame.gameType, "BonusMatch3");
        EXPECT_EQ(gameInfo.GetCurrentGameType(), "LevelList")
            << "the level's end names the second campaign's list as the game to go on with";
        EXPECT_EQ(gameInfo.getBonusStage(), 1);
        EXPECT_EQ(gameInfo.getOpeningBonusBox(), 1) << "the slide opened the first box";
        EXPECT_EQ(frame.statistics.type, 2) << "the second campaign's statistics";
        EXPECT_TRUE(frame.backOnTheMap);
        // The swaps bought from the level arrive in its slot.
        EXPECT_EQ(frame.swapsBefore, 0);
        EXPECT_EQ(frame.price, 450);
        EXPECT_EQ(frame.coinsAfterPurchase, BonusRoadFrame::kCoins - frame.price);
        EXPECT_EQ(frame.swapsInTheSlot, 2);
        EXPECT_TRUE(frame.swapTakenUp) << "a click on the slot takes up a swap";
    });
}

// A player in the fourth country who has won the first chest's first level
// opens its second from the map's "quest", gives it a score of 4321 and
// leaves it: by its "Menu" (the same run goes back to the chest for the
// level) or by closing the game (a second run starts on the saved game and
// goes there from the menu's "New game"). Each time the map shows the
// country's own panel, not the chest's, and the level opened again
// continues where it stood, the row of chests having pointed at the first
// chest's first level on the way.
class BonusLevelLeftFrame : public RoadFrame {
public:
    enum class Road { Menu, Close };

    // `firstRun`: the run that places the player and leaves the level.
    BonusLevelLeftFrame(Road road, bool firstRun) : m_road(road), m_firstRun(firstRun) {}

    static constexpr int kScore = 4321;

    void DrawScreen() override
    {
        StartedFrame::DrawScreen();
        if (GivesUp() || !input.empty()) {
            return;
        }
        const std::string top = Core::screen.getMainLayerName();
        Match3* field = top == "StageLayer_1" ? Field() : nullptr;
        switch (step) {
        case Step::Menu:
            if (MenuTakesPresses()) {
                if (m_firstRun) {
                    PlaceAt(4, 1, 1);
                    // The first chest open, without its slide, and its first
                    // level won.
                    gameInfo.SetNewQirGame(true);
                    PlayerInfo& player = gameInfo.GetPlayerInfo(gameInfo.getName());
                    player.openingBonusBox = 1;
                    player.showOpeningBox = false;
                    gameInfo.SetBonusLevel(1, 1);
                    gameInfo.SetBonusLevelResult(30.0f, 10, "");
                }
                if (ClickOnTheMenu("NewGame")) {
                    step = Step::Map;
                }
            }
            break;
        case Step::Map:
            if (field != nullptr) {
                // The level's "Menu" was taken by a tutorial box over the
                // field: the player closes it and presses "Menu" again.
                if (++m_framesAfterMenu >= kFramesForTheMenu) {
                    step = Step::Level;
                }
                break;
            }
            if (MapTakesPresses()) {
                std::vector<std::string>& panel = panels.emplace_back();
                for (const ArtefactPanel::CellPtr& cell : const_cast<Map*>(TheMap())->GetPanel().GetCells()) {
                    panel.push_back(cell->GetArtefactId());
                }
                Click(kMapQuestX, kMapPlayY);
                step = Step::Boxes;
            }
            break;
        case Step::Boxes:
            if (const auto* boxes = BoxListOnTop(); boxes != nullptr && BoxesTakeAClick(*boxes)) {
                Click(400, 300);
                step = Step::Levels;
            }
            break;
        case Step::Levels:
            if (auto* levels = LevelListOnTop(); levels != nullptr) {
                if (const Point row = LevelClick(*levels, 1); row.x >= 0) {
                    Click(row.x, row.y);
                    step = Step::Level;
                }
            }
            break;
        case Step::Level:
            if (field == nullptr || !field->levelLoaded || CloseTheFieldsTutorial(*field)) {
                break;
            }
            if (m_left) {
                continuedScore = static_cast<int>(field->scoreDisplay.target);
                continuedAtOnce = !field->busy;
                place = { gameInfo.getBonusStage(), gameInfo.getBonusLevel() };
                GetApplication()->CloseWindow();
                step = Step::Done;
            } else if (AtRest(*field)) {
                field->scoreDisplay.Reset(static_cast<float>(kScore));
                m_left = true;
                if (m_road == Road::Menu) {
                    m_framesAfterMenu = 0;
                    LeaveTheLevel();
                    step = Step::Map;
                } else {
                    GetApplication()->CloseWindow();
                    step = Step::Done;
                }
            }
            break;
        case Step::Done:
            break;
        }
    }

    enum class Step { Menu, Map, Boxes, Levels, Level, Done };
    Step step = Step::Menu;
    // The artefacts of the map's panel, each time the map took presses.
    std::vector<std::vector<std::string>> panels;
    int continuedScore = -1;
    bool continuedAtOnce = false;
    std::pair<int, int> place { -1, -1 };

private:
    static constexpr int kFramesForTheMenu = 150;
    const Road m_road;
    const bool m_firstRun;
    // The level was given its score and left, in this run or the last.
    bool m_left = !m_firstRun;
    int m_framesAfterMenu = 0;
};

class SampleBonusLevelLeftTest : public SampleLevelTest {
protected:
    SampleBonusLevelLeftTest()
    {
        // The sample chests hold two levels each, and the countries past the
        // first three artefacts, which the panel's eight cells leave short.
        allowedErrors = { "artefacts for 8 cells" };
    }

    static const std::vector<std::string>& CountryFour()
    {
        static const std::vector<std::string> ids { "A4_1", "A4_2", "A4_3" };
        return ids;
    }

    // The continued level: its score, its first frame already in play, the
    // first chest's second level, and the game type under which the
    // player's record keeps a bonus level's field.
    static void ExpectContinued(const BonusLevelLeftFrame& frame)
    {
        EXPECT_EQ(frame.step, BonusLevelLeftFrame::Step::Done);
        EXPECT_EQ(frame.continuedScore, BonusLevelLeftFrame::kScore) << "the level continued where it stood";
        EXPECT_TRUE(frame.continuedAtOnce) << "a continued level plays no intro";
        EXPECT_EQ(frame.place, std::make_pair(1, 2));
        EXPECT_EQ(gameInfo.GetCurrentGameType(), "BonusMatch3");
    }
};

TEST_F(SampleBonusLevelLeftTest, ABonusLevelLeftByMenuLeavesTheCountrysPanelOnTheMapAndContinuesWhereItStood)
{
    BonusLevelLeftFrame frame(BonusLevelLeftFrame::Road::Menu, true);
    Play(frame, [&frame] {
        ExpectContinued(frame);
        ASSERT_EQ(frame.panels.size(), 2u);
        EXPECT_EQ(frame.panels[0], CountryFour());
        EXPECT_EQ(frame.panels[1], CountryFour()) << "the map after the bonus level's \"Menu\"";
    });
}

TEST_F(SampleBonusLevelLeftTest, ABonusLevelLeftByClosingTheGameContinuesAfterANewStart)
{
    BonusLevelLeftFrame leaving(BonusLevelLeftFrame::Road::Close, true);
    Play(leaving, [&leaving] {
        EXPECT_EQ(leaving.step, BonusLevelLeftFrame::Step::Done);
        ASSERT_EQ(leaving.panels.size(), 1u);
        EXPECT_EQ(leaving.panels[0], CountryFour());
    });
    // The closed game kept the level's field with the player.
    tinyxml2::XMLDocument saved;
    ASSERT_EQ(saved.LoadFile((m_written / "GameInfo.xml").c_str()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* player
        = saved.RootElement()->FirstChildElement("Profiles")->FirstChildElement("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_STREQ(player->Attribute("currentGameType"), "BonusMatch3");
    EXPECT_NE(player->FirstChildElement("Match3"), nullptr);

    // A new start, on the saved game.
    samplerun::End();
    samplerun::Begin(m_written.Path());
    BonusLevelLeftFrame back(BonusLevelLeftFrame::Road::Close, false);
    Play(back, [&back] {
        ExpectContinued(back);
        ASSERT_EQ(back.panels.size(), 1u);
        EXPECT_EQ(back.panels[0], CountryFour()) << "the map of a new start after the close";
    });
}

// A player whose journey's altar level waits (as after the seventh
// country's last round and the level's "Menu") presses the map's "quest":
// the map says that the altar comes first, instead of opening the chests,
// whose level would take over the game type that keeps the altar level. The
// notice points at "play", and one press on it, through the notice, opens
// the altar level.
class AltarBeforeTheChestsFrame : public RoadFrame {
public:
    void DrawScreen() override
    {
        StartedFrame::DrawScreen();
        if (GivesUp() || !input.empty()) {
            return;
        }
        const std::string top = Core::screen.getMainLayerName();
        switch (step) {
        case Step::Menu:
            if (MenuTakesPresses()) {
                PlaceAt(1, 1, 1);
                gameInfo.setCycle(2);
                gameInfo.SetCurrentGameType("PrepareAltarLevel");
                if (ClickOnTheMenu("NewGame")) {
                    step = Step::Quest;
                }
            }
            break;
        case Step::Quest:
            if (MapTakesPresses()) {
                Click(kMapQuestX, kMapPlayY);
                step = Step::Notice;
            }
            break;
        case Step::Notice:
            if (WindowTakingAClick("MapAltarWaits") != nullptr) {
                stackWhileTold = StackNames();
                Click(kMapPlayX, kMapPlayY);
                step = Step::Altar;
            }
            break;
        case Step::Altar:
            if (top == "PrepareAltarLevel") {
                stackAtTheEnd = StackNames();
                GetApplication()->CloseWindow();
                step = Step::Done;
            }
            break;
        case Step::Done:
            break;
        }
    }

    enum class Step { Menu, Quest, Notice, Altar, Done };
    Step step = Step::Menu;
    std::string stackWhileTold;
    std::string stackAtTheEnd;
};

class SampleAltarBeforeTheChestsTest : public SampleLevelTest {
};

TEST_F(SampleAltarBeforeTheChestsTest, TheMapsQuestSaysTheWaitingAltarLevelComesFirstAndOnePressOnPlayOpensIt)
{
    AltarBeforeTheChestsFrame frame;
    Play(frame, [&frame] {
        EXPECT_EQ(frame.step, AltarBeforeTheChestsFrame::Step::Done);
        EXPECT_EQ(frame.stackWhileTold, "MainMenuFon|MyMainMenu|Map|MapAltarWaits");
        EXPECT_EQ(frame.stackAtTheEnd, "MainMenuFon|MyMainMenu|Map|PrepareAltarLevel");
        EXPECT_EQ(gameInfo.GetCurrentGameType(), "PrepareAltarLevel");
    });
}

// A fresh player's "New game" plays the intro over the main menu: the old
// menu scene's town, the god scene's movie, the flight over the map and the
// zoom out at the altar level, whose seals are pressed. The player skips
// the town's flight and the map's flight by the intro's button and watches
// the altar; the intro ends on the map of the first country, with the
// layers it moved back in their places.
class IntroFrame : public RoadFrame {
public:
    void DrawScreen() override
    {
        StartedFrame::DrawScreen();
        if (GivesUp() || !input.empty()) {
            return;
        }
        switch (step) {
        case Step::Menu:
            if (ClickOnTheMenu("NewGame")) {
                step = Step::Story;
            }
            break;
        case Step::Story:
            // The story's page first: the wheel moves it on until its button
            // shows, which starts the intro.
            if (Core::screen.getMainLayerName() == "History") {
                const auto* page = WidgetOf<const Credits>("History", "Scroll");
                storyStack = StackNames();
                storyPictures = PicturesUp({ "#HistoryDesk", "#PageButtonNormal" });
                storyMoved = storyMoved || (page != nullptr && page->GetScroll().GetScroller().GetPosition() < 0.0f);
                ReadTheHistory();
            } else if (PlayingIntro() != nullptr) {
                step = Step::Intro;
            }
            break;
        case Step::Intro:
            if (const MultCountry* intro = PlayingIntro()) {
                Watch(*intro);
            } else if (!stages.empty() && MapTakesPresses()) {
                Arrived();
                GetApplication()->CloseWindow();
            }
            break;
        }
    }

    enum class Step { Menu, Story, Intro };
    Step step = Step::Menu;
    std::string storyStack;
    std::vector<std::string> storyPictures;
    bool storyMoved = false;
    // The layers seen under the intro, in their order.
    std::vector<std::string> stages;
    bool godSceneShown = false;
    float cityT3 = -1.0f;
    float mapT5 = -1.0f;
    float clockAfterCitySkip = -1.0f;
    float clockAfterMapSkip = -1.0f;
    int sealsPressed = 0;
    // At the end.
    std::string stack;
    int stage = -1;
    bool layersBack = false;
    bool stormLeft = false;
    bool cutsceneLeft = false;

private:
    void Watch(const MultCountry& intro)
    {
        const Layer* under = Core::screen.GetPreviousLayer();
        const std::string name = under != nullptr ? under->GetName() : "";
        if (stages.empty() || stages.back() != name) {
            stages.push_back(name);
        }
        godSceneShown = godSceneShown || intro.GetPlayer().IsLoaded();
        if (m_skipped == Skip::City) {
            clockAfterCitySkip = intro.GetIntroClock();
            m_skipped = Skip::None;
        } else if (m_skipped == Skip::Map) {
            clockAfterMapSkip = intro.GetIntroClock();
            m_skipped = Skip::None;
        }
        if (name == "PrepareAltarLevel") {
            const auto* altar = dynamic_cast<const PrepareAltarLevel*>(under->getWidget("GameField"));
            sealsPressed = altar != nullptr ? std::max(sealsPressed, altar->GetPressCount()) : sealsPressed;
        }
        // The town's flight and the map's flight are skipped once each.
        if (clockAfterCitySkip < 0.0f && intro.GetIntroPhase() <= 1 && name == "MainMenuFonOld") {
            cityT3 = intro.IntroTime(3);
            Click(kSkipIntroX, kSkipIntroY);
            m_skipped = Skip::City;
        } else if (clockAfterMapSkip < 0.0f && intro.GetIntroPhase() == 5 && name == "Map") {
            mapT5 = intro.IntroTime(5);
            Click(kSkipIntroX, kSkipIntroY);
            m_skipped = Skip::Map;
        }
    }

    void Arrived()
    {
        stack = StackNames();
        stage = gameInfo.getStage();
        layersBack = true;
        for (const char* name : { "MainMenuFonOld", "Map", "PrepareAltarLevel" }) {
            const Layer* layer = Core::guiManager.getLayer(name);
            layersBack = layersBack && layer->GetOffset() == glm::vec3(0.0f) && layer->GetScale() == 1.0f;
        }
        stormLeft = !MultIntroRunning;
        cutsceneLeft = !gameInfo.inCutscene;
    }

    enum class Skip { None, City, Map };
    Skip m_skipped = Skip::None;
};

class SampleIntroTest : public SampleLevelTest {
};

TEST_F(SampleIntroTest, ANewGamePlaysTheIntroWhoseButtonSkipsAheadAndEndsOnTheMapOfTheFirstCountry)
{
    IntroFrame frame;
    Play(frame, [&frame] {
        // A player's first new game reads the story over the menu first.
        EXPECT_EQ(frame.storyStack, "MainMenuFon|MyMainMenu|History");
        EXPECT_EQ(frame.storyPictures, (std::vector<std::string> { "#HistoryDesk", "#PageButtonNormal" }))
            << "the page's desk and button";
        EXPECT_TRUE(frame.storyMoved) << "the wheel did not move the page";
        EXPECT_TRUE(gameInfo.getViewHistory());
        const std::vector<std::string> stages { "MainMenuFonOld", "Map", "PrepareAltarLevel" };
        EXPECT_EQ(frame.stages, stages);
        EXPECT_TRUE(frame.godSceneShown);
        // Each press of the skip button jumps the intro's clock to the next
        // step: the move down from the town, the altar from the map.
        EXPECT_GT(frame.cityT3, 0.0f);
        EXPECT_GE(frame.clockAfterCitySkip, frame.cityT3);
        EXPECT_GT(frame.mapT5, frame.cityT3);
        EXPECT_GE(frame.clockAfterMapSkip, frame.mapT5);
        EXPECT_GT(frame.sealsPressed, 0);
        // The map of the first country over the main menu, as "New game"
        // opens it for a player on the journey.
        EXPECT_EQ(frame.stack, "MainMenuFon|MyMainMenu|Map");
        EXPECT_EQ(frame.stage, 1);
        EXPECT_TRUE(frame.layersBack);
        EXPECT_TRUE(frame.stormLeft);
        EXPECT_TRUE(frame.cutsceneLeft);
    });
    const std::string saved = ReadWholeFile(m_written / "GameInfo.xml");
    EXPECT_NE(saved.find(" stage=\"1\""), std::string::npos) << saved;
    EXPECT_NE(saved.find(" viewHistory=\"1\""), std::string::npos) << "the story shows once";
}


// A player in the first country opens the history from the main menu: the
// row of countries, where the second country, not reached yet, shows that
// it has no cutscene to show, and the first one replays its cutscene with
// the map's music turned down; the intro, picked next, starts over the old
// menu scene; "Back" leaves both for the main menu with the music as it
// was.
class HistoryFrame : public RoadFrame {
public:
    void DrawScreen() override
    {
        StartedFrame::DrawScreen();
        if (GivesUp() || !input.empty()) {
            return;
        }
        const Layer* top = Core::screen.GetMainLayer();
        const auto* history = top != nullptr && top->GetName() == "Mult"
            ? dynamic_cast<const MultCountry*>(top->getWidget("Mult"))
            : nullptr;
        switch (step) {
        case Step::Menu:
            if (OnTheJourney() && ClickOnTheMenu("History")) {
                step = Step::Row;
            }
            break;
        case Step::Row:
            if (history != nullptr && history->IsHistoryMode()) {
                stackInHistory = StackNames();
                mapMusicInHistory = MapTrackScale();
                Click(kCountryX[2], kCountryY);
                step = Step::Unreached;
            }
            break;
        case Step::Unreached:
            if (history != nullptr && history->GetSelected() == 2) {
                unreachedFade = history->GetFadeState();
                unreachedMovie = history->GetPlayer().IsLoaded();
                Click(kCountryX[1], kCountryY);
                step = Step::Replay;
            }
            break;
        case Step::Replay:
            if (history != nullptr && history->GetSelected() == 1 && history->GetSceneState() == 2) {
                replayedWithMovie = history->GetPlayer().IsLoaded();
                Click(kCountryX[0], kCountryY);
                step = Step::Intro;
            }
            break;
        case Step::Intro:
            // The frame after the intro has started, which asks the
            // scripts for its first stage.
            if (history != nullptr && history->IsIntroActive() && ++m_introFrames == 2) {
                stackInIntro = StackNames();
                // "Back", top right.
                Click(690, 60);
                step = Step::Back;
            }
            break;
        case Step::Back:
            if (MenuTakesPresses()) {
                stackAfter = StackNames();
                mapMusicAfter = MapTrackScale();
                cutsceneLeft = !gameInfo.inCutscene;
                GetApplication()->CloseWindow();
            }
            break;
        }
    }

    enum class Step { Menu, Row, Unreached, Replay, Intro, Back };
    Step step = Step::Menu;
    std::string stackInHistory;
    float mapMusicInHistory = -1.0f;
    int unreachedFade = -1;
    bool unreachedMovie = true;
    bool replayedWithMovie = false;
    std::string stackInIntro;
    std::string stackAfter;
    float mapMusicAfter = -1.0f;
    bool cutsceneLeft = false;

private:
    static float MapTrackScale()
    {
        const Sound::SoundTrack* track = Sound::g_soundSystem.FindTrack("Map");
        return track != nullptr ? track->scale : -1.0f;
    }

    // The countries' pictures in the row, y from the top.
    static constexpr int kCountryX[] = { 144, 219, 294 };
    static constexpr int kCountryY = 540;

    int m_introFrames = 0;
};

class SampleHistoryTest : public SampleLevelTest {
};

TEST_F(SampleHistoryTest, TheHistoryReplaysAReachedCountryAndBackLeavesItForTheMenu)
{
    HistoryFrame frame;
    Play(frame, [&frame] {
        EXPECT_EQ(frame.stackInHistory, "MainMenuFon|MyMainMenu|Mult");
        EXPECT_FLOAT_EQ(frame.mapMusicInHistory, 0.5f);
        EXPECT_EQ(frame.unreachedFade, 5) << "the picture of a country without a cutscene";
        EXPECT_FALSE(frame.unreachedMovie);
        EXPECT_TRUE(frame.replayedWithMovie);
        EXPECT_EQ(frame.stackInIntro, "MainMenuFon|MyMainMenu|MainMenuFonOld|Mult");
        EXPECT_EQ(frame.stackAfter, "MainMenuFon|MyMainMenu");
        EXPECT_FLOAT_EQ(frame.mapMusicAfter, 1.0f);
        EXPECT_TRUE(frame.cutsceneLeft);
    });
}

// The active player's record as the game-state file keeps it: the
// progress, the flags of what was shown and the game type; all but the
// time the game has run, which goes on in every screen.
std::string ActivePlayerRecord()
{
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* player = document.NewElement("Player");
    document.InsertEndChild(player);
    gameInfo.GetPlayerInfo(gameInfo.getName()).Write(player, gameInfo.GetStatLogSettings());
    tinyxml2::XMLPrinter printer(nullptr, true);
    document.Print(&printer);
    const std::string record = printer.CStr();
    const size_t start = record.find(" totalTime=\"");
    const size_t end = start != std::string::npos ? record.find('"', start + 12) : std::string::npos;
    return end != std::string::npos ? record.substr(0, start) + record.substr(end + 1) : record;
}

// A player on the main menu watches the prologue from the history twice:
// to the zoom out at the altar, where "Back" leaves it, and then to its
// end, after which "Back" leaves the row. The watching is the player's
// own: no progress of theirs moves. "New game" then opens what it opened
// before: the story's page for a player who has not begun the journey,
// the map for one on it.
class PrologueReplayFrame : public RoadFrame {
public:
    // The player's place, set on the menu before the history opens; a
    // stage of 0 keeps the new player as the game made them.
    PrologueReplayFrame(int stage, int level, int round)
        : m_stage(stage)
        , m_level(level)
        , m_round(round)
    {
    }

    void DrawScreen() override
    {
        StartedFrame::DrawScreen();
        if (GivesUp() || !input.empty()) {
            return;
        }
        const Layer* top = Core::screen.GetMainLayer();
        const auto* mult = top != nullptr && top->GetName() == "Mult"
            ? dynamic_cast<const MultCountry*>(top->getWidget("Mult"))
            : nullptr;
        const Layer* under = Core::screen.GetPreviousLayer();
        const std::string underName = under != nullptr ? under->GetName() : "";
        switch (step) {
        case Step::Menu:
            if (!MenuTakesPresses()) {
                break;
            }
            if (m_stage > 0 && recordBefore.empty()) {
                PlaceAt(m_stage, m_level, m_round);
            }
            if (recordBefore.empty()) {
                recordBefore = ActivePlayerRecord();
                placeBefore = { gameInfo.getStage(), gameInfo.getLevel(), gameInfo.getNumber() };
            }
            if (ClickOnTheMenu("History")) {
                step = Step::Row;
            }
            break;
        case Step::Row:
            if (mult != nullptr && mult->IsHistoryMode() && !mult->IsIntroActive() && mult->GetSceneState() == 0) {
                Click(kPrologueX, kPrologueY);
                step = Step::Watch;
            }
            break;
        case Step::Watch:
            if (mult == nullptr) {
                break;
            }
            if (mult->IsIntroActive()) {
                // The menu lies under the intro until its first stage comes.
                if (underName != "MyMainMenu") {
                    introLayers.insert(underName);
                }
                // The first time, "Back" once the altar's seals are being
                // pressed.
                if (watches.empty() && underName == "PrepareAltarLevel" && mult->GetIntroPhase() == 6) {
                    Leave();
                }
            } else if (!watches.empty() && introLayers.count("PrepareAltarLevel") != 0
                && StackNames() == "MainMenuFon|MyMainMenu|Mult" && mult->GetFadeState() == 0) {
                // The second time, the prologue has ended on the row.
                Leave();
            }
            break;
        case Step::Back:
            if (MenuTakesPresses()) {
                watches.back().recordAfter = ActivePlayerRecord();
                if (watches.size() < 2) {
                    if (ClickOnTheMenu("History")) {
                        introLayers.clear();
                        step = Step::Row;
                    }
                } else if (ClickOnTheMenu("NewGame")) {
                    step = Step::NewGame;
                }
            }
            break;
        case Step::NewGame:
            if (Core::screen.getMainLayerName() == "History" || MapTakesPresses()) {
                stackAfterNewGame = StackNames();
                GetApplication()->CloseWindow();
            }
            break;
        }
    }

    enum class Step { Menu, Row, Watch, Back, NewGame };
    Step step = Step::Menu;
    std::string recordBefore;
    // Stage, level and round.
    std::vector<int> placeBefore;
    // Each watch of the prologue: the layers seen under it and the
    // player's record back on the menu.
    struct Watch {
        std::set<std::string> layers;
        std::string recordAfter;
    };
    std::vector<Watch> watches;
    std::string stackAfterNewGame;

private:
    void Leave()
    {
        watches.push_back(Watch { introLayers, std::string() });
        // "Back", top right.
        Click(690, 60);
        step = Step::Back;
    }

    // The prologue's picture, the first of the row, y from the top.
    static constexpr int kPrologueX = 144;
    static constexpr int kPrologueY = 540;

    int m_stage;
    int m_level;
    int m_round;
    std::set<std::string> introLayers;
};

class SamplePrologueReplayTest : public SampleLevelTest {
protected:
    // The player's place in the saved game: stage, level and round.
    std::vector<int> SavedPlace() const
    {
        tinyxml2::XMLDocument document;
        const std::string path = m_written / "GameInfo.xml";
        if (document.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS || document.RootElement() == nullptr) {
            return {};
        }
        const tinyxml2::XMLElement* profiles = document.RootElement()->FirstChildElement("Profiles");
        const tinyxml2::XMLElement* player = profiles != nullptr ? profiles->FirstChildElement("Player") : nullptr;
        if (player == nullptr) {
            return {};
        }
        return { player->IntAttribute("stage", -1), player->IntAttribute("level", -1),
            player->IntAttribute("number", -1) };
    }
};

TEST_F(SamplePrologueReplayTest, WatchingThePrologueFromTheHistoryLeavesThePlayerWhereTheyStood)
{
    // The prologue, watched twice, runs for nearly a minute of game time
    // each: every frame takes the longest step the game's clock makes in
    // one frame.
    gameSecondsPerFrame = 0.3;
    // The sample's later stages name three artefacts for the panel's eight
    // cells, which the map's panel says.
    allowedErrors = { "artefacts for 8 cells" };
    // Each player on a start of the game of its own, the second on the game
    // the first saved: `newGameStack` is what "New game" opens after the
    // watching.
    struct Case {
        const char* player;
        int stage;
        int level;
        int round;
        const char* newGameStack;
    };
    const Case cases[] = {
        { "a new player, before the journey", 0, 0, 0, "MainMenuFon|MyMainMenu|History" },
        { "a player half through the campaign", 4, 1, 2, "MainMenuFon|MyMainMenu|Map" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player);
        if (&c != &cases[0]) {
            samplerun::End();
            samplerun::Begin(m_written.Path());
        }
        PrologueReplayFrame frame(c.stage, c.level, c.round);
        Play(frame, [&frame, &c] {
            ASSERT_EQ(frame.watches.size(), 2u) << "the walk stopped at step " << static_cast<int>(frame.step);
            ASSERT_EQ(frame.placeBefore.size(), 3u);
            if (c.stage == 0) {
                EXPECT_EQ(frame.placeBefore[0], 0) << "the new player stood before the journey";
            }
            const std::set<std::string> layers { "MainMenuFonOld", "Map", "PrepareAltarLevel" };
            for (size_t i = 0; i < frame.watches.size(); ++i) {
                SCOPED_TRACE(i == 0 ? "left at the altar" : "watched to its end");
                EXPECT_EQ(frame.watches[i].layers, layers);
                EXPECT_EQ(frame.watches[i].recordAfter, frame.recordBefore);
            }
            EXPECT_EQ(frame.stackAfterNewGame, c.newGameStack);
        });
        // The game's save at its close keeps the place.
        EXPECT_EQ(SavedPlace(), frame.placeBefore);
    }
}

} // namespace
