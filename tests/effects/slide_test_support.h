#pragma once

// The real screen, GUI manager, input router and controller kernel with a
// few small layers of probe widgets, for the tests of the slide
// transitions.

#include "game/factory_types.h"
#include "gui/controller_manager.h"
#include "gui/factories.h"
#include "gui/gui_manager.h"
#include "gui/input_router.h"
#include "gui/screen.h"

#include "tests/gui/controls/controls_test_support.h"
#include "tests/gui/gui_test_support.h"
#include "tests/support/log_lines.h"
#include "tests/support/temp_folder.h"

#include <string>
#include <utility>
#include <vector>

namespace slidetest {

using Names = std::vector<std::string>;

// Counts the pauses and resumptions of the frame timer.
class TimerLinks : public Core::ScreenLinks {
public:
    Point GetCursorPos() const override { return Point(0, 600); }
    bool IsInactive() const override { return false; }
    bool IsSplashLoopRunning() const override { return false; }
    bool IsSolidRectDrawn() const override { return false; }
    void ClearSolidRectDrawn() override { }
    void DrawSideTextures() override { }
    void DrawSideTexturesForMode(int) override { }
    void PauseFrameTimer() override { ++pauses; }
    void ResumeFrameTimer() override { ++resumptions; }

    int pauses = 0;
    int resumptions = 0;
};

// A full-screen probe layer of each name whose widget bears the layer's
// name; "Cross4" holds a "BlackScreen" and "Bare" nothing of its own name.
const char* const kStandardLayers = R"(<Layers>
    <Layer name="Title"><Controls><Probe name="Title" x="0" y="600" w="800" h="600"/></Controls></Layer>
    <Layer name="Next"><Controls><Probe name="Next" x="0" y="600" w="800" h="600"/></Controls></Layer>
    <Layer name="Dialog"><Controls><Probe name="Dialog" x="0" y="600" w="800" h="600"/></Controls></Layer>
    <Layer name="Cross4"><Controls><Probe name="BlackScreen" x="0" y="600" w="800" h="600"/></Controls></Layer>
    <Layer name="MainMenuFon"><Controls><Probe name="MainMenuFon" x="0" y="600" w="800" h="600"/></Controls></Layer>
    <Layer name="MyMainMenu"><Controls><Probe name="MyMainMenu" x="0" y="600" w="800" h="600"/></Controls></Layer>
    <Layer name="Bare"><Controls><Probe name="Other" x="0" y="600" w="800" h="600"/></Controls></Layer>
</Layers>)";

class SlideFixture : public guitest::LayerFixture {
protected:
    void SetUp() override
    {
        LayerFixture::SetUp();
        RegisterFactoryTypes();
        Core::SetScreenLinks(&links);
        Core::guiManager.SetLayerLoadingProgress(false);
        LoadLayers(kStandardLayers);
        log.Take();
    }
    void TearDown() override
    {
        // What a test left running goes without its end actions.
        Core::kernel.Flush();
        for (IController* controller : Core::kernel.GetActiveControllers()) {
            controller->killed = true;
        }
        Core::kernel.Update(0.0f);
        Core::screen.ForgetLayers();
        Core::guiManager.DeleteLayers();
        Core::SetScreenLinks(nullptr);
        LayerFixture::TearDown();
    }

    // These layers in place of those loaded before; the stack is emptied.
    void LoadLayers(const std::string& xml)
    {
        Core::screen.ForgetLayers();
        Core::guiManager.DeleteLayers();
        const std::string path = folder / "layers.xml";
        WriteWholeFile(path, xml);
        Core::guiManager.LoadLayers(path);
    }

    Layer& LayerOf(const std::string& name)
    {
        Layer* layer = Core::guiManager.getLayer(name);
        EXPECT_NE(layer, nullptr) << name;
        return *layer;
    }

    // The stack from these layers, bottom first, and the journal emptied.
    void SetStack(const Names& names)
    {
        Core::screen.ForgetLayers();
        for (const std::string& name : names) {
            Core::screen.pushLayer(&LayerOf(name));
        }
        guitest::TheJournal().clear();
    }
    static Names Stack()
    {
        Names names;
        for (const Layer* layer : Core::screen.GetLayers()) {
            names.push_back(layer->GetName());
        }
        return names;
    }
    static std::string InputLayer()
    {
        return inputRouter.GetLayer() != nullptr ? inputRouter.GetLayer()->GetName() : "none";
    }

    // Makes the transition, hands it to the kernel and gives it its first
    // Update(0). Null when the factory made none.
    IController* Start(const std::string& type, VariableSet& keys)
    {
        IController* made = controllerFactory.Create(type, keys);
        if (made != nullptr) {
            Start(made);
        }
        return made;
    }
    void Start(IController* controller)
    {
        Core::kernel.addController(controller);
        Core::kernel.Flush();
        updateTime = 0.0f;
    }
    static bool Running() { return !Core::kernel.GetActiveControllers().empty(); }

    // One frame: the kernel's two passes, each with dt.
    void Frame(float dt)
    {
        Core::kernel.Update(dt);
        updateTime += 2.0f * dt;
    }
    // Frames until the transitions have had this much Update time.
    void RunTo(float time)
    {
        const float step = 0.005f;
        while (updateTime + 2.0f * step < time) {
            Frame(step);
        }
        if (time > updateTime) {
            Frame((time - updateTime) / 2.0f);
        }
    }
    // Frames of 0.01 s of Update time until the kernel is empty; the Update
    // time the transitions had when it emptied, or -1 when it never did.
    float RunToEnd()
    {
        for (int frame = 0; frame < 2000; ++frame) {
            const float before = updateTime;
            Frame(0.005f);
            if (!Running()) {
                return before;
            }
        }
        return -1.0f;
    }

    // A click and a key for whichever layer takes input; whether a probe
    // saw either.
    static bool InputReachesALayer()
    {
        guitest::TheJournal().clear();
        inputRouter.OnMouseDown(Point(400, 300));
        inputRouter.OnKey(65);
        const bool reached = !guitest::Entries("down").empty() || !guitest::Entries("KeyPress 65").empty();
        guitest::TheJournal().clear();
        return reached;
    }

    TimerLinks links;
    controlstest::SampleRecorder samples;
    TempFolder folder;
    LogLines log;
    float updateTime = 0.0f;
};

// The string keys given, and "Type" when type is not kNoType.
constexpr int kNoType = -1000;
using Keys = std::vector<std::pair<std::string, std::string>>;

inline VariableSet MakeKeys(const Keys& strings, int type = kNoType)
{
    VariableSet keys;
    for (const auto& [name, value] : strings) {
        keys.setString(name, value);
    }
    if (type != kNoType) {
        keys.setInt("Type", type);
    }
    return keys;
}

} // namespace slidetest
