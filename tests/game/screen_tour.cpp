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
#include "engine/render/render_device.h"
#include "engine/system/paths.h"
#include "game/application.h"
#include "game/program_parts.h"
#include "gui/gui_manager.h"
#include "gui/layer.h"
#include "gui/screen.h"
#include "gui/script/lua_host.h"
#include "hidden/ispy_field_control.h"
#include "hidden/ispy_item.h"
#include "hidden/ispy_item_list.h"
#include "hidden/ispy_picture.h"
#include "hidden/ispy_train_window.h"
#include "match3/match3_field.h"
#include "platform/gfx_device.h"
#include "screens/game_statistics.h"
#include "screens/mult_country.h"
#include "state/game_info.h"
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
    // Each tutorial window that comes up on the way is shot once it has
    // stood its moment, and closed by a click.
    bool tutorials = false;
    // Its number on the whole road, which names its pictures.
    int number = 0;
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

class TourFrame;
TourFrame* g_tour = nullptr;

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
            // The loading picture as the start leaves it, then the click
            // that every run of the game starts with.
            if (++m_loadFrames == 40) {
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
        if (m_went && station.tutorials && m_waited < 1200 && WalkTutorial(top)) {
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
        const bool stands = station.layer.empty() || top == station.layer;
        if (stands) {
            ++m_settled;
        }
        if (m_settled >= station.settleFrames || m_waited > 1500) {
            const bool shown = m_settled >= station.settleFrames;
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
    void FindPiece(const ISpyItemList& items) { ClickNextPiece(items); }
    // A click in each scene of a country's cutscene on top, which skips it.
    void SkipCutscene() { SkipTheCutscene(); }
    // The story page on top read to its end and left by its button.
    void TurnTheStoryPage() { ReadTheHistory(); }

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
        if (!window->IsHiding() && window->GetElapsed() > window->GetNotKillTime() + 0.3f && input.empty()) {
            if (m_tutorialsShot.insert(top).second) {
                char number[8];
                std::snprintf(number, sizeof number, "%02d-", m_stations[m_next].number);
                Shoot(number + m_stations[m_next].name + "-" + top, true);
            }
            // Enter answers a window as its OK does, with or without a
            // button.
            using Platform::WindowMessage;
            input.push_back(WindowMessage(WindowMessage::KeyDown, 13));
            input.push_back(WindowMessage(WindowMessage::KeyUp, 13));
            if (!window->IsContinueEnabled()) {
                Click(400, 300);
            }
        }
        return true;
    }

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

// The statistics window of a kind of level, over the screen on top.
std::string StatisticsOf(const std::string& kind)
{
    return "local s = GUI:getLayer(\"Statistics\"):getWidget(\"GameStatistics\") "
           "s:AcceptMessage(Message(\"SetLevelType\", \"" + kind + "\")) "
           "s:AcceptMessage(Message(\"Start\")) OpenStatistics(nil)";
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
    add("intro-1", nullptr, "Mult", 120, [] { g_tour->TurnTheStoryPage(); });
    add("intro-2", nullptr, "Mult", 500);
    add("intro-3", nullptr, "Mult", 500);
    add("title", menuThen("ShowTitle()"), "Title", 60);
    add("title-tutorial", [] { Lua("ShowTitleTutorial()"); }, "TitleTutorial", 60);
    add("options", menuThen("ShowOptions()"), "Options");
    add("new-player", menuThen("ShowNewPlayer()"), "NewPlayer");
    add("players", menuThen("ShowPlayers()"), "Players");
    add("about", menuThen("ShowTitle() Screen:pushLayer(GUI:getLayer(\"About\"))"), "About");
    add("credits", menuThen("OpenCredits()"), "Credits", 150);
    add("credits-later", nullptr, "Credits", 400);
    add("history-page", menuThen("OpenHistory(\"History\")"), "History", 90);
    add("hi-scores", [] {
        // A saved game's table: names short and as long as the new-player
        // box takes (two words, one long word, the widest letters), every
        // country, rounds of one and two digits.
        const char* const names[] = { "Ann", "Maximilian", "Alexandra Wilson", "Bo", "Gwendolyn Mayer",
            "Konstantinopolis", "WWWWWWWWWWWWWWWW", "Christopher Moon", "Ida", "Wu" };
        gameInfo.hiScores.clear();
        for (int n = 0; n < 10; ++n) {
            HiScoresElem entry;
            entry.name = names[n];
            entry.score = 250000 - 23000 * n;
            entry.stage = 7 - n % 7;
            entry.round = n % 3 == 0 ? 10 : 1 + n;
            entry.cycle = n < 4 ? 2 : 1;
            gameInfo.hiScores.push_back(entry);
        }
        BackToTheMenu();
        Lua("ShowHiScores()");
    }, "HiScores", 150);
    add("help-1", menuThen("ShowHelp()"), "Help", 60);
    for (int page = 2; page <= 4; ++page) {
        add("help-" + std::to_string(page), message("HelpHandler", "Right"), "Help", 90);
        if (page == 3) {
            // The crystal whole, once its pieces have flown in.
            add("help-3-crystal", nullptr, "Help", 480);
        }
    }
    add("movie", menuThen("ShowMovieTest()"), "MovieTest", 60);
    add("store", menuThen("ShowStore()"), "Store", 60);
    add("store-confirm", [] { Lua("Screen:pushLayer(GUI:getLayer(\"StoreConfirm\"))"); }, "StoreConfirm");
    add("store-no-money", menuThen("ShowStore() Screen:pushLayer(GUI:getLayer(\"StoreNoMoney\"))"), "StoreNoMoney");
    add("treasure", menuThen("ShowTreasure()"), "Treasure", 60);
    add("more-games", menuThen("ShowMoreGames()"), "MoreGames", 90);
    add("extras", menuThen("ShowExtras()"), "Extras", 60);
    add("history", menuThen("ShowHistoryScreen()"), "Mult", 90);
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
    add("match3-tutorial", [] { Lua("ShowLevel()"); }, "", 150);
    add("match3-level", [] {
        BackToTheMenu();
        gameInfo.HintsEnabled() = false;
        PlaceThePlayer(1, 1, 1);
        Lua("ShowMap() ShowLevel()");
    }, "StageLayer_1", 120);
    add("match3-statistics", [] {
        const Layer* layer = Core::guiManager.getLayer("StageLayer_1");
        Match3* field = layer != nullptr ? dynamic_cast<Match3*>(layer->getWidget("GameField")) : nullptr;
        if (field != nullptr) {
            field->AcceptMessage(Message("Complete"));
        }
    }, "Statistics", 200);
    add("hidden-tutorial", [] {
        BackToTheMenu();
        gameInfo.HintsEnabled() = true;
        PlaceThePlayer(1, 2, 1);
        gameInfo.SetIsTrainedISpy(false);
        Lua("ShowMap() ShowLevel()");
    }, "ISpyFieldControl", 60);
    road.back().tutorials = true;
    add("hidden-level", [] {
        BackToTheMenu();
        gameInfo.HintsEnabled() = false;
        PlaceThePlayer(1, 2, 1);
        gameInfo.SetIsTrainedISpy(true);
        Lua("ShowMap() ShowLevel()");
    }, "ISpyFieldControl", 150);
    road.back().tutorials = true;
    // The hint, asked for once the level has stood half a second with no
    // tutorial window over it, and shot 40 frames later.
    auto standing = std::make_shared<int>(0);
    add("hidden-hint", [standing] { *standing = 0; }, "ISpyFieldControl", 70, [standing] {
        if (Core::screen.getMainLayerName() != "ISpyFieldControl") {
            *standing = 0;
        } else if (++*standing == 30) {
            Lua("ISpyFieldHandler(Message(\"HintButton\", \"press\"))");
        }
    });
    road.back().tutorials = true;
    add("hidden-statistics", nullptr, "Statistics", 200, FindAPiece);
    road.back().tutorials = true;
    add("quest-tutorial", [] {
        BackToTheMenu();
        gameInfo.HintsEnabled() = true;
        PlaceThePlayer(1, 4, 1);
        Lua("ShowMap() ShowLevel()");
    }, "ISpyBonusField", 60);
    road.back().tutorials = true;
    add("quest", nullptr, "ISpyBonusField", 100);
    add("quest-statistics", [] { Lua(StatisticsOf("TYPE_BONUS_QUEST")); }, "Statistics", 200);
    add("map-2-cutscene-1", [] {
        BackToTheMenu();
        gameInfo.setCycle(1);
        PlaceThePlayer(2, 1, 1);
        Lua("NoteNewCountry() ShowMap()");
    }, "Mult", 120, [] {
        // The cutscene waits for the map to stand on top.
        if (Core::screen.getMainLayerName() == "Map") {
            Lua("PlayDueCutscene()");
        }
    });
    add("map-2-cutscene-2", nullptr, "Mult", 300);
    // The map once the cutscene has ended, skipped scene by scene as a
    // player in a hurry skips it.
    add("map-2", nullptr, "Map", 90, [] { g_tour->SkipCutscene(); });
    road.back().tutorials = true;
    add("altar-screen", [] { Lua("ShowAltar()"); }, "Altar", 120);
    road.back().tutorials = true;
    add("altar-new-stone", [] {
        BackToTheMenu();
        PlaceThePlayer(3, 1, 1);
        Lua("ShowMap() ShowAltarNewStone()");
    }, "Altar", 200);
    road.back().tutorials = true;
    add("menu-later", [] { BackToTheMenu(); }, "MyMainMenu", 90);
    add("menu-altar-view", [] { Lua("MyMainMenuHandler(Message(\"ButtonAltar\", \"press\"))"); }, "", 300);
    add("map-5", [] {
        BackToTheMenu();
        PlaceThePlayer(5, 1, 1);
        Lua("ShowMap()");
    }, "Map", 90, [] { g_tour->SkipCutscene(); });
    road.back().tutorials = true;
    add("box-list", [] { Lua("ShowBoxList()"); }, "BoxList", 120);
    add("level-list", [] { Lua("BoxListHandler(Message(\"Show levels\", \"\"))"); }, "LevelList", 120);
    add("bonus-level", [] { Lua("LevelListHandler(Message(\"Start level\", \"\"))"); }, "StageLayer_1", 150);
    road.back().tutorials = true;
    add("bonus-statistics", [] {
        Lua(StatisticsOf("TYPE_QIR_MATCH3"));
    }, "Statistics", 250);
    add("altar-level", [] {
        BackToTheMenu();
        gameInfo.HintsEnabled() = true;
        PlaceThePlayer(7, 1, 1);
        gameInfo.SetCurrentGameType("PrepareAltarLevel");
        Lua("ShowMap() ShowAltarLevel()");
    }, "PrepareAltarLevel", 120);
    road.back().tutorials = true;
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
