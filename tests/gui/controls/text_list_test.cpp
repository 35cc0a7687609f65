// The list of names: reading, its messages and the scroll buttons, scrolling
// through the controller kernel, clicks, the hovered player's hint and
// drawing.
#include "gui/controls/text_list.h"

#include "engine/render/font.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "gui/controller_manager.h"
#include "gui/controls/smooth_button.h"
#include "gui/controls/tooltip_helper.h"
#include "gui/gui_manager.h"
#include "state/game_info.h"
#include "tests/gui/controls/controls_test_support.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using controlstest::ControlsDrawFixture;
using controlstest::ControlsFixture;
using controlstest::Lines;
using controlstest::TakeMessages;
using GUI::TextList;

// A list of three rows of 60 whose top row's bottom edge is at (400, 400)
// (y 200 from the top), and its two scroll buttons, in the program's GUI
// manager as the layer "Players".
std::string PlayersLayer(const std::string& items)
{
    // Puts the given item elements into the layer XML. The list names its buttons Up and Down in
    // buttonScrollUp and buttonScrollDown, and Buttons reads their enabled state.
    return R"(<Layers><Layer name="Players"><Controls>
        <ListBox name="Names" width="200" step="60" numOfItems="3">
            <position x="400" y="200"/>
            <items>)" + items + R"(</items>
            <font normal="small" active="big"/>
            <buttonScrollUp>Up</buttonScrollUp>
            <buttonScrollDown>Down</buttonScrollDown>
        </ListBox>
        <Button name="Up"><position x="10" y="10"/></Button>
        <Button name="Down"><position x="10" y="60"/></Button>
    </Controls></Layer></Layers>)";
}

std::string Items(int count)
{
    // Names P1 up to Pcount, so the cases can name items by their place; a count of 0 gives no
    // item elements.
    std::string items;
    for (int i = 1; i <= count; ++i) {
        items += "<item>P" + std::to_string(i) + "</item>";
    }
    return items;
}

template <class Base> class ListFixture : public Base {
protected:
    void TearDown() override
    {
        // The shared controller and hint outlive each list, so they are reset first, before the
        // kernel pass and the deletion of the layers.
        TextList::ResetShared();
        // The kernel lets go of the stopped controllers.
        Core::kernel.Flush();
        Core::kernel.Update(0.0f);
        Core::guiManager.DeleteLayers();
        Base::TearDown();
    }

    TextList& Load(const std::string& items)
    {
        // Writes players.xml, loads it with the loading progress off, and returns the list found
        // in the Players layer.
        WriteWholeFile("players.xml", PlayersLayer(items));
        Core::guiManager.SetLayerLoadingProgress(false);
        Core::guiManager.LoadLayers("players.xml");
        Layer* layer = Core::guiManager.getLayer("Players");
        EXPECT_NE(layer, nullptr);
        auto* list = dynamic_cast<TextList*>(layer->getWidget("Names"));
        EXPECT_NE(list, nullptr);
        return *list;
    }

    // Whether each scroll button is on: (up, down).
    std::pair<bool, bool> Buttons() const
    {
        Layer* layer = Core::guiManager.getLayer("Players");
        return {dynamic_cast<GUI::SmoothButton*>(layer->getWidget("Up"))->IsEnabled(),
            dynamic_cast<GUI::SmoothButton*>(layer->getWidget("Down"))->IsEnabled()};
    }

    // Frames of 0.05 s until the running scroll step has ended.
    static int RunStep(const TextList& list)
    {
        // The kernel is flushed first. The loop stops after 100 frames, so a step that never ends
        // cannot stall the test, and the number of frames is returned.
        int frames = 0;
        Core::kernel.Flush();
        while (list.IsScrolling() && frames < 100) {
            Core::kernel.Update(0.05f);
            ++frames;
        }
        return frames;
    }
};

using TextListTest = ListFixture<ControlsFixture>;
using TextListDrawTest = ListFixture<ControlsDrawFixture>;

