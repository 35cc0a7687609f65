// The shop's screens, updated and drawn every frame at 60 frames a second:
//  - BM_StoreWithFlyingBonuses: the coin store's four offers with eight
//    bought bonuses in flight to its bonus panel; once they have all landed
//    two more purchases of four kinds each send eight again (those frames
//    are counted apart, "purchase_frames", as are the frames in which a
//    bonus lands and tells the panel, "landing_frames");
//  - BM_MoreGamesPageChange: the more-games panel with pages of three icons,
//    turning to the next page whenever the last turn has ended, so that its
//    icons are always leaving or coming in;
//  - BM_StatisticsOfAHiddenObjectLevel: the end-of-level statistics of a
//    hidden-object level, its seven lines landing with their bursts and its
//    tip of six lines burning in, started again once it has finished (those
//    frames apart, "start_frames", as are those in which a burst or a tip's
//    line starts, "burst_frames");
//  - BM_BoxListTurning: the row of three bonus boxes gliding from box to box,
//    a new glide whenever the last has ended ("click_frames" apart), while
//    the first box unlocks, takes its key and opens;
//  - BM_LevelListIntro: the first visit's intro of a box of ten levels,
//    started again whenever it ends ("start_frames" apart).
// Each reports "cpu_us_per_frame" (the main thread's CPU time of a frame,
// update and draw), "cpu_ms_beyond_empty" (less that of an empty frame) and
// the heap allocations of a frame (goal: none but the purchases').
//
// The files of the game and its advertising folder lie in folders of their
// own below the scratch folder ("game" is the working folder while these
// run). Part of bench_screens, whose main prepares them (shop_bench.h).
#define AQN_COUNTING_NEW_ELSEWHERE
#include "bench/screens/shop_bench.h"

#include "bench/render/bench_files.h"
#include "bench/render/counting_new.h"
#include "bench/render/offscreen_bench.h"
#include "effects/game_effect.h"
#include "engine/core/math_utils.h"
#include "engine/render/font.h"
#include "engine/render/font_table.h"
#include "engine/render/image_loader.h"
#include "engine/render/render_device.h"
#include "engine/render/rich_text.h"
#include "engine/render/texture.h"
#include "game/factory_types.h"
#include "gui/gui_manager.h"
#include "gui/layer.h"
#include "gui/layer_services.h"
#include "gui/text_table.h"
#include "match3/bonus_panels.h"
#include "menu/map/box_list.h"
#include "screens/game_statistics.h"
#include "screens/level_list.h"
#include "screens/shop/more_games_widget.h"
#include "screens/shop/store_widget.h"
#include "state/game_info.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unistd.h>

namespace {

constexpr float kShopFrameTime = 1.0f / 60.0f;
const int kShopCountedFrames = benchcheck::Iterations(1200);

const char* const kFonts[] = { "TextInPanel17", "CountryName", "bonus", "Hint", "HiScore", "ScoreBig", "NamePanel",
    "ActiveFont", "BonusBoxTitle", "LevelListTitle" };

const char kTipItems[] = R"(<TextWithEffects><Text>
    <String name="TipCaption" x="0" y="0" value="" showTime="3.4" startTime="0.4" startMode="StringBoom"/>
    <String name="Tip1" x="0" y="0" value="" align="Center" showTime="3.8" startTime="0.8" startMode="CenterBurn"/>
    <String name="Tip2" x="0" y="0" value="" align="Center" showTime="4.7" startTime="0.8" startMode="CenterBurn"/>
    <String name="Tip3" x="0" y="0" value="" align="Center" showTime="5.6" startTime="0.8" startMode="CenterBurn"/>
    <String name="Tip4" x="0" y="0" value="" align="Center" showTime="6.5" startTime="0.8" startMode="CenterBurn"/>
    <String name="Tip5" x="0" y="0" value="" align="Center" showTime="7.4" startTime="0.8" startMode="CenterBurn"/>
    <String name="Tip6" x="0" y="0" value="" align="Center" showTime="8.3" startTime="0.8" startMode="CenterBurn"/>
</Text></TextWithEffects>)";

