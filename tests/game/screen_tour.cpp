// A tour of the sample game's screens: the program as the play command
// starts it, on the build's data folder and a fresh profile, taken from
// screen to screen along the player's road by the game's own scripts and
// presses, with one picture of each screen written into a folder.
//
//   screen_tour <built data folder> <picture folder>
//
// Every screen is shot once it stands on top and has had time to come in;
// a screen that never comes is shot as it is, and its name is printed with
// "(did not show)". The exit code is the number of such screens.
#include "artefacts/artefact_panel.h"
#include "artefacts/ispy_artefact_assembled.h"
#include "effects/field_effects.h"
#include "effects/game_effect.h"
#include "effects/letter_text.h"
#include "effects/text_effects.h"
#include "engine/render/render_device.h"
#include "engine/system/paths.h"
#include "game/application.h"
#include "game/program_parts.h"
#include "gui/controls/hint_window.h"
#include "gui/gui_manager.h"
#include "gui/layer.h"
#include "gui/message.h"
#include "gui/screen.h"
#include "gui/script/lua_host.h"
#include "gui/timed_action_queue.h"
#include "gui/train_window.h"
#include "hidden/bonus_scroll.h"
#include "hidden/hint_button.h"
#include "hidden/ispy_bonus_field.h"
#include "hidden/ispy_crystal.h"
#include "hidden/ispy_field_control.h"
#include "hidden/ispy_item.h"
#include "hidden/ispy_item_list.h"
#include "hidden/ispy_picture.h"
#include "hidden/ispy_regions.h"
#include "hidden/ispy_train_window.h"
#include "hidden/prepare_altar_level.h"
#include "menu/map/box_list.h"
#include "match3/match3_field.h"
#include "platform/gfx_device.h"
#include "screens/credits.h"
#include "screens/game_statistics.h"
#include "screens/mult_country.h"
#include "state/game_info.h"
#include "state/ispy_constants.h"
#include "tests/game/sample_player.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// One screen of the tour: what brings it up, the layer that shows it, and
// what a player does on it each frame until it stands.
struct Station {
    std::string name;
    std::function<void()> go;
    std::string layer;
    int settleFrames = 45;
    std::function<void()> act;
    // When given, only frames in which it holds count as standing, and the
    // screen is shot only while it holds: a screen that runs on the clock
    // is shot at its moment, however fast the machine draws (a pulsing glow
    // at its brightest).
    std::function<bool()> ready = nullptr;
    // Each tutorial window that comes up on the way is shot once it has
    // stood its moment, and closed by a click.
    bool tutorials = false;
    // Its number on the whole road, which names its pictures.
    int number = 0;
    // The most frames it is waited for, where it comes later than the
    // usual wait allows (a scene that no button skips).
    int patience = 0;
};

bool WritePng(const std::string& path, const std::vector<uint8_t>& bgra, int width, int height)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    // The back buffer's rows run from the bottom up.
    for (int y = height - 1; y >= 0; --y) {
        const uint8_t* from = bgra.data() + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            row[x * 3] = from[x * 4 + 2];
            row[x * 3 + 1] = from[x * 4 + 1];
            row[x * 3 + 2] = from[x * 4];
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return true;
}

void Lua(const std::string& code)
{
    Script::DoString(code);
}

// The player's record, as a saved profile at that point of the road has it.
void PlaceThePlayer(int stage, int level, int number)
{
    gameInfo.setStage(stage);
    gameInfo.setLevel(level);
    gameInfo.setNumber(number);
}

// Every layer taken away, and the main menu over its scene again. The
// cutscenes' screen, when it stands, is left first as a player leaves it:
// the history screen by its "Back", which lets its country cutscenes end
// on the map again, and a cutscene or the new game's intro as their end
// releases them. An intro left running would play on in the next cutscene
// and, at its end, begin the player's journey anew.
void BackToTheMenu()
{
    const Layer* multLayer = Core::guiManager.getLayer("Mult");
    const auto& layers = Core::screen.GetLayers();
    if (multLayer != nullptr && std::find(layers.begin(), layers.end(), multLayer) != layers.end()) {
        auto* cutscenes = dynamic_cast<MultCountry*>(multLayer->getWidget("Mult"));
        if (cutscenes != nullptr && cutscenes->IsHistoryMode()) {
            Lua("MultHandler(Message(\"MultBack\", \"press\"))");
        } else if (cutscenes != nullptr) {
            cutscenes->AcceptMessage(Message("ReleaseResources"));
        }
    }
    while (!Core::screen.GetLayers().empty()) {
        Core::screen.popLayer();
    }
    gameInfo.SetCurrentGameType("");
    Lua("ShowMainMenu()");
}

// The second campaign's bonuses the player holds, by the game state's
// numbers (lightning, bomb, swap, time), now and as at the stage's start.
void HoldBonuses(const std::vector<int>& counts)
{
    for (size_t kind = 0; kind < counts.size(); ++kind) {
        gameInfo.setBonusQirCount(static_cast<int>(kind), counts[kind]);
        gameInfo.setBonusQirBeforeStageCount(static_cast<int>(kind), counts[kind]);
    }
}

class TourFrame;
TourFrame* g_tour = nullptr;

// A tutorial window stands on top, grown in whole and taking the click that
// closes it.
bool TutorialWindowStands()
{
    const Layer* layer = Core::guiManager.getLayer(Core::screen.getMainLayerName());
    const auto* window = layer != nullptr ? dynamic_cast<const ISpyTrainWindow*>(layer->getWidget("TrainWindow")) : nullptr;
    return window != nullptr && !window->IsHiding() && window->GetElapsed() > window->GetNotKillTime() + 0.3f;
}

class TourFrame : public PlayerFrame {
public:
    TourFrame(std::string folder, std::vector<Station> stations)
        : m_folder(std::move(folder))
        , m_stations(std::move(stations))
    {
    }

