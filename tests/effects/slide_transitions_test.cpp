/*
 * Tests the slide transitions made through the controller factory or built directly, driving them
 * with the fixture's kernel frames and reading layer offsets, angles, the layer stack, the input
 * layer, the journal and the log. Time is counted in Update time, which grows by twice each
 * frame's dt because the kernel runs two passes per frame. The first test runs a table of cases
 * through one pattern: set a stack, start, check timed poses, run to the end, then check the final
 * poses and stack. The rest cover the veil, the menu step messages, the NeedPopLayer text,
 * killing, unknown Type values and missing layers or widgets.
 */
#include "effects/slide_transitions.h"

#include "tests/effects/slide_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using guitest::TheJournal;
using slidetest::Keys;
using slidetest::kNoType;
using slidetest::MakeKeys;
using slidetest::Names;
using slidetest::SlideFixture;

using SlideTransitionTest = SlideFixture;

// Where a layer is at a moment of Update time; a negative time is the end.
struct Pose {
    // A negative time marks a pose that is checked only after the transition has ended.
    float time;
    const char* layer;
    float x;
    float y;
    float angle;
};

// typeKey is kNoType when no "Type" key is given; before, running and after are stacks bottom
// first; inputWhileRunning says whether a click or key reaches a probe during the run; duration is
// compared within one frame of 0.01 s of Update time.
struct TransitionCase {
    const char* type;
    Keys keys;
    int typeKey;
    Names before;
    Names running;
    Names after;
    bool inputWhileRunning;
    float duration; // of Update time
    std::vector<Pose> poses;
};

void ExpectPose(const Layer& layer, const Pose& pose, const std::string& what)
{
    // The offsets may be off by half a point and the angle by 0.01 degrees; the rotation centre is
    // always checked at (400, 300), the middle of the 800 by 600 probes.
    const glm::vec3& offset = layer.GetOffset();
    EXPECT_NEAR(offset.x, pose.x, 0.5f) << what;
    EXPECT_NEAR(offset.y, pose.y, 0.5f) << what;
    EXPECT_EQ(offset.z, 0.0f) << what;
    EXPECT_NEAR(layer.GetAngle(), pose.angle, 0.01f) << what;
    EXPECT_EQ(layer.GetRotationCenter(), glm::vec3(400.0f, 300.0f, 0.0f)) << what;
}

