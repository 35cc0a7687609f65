// The altar level updated and drawn every frame at 60 frames a second, its
// altar screen embedded (without a scene file of its own: the bench measures
// the level), two slots in its scene:
//  - BM_AltarAtRest: in play with the panel in place, nothing carried;
//  - BM_AltarCharging: the amulet charging while crystal flashes fly to it
//    along seven tracks, started again whenever it is complete; the frames
//    that make a flash (its ribbon is built) or change the amulet's state
//    (its glow starts, its window opens) are counted apart,
//    "new_flash_frames" of "counted_frames";
//  - BM_AltarMult: the seven seals pressed one after another and resting,
//    the mult started again every ten seconds (those frames, and the frames
//    that press a seal and start its effects, apart).
// Each reports "update_us_per_frame" and "draw_us_per_frame" (the main
// thread's CPU time of the level's update and of its draw), "cpu_ms_per_frame"
// of the whole frame, and the heap allocations of a frame (goal: none at
// rest, none but a new flash's while charging).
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
#include "engine/resources/resource_manager.h"
#include "gui/text_table.h"
#include "hidden/prepare_altar_level.h"
#include "state/game_info.h"

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
const int kCountedFrames = benchcheck::Iterations(1200);

const char* const kPictures[] = { "AltarMenuLeft", "AltarMenuRight", "AltarMenuTop", "AltarMenuBottom",
    "AltarMenuNormal", "AltarMenuActive", "AltarMenuPressed", "AltarTitle", "AltarScroll", "Amulet", "AmuletShade",
    "Seal", "flash_ball", "Energy2", "Energy3", "Box", "Sector" };

const char kEffects[] = "<Effects><Effect name='LoadScreenGlow'><ParticleSystem texture='spark.tga' additive='true' "
                        "numOfParticles='6' lifeInitial='1.5' startTime='1'/></Effect>"
                        "<Effect name='Pechat'><ParticleSystem texture='spark.tga' additive='true' "
                        "numOfParticles='20' lifeInitial='0.7' startTime='0.05' isVelocity='true'/></Effect></Effects>";

std::map<std::string, RichText> g_formatted;

std::string PictureXml(const char* id, int x, int y, const char* region, const char* type)
{
    std::string xml = "<picture x='" + std::to_string(x) + "' y='" + std::to_string(y)
        + "' color='#ffffff' angle='0' xZoom='1' yZoom='1' alpha='255' textureId='box' enabled='false' "
          "visible='true' objectId='"
        + id + "'>";
    if (region != nullptr) {
        xml += std::string("<attributes regionId='") + region + "' type='" + type + "'/>";
    }
    return xml + "</picture>";
}

std::string LayerXml()
{
    std::string xml = R"(<PrepareAltarLevel>
        <Constants>
            <DelayAfterLastUse value="1"/><InactionTimeHint value="1000"/><InactionTimeTutorial value="1000"/>
            <InactionTimeTutorial2 value="1000"/><RandomBlicDelayMin value="1"/><RandomBlicDelayMax value="2"/>
            <TrainArtefactId value="S"/><ButtonMenuPos x="60" y="565"/><TitleTextureId value="#AltarTitle"/>
            <PanelTitlePos x="690" y="540"/><LevelInfoPos x="690" y="490"/><ScriptPos x="690" y="160"/>
            <TooltipShowDelayRegion value="0"/><IsAdditiveOutline value="true"/><AccuracyRadius value="5"/>
            <DropMinX value="600"/><DropMaxX value="800"/><CellTextureId value="#Box"/>
            <CellOffTextureId value="#Box"/><TickPlacedPos x="12" y="12"/><LeftTooltipsOnItems value="true"/>
        </Constants>
        <Amulet Texture="#Amulet" TextureShade="#AmuletShade">)";
    for (int k = 0; k < 7; ++k) {
        xml += "<Sectors Texture='#Sector'><Position x='" + std::to_string(10 * k - 30) + "' y='20'/></Sectors>";
    }
    xml += "</Amulet>";
    for (int k = 0; k < 7; ++k) {
        xml += "<FlashAmulet><Key x='" + std::to_string(100 + 60 * k) + "' y='110' Height='8'/><Key x='"
            + std::to_string(180 + 30 * k) + "' y='250' Height='24'/><Key x='280' y='380' Height='6'/>"
                                             "<Color r='200' g='180' b='120'/></FlashAmulet>";
    }
    return xml + "</PrepareAltarLevel>";
}