    void DrawScreen() override
    {
        ProgramFrameParts::DrawScreen();
        ++m_frames;
        const std::string top = Core::screen.getMainLayerName();
        if (top == "LoadScreen") {
            // The loading picture as the start leaves it, once its caption
            // has given way to the invitation to click (two seconds), then
            // the click that every run of the game starts with.
            if (++m_loadFrames == 150) {
                Shoot("00-loading", true);
                Click(400, 300);
            }
            return;
        }
        if (m_next >= m_stations.size()) {
            GetApplication()->CloseWindow();
            return;
        }
        if (!input.empty()) {
            return;
        }
        Station& station = m_stations[m_next];
        // A window that waits for the player to act on the level, not for
        // an answer, stands until the station gives up on it.
        if (m_went && station.tutorials && m_waited < std::max(1200, 2 * station.settleFrames) && WalkTutorial(top)) {
            ++m_waited;
            return;
        }
        if (!m_went) {
            m_went = true;
            m_waited = 0;
            m_settled = 0;
            if (station.go) {
                station.go();
            }
            return;
        }
        ++m_waited;
        if (station.act) {
            station.act();
        }
        const bool stands = (station.layer.empty() || top == station.layer) && (!station.ready || station.ready());
        if (stands) {
            ++m_settled;
        }
        const bool ready = !station.ready || station.ready();
        if ((m_settled >= station.settleFrames && ready)
            || m_waited > std::max({ 1500, 2 * station.settleFrames, station.patience })) {
            const bool shown = m_settled >= station.settleFrames && ready;
            char number[8];
            std::snprintf(number, sizeof number, "%02d-", station.number);
            Shoot(number + station.name, shown);
            if (!shown) {
                ++missed;
                std::cout << station.name << " (did not show; on top: " << top << ")" << std::endl;
            }
            ++m_next;
            m_went = false;
        }
    }

    int missed = 0;

    // A press and release at a point of the window, y from the top.
    void Press(int x, int y) { Click(x, y); }
    // The pointer moved to a point of the window, y from the top.
    void MoveTo(int x, int y)
    {
        input.push_back(Platform::WindowMessage(Platform::WindowMessage::MouseMove, 0, x, y));
    }
    // The pointer moved to a point of the window, y from the top, once
    // while it stays there.
    void Hover(int x, int y)
    {
        if (m_hoverX != x || m_hoverY != y) {
            m_hoverX = x;
            m_hoverY = y;
            input.push_back(Platform::WindowMessage(Platform::WindowMessage::MouseMove, 0, x, y));
        }
    }
    void FindPiece(const ISpyItemList& items) { ClickNextPiece(items); }
    // A click in each scene of a country's cutscene on top, which skips it.
    void SkipCutscene() { SkipTheCutscene(); }
    // The story page on top read to its end and left by its button.
    void TurnTheStoryPage() { ReadTheHistory(); }
    // The story page turned with the wheel, a notch a frame, until its
    // button shows and the page has reached its end; true once it has.
    bool ScrollTheStoryToItsEnd()
    {
        const Layer* top = Core::screen.GetMainLayer();
        const auto* button = top != nullptr && top->GetName() == "History"
            ? dynamic_cast<const GUI::SmoothButton*>(top->getWidget("Continue"))
            : nullptr;
        const auto* page = top != nullptr ? dynamic_cast<const Credits*>(top->getWidget("Scroll")) : nullptr;
        if (button == nullptr || page == nullptr) {
            return false;
        }
        if (button->IsEnabled() && page->GetScroll().GetScroller().GetProgress(1.0f) >= 1.0f) {
            return true;
        }
        if (input.empty()) {
            input.push_back(Platform::WindowMessage(Platform::WindowMessage::MouseWheel, -120, 400, 300));
        }
        return false;
    }

private:
    // The tutorial window on top, shot once and then closed by a click once
    // it takes one; true while one stands on top.
    bool WalkTutorial(const std::string& top)
    {
        const Layer* layer = Core::guiManager.getLayer(top);
        const auto* window = layer != nullptr ? dynamic_cast<const ISpyTrainWindow*>(layer->getWidget("TrainWindow")) : nullptr;
        if (window == nullptr) {
            return false;
        }
        if (TutorialWindowStands() && input.empty()) {
            if (m_tutorialsShot.insert(top).second) {
                char number[8];
                std::snprintf(number, sizeof number, "%02d-", m_stations[m_next].number);
                Shoot(number + m_stations[m_next].name + "-" + top, true);
            }
            // The quest's tip to pick up an artefact is answered as a
            // player answers it: the artefact is picked up from its cell and
            // carried out over the scene, towards the niches.
            if (top == "Train-Bonus-Drag" && PickUpTheTrainingArtefact()) {
                return true;
            }
            // The altar level's tips, which come whenever the player has
            // been idle long enough (sooner in game time on a slow machine):
            // the drag tip is answered by picking up the artefact it points
            // at, the tip that follows by putting it in its slot.
            if (top == "Train-Prepare-Drag" && PickUpTheAltarsTrainingArtefact()) {
                return true;
            }
            if (top == "Train-Prepare-Use" && PutTheCarriedArtefactInItsSlot()) {
                return true;
            }
            // Enter answers a window as its OK does, with or without a
            // button.
            using Platform::WindowMessage;
            input.push_back(WindowMessage(WindowMessage::KeyDown, 13));
            input.push_back(WindowMessage(WindowMessage::KeyUp, 13));
            // A window without a button takes a click beside it, not on it.
            if (!window->IsContinueEnabled()) {
                const bool onTheWindow = window->GetFrameRect().Contains(Point(400, 300));
                Click(onTheWindow ? 700 : 400, onTheWindow ? 560 : 300);
            }
        }
        return true;
    }

    // A press on the bonus quest's cell of the artefact its tutorial
    // names, then the pointer over the scene; false when there is none.
    bool PickUpTheTrainingArtefact()
    {
        const Layer* layer = Core::guiManager.getLayer("ISpyBonusField");
        auto* quest = layer != nullptr ? dynamic_cast<ISpyBonusField*>(layer->getWidget("GameField")) : nullptr;
        if (quest == nullptr || quest->GetArtefactPanel().IsCarrying()) {
            return false;
        }
        const ArtefactPanel::CellPtr cell
            = quest->GetArtefactPanel().FindCell(quest->GetConstants().GetString("TrainArtefactId"));
        if (!cell) {
            return false;
        }
        const Point at = cell->GetDrawPosition() + Point(28, 28);
        Click(at.x, 600 - at.y);
        MoveTo(500, 420);
        return true;
    }

    // A press on the altar level's cell of the artefact its tutorial
    // names; false when there is none to pick up.
    bool PickUpTheAltarsTrainingArtefact();
    // The artefact the altar level's player carries, put in its slot;
    // false when none is carried.
    bool PutTheCarriedArtefactInItsSlot();

    void Shoot(const std::string& name, bool shown)
    {
        std::vector<uint8_t> pixels;
        Platform::GfxDevice* gfx = g_renderDevice.GetGfx();
        if (gfx == nullptr || !gfx->ReadBackBuffer(0, 0, 800, 600, pixels)) {
            std::cout << name << " (could not read the frame)" << std::endl;
            return;
        }
        const std::string path = m_folder + "/" + name + ".png";
        if (WritePng(path, pixels, 800, 600)) {
            std::cout << path << (shown ? "" : " (as it stood)") << std::endl;
        }
    }

