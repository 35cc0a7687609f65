// Frames of a layer full of controls at 800x600: 100 push buttons with
// captions that keep cross-fading (all of them are switched off and on again
// every ninth frame, and each change is a fade), 100 static texts (half of them
// formatted), 20 pictures with a shine sweeping over them, a panel with
// markers under everything, 20 check boxes, 20 sliders and 4 edit boxes
// that are typed into every frame (cleared when full). Prints
// milliseconds per frame for the layer as built ("fresh") and for the same
// layer after the pointer has moved in and out of every button for 10,000
// frames ("after_churn"); the two must cost the same, as the buttons' queues
// of fades never grow. The counter "longest_queue" is the longest queue of
// any button after the churn.
//
// Runs headless on SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise.
#include "bench/render/bench_files.h"
#include "bench/render/offscreen_bench.h"
#include "engine/render/font.h"
#include "engine/render/font_table.h"
#include "engine/render/image_loader.h"
#include "engine/render/image_record.h"
#include "engine/render/render_device.h"
#include "engine/render/rich_text.h"
#include "engine/render/texture.h"
#include "game/factory_types.h"
#include "gui/controls/smooth_button.h"
#include "gui/factories.h"
#include "gui/layer.h"
#include "gui/layer_services.h"
#include "gui/text_table.h"
#include "platform/gfx_device.h"

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kButtons = 100;
constexpr int kTexts = 100;
constexpr int kShines = 20;
constexpr int kCheckBoxes = 20;
constexpr int kSliders = 20;
constexpr int kEditBoxes = 4;
constexpr int kEditLimit = 16;
const int kChurnFrames = benchcheck::Iterations(10000);
constexpr float kFrameTime = 1.0f / 60.0f;
// A fade lasts 1/7 s: a button is switched over every ninth frame.
constexpr int kFramesBetweenSwitches = 9;

std::map<std::string, std::unique_ptr<RectangleTexture>> g_pictures;
std::map<std::string, RichText> g_formattedTexts;
std::unique_ptr<Layer> g_layer;
std::vector<GUI::SmoothButton*> g_buttons;

RectangleTexture* LookUp(const std::string& hashId)
{
    const auto found = g_pictures.find(hashId);
    return found == g_pictures.end() ? nullptr : found->second.get();
}

bool AddPicture(const std::string& id, int width, int height, uint8_t blue, uint8_t alpha)
{
    WriteBenchTga(id + ".tga", width, height, [&](int x, int y, uint8_t* bgra) {
        bgra[0] = blue;
        bgra[1] = static_cast<uint8_t>(x * 2);
        bgra[2] = static_cast<uint8_t>(y * 2);
        bgra[3] = alpha;
    });
    auto picture = std::make_unique<RectangleTexture>(id + ".tga", false);
    const bool uploaded = picture->Upload(true);
    g_pictures["#" + id] = std::move(picture);
    return uploaded;
}

Point ButtonCentre(int i) { return Point((i % 10) * 80 + 32, (i / 10) * 60 + 16); }

std::string LayerText()
{
    std::string xml = "<Layer name=\"Bench\"><Controls>";
    xml += "<Panel name=\"Back\"><position x=\"0\" y=\"600\"/><texture name=\"#Shine\"/>"
           "<texUnderButton name=\"#Off\"/>";
    for (int i = 0; i < 10; ++i) {
        xml += "<posUnderButton x=\"" + std::to_string(i * 70) + "\" y=\"" + std::to_string(i * 50) + "\"/>";
    }
    xml += "</Panel>";
    for (int i = 0; i < kShines; ++i) {
        xml += "<StaticTextureWithBlick name=\"S" + std::to_string(i) + "\"><position x=\""
            + std::to_string((i % 5) * 160) + "\" y=\"" + std::to_string(150 + (i / 5) * 150)
            + "\"/><texture id=\"#Shine\"/><params interval=\"0.2\" timeScale=\"1.5\"/></StaticTextureWithBlick>";
    }
    for (int i = 0; i < kTexts; ++i) {
        const std::string text = i % 2 == 0 ? "@F" + std::to_string(i) : "Plain text " + std::to_string(i);
        xml += "<Text name=\"T" + std::to_string(i) + "\"><position x=\"" + std::to_string((i * 37) % 700)
            + "\" y=\"" + std::to_string((i * 53) % 580) + "\"/><font name=\"bench\"/><text>" + text
            + "</text></Text>";
    }
    // Buttons in a grid of 10 x 10, each 64 x 32 every 80 x 60 points.
    for (int i = 0; i < kButtons; ++i) {
        xml += "<Button name=\"B" + std::to_string(i) + "\"><position x=\"" + std::to_string((i % 10) * 80)
            + "\" y=\"" + std::to_string(600 - (i / 10) * 60)
            + "\"/><font normal=\"bench\" active=\"bench\" pressed=\"bench\" deactive=\"bench\"/>"
              "<state normal=\"#Normal\" active=\"#Active\" pressed=\"#Pressed\" deactive=\"#Off\"/>"
              "<text>Go "
            + std::to_string(i) + "</text></Button>";
    }
    for (int i = 0; i < kCheckBoxes; ++i) {
        xml += "<CheckBox name=\"C" + std::to_string(i) + "\"><position x=\"" + std::to_string((i % 4) * 200)
            + "\" y=\"" + std::to_string(100 + (i / 4) * 100)
            + "\"/><state on=\"#Active\" off=\"#Normal\"/><font name=\"bench\"/><text>Option "
            + std::to_string(i) + "</text></CheckBox>";
    }
    for (int i = 0; i < kSliders; ++i) {
        xml += "<Slider name=\"L" + std::to_string(i) + "\" move=\"4\"><position x=\"" + std::to_string((i % 4) * 200)
            + "\" y=\"" + std::to_string(150 + (i / 4) * 100)
            + "\"/><state inactive=\"#Off\" active=\"#Active\" manipulator=\"#Pressed\"/></Slider>";
    }
    for (int i = 0; i < kEditBoxes; ++i) {
        xml += "<EditBox name=\"E" + std::to_string(i) + "\" limit=\"" + std::to_string(kEditLimit)
            + "\"><position x=\"" + std::to_string(i * 200) + "\" y=\"580\"/><font name=\"bench\"/></EditBox>";
    }
    return xml + "</Controls></Layer>";
}

