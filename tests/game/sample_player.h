#pragma once

// A player of the sample game inside the running program, shared by the
// game's tests and the benchmark of its screens: the program's own window
// with the player's presses put before its own messages, and frame parts
// that queue those presses and find the match-3 field of the first stage.

#include "artefacts/artefact_catalogue.h"
#include "artefacts/artefact_picture.h"
#include "effects/effect_observer.h"
#include "effects/rain.h"
#include "engine/render/render_device.h"
#include "engine/resources/resource_manager.h"
#include "engine/system/paths.h"
#include "engine/system/time_scale.h"
#include "game/application.h"
#include "gui/controller_manager.h"
#include "gui/script/lua_host.h"
#include "gui/timed_action_queue.h"
#include "hidden/ispy_item.h"
#include "hidden/ispy_item_list.h"
#include "hidden/ispy_picture.h"
#include "hidden/ispy_train_window.h"
#include "menu/map/box_list.h"
#include "menu/map/map.h"
#include "menu/my_main_menu.h"
#include "menu/prepare_altar_effects.h"
#include "screens/game_statistics.h"
#include "screens/hi_scores.h"
#include "screens/level_list.h"
#include "game/program_parts.h"
#include "gui/controls/hand_button.h"
#include "gui/controls/hint_window.h"
#include "gui/controls/smooth_button.h"
#include "gui/gui_manager.h"
#include "gui/input_router.h"
#include "gui/screen.h"
#include "gui/layer.h"
#include "match3/match3_field.h"
#include "match3/match3_shared.h"
#include "platform/window.h"
#include "screens/mult_country.h"
#include "state/game_info.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>

// A run of the sample game's program in this process, as the game's tests
// and benchmarks start and end it.
namespace samplerun {

// Before a run: the player's files go to `writtenFolder`, the saved game
// (none yet) and the level lists are read, and the loading draws its
// progress frames, as in a process of its own (the loading screen of an
// earlier run switched them off).
inline void Begin(const std::string& writtenFolder)
{
    PathUtils::SetDataFolder(writtenFolder + "/");
    gameInfo.LoadGameState();
    gameInfo.LoadLevelLists();
    gameInfo.loadingProgressOn = true;
}

// After a run: what it leaves in the process, cleared so that the next run
// starts as the first did. The next run starts its own effect observer and
// must not run this one's delayed actions on the fields deleted with the
// layers; a run as the screensaver stops every stage's field and lets the
// rain fall; the clock runs at its own pace again. A player placed before
// the start script had made the first profile was written into the record
// that stands for no profile, which the next run's load keeps: the next
// start-up would read that player's progress (the weather of the first
// country, say) and draw other random numbers, and so deal its levels
// other chips. So would the weather where this run left it: the storm's
// phase, which a start goes on from, and the splash points, which each
// start appends.
inline void End()
{
    gameInfo.defaultPlayer = PlayerInfo(std::string());
    rain.phase = 0.0f;
    rain.rainPoints.clear();
    rain.lastDrawnIntensity = 0.0f;
    rain.drawnSinceUpdate = false;
    while (GetTimeScaleControl().GetFactor() != 1.0f) {
        GetTimeScaleControl().OnKey(TimeScaleControl::kKeyScrollLock);
    }
    Script::CloseState();
    while (!Core::screen.GetLayers().empty()) {
        Core::screen.popLayer();
    }
    inputRouter.Detach();
    Core::kernel.RemoveController(&Core::effectObserver);
    delayedActions.Clear();
    artefactCatalogue.Clear();
    ArtefactPicture::ResetSharedState();
    Core::guiManager.DeleteLayers();
    Core::g_resourceManager.DestroyAll();
    g_renderDevice.Release();
    gameInfo.saveEnabled = false;
    gameInfo.isScreensaver = false;
    gameInfo.setPreviewSSMode(false);
    Match3::previewMode = false;
    rain.enabled = false;
    PathUtils::SetDataFolder("");
}

// Whether the GL driver is Mesa's no-op pipe, which fills no pixel: CTest
// runs there the walks that read none (UNDRAWN in tests/game/CMakeLists.txt).
inline bool DriverDrawsNothing()
{
    const char* noop = std::getenv("GALLIUM_NOOP");
    return noop != nullptr && noop[0] != '\0' && noop[0] != '0';
}

} // namespace samplerun