    std::string m_folder;
    std::vector<Station> m_stations;
    std::set<std::string> m_tutorialsShot;
    size_t m_next = 0;
    bool m_went = false;
    int m_frames = 0;
    int m_loadFrames = 0;
    int m_waited = 0;
    int m_settled = 0;
    int m_hoverX = -1;
    int m_hoverY = -1;
};

ISpyFieldControl* HiddenField()
{
    const Layer* layer = Core::guiManager.getLayer("ISpyFieldControl");
    return layer != nullptr ? dynamic_cast<ISpyFieldControl*>(layer->getWidget("GameField")) : nullptr;
}

// The first piece of the hidden-object scene still where it was hidden,
// clicked while the level is played.
void FindAPiece()
{
    ISpyFieldControl* field = HiddenField();
    if (field == nullptr || field->GetItems() == nullptr || field->GetState() != ISpyFieldControl::STATE_PLAY
        || !g_tour->input.empty()) {
        return;
    }
    g_tour->FindPiece(*field->GetItems());
}

// The hidden-object room is played: its caption is over and no tutorial
// window stands over it.
bool TheRoomIsPlayed()
{
    ISpyFieldControl* field = HiddenField();
    return field != nullptr && Core::screen.getMainLayerName() == "ISpyFieldControl"
        && field->GetState() == ISpyFieldControl::STATE_PLAY && !field->GetProcessLayers().HasProcesses("StartLevel");
}

ISpyBonusField* QuestField()
{
    const Layer* layer = Core::guiManager.getLayer("ISpyBonusField");
    return layer != nullptr ? dynamic_cast<ISpyBonusField*>(layer->getWidget("GameField")) : nullptr;
}

PrepareAltarLevel* AltarLevel()
{
    const Layer* layer = Core::guiManager.getLayer("PrepareAltarLevel");
    return layer != nullptr ? dynamic_cast<PrepareAltarLevel*>(layer->getWidget("GameField")) : nullptr;
}

// The slot of the artefact the altar level's player carries, or null.
const ISpyRegion* CarriedArtefactsSlot(const PrepareAltarLevel& level)
{
    const ArtefactPanel& panel = level.GetArtefactPanel();
    if (!panel.IsCarrying() || level.GetRegions() == nullptr) {
        return nullptr;
    }
    return level.GetRegions()->FindByArtefact(panel.GetCurrentArtefactId());
}

bool TourFrame::PickUpTheAltarsTrainingArtefact()
{
    PrepareAltarLevel* level = AltarLevel();
    if (level == nullptr || level->GetArtefactPanel().IsCarrying()) {
        return false;
    }
    const ArtefactPanel::CellPtr cell
        = level->GetArtefactPanel().FindCell(level->GetConstants().GetString("TrainArtefactId"));
    if (!cell || !cell->IsShown()) {
        return false;
    }
    const Point at = cell->GetDrawPosition() + Point(28, 28);
    Click(at.x, 600 - at.y);
    return true;
}

bool TourFrame::PutTheCarriedArtefactInItsSlot()
{
    const PrepareAltarLevel* level = AltarLevel();
    const ISpyRegion* slot = level != nullptr ? CarriedArtefactsSlot(*level) : nullptr;
    if (slot == nullptr) {
        return false;
    }
    const Point at = slot->GetCentre();
    MoveTo(at.x, 600 - at.y);
    Click(at.x, 600 - at.y);
    return true;
}

// The artefact the altar level's player carries over its slot for the
// picture, and then puts in.
std::string g_altarArtefactCarried;

// Once the altar level is played with its panel in place, the first
// artefact still waiting in its cell is picked up and held over its slot.
void CarryAnArtefactToItsSlot()
{
    PrepareAltarLevel* level = AltarLevel();
    if (level == nullptr || Core::screen.getMainLayerName() != "PrepareAltarLevel" || !g_tour->input.empty()
        || level->GetLevelState() != PrepareAltarLevel::StatePlay || level->GetPanelSlideX() != 0.0f) {
        return;
    }
    const ArtefactPanel& panel = level->GetArtefactPanel();
    if (!panel.IsCarrying()) {
        const auto waiting = std::find_if(panel.GetCells().begin(), panel.GetCells().end(),
            [](const ArtefactPanel::CellPtr& cell) { return cell->IsShown(); });
        if (waiting != panel.GetCells().end()) {
            const Point at = (*waiting)->GetDrawPosition() + Point(28, 28);
            g_tour->Press(at.x, 600 - at.y);
        }
        return;
    }
    g_altarArtefactCarried = panel.GetCurrentArtefactId();
    const ISpyRegion* slot = CarriedArtefactsSlot(*level);
    if (slot != nullptr && !slot->IsHovered()) {
        const Point at = slot->GetCentre() + Point(6, -4);
        g_tour->MoveTo(at.x, 600 - at.y);
    }
}

// The intro on top in its scene `scene` (0 the town, 1 the god, 2 the
// storm, 3 the map, 4 the altar), with that scene's first line shown whole.
bool IntroShows(int scene)
{
    const Layer* layer = Core::guiManager.getLayer("Mult");
    const auto* intro = layer != nullptr ? dynamic_cast<const MultCountry*>(layer->getWidget("Mult")) : nullptr;
    if (intro == nullptr || intro->GetLayings().empty()) {
        return false;
    }
    const MultLaying& laying = intro->GetLayings().front();
    if (laying.currentScene != scene || static_cast<size_t>(scene) >= laying.scenes.size()) {
        return false;
    }
    const MultScene& shown = laying.scenes[static_cast<size_t>(scene)];
    return shown.index == 0 && shown.alpha >= 255.0f;
}

// The cutscenes on top playing country `laying`'s cutscene, in its scene
// `scene` (any for -1) and not fading between two scenes, with a line of
// its subtitles shown whole.
bool CutsceneSubtitleShows(size_t laying, int scene = -1)
{
    // The cutscenes' state while a scene plays, after its fade-in and
    // before its fade-out.
    constexpr int kScenePlaying = 2;
    const Layer* layer = Core::guiManager.getLayer("Mult");
    const auto* cutscenes = layer != nullptr ? dynamic_cast<const MultCountry*>(layer->getWidget("Mult")) : nullptr;
    if (cutscenes == nullptr || laying >= cutscenes->GetLayings().size()) {
        return false;
    }
    const MultLaying& playing = cutscenes->GetLayings()[laying];
    if (playing.currentScene < 0 || static_cast<size_t>(playing.currentScene) >= playing.scenes.size()
        || (scene >= 0 && playing.currentScene != scene) || cutscenes->GetSceneState() != kScenePlaying) {
        return false;
    }
    const MultScene& shown = playing.scenes[static_cast<size_t>(playing.currentScene)];
    return shown.index >= 0 && shown.alpha >= 255.0f;
}

