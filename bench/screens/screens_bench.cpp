// The shop's screens, updated and drawn every frame at 60 frames a second:
//  - BM_StoreWithFlyingBonuses: the coin store's four offers with eight
//    bought bonuses in flight to its bonus panel; once they have all landed
//    two more purchases of four kinds each send eight again (those frames
//    are counted apart, "purchase_frames", as are the frames in which a
//    bonus lands and tells the panel, "landing_frames");
//  - BM_MoreGamesPageChange: the more-games panel with pages of three icons,
//    turning to the next page whenever the last turn has ended, so that its
//    icons are always leaving or coming in.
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
#include <unistd.h>

namespace {

constexpr float kShopFrameTime = 1.0f / 60.0f;
constexpr int kShopCountedFrames = 1200;

const char* const kFonts[] = { "TextInPanel17", "CountryName", "bonus", "Hint" };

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

const std::map<std::string, std::string> kStrings = {};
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

BENCHMARK(BM_StoreWithFlyingBonuses)->Unit(benchmark::kMillisecond)->Iterations(1200);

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

BENCHMARK(BM_MoreGamesPageChange)->Unit(benchmark::kMillisecond)->Iterations(1200);

} // namespace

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
    GUI::SetLayerTextureLookup(&LookUp);

    g_formatted["Offer"].SetText("Three bombs", "TextInPanel17", 0, 1.0f);
    g_formatted["Offer"].Layout(true);
    TextTable::SetStrings(&kStrings);
    TextTable::SetFormattedTexts(&g_formatted);
    RegisterFactoryTypes();
    // The game's files lie in its folder, the advertising folder beside it.
    std::filesystem::create_directories("game");
    std::ofstream(std::string("game/") + StoreWidget::kOptionsFile) << kStoreOptions;
    std::ofstream("game/store.xml") << kStoreLayer;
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