const char kBoxListSettings[] = R"(<BoxList><Box1><State id="unlock"><Sound id="BoxUnlock" time="0.5"/></State></Box1>
    <BackgroundBack/><BackgroundFront/></BoxList>)";

const char kStoreOptions[] = R"(<options>
  <option type="big_1" title="Offer" price="10" count="3"><position x="40" y="320"/>
    <items><item id="Bomb" x="60" y="60"/><item id="Flash" x="90" y="60"/><item id="Swaper" x="120" y="60"/>
      <item id="Time" x="150" y="60"/></items></option>
  <option title="Offer" price="5500" count="1"><position x="400" y="320"/><items><item id="Flash"/></items></option>
  <option title="Offer" price="20" count="2"><position x="580" y="320"/><items><item id="Time"/></items></option>
  <option title="Offer" price="30" count="2"><position x="325" y="140"/><items><item id="Swaper"/></items></option>
</options>)";

const char kStoreLayer[] = R"(<Layers><Layer name="Store"><Controls><Store name="Store"/>
    <BonusPanel name="BonusPanel"/></Controls></Layer></Layers>)";

const char kLayout[] = R"(<settings><icons count="3"><icon dir="right" x="120" y="280"/>
    <icon dir="right" x="340" y="280"/><icon dir="left" x="560" y="280"/></icons></settings>)";

const std::map<std::string, std::string> kStrings = { { "Statistics", "Level results" }, { "Tip", "Tip" },
    { "OutstandingAccuracy", "Outstanding!" }, { "BonusBoxTitle1", "The first box" },
    { "BonusBoxTitle2", "The second box" }, { "BonusBoxTitle3", "The third box" } };
std::map<std::string, RichText> g_formatted;
std::map<std::string, std::unique_ptr<RectangleTexture>> g_pictures;

RectangleTexture* LookUp(const std::string& hashId)
{
    const auto found = g_pictures.find(hashId);
    return found == g_pictures.end() ? nullptr : found->second.get();
}

void WritePicture(const std::string& path, int width, int height)
{
    WriteBenchTga(path, width, height, [](int x, int y, uint8_t* bgra) {
        bgra[0] = static_cast<uint8_t>(x * 3);
        bgra[1] = static_cast<uint8_t>(y * 5);
        bgra[2] = 180;
        bgra[3] = (x + y) % 16 == 0 ? 0 : 230;
    });
}

bool AddPicture(const std::string& id, int width, int height)
{
    WritePicture(id + ".tga", width, height);
    auto picture = std::make_unique<RectangleTexture>(id + ".tga", false);
    const bool uploaded = picture->Upload(true);
    g_pictures["#" + id] = std::move(picture);
    return uploaded;
}

void ReportMicroseconds(benchmark::State& state)
{
    state.counters["cpu_us_per_frame"] = state.counters["cpu_ms_per_frame"] * 1e3;
}

// Works in the game's folder while it lives.
class InGameFolder {
public:
    InGameFolder() { m_entered = chdir("game") == 0; }
    ~InGameFolder()
    {
        if (m_entered && chdir("..") != 0) {
            std::fprintf(stderr, "bench_screens: cannot leave the game's folder\n");
        }
    }
    InGameFolder(const InGameFolder&) = delete;
    InGameFolder& operator=(const InGameFolder&) = delete;

private:
    bool m_entered = false;
};

void BM_StoreWithFlyingBonuses(benchmark::State& state)
{
    const InGameFolder folder;
    Core::guiManager.LoadLayers("store.xml");
    Layer* layer = Core::guiManager.getLayer("Store");
    Widget* store = layer->getWidget("Store");
    store->AcceptMessage(Message("Init"));
    gameInfo.setMoney(1 << 30);
    const Message press("StoreOption1", "press");
    const Message buy("BuyBonus");
    std::vector<int> counts = GUI::BonusPanel::counts;
    // What set the frame apart, or null.
    const auto frame = [&]() -> const char* {
        const char* reason = nullptr;
        if (StoreBonusMoverList.empty()) {
            store->AcceptMessage(press);
            store->AcceptMessage(buy);
            store->AcceptMessage(press);
            store->AcceptMessage(buy);
            reason = "purchase_frames";
        }
        layer->Update(kShopFrameTime);
        DrawBenchFrame([&] {
            layer->Draw();
            DrawGameEffects(StoreBonusMoverList);
        });
        if (reason == nullptr && GUI::BonusPanel::counts != counts) {
            reason = "landing_frames";
        }
        counts = GUI::BonusPanel::counts;
        return reason;
    };
    for (int i = 0; i < 60; ++i) {
        frame();
    }
    MeasureBenchFrames(state, [&] { frame(); });
    ReportMicroseconds(state);
    benchalloc::FrameAllocations().RunFrames(kShopCountedFrames, frame).Report(state);
    StoreBonusMoverList.clear();
    Core::guiManager.DeleteLayers();
}

