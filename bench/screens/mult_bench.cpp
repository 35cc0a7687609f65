// The cutscenes' screen at its busiest, updated and drawn every frame at 60
// frames a second:
//  - BM_CutsceneScene: a country's last scene, a movie of 20 pictures under
//    its subtitles and music entries, then the roll unfolding, the zoom,
//    the crystal assembled and its shine; when the cutscene ends it starts
//    again (those frames, which load the scene's movie and the crystal, are
//    counted apart, "restart_frames", as are the frames that pass from one
//    step to the next, "state_change_frames", and those in which a piece of
//    the crystal breaks off and starts its dust, "effect_start_frames");
//  - BM_IntroMapFlight: the intro flying over the map layer, its subtitles
//    showing, the map's layer moved every frame.
// Each reports "cpu_us_per_frame" (the main thread's CPU time of a frame,
// update and draw), "cpu_ms_beyond_empty" (less that of an empty frame) and
// "allocations_per_frame", the heap allocations of a frame (goal: none but
// those of the frames counted apart).
//
// Part of bench_screens, whose main prepares the files (shop_bench.h).
#define AQN_COUNTING_NEW_ELSEWHERE
#include "bench/screens/shop_bench.h"

#include "bench/render/bench_files.h"
#include "bench/render/counting_new.h"
#include "bench/render/offscreen_bench.h"
#include "artefacts/artefact_catalogue.h"
#include "artefacts/artefact_picture.h"
#include "effects/effect_observer.h"
#include "effects/particle_manager.h"
#include "engine/render/render_device.h"
#include "engine/render/rich_text.h"
#include "engine/resources/resource_manager.h"
#include "gui/gui_manager.h"
#include "gui/message_manager.h"
#include "gui/text_table.h"
#include "screens/mult_country.h"
#include "state/game_info.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace {

constexpr float kMultFrameTime = 1.0f / 60.0f;
const int kMultCountedFrames = benchcheck::Iterations(1800);
const char kMultFolder[] = "mult";
const char kMultPlayer[] = "MultBench";

const char* const kMultPictures[] = { "MultCountryFon", "MultFon", "MultRamka", "MultLine", "NoMultMap", "MultRoll",
    "MainMenuTitleMask", "MultRollRome", "MultRollGreece", "MultLand" };

std::map<std::string, RichText> g_subtitles;
const std::map<std::string, std::string> kMultStrings = { { "ClickToSkip", "Click to skip" },
    { "MultName", "Emberreach" } };

std::string Subtitles()
{
    std::string texts;
    for (int i = 0; i < 6; ++i) {
        texts += "<Text Text=\"Sub" + std::to_string(i % 2) + "\" Time=\"1.5\" Pause=\"0.2\"><pos x=\"400\" y=\"470\"/></Text>";
    }
    return texts + "<Music Name=\"Chime\" Pause=\"1\"/><Music Name=\"Chime\" Pause=\"3\"/>";
}

std::string Scenes()
{
    std::string scenes;
    for (int k = 0; k < 5; ++k) {
        scenes += "<Scene movieName=\"scene.xml\" musicName=\"Music\">" + Subtitles() + "</Scene>";
    }
    return scenes;
}

std::string Laying(int k)
{
    return "<Laying tex=\"#MultLand\" texNoOpen=\"#MultLand\" texNoMult=\"#NoMultMap\" countryName=\"MultName\" "
           "crystalName=\"Crystal\" alpha=\"1\"><position x=\""
        + std::to_string(105 + 75 * k) + "\" y=\"14\"/><posCrystal x=\"352\" y=\"250\"/>" + Scenes() + "</Laying>";
}

std::string MovieText()
{
    std::string movie = "<movie duration=\"12\" x=\"0\" y=\"0\" width=\"800\" height=\"600\" frameCount=\"301\">"
                        "<Resources><texture id=\"pic\" path=\"pic.tga\"/></Resources><objects>";
    for (int k = 0; k < 20; ++k) {
        const std::string x = std::to_string(120 + 28 * k);
        movie += "<picture id=\"p" + std::to_string(k) + "\" resId=\"pic\"><x><key t=\"0\" value=\"" + x
            + "\"/><key t=\"300\" value=\"" + std::to_string(160 + 28 * k) + "\"/></x><y><key t=\"0\" value=\"200\"/>"
              "<key t=\"150\" value=\"320\"/><key t=\"300\" value=\"200\"/></y></picture>";
    }
    return movie + "</objects></movie>";
}

