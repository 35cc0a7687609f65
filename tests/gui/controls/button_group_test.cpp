// The button group: ownership, the order a press is offered in, and the
// operations on the buttons of one name.
#include "gui/controls/button_group.h"

#include "gui/controls/hand_button.h"
#include "gui/controls/state_image.h"
#include "tests/gui/controls/controls_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using controlstest::ControlsDrawFixture;
using controlstest::Lines;

// Formats a point as "x,y", so Point(1, 2) becomes "1,2" in the journal lines.
std::string Str(const Point& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

// Writes what it is asked into a journal as "<name> <what>" and counts its
// deletion.
class ProbeButton : public HandButton {
public:
    // When takes is true, MouseDown reports the press as taken. A non-null deleted counter is
    // raised once by the destructor, so a test can tell whether the group deleted this button.
    ProbeButton(const std::string& name, Lines& journal, bool takes = false, int* deleted = nullptr)
        : HandButton(name, nullptr, 0, 0), m_journal(journal), m_takes(takes), m_deleted(deleted)
    {
    }
    ~ProbeButton() override
    {
        if (m_deleted != nullptr) {
            ++*m_deleted;
        }
    }

    // Returning m_takes lets each test choose the button where a press stops.
    bool MouseDown(const Point& p) override
    {
        Note("down " + Str(p));
        return m_takes;
    }
    void MouseMove(const Point& p) override { Note("move " + Str(p)); }
    void MouseUp(const Point& p) override { Note("up " + Str(p)); }
    // The time is cut to an int, so Update(2.0f) writes "update 2".
    void Update(float dt) override { Note("update " + std::to_string(static_cast<int>(dt))); }
    Rect Draw(const Point& offset, float scale) override
    {
        Note("draw " + Str(offset) + " x" + std::to_string(static_cast<int>(scale)));
        return Rect();
    }
    void StartBlick(bool start, float speed, float pause) override
    {
        Note(std::string("blick ") + (start ? "on " : "off ") + std::to_string(static_cast<int>(speed)) + " "
            + std::to_string(static_cast<int>(pause)));
    }

private:
    // Each line starts with the button's name, so the journal shows which button was called and in
    // what order.
    void Note(const std::string& what) { m_journal.push_back(m_name + " " + what); }

    // Every probe in a test shares one journal, so calls to different buttons interleave in the
    // order they happened.
    Lines& m_journal;
    bool m_takes;
    int* m_deleted;
};

// When a group is destroyed it deletes every button it still holds. Clear drops the buttons
// without deleting them.
TEST(ButtonGroupTest, DeletesItsButtonsUnlessClearedFirst)
{
    Lines journal;
    int deleted = 0;
    {
        ButtonGroup group;
        group.Add(new ProbeButton("A", journal, false, &deleted));
        // A null button adds no entry: the group holds 2 buttons, not 3.
        group.Add(nullptr);
        group.Add(new ProbeButton("B", journal, false, &deleted));
        EXPECT_EQ(group.GetButtons().size(), 2u);
    }
    EXPECT_EQ(deleted, 2);

    deleted = 0;
    ProbeButton* kept = new ProbeButton("C", journal, false, &deleted);
    {
        ButtonGroup group;
        group.Add(kept);
        // After Clear the group no longer holds kept, so its destructor at the end of this scope
        // leaves kept alone and the test must delete it.
        group.Clear();
        EXPECT_TRUE(group.GetButtons().empty());
        EXPECT_FALSE(group.MouseDown(Point(0, 0)));
    }
    EXPECT_EQ(deleted, 0);
    // Nothing reached the probe: Clear calls no button, and a press on an empty group reaches
    // none.
    EXPECT_TRUE(journal.empty());
    delete kept;
    EXPECT_EQ(deleted, 1);
}

// A press is offered in the order the buttons were added and stops at the first one that takes it.
// Move, release, update and draw go to every button, one call after another.
TEST(ButtonGroupTest, APressStopsAtTheFirstButtonThatTakesItAndTheRestReachesAll)
{
    Lines journal;
    ButtonGroup group;
    group.Add(new ProbeButton("A", journal));
    group.Add(new ProbeButton("B", journal, true));
    group.Add(new ProbeButton("C", journal, true));
    EXPECT_TRUE(group.MouseDown(Point(1, 2)));
    // A refuses and B takes, so C never sees the press.
    EXPECT_EQ(journal, Lines({ "A down 1,2", "B down 1,2" }));

    journal.clear();
    group.MouseMove(Point(3, 4));
    group.MouseUp(Point(5, 6));
    group.Update(2.0f);
    group.Draw(Point(7, 8), 3.0f);
    EXPECT_EQ(journal,
        Lines({ "A move 3,4", "B move 3,4", "C move 3,4", "A up 5,6", "B up 5,6", "C up 5,6", "A update 2",
            "B update 2", "C update 2", "A draw 7,8 x3", "B draw 7,8 x3", "C draw 7,8 x3" }));

    ButtonGroup refusing;
    refusing.Add(new ProbeButton("A", journal));
    journal.clear();
    // When no button takes the press, the group reports false.
    EXPECT_FALSE(refusing.MouseDown(Point(0, 0)));
    EXPECT_EQ(journal, Lines({ "A down 0,0" }));
}

// The buttons are matched by exact name, so "XX" is never an "X".
TEST(ButtonGroupTest, OperationsByNameActOnEveryButtonOfThatNameButPressesOnTheFirst)
{
    Lines journal;
    ButtonGroup group;
    auto* x1 = new ProbeButton("X", journal, true);
    auto* y = new ProbeButton("Y", journal, true);
    auto* x2 = new ProbeButton("X", journal, true);
    auto* longer = new ProbeButton("XX", journal, true);
    for (HandButton* button : { static_cast<HandButton*>(x1), static_cast<HandButton*>(y),
             static_cast<HandButton*>(x2), static_cast<HandButton*>(longer) }) {
        group.Add(button);
    }

    // Only the first "X" (x1) gets the press. The unknown name "Z" reaches no button and returns
    // false.
    EXPECT_TRUE(group.MouseDownOn("X", Point(1, 1)));
    EXPECT_FALSE(group.MouseDownOn("Z", Point(1, 1)));
    EXPECT_EQ(journal, Lines({ "X down 1,1" }));

    journal.clear();
    // Hide writes nothing to the journal and only changes visibility.
    group.Hide("X");
    EXPECT_FALSE(x1->IsVisible());
    EXPECT_FALSE(x2->IsVisible());
    EXPECT_TRUE(y->IsVisible());
    EXPECT_TRUE(longer->IsVisible());
    group.StartBlick("X", true, 1.0f, 3.0f);
    group.Show("X");
    EXPECT_TRUE(x1->IsVisible());
    EXPECT_TRUE(x2->IsVisible());
    // Each shown "X" writes a move to (-1000, -1000) and an update of 10 after its blick line.
    EXPECT_EQ(journal,
        Lines({ "X blick on 1 3", "X blick on 1 3", "X move -1000,-1000", "X update 10", "X move -1000,-1000",
            "X update 10" }));
}

class ButtonGroupShowTest : public ControlsDrawFixture {};

// A button hidden while hovered keeps its hover. Showing it drops the hover and switches to the
// normal picture at once.
TEST_F(ButtonGroupShowTest, ShowingAButtonHiddenWhileHoveredShowsItsNormalLook)
{
    RectangleTexture* normal = pictures.Add("#N", 100, 40);
    RectangleTexture* active = pictures.Add("#A", 100, 40);
    RectangleTexture* pressed = pictures.Add("#P", 100, 40);
    auto* button = new HandButtonSimple("Menu", nullptr, 200, 300, normal, active, pressed, nullptr);
    ButtonGroup group;
    group.Add(button);
    group.Draw(Point(0, 0), 1.0f);
    // (200, 300) is the button's own position, so after the update it is hovered and shows its
    // active picture.
    group.MouseMove(Point(200, 300));
    group.Update(1.0f);
    ASSERT_TRUE(button->IsMouseOver());
    ASSERT_EQ(button->GetImage().GetCurrent().texture, active);

    group.Hide("Menu");
    group.MouseMove(Point(10, 10)); // a hidden button sees no move
    EXPECT_TRUE(button->IsMouseOver());
    group.Show("Menu");
    // This matches the move far off-screen that Show gave each probe in the test above.
    EXPECT_FALSE(button->IsMouseOver());
    EXPECT_EQ(button->GetImage().GetCurrent().texture, normal);
    // Nothing is left queued, so the normal picture is not reached by a fade.
    EXPECT_TRUE(button->GetImage().GetPending().empty());
}

} // namespace
