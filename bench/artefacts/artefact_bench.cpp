// The artefacts' costs:
//  - milliseconds per frame of ArtefactPicture::DrawElements for an
//    artefact of 20 pieces with 10 glow spots each, at 800x600, at a moment
//    of the animation with every part showing (t = 0.5, the pieces pushed
//    out and turned, the glow grown) and with the full picture (t = 1.1);
//  - the time of ArtefactCatalogue::Load for an "Artefact.xml" of 100
//    entries of 20 pieces each, with an empty size cache (the picture
//    headers are read) and with a full one; the counter "decodes" shows
//    that loading decodes no pixel.
//
// Runs headless on SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise.
#include "artefacts/artefact_catalogue.h"
#include "bench/artefacts/bench_png.h"
#include "bench/render/bench_files.h"
#include "bench/render/offscreen_bench.h"
#include "engine/core/math_utils.h"
#include "engine/render/image_loader.h"
#include "engine/render/image_record.h"
#include "engine/render/image_size_cache.h"
#include "engine/render/render_device.h"
#include "engine/resources/resource_manager.h"

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPieces = 20;
constexpr int kSpots = 10;
constexpr int kEntries = 100;
// The whole picture is 5 x 4 pieces of 64 x 64.
constexpr int kColumns = 5;
constexpr int kPieceSide = 64;

// The artefact folder "art/" and "Artefact.xml" with `entries` entries of it.
bool WriteArtefacts(int entries)
{
    std::filesystem::create_directories("art");
    const int rows = (kPieces + kColumns - 1) / kColumns;
    bool ok = WritePng("art/full.png", kColumns * kPieceSide, rows * kPieceSide)
        && WritePng("art/substr.png", kColumns * kPieceSide, rows * kPieceSide) && WritePng("light.png", 64, 64);
    for (int n = 1; n <= kPieces; ++n) {
        ok = ok && WritePng("art/" + std::to_string(n) + ".png", kPieceSide, kPieceSide)
            && WritePng("art/" + std::to_string(n) + "_small.png", 40, 40);
    }
    std::ofstream xml("Artefact.xml");
    xml << "<Artefacts>\n";
    for (int e = 0; e < entries; ++e) {
        xml << "<Artefact idArtefact=\"A" << e << "\" path=\"art/\" hasSmallElements=\"true\" "
            << "isPrepareLevel=\"false\" cx=\"160\" cy=\"128\">\n";
        for (int i = 0; i < kPieces; ++i) {
            xml << "<element x=\"" << (i % kColumns) * kPieceSide << "\" y=\"" << (i / kColumns) * kPieceSide
                << "\" cx=\"32\" cy=\"32\" small_cx=\"20\" small_cy=\"20\"><Points>";
            for (int j = 0; j < kSpots; ++j) {
                xml << "<Point x=\"" << 6 + j * 5 << "\" y=\"" << 10 + (j * 17) % 44 << "\"/>";
            }
            xml << "</Points></element>\n";
        }
        xml << "</Artefact>\n";
    }
    xml << "</Artefacts>\n";
    std::ofstream resources("lights.xml");
    resources << "<Resources><Textures2D><texture2D id=\"Light\" path=\"light.png\"/></Textures2D></Resources>\n";
    return ok && static_cast<bool>(xml) && static_cast<bool>(resources);
}

void BM_DrawElements(benchmark::State& state)
{
    const float t = static_cast<float>(state.range(0)) / 10.0f;
    ArtefactPicture& picture = artefactCatalogue.GetArtefactAt(0);
    for (auto _ : state) {
        DrawBenchFrame([&] { picture.DrawElements(t, Point(240, 172)); });
    }
    state.counters["pieces"] = picture.GetElementCount();
    state.counters["t"] = t;
}

BENCHMARK(BM_DrawElements)->Arg(5)->Arg(11)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CatalogueLoad(benchmark::State& state)
{
    const bool warmCache = state.range(0) != 0;
    uint64_t decodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ArtefactCatalogue catalogue;
        if (!warmCache) {
            g_imageSizeCache.Clear();
        }
        const uint64_t before = ImageLoader::DecodeBufferStamp();
        state.ResumeTiming();
        catalogue.Load();
        benchmark::DoNotOptimize(catalogue.GetCount());
        state.PauseTiming();
        decodes += ImageLoader::DecodeBufferStamp() - before;
        if (catalogue.GetCount() != kEntries) {
            state.SkipWithError("Artefact.xml did not load");
        }
        state.ResumeTiming();
    }
    state.counters["entries"] = kEntries;
    state.counters["decodes"] = static_cast<double>(decodes);
}

BENCHMARK(BM_CatalogueLoad)->ArgName("warm_size_cache")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

// The pictures and files are written into a folder of their own, which is
// the working folder while the benchmarks run.
int main(int argc, char** argv)
{
    return RunInScratchFolder("bench_artefacts", [&] {
        OwnedDecodeBuffers buffers(1 << 22);
        ImageLoader::SetDecodeBuffers(buffers.View());
        SeedRandom(1);
        int result = 1;
        if (!WriteArtefacts(kEntries)) {
            std::fprintf(stderr, "bench_artefacts: the pictures could not be written\n");
        } else {
            result = RunOnOffscreenDevice(
                argc, argv, "bench_artefacts",
                [] {
                    Core::g_resourceManager.SetSoundSystem(nullptr);
                    Core::g_resourceManager.LoadResource("lights.xml");
                    Core::g_resourceManager.UploadResourceGroup("Common");
                    artefactCatalogue.Load();
                    if (artefactCatalogue.GetCount() == 0) {
                        std::fprintf(stderr, "bench_artefacts: Artefact.xml did not load\n");
                        return false;
                    }
                    ArtefactPicture& picture = artefactCatalogue.GetArtefactAt(0);
                    picture.LoadTextures();
                    picture.LoadElementTextures();
                    return picture.GetFullTexture()->IsUploaded() && picture.GetElement(0).bigTexture.IsUploaded();
                },
                [] {
                    artefactCatalogue.GetArtefactAt(0).ReleaseElementTextures();
                    artefactCatalogue.GetArtefactAt(0).ReleaseTextures();
                    artefactCatalogue.Clear();
                    Core::g_resourceManager.DestroyAll();
                });
        }
        ImageLoader::SetDecodeBuffers(DecodeBuffers());
        return result;
    });
}
