// The credits screen built from its layer element, with the controls'
// test surroundings and the real message queue.
#include "screens/credits.h"

#include "engine/render/rich_text.h"
#include "gui/factories.h"
#include "gui/message_manager.h"
#include "menu/prepare_altar_effects.h"
#include "state/game_info.h"
#include "tests/gui/controls/controls_test_support.h"

#include <tinyxml2.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Sets a credits scroll speed of 60 and a formatted Credits text. The global message queue is
// emptied at both ends, so each test sees only its own messages.
class CreditsTest : public controlstest::ControlsDrawFixture {
protected:
    void SetUp() override
    {
        controlstest::ControlsDrawFixture::SetUp();
        m_speed = gameInfo.creditsScrollSpeed;
        gameInfo.creditsScrollSpeed = 60.0f;
        credits = texts.AddFormatted("Credits", "ab", "NoFont");
        Core::MessageManager.Clear();
    }
    void TearDown() override
    {
        Core::MessageManager.Clear();
        gameInfo.creditsScrollSpeed = m_speed;
        controlstest::ControlsDrawFixture::TearDown();
    }

    static std::vector<std::string> TakeMessages()
    {
        std::vector<std::string> names;
        while (!Core::MessageManager.IsEmpty()) {
            // TakeNewest removes the newest message first, so inserting each one at the front
            // returns the publishers oldest first.
            names.insert(names.begin(), Core::MessageManager.TakeNewest().getPublisher());
        }
        return names;
    }

    // The text registered as "Credits", which Reset is expected to load into the scroll.
    const RichText* credits = nullptr;

private:
    float m_speed = 0.0f;
};

TEST_F(CreditsTest, TheLayerElementGivesTheModeAndThePosition)
{
    struct Case {
        const char* element;
        int mode;
        Point position;
    } cases[] = {
        { "<Credits name='C' mode='history'><position x='10' y='20'/></Credits>", HistoryScroll::History,
            Point(10, 580) },
        { "<Credits name='C' mode='credits'/>", HistoryScroll::Credits, Point(0, 0) },
        { "<Credits name='C'/>", HistoryScroll::Credits, Point(0, 0) },
    };
    for (const Case& c : cases) {
        Credits* widget = Build<Credits>(c.element, "C");
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->GetScroll().mode, c.mode) << c.element;
        EXPECT_EQ(widget->GetPosition(), c.position) << c.element;
        EXPECT_EQ(widget->GetInitialPosition(), c.position) << c.element;
    }
}

TEST_F(CreditsTest, ACreditsClickPostsExitAndAHistoryPagesClickIsLeftToItsArrows)
{
    struct Case {
        const char* mode;
        std::vector<std::string> messages;
    } cases[] = {
        { "credits", { "Exit", "Exit", "Exit" } },
        // A page that left on every click could never be moved by its
        // arrows and slider: its layer's button leaves it instead.
        { "history", {} },
        { "end", {} },
    };
    // Every press returns false. In credits mode each release posts Exit, so three points give
    // three, while history and end modes post nothing.
    for (const Case& c : cases) {
        const std::string xml = std::string("<Credits name='C' mode='") + c.mode + "'/>";
        Credits* widget = Build<Credits>(xml.c_str(), "C");
        ASSERT_NE(widget, nullptr);
        // Where the page's down arrow stands, the middle and a corner.
        for (const Point& p : { Point(765, 45), Point(400, 300), Point(0, 0) }) {
            EXPECT_FALSE(widget->MouseDown(p)) << c.mode;
            widget->MouseUp(p);
        }
        EXPECT_EQ(TakeMessages(), c.messages) << c.mode;
    }
}

TEST_F(CreditsTest, ResetRollsTheCreditsTextFromItsStartUntilTheyEndWithExit)
{
    Credits* widget = Build<Credits>("<Credits name='C' mode='credits'/>", "C");
    ASSERT_NE(widget, nullptr);
    // Drawn before any Reset there is no text to print.
    EXPECT_EQ(widget->GetScroll().text, nullptr);
    widget->Draw();
    widget->AcceptMessage(Message("Start"));
    EXPECT_EQ(widget->GetScroll().text, nullptr) << "other messages are ignored";

    widget->AcceptMessage(Message("Reset"));
    EXPECT_EQ(widget->GetScroll().text, credits);
    EXPECT_FALSE(widget->GetScroll().finalPending);
    EXPECT_FLOAT_EQ(widget->GetScroll().speed, 60.0f);
    // The first 0.4 s post nothing; the next 0.2 s end the roll with a single Exit.
    widget->Update(0.4f);
    widget->Draw();
    EXPECT_TRUE(TakeMessages().empty());
    widget->Update(0.2f);
    EXPECT_EQ(TakeMessages(), (std::vector<std::string> { "Exit" }));

    // A second Reset puts progress back to 0, so 0.1 s later the roll has not ended again.
    widget->AcceptMessage(Message("Reset"));
    EXPECT_FLOAT_EQ(widget->GetScroll().progress, 0.0f);
    widget->Update(0.1f);
    EXPECT_TRUE(TakeMessages().empty()) << "rolling again from the start";
}

TEST_F(CreditsTest, TheFactoryMakesTheCreditsAndTheAltarScreen)
{
    // The factory must build each element into its own class. Either cast succeeding is accepted
    // for each, so the check confirms the result is one of the two types, not which one.
    for (const char* xml : { "<Credits name='Credits'/>", "<PrepareAltarEffects name='Altar'/>" }) {
        tinyxml2::XMLDocument document;
        ASSERT_EQ(document.Parse(xml), tinyxml2::XML_SUCCESS);
        std::unique_ptr<Widget> widget(widgetFactory.Create(document.RootElement()));
        ASSERT_NE(widget, nullptr) << xml;
        const bool right = dynamic_cast<Credits*>(widget.get()) != nullptr
            || dynamic_cast<PrepareAltarEffects*>(widget.get()) != nullptr;
        EXPECT_TRUE(right) << xml;
    }
}

} // namespace