// The program's own window, with messages of the player put before its own:
// the pointer moves and the presses, in window pixels.
class PlayerWindow : public Platform::Window {
public:
    explicit PlayerWindow(std::deque<Platform::WindowMessage>& input)
        : m_window(Platform::CreateSdlWindow())
        , m_input(input)
    {
    }

    bool GetDesktopSize(int& width, int& height) override { return m_window->GetDesktopSize(width, height); }
    bool Open(const std::string& title, int width, int height, bool fullScreen, std::string& error) override
    {
        return m_window->Open(title, width, height, fullScreen, error);
    }
    bool IsOpen() const override { return m_window->IsOpen(); }
    void Close() override { m_window->Close(); }
    Platform::GfxWindow* GetGfxWindow() override { return m_window->GetGfxWindow(); }
    void SetFullScreen(bool fullScreen) override { m_window->SetFullScreen(fullScreen); }
    bool IsFullScreen() const override { return m_window->IsFullScreen(); }
    void SetClientSize(int width, int height) override { m_window->SetClientSize(width, height); }
    void SetClientPosition(int x, int y) override { m_window->SetClientPosition(x, y); }
    void GetClientRect(Platform::ScreenRect& rect) override { m_window->GetClientRect(rect); }
    int GetCaptionHeight() override { return m_window->GetCaptionHeight(); }
    void GetFrameRect(Platform::ScreenRect& rect) override { m_window->GetFrameRect(rect); }
    void BringToFront() override { m_window->BringToFront(); }
    void SetKeyboardDropped(bool dropped) override { m_window->SetKeyboardDropped(dropped); }
    bool PeekMessage(Platform::WindowMessage& message) override
    {
        if (!m_input.empty() && m_window->IsOpen()) {
            message = m_input.front();
            m_input.pop_front();
            return true;
        }
        return m_window->PeekMessage(message);
    }
    bool WaitMessage(Platform::WindowMessage& message) override
    {
        return PeekMessage(message) || m_window->WaitMessage(message);
    }
    void GetPointerPosition(int& x, int& y) override { m_window->GetPointerPosition(x, y); }
    void WarpPointer(int x, int y) override { m_window->WarpPointer(x, y); }
    void SetFullScreenPointerHeight(int height) override { m_window->SetFullScreenPointerHeight(height); }
    void GetPointerArea(int& width, int& height) override { m_window->GetPointerArea(width, height); }
    void ShowSystemCursor(bool show) override { m_window->ShowSystemCursor(show); }
    void SetSystemCursor(Platform::SystemCursor cursor) override { m_window->SetSystemCursor(cursor); }

private:
    std::unique_ptr<Platform::Window> m_window;
    std::deque<Platform::WindowMessage>& m_input;
};

// The program's frame parts with a player who clicks the loading picture
// away while it is on top, as every run of the sample game starts: the
// press goes to the top layer as the window's would.
class StartedFrame : public ProgramFrameParts {
public:
    void DrawScreen() override
    {
        // On a driver that fills no pixel, the device's work to spare
        // pixels (its drawing cuts, and comparing each frame with the last)
        // spares nothing and was half of a walk's time; the walks that read
        // pixels, and the device's own tests, keep it.
        if (!keepDrawingCuts && samplerun::DriverDrawsNothing()) {
            if (Platform::GfxDevice* gfx = g_renderDevice.GetGfx()) {
                gfx->SetDrawingCuts(false);
            }
        }
        ProgramFrameParts::DrawScreen();
        if (Core::screen.getMainLayerName() == "LoadScreen") {
            ++loadScreenFrames;
            inputRouter.OnMouseDown(Point(400, 300));
            inputRouter.OnMouseUp(Point(400, 300));
        }
    }

    int loadScreenFrames = 0;
    // The benchmark of the screens measures the device as the game runs it.
    bool keepDrawingCuts = false;
};

