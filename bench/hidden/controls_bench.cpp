// The controls round a hidden-object scene, updated and drawn every frame at
// 60 frames a second:
//  - BM_TutorialWindow: a tutorial window with its text, its OK button and
//    three bobbing arrows (down, left, up-right);
//  - BM_HintButton: the hint button recharging over and over: its ready
//    picture fading and filling up, then its glow with the "HintIsActive"
//    effect, a hint taken again once the glow is over;
//  - BM_SideControls: the menu button, the side panel with its counter
//    plate, the score counting up, the pointer readout and the bonus
//    quest's scroll turning from its god to its crystal, set to its country
//    again whenever it has turned (those frames are counted apart,
//    "scroll_restart_frames": the country's picture names are looked up).
// Each reports "cpu_ms_per_frame" (the main thread's CPU time of a frame)
// and "cpu_ms_beyond_empty" (less that of an empty frame), and the heap
// allocations of a frame (goal: none). The hint button's frames on which it
// becomes ready or takes a hint (a sound, an effect and its tooltip's new
// text) are counted apart ("hint_change_frames" of "counted_frames").
//
// Runs headless on SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise.
#include "bench/render/bench_files.h"
#include "bench/render/counting_new.h"
#include "bench/render/offscreen_bench.h"
#include "effects/effect_observer.h"
#include "effects/particle_manager.h"
#include "engine/core/math_utils.h"
#include "engine/render/font.h"
#include "engine/render/font_table.h"
#include "engine/render/image_loader.h"
#include "engine/render/render_device.h"
#include "engine/render/rich_text.h"
#include "engine/render/texture.h"
#include "game/factory_types.h"
#include "gui/layer.h"
#include "gui/layer_services.h"
#include "gui/screen.h"
#include "gui/text_table.h"
#include "gui/widget.h"
#include "hidden/bonus_scroll.h"
#include "hidden/hint_button.h"
#include "hidden/side_controls.h"
#include "state/game_info.h"
#include "state/ispy_constants.h"

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kCountedFrames = 1200;

const char* const kFonts[] = { "TextInPanel17", "ScoreBig", "CountryName", "Tutorial" };

const char kLayer[] = R"(<Layer name="Tutorial"><Controls>
    <ISpyTrainWindow name="TrainWindow" continue="true" textId="BenchTip">
        <arrow x="400" y="200"/>
        <arrow x="120" y="300" direction="left"/>
        <arrow x="650" y="120" direction="up-right"/>
        <pos rel="center-bottom" arrow="0"/>
    </ISpyTrainWindow>
</Controls></Layer>)";

const char kConstants[] = R"(<Constants>
    <HintButtonPos x="100" y="120"/>
    <HintFillTime value="4"/>
    <MenuButtonPos x="763" y="574"/>
    <PanelBackground value="#ISpyPanel"/>
    <PanelTitlePos x="98" y="560"/>
    <PanelLivesPos x="60" y="480"/>
    <Background8Shift x="0" y="0"/>
    <ScoreCounterPos x="98" y="500"/>
</Constants>)";

const char kEffects[] = "<Effects><Effect name='HintIsActive'><ParticleSystem texture='spark.tga' additive='true' "
                        "numOfParticles='18' lifeInitial='1.4' startTime='1' emitterType='ellipse' "
                        "ellipseRHor='30' ellipseRVert='30' ellipseThickness='4' isVelocity='true'>"
                        "<Param name='size' initial='9'/><Param name='v' initial='8'/>"
                        "<Param name='alpha' initial='170'/></ParticleSystem></Effect></Effects>";

const std::map<std::string, std::string> kStrings = {
    { "Round", "Round" }, { "HintReady", "Click here for a hint" }, { "HintNotReady", "Filling up again" } };
std::map<std::string, RichText> g_formatted;
std::map<std::string, std::unique_ptr<RectangleTexture>> g_pictures;

RectangleTexture* LookUp(const std::string& hashId)
{
    const auto found = g_pictures.find(hashId);
    return found == g_pictures.end() ? nullptr : found->second.get();
}