// The level of the bench, in play with the panel in place.
struct BenchAltar {
    BenchAltar()
    {
        document.Parse(LayerXml().c_str());
        level = std::make_unique<PrepareAltarLevel>("GameField", document.RootElement());
        gameInfo.AddUsedArtefact("placed before");
        level->InitLevel();
        for (int i = 0; i < 60; ++i) {
            Frame();
        }
    }

    void Frame()
    {
        const double start = BenchThreadCpuSeconds();
        level->Update(kFrameTime);
        Core::effectObserver.Update(kFrameTime);
        Core::effectObserver.Update(kFrameTime);
        const double drawStart = BenchThreadCpuSeconds();
        DrawBenchFrame([this] { level->Draw(); });
        updateSeconds += drawStart - start;
        drawSeconds += BenchThreadCpuSeconds() - drawStart;
        ++frames;
    }

    // The frames so far are left out of the figures.
    void Restart()
    {
        updateSeconds = 0.0;
        drawSeconds = 0.0;
        frames = 0;
    }

    void Report(benchmark::State& state) const
    {
        state.counters["update_us_per_frame"] = updateSeconds / frames * 1e6;
        state.counters["draw_us_per_frame"] = drawSeconds / frames * 1e6;
    }

    tinyxml2::XMLDocument document;
    std::unique_ptr<PrepareAltarLevel> level;
    double updateSeconds = 0.0;
    double drawSeconds = 0.0;
    long frames = 0;
};

void BM_AltarAtRest(benchmark::State& state)
{
    BenchAltar altar;
    const auto frame = [&altar] { altar.Frame(); };
    altar.Restart();
    MeasureBenchFrames(state, frame);
    altar.Report(state);
    benchalloc::FrameAllocations().RunFrames(kCountedFrames, [&]() -> const char* {
        frame();
        return nullptr;
    }).Report(state);
}

BENCHMARK(BM_AltarAtRest)->Unit(benchmark::kMillisecond)->Iterations(benchcheck::Iterations(1200));

void BM_AltarCharging(benchmark::State& state)
{
    BenchAltar altar;
    Amulet& amulet = altar.level->GetAmulet();
    bool newFlash = false;
    const auto frame = [&altar, &amulet, &newFlash] {
        if (amulet.state == Amulet::Complete || amulet.state == Amulet::Hidden) {
            amulet.Reset();
            amulet.Start();
        }
        const size_t before = altar.level->GetFlashes().size();
        const int track = altar.level->GetNextTrack();
        const int stateBefore = amulet.state;
        altar.Frame();
        // The amulet's completion starts its glow and opens its window.
        newFlash = altar.level->GetNextTrack() != track || altar.level->GetFlashes().size() > before
            || amulet.state != stateBefore;
    };
    altar.Restart();
    MeasureBenchFrames(state, frame);
    altar.Report(state);
    benchalloc::FrameAllocations({ "new_flash_frames" })
        .RunFrames(kCountedFrames, [&] {
            frame();
            return newFlash ? "new_flash_frames" : nullptr;
        })
        .Report(state);
}

BENCHMARK(BM_AltarCharging)->Unit(benchmark::kMillisecond)->Iterations(benchcheck::Iterations(1200));

void BM_AltarMult(benchmark::State& state)
{
    BenchAltar altar;
    float sinceStart = 10.0f;
    bool started = false;
    const auto frame = [&altar, &sinceStart, &started] {
        started = sinceStart >= 10.0f;
        if (started) {
            altar.level->AcceptMessage(Message("StartMult"));
            sinceStart = 0.0f;
        }
        sinceStart += kFrameTime;
        const int pressed = altar.level->GetPressCount();
        altar.Frame();
        // A seal pressed starts its effects.
        started = started || altar.level->GetPressCount() != pressed;
    };
    altar.Restart();
    MeasureBenchFrames(state, frame);
    altar.Report(state);
    benchalloc::FrameAllocations({ "start_or_press_frames" })
        .RunFrames(kCountedFrames, [&] {
            frame();
            return started ? "start_or_press_frames" : nullptr;
        })
        .Report(state);
}

