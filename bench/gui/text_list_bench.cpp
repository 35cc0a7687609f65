// Frames of a list of player names at 800x600 while it scrolls, with the
// hovered player's hint shown between the steps: milliseconds per frame for a
// list of 10 names and for one of 1,000. The two must cost about the same, as
// only the rows in view (and one more while a step runs) are printed.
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
#include "game/factory_types.h"
#include "gui/controller_manager.h"
#include "gui/controls/text_list.h"
#include "gui/factories.h"
#include "gui/layer.h"
#include "gui/layer_services.h"
#include "platform/gfx_device.h"
#include "state/game_info.h"

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;

std::map<std::string, std::unique_ptr<RectangleTexture>> g_pictures;

RectangleTexture* LookUp(const std::string& hashId)
{
    const auto found = g_pictures.find(hashId);
    return found == g_pictures.end() ? nullptr : found->second.get();
}

bool AddPicture(const std::string& id, int width, int height)
{
    WriteBenchTga(id + ".tga", width, height, [&](int x, int y, uint8_t* bgra) {
        bgra[0] = 160;
        bgra[1] = static_cast<uint8_t>(x);
        bgra[2] = static_cast<uint8_t>(y);
        bgra[3] = 255;
    });
    auto picture = std::make_unique<RectangleTexture>(id + ".tga", false);
    const bool uploaded = picture->Upload(true);
    g_pictures["#" + id] = std::move(picture);
    return uploaded;
}

std::string Name(int i) { return "Player " + std::to_string(i); }

std::unique_ptr<Layer> BuildLayer(int names)
{
    std::string xml = "<Layer name=\"Bench\"><Controls><ListBox name=\"Names\" width=\"260\" step=\"50\" "
                      "numOfItems=\"5\"><position x=\"330\" y=\"160\"/><font normal=\"bench\" active=\"bench\"/>"
                      "<items>";
    for (int i = 0; i < names; ++i) {
        xml += "<item>" + Name(i) + "</item>";
    }
    xml += "</items></ListBox></Controls></Layer>";
    tinyxml2::XMLDocument document;
    document.Parse(xml.c_str());
    return std::make_unique<Layer>(document.RootElement());
}

void BM_ScrollingList(benchmark::State& state)
{
    const int names = static_cast<int>(state.range(0));
    for (int i = 0; i < names; ++i) {
        PlayerInfo player(Name(i));
        player.stage = 1 + i % 7;
        gameInfo.profiles.emplace(Name(i), player);
    }
    gameInfo.ResetPlayerLookup();
    std::unique_ptr<Layer> layer = BuildLayer(names);
    auto* list = dynamic_cast<GUI::TextList*>(layer->getWidget("Names"));
    // The pointer rests on the top row.
    layer->MouseMove(Point(330, 420));
    std::vector<uint8_t> pixel;
    bool down = true;
    for (auto _ : state) {
        if (!list->IsScrolling()) {
            // Down to the end and back up again.
            if (down && list->GetFirst() >= names - list->GetVisibleRows()) {
                down = false;
            } else if (!down && list->GetFirst() == 0) {
                down = true;
            }
            list->AcceptMessage(Message(down ? "ScrollDown" : "ScrollUp"));
        }
        Core::kernel.Flush();
        Core::kernel.Update(kFrameTime);
        g_renderDevice.BeginFrame();
        g_renderDevice.SetAlphaBlend(true);
        g_renderDevice.SetBlendMode(0);
        g_renderDevice.PushOrtho();
        layer->Update(kFrameTime);
        layer->Draw();
        g_renderDevice.PopOrtho();
        // Reading a pixel waits until the frame is drawn.
        g_renderDevice.GetGfx()->ReadBackBuffer(0, 0, 1, 1, pixel);
        g_renderDevice.EndFrame();
    }
    state.SetLabel(std::to_string(names) + "_names");
    layer.reset();
    GUI::TextList::ResetShared();
    Core::kernel.Flush();
    Core::kernel.Update(0.0f);
    gameInfo.profiles.clear();
    gameInfo.ResetPlayerLookup();
}

BENCHMARK(BM_ScrollingList)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

bool Prepare(OwnedDecodeBuffers& buffers)
{
    ImageLoader::SetDecodeBuffers(buffers.View());
    bool ready = true;
    for (const char* font : {"bench", "Help", "Hint"}) {
        WriteBenchFont(font);
        Font loaded(font, false, 1.0f);
        ready = loaded.GetTextureWidth() > 0 && g_renderDevice.AddFont(loaded) && ready;
    }
    SetFontMetrics(&g_renderDevice.GetFontTable());
    ready = AddPicture("CountryIcons", 256, 512) && ready;
    ready = AddPicture("HintWindow", 96, 80) && ready;
    ready = AddPicture("HintWindowShade", 96, 80) && ready;
    GUI::SetLayerTextureLookup(&LookUp);
    RegisterFactoryTypes();
    if (!ready) {
        std::fprintf(stderr, "bench_gui_text_list: the bench pictures or fonts did not load\n");
    }
    return ready;
}

void Finish()
{
    GUI::SetLayerTextureLookup(nullptr);
    SetFontMetrics(nullptr);
    g_pictures.clear();
    g_renderDevice.ClearFonts();
    ImageLoader::SetDecodeBuffers(DecodeBuffers());
}

} // namespace

// The pictures and the fonts are written into a folder of their own, which is
// the working folder while the benchmarks run.
int main(int argc, char** argv)
{
    return RunWidgetBench(argc, argv, "bench_gui_text_list", Prepare, Finish);
}