// Works in the cutscenes' folder with their texts while it lives.
class InMultFolder {
public:
    InMultFolder()
    {
        m_entered = chdir(kMultFolder) == 0;
        TextTable::SetStrings(&kMultStrings);
        TextTable::SetFormattedTexts(&g_subtitles);
        gameInfo.profiles.emplace(kMultPlayer, PlayerInfo(kMultPlayer));
        m_active = gameInfo.activePlayerName;
        gameInfo.activePlayerName = kMultPlayer;
        gameInfo.ResetPlayerLookup();
        // The developer's readout is not part of a player's frame.
        m_dev = gameInfo.dev;
        gameInfo.dev = false;
        artefactCatalogue.Clear();
        artefactCatalogue.Load();
    }
    ~InMultFolder()
    {
        ArtefactPicture::ResetSharedState();
        artefactCatalogue.Clear();
        gameInfo.dev = m_dev;
        gameInfo.activePlayerName = m_active;
        gameInfo.profiles.erase(kMultPlayer);
        gameInfo.ResetPlayerLookup();
        Core::MessageManager.Clear();
        UseShopTextTable();
        if (m_entered && chdir("..") != 0) {
            std::fprintf(stderr, "bench_screens: cannot leave the cutscenes' folder\n");
        }
    }
    InMultFolder(const InMultFolder&) = delete;
    InMultFolder& operator=(const InMultFolder&) = delete;

private:
    bool m_entered = false;
    bool m_dev = false;
    std::string m_active;
};

void BM_CutsceneScene(benchmark::State& state)
{
    const InMultFolder folder;
    gameInfo.setStage(1);
    MultCountry mult("Mult", nullptr);
    const auto start = [&] {
        Core::MessageManager.Clear();
        mult.AcceptMessage(Message("InitMult"));
        // Straight to the last scene: each skip passes through 1.5 s of
        // black, in which a skip is not taken.
        for (int skip = 0; skip < 2; ++skip) {
            mult.AcceptMessage(Message("SkipScene"));
            for (int i = 0; i < 100; ++i) {
                mult.Update(kMultFrameTime);
            }
        }
    };
    start();
    const auto frame = [&]() -> const char* {
        if (mult.GetSceneState() == 0 || mult.GetSceneState() == 8) {
            start();
            return "restart_frames";
        }
        const int before = mult.GetSceneState();
        const size_t effects = Core::effectObserver.GetEntries().size();
        mult.Update(kMultFrameTime);
        const bool started = Core::effectObserver.GetEntries().size() > effects;
        Core::effectObserver.Update(kMultFrameTime);
        DrawBenchFrame([&] { mult.Draw(); });
        // The roll's sample, the crystal's pieces and effects, "EndMult".
        if (mult.GetSceneState() != before) {
            return "state_change_frames";
        }
        return started ? "effect_start_frames" : nullptr;
    };
    MeasureBenchFrames(state, [&] { frame(); });
    benchalloc::FrameAllocations({ "effect_start_frames" }).RunFrames(kMultCountedFrames, frame).Report(state);
    state.counters["cpu_us_per_frame"] = state.counters["cpu_ms_per_frame"] * 1e3;
    mult.AcceptMessage(Message("ReleaseResources"));
}

BENCHMARK(BM_CutsceneScene)->Unit(benchmark::kMillisecond)->Iterations(benchcheck::Iterations(1800));

void BM_IntroMapFlight(benchmark::State& state)
{
    const InMultFolder folder;
    Core::guiManager.LoadLayers("layers.xml");
    gameInfo.setStage(0);
    MultCountry mult("Mult", nullptr);
    const auto start = [&] {
        Core::MessageManager.Clear();
        mult.AcceptMessage(Message("ReleaseResources"));
        mult.AcceptMessage(Message("InitMult"));
        // Skip to the map flight: the clock to T3, then past T4.
        mult.AcceptMessage(Message("SkipScene"));
        while (mult.GetIntroPhase() < 5) {
            mult.Update(kMultFrameTime);
        }
        Core::MessageManager.Clear();
    };
    start();
    const auto frame = [&]() -> const char* {
        if (mult.GetIntroPhase() != 5) {
            start();
            return "restart_frames";
        }
        mult.Update(kMultFrameTime);
        DrawBenchFrame([&] { mult.Draw(); });
        return nullptr;
    };
    MeasureBenchFrames(state, [&] { frame(); });
    benchalloc::FrameAllocations().RunFrames(kMultCountedFrames, frame).Report(state);
    state.counters["cpu_us_per_frame"] = state.counters["cpu_ms_per_frame"] * 1e3;
    mult.AcceptMessage(Message("ReleaseResources"));
    Core::guiManager.DeleteLayers();
}

