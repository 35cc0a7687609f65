// Frames of an artefact panel of 12 cells at 800x600: four cells lifted
// under the pointer, four glinting again and again, three appearing with a
// looping shine and one artefact carried. Prints milliseconds per frame for
// the panel as filled ("fresh") and for the same panel after 10,000 frames
// ("after_10000_frames"); the two must cost the same, as nothing of a cell
// grows with time.
//
// Runs headless on SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise.
#include "bench/artefacts/bench_png.h"
#include "bench/render/bench_files.h"
#include "bench/render/offscreen_bench.h"
#include "engine/core/math_utils.h"
#include "engine/render/image_loader.h"
#include "engine/render/image_record.h"
#include "engine/resources/resource_manager.h"
#include "state/artefacts/artefact_catalogue.h"
#include "state/artefacts/artefact_panel.h"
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
constexpr int kSteadyFrames = 10000;
constexpr float kFrameTime = 1.0f / 60.0f;

std::unique_ptr<ArtefactPanel> g_panel;

bool WriteFiles()
{
    std::filesystem::create_directories("art");
    bool ok = WritePng("art/full.png", 80, 80) && WritePng("art/substr.png", 80, 80)
        && WritePng("art/small.png", 50, 50) && WritePng("art/smallSubstr.png", 50, 50)
        && WritePng("art/1.png", 80, 80) && WritePng("cell.png", 56, 56) && WritePng("cell_off.png", 56, 56)
        && WritePng("tick.png", 32, 32);
    std::ofstream xml("Artefact.xml");
    xml << "<Artefacts>\n";
    for (int i = 0; i < kCells; ++i) {
        xml << "<Artefact idArtefact=\"P" << i << "\" path=\"art/\" isPrepareLevel=\"false\" cx=\"40\" cy=\"40\">"
            << "<element x=\"0\" y=\"0\" cx=\"40\" cy=\"40\"/></Artefact>\n";
    }
    xml << "</Artefacts>\n";
    std::ofstream resources("panel.xml");
    resources << "<Resources><Textures2D><texture2D id=\"Cell\" path=\"cell.png\"/>"
                 "<texture2D id=\"CellOff\" path=\"cell_off.png\"/><texture2D id=\"TickPlaced\" path=\"tick.png\"/>"
                 "</Textures2D></Resources>\n";
    return ok && static_cast<bool>(xml) && static_cast<bool>(resources);
}

std::shared_ptr<const ISpyConstants> PanelConstants()
{
    tinyxml2::XMLDocument document;
    document.Parse(R"(<Constants><DropMaxX value="800"/><DropMinX value="600"/><TrainArtefactId value="P0"/>
        <CellTextureId value="#Cell"/><CellOffTextureId value="#CellOff"/><TickPlacedPos x="12" y="12"/>
        <LeftTooltipsOnItems value="false"/></Constants>)");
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
                    LevelInfo level;
                    level.type = LevelTypeMatch3;
                    for (int i = 0; i < kCells; ++i) {
                        level.artefactIds.push_back("P" + std::to_string(i));
                    }
                    LevelStage stage;
                    stage.levels.push_back(level);
                    gameInfo.stages = { stage };
                    gameInfo.defaultPlayer.stage = 1;
                    gameInfo.defaultPlayer.currentGameType = "Match3";
                    if (artefactCatalogue.GetCount() != kCells) {
                        std::fprintf(stderr, "bench_artefact_panel: Artefact.xml did not load\n");
                        return false;
                    }
                    return true;
                },
                [] {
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