// What the players of the sample game share: the presses they queue for the
// window, the field on the first stage's layer, and a time limit.
// The limit only stops a game that never ends: a loaded machine runs the
// sanitized game at a tenth of its usual pace, and the player's road took
// 150 s there, against 50 s alone; the test runner's own limit is 600 s.
class PlayerFrame : public StartedFrame {
public:
    static constexpr double kMaxSeconds = 400.0;

    Match3* Field() const
    {
        const Layer* layer = Core::guiManager.getLayer("StageLayer_1");
        return layer != nullptr ? dynamic_cast<Match3*>(layer->getWidget("GameField")) : nullptr;
    }

    std::deque<Platform::WindowMessage> input;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();

protected:
    // Closes the window when the player has played for kMaxSeconds; true
    // then.
    bool GivesUp()
    {
        if (std::chrono::steady_clock::now() - started > std::chrono::duration<double>(kMaxSeconds)) {
            if (!m_gaveUp) {
                m_gaveUp = true;
                // Where the player stood says where the road broke off.
                std::string names;
                for (const Layer* layer : Core::screen.GetLayers()) {
                    names += (names.empty() ? "" : "|") + layer->GetName();
                }
                std::fprintf(stderr, "the player gave up after %.0f s with the screen at %s\n", kMaxSeconds,
                    names.c_str());
            }
            GetApplication()->CloseWindow();
            return true;
        }
        return false;
    }

    bool m_gaveUp = false;

    // Nothing on the field moves, no match pass is pending and a move is
    // left: until the player acts, nothing scores.
    // With brokenChipsMayFly the chips broken by the last run may still be
    // flying apart: a player in a hurry swaps as soon as the board is still.
    static bool AtRest(const Match3& field, bool brokenChipsMayFly = false)
    {
        if (field.busy || field.fieldChanged || field.frozenForTutorial
            || (!brokenChipsMayFly && !field.dyingChips.empty()) || field.fadeTimer < 0.0f
            || field.slideOffset != 0.0f) {
            return false;
        }
        for (const auto& column : field.cells) {
            for (const Match3Cell& cell : column) {
                if (cell.removalDelay > 0.0f || (cell.chip != nullptr && cell.chip->state != Chip::Idle)) {
                    return false;
                }
            }
        }
        return field.hintMove[0].x >= 0 && field.hintMove[1].x >= 0;
    }

    // The intro of a new game on top of the screen, or null.
    static const MultCountry* PlayingIntro()
    {
        const Layer* top = Core::screen.GetMainLayer();
        const auto* mult = top != nullptr && top->GetName() == "Mult"
            ? dynamic_cast<const MultCountry*>(top->getWidget("Mult"))
            : nullptr;
        return mult != nullptr && mult->IsIntroActive() ? mult : nullptr;
    }

    // While the intro plays, its skip button, pressed as a player in a hurry
    // presses it: once at each of its steps until the last; true while the
    // intro stands on top.
    bool SkipTheIntro()
    {
        if (ReadTheHistory()) {
            return true;
        }
        const MultCountry* intro = PlayingIntro();
        if (intro == nullptr) {
            m_introStepSkipped = -1;
            return false;
        }
        if (input.empty() && intro->GetIntroPhase() < 7 && intro->GetIntroMark() != m_introStepSkipped) {
            m_introStepSkipped = intro->GetIntroMark();
            Click(kSkipIntroX, kSkipIntroY);
        }
        return true;
    }

    // A page of the story on top (before a new game's intro, or at a
    // journey's end over the map), read as a player in a hurry reads it: the
    // wheel turned toward the player until the page's button shows, then the
    // button; true while the page stands on top.
    bool ReadTheHistory()
    {
        const Layer* top = Core::screen.GetMainLayer();
        if (top == nullptr || (top->GetName() != "History" && top->GetName() != "EndHistory")) {
            return false;
        }
        if (!input.empty()) {
            return true;
        }
        const auto* button = dynamic_cast<const GUI::SmoothButton*>(top->getWidget("Continue"));
        if (button != nullptr && button->IsEnabled()) {
            const Rect& r = button->GetRect();
            Click(r.x + r.width / 2, 600 - (r.y + r.height / 2));
        } else {
            input.push_back(Platform::WindowMessage(Platform::WindowMessage::MouseWheel, -120, 400, 300));
        }
        return true;
    }

