// Frames of a button group at 800x600: 200 hand buttons with captions and a
// shine that keeps sweeping over each of them (their cycles spread evenly,
// so every frame has about as many sweeps running), and a pointer that moves
// across the grid, so buttons keep fading in and out of their hover look.
// Prints milliseconds per frame for the group as built ("fresh") and for the
// same group after 10,000 frames of that pointer motion ("after_churn"); the
// two must cost the same, as the buttons' queues of fades never grow. The
// counter "longest_queue" is the longest queue of any button after the
// churn.
//
// Runs headless on SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise.
#include "bench/render/bench_files.h"
#include "bench/render/offscreen_bench.h"
#include "engine/render/font.h"
#include "engine/render/font_table.h"
#include "engine/render/image_loader.h"
#include "engine/render/image_record.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "gui/controls/button_group.h"
#include "gui/controls/hand_button.h"
#include "gui/controls/state_image.h"
#include "platform/gfx_device.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A grid of 20 x 10 buttons of 36 x 24 points, one every 40 x 60 points.
constexpr int kColumns = 20;
constexpr int kRows = 10;
constexpr int kButtons = kColumns * kRows;
const int kChurnFrames = benchcheck::Iterations(10000);
constexpr float kFrameTime = 1.0f / 60.0f;
// Points the pointer moves each frame along its path across the grid.
constexpr int kPointerStep = 7;
// The shine: 1.5 phase units per second over a sweep of 3 and a pause of
// 0.5, so a cycle lasts 7/3 s.
constexpr float kShineSpeed = 1.5f;
constexpr float kShinePause = 0.5f;
constexpr float kShineCycle = (3.0f + kShinePause) / kShineSpeed;

std::map<std::string, std::unique_ptr<RectangleTexture>> g_pictures;
std::unique_ptr<ButtonGroup> g_group;
std::vector<HandButtonSimple*> g_buttons;

bool AddPicture(const std::string& id, int width, int height, uint8_t blue)
{
    WriteBenchTga(id + ".tga", width, height, [&](int x, int y, uint8_t* bgra) {
        bgra[0] = blue;
        bgra[1] = static_cast<uint8_t>(x * 6);
        bgra[2] = static_cast<uint8_t>(y * 8);
        bgra[3] = 255;
    });
    auto picture = std::make_unique<RectangleTexture>(id + ".tga", false);
    const bool uploaded = picture->Upload(true);
    g_pictures[id] = std::move(picture);
    return uploaded;
}

Point ButtonCentre(int i) { return Point((i % kColumns) * 40 + 20, (i / kColumns) * 60 + 30); }

// Row by row, left to right and back, over the middle of the buttons.
Point PointerAt(int frame)
{
    const int travel = (frame * kPointerStep) % (800 * kRows);
    const int row = travel / 800;
    const int along = travel % 800;
    return Point(row % 2 == 0 ? along : 799 - along, row * 60 + 30);
}

void BuildGroup()
{
    g_group = std::make_unique<ButtonGroup>();
    g_buttons.clear();
    for (int i = 0; i < kButtons; ++i) {
        const Point centre = ButtonCentre(i);
        auto* button = new HandButtonSimple("B" + std::to_string(i), nullptr, centre.x, centre.y,
            g_pictures["Normal"].get(), g_pictures["Active"].get(), g_pictures["Pressed"].get(), nullptr);
        button->SetCaption(0, 0, std::to_string(i), "bench");
        g_group->Add(button);
        g_buttons.push_back(button);
        g_group->StartBlick(button->GetName(), true, kShineSpeed, kShinePause);
        button->Update(kShineCycle * static_cast<float>(i) / kButtons);
    }
    // The first draw places the hit rectangles.
    g_group->Draw(Point(0, 0), 1.0f);
}

// The frames of the pointer's motion, not drawn.
void Churn()
{
    for (int frame = 0; frame < kChurnFrames; ++frame) {
        g_group->MouseMove(PointerAt(frame));
        g_group->Update(kFrameTime);
    }
}

size_t LongestQueue()
{
    size_t longest = 0;
    for (const HandButtonSimple* button : g_buttons) {
        longest = std::max(longest, button->GetImage().GetPending().size());
    }
    return longest;
}

void BM_HandButtonGroup(benchmark::State& state)
{
    BuildGroup();
    if (state.range(0) == 1) {
        Churn();
    }
    state.counters["longest_queue"] = static_cast<double>(LongestQueue());
    std::vector<uint8_t> pixel;
    int frame = 0;
    for (auto _ : state) {
        g_group->MouseMove(PointerAt(frame));
        g_renderDevice.BeginFrame();
        g_renderDevice.SetAlphaBlend(true);
        g_renderDevice.SetBlendMode(0);
        g_renderDevice.PushOrtho();
        g_group->Update(kFrameTime);
        g_group->Draw(Point(0, 0), 1.0f);
        g_renderDevice.PopOrtho();
        // Reading a pixel waits until the frame is drawn.
        g_renderDevice.GetGfx()->ReadBackBuffer(0, 0, 1, 1, pixel);
        g_renderDevice.EndFrame();
        ++frame;
    }
    state.SetLabel(state.range(0) == 1 ? "after_churn" : "fresh");
    g_group.reset();
}

BENCHMARK(BM_HandButtonGroup)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

bool Prepare(OwnedDecodeBuffers& buffers)
{
    ImageLoader::SetDecodeBuffers(buffers.View());
    WriteBenchFont("bench");
    Font font("bench", false, 1.0f);
    bool ready = font.GetTextureWidth() > 0 && g_renderDevice.AddFont(font);
    SetFontMetrics(&g_renderDevice.GetFontTable());
    ready = AddPicture("Normal", 36, 24, 200) && ready;
    ready = AddPicture("Active", 36, 24, 250) && ready;
    ready = AddPicture("Pressed", 36, 24, 150) && ready;
    if (!ready) {
        std::fprintf(stderr, "bench_hand_buttons: the bench pictures or font did not load\n");
    }
    return ready;
}

void Finish()
{
    g_group.reset();
    SetFontMetrics(nullptr);
    g_pictures.clear();
    g_renderDevice.ClearFonts();
    ImageLoader::SetDecodeBuffers(DecodeBuffers());
}

} // namespace

// The pictures and the font are written into a folder of their own, which is
// the working folder while the benchmarks run.
int main(int argc, char** argv)
{
    return RunWidgetBench(argc, argv, "bench_hand_buttons", Prepare, Finish);
}
