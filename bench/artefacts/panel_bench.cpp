// Frames at 800x600 of
//  - an artefact panel of 12 cells: four cells lifted under the pointer,
//    four glinting again and again, three appearing with a looping shine and
//    one artefact carried;
//  - a hidden-object level's assembling grid of four artefacts (pieces being
//    found one after another, a burst of a finished artefact, one flight to
//    the panel under way, one card at rest) with that panel.
// Each prints milliseconds per frame as built ("fresh") and after 10,000
// frames of the panel ("after_10000_frames") or 10,800 of the grid
// ("after_10800_frames": whole 15 s cycles of its items, so both runs
// measure the same moments); the two must cost the same, as nothing grows
// with time.
//
// Runs headless on SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise.
#include "artefacts/artefact_catalogue.h"
#include "artefacts/artefact_panel.h"
#include "artefacts/assembling_grid.h"
#include "artefacts/ispy_artefact_assembling.h"
#include "bench/artefacts/bench_png.h"
#include "bench/render/bench_files.h"
#include "bench/render/offscreen_bench.h"
#include "engine/core/math_utils.h"
#include "engine/render/image_loader.h"
#include "engine/render/image_record.h"
#include "engine/resources/resource_manager.h"
#include "state/game_info.h"
#include "state/ispy_constants.h"

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kCells = 12;
const int kSteadyFrames = benchcheck::Iterations(10000);
// Whole cycles of 900 frames: twelve, or one in a short run.
const int kGridSteadyFrames = benchcheck::Short() ? 900 : 10800;
constexpr float kFrameTime = 1.0f / 60.0f;

std::unique_ptr<ArtefactPanel> g_panel;
std::unique_ptr<AssemblingGrid> g_grid;

bool WriteFiles()
{
    std::filesystem::create_directories("art");
    bool ok = WritePng("art/full.png", 80, 80) && WritePng("art/substr.png", 80, 80)
        && WritePng("art/small.png", 50, 50) && WritePng("art/smallSubstr.png", 50, 50)
        && WritePng("art/1.png", 40, 40) && WritePng("art/2.png", 40, 40) && WritePng("art/3.png", 40, 40)
        && WritePng("art/4.png", 40, 40) && WritePng("cell.png", 56, 56) && WritePng("cell_off.png", 56, 56)
        && WritePng("tick.png", 32, 32) && WritePng("back.png", 176, 176);
    std::ofstream xml("Artefact.xml");
    xml << "<Artefacts>\n";
    for (int i = 0; i < kCells; ++i) {
        xml << "<Artefact idArtefact=\"P" << i << "\" path=\"art/\" isPrepareLevel=\"false\" cx=\"40\" cy=\"40\">"
            << "<element x=\"0\" y=\"40\" cx=\"20\" cy=\"20\"/><element x=\"40\" y=\"40\" cx=\"20\" cy=\"20\"/>"
            << "<element x=\"0\" y=\"0\" cx=\"20\" cy=\"20\"/><element x=\"40\" y=\"0\" cx=\"20\" cy=\"20\"/>"
            << "</Artefact>\n";
    }
    xml << "</Artefacts>\n";
    std::ofstream resources("panel.xml");
    resources << "<Resources><Textures2D><texture2D id=\"Cell\" path=\"cell.png\"/>"
                 "<texture2D id=\"CellOff\" path=\"cell_off.png\"/><texture2D id=\"TickPlaced\" path=\"tick.png\"/>"
                 "<texture2D id=\"TickAssembled\" path=\"tick.png\"/><texture2D id=\"Back\" path=\"back.png\"/>"
                 "</Textures2D></Resources>\n";
    return ok && static_cast<bool>(xml) && static_cast<bool>(resources);
}

std::shared_ptr<const ISpyConstants> PanelConstants()
{
    tinyxml2::XMLDocument document;
    document.Parse(R"(<Constants><DropMaxX value="800"/><DropMinX value="600"/><TrainArtefactId value="P0"/>
        <CellTextureId value="#Cell"/><CellOffTextureId value="#CellOff"/><TickPlacedPos x="12" y="12"/>
        <LeftTooltipsOnItems value="false"/><BackArtefactCompleteTexture value="#Back"/>
        <BackArtefactIncompleteTexture value="#Back"/><AssemblingCircleShift x="150" y="20"/>
        <AssemblingCenterPos x="88" y="88"/><FlyAssembled value="none"/><AssemblingCountFont value="none"/></Constants>)");
    return std::make_shared<const ISpyConstants>(document.RootElement());
}

void BuildPanel()
{
    tinyxml2::XMLDocument owner;
    owner.Parse(R"(<AssembledArtefacts><pos x="620" y="200"/></AssembledArtefacts>)");
    g_panel = std::make_unique<ArtefactPanel>(owner.RootElement(), PanelConstants(), true);
    g_panel->FillForLevel(false);
    g_panel->RevealAll();
    g_panel->Update(2.0f);
    const std::vector<ArtefactPanel::CellPtr>& cells = g_panel->GetCells();
    g_panel->OnMouseDown(cells[11]->GetPosition());
    for (int i = 8; i < 11; ++i) {
        cells[static_cast<size_t>(i)]->StartAppear(0.0f, true);
    }
}

// One frame of the panel's owner: the lifted cells stay under the pointer,
// the glints start again when they end.
void Frame()
{
    const std::vector<ArtefactPanel::CellPtr>& cells = g_panel->GetCells();
    for (int i = 0; i < 4; ++i) {
        cells[static_cast<size_t>(i)]->MouseOver();
    }
    for (int i = 4; i < 8; ++i) {
        if (!cells[static_cast<size_t>(i)]->IsGlintRunning()) {
            cells[static_cast<size_t>(i)]->StartGlint();
        }
    }
    g_panel->Update(kFrameTime);
}