    // A country's cutscene on top of the screen, or null.
    static const MultCountry* PlayingCutscene()
    {
        const Layer* top = Core::screen.GetMainLayer();
        const auto* mult = top != nullptr && top->GetName() == "Mult"
            ? dynamic_cast<const MultCountry*>(top->getWidget("Mult"))
            : nullptr;
        return mult != nullptr && !mult->IsHistoryMode() && !mult->IsIntroActive() ? mult : nullptr;
    }

    // While a country's cutscene plays, a click in each of its scenes, which
    // skips it; true while the cutscene stands on top.
    bool SkipTheCutscene()
    {
        const MultCountry* cutscene = PlayingCutscene();
        if (cutscene == nullptr) {
            m_sceneSkipped = 0;
            return false;
        }
        if (input.empty() && cutscene->GetSceneState() == 2 && cutscene->GetSceneNumber() != m_sceneSkipped) {
            m_sceneSkipped = cutscene->GetSceneNumber();
            Click(400, 300);
        }
        return true;
    }

    // The centre of the intro's skip button in the window, y from the top.
    static constexpr int kSkipIntroX = 400;
    static constexpr int kSkipIntroY = 511;

    // A press and release at a point of the window, y from the top.
    void Click(int x, int y)
    {
        using Platform::WindowMessage;
        input.push_back(WindowMessage(WindowMessage::MouseMove, 0, x, y));
        input.push_back(WindowMessage(WindowMessage::LeftButtonDown, 0, x, y));
        input.push_back(WindowMessage(WindowMessage::LeftButtonUp, 0, x, y));
    }

    // A press and release at a point of the screen, y from the bottom.
    void ClickOnScreen(const Point& p) { Click(p.x, 600 - p.y); }

    // A click on the first piece of a hidden-object scene still lying where
    // it was hidden; false when none is left.
    bool ClickNextPiece(const ISpyItemList& items)
    {
        for (const auto& entry : items.GetItems()) {
            const ISpyItem& item = *entry.second;
            if (item.IsElement() && item.GetState() == ISpyItem::InScene) {
                const Point at = RoundToScreen(item.GetPicture().GetCentre());
                Click(at.x, 600 - at.y);
                return true;
            }
        }
        return false;
    }

    // The move the field's hint search found: one chip, then its neighbour.
    void ClickHintMove(const Match3& field)
    {
        for (const Point& cell : field.hintMove) {
            ClickOnScreen(field.fieldOrigin + Point(cell.x * kCellSize + 20, cell.y * kCellSize + 20));
        }
    }

private:
    int m_introStepSkipped = -1;
    int m_sceneSkipped = 0;
};

