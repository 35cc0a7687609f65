// The cost of one kernel pass of each slide transition: its Update and its
// IsFinished, the menu transitions' "SetStepY" message included. The goal
// is at most 2 us of main-thread CPU time per pass (the "CPU" column).
//
// Each transition is held in the middle of its run, where a pass does all
// its work: its progress is put back before every pass, so it never ends.
#include "bench/bench_checks.h"
#include "bench/render/bench_files.h"
#include "effects/slide_transitions.h"
#include "game/factory_types.h"
#include "gui/factories.h"
#include "gui/gui_manager.h"
#include "gui/screen.h"

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

// A widget that takes the step it is sent, as the menu panels do.
class StepWidget : public Widget {
public:
    StepWidget(const std::string& name, const tinyxml2::XMLElement*)
        : Widget(name, Rect(0, 0, 800, 600))
    {
    }
    void AcceptMessage(const Message& message) override
    {
        if (message.is("SetStepY")) {
            m_step = std::strtof(message.getData().c_str(), nullptr);
        }
        benchmark::DoNotOptimize(m_step);
    }

private:
    float m_step = 0.0f;
};

const char* const kLayers = R"(<Layers>
    <Layer name="Title"><Controls><Step name="Title"/></Controls></Layer>
    <Layer name="Next"><Controls><Step name="Next"/></Controls></Layer>
    <Layer name="Dialog"><Controls><Step name="Dialog"/></Controls></Layer>
    <Layer name="Cross4"><Controls><Step name="BlackScreen"/></Controls></Layer>
    <Layer name="MainMenuFon"><Controls><Step name="MainMenuFon"/></Controls></Layer>
    <Layer name="MyMainMenu"><Controls><Step name="MyMainMenu"/></Controls></Layer>
</Layers>)";

struct Kind {
    const char* type;
    const char* layerKey;
    const char* layer;
    float progress; // held here, in the middle of the run
};

const Kind kKinds[] = {
    { "CrossSlider", "Layer", "Next", 0.5f },
    { "FadePushSlider", "Layer", "Dialog", 0.5f },
    { "FadePopSlider", nullptr, nullptr, 0.5f },
    { "MenuPopSlider", "Layer1", "MyMainMenu", 2.0f },
    { "MenuPushSlider", "Layer", "MyMainMenu", 1.5f },
};

void BM_SlidePass(benchmark::State& state)
{
    const Kind& kind = kKinds[state.range(0)];
    Core::screen.ForgetLayers();
    Core::screen.pushLayer(Core::guiManager.getLayer("Title"));
    if (kind.layerKey == nullptr) {
        Core::screen.pushLayer(Core::guiManager.getLayer("Cross4"));
        Core::screen.pushLayer(Core::guiManager.getLayer("Dialog"));
    }
    VariableSet keys;
    if (kind.layerKey != nullptr) {
        keys.setString(kind.layerKey, kind.layer);
    }
    std::unique_ptr<IController> slider(controllerFactory.Create(kind.type, keys));
    slider->Update(0.0f);
    for (auto _ : state) {
        slider->progress = kind.progress;
        slider->Update(0.001f);
        benchmark::DoNotOptimize(slider->IsFinished());
    }
    state.SetLabel(kind.type);
    Core::screen.ForgetLayers();
}

BENCHMARK(BM_SlidePass)->DenseRange(0, 4)->Unit(benchmark::kNanosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunInScratchFolder("bench_slide_transitions", [&] {
        widgetFactory.Register({ "Step", &CreateWidgetOf<StepWidget> });
        RegisterFactoryTypes();
        std::ofstream("layers.xml") << kLayers;
        Core::guiManager.SetLayerLoadingProgress(false);
        Core::guiManager.LoadLayers("layers.xml");
        const int result = benchcheck::Main(argc, argv, "bench_slide_transitions");
        Core::guiManager.DeleteLayers();
        return result;
    });
}
