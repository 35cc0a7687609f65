#pragma once

// Layers in the program's GUI manager for the transitions to find by name,
// a script link that notes the stack at each call, a clock moved by hand,
// and the running of a controller through the program's kernel frame by
// frame.

#include "gui/controller.h"
#include "gui/message.h"
#include "platform/clock.h"
#include "tests/gui/controls/controls_test_support.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class Layer;

namespace transitiontest {

// The names of the screen's layers, bottom first, joined by "|".
std::string Stack();
// The screen holds exactly these layers of the GUI manager ("" for none).
void SetStack(const std::string& names);
Layer* LayerNamed(const std::string& name);

// Milliseconds that move only when told.
class ManualClock : public Platform::Clock {
public:
    int64_t Ticks() override { return milliseconds; }
    int64_t TicksPerSecond() override { return 1000; }

    int64_t milliseconds = 5000;
};

// Notes every Lua function called by name as "<name>@<stack>". The
// function "Slow" takes 300 ms of the clock; "Fails" fails (raised for the
// callers that want to know, logged as the host logs otherwise).
class StackNotingLink : public guitest::RecordingScriptLink {
public:
    explicit StackNotingLink(ManualClock& clock) : m_clock(clock) {}

    void CallFunction(const std::string& function) override;
    void CallFunctionRaising(const std::string& function) override;

private:
    ManualClock& m_clock;
};

using Parameters = std::vector<std::pair<std::string, std::string>>;
// A set holding each parameter as a string.
VariableSet MakeVariables(const Parameters& parameters);

// What one frame left behind.
struct FrameState {
    std::string stack;
    bool running = false; // the controller was still in the kernel
    bool crossed = false; // as far as the controller told while running
};

// The game's layers for the transitions: plain layers A, B, C, L, M, U, X
// and Y (A, B and X with a probe widget of their name), the fade layers
// "Cross" (a "SolidRect" "BlackScreen"), "CrossCycle" and "StartCrossCycle"
// with their wipes, "ProbeFade" (probes "ProbeFade" and "BlackScreen") and
// "Bare" (no widget), loaded into the program's GUI manager; the stack
// starts empty and the transitions' clock is the manual one.
class TransitionFixture : public controlstest::ControlsFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Hands the controller to the kernel, flushes, and runs frames of dt
    // until it has been gone for one frame (at most `limit` frames). Entry 0
    // is the state after the flush, entry n after frame n.
    std::vector<FrameState> RunFrames(IController* controller, float dt, int limit = 400);
    // Every Lua call noted since the last look.
    guitest::Journal TakeCalls();
    // The error lines of the log since the last look, markup and all.
    std::vector<std::string> TakeErrors();

    ManualClock clock;
    StackNotingLink link { clock };

private:
    size_t m_errorsSeen = 0;
};

// The first frame whose state passes the test; -1 for none.
int FirstFrame(const std::vector<FrameState>& frames, const std::function<bool(const FrameState&)>& test);
// The stacks seen, each change once.
std::vector<std::string> DistinctStacks(const std::vector<FrameState>& frames);

} // namespace transitiontest
