// The fader: the colours it gives a widget and its children, the zoom of the
// top layer, its end, and the input it holds back while it runs.
#include "gui/controls/fader.h"

#include "gui/factories.h"
#include "gui/input_router.h"
#include "gui/layer.h"
#include "gui/screen.h"
#include "tests/gui/controls/transition_test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using transitiontest::DistinctStacks;
using transitiontest::LayerNamed;
using transitiontest::SetStack;
using transitiontest::Stack;
using transitiontest::TransitionFixture;
using Lines = std::vector<std::string>;

class FaderTest : public TransitionFixture {
protected:
    // A set with the widget and the target colour.
    static VariableSet FadeOf(Widget* widget, const Color& to)
    {
        VariableSet variables;
        variables.setWidget("Widget", widget);
        variables.setColor("To", to);
        return variables;
    }
};

TEST_F(FaderTest, EndsAsAskedAfterTheLastColour)
{
    struct Case {
        const char* what;
        bool popLayer;
        const char* layer; // null: no "Layer"
        const char* endHandler; // null: no "EndHandler"
        Lines stacks;
        Lines calls;
        const char* input; // the layer that gets input at the end, "" none
    } cases[] = {
        { "plain fade", false, nullptr, nullptr, { "A|B" }, {}, "" },
        { "pops the top layer", true, nullptr, "Done", { "A|B", "A" }, { "Done@A" }, "A" },
        { "removes the named layer", true, "A", "Done", { "A|B", "B" }, { "Done@B" }, "B" },
        { "a layer without popping stays", false, "A", nullptr, { "A|B" }, {}, "" },
        { "an empty end handler is still called", false, nullptr, "", { "A|B" }, { "@A|B" }, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetStack("A|B");
        Widget* widget = LayerNamed("B")->getWidget("B");
        widget->SetAlpha(Color(255, 255, 255, 255));
        VariableSet variables = FadeOf(widget, Color(10, 20, 30, 0));
        variables.setBool("PopLayer", c.popLayer);
        if (c.layer != nullptr) {
            variables.setString("Layer", c.layer);
        }
        if (c.endHandler != nullptr) {
            variables.setString("EndHandler", c.endHandler);
        }
        IController* fader = controllerFactory.Create("Fader", variables);
        ASSERT_NE(fader, nullptr);
        EXPECT_EQ(fader->name, "Fader varset");
        EXPECT_EQ(inputRouter.GetLayer(), nullptr) << "no input while it fades";
        EXPECT_EQ(DistinctStacks(RunFrames(fader, 1.0f / 48.0f)), c.stacks);
        EXPECT_EQ(TakeCalls(), c.calls);
        EXPECT_EQ(widget->GetColor(), Color(10, 20, 30, 0));
        EXPECT_EQ(inputRouter.GetLayer(), *c.input == '\0' ? nullptr : LayerNamed(c.input));
    }
}

// Each update gives the widget, every descendant and again each direct
// child the colour between the widget's first colour and the target.
TEST_F(FaderTest, TheWidgetAndItsDescendantsShareEachColour)
{
    BuildLayer(R"(<Probe name="P"><Controls><Probe name="Q"><Controls><Probe name="R"/></Controls></Probe>
        </Controls></Probe>)");
    Widget* parent = TheLayer().getWidget("P");
    parent->setColor(Color(200, 100, 0, 255));
    VariableSet variables = FadeOf(parent, Color(0, 100, 200, 55));
    Fader fader(variables);
    EXPECT_EQ(fader.GetFromColor(), Color(200, 100, 0, 255));
    const float steps[] = { 0.0f, 0.1f, 0.1f, 0.05f };
    float t = 0.0f;
    for (float dt : steps) {
        fader.Update(dt);
        const Color expected = LerpColor(Color(200, 100, 0, 255), Color(0, 100, 200, 55), t);
        for (const char* name : { "P", "Q", "R" }) {
            EXPECT_EQ(TheLayer().getWidget(name)->GetColor(), expected) << name << " at t " << t;
        }
        t += 3.0f * dt;
    }
    EXPECT_FLOAT_EQ(fader.progress, 0.75f);
}

// "Scaled" plays "WindowFade" and zooms the top layer: in from 1.2 to 1.0
// when it stays, out from 1.0 to 1.2 when it goes; at the end the scale is
// 1.0 again before the pop.
TEST_F(FaderTest, ScaledZoomsTheTopLayer)
{
    struct Case {
        bool popLayer;
        float scales[4]; // at t 0, 0.5, 1 and after the end
    } cases[] = {
        { false, { 1.2f, 1.1f, 1.0f, 1.0f } },
        { true, { 1.0f, 1.1f, 1.2f, 1.0f } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popLayer ? "popping" : "staying");
        SetStack("A|B");
        Layer* top = LayerNamed("B");
        VariableSet variables = FadeOf(top->getWidget("B"), Color(0, 0, 0, 0));
        variables.setString("FaderType", "Scaled");
        variables.setBool("PopLayer", c.popLayer);
        Fader fader(variables);
        EXPECT_TRUE(fader.IsScaled());
        EXPECT_EQ(samples.TakePlayed(), Lines({ "WindowFade" }));
        for (int i = 0; i < 3; ++i) {
            fader.Update(1.0f / 6.0f);
            EXPECT_NEAR(top->GetScale(), c.scales[i], 1e-5f) << i;
        }
        EXPECT_TRUE(fader.IsFinished());
        EXPECT_FLOAT_EQ(top->GetScale(), c.scales[3]);
        EXPECT_EQ(Stack(), c.popLayer ? "A" : "A|B");
    }
    // Any other type fades without zoom or sound.
    SetStack("A|B");
    VariableSet variables = FadeOf(LayerNamed("B")->getWidget("B"), Color(0, 0, 0, 0));
    variables.setString("FaderType", "scaled");
    Fader plain(variables);
    plain.Update(0.1f);
    EXPECT_FALSE(plain.IsScaled());
    EXPECT_FLOAT_EQ(LayerNamed("B")->GetScale(), 1.0f);
    EXPECT_TRUE(samples.TakePlayed().empty());
}

// Every parameter is checked before the input is detached: a set that
// fails leaves no fader and the input where it was.
TEST_F(FaderTest, ABadSetLeavesTheInputAttached)
{
    SetStack("A|B");
    Widget* widget = LayerNamed("B")->getWidget("B");
    struct Case {
        const char* what;
        void (*spoil)(VariableSet&);
    } cases[] = {
        { "no widget", [](VariableSet& v) { v = VariableSet(); v.setColor("To", Color()); } },
        { "no target colour", [](VariableSet& v) { v = VariableSet(); v.setWidget("Widget", nullptr); } },
        { "target colour as text", [](VariableSet& v) { v.setString("To", "black"); } },
        { "pop flag as number", [](VariableSet& v) { v.setInt("PopLayer", 1); } },
        { "end handler as number", [](VariableSet& v) { v.setFloat("EndHandler", 1.0f); } },
        { "type as flag", [](VariableSet& v) { v.setBool("FaderType", true); } },
        { "layer as colour", [](VariableSet& v) { v.setColor("Layer", Color()); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VariableSet variables = FadeOf(widget, Color(0, 0, 0, 0));
        c.spoil(variables);
        EXPECT_THROW(controllerFactory.Create("Fader", variables), BadGet);
        EXPECT_EQ(inputRouter.GetLayer(), LayerNamed("B"));
    }
    // A nil widget is refused too, with a text that says so.
    VariableSet variables = FadeOf(nullptr, Color(0, 0, 0, 0));
    EXPECT_THROW(controllerFactory.Create("Fader", variables), std::invalid_argument);
    EXPECT_EQ(inputRouter.GetLayer(), LayerNamed("B"));
    EXPECT_EQ(widget->GetColor(), Color()) << "nothing was faded";
}

} // namespace