TEST_F(SlideTransitionTest, EachTransitionMovesItsLayersAndLeavesTheStackAsItSays)
{
    // The fade transitions run 1/1.3, about 0.769 s, of Update time, so their pose times and
    // durations are scaled by this value.
    const float fade = 1.0f / 1.3f;
    // Without a Type key the cross slide goes the other way: Next starts at 600 and Title ends at
    // -600. The fade pop takes both Cross4 and Dialog off the stack, while the fade push puts both
    // on. Only the fade push and the menu push let input reach a layer while they run. The menu
    // cases have no poses and are checked only by their stack and duration.
    const std::vector<TransitionCase> cases = {
        // The old layer leaves upwards while the new one comes up from below.
        { "CrossSlider", { { "Layer", "Next" } }, 2, { "Title" }, { "Title", "Next" }, { "Next" }, false,
            1.0f,
            { { 0.0f, "Title", 0, 0, 0 }, { 0.0f, "Next", 0, -600, 0 }, { 0.5f, "Title", 0, 300, 0 },
                { 0.5f, "Next", 0, -300, 0 }, { -1.0f, "Next", 0, 0, 0 }, { -1.0f, "Title", 0, 600, 0 } } },
        { "CrossSlider", { { "Layer", "Next" } }, kNoType, { "Title" }, { "Title", "Next" }, { "Next" },
            false, 1.0f, { { 0.0f, "Next", 0, 600, 0 }, { -1.0f, "Title", 0, -600, 0 } } },
        // Swings in turning back from 90 degrees; the veil's fade layer
        // comes with it.
        { "FadePushSlider", { { "Layer", "Dialog" } }, kNoType, { "Title" }, { "Title", "Cross4", "Dialog" },
            { "Title", "Cross4", "Dialog" }, true, fade,
            { { 0.0f, "Dialog", 0, 600, 90 }, { 0.5f * fade, "Dialog", 0, 300, 45 },
                { -1.0f, "Dialog", 0, 0, 0 } } },
        // Tilted by 3 degrees two thirds of the way, straight again at the
        // end, 800 points to the left.
        { "FadePopSlider", {}, 1, { "Title", "Cross4", "Dialog" }, { "Title", "Cross4", "Dialog" },
            { "Title" }, false, fade,
            { { 0.0f, "Dialog", 0, 0, 0 }, { 2.0f / 3.0f * fade, "Dialog", -207.4f, 0, 3 },
                { -1.0f, "Dialog", -800, 0, 0 } } },
        { "FadePopSlider", { { "fadeLayer", "Cross4" } }, 2, { "Title", "Cross4", "Dialog" },
            { "Title", "Cross4", "Dialog" }, { "Title" }, false, fade, { { -1.0f, "Dialog", 0, -600, 0 } } },
        { "MenuPopSlider", { { "Layer1", "MyMainMenu" }, { "NeedPopLayer", "true" } }, kNoType,
            { "Title", "MyMainMenu" }, { "Title", "MyMainMenu" }, { "Title" }, false, 2.75f, {} },
        { "MenuPushSlider", { { "Layer", "MyMainMenu" } }, kNoType, { "Title" }, { "Title", "MyMainMenu" },
            { "Title", "MyMainMenu" }, true, 1.25f, {} },
    };
    // SetStack also empties the journal, so each case starts from its own stack with no messages
    // left over.
    for (const TransitionCase& c : cases) {
        const std::string what = std::string(c.type) + " type " + std::to_string(c.typeKey);
        SetStack(c.before);
        VariableSet keys = MakeKeys(c.keys, c.typeKey);
        ASSERT_NE(Start(c.type, keys), nullptr) << what;
        // Starting plays the "FlyWindow" sound once, and TakePlayed empties the record for the
        // next case.
        EXPECT_EQ(samples.TakePlayed(), Names { "FlyWindow" }) << what;
        EXPECT_EQ(Stack(), c.running) << what;
        EXPECT_EQ(InputReachesALayer(), c.inputWhileRunning) << what;

        std::vector<Pose> atEnd;
        // RunTo only moves forward, so timed poses must be listed in increasing time; a pose
        // earlier than the time already run would be checked late.
        for (const Pose& pose : c.poses) {
            if (pose.time < 0.0f) {
                atEnd.push_back(pose);
                continue;
            }
            RunTo(pose.time);
            ExpectPose(
                LayerOf(pose.layer), pose, what + " at " + std::to_string(pose.time) + " " + pose.layer);
        }
        // The run must still be going after the last timed pose, or RunToEnd would report the time
        // of its first frame instead of the duration.
        ASSERT_TRUE(Running()) << what;
        EXPECT_NEAR(RunToEnd(), c.duration, 0.011f) << what;
        for (const Pose& pose : atEnd) {
            ExpectPose(LayerOf(pose.layer), pose, what + " at the end " + pose.layer);
        }
        EXPECT_EQ(Stack(), c.after) << what;
        // Every after stack is non-empty, so back() names the layer that should take input once
        // the transition is gone.
        EXPECT_EQ(InputLayer(), c.after.back()) << what << ": the top layer takes input again";
        EXPECT_TRUE(log.Take().empty()) << what;
    }
}

TEST_F(SlideTransitionTest, APushAndALaterPopWithOneFadeLayerDarkenAndClearTheVeil)
{
    // The veil is the "BlackScreen" probe of Cross4; the push darkens it and the later pop clears
    // it again.
    const Widget& veil = *LayerOf("Cross4").getWidget("BlackScreen");
    SetStack({ "Title" });
    VariableSet push = MakeKeys({ { "Layer", "Dialog" }, { "fadeLayer", "Cross4" }, { "EndHandler", "In" } });
    Start("FadePushSlider", push);
    EXPECT_EQ(veil.GetColor(), Color(0, 0, 0, 0));
    // The checked alphas match a veil that follows the fraction of the run: 0.51 of 128 is 65.28,
    // checked as 65, and on the pop 0.74 of 128 is 94.72, checked as 95.
    RunTo(0.51f / 1.3f);
    EXPECT_EQ(veil.GetColor(), Color(0, 0, 0, 65));
    RunToEnd();
    EXPECT_EQ(veil.GetColor(), Color(0, 0, 0, 128));
    EXPECT_EQ(Stack(), (Names { "Title", "Cross4", "Dialog" }));

    VariableSet pop = MakeKeys({ { "fadeLayer", "Cross4" }, { "EndHandler", "Out" } });
    Start("FadePopSlider", pop);
    EXPECT_EQ(veil.GetColor(), Color(0, 0, 0, 128));
    RunTo(0.26f / 1.3f);
    EXPECT_EQ(veil.GetColor(), Color(0, 0, 0, 95));
    RunToEnd();
    EXPECT_EQ(veil.GetColor(), Color(0, 0, 0, 0));
    EXPECT_EQ(Stack(), Names { "Title" });
    EXPECT_EQ(InputLayer(), "Title");
    // Each end handler is called once and in order, and the frame timer is paused and resumed once
    // for each.
    EXPECT_EQ(script.calls, (Names { "call In", "call Out" }));
    EXPECT_EQ(links.pauses, 2);
    EXPECT_EQ(links.resumptions, 2);
}