// The match-3 field of a stage's layer (the first stage's also plays the
// bonus levels).
Match3* StageField(int stage = 1)
{
    const Layer* layer = Core::guiManager.getLayer("StageLayer_" + std::to_string(stage));
    return layer != nullptr ? dynamic_cast<Match3*>(layer->getWidget("GameField")) : nullptr;
}

// The bonus level won as a player wins it: the runs scored and the clock
// ran for 1:35 before the last piece came down, so the panel's score and
// the window's coins both show what the play earned.
void WinTheBonusLevelPlayed()
{
    Match3* field = StageField();
    if (field == nullptr) {
        return;
    }
    field->AddScore(1150);
    field->levelTimer.Reset(std::max(1.0f, field->timeToLevel - 95.0f));
    field->AcceptMessage(Message("Complete"));
}

// The first round won as a player wins it after a while of play: the
// counters hold what the moves left (every piece of the artefact down), the
// clock ran for 2:14, the runs scored; then the field ends the level.
void WinTheRoundPlayed()
{
    Match3* field = StageField();
    if (field == nullptr) {
        return;
    }
    gameInfo.AddTiles(212);
    gameInfo.AddNumMatches(61);
    gameInfo.setPieces(4);
    field->AddScore(2730);
    field->levelTimer.Reset(std::max(1.0f, field->timeToLevel - 134.0f));
    field->AcceptMessage(Message("Complete"));
}

// The match-3 level on a stage's layer has loaded and its "Ready" and "Go"
// are over: its chips stand on the field.
bool TheStageStands(int stage = 1)
{
    const Match3* field = StageField(stage);
    if (field == nullptr || !field->levelLoaded) {
        return false;
    }
    return std::none_of(GameEffectList.begin(), GameEffectList.end(),
        [](const auto& effect) { return dynamic_cast<const GoText*>(effect.get()) != nullptr; });
}

// The match-3 level's own tutorial window stands in full over its field.
bool TheStageTutorialStands()
{
    const Match3* field = StageField();
    return field != nullptr && field->hintWindow != nullptr && field->hintWindow->GetState() == HintWindow::Shown;
}

// The match-3 level stands as a player plays it: its chips have fallen into
// place, and its round caption, its "Go!" and any tutorial window are gone.
bool TheStageIsPlayed(int stage = 1)
{
    const Match3* field = StageField(stage);
    if (!TheStageStands(stage) || field->busy || (field->captionRunning && !field->roundCaption->IsFinished())
        || (field->hintWindow != nullptr && !field->hintWindow->IsHidden())) {
        return false;
    }
    return std::none_of(LowerEffectList.begin(), LowerEffectList.end(),
        [](const auto& effect) { return dynamic_cast<const FieldAppearance*>(effect.get()) != nullptr; });
}

// The statistics window has dropped every value into place, its total
// included, and shows its OK button (after the tip, where it has one).
bool StatisticsDone()
{
    const Layer* layer = Core::guiManager.getLayer("Statistics");
    const auto* window = layer != nullptr ? dynamic_cast<const GameStatistics*>(layer->getWidget("GameStatistics")) : nullptr;
    if (window == nullptr || !window->IsFinished()) {
        return false;
    }
    const std::vector<StatLine>& lines = window->GetLines();
    return std::all_of(lines.begin(), lines.end(), [](const StatLine& line) {
        return line.isTotal ? line.stage == 2 : line.stage >= 1;
    });
}

