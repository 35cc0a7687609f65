// Frames of N textured, alpha-blended 64x64 quads drawn at 800x600 through a
// vertex buffer that is refilled, uploaded and drawn every frame, as the
// particles do. Prints milliseconds per frame for N = 100, 1000 and 5000.
//
// Runs headless on SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise.
#include "bench/render/offscreen_bench.h"
#include "engine/render/render_device.h"
#include "engine/render/vertex_buffer.h"
#include "platform/gfx_device.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

Platform::GfxTexture MakeSoftDisc()
{
    // A 64x64 disc whose alpha falls off towards its edge, so blending matters.
    std::vector<uint8_t> pixels(64 * 64 * 4);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const float dx = (static_cast<float>(x) - 31.5f) / 32.0f;
            const float dy = (static_cast<float>(y) - 31.5f) / 32.0f;
            const float falloff = 1.0f - std::sqrt(dx * dx + dy * dy);
            uint8_t* p = &pixels[(static_cast<size_t>(y) * 64 + x) * 4];
            p[0] = 255;
            p[1] = static_cast<uint8_t>(x * 4);
            p[2] = static_cast<uint8_t>(y * 4);
            p[3] = falloff > 0.0f ? static_cast<uint8_t>(falloff * 255.0f) : 0;
        }
    }
    return g_renderDevice.GetGfx()->CreateTexture(64, 64, true, pixels.data());
}

void BM_VertexBufferQuads(benchmark::State& state)
{
    const int quads = static_cast<int>(state.range(0));
    VertexBuffer buffer;
    buffer.CreateQuads(quads);
    const Platform::GfxTexture texture = MakeSoftDisc();
    std::vector<uint8_t> pixel;
    int frame = 0;
    for (auto _ : state) {
        g_renderDevice.BeginFrame();
        g_renderDevice.SetAlphaBlend(true);
        g_renderDevice.SetBlendMode(0);
        g_renderDevice.PushOrtho();
        g_renderDevice.SetTexture(texture);
        Platform::GfxDevice* gfx = g_renderDevice.GetGfx();
        gfx->SetTextureFilter(Platform::GfxFilter::Linear);
        gfx->SetTextureAddress(Platform::GfxAddress::Clamp);
        gfx->SetTextureColorOp(Platform::GfxColorOp::Modulate);
        for (int i = 0; i < quads; ++i) {
            const float x = static_cast<float>((i * 37 + frame * 3) % 736);
            const float y = static_cast<float>((i * 53 + frame * 2) % 536);
            buffer.SetQuad(i, x, y, 64.0f, 64.0f, 0xc0ffffffu);
        }
        g_renderDevice.UploadVertices(buffer);
        g_renderDevice.DrawVertexBuffer(buffer);
        g_renderDevice.PopOrtho();
        // Reading a pixel waits until the frame is drawn.
        gfx->ReadBackBuffer(0, 0, 1, 1, pixel);
        g_renderDevice.EndFrame();
        ++frame;
    }
    g_renderDevice.GetGfx()->ReleaseTexture(texture);
    state.counters["quads"] = quads;
}

BENCHMARK(BM_VertexBufferQuads)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunOnOffscreenDevice(argc, argv, "bench_render_quads");
}
