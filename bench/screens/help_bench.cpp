// The help screen and the hi-score table, updated and drawn every frame at
// 60 frames a second:
//  - BM_HelpPages: the help screen turning to its next page every 20 s, each
//    page's demonstration running (pieces flying into the artefact while the
//    sun fills, the pointer using the hint button, the crystal assembled);
//    the frames that turn a page or start a flight, and those in which the
//    pointer's press on the hint button posts its messages, are counted apart
//    ("page_frames", "flight_frames", "press_frames"), since those make
//    their objects, and so are the frames that start a particle effect
//    ("effect_frames": the crystal's pieces, the hint button);
//  - BM_HiScoresFadeIn: the table fading its ten places in under its gliding
//    glow, started again once it has finished ("start_frames" apart, and the
//    frames that start the glow, "effect_frames").
// Each reports "cpu_us_per_frame" and the heap allocations of a frame (goal:
// none once a page stands, a demonstration's restart excepted).
//
// Part of bench_screens, whose main prepares them (shop_bench.h); they work
// in the game's folder that the shop's benches use.
#define AQN_COUNTING_NEW_ELSEWHERE
#include "bench/screens/shop_bench.h"

#include "artefacts/artefact_catalogue.h"
#include "artefacts/artefact_picture.h"
#include "bench/artefacts/bench_png.h"
#include "bench/render/counting_new.h"
#include "bench/render/offscreen_bench.h"
#include "effects/effect_observer.h"
#include "effects/particle_manager.h"
#include "engine/resources/resource_manager.h"
#include "engine/render/font.h"
#include "engine/render/render_device.h"
#include "gui/message_manager.h"
#include "bench/render/bench_files.h"
#include "screens/help/help.h"
#include "screens/help/help_flying_element.h"
#include "screens/hi_scores.h"
#include "state/game_info.h"

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

constexpr float kHelpFrameTime = 1.0f / 60.0f;
const int kHelpCountedFrames = benchcheck::Iterations(3600);
// Each page stands this many frames before the next is turned to.
constexpr int kFramesPerPage = 1200;

const char kHelpData[] = R"(<Help><Lists>
  <List texture="#HelpPage1"><Position x="70" y="236"/></List>
  <List texture="#HelpPage2"><Position x="70" y="236"/></List>
  <List texture="#HelpPage3"><Position x="70" y="236"/></List>
  </Lists><Buttons><Back><Position x="400" y="90"/></Back><Right><Position x="560" y="90"/></Right>
  <Left><Position x="240" y="90"/></Left></Buttons>
  <Caption font="TextInPanel17" text="How to play"><Position x="400" y="550"/></Caption>
  <InitPos x="0" y="0"/></Help>)";

const char kHelpElement[] = R"(<Help name="Help"><Constants><HintButtonPos x="585" y="285"/>
  <HintFillTime value="6"/></Constants></Help>)";

// An artefact of `pieces` pieces of 20 x 40 side by side, with small pictures
// and two glow spots each.
std::string ArtefactEntry(const std::string& id, int pieces, bool& written)
{
    const std::string folder = id + "/";
    std::filesystem::create_directories(folder);
    written = WritePng(folder + "full.png", 20 * pieces, 40) && WritePng(folder + "substr.png", 20 * pieces, 40)
        && WritePng(folder + "small.png", 10 * pieces, 20) && written;
    std::string entry = "<Artefact idArtefact=\"" + id + "\" path=\"" + folder
        + "\" hasSmallElements=\"true\" isPrepareLevel=\"false\" cx=\"" + std::to_string(10 * pieces)
        + "\" cy=\"20\">";
    for (int n = 1; n <= pieces; ++n) {
        written = WritePng(folder + std::to_string(n) + ".png", 20, 40)
            && WritePng(folder + std::to_string(n) + "_small.png", 20, 40) && written;
        entry += "<element x=\"" + std::to_string(20 * (n - 1))
            + "\" y=\"0\" cx=\"10\" cy=\"20\" small_cx=\"10\" small_cy=\"20\"><Points><Point x=\"5\" y=\"30\"/>"
              "<Point x=\"12\" y=\"8\"/></Points></element>";
    }
    return entry + "</Artefact>";
}

