/*
 * Checks the game's registration of widget and controller types. RegisterFactoryTypes fills a
 * given pair of factories; widgets are then made from XML elements by their tag names, and the
 * form without arguments fills the program-wide widgetFactory and controllerFactory.
 */
#include "game/factory_types.h"

#include "gui/controls/static_text.h"
#include "gui/controls/text_list.h"
#include "screens/hi_scores.h"
#include "tests/support/log_lines.h"

#include <tinyxml2.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// The game's table alone, in registries of the test's own: the program's
// registries may hold the probes other tests of this process add.
struct GameRegistries {
    // Fresh factories hold only the game's table, so the counts below are exact.
    GameRegistries() { RegisterFactoryTypes(controllers, widgets); }
    ControllerFactory controllers;
    WidgetFactory widgets;
};

TEST(FactoryTypesTest, TheGameRegistersElevenControllerAndFiftyWidgetTypesOnce)
{
    GameRegistries game;
    EXPECT_EQ(game.controllers.GetSize(), 11u);
    EXPECT_EQ(game.widgets.GetSize(), 50u);
    // A second registration keeps the first entries and adds none.
    RegisterFactoryTypes(game.controllers, game.widgets);
    EXPECT_EQ(game.controllers.GetSize(), 11u);
    EXPECT_EQ(game.widgets.GetSize(), 50u);
}

struct TagCase {
    const char* element;
    std::function<bool(const Widget*)> isExpectedClass; // null: no widget
};

// Only the registered tags, such as Text, ListBox and HiScores, make widgets, named from the
// element's name attribute; class names and unregistered tags give null.
TEST(FactoryTypesTest, LayerFilesNameWidgetsByTheirTagsNotByTheirClasses)
{
    GameRegistries game;
    const TagCase cases[] = {
        { "<Text name=\"Caption\"/>", [](const Widget* w) { return dynamic_cast<const GUI::StaticText*>(w) != nullptr; } },
        { "<ListBox name=\"Names\"/>", [](const Widget* w) { return dynamic_cast<const GUI::TextList*>(w) != nullptr; } },
        { "<HiScores name=\"Table\"/>", [](const Widget* w) { return dynamic_cast<const HiScores*>(w) != nullptr; } },
        { "<StaticText name=\"Caption\"/>", nullptr },
        { "<TextList name=\"Names\"/>", nullptr },
        { "<SmoothButton name=\"OK\"/>", nullptr },
        { "<button name=\"OK\"/>", nullptr },
        { "<Match3 name=\"GameField\"/>", nullptr },
    };
    for (const TagCase& c : cases) {
        LogLines log;
        tinyxml2::XMLDocument document;
        ASSERT_EQ(document.Parse(c.element), tinyxml2::XML_SUCCESS);
        // The created widget is held in a unique_ptr, which deletes it at the end of each case.
        std::unique_ptr<Widget> widget(game.widgets.Create(document.RootElement()));
        if (c.isExpectedClass == nullptr) {
            EXPECT_EQ(widget, nullptr) << c.element;
            continue;
        }
        ASSERT_NE(widget, nullptr) << c.element;
        EXPECT_TRUE(c.isExpectedClass(widget.get())) << c.element;
        // The widget takes its name from the element's name attribute.
        EXPECT_EQ(widget->GetName(), document.RootElement()->Attribute("name")) << c.element;
    }
}

// Lower bounds only here: the program-wide factories may hold more than the game's own types.
TEST(FactoryTypesTest, TheProgramsRegistriesGetTheGamesTypes)
{
    RegisterFactoryTypes();
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse("<ListBox name=\"Names\"/>"), tinyxml2::XML_SUCCESS);
    std::unique_ptr<Widget> widget(widgetFactory.Create(document.RootElement()));
    EXPECT_NE(dynamic_cast<GUI::TextList*>(widget.get()), nullptr);
    EXPECT_GE(widgetFactory.GetSize(), 50u);
    EXPECT_GE(controllerFactory.GetSize(), 11u);
}

} // namespace
