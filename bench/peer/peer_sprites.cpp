// Our half of the side-by-side sprite benchmark: N alpha-blended 64x64
// sprites a frame in an 800x600 window (SDL_VIDEODRIVER and DISPLAY say
// which), presented without waiting for the retrace; each frame clears,
// draws and swaps. Prints "ms_per_frame <value>" for the timed frames.
//
//   bench_peer_sprites buffer|draw <sprites> <frames> [single]
//
// buffer: one vertex buffer refilled, uploaded and drawn a frame, as the
// particles draw; draw: one picture draw (RectangleTexture::Draw) per
// sprite, as every widget draws. "single" sends every draw to the driver
// on its own, as the device did before it gathered them.
//
// The sprite positions follow the same fixed sequence as in the peer's
// script beside this file (love/sprites/main.lua).
#include "bench/render/bench_files.h"
#include "engine/core/value_types.h"
#include "engine/render/image_loader.h"
#include "engine/render/image_record.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/render/vertex_buffer.h"
#include "platform/gfx_device.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kWarmFrames = 20;

// Where sprite i lies in frame f: the same formula in both halves.
void SpritePosition(int i, int f, int& x, int& y)
{
    x = (i * 37 + f * 3) % 736;
    y = (i * 53 + f * 2) % 536;
}

// A 64x64 disc whose alpha falls off towards its edge.
void WriteDisc(const std::string& path)
{
    WriteBenchTga(path, 64, 64, [](int x, int y, uint8_t* bgra) {
        const float dx = (static_cast<float>(x) - 31.5f) / 32.0f;
        const float dy = (static_cast<float>(y) - 31.5f) / 32.0f;
        const float falloff = 1.0f - std::sqrt(dx * dx + dy * dy);
        bgra[0] = 255;
        bgra[1] = static_cast<uint8_t>(x * 4);
        bgra[2] = static_cast<uint8_t>(y * 4);
        bgra[3] = falloff > 0.0f ? static_cast<uint8_t>(falloff * 255.0f) : 0;
    });
}

int Run(bool buffer, int sprites, int frames, bool batch)
{
    std::string error;
    Platform::GfxWindow* window = Platform::OpenGfxWindow("peer sprites", 800, 600, false, error);
    if (window == nullptr) {
        std::fprintf(stderr, "bench_peer_sprites: %s\n", error.c_str());
        return 1;
    }
    int result = 1;
    if (g_renderDevice.Create(Platform::CreateGLDevice(window, batch), 1)) {
        // No wait for the retrace, in a window too.
        Platform::GfxPresentParameters immediate = g_renderDevice.GetPresentParameters();
        immediate.immediate = true;
        g_renderDevice.GetGfx()->Reset(immediate);

        OwnedDecodeBuffers buffers(1 << 20);
        ImageLoader::SetDecodeBuffers(buffers.View());
        WriteDisc("disc.tga");
        RectangleTexture disc("disc.tga", false);
        disc.SetFilter(1);
        disc.Upload(true);
        ImageLoader::SetDecodeBuffers(DecodeBuffers());

        VertexBuffer quads;
        if (buffer) {
            quads.CreateQuads(sprites);
        }
        const auto frame = [&](int f) {
            g_renderDevice.BeginFrame();
            g_renderDevice.SetAlphaBlend(true);
            g_renderDevice.SetBlendMode(0);
            g_renderDevice.PushOrtho();
            g_renderDevice.SetColor(Color(255, 255, 255, 192));
            disc.Bind();
            int x = 0;
            int y = 0;
            if (buffer) {
                for (int i = 0; i < sprites; ++i) {
                    SpritePosition(i, f, x, y);
                    quads.SetQuad(i, static_cast<float>(x), static_cast<float>(y), 64.0f, 64.0f, 0xc0ffffffu);
                }
                g_renderDevice.UploadVertices(quads);
                g_renderDevice.DrawVertexBuffer(quads);
            } else {
                for (int i = 0; i < sprites; ++i) {
                    SpritePosition(i, f, x, y);
                    disc.Draw(Point(x, y));
                }
            }
            g_renderDevice.PopOrtho();
            g_renderDevice.EndFrame();
        };
        for (int f = 0; f < kWarmFrames; ++f) {
            frame(f);
        }
        const auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; ++f) {
            frame(kWarmFrames + f);
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("ms_per_frame %.3f\n", ms / frames);
        disc.Unload();
        g_renderDevice.SetColor(Color());
        g_renderDevice.Release();
        result = 0;
    } else {
        std::fprintf(stderr, "bench_peer_sprites: %s\n", g_renderDevice.GetLastError().c_str());
    }
    Platform::CloseGfxWindow(window);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || (std::strcmp(argv[1], "buffer") != 0 && std::strcmp(argv[1], "draw") != 0)) {
        std::fprintf(stderr, "usage: bench_peer_sprites buffer|draw <sprites> <frames> [single]\n");
        return 2;
    }
    const bool buffer = std::strcmp(argv[1], "buffer") == 0;
    const int sprites = std::max(1, std::atoi(argv[2]));
    const int frames = std::max(1, std::atoi(argv[3]));
    const bool batch = !(argc > 4 && std::strcmp(argv[4], "single") == 0);
    return RunInScratchFolder("bench_peer_sprites", [&] { return Run(buffer, sprites, frames, batch); });
}