BENCHMARK(BM_StoreWithFlyingBonuses)->Unit(benchmark::kMillisecond)->Iterations(benchcheck::Iterations(1200));

void BM_MoreGamesPageChange(benchmark::State& state)
{
    const InGameFolder folder;
    MoreGamesWidget panel("MoreGames", nullptr);
    panel.AcceptMessage(Message("Upload"));
    panel.AcceptMessage(Message("Appear"));
    const Message turn("Right", "press");
    const auto frame = [&]() -> const char* {
        if (panel.GetRequestedPage() == panel.GetCurrentPage()) {
            panel.AcceptMessage(turn);
        }
        panel.Update(kShopFrameTime);
        DrawBenchFrame([&] { panel.Draw(); });
        return nullptr;
    };
    MeasureBenchFrames(state, [&] { frame(); });
    ReportMicroseconds(state);
    benchalloc::FrameAllocations().RunFrames(kShopCountedFrames, frame).Report(state);
}

BENCHMARK(BM_MoreGamesPageChange)->Unit(benchmark::kMillisecond)->Iterations(benchcheck::Iterations(1200));

// The tip's lines by their state, as one number: it changes when a line
// starts or ends its burn.
int TipStates(GameStatistics& window)
{
    int states = 0;
    for (const auto& item : window.GetTip().GetLines()) {
        states = states * 3 + item.second.state;
    }
    return states;
}

void BM_StatisticsOfAHiddenObjectLevel(benchmark::State& state)
{
    const InGameFolder folder;
    GameStatistics window("GameStatistics", nullptr);
    PlayerInfo& player = gameInfo.GetPlayerInfo(gameInfo.getName());
    player.pieces = 11;
    player.score = 4200;
    player.lastScore = 3000;
    const auto start = [&] {
        window.AcceptMessage(Message("SetLevelType", "TYPE_ISPY"));
        window.AcceptMessage(Message("Start"));
    };
    start();
    // Twelve seconds a window: its lines, its tip and a while with OK.
    int frames = 0;
    const auto frame = [&]() -> const char* {
        const char* reason = nullptr;
        if (window.IsFinished() && ++frames > 720) {
            start();
            frames = 0;
            reason = "start_frames";
        }
        const size_t bursts = window.GetBursts().GetCount();
        const int tip = TipStates(window);
        window.Update(kShopFrameTime);
        DrawBenchFrame([&] { window.Draw(); });
        if (reason == nullptr && (window.GetBursts().GetCount() != bursts || TipStates(window) != tip)) {
            reason = "burst_frames";
        }
        return reason;
    };
    MeasureBenchFrames(state, [&] { frame(); });
    ReportMicroseconds(state);
    benchalloc::FrameAllocations().RunFrames(kShopCountedFrames, frame).Report(state);
}

BENCHMARK(BM_StatisticsOfAHiddenObjectLevel)->Unit(benchmark::kMillisecond)->Iterations(benchcheck::Iterations(1200));