bool AddPicture(const std::string& id, int width, int height)
{
    WriteBenchTga(id + ".tga", width, height, [](int x, int y, uint8_t* bgra) {
        bgra[0] = static_cast<uint8_t>(x * 3);
        bgra[1] = static_cast<uint8_t>(y * 5);
        bgra[2] = 180;
        bgra[3] = (x + y) % 16 == 0 ? 0 : 230;
    });
    auto picture = std::make_unique<RectangleTexture>(id + ".tga", id == "ISpyPanel");
    const bool uploaded = picture->Upload(true);
    g_pictures["#" + id] = std::move(picture);
    return uploaded;
}

void BM_TutorialWindow(benchmark::State& state)
{
    tinyxml2::XMLDocument document;
    document.Parse(kLayer);
    Layer layer(document.RootElement());
    Widget* window = layer.getWidget("TrainWindow");
    window->AcceptMessage(Message("Init"));
    const auto frame = [&] {
        layer.Update(kFrameTime);
        DrawBenchFrame([&] { layer.Draw(); });
    };
    // The arrows have fallen and bob.
    for (int i = 0; i < 60; ++i) {
        frame();
    }
    MeasureBenchFrames(state, frame);
    benchalloc::FrameAllocations().RunFrames(kCountedFrames, [&]() -> const char* {
        frame();
        return nullptr;
    }).Report(state);
}

BENCHMARK(BM_TutorialWindow)->Unit(benchmark::kMillisecond)->Iterations(benchcheck::Iterations(1200));

void BM_HintButton(benchmark::State& state)
{
    tinyxml2::XMLDocument document;
    document.Parse(kConstants);
    const ISpyConstants constants(document.RootElement());
    Widget level("GameField");
    HintButton hint(&level, constants);
    hint.Reset();
    bool changed = false;
    const auto frame = [&] {
        const bool ready = hint.IsReady();
        if (ready && !hint.IsGlowing()) {
            hint.SetNotReady(false);
        }
        hint.Update(kFrameTime);
        Core::effectObserver.Update(kFrameTime);
        Core::effectObserver.Update(kFrameTime);
        DrawBenchFrame([&] { hint.Draw(); });
        changed = ready != hint.IsReady();
    };
    MeasureBenchFrames(state, frame);
    benchalloc::FrameAllocations({ "hint_change_frames" })
        .RunFrames(kCountedFrames, [&] {
            frame();
            return changed ? "hint_change_frames" : nullptr;
        })
        .Report(state);
}

BENCHMARK(BM_HintButton)->Unit(benchmark::kMillisecond)->Iterations(benchcheck::Iterations(1200));

// The side controls of one level.
struct SideControls {
    explicit SideControls(const ISpyConstants& constants)
        : menu(&level, constants), panel(constants), score(constants, 1000), readout(Point(50, 550))
    {
    }

    void Draw()
    {
        panel.Draw();
        menu.Draw();
        score.Draw();
        readout.Draw();
        scroll.Draw();
    }

    Widget level { "GameField" };
    GameMenuButton menu;
    ISpyPanel panel;
    ScoreCounter score;
    CursorReadout readout;
    BonusScroll scroll;
};

void BM_SideControls(benchmark::State& state)
{
    tinyxml2::XMLDocument document;
    document.Parse(kConstants);
    const ISpyConstants constants(document.RootElement());
    gameInfo.dev = true;
    SideControls side(constants);
    side.panel.SetInfo("Emberreach", 3, 2, true);
    side.panel.StartCounterFade();
    side.scroll.SetCountry(1);
    side.scroll.Start();
    bool restarted = false;
    // Few references: a drawing function holding more would allocate.
    const auto frame = [&side, &restarted] {
        side.menu.Update(kFrameTime);
        side.panel.Update(kFrameTime);
        side.score.Add(7);
        side.scroll.Update(kFrameTime);
        restarted = !side.scroll.IsRunning();
        if (restarted) {
            side.scroll.SetCountry(1);
            side.scroll.Start();
        }
        DrawBenchFrame([&side] { side.Draw(); });
    };
    MeasureBenchFrames(state, frame);
    benchalloc::FrameAllocations({ "scroll_restart_frames" })
        .RunFrames(kCountedFrames, [&] {
            frame();
            return restarted ? "scroll_restart_frames" : nullptr;
        })
        .Report(state);
}

