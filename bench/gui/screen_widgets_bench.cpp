// Frames of a screen at 800x600 with a full-size water surface, a cross
// cycle half-way through its wipe in a window (the background frame round
// its hole and both rings) and a veil of one colour over everything: the
// kernel's update (which moves the water), the layer's update and its draw.
// Prints milliseconds per frame, and two counters: the heap allocations of
// one such frame ("allocations_per_frame") and of the water's share of it,
// its mover's updates and its draw ("water_allocations_per_frame"), which
// must be 0: its motion lives in the texture matrix.
//
// Runs headless on SDL's offscreen driver unless SDL_VIDEODRIVER says
// otherwise; the water picture is the sample content's.
#include "bench/render/bench_files.h"
#include "bench/render/counting_new.h"
#include "bench/render/offscreen_bench.h"
#include "engine/render/image_loader.h"
#include "engine/render/image_record.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "game/factory_types.h"
#include "gui/controller_manager.h"
#include "gui/controls/screen_widgets.h"
#include "gui/factories.h"
#include "gui/layer.h"
#include "gui/layer_services.h"
#include "platform/gfx_device.h"

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kCountedFrames = 1000;

const char kLayer[] = R"(<Layer name="Bench"><Controls>
    <Water name="Water"><rectangle x="0" y="0" width="800" height="600"/><color r="90" g="140" b="190" a="110"/></Water>
    <CrossCycle name="Cross"/>
    <SolidRect name="Veil"><rectangle x="0" y="0" width="800" height="600"/><color r="0" g="0" b="0" a="60"/></SolidRect>
</Controls></Layer>)";

std::map<std::string, std::unique_ptr<RectangleTexture>> g_pictures;
std::unique_ptr<Layer> g_layer;

RectangleTexture* LookUp(const std::string& hashId)
{
    const auto found = g_pictures.find(hashId);
    return found == g_pictures.end() ? nullptr : found->second.get();
}

bool AddPicture(const std::string& id, int width, int height, uint8_t alpha)
{
    WriteBenchTga(id + ".tga", width, height, [&](int x, int y, uint8_t* bgra) {
        bgra[0] = static_cast<uint8_t>(x);
        bgra[1] = static_cast<uint8_t>(y);
        bgra[2] = 160;
        bgra[3] = alpha;
    });
    auto picture = std::make_unique<RectangleTexture>(id + ".tga", false);
    const bool uploaded = picture->Upload(true);
    g_pictures["#" + id] = std::move(picture);
    return uploaded;
}

void Frame(std::vector<uint8_t>& pixel)
{
    Core::kernel.Update(kFrameTime);
    g_renderDevice.BeginFrame();
    g_renderDevice.SetAlphaBlend(true);
    g_renderDevice.SetBlendMode(0);
    g_renderDevice.PushOrtho();
    g_layer->Update(kFrameTime);
    g_layer->Draw();
    g_renderDevice.PopOrtho();
    // Reading a pixel waits until the frame is drawn.
    g_renderDevice.GetGfx()->ReadBackBuffer(0, 0, 1, 1, pixel);
    g_renderDevice.EndFrame();
}

void BM_ScreenWidgets(benchmark::State& state)
{
    tinyxml2::XMLDocument document;
    document.Parse(kLayer);
    g_layer = std::make_unique<Layer>(document.RootElement());
    Core::kernel.Flush();
    g_layer->getWidget("Cross")->AcceptMessage(Message("SetTime", "0.8"));
    auto* water = dynamic_cast<Water*>(g_layer->getWidget("Water"));
    std::vector<uint8_t> pixel(4);
    Frame(pixel); // buffers settle

    for (auto _ : state) {
        Frame(pixel);
    }

    long before = benchalloc::Count();
    for (int i = 0; i < kCountedFrames; ++i) {
        Frame(pixel);
    }
    state.counters["allocations_per_frame"]
        = static_cast<double>(benchalloc::Count() - before) / static_cast<double>(kCountedFrames);

    g_renderDevice.PushOrtho();
    before = benchalloc::Count();
    for (int i = 0; i < kCountedFrames; ++i) {
        water->GetMover().Update(kFrameTime);
        water->GetMover().Update(kFrameTime);
        water->Draw();
    }
    state.counters["water_allocations_per_frame"]
        = static_cast<double>(benchalloc::Count() - before) / static_cast<double>(kCountedFrames);
    g_renderDevice.PopOrtho();
    g_layer.reset();
}

BENCHMARK(BM_ScreenWidgets)->Unit(benchmark::kMillisecond)->UseRealTime();

bool Prepare(OwnedDecodeBuffers& buffers)
{
    ImageLoader::SetDecodeBuffers(buffers.View());
    std::filesystem::create_directories("textures/Map");
    std::error_code failed;
    std::filesystem::copy_file(AQN_DATA_DIR "/textures/Map/water.jpg", "textures/Map/water.jpg", failed);
    bool ready = !failed;
    ready = AddPicture("CrossBackground", 800, 600, 255) && ready;
    ready = AddPicture("CrossBackgroundWide", 8, 8, 255) && ready;
    ready = AddPicture("CrossBigCycle", 256, 256, 200) && ready;
    ready = AddPicture("CrossMiddleCycle", 128, 128, 200) && ready;
    GUI::SetLayerTextureLookup(&LookUp);
    RegisterFactoryTypes();
    if (!ready) {
        std::fprintf(stderr, "bench_gui_screen_widgets: the pictures did not load (is the content built?)\n");
    }
    return ready;
}

void Finish()
{
    g_layer.reset();
    GUI::SetLayerTextureLookup(nullptr);
    g_pictures.clear();
    ImageLoader::SetDecodeBuffers(DecodeBuffers());
}

} // namespace

int main(int argc, char** argv)
{
    return RunInScratchFolder("bench_gui_screen_widgets", [&] {
        OwnedDecodeBuffers buffers(8 << 20);
        return RunOnOffscreenDevice(argc, argv, "bench_gui_screen_widgets", [&buffers] { return Prepare(buffers); },
            [] { Finish(); });
    });
}