void Draw()
{
    g_panel->DrawCells();
    g_panel->DrawCurrent();
    g_panel->DrawTooltips();
}

void BM_ArtefactPanel(benchmark::State& state)
{
    BuildPanel();
    if (state.range(0) == 1) {
        for (int frame = 0; frame < kSteadyFrames; ++frame) {
            Frame();
        }
    }
    for (auto _ : state) {
        Frame();
        DrawBenchFrame(Draw);
    }
    state.counters["carrying"] = g_panel->IsCarrying() ? 1.0 : 0.0;
    state.SetLabel(state.range(0) == 1 ? "after_10000_frames" : "fresh");
    g_panel.reset();
}

BENCHMARK(BM_ArtefactPanel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BuildGrid()
{
    BuildPanel();
    tinyxml2::XMLDocument owner;
    owner.Parse(R"(<AssemblingArtefacts><pos x="20" y="200"/><spacing x="190" y="190"/></AssemblingArtefacts>)");
    g_grid = std::make_unique<AssemblingGrid>(owner.RootElement(), PanelConstants(), nullptr);
    g_grid->BuildForISpy();
    g_grid->AttachToPanel(g_panel.get());
}

// One frame of the level: the first artefact's pieces are found one a
// second and start again, the second bursts again and again, the third
// keeps flying to its cell, the fourth rests.
void GridFrame(int frame)
{
    Frame();
    const int second = static_cast<int>(1.0f / kFrameTime);
    ISpyArtefactAssembling& finding = *g_grid->GetItem(0);
    if (frame % second == 0) {
        const int piece = frame / second % 5;
        if (piece == 4) {
            finding.Reset();
        } else {
            finding.AddElement(piece, false);
        }
    }
    ISpyArtefactAssembling& bursting = *g_grid->GetItem(1);
    if (bursting.GetState() != ISpyArtefactAssembling::AssembleEffect || frame % (3 * second) == 0) {
        bursting.Reset();
        bursting.CompleteAll(true);
    }
    ISpyArtefactAssembling& flying = *g_grid->GetItem(2);
    if (flying.GetState() != ISpyArtefactAssembling::Fly) {
        flying.FlyToPanel();
    }
    g_grid->Update(kFrameTime);
}

void DrawGrid()
{
    g_panel->DrawCells();
    g_grid->Draw();
    g_grid->DrawElements();
    g_grid->DrawFlights();
    g_panel->DrawCurrent();
    g_grid->DrawTooltips();
    g_panel->DrawTooltips();
}

void BM_AssemblingGrid(benchmark::State& state)
{
    BuildGrid();
    int frame = 0;
    if (state.range(0) == 1) {
        for (; frame < kGridSteadyFrames; ++frame) {
            GridFrame(frame);
        }
    }
    for (auto _ : state) {
        GridFrame(frame++);
        DrawBenchFrame(DrawGrid);
    }
    state.counters["items"] = g_grid->GetItemCount();
    state.SetLabel(state.range(0) == 1 ? "after_10800_frames" : "fresh");
    g_grid.reset();
    g_panel.reset();
}

BENCHMARK(BM_AssemblingGrid)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// The pictures and files are written into a folder of their own, which is
// the working folder while the benchmarks run.
int main(int argc, char** argv)
{
    return RunInScratchFolder("bench_artefact_panel", [&] {
        OwnedDecodeBuffers buffers(1 << 20);
        ImageLoader::SetDecodeBuffers(buffers.View());
        SeedRandom(1);
        int result = 1;
        if (!WriteFiles()) {
            std::fprintf(stderr, "bench_artefact_panel: the pictures could not be written\n");
        } else {
            result = RunOnOffscreenDevice(
                argc, argv, "bench_artefact_panel",
                [] {
                    Core::g_resourceManager.SetSoundSystem(nullptr);
                    Core::g_resourceManager.LoadResource("panel.xml");
                    Core::g_resourceManager.UploadResourceGroup("Common");
                    artefactCatalogue.Load();
                    // A stage of 12 artefacts: eight of a match-3 level and
                    // the four of the hidden-object level being played.
                    LevelInfo level;
                    level.type = LevelTypeMatch3;
                    for (int i = 4; i < kCells; ++i) {
                        level.artefactIds.push_back("P" + std::to_string(i));
                    }
                    LevelInfo hidden;
                    hidden.type = LevelTypeISpy;
                    hidden.artefactIds = { "P0", "P1", "P2", "P3" };
                    LevelStage stage;
                    stage.levels = { level, hidden };
                    gameInfo.stages = { stage };
                    gameInfo.defaultPlayer.stage = 1;
                    gameInfo.defaultPlayer.level = 2;
                    gameInfo.defaultPlayer.currentGameType = "ISpy";
                    if (artefactCatalogue.GetCount() != kCells) {
                        std::fprintf(stderr, "bench_artefact_panel: Artefact.xml did not load\n");
                        return false;
                    }
                    return true;
                },
                [] {
                    g_grid.reset();
                    g_panel.reset();
                    artefactCatalogue.Clear();
                    gameInfo.stages.clear();
                    Core::g_resourceManager.DestroyAll();
                });
        }
        ImageLoader::SetDecodeBuffers(DecodeBuffers());
        return result;
    });
}