BENCHMARK(BM_SideControls)->Unit(benchmark::kMillisecond)->Iterations(benchcheck::Iterations(1200));

bool Prepare(OwnedDecodeBuffers& buffers)
{
    ImageLoader::SetDecodeBuffers(buffers.View());
    bool loaded = true;
    for (const char* name : kFonts) {
        WriteBenchFont(name);
        Font font(name, false, 1.0f);
        loaded = loaded && font.GetTextureWidth() > 0 && g_renderDevice.AddFont(font);
    }
    SetFontMetrics(&g_renderDevice.GetFontTable());
    const struct {
        const char* id;
        int width;
        int height;
    } pictures[] = { { "HintWindow", 96, 80 }, { "HintWindowShade", 96, 80 }, { "ARROW", 128, 64 },
        { "OkNormal", 80, 40 }, { "OkActive", 80, 40 }, { "OkPressed", 80, 40 }, { "hint_substr", 200, 60 },
        { "ButtonHintISpy", 64, 64 }, { "ButtonHintISpyInactive", 64, 64 }, { "ButtonHintISpyActive", 64, 64 },
        { "ButtonHintISpyPressed", 64, 64 }, { "GameMenuNormal", 44, 36 }, { "GameMenuActive", 44, 36 },
        { "GameMenuPressed", 44, 36 }, { "ISpyPanel", 200, 600 }, { "LeftPanel8", 200, 600 },
        { "ISpyBonusBackgroundWithCount", 128, 64 }, { "MapPapper", 256, 256 }, { "MapPapperSmall", 256, 32 },
        { "MapTopPapper", 224, 24 }, { "MapBottomPapper", 224, 24 }, { "god-mars", 188, 150 },
        { "god-mars-crystal", 188, 150 } };
    for (const auto& picture : pictures) {
        loaded = AddPicture(picture.id, picture.width, picture.height) && loaded;
    }
    GUI::SetLayerTextureLookup(&LookUp);

    std::filesystem::create_directories("textures/Particles");
    WriteSoftBenchDisc("textures/Particles/spark.tga");
    std::ofstream("effects.xml") << kEffects;
    particleManager.LoadEffects("effects.xml");
    loaded = loaded && !particleManager.FindEffect("HintIsActive").emitters.empty();

    g_formatted["BenchTip"].SetText("A tutorial window with three arrows", "TextInPanel17", 0, 1.0f);
    g_formatted["BenchTip"].AddLine("and its OK button", "TextInPanel17", 0, 1.0f);
    g_formatted["BenchTip"].Layout(true);
    g_formatted["BonusGodRome"].SetText("Mars keeps watch", "TextInPanel17", 0, 1.0f);
    g_formatted["BonusCrystalRome"].SetText("The crystal of Mars", "TextInPanel17", 0, 1.0f);
    TextTable::SetStrings(&kStrings);
    TextTable::SetFormattedTexts(&g_formatted);
    RegisterFactoryTypes();
    if (!loaded) {
        std::fprintf(stderr, "bench_hidden_controls: the fonts, pictures or the effect did not load\n");
    }
    return loaded;
}

void Finish()
{
    TextTable::SetStrings(nullptr);
    TextTable::SetFormattedTexts(nullptr);
    g_formatted.clear();
    GUI::SetLayerTextureLookup(nullptr);
    g_pictures.clear();
    SetFontMetrics(nullptr);
    g_renderDevice.ClearFonts();
    ImageLoader::SetDecodeBuffers(DecodeBuffers());
}

} // namespace

int main(int argc, char** argv)
{
    SeedRandom(1);
    return RunWidgetBench(argc, argv, "bench_hidden_controls", Prepare, Finish);
}