void BM_BoxListTurning(benchmark::State& state)
{
    const InGameFolder folder;
    PlayerInfo& player = gameInfo.GetPlayerInfo(gameInfo.getName());
    player.qirGameIsStarted = true;
    player.showOpeningBox = false;
    player.openingBonusBox = 1;
    GUI::BoxListWidget list("BoxList", nullptr);
    list.AcceptMessage(Message("StartAnimation"));
    int glides = 0;
    const auto frame = [&]() -> const char* {
        const char* reason = nullptr;
        const float position = list.GetScrollPosition();
        if (position == static_cast<float>(list.GetCurrentBox()) && list.GetBoxes()[0].state != "unlock") {
            // A click near the edge glides to the next box, back and forth.
            const Point edge(glides % 4 < 2 ? 700 : 100, 300);
            list.MouseDown(edge);
            list.MouseUp(edge);
            ++glides;
            reason = "click_frames";
        }
        list.Update(kShopFrameTime);
        DrawBenchFrame([&] { list.Draw(); });
        return reason;
    };
    MeasureBenchFrames(state, [&] { frame(); });
    ReportMicroseconds(state);
    benchalloc::FrameAllocations().RunFrames(kShopCountedFrames, frame).Report(state);
    state.counters["glides"] = glides;
}

BENCHMARK(BM_BoxListTurning)->Unit(benchmark::kMillisecond)->Iterations(benchcheck::Iterations(1200));

void BM_LevelListIntro(benchmark::State& state)
{
    const InGameFolder folder;
    PlayerInfo& player = gameInfo.GetPlayerInfo(gameInfo.getName());
    GUI::LevelsWidget list("LevelList", nullptr);
    const auto start = [&] {
        // The first visit of the first box, of ten levels.
        player.bonusStage = 1;
        player.openingBonusBox = 1;
        player.numOfCompleteLevels = 0;
        player.showNewArtefact = false;
        list.AcceptMessage(Message("Init"));
        list.AcceptMessage(Message("StartBorderEffect"));
    };
    const auto frame = [&]() -> const char* {
        const char* reason = nullptr;
        if (!list.IsIntro()) {
            start();
            reason = "start_frames";
        }
        list.Update(kShopFrameTime);
        DrawBenchFrame([&] { list.Draw(); });
        return reason;
    };
    MeasureBenchFrames(state, [&] { frame(); });
    ReportMicroseconds(state);
    benchalloc::FrameAllocations().RunFrames(kShopCountedFrames, frame).Report(state);
}

BENCHMARK(BM_LevelListIntro)->Unit(benchmark::kMillisecond)->Iterations(benchcheck::Iterations(1200));

} // namespace

bool AddBenchPicture(const std::string& id, int width, int height)
{
    return AddPicture(id, width, height);
}

