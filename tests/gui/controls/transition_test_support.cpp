/*
 * Sets up the transition tests: a fixed set of layers is written to a file and loaded into the GUI
 * manager, a script link records each call together with the layer stack at that moment, and a
 * manual clock stands in for the transitions' time. `SetUp` must install the link and the clock
 * before the layers are loaded. `RunFrames` drives a controller through the kernel one frame at a
 * time and records one `FrameState` per frame. `FirstFrame` and `DistinctStacks` then read those
 * records. `TakeCalls` and `TakeErrors` each return only what has appeared since their last call.
 */
#include "tests/gui/controls/transition_test_support.h"

#include "engine/system/paths.h"
#include "gui/controller_manager.h"
#include "gui/controls/layer_transition.h"
#include "gui/gui_manager.h"
#include "gui/input_router.h"
#include "gui/layer.h"
#include "gui/layer_services.h"
#include "gui/screen.h"
#include "tests/support/log_lines.h"
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <sstream>

namespace transitiontest {

namespace {

// The Cross layer's BlackScreen starts fully transparent (alpha 0). ProbeFade uses a probe named
// BlackScreen where Cross has a SolidRect.
const char kLayers[] = R"(<Layers>
    <Layer name="A"><Controls><Probe name="A"/></Controls></Layer>
    <Layer name="B"><Controls><Probe name="B"/></Controls></Layer>
    <Layer name="C"/>
    <Layer name="L"/>
    <Layer name="M"/>
    <Layer name="U"/>
    <Layer name="X"><Controls><Probe name="X"/></Controls></Layer>
    <Layer name="Y"/>
    <Layer name="Cross"><Controls>
        <SolidRect name="BlackScreen">
            <rectangle x="0" y="0" width="800" height="600"/><color r="0" g="0" b="0" a="0"/>
        </SolidRect>
    </Controls></Layer>
    <Layer name="CrossCycle"><Controls><CrossCycle name="CrossCycle"/></Controls></Layer>
    <Layer name="StartCrossCycle"><Controls><StartCrossCycle name="StartCrossCycle"/></Controls></Layer>
    <Layer name="ProbeFade"><Controls><Probe name="ProbeFade"/><Probe name="BlackScreen"/></Controls></Layer>
    <Layer name="Bare"/>
</Layers>)";

// A controller that has been added but not yet flushed is not in the active list, so it does not
// count as running here.
bool IsRunning(const IController* controller)
{
    const auto& active = Core::kernel.GetActiveControllers();
    return std::find(active.begin(), active.end(), controller) != active.end();
}

} // namespace

// With A pushed and then X on top, this gives "A|X"; an empty screen gives "".
std::string Stack()
{
    std::string names;
    for (const Layer* layer : Core::screen.GetLayers()) {
        names += (names.empty() ? "" : "|") + layer->GetName();
    }
    return names;
}

Layer* LayerNamed(const std::string& name)
{
    Layer* layer = Core::guiManager.getLayer(name);
    EXPECT_NE(layer, nullptr) << name;
    return layer;
}

// The names are split on '|', so "A|B" pushes A and then B. An empty string pushes nothing. An
// unknown name fails the test through `LayerNamed`.
void SetStack(const std::string& names)
{
    Core::screen.ForgetLayers();
    std::istringstream list(names);
    std::string name;
    while (std::getline(list, name, '|')) {
        Core::screen.pushLayer(LayerNamed(name));
    }
}

// The call is noted before it acts, so the recorded stack is the one at call time. "Fails" logs
// its error here rather than throwing.
void StackNotingLink::CallFunction(const std::string& function)
{
    calls.push_back(function + "@" + Stack());
    if (function == "Slow") {
        m_clock.milliseconds += 300;
    } else if (function == "Fails") {
        LogCallError(function, "went wrong");
    }
}

// Same as `CallFunction`, except that "Fails" throws `GUI::ScriptError` so the caller can catch
// it.
void StackNotingLink::CallFunctionRaising(const std::string& function)
{
    calls.push_back(function + "@" + Stack());
    if (function == "Slow") {
        m_clock.milliseconds += 300;
    } else if (function == "Fails") {
        throw GUI::ScriptError("went wrong");
    }
}