// Steps of a player who plays the sample campaign as shipped, through its
// screens only: what stands on top and takes a press, the statistics
// passed, the tutorial windows closed, and the match-3 move chosen with the
// field's own move test.
namespace sampleplay {

template <class W>
W* WidgetOf(const std::string& layerName, const std::string& widgetName)
{
    const Layer* layer = Core::guiManager.getLayer(layerName);
    return layer != nullptr ? dynamic_cast<W*>(layer->getWidget(widgetName)) : nullptr;
}

// The layers on the screen, bottom first, joined by "|".
inline std::string StackNames()
{
    std::string names;
    for (const Layer* layer : Core::screen.GetLayers()) {
        names += (names.empty() ? "" : "|") + layer->GetName();
    }
    return names;
}

// The main menu stands alone over its sea, no tip blocks it and its frame
// stands closed.
inline bool MenuTakesPresses()
{
    if (Core::screen.GetLayers().size() != 2 || Core::screen.getMainLayerName() != "MyMainMenu") {
        return false;
    }
    const auto* menu = WidgetOf<MyMainMenu>("MyMainMenu", "MyMainMenu");
    return menu != nullptr && !menu->blocked && menu->stepY == 0.0f;
}

// The centre of a button of the main menu's right-hand row, y from the
// bottom; (-1, -1) when there is none of that name.
inline Point MenuButtonCentre(const std::string& name)
{
    auto* menu = WidgetOf<MyMainMenu>("MyMainMenu", "MyMainMenu");
    if (menu != nullptr) {
        for (const HandButton* button : menu->Buttons().GetButtons()) {
            if (button->GetName() == name) {
                const Rect& r = button->GetHitRect();
                return Point(r.x + r.width / 2, r.y + r.height / 2);
            }
        }
    }
    return Point(-1, -1);
}

// The map is on top and takes a press: its flag stands, no artefact is
// flying in and its input is not locked.
inline bool MapTakesPresses()
{
    const Map* map = WidgetOf<Map>("Map", "Map");
    return Core::screen.getMainLayerName() == "Map" && map != nullptr && map->IsReady() && !map->IsMoving()
        && map->GetFlights().empty() && !map->IsInputLocked();
}

// The map's "play", y from the top of the window.
constexpr int kMapPlayX = 118;
constexpr int kMapPlayY = 562;
// The altar screen's "map", y from the top of the window.
constexpr int kAltarMapX = 283;
constexpr int kAltarMapY = 45;

// The tutorial window of a layer, once it has stood long enough for a
// click to close it; null before.
inline const ISpyTrainWindow* WindowTakingAClick(const std::string& layerName)
{
    const auto* window = WidgetOf<const ISpyTrainWindow>(layerName, "TrainWindow");
    return window != nullptr && !window->IsHiding() && window->GetElapsed() > window->GetNotKillTime() + 0.1f
        ? window
        : nullptr;
}

// The OK button of a tutorial window, in window pixels, y from the top.
inline Point WindowOk(const ISpyTrainWindow& window)
{
    const Point ok = window.GetCorner() + Point(window.GetWindowWidth() / 2, 40);
    return Point(ok.x, 600 - ok.y);
}

// The second campaign's boxes on top, or null.
inline GUI::BoxListWidget* BoxListOnTop()
{
    return Core::screen.getMainLayerName() == "BoxList" ? WidgetOf<GUI::BoxListWidget>("BoxList", "BoxList") : nullptr;
}

// The boxes have come in and stand still on a box that is open: a click in
// the window's middle opens its levels.
inline bool BoxesTakeAClick(const GUI::BoxListWidget& boxes)
{
    return boxes.IsStarted() && !boxes.IsSliding()
        && boxes.GetBoxes().at(static_cast<size_t>(boxes.GetCurrentBox())).state != "unlock";
}

// A box's level list on top, or null.
inline GUI::LevelsWidget* LevelListOnTop()
{
    return Core::screen.getMainLayerName() == "LevelList" ? WidgetOf<GUI::LevelsWidget>("LevelList", "LevelList")
                                                          : nullptr;
}

// Where a click opens the list's level of the row given (from 0, the
// first), in window pixels, y from the top, once the list stands still
// after its intro and that level can be played; (-1, -1) before.
inline Point LevelClick(GUI::LevelsWidget& levels, int row = 0)
{
    if (levels.IsIntro() || levels.Scroller().GetSpeed() != 0.0f || !levels.IsPlayable(row)) {
        return Point(-1, -1);
    }
    return Point(300, 600 - static_cast<int>(levels.RowY(row)) - 45);
}

// The statistics window on top, or null.
inline GameStatistics* StatisticsOnTop()
{
    return Core::screen.getMainLayerName() == "Statistics" ? WidgetOf<GameStatistics>("Statistics", "GameStatistics")
                                                           : nullptr;
}

// Where the statistics' OK stands once it shows, in window pixels, y from
// the top: below the window's middle, which lies 8 points left and up
// while the window does not bump. (-1, -1) until it shows and has settled.
inline Point StatisticsOk(const GameStatistics& window)
{
    if (!window.IsOkShown() || window.GetPulse() != 1.0f) {
        return Point(-1, -1);
    }
    return Point(window.GetCentre().x - 8 + window.GetOkPos().x, 600 - (window.GetCentre().y + 8 + window.GetOkPos().y));
}

// Where the players press on the sample's screens, in window pixels, y from
// the top, besides the map's "play" and the altar screen's "map" above.
// The main menu's altar button ("ButtonAltar", 150..350 across, 535..595
// from the top).
constexpr int kMenuAltarX = 250;
constexpr int kMenuAltarY = 565;
// The altar's "AltarBack" in the menu's sea (300..500 across, 15..75).
constexpr int kSeaAltarBackX = 400;
constexpr int kSeaAltarBackY = 45;
// A match-3 level's "Menu".
constexpr int kLevelMenuX = 763;
constexpr int kLevelMenuY = 26;
// The map's "menu", "store", "altar", "help" and "quest", on the row of
// its "play" (each 56 wide).
constexpr int kMapMenuX = 48;
constexpr int kMapStoreX = 258;
constexpr int kMapAltarX = 424;
constexpr int kMapHelpX = 498;
constexpr int kMapQuestX = kMapPlayX + 70;
// The altar screen's "back", beside its "map".
constexpr int kAltarBackX = kAltarMapX + 234;
// The hi-score table's "Ok", centred on (402, 90) from the bottom.
constexpr int kHiScoresOkX = 402;
constexpr int kHiScoresOkY = 600 - 90;

// The main menu alone over its sea scene, as the game opens on it.
inline bool OnTheMenu()
{
    return Core::screen.GetLayers().size() == 2 && Core::screen.getMainLayerName() == "MyMainMenu";
}

// The title, opened over the menu by its "Title" button.
inline bool OnTheTitle()
{
    return Core::screen.GetLayers().size() == 3 && Core::screen.getMainLayerName() == "Title";
}

// The centre of a widget, in window pixels, y from the top.
inline Point WidgetCentre(const Widget& widget)
{
    const Rect& r = widget.GetRect();
    return Point(r.x + r.width / 2, 600 - (r.y + r.height / 2));
}

// The player's progress set in code, as a walk that starts further on
// places its player: the stage, its level and the round of that level.
inline void PlaceAt(int stage, int level, int round)
{
    gameInfo.setStage(stage);
    gameInfo.setLevel(level);
    gameInfo.setNumber(round);
}

// A player on the sample game's road, with the steps the walks share. Each
// step is asked once a frame, with no press of the player waiting, and
// presses what it needs once what it presses takes presses; it answers
// true on the frame it is done.
class RoadFrame : public PlayerFrame {
public:
    // What the end-of-level statistics showed: their kind, the values of
    // their lines once OK showed, and whether OK had to wait for the
    // values to land.
    struct StatisticsSeen {
        bool shown = false;
        int type = -1;
        std::vector<std::string> values;
        bool okWaited = false;
    };
    StatisticsSeen statistics;

protected:
    void ClickAt(const Point& at) { Click(at.x, at.y); }