BENCHMARK(BM_IntroMapFlight)->Unit(benchmark::kMillisecond)->Iterations(benchcheck::Iterations(1800));

} // namespace

bool PrepareMultBenches()
{
    std::filesystem::create_directories(kMultFolder);
    const std::string folder = std::string(kMultFolder) + "/";
    std::string resources = "<Resources><Textures2D>";
    for (const char* id : kMultPictures) {
        WriteBenchTga(folder + id + ".tga", 128, 64, [](int x, int y, uint8_t* bgra) {
            bgra[0] = static_cast<uint8_t>(x * 2);
            bgra[1] = static_cast<uint8_t>(y * 4);
            bgra[2] = 160;
            bgra[3] = 220;
        });
        resources += std::string("<texture2D id=\"") + id + "\" path=\"" + folder + id + ".tga\" group=\"MultBench\"/>";
    }
    std::ofstream("mult_resources.xml") << resources << "</Textures2D></Resources>";
    Core::g_resourceManager.LoadResource("mult_resources.xml");
    Core::g_resourceManager.UploadResourceGroup("MultBench");
    WriteBenchTga(folder + "pic.tga", 32, 32, [](int, int, uint8_t* bgra) {
        bgra[0] = 200;
        bgra[1] = 120;
        bgra[2] = 60;
        bgra[3] = 255;
    });
    std::ofstream(folder + "scene.xml") << MovieText();
    // The crystal's dust and shine, on the movie bench's particle picture.
    std::ofstream("mult_effects.xml")
        << "<Effects><Effect name='AssembledDust'><ParticleSystem texture='disc.tga' additive='true' numOfParticles='12' "
           "lifeInitial='0.6' startTime='0.1' isVelocity='true'/></Effect>"
           "<Effect name='CrystalRays'><ParticleSystem texture='disc.tga' additive='true' numOfParticles='16' "
           "lifeInitial='2' startTime='1'/></Effect>"
           "<Effect name='CrystalStars'><ParticleSystem texture='disc.tga' additive='true' numOfParticles='24' "
           "lifeInitial='1' startTime='1' isVelocity='true'/></Effect></Effects>";
    particleManager.LoadEffects("mult_effects.xml");
    std::string layings;
    for (int k = 0; k < 8; ++k) {
        layings += Laying(k);
    }
    std::ofstream(folder + MultCountry::kFileName)
        << "<MenuEffectOld><MainMenuFonOld><Mult endScaleSity=\"1.3\" StartScaleSity=\"1\" ScaleAltar=\"1.6\" "
           "mapTimerScale=\"0.01\"><KeyMoveSity><Key x=\"0\" y=\"0\"/><Key x=\"80\" y=\"-60\"/></KeyMoveSity>"
           "<KeyMoveMap><Key x=\"0\" y=\"0\"/><Key x=\"-60\" y=\"40\"/><Key x=\"20\" y=\"10\"/></KeyMoveMap>"
           "<TimeIntro Key=\"0.5\"/><TimeIntro Key=\"1\"/><TimeIntro Key=\"1.5\"/><TimeIntro Key=\"2\"/>"
           "<TimeIntro Key=\"2.5\"/><TimeIntro Key=\"1000\"/><TimeIntro Key=\"1001\"/></Mult></MainMenuFonOld>"
           "<MultCountry><Layings>"
        << layings << "</Layings></MultCountry></MenuEffectOld>";
    std::ofstream(folder + "layers.xml")
        << "<Layers><Layer name=\"MainMenuFonOld\"><Controls/></Layer><Layer name=\"Map\"><Controls/></Layer>"
           "<Layer name=\"PrepareAltarLevel\"><Controls/></Layer></Layers>";
    std::ofstream(folder + "Artefact.xml") << "<Artefacts><Artefact idArtefact=\"Crystal\" path=\"crystal/\" "
                                              "hasSmallElements=\"false\" isPrepareLevel=\"false\" cx=\"48\" cy=\"56\">"
                                              "<element x=\"0\" y=\"0\" cx=\"24\" cy=\"28\"/></Artefact></Artefacts>";
    for (int i = 0; i < 2; ++i) {
        g_subtitles["Sub" + std::to_string(i)].SetText("The tablet's trail leads on", "TextInPanel17", 0, 1.0f);
        g_subtitles["Sub" + std::to_string(i)].Layout(true);
    }
    return !particleManager.FindEffect("CrystalStars").emitters.empty();
}

void FinishMultBenches()
{
    g_subtitles.clear();
    Core::g_resourceManager.DestroyAll();
}