std::vector<Station> TheRoad()
{
    std::vector<Station> road;
    auto add = [&road](const std::string& name, std::function<void()> go, const std::string& layer,
                   int settle = 45, std::function<void()> act = nullptr) {
        road.push_back(Station { name, std::move(go), layer, settle, std::move(act) });
    };
    auto menuThen = [](const std::string& code) {
        return [code] {
            BackToTheMenu();
            Lua(code);
        };
    };
    auto message = [](const std::string& handler, const std::string& name) {
        return [handler, name] { Lua(handler + "(Message(\"" + name + "\", \"press\"))"); };
    };

    // A fresh profile: the menu, the title and the screens behind it.
    add("menu-fresh", nullptr, "MyMainMenu", 60);
    // A new game: the story page, then the intro over the menu, through
    // its stages.
    add("story", message("MyMainMenuHandler", "NewGame"), "History", 60);
    add("intro-1", nullptr, "Mult", 5, [] { g_tour->TurnTheStoryPage(); });
    road.back().ready = [] { return IntroShows(0); };
    add("intro-2", nullptr, "Mult", 5);
    road.back().ready = [] { return IntroShows(1); };
    add("intro-3", nullptr, "Mult", 5);
    road.back().ready = [] { return IntroShows(2); };
    // The flight over the map, reached as a player in a hurry reaches it:
    // the intro's skip button (its centre at (400, 511) in the window)
    // pressed once in the storm and once in the dive, never in the flight.
    auto skippedAtMark = std::make_shared<int>(-1);
    add("intro-4-map", [skippedAtMark] { *skippedAtMark = -1; }, "Mult", 5, [skippedAtMark] {
        const Layer* layer = Core::guiManager.getLayer("Mult");
        const auto* intro = layer != nullptr ? dynamic_cast<const MultCountry*>(layer->getWidget("Mult")) : nullptr;
        constexpr int kFlightOverTheMap = 5;
        if (intro != nullptr && intro->IsIntroActive() && intro->GetIntroPhase() < kFlightOverTheMap
            && intro->GetIntroMark() != *skippedAtMark && g_tour->input.empty()) {
            *skippedAtMark = intro->GetIntroMark();
            g_tour->Press(400, 511);
        }
    });
    road.back().ready = [] { return IntroShows(3); };
    add("title", menuThen("ShowTitle()"), "Title", 60);
    add("title-tutorial", [] { Lua("ShowTitleTutorial()"); }, "TitleTutorial", 60);
    add("options", menuThen("ShowOptions()"), "Options");
    // The screensaver's options, the pointer on the first country's
    // thumbnail, whose tooltip opens below it.
    add("screensaver-options", menuThen("ShowScreensaverOptions()"), "SSOptions", 45, [] { g_tour->Hover(272, 380); });
    add("new-player", menuThen("ShowNewPlayer()"), "NewPlayer");
    add("players", menuThen("ShowPlayers()"), "Players");
    // A house of several players, the pointer on the second name, whose
    // hint tells how far that player has come.
    add("players-several", [] {
        BackToTheMenu();
        const std::string active = gameInfo.getName();
        Layer* players = Core::guiManager.getLayer("Players");
        Widget* list = players != nullptr ? players->getWidget("Names") : nullptr;
        const struct {
            const char* name;
            int stage;
            int level;
        } others[] = { { "Ann", 2, 3 }, { "Gwenda", 5, 1 }, { "Bo", 7, 2 }, { "Maxime", 1, 4 } };
        for (const auto& other : others) {
            if (gameInfo.AddNewPlayer(other.name) && list != nullptr) {
                list->AcceptMessage(Message("Add", other.name));
            }
            gameInfo.GetPlayerInfo(other.name).stage = other.stage;
            gameInfo.GetPlayerInfo(other.name).level = other.level;
        }
        gameInfo.setActivePlayer(active);
        gameInfo.SetCurrentGameType("");
        Lua("ShowPlayers()");
    }, "Players", 60, [] { g_tour->Hover(300, 185); });
    add("about", menuThen("ShowTitle() Screen:pushLayer(GUI:getLayer(\"About\"))"), "About");
    add("credits", menuThen("OpenCredits()"), "Credits", 150);
    add("credits-later", nullptr, "Credits", 400);
    // The same page read to its end, the last lines and its button.
    add("story-end", menuThen("OpenHistory(\"History\")"), "History", 60,
        [] { g_tour->ScrollTheStoryToItsEnd(); });
    road.back().ready = [] { return g_tour->ScrollTheStoryToItsEnd(); };
    add("hi-scores", [] {
        // A saved game's table: names short and as long as the new-player
        // box takes (two words, the widest letters), every country, rounds
        // of one and two digits; the widest name beside the widest country
        // line.
        const char* const names[] = { "Ann", "WWWWWWW", "Al Wil", "Bo", "Gwenny", "Konsta", "Maximus", "Chris",
            "Ida", "Wu" };
        gameInfo.hiScores.clear();
        for (int n = 0; n < 10; ++n) {
            HiScoresElem entry;
            entry.name = names[n];
            entry.score = 250000 - 23000 * n;
            entry.stage = 7 - n % 7;
            entry.round = n % 3 == 1 ? 10 : 1 + n % 3;
            entry.cycle = n < 4 ? 2 : 1;
            gameInfo.hiScores.push_back(entry);
        }
        BackToTheMenu();
        Lua("ShowHiScores()");
    }, "HiScores", 150);
    add("help-1", menuThen("ShowHelp()"), "Help", 60);
    for (int page = 2; page <= 4; ++page) {
        // The crystal's page once its first piece has landed and stopped
        // flashing, while the next one flies in.
        add("help-" + std::to_string(page), message("HelpHandler", "Right"), "Help", page == 3 ? 150 : 90);
        if (page == 3) {
            // The crystal whole, once its pieces have flown in.
            add("help-3-crystal", nullptr, "Help", 480);
        }
    }
    add("movie", menuThen("ShowMovieTest()"), "MovieTest", 60);
    // The store of a player of the second campaign who holds a few bonuses
    // (3 bombs, a lightning, 2 swaps, no hourglass), which its bonus panel
    // counts in their sockets.
    add("store", [] {
        HoldBonuses({ 1, 3, 2, 0 });
        BackToTheMenu();
        Lua("ShowStore()");
    }, "Store", 60);
    add("store-confirm", [] { Lua("Screen:pushLayer(GUI:getLayer(\"StoreConfirm\"))"); }, "StoreConfirm");
    add("store-no-money", menuThen("ShowStore() Screen:pushLayer(GUI:getLayer(\"StoreNoMoney\"))"), "StoreNoMoney");
    add("treasure", [] {
        HoldBonuses({ 0, 0, 0, 0 });
        BackToTheMenu();
        Lua("ShowTreasure()");
    }, "Treasure", 60);
    add("more-games", menuThen("ShowMoreGames()"), "MoreGames", 90);
    // The pointer on the first game: it grows, glows and shows what it is.
    add("more-games-hover", nullptr, "MoreGames", 40, [] { g_tour->Hover(188, 234); });
    add("extras", menuThen("ShowExtras()"), "Extras", 60);
    add("history", menuThen("ShowHistoryScreen()"), "Mult", 90);
    // The Prologue's tile (the first of the row, its middle at (144, 540)
    // in the window) pressed, and its intro watched up to the flight over
    // the map: the history screen has no skip button.
    add("history-prologue-map", [] { g_tour->Press(144, 540); }, "Mult", 5);
    road.back().ready = [] { return IntroShows(3); };
    // About 33 s of the game's clock: frames enough for a machine that
    // draws a hundred a second.
    road.back().patience = 4000;
    add("old-menu", menuThen("ShowOldMenuScene()"), "", 120);

    // The map of the first country and its levels.
    add("map-1", [] {
        BackToTheMenu();
        PlaceThePlayer(1, 1, 1);
        Lua("ShowMap()");
    }, "Map", 90);
    // The map again after its help, left by the help's "Back" once its
    // first page has stood a moment.
    auto helpFrames = std::make_shared<int>(0);
    add("map-after-help", [helpFrames] {
        *helpFrames = 0;
        BackToTheMenu();
        PlaceThePlayer(1, 1, 1);
        Lua("ShowMap() MapHandler(Message(\"help\", \"press\"))");
    }, "Map", 60, [helpFrames] {
        if (Core::screen.getMainLayerName() == "Help" && ++*helpFrames == 30) {
            Lua("HelpHandler(Message(\"Back\", \"press\"))");
        }
    });
    // The first round's tutorial, shot once its window has grown in over
    // the field.
    add("match3-tutorial", [] { Lua("ShowLevel()"); }, "StageLayer_1", 20);
    road.back().ready = TheStageTutorialStands;
    add("match3-level", [] {
        // The tutorial's round left by its "Menu", as a player leaves it: a
        // round only taken off the screen would come back with its window.
        if (Core::screen.getMainLayerName() == "StageLayer_1") {
            Lua("StageLayerHandler(Message(\"Menu\", \"press\"))");
        }
        BackToTheMenu();
        gameInfo.HintsEnabled() = false;
        PlaceThePlayer(1, 1, 1);
        Lua("ShowMap() ShowLevel()");
    }, "StageLayer_1", 30);
    road.back().ready = [] { return TheStageIsPlayed(); };
    add("match3-statistics", WinTheRoundPlayed, "Statistics", 30);
    road.back().ready = StatisticsDone;
    // A round lost by its time: the caption of the lost life over the
    // field, held at its fullest. The round is left by "Menu" and continued,
    // so that it stands without its intro, and its clock runs (as after a
    // player's move) through its last six seconds: the warning that time
    // runs short comes and goes as it does for a player before the time is
    // out. The scripts' lost life, which would take the field away, is not
    // waited for.
    add("match3-lost", [] {
        BackToTheMenu();
        gameInfo.HintsEnabled() = false;
        PlaceThePlayer(1, 1, 1);
        Lua("ShowMap() ShowLevel() StageLayerHandler(Message(\"Menu\", \"press\")) ShowLevel()");
        if (Match3* field = StageField()) {
            field->levelTimer.Reset(6.0f);
            field->timerRunning = true;
        }
    }, "StageLayer_1", 30, [] {
        const Match3* field = StageField();
        if (field == nullptr || !field->levelEnding) {
            return;
        }
        delayedActions.Clear();
        for (const auto& effect : GameEffectList) {
            if (auto* caption = dynamic_cast<LetterText*>(effect.get()); caption != nullptr && caption->kind == 2) {
                caption->progress = std::min(caption->progress, 0.35f);
            }
        }
    });
    road.back().ready = [] {
        const Match3* field = StageField();
        return field != nullptr && field->levelEnding
            && std::any_of(GameEffectList.begin(), GameEffectList.end(), [](const auto& effect) {
                   const auto* caption = dynamic_cast<const LetterText*>(effect.get());
                   return caption != nullptr && caption->kind == 2 && caption->progress >= 0.3f;
               });
    };
    // The first hidden-object level of an untrained player: its first
    // tutorial window, shot once it has grown in over the room.
    add("hidden-tutorial", [] {
        BackToTheMenu();
        gameInfo.HintsEnabled() = true;
        PlaceThePlayer(1, 2, 1);
        gameInfo.SetIsTrainedISpy(false);
        Lua("ShowMap() ShowLevel()");
    }, "", 10);
    road.back().ready = TutorialWindowStands;
    // The room as it is played once its tutorial windows are answered, as
    // a player answers them.
    add("hidden-level", nullptr, "ISpyFieldControl", 30);
    road.back().tutorials = true;
    road.back().ready = [] {
        return TheRoomIsPlayed() && HiddenField()->GetTrainState() == ISpyFieldControl::TRAIN_ALL_MESSAGES_SHOWN;
    };
    // The hint, asked for once the room is played with no tutorial window
    // over it, and shot while it points at its piece.
    auto hinted = std::make_shared<int>(-1);
    add("hidden-hint", [hinted] { *hinted = -1; }, "ISpyFieldControl", 1, [hinted] {
        ISpyFieldControl* field = HiddenField();
        if (*hinted >= 0) {
            ++*hinted;
        } else if (field != nullptr && TheRoomIsPlayed() && field->GetHintButton().IsReady() && g_tour->input.empty()) {
            Lua("ISpyFieldHandler(Message(\"HintButton\", \"press\"))");
            if (!field->GetHintButton().IsReady()) {
                *hinted = 0;
            }
        }
    });
    road.back().tutorials = true;
    road.back().ready = [hinted] { return *hinted >= 40; };
    // The tip on the hint button, which a player meets after a minute
    // without a find; opened at once here, as the room opens it.
    add("hidden-hint-tip", [] { ShowTrainWindow("Train-ISpy-Hint-Exists", ""); }, "", 10);
    road.back().ready = TutorialWindowStands;
    add("hidden-statistics", nullptr, "Statistics", 30, FindAPiece);
    road.back().ready = StatisticsDone;
    road.back().tutorials = true;
    // The first quest's first tutorial window, once it has grown in.
    add("quest-tutorial", [] {
        BackToTheMenu();
        gameInfo.HintsEnabled() = true;
        PlaceThePlayer(1, 4, 1);
        Lua("ShowMap() ShowLevel()");
    }, "", 10);
    road.back().ready = TutorialWindowStands;
    // The first quest's tutorial to its end: the drag tip comes after 20 s
    // without a use.
    add("quest", nullptr, "ISpyBonusField", 1800);
    road.back().tutorials = true;
    // The quest's tip on its hint button, as the quest opens it after a
    // while without a use.
    add("quest-hint-tip", [] { ShowTrainWindow("Train-Bonus-Hint-Exists", ""); }, "", 10);
    road.back().ready = TutorialWindowStands;
    add("quest-statistics", [] {
        // As a quest leaves them whose artefacts were all placed and whose
        // crystal's four pieces were each found at the first click, one
        // after the other (100, 150, 200 and 250 points): the quest then
        // ends as it does for a player, adding its accuracy bonus, and the
        // window has its accuracy remark.
        ISpyStat& stat = gameInfo.GetPlayerStat();
        stat.hits = 6;
        stat.missed = 0;
        gameInfo.setScore(gameInfo.getScore() + 700);
    }, "Statistics", 30, [] {
        // The quest shows them once it is on top again: the tip over it is
        // closed first, as a player closes it.
        ISpyBonusField* quest = QuestField();
        if (quest != nullptr && quest->GetState() != ISpyBonusField::STATE_STATISTICS && g_tour->input.empty()) {
            quest->ShowStatistics();
        }
    });
    road.back().ready = StatisticsDone;
    road.back().tutorials = true;
    // The first quest again with every artefact in its niche, as a player
    // finds it who left it after the last use: the crystal shows up and
    // breaks, shot while its pieces fly apart and the paper turns to it.
    add("quest-crystal-breaks", [] {
        BackToTheMenu();
        gameInfo.HintsEnabled() = true;
        PlaceThePlayer(1, 4, 1);
        gameInfo.ClearSavedData();
        gameInfo.SetIsTrainedBonus(true);
        gameInfo.SetIsTrainedBonusCrystal(false);
        for (const std::string& id : gameInfo.GetStageArtefacts()) {
            gameInfo.AddFoundArtefact(id);
            gameInfo.AddUsedArtefact(id);
        }
        Lua("ShowMap() ShowLevel()");
    }, "ISpyBonusField", 1);
    road.back().ready = [] {
        ISpyBonusField* quest = QuestField();
        return quest != nullptr && quest->GetCrystal().GetState() == ISpyCrystal::Breaking
            && quest->GetCrystal().GetClock() - quest->GetCrystal().GetBreakAt() >= 0.6f;
    };
    // Its window shot and closed, the quest while the pieces are looked
    // for, the counter plate faded in and the paper turned to the crystal.
    add("quest-crystal", nullptr, "ISpyBonusField", 30);
    road.back().tutorials = true;
    road.back().ready = [] {
        ISpyBonusField* quest = QuestField();
        return quest != nullptr && quest->GetState() == ISpyBonusField::STATE_ASSEMBLE_CRYSTAL
            && quest->GetSidePanel().GetCounterAlpha() >= 1.0f && quest->GetScroll().GetProgress() >= 1.0f;
    };
    // Each piece clicked where it lies: the crystal whole in the panel,
    // under the quest's caption.
    add("quest-crystal-assembled", nullptr, "ISpyBonusField", 120, [] {
        ISpyBonusField* quest = QuestField();
        if (quest != nullptr && quest->GetItems() != nullptr && g_tour->input.empty()
            && quest->GetState() == ISpyBonusField::STATE_ASSEMBLE_CRYSTAL) {
            g_tour->FindPiece(*quest->GetItems());
        }
    });
    road.back().tutorials = true;
    road.back().ready = [] {
        ISpyBonusField* quest = QuestField();
        return quest != nullptr && quest->GetState() == ISpyBonusField::STATE_LEVEL_COMPLETE;
    };
    // Once the caption has flown apart the results come by themselves:
    // beside them the crystal whole in the recess, over its plate, whose
    // seat holds no count now.
    add("quest-crystal-whole", nullptr, "Statistics", 30);
    road.back().ready = StatisticsDone;
    add("map-2-cutscene-1", [] {
        BackToTheMenu();
        gameInfo.setCycle(1);
        PlaceThePlayer(2, 1, 1);
        Lua("NoteNewCountry() ShowMap()");
    }, "Mult", 30, [] {
        // The cutscene waits for the map to stand on top.
        if (Core::screen.getMainLayerName() == "Map") {
            Lua("PlayDueCutscene()");
        }
    });
    // Shot while a line of its subtitles stands whole, not as it fades.
    road.back().ready = [] { return CutsceneSubtitleShows(2); };
    // The second scene, once its subtitle has come in whole: the frames
    // counted while it stands, not a while of the clock, which would end
    // as the subtitle fades or the roll comes.
    add("map-2-cutscene-2", nullptr, "Mult", 10);
    road.back().ready = [] { return CutsceneSubtitleShows(2, 1); };
    // The cutscene's last page, played to its end: the second scene skipped
    // by a click, as a player skips it, the last one left to play. The roll
    // is shot as it grows over the landing, the crystal at the height of its
    // shine and once it has settled, just before the cutscene ends.
    const auto cutscene = [] {
        const Layer* layer = Core::guiManager.getLayer("Mult");
        return layer != nullptr ? dynamic_cast<const MultCountry*>(layer->getWidget("Mult")) : nullptr;
    };
    const auto cutsceneAt = [cutscene](int state, float from) {
        return [cutscene, state, from] {
            const MultCountry* shown = cutscene();
            return shown != nullptr && shown->GetSelected() == 2 && shown->GetSceneState() == state
                && shown->GetSecondTimer() >= from;
        };
    };
    add("map-2-cutscene-roll", nullptr, "Mult", 1, [cutscene] {
        const MultCountry* shown = cutscene();
        if (shown != nullptr && g_tour->input.empty() && shown->GetSceneState() == 2
            && shown->GetSceneNumber() < 3) {
            g_tour->Press(400, 300);
        }
    });
    road.back().ready = cutsceneAt(5, 0.6f);
    add("map-2-cutscene-crystal-shines", nullptr, "Mult", 1);
    road.back().ready = cutsceneAt(7, 0.4f);
    add("map-2-cutscene-crystal", nullptr, "Mult", 1);
    road.back().ready = cutsceneAt(7, 0.9f);
    // The map once the cutscene has ended, skipped scene by scene as a
    // player in a hurry skips it.
    add("map-2", nullptr, "Map", 90, [] { g_tour->SkipCutscene(); });
    road.back().tutorials = true;
    add("altar-screen", [] { Lua("ShowAltar()"); }, "Altar", 120);
    road.back().tutorials = true;
    // A round of a later country, whose three artefacts stand in the side
    // panel's tray, played with no tip over it.
    add("match3-later", [] {
        BackToTheMenu();
        gameInfo.HintsEnabled() = false;
        PlaceThePlayer(2, 1, 1);
        Lua("ShowMap() ShowLevel()");
    }, "StageLayer_2", 30);
    road.back().ready = [] { return TheStageIsPlayed(2); };
    // The first stone: the altar's windows that send the player on and
    // point at its map button.
    add("altar-first-stone", [] {
        BackToTheMenu();
        gameInfo.HintsEnabled() = true;
        PlaceThePlayer(2, 1, 1);
        Lua("ShowMap() ShowAltarNewStone()");
    }, "Altar", 200);
    road.back().tutorials = true;
    add("altar-new-stone", [] {
        // The first stone's altar left as its own buttons leave it: the
        // hint on its map button no longer counts down to a later visit.
        Lua("GUI:getLayer(\"Altar\"):getWidget(\"Altar\"):AcceptMessage(Message(\"HideTrainWindowOnMap\"))");
        BackToTheMenu();
        // The tips on again, as the road had them before the later round.
        gameInfo.HintsEnabled() = true;
        PlaceThePlayer(3, 1, 1);
        Lua("ShowMap() ShowAltarNewStone()");
    }, "Altar", 200);
    road.back().tutorials = true;
    add("menu-later", [] { BackToTheMenu(); }, "MyMainMenu", 90);
    // The menu's other two tips, each pointing at its button: the altar's
    // for a player who has come back, and the more-games tip.
    add("menu-altar-tip", [] {
        gameInfo.SetNeedShowAltarTip(true);
        gameInfo.GetPlayerInfo(gameInfo.getName()).isLoaded = true;
        BackToTheMenu();
    }, "MyMainMenu", 90);
    add("menu-more-games-tip", [] {
        gameInfo.SetNeedShowAltarTip(false);
        gameInfo.setNumShowSS(gameInfo.getStage());
        gameInfo.SetFirstInitMainMenuIsPassed();
        gameInfo.SetNeedShowKLVTip(true);
        BackToTheMenu();
    }, "MyMainMenu", 90);
    add("menu-altar-view", [] { Lua("MyMainMenuHandler(Message(\"ButtonAltar\", \"press\"))"); }, "", 300);
    add("map-5", [] {
        BackToTheMenu();
        PlaceThePlayer(5, 1, 1);
        Lua("ShowMap()");
    }, "Map", 90, [] { g_tour->SkipCutscene(); });
    road.back().tutorials = true;
    // The first chest once it has unlocked and opened (a player's click
    // opens its list only after its lock has turned), shot open.
    add("box-list", [] { Lua("ShowBoxList()"); }, "BoxList", 60);
    road.back().ready = [] {
        const GUI::BoxListWidget* boxes = sampleplay::BoxListOnTop();
        return boxes != nullptr && !boxes->GetBoxes().empty() && boxes->GetCurrentBox() == 0
            && boxes->GetBoxes().front().state == "open";
    };
    add("level-list", [] { Lua("BoxListHandler(Message(\"Show levels\", \"\"))"); }, "LevelList", 120);
    add("bonus-level", [] { Lua("LevelListHandler(Message(\"Start level\", \"\"))"); }, "StageLayer_1", 90);
    road.back().tutorials = true;
    road.back().ready = [] { return TheStageStands(); };
    // The bonus level won after a while of play: its end writes the coins
    // it earned, which the window shows.
    add("bonus-statistics", WinTheBonusLevelPlayed, "Statistics", 30);
    road.back().tutorials = true;
    road.back().ready = StatisticsDone;
    // The map's quest while the journey's altar level waits: its notice.
    add("map-altar-waits", [] {
        BackToTheMenu();
        PlaceThePlayer(7, 1, 1);
        gameInfo.SetCurrentGameType("PrepareAltarLevel");
        Lua("ShowMap() MapHandler(Message(\"quest\", \"press\"))");
    }, "MapAltarWaits", 60);
    add("altar-level", [] {
        BackToTheMenu();
        gameInfo.HintsEnabled() = true;
        PlaceThePlayer(7, 1, 1);
        gameInfo.SetCurrentGameType("PrepareAltarLevel");
        Lua("ShowMap() ShowAltarLevel()");
    }, "PrepareAltarLevel", 120);
    road.back().tutorials = true;
    // An artefact picked up and held over its slot, which glows under it:
    // shot at the glow's brightest.
    add("altar-level-slots-carrying", [] { g_altarArtefactCarried.clear(); }, "PrepareAltarLevel", 60,
        CarryAnArtefactToItsSlot);
    road.back().tutorials = true;
    road.back().ready = [] {
        const PrepareAltarLevel* level = AltarLevel();
        const ISpyRegion* slot = level != nullptr ? CarriedArtefactsSlot(*level) : nullptr;
        return slot != nullptr && slot->IsHovered() && slot->GetPulseAlpha() > 0.95f;
    };
    // The carried artefact put in its slot, where it shows once the slot's
    // actions have played.
    add("altar-level-placed", nullptr, "PrepareAltarLevel", 30, [] {
        const PrepareAltarLevel* level = AltarLevel();
        const ISpyRegion* slot = level != nullptr ? CarriedArtefactsSlot(*level) : nullptr;
        if (slot != nullptr && g_tour->input.empty()) {
            const Point at = slot->GetCentre();
            g_tour->Press(at.x, 600 - at.y);
        }
    });
    road.back().tutorials = true;
    road.back().ready = [] {
        const PrepareAltarLevel* level = AltarLevel();
        const ISpyRegionList* slots = level != nullptr ? level->GetRegions() : nullptr;
        const ISpyRegion* slot = slots != nullptr && !g_altarArtefactCarried.empty()
            ? slots->FindByArtefact(g_altarArtefactCarried)
            : nullptr;
        return slot != nullptr && slot->IsUsed() && !slot->IsRunning();
    };
    // The altar level's end: the campaign is done, the player stands at
    // the first round of the second journey, and the seventh stone falls.
    add("final-credits", [] {
        BackToTheMenu();
        gameInfo.SetCurrentGameType("Map");
        gameInfo.setCycle(2);
        PlaceThePlayer(1, 1, 1);
        Lua("ShowMap() ShowAltarNewStone()");
    }, "Altar", 900);
    road.back().tutorials = true;
    // The end of the story, which the credits leave for the next start of
    // the map: the page before its button is pressed.
    add("end-page", [] {
        BackToTheMenu();
        gameInfo.SetCurrentGameType("Map");
        gameInfo.setCycle(2);
        PlaceThePlayer(1, 1, 1);
        gameInfo.setNeedShowFinalTextOnMap(true);
        Lua("MyMainMenuHandler(Message(\"NewGame\", \"press\"))");
    }, "EndHistory", 90);
    for (size_t n = 0; n < road.size(); ++n) {
        road[n].number = static_cast<int>(n + 1);
    }
    return road;
}