TEST_F(TextListTest, TheElementGivesRowsFontsButtonsAndItems)
{
    // The empty item is skipped. For the row rects, x is 400 - 200 / 2 = 300, and each row is 59
    // high in a step of 60. Row 2 lies two steps lower, at 400 - 120 = 280.
    TextList& list = Load("<item>Ann</item><item></item><item>Bob</item>");
    EXPECT_EQ(list.GetItems(), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_EQ(list.GetNormalFont(), "small");
    EXPECT_EQ(list.GetActiveFont(), "big");
    EXPECT_EQ(list.GetUpButtonName(), "Up");
    EXPECT_EQ(list.GetDownButtonName(), "Down");
    EXPECT_EQ(list.RowRect(0), Rect(300, 400, 200, 59));
    EXPECT_EQ(list.RowRect(2), Rect(300, 280, 200, 59));
}

TEST_F(TextListTest, MessagesMoveTheViewAndTheSelectionAndSetTheButtons)
{
    // With 3 rows and 5 names, first runs from 0 to 2. selected is a row in the view, not an index
    // into the names, so first 2 with selected 0 means P3.
    struct Case {
        const char* what;
        int items;
        std::vector<std::pair<std::string, std::string>> messages; // publisher, data
        int first;
        int selected;
        std::string current;
        std::pair<bool, bool> buttons; // up (names below), down (names above)
    } cases[] = {
        {"two steps down", 5, {{"ScrollDown", ""}, {"ScrollDown", ""}}, 2, 0, "P3", {false, true}},
        {"a third step down is refused", 5, {{"ScrollDown", ""}, {"ScrollDown", ""}, {"ScrollDown", ""}}, 2, 0,
            "P3", {false, true}},
        // The selected name stays the same while the view moves.
        {"down and up again", 5, {{"ScrollDown", ""}, {"ScrollUp", ""}}, 0, 1, "P2", {true, false}},
        {"up at the top is refused", 5, {{"UpdateButtons", ""}, {"ScrollUp", ""}}, 0, 0, "P1", {true, false}},
        {"a sixth name at the bottom row", 5, {{"Add", "P6"}}, 3, 2, "P6", {false, true}},
        {"set a name in the view", 5, {{"Set", "P2"}}, 0, 1, "P2", {true, false}},
        {"set a name below the view", 5, {{"Set", "P5"}}, 2, 2, "P5", {false, true}},
        {"set an absent name", 5, {{"Set", "P4"}, {"Set", "Zed"}}, 1, 2, "P4", {true, true}},
        {"delete the selected name", 5, {{"Set", "P3"}, {"Delete", "P3"}}, 0, 2, "P4", {true, false}},
        {"delete the last name", 5, {{"Set", "P5"}, {"Delete", "P5"}}, 1, 2, "P4", {false, true}},
        {"delete an absent name", 5, {{"Delete", "Zed"}}, 0, 0, "P1", {true, false}},
        {"delete the only name", 1, {{"Delete", "P1"}}, 0, 0, "", {false, false}},
        {"an empty list", 0, {{"UpdateButtons", ""}, {"ScrollDown", ""}, {"ScrollUp", ""}}, 0, 0, "",
            {false, false}},
    };
    // A scroll that pushes the selected name out of view moves the selection to the nearest row.
    // Two steps down from P1 leave row 0, P3; one step each way ends on P2. Set scrolls just far
    // enough to show the name, and an absent name changes nothing. Deleting the selected name
    // selects the name now in its row, or the one above when the last name goes.
    for (const Case& c : cases) {
        TextList& list = Load(Items(c.items));
        for (const auto& [publisher, data] : c.messages) {
            list.AcceptMessage(Message(publisher, data));
            // Each step runs to its end before the next message, since a scroll is refused while a
            // step runs.
            RunStep(list);
        }
        EXPECT_EQ(list.GetFirst(), c.first) << c.what;
        EXPECT_EQ(list.GetSelected(), c.selected) << c.what;
        // CurrentItem is answered under the list's name with the selected name, or an empty string
        // for an empty list. Any other query gets an empty publisher.
        const Message answer = list.QueryState(Message("CurrentItem"));
        EXPECT_EQ(answer.getPublisher(), "Names") << c.what;
        EXPECT_EQ(answer.getData(), c.current) << c.what;
        EXPECT_EQ(Buttons(), c.buttons) << c.what;
        EXPECT_EQ(list.QueryState(Message("Other")).getPublisher(), "") << c.what;
        Core::guiManager.DeleteLayers();
    }
}

TEST_F(TextListTest, AScrollStepTakesATenthOfASecondOfFramesAndKeepsTheSelectedName)
{
    TextList& list = Load(Items(5));
    list.AcceptMessage(Message("Set", "P2"));
    // After Set P2, first is 0 and row 1 is selected. The step counts as running as soon as the
    // message arrives.
    list.AcceptMessage(Message("ScrollDown"));
    EXPECT_TRUE(list.IsScrolling());
    // Refused while the step runs.
    list.AcceptMessage(Message("ScrollDown"));
    Core::kernel.Flush();
    // The first update starts the view moving by at least one point.
    EXPECT_EQ(list.GetScrollOffset(), 1);
    Core::kernel.Update(0.05f);
    // After one frame the offset is 15 of the 60-point step. By the third frame the step has
    // ended: the offset is 0 again and first has moved by one, not two, because the second
    // ScrollDown was refused. The selection follows P2 from row 1 to row 0.
    EXPECT_EQ(list.GetScrollOffset(), 15);
    EXPECT_TRUE(list.IsScrolling());
    Core::kernel.Update(0.05f);
    Core::kernel.Update(0.05f);
    EXPECT_FALSE(list.IsScrolling());
    EXPECT_EQ(list.GetScrollOffset(), 0);
    EXPECT_EQ(list.GetFirst(), 1);
    EXPECT_EQ(list.QueryState(Message("CurrentItem")).getData(), "P2");

    // Upwards the offset is negative.
    list.AcceptMessage(Message("ScrollUp"));
    Core::kernel.Flush();
    Core::kernel.Update(0.05f);
    // Going up, the offset counts down from 0, reaching -15 after one frame. At the end P2 is in
    // row 1 again.
    EXPECT_EQ(list.GetScrollOffset(), -15);
    RunStep(list);
    EXPECT_EQ(list.GetFirst(), 0);
    EXPECT_EQ(list.QueryState(Message("CurrentItem")).getData(), "P2");
}

TEST_F(TextListTest, AListGoingAwayInTheMiddleOfAStepStopsIt)
{
    TextList& list = Load(Items(5));
    list.AcceptMessage(Message("ScrollDown"));
    Core::kernel.Flush();
    // The layers go after the step started but before any update. Two frames later only the shared
    // controller is still active.
    Core::guiManager.DeleteLayers();
    Core::kernel.Update(0.05f);
    Core::kernel.Update(0.05f);
    EXPECT_EQ(Core::kernel.GetActiveControllers().size(), 1u); // the shared one
}

TEST_F(TextListTest, ClicksSelectRowsThatHoldNamesAndADoubleClickIsPosted)
{
    TextList& list = Load(Items(2));
    Layer& layer = *Core::guiManager.getLayer("Players");
    TakeMessages();
    // The third row holds no name.
    EXPECT_FALSE(list.MouseDown(Point(400, 300)));
    EXPECT_EQ(list.GetSelected(), 0);
    EXPECT_TRUE(list.MouseDown(Point(400, 370)));
    EXPECT_EQ(list.GetSelected(), 1);
    list.MouseUp(Point(400, 370));
    EXPECT_FALSE(list.MouseDown(Point(501, 410)));

    // The first double click selects row 0. Between them the two double clicks post one
    // DoubleClick under the list's name.
    layer.MouseDoubleClick(Point(400, 410));
    EXPECT_EQ(list.GetSelected(), 0);
    layer.MouseDoubleClick(Point(400, 300));
    EXPECT_EQ(TakeMessages(), (Lines{"Names DoubleClick"}));
}

TEST_F(TextListTest, HoveringANameStartsItsHintAndLeavingTheRowsEndsIt)
{
    TextList& list = Load(Items(2));
    ListController* controller = TextList::GetSharedController();
    ASSERT_NE(controller, nullptr);
    // Hovering a named row sets the hovered row and player and starts the hint at state 0. Its
    // alpha is 127 after 0.25 s, and 255 with state 1 after 0.5 s.
    list.MouseMove(Point(400, 370));
    EXPECT_EQ(list.GetHovered(), 1);
    EXPECT_EQ(TextList::GetHoveredPlayer(), "P2");
    EXPECT_EQ(controller->hintState, 0);
    controller->Update(0.25f);
    EXPECT_EQ(controller->hintAlpha, 127);
    controller->Update(0.25f);
    EXPECT_EQ(controller->hintState, 1);
    EXPECT_EQ(controller->hintAlpha, 255);
    // Within the same row nothing starts again.
    list.MouseMove(Point(410, 380));
    EXPECT_EQ(controller->hintState, 1);
    // A row without a name keeps the last name.
    list.MouseMove(Point(400, 300));
    EXPECT_EQ(list.GetHovered(), 2);
    EXPECT_EQ(TextList::GetHoveredPlayer(), "P2");
    // Leaving all rows sets both the hovered row and the hint state to -1. An empty row only
    // changes the hovered row.
    list.MouseMove(Point(100, 100));
    EXPECT_EQ(list.GetHovered(), -1);
    EXPECT_EQ(controller->hintState, -1);
}

TEST_F(TextListTest, EveryListSharesOneControllerAndHint)
{
    TextList& list = Load(Items(1));
    ListController* controller = TextList::GetSharedController();
    TooltipHelper* hint = TextList::GetSharedHint();
    ASSERT_NE(hint, nullptr);
    // A list built directly, with no element, gets the same shared controller and hint as the
    // loaded one.
    GUI::TextList second("Second", nullptr);
    EXPECT_EQ(TextList::GetSharedController(), controller);
    EXPECT_EQ(TextList::GetSharedHint(), hint);
    // Without the font "Help" every country line is 0 wide.
    EXPECT_EQ(hint->GetExtraWidth(), 122);
    (void)list;

    // The glow rises and falls with an eased phase.
    controller->Update(0.5f);
    // After 0.5 s the glow is still rising with alpha above 0; after 1 s it has turned to falling.
    EXPECT_TRUE(controller->glowRising);
    EXPECT_GT(controller->glowAlpha, 0);
    controller->Update(0.5f);
    EXPECT_FALSE(controller->glowRising);
}

TEST_F(TextListDrawTest, TheHintWidensToTheWidestCountryLine)
{
    // "Help" is the test font: 'a' is 8 wide with its track, a space 4.
    texttest::WriteTestFont("Help");
    ASSERT_TRUE(g_renderDevice.AddFont(Font("Help", false, 1.0f)));
    texts.AddString("Country4", std::string(40, 'a'));
    texts.AddString("RoundSmall", "a");
    // Measured in the same Help font as the hint, so the expected width holds whatever the glyph
    // sizes.
    const int widest = g_renderDevice.GetTextWidthInFont(std::string(40, 'a') + " - 10 a", "Help");
    ASSERT_GT(widest, 200);
    Load(Items(1));
    const TooltipHelper* hint = TextList::GetSharedHint();
    EXPECT_EQ(hint->GetWidth() + hint->GetExtraWidth(), widest + 30);
}

// Drawing: the hint of the hovered player with its country picture, the rows
// and the glow of the selected one.
class TextListHintTest : public TextListDrawTest {
protected:
    void SetUp() override
    {
        // Adds the pictures the hint draws and new P1 and P2 profiles, and refreshes the lookup
        // after the change. The active player name is kept for TearDown.
        TextListDrawTest::SetUp();
        icons = pictures.Add("#CountryIcons", 256, 512);
        pictures.Add("#HintWindow", 64, 64);
        pictures.Add("#HintWindowShade", 64, 64);
        m_activeBefore = gameInfo.activePlayerName;
        for (const char* name : {"P1", "P2"}) {
            gameInfo.profiles.erase(name);
            gameInfo.profiles.emplace(name, PlayerInfo(name));
        }
        gameInfo.ResetPlayerLookup();
    }
    void TearDown() override
    {
        // Removes the test profiles, refreshes the lookup and restores the active player and the
        // screensaver flag, so later tests see gameInfo as it was.
        gameInfo.profiles.erase("P1");
        gameInfo.profiles.erase("P2");
        gameInfo.ResetPlayerLookup();
        gameInfo.activePlayerName = m_activeBefore;
        gameInfo.isScreensaver = false;
        TextListDrawTest::TearDown();
    }

    // The country picture's cell in the last drawing, as (u0, v0), or
    // (-1, -1) when it was not drawn.
    std::pair<float, float> IconCell() const
    {
        // Takes the texture coordinates of the first vertex of the first draw that uses the icon
        // sheet.
        const Platform::GfxTexture handle = Handle(*icons);
        for (const FakeGfxRecord::Draw& draw : record.draws) {
            if (draw.texture == handle) {
                return {draw.vertices.at(0).u, draw.vertices.at(0).v};
            }
        }
        return {-1.0f, -1.0f};
    }

    RectangleTexture* icons = nullptr;

private:
    std::string m_activeBefore;
};

TEST_F(TextListHintTest, TheHintShowsTheIconOfTheHoveredPlayersCountry)
{
    TextList& list = Load(Items(2));
    // Hovering row 0 makes P1 the hovered player; each case then sets its stage and level.
    list.MouseMove(Point(400, 410));
    ASSERT_EQ(TextList::GetHoveredPlayer(), "P1");
    struct Case {
        int country;
        int level;
        std::pair<float, float> cell;
    } cases[] = {
        {0, 1, {0.5f, 0.0f}}, // the altar: the eighth icon
        {1, 1, {0.0f, 0.75f}},
        {5, 1, {0.5f, 0.75f}},
        {7, 4, {0.0f, 0.75f}}, // past the last level: the first country again
        {7, 3, {0.5f, 0.25f}},
        {8, 1, {0.5f, 0.0f}},
        {9, 1, {-1.0f, -1.0f}}, // no icon past the sheet
    };
    // Stages 0 and 8 give the same cell, as do stage 1 at level 1 and stage 7 at level 4. Stage 9
    // draws no icon.
    for (const Case& c : cases) {
        PlayerInfo& player = gameInfo.profiles.at("P1");
        player.stage = c.country;
        player.level = c.level;
        record.draws.clear();
        list.Draw();
        EXPECT_EQ(IconCell(), c.cell) << c.country << " level " << c.level;
    }
}

TEST_F(TextListHintTest, AHoveredPlayerDeletedMeanwhileShowsNoHint)
{
    TextList& list = Load(Items(2));
    list.MouseMove(Point(400, 410));
    list.Draw();
    ASSERT_NE(IconCell().first, -1.0f);
    // A hovered player erased from the profiles, with the lookup refreshed, leaves the list still
    // hovering but draws no icon.
    gameInfo.profiles.erase("P1");
    gameInfo.ResetPlayerLookup();
    record.draws.clear();
    list.Draw();
    EXPECT_EQ(IconCell().first, -1.0f);

    // Neither while the hint is to be hidden, nor in screensaver mode.
    list.MouseMove(Point(400, 350));
    list.AcceptMessage(Message("SetNeedHideHint", 1));
    record.draws.clear();
    list.Draw();
    EXPECT_EQ(IconCell().first, -1.0f);
    list.AcceptMessage(Message("SetNeedHideHint", 0));
    record.draws.clear();
    list.Draw();
    EXPECT_NE(IconCell().first, -1.0f);
    // In screensaver mode the list draws nothing, not even its rows.
    gameInfo.isScreensaver = true;
    record.draws.clear();
    list.Draw();
    EXPECT_TRUE(record.draws.empty());
}

} // namespace