void CountHelpAllocations(benchmark::State& state, const std::function<const char*()>& frame)
{
    benchalloc::FrameAllocations().RunFrames(kHelpCountedFrames, frame).Report(state);
    state.counters["cpu_us_per_frame"] = state.counters["cpu_ms_per_frame"] * 1e3;
}

// Works in the game's folder while it lives.
class InHelpGameFolder {
public:
    InHelpGameFolder() { std::filesystem::current_path("game"); }
    ~InHelpGameFolder() { std::filesystem::current_path(".."); }
    InHelpGameFolder(const InHelpGameFolder&) = delete;
    InHelpGameFolder& operator=(const InHelpGameFolder&) = delete;
};

void BM_HelpPages(benchmark::State& state)
{
    const InHelpGameFolder folder;
    tinyxml2::XMLDocument element;
    element.Parse(kHelpElement);
    Help help("Help", element.RootElement());
    help.AcceptMessage(Message("Init"));
    help.AcceptMessage(Message("Set1"));
    int frames = 0;
    const auto frame = [&]() -> const char* {
        const char* reason = nullptr;
        if (++frames % kFramesPerPage == 0) {
            help.AcceptMessage(Message("Right", "press"));
            reason = "page_frames";
        }
        const HelpFlyingElement* flight = help.GetFlight();
        const float progress = flight != nullptr ? flight->GetProgress() : 0.0f;
        const size_t messages = Core::MessageManager.GetSize();
        // The observer lets effects go only in its own update.
        const size_t effects = Core::effectObserver.GetEntries().size();
        help.Update(kHelpFrameTime);
        const bool effectStarted = Core::effectObserver.GetEntries().size() > effects;
        Core::effectObserver.Update(kHelpFrameTime);
        DrawBenchFrame([&] { help.Draw(); });
        // A flight that lands and the next that starts in one frame may
        // share the address: the next starts over from the beginning.
        const HelpFlyingElement* now = help.GetFlight();
        if (reason == nullptr && (now != flight || (now != nullptr && now->GetProgress() < progress))) {
            reason = "flight_frames";
        }
        // The pointer's press on the hint button posts the button's messages.
        if (reason == nullptr && Core::MessageManager.GetSize() != messages) {
            reason = "press_frames";
        }
        // The crystal's pieces and the hint button start their effects.
        if (reason == nullptr && effectStarted) {
            reason = "effect_frames";
        }
        Core::MessageManager.Clear();
        return reason;
    };
    for (int i = 0; i < 120; ++i) {
        frame();
    }
    MeasureBenchFrames(state, [&] { frame(); });
    CountHelpAllocations(state, frame);
    help.AcceptMessage(Message("Release"));
}

BENCHMARK(BM_HelpPages)->Unit(benchmark::kMillisecond)->Iterations(benchcheck::Iterations(3600));

void BM_HiScoresFadeIn(benchmark::State& state)
{
    HiScores table("HiScores", nullptr);
    table.AcceptMessage(Message("Start"));
    const auto frame = [&]() -> const char* {
        const char* reason = nullptr;
        if (table.IsFinished()) {
            table.AcceptMessage(Message("Clear"));
            table.AcceptMessage(Message("Start"));
            reason = "start_frames";
        }
        const size_t effects = Core::effectObserver.GetEntries().size();
        table.Update(kHelpFrameTime);
        const bool effectStarted = Core::effectObserver.GetEntries().size() > effects;
        Core::effectObserver.Update(kHelpFrameTime);
        DrawBenchFrame([&] { table.Draw(); });
        // The gliding glow starts a little after the table.
        if (reason == nullptr && effectStarted) {
            reason = "effect_frames";
        }
        return reason;
    };
    MeasureBenchFrames(state, [&] { frame(); });
    CountHelpAllocations(state, frame);
    table.AcceptMessage(Message("Clear"));
}