// The texts of the "SetStepY" messages in the journal.
Names StepTexts()
{
    // For a journal entry such as "MyMainMenu:SetStepY 268.75" this keeps "268.75".
    const std::string marker = "SetStepY ";
    Names texts;
    for (const std::string& entry : TheJournal()) {
        const size_t at = entry.find(marker);
        if (at != std::string::npos) {
            texts.push_back(entry.substr(at + marker.size()));
        }
    }
    return texts;
}

// A frame of 0.125 s per pass is 0.25 s of Update time, so the half-second rest is the first two
// frames of each list.
struct StepCase {
    const char* type;
    Keys keys;
    Names atStart;
    // The "SetStepY" texts of each frame of 0.125 s per pass.
    std::vector<Names> frames;
    Names atEnd;
};

TEST_F(SlideTransitionTest, MenuTransitionsRestHalfASecondThenSendTheStepAtEveryUpdate)
{
    // The push sends 400 at its start, 268.75 and 150 in its third frame, 68.75 and 0 in its
    // fourth, then 0 until it ends after five frames, 1.25 s. The pop sends "NaDno" to MainMenuFon
    // at its start, climbs through the same values back to 400 and holds 400 until it ends after
    // eleven frames, 2.75 s. In each list the last, empty frame is the one after which the kernel
    // is empty, and without NeedPopLayer the menu layer stays.
    const std::vector<StepCase> cases = {
        { "MenuPushSlider", { { "Layer", "MyMainMenu" } }, { "MyMainMenu:SetStepY 400" },
            { {}, {}, { "268.75", "150" }, { "68.75", "0" }, { "0", "0" }, {} }, { "Title", "MyMainMenu" } },
        { "MenuPopSlider", { { "Layer1", "MyMainMenu" } }, { "MainMenuFon:NaDno " },
            { {}, {}, { "68.75", "150" }, { "268.75", "400" }, { "400", "400" }, { "400", "400" },
                { "400", "400" }, { "400", "400" }, { "400", "400" }, { "400", "400" }, { "400", "400" },
                {} },
            { "Title", "MyMainMenu" } },
    };
    for (const StepCase& c : cases) {
        // The push starts from Title alone; the pop starts with the menu layer already on top.
        SetStack(
            std::string(c.type) == "MenuPushSlider" ? Names { "Title" } : Names { "Title", "MyMainMenu" });
        VariableSet keys = MakeKeys(c.keys);
        Start(c.type, keys);
        Names startMessages;
        for (const std::string& entry : TheJournal()) {
            if (entry.find("SetStepY") != std::string::npos || entry.find("NaDno") != std::string::npos) {
                startMessages.push_back(entry);
            }
        }
        EXPECT_EQ(startMessages, c.atStart) << c.type;
        for (size_t frame = 0; frame < c.frames.size(); ++frame) {
            TheJournal().clear();
            Frame(0.125f);
            EXPECT_EQ(StepTexts(), c.frames[frame]) << c.type << " frame " << frame;
        }
        EXPECT_FALSE(Running()) << c.type;
        EXPECT_EQ(Stack(), c.atEnd) << c.type;
    }
}

TEST_F(SlideTransitionTest, OnlyTheExactTextTruePopsTheLayerAfterTheMenuSlides)
{
    // "1", "True" and a missing key all leave the menu layer on the stack, so only the exact text
    // "true" pops it.
    const struct {
        const char* needPop; // null: no key
        Names after;
    } cases[] = {
        { "true", { "Title" } },
        { "1", { "Title", "MyMainMenu" } },
        { "True", { "Title", "MyMainMenu" } },
        { nullptr, { "Title", "MyMainMenu" } },
    };
    for (const auto& c : cases) {
        SetStack({ "Title", "MyMainMenu" });
        Keys keys = { { "Layer1", "MyMainMenu" } };
        if (c.needPop != nullptr) {
            keys.push_back({ "NeedPopLayer", c.needPop });
        }
        VariableSet set = MakeKeys(keys);
        Start("MenuPopSlider", set);
        RunToEnd();
        const std::string what = c.needPop != nullptr ? c.needPop : "no key";
        EXPECT_EQ(Stack(), c.after) << what;
        EXPECT_TRUE(script.calls.empty()) << what << ": it calls no end handler";
    }
}