    // A widget of a layer clicked at its centre.
    void ClickOn(const char* layer, const char* widget)
    {
        ClickAt(WidgetCentre(*Core::guiManager.getLayer(layer)->getWidget(widget)));
    }

    // A button of the main menu's right-hand row, by its name, once the
    // menu takes presses.
    bool ClickOnTheMenu(const std::string& name)
    {
        if (!MenuTakesPresses()) {
            return false;
        }
        const Point button = MenuButtonCentre(name);
        if (button.x < 0) {
            return false;
        }
        ClickOnScreen(button);
        return true;
    }

    // The menu's altar button, once the menu takes presses.
    bool ClickTheMenusAltar()
    {
        if (!MenuTakesPresses()) {
            return false;
        }
        Click(kMenuAltarX, kMenuAltarY);
        return true;
    }

    // "New game" on the menu, then, the intro of a new game skipped on the
    // way, `x`, `y` on the map once it takes presses; done when that is
    // clicked.
    bool ClickOnTheMap(int x, int y)
    {
        if (!m_mapAsked) {
            m_mapAsked = ClickOnTheMenu("NewGame");
            return false;
        }
        if (SkipTheIntro() || !MapTakesPresses()) {
            return false;
        }
        m_mapAsked = false;
        Click(x, y);
        return true;
    }

    // "New game" and then the map's "play".
    bool PlayFromTheMenu() { return ClickOnTheMap(kMapPlayX, kMapPlayY); }