bool PrepareShopBenches()
{
    bool loaded = true;
    for (const char* name : kFonts) {
        WriteBenchFont(name);
        Font font(name, false, 1.0f);
        loaded = loaded && font.GetTextureWidth() > 0 && g_renderDevice.AddFont(font);
    }
    SetFontMetrics(&g_renderDevice.GetFontTable());
    loaded = AddPicture("StoreCoin", 24, 24) && loaded;
    for (int n = 1; n <= 4; ++n) {
        for (const char* look : { "Normal", "Active", "Press" }) {
            loaded = AddPicture("StoreOption" + std::to_string(n) + look, n == 1 ? 330 : 150, 130) && loaded;
        }
    }
    for (const char* id : { "BombSmallIcon", "LightningSmallIcon", "HourglassSmallIcon", "SwapSmallIcon" }) {
        loaded = AddPicture(id, 30, 30) && loaded;
    }
    loaded = AddPicture("KLV_Frame", 120, 100) && loaded;
    loaded = AddPicture("KLV_DotActive", 12, 12) && loaded;
    loaded = AddPicture("KLV_DotInactive", 12, 12) && loaded;
    loaded = AddPicture("HintWindow", 96, 80) && loaded;
    for (const auto& [id, width, height] : { std::tuple<const char*, int, int> { "WINDOW_STAT7", 380, 480 },
             { "WINDOW_STAT_BONUS", 340, 320 }, { "UnderButton", 150, 44 }, { "OptionsOkNormal", 80, 40 },
             { "OptionsOkActive", 80, 40 }, { "OptionsOkPressed", 80, 40 }, { "BoxListDot", 12, 12 },
             { "LevelsBgLine", 600, 84 }, { "LevelsLineBorder", 600, 84 }, { "LevelsSlider", 24, 32 },
             { "LevelsSliderSubstr", 24, 380 } }) {
        loaded = AddPicture(id, width, height) && loaded;
    }
    for (const char* arrow : { "left", "right", "up", "down" }) {
        for (const char* look : { "_normal", "_active", "_pressed" }) {
            loaded = AddPicture(std::string("arrow_") + arrow + look, 40, 40) && loaded;
        }
    }
    GUI::SetLayerTextureLookup(&LookUp);

    g_formatted["Offer"].SetText("Three bombs", "TextInPanel17", 0, 1.0f);
    g_formatted["Offer"].Layout(true);
    for (const char* caption : { "YourTime", "Pieces", "Accuracy", "AccuracyBonus", "StatScore", "TotalScore",
             "EmptyText" }) {
        g_formatted[caption].SetText(caption, "TextInPanel17", 0, 1.0f);
        g_formatted[caption].Layout(true);
    }
    // The tip of every level: six lines.
    for (int level = 1; level <= 28; ++level) {
        RichText& tip = g_formatted["Tip" + std::to_string(level)];
        for (int line = 0; line < 6; ++line) {
            tip.AddLine("A line of the tip for the next level", "TextInPanel17", 0, 1.0f);
        }
        tip.Layout(true);
    }
    // Three boxes of two levels and one of ten for the level list.
    gameInfo.bonusBoxes.clear();
    for (int levels : { 10, 2, 2 }) {
        LevelStage stage;
        LevelInfo info;
        for (int level = 1; level <= levels; ++level) {
            info.levelIds.push_back("Level" + std::to_string(level));
            info.artefactIds.push_back("Artefact" + std::to_string(level));
        }
        stage.levels.push_back(info);
        gameInfo.bonusBoxes.push_back(stage);
    }
    TextTable::SetStrings(&kStrings);
    TextTable::SetFormattedTexts(&g_formatted);
    RegisterFactoryTypes();
    // The game's files lie in its folder, the advertising folder beside it.
    std::filesystem::create_directories("game");
    std::ofstream(std::string("game/") + StoreWidget::kOptionsFile) << kStoreOptions;
    std::ofstream("game/store.xml") << kStoreLayer;
    std::ofstream("game/TextWithEffects.xml") << kTipItems;
    std::ofstream("game/MapBoxListSettings.xml") << kBoxListSettings;
    std::ofstream("game/LevelListSettings.xml") << "<LevelList><Params titleScale=\"0.9\"/><Background/></LevelList>";
    std::filesystem::create_directories("screenbranding/advertisement/Textures");
    std::string pages = "<resources>";
    for (int page = 0; page < 3; ++page) {
        pages += "<Page>";
        for (int i = 0; i < 3; ++i) {
            const std::string name = "game" + std::to_string(3 * page + i);
            advertisingLinks[name] = "https://example.org/";
            for (const char* look : { "_main.tga", "_over.tga", "_press.tga" }) {
                WritePicture("screenbranding/advertisement/Textures/" + name + look, 100, 80);
            }
            pages += "<link name=\"" + name + "\" mainTexture=\"" + name + "_main.tga\" underTexture=\"" + name
                + "_over.tga\" pressedTexture=\"" + name + "_press.tga\"><Description><line font=\"Hint\">A game"
                  "</line></Description></link>";
        }
        pages += "</Page>";
    }
    std::ofstream("screenbranding/advertisement/klv_resources.xml") << pages << "</resources>";
    std::ofstream(std::string("game/") + MoreGamesWidget::kSettingsFile) << kLayout;
    if (!loaded) {
        std::fprintf(stderr, "bench_screens: the fonts or pictures did not load\n");
    }
    return loaded;
}

void UseShopTextTable()
{
    TextTable::SetStrings(&kStrings);
    TextTable::SetFormattedTexts(&g_formatted);
}

void FinishShopBenches()
{
    TextTable::SetStrings(nullptr);
    TextTable::SetFormattedTexts(nullptr);
    g_formatted.clear();
    GUI::SetLayerTextureLookup(nullptr);
    g_pictures.clear();
    SetFontMetrics(nullptr);
    g_renderDevice.ClearFonts();
}