TEST_F(SlideTransitionTest, TheMainMenuFormPushesOnlyWithItsFlagAndLeavesInputAlone)
{
    for (const bool push : { false, true }) {
        SetStack({ "Title" });
        // Built directly with a layer pointer and a push flag; the flag decides both whether the
        // layer is pushed and which layer takes input, while the sound, the first step of 400 and
        // the 1.25 s run happen either way.
        Start(new MenuPushSlider(&LayerOf("MyMainMenu"), push));
        EXPECT_EQ(samples.TakePlayed(), Names { "FlyWindow" });
        EXPECT_EQ(StepTexts(), Names { "400" }) << push;
        EXPECT_EQ(Stack(), push ? (Names { "Title", "MyMainMenu" }) : Names { "Title" }) << push;
        EXPECT_EQ(InputLayer(), push ? "MyMainMenu" : "Title") << push;
        EXPECT_NEAR(RunToEnd(), 1.25f, 0.011f) << push;
        EXPECT_EQ(links.pauses, 0) << push << ": no end handler";
    }
}

// Killed halfway, the cross slide leaves both layers on the stack: the old layer is not popped and
// the handler is not called.
TEST_F(SlideTransitionTest, AKilledTransitionSkipsItsEndActions)
{
    SetStack({ "Title" });
    VariableSet keys = MakeKeys({ { "Layer", "Next" }, { "EndHandler", "Done" } });
    IController* slider = Start("CrossSlider", keys);
    RunTo(0.5f);
    slider->killed = true;
    Frame(0.005f);
    EXPECT_FALSE(Running());
    EXPECT_EQ(Stack(), (Names { "Title", "Next" }));
    EXPECT_TRUE(script.calls.empty());
}

TEST_F(SlideTransitionTest, ATypeOutsideTheTablesIsLoggedAndRunsAsTheDefault)
{
    // Each y and angle is the starting pose that the same transition has with no Type key, so an
    // unknown value runs as the default. The value -1 is a real key, unlike kNoType.
    const struct {
        const char* type;
        Keys keys;
        int typeKey;
        Names before;
        const char* layer;
        float y; // at the start
        float angle;
    } cases[] = {
        { "CrossSlider", { { "Layer", "Next" } }, 3, { "Title" }, "Next", 600, 0 },
        { "FadePushSlider", { { "Layer", "Dialog" } }, 3, { "Title" }, "Dialog", 600, 90 },
        { "FadePushSlider", { { "Layer", "Dialog" } }, -1, { "Title" }, "Dialog", 600, 90 },
        { "FadePopSlider", {}, -1, { "Title", "Cross4", "Dialog" }, "Dialog", 0, 0 },
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.type) + " " + std::to_string(c.typeKey);
        SetStack(c.before);
        VariableSet keys = MakeKeys(c.keys, c.typeKey);
        Start(c.type, keys);
        ExpectPose(LayerOf(c.layer), { 0.0f, c.layer, 0, c.y, c.angle }, what);
        EXPECT_TRUE(log.Holds("Type " + std::to_string(c.typeKey) + " is not known")) << what;
        EXPECT_GT(RunToEnd(), 0.5f) << what;
    }
}

// runs is false when the transition finishes at its first IsFinished; calls lists the end handler
// calls expected by the end.
struct MissingCase {
    const char* what;
    const char* type;
    Keys keys;
    Names before;
    Names after;
    const char* logged; // a text of the error line
    bool runs; // false: finished at its first IsFinished
    Names calls;
};

