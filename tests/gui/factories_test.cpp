/*
 * Tests the widget and controller factories with small local widget and controller types
 * registered by hand. The widget factory picks a creator by matching an XML element's tag exactly,
 * keeps the first creator registered for a tag, names the widget from the element's "name"
 * attribute and logs tags it does not know. The controller factory builds a new controller from a
 * VariableSet on each call. The controller reads its parameters in its constructor, so it outlives
 * the set, and an exception its constructor throws reaches the caller.
 */
#include "gui/factories.h"

#include "tests/gui/gui_test_support.h"
#include "tests/support/log_lines.h"

#include <tinyxml2.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class NamedWidget : public Widget {
public:
    // Keeps the "kind" attribute, or an empty string when it is absent, since a std::string cannot
    // be built from a null pointer.
    NamedWidget(const std::string& name, const tinyxml2::XMLElement* element)
        : Widget(name), kind(element->Attribute("kind") != nullptr ? element->Attribute("kind") : "")
    {
    }
    std::string kind;
};

// Registered second under "Button"; the dynamic_cast check below shows each widget built is a
// NamedWidget, so this creator is never used.
class OtherWidget : public Widget {
public:
    OtherWidget(const std::string& name, const tinyxml2::XMLElement*) : Widget(name) {}
};

// A controller that keeps what it read from its parameters.
class CountingController : public IController {
public:
    // Reads "Count" once, here, so later changes to the set or its destruction do not reach the
    // controller; with no "Count", getInt throws BadGet.
    explicit CountingController(VariableSet& variables)
        : IController("Counting varset"), count(variables.getInt("Count"))
    {
    }
    void Update(float) override {}
    bool IsFinished() override { return true; }
    int count;
};

class OtherController : public IController {
public:
    // Ignores its parameters; it only gives the factory a second name to hold.
    explicit OtherController(VariableSet&) {}
    void Update(float) override {}
    bool IsFinished() override { return true; }
};

// One XML element, whether a widget should be built from it, and the name expected when one is.
struct WidgetCase {
    const char* element;
    bool created;
    const char* name;
};

TEST(WidgetFactoryTest, TheTagChoosesTheTypeExactlyAndTheNameComesFromTheElement)
{
    WidgetFactory factory;
    factory.Register({"Button", &CreateWidgetOf<NamedWidget>});
    factory.Register({"Button", &CreateWidgetOf<OtherWidget>}); // the first stays

    // The tag must match exactly and with its case: "button", "SmoothButton" and "Buttons" all
    // make nothing and are logged.
    const WidgetCase cases[] = {
        {"<Button name=\"Play\" kind=\"big\"/>", true, "Play"},
        {"<Button kind=\"nameless\"/>", true, ""},
        {"<button name=\"Play\"/>", false, nullptr},
        {"<SmoothButton name=\"Play\"/>", false, nullptr},
        {"<Buttons name=\"Play\"/>", false, nullptr},
    };
    for (const WidgetCase& c : cases) {
        // A new log for each case, so the message looked for belongs to this element.
        LogLines log;
        tinyxml2::XMLDocument document;
        ASSERT_EQ(document.Parse(c.element), tinyxml2::XML_SUCCESS);
        std::unique_ptr<Widget> widget(factory.Create(document.RootElement()));
        EXPECT_EQ(widget != nullptr, c.created) << c.element;
        if (widget != nullptr) {
            EXPECT_NE(dynamic_cast<NamedWidget*>(widget.get()), nullptr) << c.element;
            EXPECT_EQ(widget->GetName(), c.name) << c.element;
        } else {
            const std::string tag = document.RootElement()->Value();
            EXPECT_NE(log.Text().find("Unknown widget type \"" + tag + "\""), std::string::npos) << c.element;
        }
    }
    // Two registrations of "Button" leave one entry, and a null element makes nothing.
    EXPECT_EQ(factory.GetSize(), 1u);
    EXPECT_EQ(factory.Create(nullptr), nullptr);
}

TEST(ControllerFactoryTest, ANameMakesAnIndependentControllerFromItsParameters)
{
    ControllerFactory factory;
    factory.Register({"Counting", &CreateFromVariables<IController, CountingController>});
    factory.Register({"Other", &CreateFromVariables<IController, OtherController>});
    EXPECT_EQ(factory.GetSize(), 2u);

    // Declared outside the block so it outlives the VariableSet it was made from.
    std::unique_ptr<IController> first;
    {
        VariableSet variables;
        variables.setInt("Count", 3);
        first.reset(factory.Create("Counting", variables));
        // The set now holds 5, which the second controller reads while the first keeps its 3.
        variables.setInt("Count", 5);
        std::unique_ptr<IController> second(factory.Create("Counting", variables));
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(static_cast<CountingController*>(second.get())->count, 5);
        EXPECT_NE(first.get(), second.get());
    }
    // The set is gone; the controller read what it needed when it was made.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(static_cast<CountingController*>(first.get())->count, 3);
    EXPECT_EQ(first->name, "Counting varset");
}

TEST(ControllerFactoryTest, AnUnregisteredNameIsLoggedAndMakesNothing)
{
    LogLines log;
    ControllerFactory factory;
    factory.Register({"Fader", &CreateFromVariables<IController, OtherController>});
    VariableSet variables;
    // Names are matched with their case, so "fader" is unknown; the empty name makes nothing too.
    EXPECT_EQ(factory.Create("fader", variables), nullptr);
    EXPECT_EQ(factory.Create("", variables), nullptr);
    EXPECT_NE(log.Text().find("Unknown controller type \"fader\""), std::string::npos);
}

TEST(ControllerFactoryTest, AConstructorThatRejectsItsParametersPassesTheErrorOn)
{
    // A missing parameter is the constructor's error, seen by the caller (a
    // script sees it as its Lua error).
    ControllerFactory factory;
    factory.Register({"Counting", &CreateFromVariables<IController, CountingController>});
    VariableSet empty;
    EXPECT_THROW(factory.Create("Counting", empty), BadGet);
}

} // namespace