    // The map's "play" once it takes presses, the intro of a new game
    // skipped on the way.
    bool PlayFromTheMap()
    {
        if (SkipTheIntro() || !MapTakesPresses()) {
            return false;
        }
        Click(kMapPlayX, kMapPlayY);
        return true;
    }

    // The title over the menu, opened by the menu's "Title"; done while it
    // stands there.
    bool OpenTitle()
    {
        if (OnTheTitle()) {
            return true;
        }
        if (!m_titleAsked) {
            m_titleAsked = ClickOnTheMenu("Title");
        }
        return false;
    }

    // The player placed at the last round of the stage's one level (on
    // the menu, before its "New game"), the round played from the map and
    // won by "Complete" to its field once it has loaded; done on that frame.
    bool WinTheLastRoundOf(int stage)
    {
        if (!m_roundAsked) {
            if (MenuTakesPresses()) {
                PlaceAt(stage, 1, 3);
            }
            m_roundAsked = PlayFromTheMenu();
            return false;
        }
        const std::string name = "StageLayer_" + std::to_string(stage);
        Match3* field = Core::screen.getMainLayerName() == name ? WidgetOf<Match3>(name, "GameField") : nullptr;
        if (field == nullptr || !field->levelLoaded) {
            return false;
        }
        field->AcceptMessage(Message("Complete"));
        m_roundAsked = false;
        return true;
    }

    // A tutorial box over a match-3 field goes with a click beside the
    // field, every twentieth frame while it shows; true while it shows.
    bool CloseTheFieldsTutorial(const Match3& field)
    {
        if (field.hintWindow->IsHidden()) {
            return false;
        }
        if (++m_framesWithTutorial % 20 == 0) {
            Click(240, 300);
        }
        return true;
    }

    // A level's "Menu".
    void LeaveTheLevel() { Click(kLevelMenuX, kLevelMenuY); }

    // On the statistics window, with `top` the layer on top: a player in a
    // hurry clicks once to land every value; then, once OK shows, the
    // values are noted and OK is clicked. True while the window is on top.
    bool PassStatistics(const std::string& top, bool hurry)
    {
        GameStatistics* window = top == "Statistics" ? StatisticsOnTop() : nullptr;
        if (window == nullptr) {
            return false;
        }
        if (!statistics.shown) {
            statistics.shown = true;
            statistics.type = window->GetType();
            statistics.okWaited = !window->IsOkShown();
            if (hurry) {
                Click(400, 300);
                return true;
            }
        }
        const Point ok = StatisticsOk(*window);
        if (ok.x >= 0 && statistics.values.empty()) {
            for (const StatLine& line : window->GetLines()) {
                statistics.values.push_back(line.value);
            }
            ClickAt(ok);
        }
        return true;
    }

    // The hi-score table's "Ok" once the table on top has faded all its
    // places in; true on that frame.
    bool LeaveTheHiScores()
    {
        const auto* table = Core::screen.getMainLayerName() == "HiScores"
            ? WidgetOf<const HiScores>("HiScores", "HiScores")
            : nullptr;
        if (table == nullptr || !table->IsFinished()) {
            return false;
        }
        Click(kHiScoresOkX, kHiScoresOkY);
        return true;
    }