BENCHMARK(BM_HiScoresFadeIn)->Unit(benchmark::kMillisecond)->Iterations(benchcheck::Iterations(3600));

} // namespace

bool PrepareHelpBenches()
{
    bool loaded = true;
    // The other screens' benchmarks may have registered them already, and
    // the table takes a name once.
    for (const char* name : { "NamePanel", "HiScore", "ScoreBig" }) {
        if (g_renderDevice.GetFontTable().Find(name) != nullptr) {
            continue;
        }
        WriteBenchFont(name);
        Font font(name, false, 1.0f);
        loaded = loaded && font.GetTextureWidth() > 0 && g_renderDevice.AddFont(font);
    }
    for (const char* id : { "HelpBackGround", "HelpBonus", "SunSimvol", "haft_outline", "ARROW", "ArtForHint",
             "CurNormal", "DotJpg", "FramePiece", "HelpPage1", "HelpPage2", "HelpPage3", "hint_substr",
             "ButtonHintISpy", "ButtonHintISpyActive", "ButtonHintISpyPressed", "ButtonHintISpyInactive",
             "HiScoresBackGround", "HiScoresOkNormal", "HiScoresOkActive", "HiScoresOkPressed" }) {
        loaded = AddBenchPicture(id, 64, 64) && loaded;
    }
    for (int n = 1; n <= 7; ++n) {
        loaded = AddBenchPicture("SunSimvol" + std::to_string(n), 16, 16) && loaded;
    }
    for (const char* button : { "Back", "Right", "Left" }) {
        for (const char* look : { "Normal", "Active", "Pressed" }) {
            loaded = AddBenchPicture(std::string("Help") + button + look, 64, 48) && loaded;
        }
    }
    loaded = WritePng("light.png", 64, 64) && loaded;
    std::ofstream("lights.xml")
        << "<Resources><Textures2D><texture2D id=\"Light\" path=\"light.png\"/></Textures2D></Resources>";
    Core::g_resourceManager.LoadResource("lights.xml");
    Core::g_resourceManager.UploadResourceGroup("Common");

    std::filesystem::create_directories("game/textures/Particles");
    loaded = WritePng("game/textures/Particles/spark.png", 16, 16) && loaded;
    std::string effects = "<Effects>";
    for (const char* name : { "IspyHint", "ArtefactFlame1", "ArtefactFlame3", "HintIsActive", "HiScores" }) {
        effects += std::string("<Effect name='") + name
            + "'><ParticleSystem texture='spark.png' numOfParticles='20' lifeInitial='0.5'/></Effect>";
    }
    tinyxml2::XMLDocument document;
    document.Parse((effects + "</Effects>").c_str());
    std::filesystem::current_path("game");
    particleManager.ReadEffects(document.RootElement());
    std::string catalogue = "<Artefacts>";
    for (const auto& [id, pieces] : { std::pair<const char*, int> { "Rome4", 3 }, { "Rome5", 5 }, { "Rome1", 4 },
             { "RomeCrystal", 4 } }) {
        catalogue += ArtefactEntry(id, pieces, loaded);
    }
    std::ofstream("Artefact.xml") << catalogue << "</Artefacts>";
    std::ofstream("HelpData.xml") << kHelpData;
    artefactCatalogue.Load();
    std::filesystem::current_path("..");
    loaded = loaded && artefactCatalogue.GetCount() == 4;
    gameInfo.hiScores.clear();
    for (int place = 0; place < 6; ++place) {
        HiScoresElem entry;
        entry.name = "Player" + std::to_string(place);
        entry.score = 10000 - 1000 * place;
        entry.stage = 1 + place;
        entry.round = 2;
        entry.cycle = 1;
        gameInfo.hiScores.push_back(entry);
    }
    if (!loaded) {
        std::fprintf(stderr, "bench_screens: the help's pictures or artefacts did not load\n");
    }
    return loaded;
}

void FinishHelpBenches()
{
    Core::effectObserver.Update(100.0f);
    artefactCatalogue.Clear();
    ArtefactPicture::ResetSharedState();
    Core::g_resourceManager.DestroyAll();
}