// The stations whose names begin with one of the comma-separated names of
// TOUR_ONLY, or all of them. The first, the menu of a fresh start, always
// stays: the menu takes presses once it has stood.
std::vector<Station> Only(std::vector<Station> road)
{
    const char* only = std::getenv("TOUR_ONLY");
    if (only == nullptr || *only == '\0') {
        return road;
    }
    std::vector<std::string> names;
    std::string list = only;
    for (size_t start = 0; start <= list.size();) {
        const size_t end = std::min(list.find(',', start), list.size());
        if (end > start) {
            names.push_back(list.substr(start, end - start));
        }
        start = end + 1;
    }
    std::vector<Station> chosen;
    for (Station& station : road) {
        for (const std::string& name : names) {
            if (station.number == 1 || station.name.compare(0, name.size(), name) == 0) {
                chosen.push_back(std::move(station));
                break;
            }
        }
    }
    return chosen;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: screen_tour <built data folder> <picture folder>" << std::endl;
        return 2;
    }
    const std::string data = std::filesystem::absolute(argv[1]).string();
    const std::string pictures = std::filesystem::absolute(argv[2]).string();
    std::filesystem::create_directories(pictures);
    // The player's files go where the game keeps them (below the user's data
    // home, which the tour script makes a folder of its own), never into
    // the data folder.
    PathUtils::SetUpDataFolder();
    std::filesystem::current_path(data);
    gameInfo.LoadGameState();
    gameInfo.LoadLevelLists();

    TourFrame frame(pictures, Only(TheRoad()));
    g_tour = &frame;
    ProgramApplicationParts parts;
    ApplicationLinks links = parts.Links(&frame);
    links.makeWindow = [&frame] { return std::make_unique<PlayerWindow>(frame.input); };
    Application app(links);
    app.Init(false);
    if (!app.IsRunning()) {
        std::cerr << "the game did not start: " << g_renderDevice.GetLastError() << std::endl;
        return 2;
    }
    app.Run();
    // What the first start's loading frames count on, in GameInfoDefault.xml.
    std::cout << "loading steps counted: " << gameInfo.loadCallsCounted << std::endl;
    app.Shutdown();
    return frame.missed;
}
