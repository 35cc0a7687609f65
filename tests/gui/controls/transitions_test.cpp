// The transitions that change the layer stack behind a fade: the stacks
// each one shows while it covers, after its cross and at its end, when its
// Lua handlers run, how long its phases last through the real kernel, and
// what it does with layers and widgets that are missing.
#include "gui/controls/cross_fades.h"
#include "gui/controls/push_pop_layer.h"

#include "gui/controller_manager.h"
#include "gui/factories.h"
#include "gui/input_router.h"
#include "gui/layer.h"
#include "gui/screen.h"
#include "tests/gui/controls/transition_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using transitiontest::DistinctStacks;
using transitiontest::FirstFrame;
using transitiontest::FrameState;
using transitiontest::LayerNamed;
using transitiontest::MakeVariables;
using transitiontest::Parameters;
using transitiontest::SetStack;
using transitiontest::Stack;
using transitiontest::TransitionFixture;
using Lines = std::vector<std::string>;

class TransitionTest : public TransitionFixture {};

// Each row: the stack before, the controller and its parameters, the
// stacks seen from the first frame to the end (each change once), and the
// Lua functions called with the stack at the call. "ResetFadeScreens" is
// the screen's clearing.
TEST_F(TransitionTest, StacksWhileCoveringAfterTheCrossAndAtTheEndWithTheirHandlers)
{
    const Parameters handlers = { { "CrossHandler", "OnCross" }, { "EndHandler", "OnEnd" } };
    const auto with = [&](Parameters parameters) {
        parameters.insert(parameters.end(), handlers.begin(), handlers.end());
        return parameters;
    };
    struct Case {
        const char* what;
        const char* before;
        const char* type;
        Parameters parameters;
        Lines stacks;
        Lines calls;
    } cases[] = {
        { "push one layer", "A", "PushLayer", with({ { "Layer1", "X" } }),
            { "A|Cross", "A|X|Cross", "A|X" }, { "OnCross@A|Cross", "OnEnd@A|X" } },
        { "push four layers", "A", "PushLayer",
            { { "Layer1", "X" }, { "Layer2", "Y" }, { "Layer3", "B" }, { "Layer4", "C" } },
            { "A|Cross", "A|X|Y|B|C|Cross", "A|X|Y|B|C" }, {} },
        { "pop two", "A|B|C", "PopLayer", with({ { "Num", "2" } }),
            { "A|B|C|Cross", "A|Cross", "A" }, { "OnCross@A|B|C|Cross", "OnEnd@A" } },
        { "pop none: only a fade", "A|B", "PopLayer", { { "Num", "0" } }, { "A|B|Cross", "A|B" }, {} },
        { "pop more than the stack", "A|B", "PopLayer", { { "Num", "5" } }, { "A|B|Cross", "Cross", "" }, {} },
        { "pop without a count pops nothing", "A", "PopLayer", {}, { "A|Cross", "A" }, {} },
        { "cross-fade to two layers", "A", "CrossFade", with({ { "Layer1", "X" }, { "Layer2", "Y" } }),
            { "A|CrossCycle", "X|Y|CrossCycle", "X|Y" },
            { "ResetFadeScreens@", "OnCross@", "OnEnd@X|Y" } },
        { "old cross-fade", "A", "OldCrossFade", with({ { "Layer1", "X" } }), { "A|Cross", "X|Cross", "X" },
            { "ResetFadeScreens@", "OnCross@", "OnEnd@X" } },
        { "two top layers: U stays above the fade", "L|U", "MyCrossFade",
            with({ { "NumTopLayer", "2" }, { "Layer1", "M" }, { "Layer2", "U" } }),
            { "L|Cross|U", "M|Cross|U", "M|U" }, { "ResetFadeScreens@", "OnCross@", "OnEnd@M|U" } },
        { "two top layers and a third", "L|U", "MyCrossFade",
            { { "NumTopLayer", "2" }, { "Layer1", "M" }, { "Layer2", "U" }, { "Layer3", "Y" } },
            { "L|Cross|U|Y", "M|Cross|U|Y", "M|U|Y" }, { "ResetFadeScreens@" } },
        { "three top layers", "L|B|U", "MyCrossFade",
            { { "NumTopLayer", "3" }, { "Layer1", "M" }, { "Layer2", "X" }, { "Layer3", "U" } },
            { "L|Cross|U", "M|X|Cross|U", "M|X|U" }, { "ResetFadeScreens@" } },
        { "four top layers", "L|A|B|C", "MyCrossFade",
            { { "NumTopLayer", "4" }, { "Layer1", "M" }, { "Layer2", "X" }, { "Layer3", "U" } },
            { "L|Cross", "M|X|U|Cross", "M|X|U" }, { "ResetFadeScreens@" } },
        { "one top layer: no second phase", "L", "MyCrossFade", { { "NumTopLayer", "1" }, { "Layer1", "M" } },
            { "L|Cross", "M" }, { "ResetFadeScreens@" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetStack(c.before);
        VariableSet variables = MakeVariables(c.parameters);
        IController* controller = controllerFactory.Create(c.type, variables);
        ASSERT_NE(controller, nullptr);
        TakeCalls();
        EXPECT_EQ(DistinctStacks(RunFrames(controller, 1.0f / 64.0f)), c.stacks);
        EXPECT_EQ(TakeCalls(), c.calls);
        EXPECT_EQ(TakeErrors(), Lines());
    }
}

// Through the kernel, which updates every controller twice a frame, at 64
// frames a second: a phase of the push, pop and cross-fades over a black
// screen is 0.25 s (16 frames), a phase of CrossFade 0.5 s (32 frames).
TEST_F(TransitionTest, PhasesLastTheirTimeInFramesOfTheRealKernel)
{
    struct Case {
        const char* what;
        const char* type;
        Parameters parameters;
        int crossFrame; // the first frame after which the stack was rebuilt
        int endFrame; // the frame of the last change of the stack
        float timeScale = 0.0f; // with "TimeScale2" 2 when not 0
    } cases[] = {
        { "push", "PushLayer", { { "Layer1", "X" } }, 16, 32 },
        { "pop", "PopLayer", { { "Num", "1" } }, 16, 32 },
        { "my cross-fade", "MyCrossFade", { { "NumTopLayer", "2" }, { "Layer1", "M" } }, 16, 32 },
        // The update that reaches 1 blackens the screen; the next crosses.
        { "old cross-fade", "OldCrossFade", { { "Layer1", "M" } }, 17, 32 },
        // 32 frames, then the black update and the cross in frame 33; the
        // pause of 0.2 s lasts 12.8 frames and the uncovering 32 more.
        { "cross-fade", "CrossFade", { { "Layer1", "M" } }, 33, 78 },
        // The opening fade of the game has no pause without a handler.
        { "opening cross-fade", "CrossFade", { { "Layer1", "M" }, { "FadeName", "StartCrossCycle" } }, 33, 65 },
        // The handler's 300 ms are taken off the pause: none is left.
        { "cross-fade with a slow handler", "CrossFade", { { "Layer1", "M" }, { "CrossHandler", "Slow" } }, 33,
            65 },
        // Twice the default speed in the first phase only.
        { "faster covering", "PushLayer", { { "Layer1", "X" } }, 8, 24, 4.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetStack("A|B");
        VariableSet variables = MakeVariables(c.parameters);
        if (c.timeScale != 0.0f) {
            variables.setFloat("TimeScale", c.timeScale);
            variables.setFloat("TimeScale2", 2.0f);
        }
        const std::vector<FrameState> frames = RunFrames(controllerFactory.Create(c.type, variables), 1.0f / 64.0f);
        EXPECT_EQ(FirstFrame(frames, [](const FrameState& f) { return f.crossed; }), c.crossFrame);
        const std::string last = frames.back().stack;
        int endFrame = static_cast<int>(frames.size()) - 1;
        while (endFrame > 0 && frames[static_cast<size_t>(endFrame - 1)].stack == last) {
            --endFrame;
        }
        EXPECT_EQ(endFrame, c.endFrame);
    }
    TakeErrors();
}

// The update that brings CrossFade's time to 1 is followed by one that only
// blackens the cross widget; the cross comes in the update after that.
TEST_F(TransitionTest, CrossFadeShowsOneBlackUpdateBeforeTheCross)
{
    SetStack("A");
    VariableSet variables = MakeVariables({ { "Layer1", "X" }, { "FadeName", "ProbeFade" } });
    CrossFade fade(variables);
    Widget* probe = LayerNamed("ProbeFade")->getWidget("ProbeFade");
    guitest::TheJournal().clear();

    fade.Update(1.0f); // t += 2.0 x 0.5 x 1.0
    EXPECT_FLOAT_EQ(fade.progress, 1.0f);
    EXPECT_EQ(guitest::TheJournal(), Lines({ "ProbeFade:SetTime 1" }));
    fade.Update(0.1f);
    EXPECT_EQ(probe->GetColor(), Color(0, 0, 0, 255));
    EXPECT_EQ(Stack(), "A|ProbeFade");
    EXPECT_FLOAT_EQ(fade.progress, 1.0f);
    fade.Update(0.1f);
    EXPECT_EQ(Stack(), "X|ProbeFade");
    EXPECT_TRUE(fade.IsCrossed());
    EXPECT_FLOAT_EQ(fade.GetDelay(), 0.2f - 0.05f) << "the pause, less this update's half step";
    EXPECT_FALSE(fade.IsFinished());
}

// "SetTime" goes out with every step of the time below 2, covering as well
// as uncovering, in six significant digits; the pause sends nothing.
TEST_F(TransitionTest, CrossFadeDrivesItsCrossWidgetInBothPhases)
{
    SetStack("A");
    VariableSet variables = MakeVariables({ { "Layer1", "X" }, { "FadeName", "ProbeFade" } });
    variables.setFloat("TimeScale", 1.0f);
    variables.setFloat("TimeScale2", 2.0f);
    guitest::TheJournal().clear();
    RunFrames(controllerFactory.Create("CrossFade", variables), 0.5f, 40);
    Lines times;
    for (const std::string& entry : guitest::TheJournal()) {
        if (entry.rfind("ProbeFade:SetTime ", 0) == 0) {
            times.push_back(entry.substr(18));
        }
    }
    // 1 x 0.5 x 0.5 a step while covering, 2 x 0.5 x 0.5 after the black
    // update and the cross, whose pause of 0.2 s ends with its first step.
    EXPECT_EQ(times, Lines({ "0", "0.25", "0.5", "0.75", "1", "1.5" }));
    EXPECT_EQ(Stack(), "X");
}

TEST_F(TransitionTest, CrossFadePauseFollowsTheCrossHandler)
{
    struct Case {
        const char* what;
        Parameters parameters;
        float delay; // right after the cross, before its own step
        bool pushSound;
        Lines errors;
    } cases[] = {
        { "no handler", {}, 0.2f, true, {} },
        { "opening fade without a handler", { { "FadeName", "StartCrossCycle" } }, 0.0f, false, {} },
        { "handler of 300 ms", { { "CrossHandler", "Slow" } }, -0.1f, true, {} },
        { "quick handler", { { "CrossHandler", "Quick" } }, 0.2f, true, {} },
        { "failing handler: the pause keeps its length", { { "CrossHandler", "Fails" } }, 0.0f, true,
            { "error Fails: went wrong" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetStack("A");
        Parameters parameters = c.parameters;
        parameters.emplace_back("Layer1", "X");
        VariableSet variables = MakeVariables(parameters);
        CrossFade fade(variables);
        EXPECT_EQ(samples.TakePlayed(), c.pushSound ? Lines({ "PushCrossSlide" }) : Lines());
        fade.Update(1.0f);
        fade.Update(0.0f); // black
        fade.Update(0.0f); // the cross
        EXPECT_NEAR(fade.GetDelay(), c.delay, 1e-6f);
        EXPECT_EQ(samples.TakePlayed(), Lines({ "PopCrossSlide" }));
        Lines errors;
        for (const std::string& call : TakeCalls()) {
            if (call.rfind("error ", 0) == 0) {
                errors.push_back(call);
            }
        }
        EXPECT_EQ(errors, c.errors);
    }
}

TEST_F(TransitionTest, TheBlackScreenDarkensToTheCrossAndClearsAfterIt)
{
    SetStack("A");
    VariableSet variables = MakeVariables({ { "Layer1", "X" } });
    PushLayer push(variables);
    Widget* black = LayerNamed("Cross")->getWidget("BlackScreen");
    EXPECT_EQ(black->GetColor(), Color(0, 0, 0, 0));
    const struct {
        float dt;
        int alpha;
    } steps[] = { { 0.125f, 63 }, { 0.25f, 191 }, { 0.125f, 255 }, { 0.125f, 191 }, { 0.25f, 63 } };
    for (const auto& step : steps) {
        push.Update(step.dt);
        EXPECT_EQ(black->GetColor(), Color(0, 0, 0, static_cast<uint8_t>(step.alpha))) << push.progress;
    }
    push.Update(0.125f);
    EXPECT_TRUE(push.IsFinished());
    EXPECT_EQ(Stack(), "A|X");
}

// Layers, fade layers and widgets that are missing are logged and their
// step left out; a transition never pops a layer in place of a fade layer
// that is not there.
TEST_F(TransitionTest, MissingLayersAndWidgetsAreLoggedAndSkipped)
{
    struct Case {
        const char* what;
        const char* before;
        const char* type;
        Parameters parameters;
        Lines stacks;
        const char* logged;
    } cases[] = {
        { "push without a fade layer", "A", "PushLayer", { { "Layer1", "X" }, { "FadeName", "Nope" } },
            { "A", "A|X" }, "no fade layer \"Nope\"" },
        { "pop without a fade layer", "A|B", "PopLayer", { { "Num", "1" }, { "FadeName", "Nope" } }, { "A|B", "A" },
            "no fade layer \"Nope\"" },
        { "cross-fade without a fade layer", "A", "CrossFade", { { "Layer1", "X" }, { "FadeName", "Nope" } },
            { "A", "X" }, "no fade layer \"Nope\"" },
        { "old cross-fade without a fade layer", "A", "OldCrossFade",
            { { "Layer1", "X" }, { "FadeName", "Nope" } }, { "A", "X" }, "no fade layer \"Nope\"" },
        { "unknown first layer", "A", "PushLayer", { { "Layer1", "Nope" }, { "Layer2", "X" } },
            { "A|Cross", "A|X|Cross", "A|X" }, "no layer \"Nope\"" },
        { "push without a first layer", "A", "PushLayer", {}, { "A|Cross", "A" }, "No \"Layer1\"" },
        { "unknown second layer with two top layers", "L|U", "MyCrossFade",
            { { "NumTopLayer", "2" }, { "Layer1", "M" }, { "Layer2", "Nope" }, { "Layer3", "Y" } },
            { "L|Cross", "M|Cross|Y", "M|Y" }, "no layer \"Nope\"" },
        { "fade layer without its black screen", "A", "OldCrossFade", { { "Layer1", "X" }, { "FadeName", "Bare" } },
            { "A|Bare", "X|Bare", "X" }, "\"Bare\" has no widget \"BlackScreen\"" },
        { "cross-fade layer without its widget", "A", "CrossFade", { { "Layer1", "X" }, { "FadeName", "Bare" } },
            { "A|Bare", "X|Bare", "X" }, "\"Bare\" has no widget \"Bare\"" },
        { "location without a first layer", "A", "PushLayer", { { "Location", "Here" } }, { "A|Cross", "A" },
            "\"Location\" Here needs" },
        { "location in a layer without the widget", "A", "CrossFade", { { "Layer1", "Y" }, { "Location", "Here" } },
            { "A|CrossCycle", "Y|CrossCycle", "Y" }, "\"Location\" Here needs" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetStack(c.before);
        VariableSet variables = MakeVariables(c.parameters);
        EXPECT_EQ(DistinctStacks(RunFrames(controllerFactory.Create(c.type, variables), 1.0f / 64.0f)), c.stacks);
        const Lines errors = TakeErrors();
        bool found = false;
        for (const std::string& line : errors) {
            found = found || line.find(c.logged) != std::string::npos;
        }
        EXPECT_TRUE(found) << c.logged;
    }
}

// The "Location" message reaches the widget of Layer1 named like Layer1
// while it is built, before any push.
TEST_F(TransitionTest, LocationIsSentAtConstructionBeforeAnyPush)
{
    // The fade layer's probe, or the layer under a popped one, sees a mouse
    // move at the first change of the stack.
    const struct {
        const char* type;
        Parameters parameters;
    } cases[] = {
        { "CrossFade", { { "FadeName", "ProbeFade" } } },
        { "OldCrossFade", { { "FadeName", "ProbeFade" } } },
        { "PushLayer", { { "FadeName", "ProbeFade" } } },
        { "MyCrossFade", { { "NumTopLayer", "2" } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        SetStack("A|B");
        guitest::TheJournal().clear();
        Parameters parameters = c.parameters;
        parameters.insert(parameters.end(), { { "Layer1", "X" }, { "Location", "Port" } });
        VariableSet variables = MakeVariables(parameters);
        std::unique_ptr<IController> controller(controllerFactory.Create(c.type, variables));
        const Lines journal = guitest::TheJournal();
        ASSERT_GE(journal.size(), 2u);
        EXPECT_EQ(journal[0], "X:Port ");
        EXPECT_EQ(journal[1].substr(journal[1].find(':')), ":move");
        Core::screen.ForgetLayers();
    }
}

// Every push and pop re-attaches the input to the new top layer, so the
// layers under the fade layer get none while it is on top.
TEST_F(TransitionTest, InputGoesToTheFadeLayerWhileItIsOnTop)
{
    SetStack("A");
    VariableSet variables = MakeVariables({ { "Layer1", "X" } });
    PushLayer push(variables);
    EXPECT_EQ(inputRouter.GetLayer(), LayerNamed("Cross"));
    push.Update(0.5f);
    EXPECT_EQ(inputRouter.GetLayer(), LayerNamed("Cross"));
    push.Update(0.5f);
    EXPECT_EQ(inputRouter.GetLayer(), LayerNamed("X"));
}

} // namespace