    // The OK of a layer's tutorial window once a click closes it; true on
    // that frame.
    bool ClickTheWindowOk(const std::string& layer)
    {
        const ISpyTrainWindow* window = WindowTakingAClick(layer);
        if (window == nullptr) {
            return false;
        }
        ClickAt(WindowOk(*window));
        return true;
    }

private:
    bool m_titleAsked = false;
    bool m_mapAsked = false;
    bool m_roundAsked = false;
    int m_framesWithTutorial = 0;
};

// A swap of two neighbouring cells of a match-3 field.
struct Swap {
    Point from = Point(-1, -1);
    Point to = Point(-1, -1);
    int worth = -1;
};

// The swap a player who wants the artefact's pieces down picks among the
// moves the field's own move test allows: the one whose runs clear the most
// cells below a piece in its column, then the lowest; the field's hint
// when no move clears any.
inline Swap ChooseSwap(const Match3& field)
{
    auto kindAt = [&field](int column, int row, const Point& a, const Point& b) {
        Point p(column, row);
        if (p == a) {
            p = b;
        } else if (p == b) {
            p = a;
        }
        if (!InField(p.x, p.y)) {
            return -100;
        }
        const Match3Cell& cell = field.cells[p.x][p.y];
        return cell.state == CellPlayable && cell.chip ? cell.chip->kind : -100;
    };
    // The lowest row of a piece in each column (pieces fall, the lowest
    // leaves first), kFieldSize for none.
    int pieceRow[kFieldSize];
    for (int column = 0; column < kFieldSize; ++column) {
        pieceRow[column] = kFieldSize;
        for (int row = kFieldSize - 1; row >= 0; --row) {
            const Match3Cell& cell = field.cells[column][row];
            if (cell.state == CellPlayable && cell.chip && cell.chip->kind <= ChipFirstPiece) {
                pieceRow[column] = row;
            }
        }
    }
    // Chips fall onto a block and stay there: a piece leaves the field by
    // the lowest cell of its column only from above no block.
    auto blockedBelow = [&field](const Point& p) {
        for (int row = 0; row < p.y; ++row) {
            if (field.cells[p.x][row].state == CellBlock) {
                return true;
            }
        }
        return false;
    };
    auto isPiece = [](const Match3Cell& cell) { return cell.chip && cell.chip->kind <= ChipFirstPiece; };
    Swap best;
    auto consider = [&](const Point& a, const Point& b) {
        const Match3Cell& ca = field.cells[a.x][a.y];
        const Match3Cell& cb = field.cells[b.x][b.y];
        if (ca.state != CellPlayable || cb.state != CellPlayable || !ca.chip || !cb.chip
            || ca.chip->cover != CoverNone || cb.chip->cover != CoverNone || !ca.chip->IsSelectable()
            || !cb.chip->IsSelectable() || !field.WouldMatch(a.x, a.y, b.x, b.y)) {
            return;
        }
        // A piece moved into a column it cannot leave by is lost to the
        // player; one moved down is a row nearer its place.
        if ((isPiece(ca) && blockedBelow(b) && !blockedBelow(a))
            || (isPiece(cb) && blockedBelow(a) && !blockedBelow(b))) {
            return;
        }
        // Down a row, or out of a column it cannot leave by.
        int worth = isPiece(cb) && b.y > a.y ? 1000 : 0;
        if (a.y == b.y) {
            const bool freed = (isPiece(ca) && blockedBelow(a) && !blockedBelow(b))
                || (isPiece(cb) && blockedBelow(b) && !blockedBelow(a));
            worth += freed ? 1000 : 0;
        }
        for (const Point& p : { a, b }) {
            const int kind = kindAt(p.x, p.y, a, b);
            if (!IsColourKind(kind)) {
                continue;
            }
            for (const Point axis : { Point(1, 0), Point(0, 1) }) {
                int low = 0;
                while (kindAt(p.x - axis.x * (low + 1), p.y - axis.y * (low + 1), a, b) == kind) {
                    ++low;
                }
                int high = 0;
                while (kindAt(p.x + axis.x * (high + 1), p.y + axis.y * (high + 1), a, b) == kind) {
                    ++high;
                }
                if (low + high + 1 < 3) {
                    continue;
                }
                for (int k = -low; k <= high; ++k) {
                    const Point cell(p.x + axis.x * k, p.y + axis.y * k);
                    worth += cell.y < pieceRow[cell.x] && pieceRow[cell.x] < kFieldSize ? 100 : 0;
                }
            }
        }
        // Lower moves first among equals.
        worth += kFieldSize - std::min(a.y, b.y);
        if (worth > best.worth) {
            best = Swap { a, b, worth };
        }
    };
    for (int column = 0; column < kFieldSize; ++column) {
        for (int row = 0; row < kFieldSize; ++row) {
            if (column + 1 < kFieldSize) {
                consider(Point(column, row), Point(column + 1, row));
            }
            if (row + 1 < kFieldSize) {
                consider(Point(column, row), Point(column, row + 1));
            }
        }
    }
    if (best.worth < 0 && field.hintMove[0].x >= 0) {
        best = Swap { field.hintMove[0], field.hintMove[1], 0 };
    }
    return best;
}

} // namespace sampleplay