void BuildLayer()
{
    g_layer.reset();
    tinyxml2::XMLDocument document;
    document.Parse(LayerText().c_str());
    g_layer = std::make_unique<Layer>(document.RootElement());
    g_buttons.clear();
    for (int i = 0; i < kButtons; ++i) {
        g_buttons.push_back(dynamic_cast<GUI::SmoothButton*>(g_layer->getWidget("B" + std::to_string(i))));
    }
}

// The pointer visits every button and leaves it, and the frame goes by.
void Churn()
{
    for (int frame = 0; frame < kChurnFrames; ++frame) {
        for (int i = 0; i < kButtons; ++i) {
            g_layer->MouseMove(ButtonCentre(i));
        }
        g_layer->MouseMove(Point(799, 599));
        g_layer->Update(kFrameTime);
    }
}

size_t LongestQueue()
{
    size_t longest = 0;
    for (const GUI::SmoothButton* button : g_buttons) {
        longest = std::max(longest, button->GetStateImage().GetPending().size());
    }
    return longest;
}

void BM_ControlsLayer(benchmark::State& state)
{
    BuildLayer();
    if (state.range(0) == 1) {
        Churn();
    }
    state.counters["longest_queue"] = static_cast<double>(LongestQueue());
    int frame = 0;
    for (auto _ : state) {
        // Every ninth frame the buttons switch over; a switch shows at the
        // next move, which starts a fade to the other look.
        if (frame % kFramesBetweenSwitches == 0) {
            const Message active("Active", (frame / kFramesBetweenSwitches) % 2);
            for (GUI::SmoothButton* button : g_buttons) {
                button->AcceptMessage(active);
            }
            g_layer->MouseMove(Point(799, 599));
        }
        // A letter a frame for the edit boxes; every box starts over when full.
        if (frame % (kEditLimit + 1) == kEditLimit) {
            for (int i = 0; i < kEditBoxes; ++i) {
                g_layer->getWidget("E" + std::to_string(i))->AcceptMessage(Message("Clear"));
            }
        } else {
            g_layer->KeyPress(-('A' + frame % 26));
        }
        DrawBenchFrame([] {
            g_layer->Update(kFrameTime);
            g_layer->Draw();
        });
        ++frame;
    }
    state.SetLabel(state.range(0) == 1 ? "after_churn" : "fresh");
    g_layer.reset();
}

BENCHMARK(BM_ControlsLayer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

bool Prepare(OwnedDecodeBuffers& buffers)
{
    ImageLoader::SetDecodeBuffers(buffers.View());
    WriteBenchFont("bench");
    Font font("bench", false, 1.0f);
    bool ready = font.GetTextureWidth() > 0 && g_renderDevice.AddFont(font);
    SetFontMetrics(&g_renderDevice.GetFontTable());
    ready = AddPicture("Normal", 64, 32, 200, 255) && ready;
    ready = AddPicture("Active", 64, 32, 250, 255) && ready;
    ready = AddPicture("Pressed", 64, 32, 150, 255) && ready;
    ready = AddPicture("Off", 64, 32, 90, 255) && ready;
    ready = AddPicture("Shine", 128, 128, 120, 200) && ready;
    for (int i = 0; i < kTexts; i += 2) {
        g_formattedTexts[std::string("F") + std::to_string(i)].SetText(
            "Formatted {x color='255,200,30,255'}text{/} number " + std::to_string(i), "bench", 0, 1.0f);
    }
    TextTable::SetFormattedTexts(&g_formattedTexts);
    GUI::SetLayerTextureLookup(&LookUp);
    RegisterFactoryTypes();
    if (!ready) {
        std::fprintf(stderr, "bench_gui_controls: the bench pictures or font did not load\n");
    }
    return ready;
}

void Finish()
{
    g_layer.reset();
    GUI::SetLayerTextureLookup(nullptr);
    TextTable::SetFormattedTexts(nullptr);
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
    return RunWidgetBench(argc, argv, "bench_gui_controls", Prepare, Finish);
}
