// The controls as the layer files make them: their tags, and layers whose
// controls name things that do not exist or lack what they need.
#include "gui/controls/check_button.h"
#include "gui/controls/cross_cycle.h"
#include "gui/controls/edit_box.h"
#include "gui/controls/panel.h"
#include "gui/controls/screen_widgets.h"
#include "gui/controls/slider.h"
#include "gui/controls/smooth_button.h"
#include "gui/controls/static_text.h"
#include "gui/controls/static_texture.h"
#include "gui/controls/text_button.h"
#include "engine/resources/resource_manager.h"
#include "gui/factories.h"
#include "gui/layer_services.h"
#include "tests/gui/controls/controls_test_support.h"
#include "tests/support/log_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

namespace {

using controlstest::ControlsFixture;

// This fixture builds layers with the game's widget types registered.
class ControlsLayerTest : public ControlsFixture {};

// Only the exact tag makes a control. "solidRect", "button", and class names such as "CheckButton"
// or "StaticText", make nothing.
TEST_F(ControlsLayerTest, EachTagMakesItsControlAndTagsAreCaseSensitive)
{
    struct Case {
        const char* tag;
        const std::type_info* type; // null: not a control
    } cases[] = {
        { "Button", &typeid(GUI::SmoothButton) },
        { "Text", &typeid(GUI::StaticText) },
        { "TextButton", &typeid(GUI::TextButton) },
        { "StaticTexture", &typeid(GUI::StaticTexture) },
        { "StaticTextureWithBlick", &typeid(GUI::StaticTextureWithBlick) },
        { "SolidRect", &typeid(SolidRect) },
        { "GameFrame", &typeid(GameFrame) },
        { "Water", &typeid(Water) },
        { "CrossCycle", &typeid(CrossCycle) },
        { "StartCrossCycle", &typeid(StartCrossCycle) },
        { "solidRect", nullptr },
        { "CheckBox", &typeid(GUI::CheckButton) },
        { "Slider", &typeid(GUI::Slider) },
        { "EditBox", &typeid(GUI::EditBox) },
        { "Panel", &typeid(GUI::Panel) },
        { "CheckButton", nullptr },
        { "SmoothButton", nullptr },
        { "button", nullptr },
        { "StaticText", nullptr },
    };
    for (const Case& c : cases) {
        // The element has a name and no children, so this also shows that each control can be made
        // from a bare tag.
        const std::string element = std::string("<") + c.tag + " name=\"W\"/>";
        BuildLayer(element);
        const Widget* widget = TheLayer().getWidget("W");
        // An unknown tag leaves no widget named "W" in the layer.
        if (c.type == nullptr) {
            EXPECT_EQ(widget, nullptr) << c.tag;
        } else {
            ASSERT_NE(widget, nullptr) << c.tag;
            // typeid of the dereferenced widget gives its dynamic type, so the match is exact and
            // a derived type would fail.
            EXPECT_EQ(typeid(*widget), *c.type) << c.tag;
            // "L" is the layer name that BuildLayer writes around the controls.
            EXPECT_EQ(widget->GetLayerName(), "L");
        }
    }
}

// Unknown pictures and texts, missing children and attributes, numbers that
// are not numbers: every control is still made, and the layer draws,
// updates and takes input without failing.
TEST_F(ControlsLayerTest, BadDataNeverStopsALayerFromLoading)
{
    // The log lines are collected here and checked all at once below.
    LogLines log;
    // The program's own picture lookup, which logs every id it lacks.
    GUI::SetLayerTextureLookup([](const std::string& id) { return Core::g_resourceManager.GetTexture(id); });
    BuildLayer(R"(
        <Button name="B1"><state normal="#Nope" active="" pressed="Nope"/><text>#Nope</text>
            <font normal=""/><orient angle="ninety"/><rectangle width="wide"/><textPosition/></Button>
        <Button name="B2"/>
        <Text name="T1"><text>@Nope</text><font scale="big"/><align/></Text>
        <Text name="T2" freeze="maybe"/>
        <StaticTexture name="S1"><texture id="#Nope"/><position x="a" y="b"/></StaticTexture>
        <StaticTexture name="S2"><texture/></StaticTexture>
        <StaticTextureWithBlick name="S3"><params interval="soon" timeScale=""/></StaticTextureWithBlick>
        <TextButton name="X1"><text id="Nope"/><position x="1" y="2"/><blinkedTextBackground id="#Nope"/></TextButton>
        <TextButton name="X2"/>
        <SolidRect name="R1"><color r="red" a=""/><rectangle width="wide" height="-5"/></SolidRect>
        <Water name="W1"><rectangle x="q"/><color/></Water>
        <GameFrame name="G1"><scale>big</scale></GameFrame>
        <CrossCycle name="C1"><time>1</time></CrossCycle>
        <StartCrossCycle name="C2"/>
        <CheckBox name="K1" startupState="yes"><state on="#Nope"/><font scale="x"/><textPosition/></CheckBox>
        <CheckBox name="K2"/>
        <Slider name="L1" move="wide"><state inactive="#Nope" manipulator=""/><manipulatorOffset/></Slider>
        <Slider name="L2"/>
        <EditBox name="E1" limit="-1"><font/></EditBox>
        <EditBox name="E2"/>
        <Panel name="P1" freeze="no"><texture name="#Nope"/><texture/><texUnderButton name="#Nope"/>
            <input_mask><texture name=""/></input_mask><posUnderButton x="one"/></Panel>
        <Panel name="P2"><texture name=""/></Panel>
    )");
    // Every control, even one with bad or missing data, is present in the layer.
    for (const char* name : { "B1", "B2", "T1", "T2", "S1", "S2", "S3", "X1", "X2", "R1", "W1", "G1", "C1", "C2",
             "K1", "K2", "L1", "L2", "E1", "E2", "P1", "P2" }) {
        EXPECT_NE(TheLayer().getWidget(name), nullptr) << name;
    }
    // Each picture that is not there gets the resource manager's own line
    // (an id without "#" loses its first letter there), the water its
    // loader's; the controls add none of their own.
    const auto miss = [](const std::string& id) { return "Ошибка ResourceManager : Ресурс " + id + " не найден!"; };
    // The lines come in the document order of the controls, because pictures are looked up as each
    // control is read. B1 asks for "#Nope", "" and "Nope", giving the ids "Nope", "" and "ope".
    // Controls with bad numbers or unknown texts add no line.
    EXPECT_EQ(log.Take(),
        (std::vector<std::string> {
            miss("Nope"), miss(""), miss("ope"), // B1
            miss("Nope"), // S1
            miss("Nope"), // X1
            "ERROR : Can't load texture textures\\Map\\water.jpg. Error while opening file.", // W1
            miss("RamkaLeft"), miss("RamkaRight"), miss("RamkaDown"), miss("RamkaUp"), // G1
            miss("CrossBackground"), miss("CrossBackgroundWide"), miss("CrossBigCycle"), miss("CrossMiddleCycle"), // C1
            miss("StartCrossBackground"), miss("StartCrossBigCycle"), miss("StartCrossMiddleCycle"), // C2
            miss("Nope"), // K1
            miss("Nope"), miss(""), // L1
            miss("Nope"), miss("Nope"), // P1
        }));
    // Each message carries the data "Nope" and is sent to every widget, including those that do
    // not know the message.
    for (const char* message : { "SetText", "SetString", "Clear", "Reset", "ShowNewText", "ResetText", "Active",
             "SetTime", "setScale", "SetState", "Switch", "SetPos", "KeyPress" }) {
        for (Widget* widget : TheLayer().GetWidgets()) {
            widget->AcceptMessage(Message(message, "Nope"));
        }
    }
    // The points are a corner, a point near the bottom edge and the middle, each given a negative
    // key code, a move, a click, an update and a draw.
    for (const Point& p : { Point(0, 0), Point(1, 598), Point(400, 300) }) {
        TheLayer().KeyPress(-65);
        TheLayer().MouseMove(p);
        TheLayer().MouseDown(p);
        TheLayer().MouseUp(p);
        TheLayer().Update(0.5f);
        TheLayer().Draw();
    }
    const auto* blick = dynamic_cast<const GUI::StaticTextureWithBlick*>(TheLayer().getWidget("S3"));
    // The interval "soon" is not a number, so it reads as 0.
    EXPECT_FLOAT_EQ(blick->GetInterval(), 0.0f);
    const auto* button = dynamic_cast<const GUI::SmoothButton*>(TheLayer().getWidget("B1"));
    // B1's normal picture was not found and its font is empty. The angle "ninety" gives
    // orientation 0.
    EXPECT_EQ(button->GetNormalTexture(), nullptr);
    EXPECT_EQ(button->GetNormalFont(), "");
    EXPECT_EQ(button->GetOrientation(), 0);
}

} // namespace