TEST_F(SlideTransitionTest, AMissingLayerOrWidgetIsLoggedAndNothingMissingIsTouched)
{
    const Names handler = { "call Done" };
    // A transition that cannot start still calls its EndHandler when it has one, as the cases with
    // handler show. The ones that run still do the part that is found: a fade layer without a veil
    // is still pushed, and a menu layer without its widget is still pushed or popped.
    const std::vector<MissingCase> cases = {
        { "cross, unknown layer", "CrossSlider", { { "Layer", "Nowhere" }, { "EndHandler", "Done" } },
            { "Title" }, { "Title" }, "no layer \"Nowhere\"", false, handler },
        { "cross, no layer key", "CrossSlider", { { "EndHandler", "Done" } }, { "Title" }, { "Title" },
            "No \"Layer\" is given", false, handler },
        { "push, unknown layer", "FadePushSlider", { { "Layer", "Nowhere" }, { "EndHandler", "Done" } },
            { "Title" }, { "Title" }, "no layer \"Nowhere\"", false, handler },
        { "push, unknown fade layer", "FadePushSlider",
            { { "Layer", "Dialog" }, { "fadeLayer", "NoFade" }, { "EndHandler", "Done" } }, { "Title" },
            { "Title" }, "no layer \"NoFade\"", false, handler },
        { "push, fade layer without a veil", "FadePushSlider",
            { { "Layer", "Dialog" }, { "fadeLayer", "Bare" } }, { "Title" }, { "Title", "Bare", "Dialog" },
            "has no widget \"BlackScreen\"", true, {} },
        { "pop, empty screen", "FadePopSlider", { { "EndHandler", "Done" } }, {}, {},
            "No layer is on the screen", false, handler },
        { "pop, unknown fade layer", "FadePopSlider", { { "fadeLayer", "NoFade" } }, { "Title", "Dialog" },
            { "Title" }, "no layer \"NoFade\"", true, {} },
        { "pop, fade layer without a veil", "FadePopSlider", { { "fadeLayer", "Bare" } },
            { "Title", "Bare", "Dialog" }, { "Title" }, "has no widget \"BlackScreen\"", true, {} },
        { "menu pop, unknown layer", "MenuPopSlider", { { "Layer1", "Nowhere" }, { "NeedPopLayer", "true" } },
            { "Title", "MyMainMenu" }, { "Title", "MyMainMenu" }, "no layer \"Nowhere\"", false, {} },
        { "menu pop, layer without its widget", "MenuPopSlider",
            { { "Layer1", "Bare" }, { "NeedPopLayer", "true" } }, { "Title", "Bare" }, { "Title" },
            "has no widget \"Bare\"", true, {} },
        { "menu push, unknown layer", "MenuPushSlider", { { "Layer", "Nowhere" }, { "EndHandler", "Done" } },
            { "Title" }, { "Title" }, "no layer \"Nowhere\"", false, handler },
        { "menu push, layer without its widget", "MenuPushSlider",
            { { "Layer", "Bare" }, { "EndHandler", "Done" } }, { "Title" }, { "Title", "Bare" },
            "has no widget \"Bare\"", true, handler },
    };
    for (const MissingCase& c : cases) {
        SetStack(c.before);
        script.calls.clear();
        VariableSet keys = MakeKeys(c.keys);
        // The factory still makes a controller when a layer or widget is missing; the fault shows
        // only in the log and in what it does.
        ASSERT_NE(Start(c.type, keys), nullptr) << c.what;
        EXPECT_TRUE(log.Holds(c.logged)) << c.what;
        if (!c.runs) {
            EXPECT_EQ(Stack(), c.before) << c.what << ": nothing changes";
            // With an empty stack no layer takes input, so InputLayer reports "none".
            EXPECT_EQ(InputLayer(), c.before.empty() ? "none" : c.before.back()) << c.what << ": input stays";
            Frame(0.005f);
            EXPECT_FALSE(Running()) << c.what << ": finished at once";
        } else {
            EXPECT_GT(RunToEnd(), 0.5f) << c.what;
        }
        EXPECT_EQ(Stack(), c.after) << c.what;
        EXPECT_EQ(script.calls, c.calls) << c.what;
    }
}

TEST_F(SlideTransitionTest, WithoutTheMenuBackgroundOnlyItsMessageIsSkipped)
{
    // These layers leave out MainMenuFon, so the pop can send no "NaDno"; it still runs its full
    // 2.75 s, pops the menu and takes input from every layer meanwhile.
    LoadLayers(R"(<Layers>
        <Layer name="Title"><Controls><Probe name="Title" x="0" y="600" w="800" h="600"/></Controls></Layer>
        <Layer name="MyMainMenu"><Controls><Probe name="MyMainMenu" x="0" y="600" w="800" h="600"/></Controls></Layer>
    </Layers>)");
    SetStack({ "Title", "MyMainMenu" });
    VariableSet keys = MakeKeys({ { "Layer1", "MyMainMenu" }, { "NeedPopLayer", "true" } });
    Start("MenuPopSlider", keys);
    EXPECT_TRUE(log.Holds("no layer \"MainMenuFon\""));
    EXPECT_EQ(InputLayer(), "none");
    EXPECT_NEAR(RunToEnd(), 2.75f, 0.011f);
    EXPECT_EQ(Stack(), Names { "Title" });
}

} // namespace