VariableSet MakeVariables(const Parameters& parameters)
{
    VariableSet variables;
    for (const auto& [key, value] : parameters) {
        variables.setString(key, value);
    }
    return variables;
}

// `TakeErrors` at the end moves the error count past anything logged while loading, so each test
// sees only its own errors. `ForgetLayers` empties the stack so the test starts with no layers.
void TransitionFixture::SetUp()
{
    ControlsFixture::SetUp();
    GUI::SetScriptLink(&link);
    SetTransitionClock(&clock);
    WriteWholeFile("transition_layers.xml", kLayers);
    Core::guiManager.SetLayerLoadingProgress(false);
    Core::guiManager.LoadLayers("transition_layers.xml");
    Core::screen.ForgetLayers();
    TakeErrors();
    ASSERT_NE(Core::guiManager.getLayer("Bare"), nullptr);
}

// The flush brings pending controllers into the active list so they get marked killed too. The
// zero-length update then lets the kernel drop them. Layers are forgotten by the screen before the
// GUI manager deletes them.
void TransitionFixture::TearDown()
{
    // A test that failed half-way leaves its controllers: they go unasked.
    Core::kernel.Flush();
    for (IController* controller : Core::kernel.GetActiveControllers()) {
        controller->killed = true;
    }
    Core::kernel.Update(0.0f);
    Core::screen.ForgetLayers();
    Core::guiManager.DeleteLayers();
    Core::guiManager.SetLayerLoadingProgress(true);
    SetTransitionClock(nullptr);
    ControlsFixture::TearDown();
}

// The cast is null for a controller that is not a `LayerTransition`, so `crossed` stays false.
// Frame 1 always runs; after that the loop continues only while the last record was running. So a
// controller that finishes during frame 3 yields entries 0 to 3, with entry 3 not running.
std::vector<FrameState> TransitionFixture::RunFrames(IController* controller, float dt, int limit)
{
    const auto* transition = dynamic_cast<const LayerTransition*>(controller);
    std::vector<FrameState> frames;
    const auto note = [&] {
        FrameState state;
        state.stack = Stack();
        state.running = IsRunning(controller);
        state.crossed = state.running && transition != nullptr && transition->IsCrossed();
        frames.push_back(state);
    };
    Core::kernel.addController(controller);
    Core::kernel.Flush();
    note();
    for (int frame = 1; frame <= limit && (frame == 1 || frames.back().running); ++frame) {
        Core::kernel.Update(dt);
        // Controllers added during the update are flushed in before the frame is recorded.
        if (Core::kernel.IsPendingAdded()) {
            Core::kernel.Flush();
        }
        note();
    }
    EXPECT_FALSE(frames.back().running) << "still running after " << limit << " frames";
    return frames;
}

guitest::Journal TransitionFixture::TakeCalls()
{
    guitest::Journal taken;
    taken.swap(link.calls);
    return taken;
}

std::vector<std::string> TransitionFixture::TakeErrors()
{
    const std::vector<std::string> all = ErrorLinesOf(workspace.LogText());
    // The `min` covers a log with fewer lines than already seen. For example, with 2 seen and 5
    // lines now, this returns the lines at indices 2 to 4.
    std::vector<std::string> fresh(all.begin() + static_cast<long>(std::min(m_errorsSeen, all.size())), all.end());
    m_errorsSeen = all.size();
    return fresh;
}

int FirstFrame(const std::vector<FrameState>& frames, const std::function<bool(const FrameState&)>& test)
{
    for (size_t i = 0; i < frames.size(); ++i) {
        if (test(frames[i])) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Only consecutive repeats collapse: A, A, A|X, A gives A, A|X, A.
std::vector<std::string> DistinctStacks(const std::vector<FrameState>& frames)
{
    std::vector<std::string> stacks;
    for (const FrameState& frame : frames) {
        if (stacks.empty() || stacks.back() != frame.stack) {
            stacks.push_back(frame.stack);
        }
    }
    return stacks;
}

} // namespace transitiontest