BENCHMARK(BM_AltarMult)->Unit(benchmark::kMillisecond)->Iterations(benchcheck::Iterations(1200));

bool Prepare(OwnedDecodeBuffers& buffers)
{
    ImageLoader::SetDecodeBuffers(buffers.View());
    // The player's view, without the developer's pointer readout.
    gameInfo.dev = false;
    WriteBenchFont("TextInPanel17");
    Font font("TextInPanel17", false, 1.0f);
    bool loaded = font.GetTextureWidth() > 0 && g_renderDevice.AddFont(font);
    SetFontMetrics(&g_renderDevice.GetFontTable());
    std::string resources = "<Resources><Textures2D>";
    for (const char* id : kPictures) {
        WriteBenchTga(std::string(id) + ".tga", 64, 64, [](int x, int y, uint8_t* bgra) {
            bgra[0] = static_cast<uint8_t>(x * 3);
            bgra[1] = static_cast<uint8_t>(y * 5);
            bgra[2] = 180;
            bgra[3] = (x < 4 || y < 4 || x > 59 || y > 59) ? 0 : 230;
        });
        resources += std::string("<texture2D id='") + id + "' path='" + id + ".tga' group='Bench'/>";
    }
    std::ofstream("bench_pictures.xml") << resources << "</Textures2D></Resources>";
    Core::g_resourceManager.LoadResource("bench_pictures.xml");
    Core::g_resourceManager.UploadResourceGroup("Bench");

    std::filesystem::create_directories("Levels");
    std::ofstream("Levels/PrepareAltar.xml")
        << "<level><Resources><texture2D id='box' path='Box.tga'/></Resources><objects>"
        << PictureXml("deco", 300, 150, nullptr, nullptr) << PictureXml("sline", 200, 250, "s", "outline")
        << PictureXml("smask", 200, 250, "s", "mask") << PictureXml("tline", 360, 250, "t", "outline")
        << PictureXml("tmask", 360, 250, "t", "mask") << "</objects></level>";
    std::ofstream("Levels/PrepareAltarActions.xml")
        << "<actions><defaultAction start='0' duration='1'/><region idRegion='s' idArtefact='S'/>"
           "<region idRegion='t' idArtefact='T'/></actions>";
    std::string mult = "<MenuEffectOld><Mult>";
    for (int k = 0; k < 7; ++k) {
        mult += "<Press texture='#Seal' nameEffect='Pechat' pause='0.6' pausePress='0' time_scale='1.5'><position x='"
            + std::to_string(110 + 86 * k) + "' y='280'/><posEffect x='0' y='-30'/><Color r='200' g='40' b='40'/>"
                                             "<Number n='0'/></Press>";
    }
    std::ofstream("MenuEffectOld.xml") << mult << "</Mult></MenuEffectOld>";

    std::filesystem::create_directories("textures/Particles");
    WriteSoftBenchDisc("textures/Particles/spark.tga");
    std::ofstream("effects.xml") << kEffects;
    particleManager.LoadEffects("effects.xml");

    g_formatted["ScrollAltarText"].SetText("The altar waits", "TextInPanel17", 0, 1.0f);
    g_formatted["ScrollAltarText"].AddLine("for the seven tablets", "TextInPanel17", 0, 1.0f);
    g_formatted["ScrollAltarText"].Layout(true);
    TextTable::SetFormattedTexts(&g_formatted);
    loaded = loaded && !particleManager.FindEffect("Pechat").emitters.empty();
    if (!loaded) {
        std::fprintf(stderr, "bench_hidden_altar: the font or the effects did not load\n");
    }
    return loaded;
}

void Finish()
{
    TextTable::SetFormattedTexts(nullptr);
    g_formatted.clear();
    Core::g_resourceManager.DestroyAll();
    SetFontMetrics(nullptr);
    g_renderDevice.ClearFonts();
    ImageLoader::SetDecodeBuffers(DecodeBuffers());
}

} // namespace

int main(int argc, char** argv)
{
    SeedRandom(1);
    return RunWidgetBench(argc, argv, "bench_hidden_altar", Prepare, Finish);
}
