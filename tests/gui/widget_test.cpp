/*
 * Tests the Widget base class: hit testing by rectangle, inset and pixel mask, press, hover, drag
 * and release passed through parent and children, position and colour rules, text lookup, child
 * lookup, tree drawing with particle effects, and the default message answers. RecordingWidget
 * opens the protected settings and logs the virtual calls the base class makes. SetUp installs
 * fakes for the cursor, the drawing device and the effect-group maker through static hooks, and
 * TearDown removes them along with the text table. The device, the effect groups and the logging
 * widgets all write into the fixture's log, so the order between widget draws, effect calls and
 * device calls can be checked.
 */
#include "gui/widget.h"

#include "gui/text_table.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using CallLog = std::vector<std::string>;

// A widget whose protected settings tests may reach, and that records the
// calls the base class makes of its virtual operations.
class RecordingWidget : public Widget {
public:
    // The log is optional; widgets built without one record nothing.
    RecordingWidget(const std::string& name, const Rect& rect, CallLog* log = nullptr) : Widget(name, rect), m_log(log) {}

    using Widget::m_handCursor;
    using Widget::m_hitMask;
    using Widget::m_ignorePress;
    using Widget::m_inset;
    using Widget::m_maskThreshold;
    using Widget::m_static;

    bool MouseDown(const Point& p) override
    {
        Record("down");
        return Widget::MouseDown(p);
    }
    void MouseUp(const Point& p) override
    {
        Record("up");
        Widget::MouseUp(p);
    }
    void MouseMove(const Point& p) override
    {
        Record("move");
        Widget::MouseMove(p);
    }
    void Draw() override { Record("draw"); }

private:
    void Record(const char* what)
    {
        if (m_log != nullptr) {
            m_log->push_back(GetName() + ":" + what);
        }
    }
    CallLog* m_log;
};

class FakeCursor : public GUI::WidgetCursorLinks {
public:
    void SetNormal() override { calls.push_back("normal"); }
    void SetActive() override { calls.push_back("active"); }
    void SetPressed() override { calls.push_back("pressed"); }
    CallLog calls;
};

class FakeDevice : public GUI::WidgetDeviceLinks {
public:
    explicit FakeDevice(CallLog& log) : m_log(log) {}
    void PushWorldMatrix() override { m_log.push_back("push"); }
    void TranslateWorld(float x, float y, float z) override
    {
        // Coordinates are cut to int so that the log entry reads as, for example, "translate 30 40
        // 0".
        m_log.push_back("translate " + std::to_string(static_cast<int>(x)) + " " +
                        std::to_string(static_cast<int>(y)) + " " + std::to_string(static_cast<int>(z)));
    }
    void PopWorldMatrix() override { m_log.push_back("pop"); }
    void ForgetBoundTexture() override { m_log.push_back("unbind"); }

private:
    CallLog& m_log;
};

// Effect groups made while a test runs share this log; a group is empty
// until an effect is started in it.
CallLog* g_effectLog = nullptr;

// Counts started effects; Destroy logs the count and sets it back to zero, and DrawAll logs one
// entry for the whole group.
class FakeEffectGroup : public GUI::WidgetEffectGroup {
public:
    bool IsEmpty() const override { return m_count == 0; }
    void DrawAll() override { g_effectLog->push_back("effects"); }
    ParticleEffectHandle StartEffect(const std::string& name) override
    {
        g_effectLog->push_back("start " + name);
        ++m_count;
        return ParticleEffectHandle();
    }
    void Destroy() override
    {
        g_effectLog->push_back("destroy " + std::to_string(m_count));
        m_count = 0;
    }

private:
    int m_count = 0;
};

// The maker takes no arguments, so groups reach the test's log through the global g_effectLog.
std::unique_ptr<GUI::WidgetEffectGroup> MakeFakeGroup() { return std::make_unique<FakeEffectGroup>(); }

class WidgetTest : public ::testing::Test {
protected:
    CallLog log;
    FakeCursor cursor;
    FakeDevice device{log};

    void SetUp() override
    {
        g_effectLog = &log;
        Widget::SetCursor(&cursor);
        GUI::SetWidgetDevice(&device);
        GUI::SetWidgetEffectGroupMaker(&MakeFakeGroup);
    }
    void TearDown() override
    {
        Widget::SetCursor(nullptr);
        GUI::SetWidgetDevice(nullptr);
        GUI::SetWidgetEffectGroupMaker(nullptr);
        TextTable::SetStrings(nullptr);
        g_effectLog = nullptr;
    }

    // Links child under parent as the layer does.
    static void Link(Widget& parent, Widget& child, const Point& relative)
    {
        // Sets the parent and relative position, adds the child, and then places the child's
        // rectangle at the parent's position plus relative, keeping the child's size.
        child.SetParent(&parent);
        child.SetRelativePosition(relative);
        parent.AddChild(&child);
        const Point at = parent.GetPosition() + relative;
        child.SetRect(Rect(at.x, at.y, child.GetWidth(), child.GetHeight()));
    }
};

TEST_F(WidgetTest, HitTestEdgesAndInset)
{
    struct Case {
        int inset;
        Point p;
        bool hit;
    } cases[] = {
        {0, Point(10, 20), true},   {0, Point(110, 70), true}, {0, Point(111, 70), false},
        {0, Point(110, 71), false}, {0, Point(9, 20), false},  {0, Point(10, 19), false},
        {0, Point(60, 45), true},   {5, Point(15, 25), true},  {5, Point(14, 25), false},
        {5, Point(15, 24), false},  {5, Point(105, 65), true}, {5, Point(106, 65), false},
        {5, Point(105, 66), false},
    };
    // With the rectangle (10, 20, 100, 50), x from 10 to 110 and y from 20 to 70 hit, both ends
    // included; inset 5 shrinks this to 15..105 and 25..65.
    for (const Case& c : cases) {
        RecordingWidget w("w", Rect(10, 20, 100, 50));
        w.m_inset = c.inset;
        EXPECT_EQ(w.HitTest(c.p), c.hit) << "inset " << c.inset << " at (" << c.p.x << ", " << c.p.y << ")";
    }
}

TEST_F(WidgetTest, HitTestWithMaskReadsFirstChannelAgainstThreshold)
{
    // A 4x2 picture of 4-byte pixels, bottom row first. The first byte of
    // each pixel is the value; the other bytes are high to catch a wrong
    // channel.
    const uint8_t values[2][4] = {{200, 201, 0, 255}, {10, 250, 199, 255}};
    uint8_t pixels[2 * 4 * 4];
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 4; ++col) {
            uint8_t* px = &pixels[(row * 4 + col) * 4];
            px[0] = values[row][col];
            px[1] = px[2] = px[3] = 255;
        }
    }
    GUI::HitMask mask{pixels, 4, 2, 4};

    struct Case {
        const char* what;
        Point p;
        int threshold;
        bool hit;
    } cases[] = {
        {"value equal to the threshold", Point(10, 20), 200, false},
        {"value just above", Point(11, 20), 200, true},
        {"second row is the upper one", Point(11, 21), 200, true},
        {"low value on the upper row", Point(10, 21), 200, false},
        {"threshold changed", Point(12, 21), 198, true},
        {"beyond the mask's width reads 0", Point(14, 20), 0, false},
        {"beyond the mask's height reads 0", Point(10, 22), 0, false},
        {"outside the rectangle", Point(9, 20), -1, false},
    };
    // The mask column is x minus 10 and the row is y minus 20. A hit needs the value to be above
    // the threshold: 200 against 200 misses, and 201 hits. A point outside the mask reads 0.
    // Threshold -1 outside the rectangle still misses, so the rectangle is tested before the mask.
    for (const Case& c : cases) {
        RecordingWidget w("w", Rect(10, 20, 100, 50));
        w.m_hitMask = &mask;
        w.m_maskThreshold = c.threshold;
        w.m_inset = 30; // the inset is not used with a mask
        EXPECT_EQ(w.HitTest(c.p), c.hit) << c.what;
    }
}

TEST_F(WidgetTest, HitTestWithMaskReadsRelativeToTheDrawnPosition)
{
    // Only the middle pixel has first byte 255, and HitTest hits there with the default threshold.
    uint8_t pixels[3 * 1 * 3] = {0, 0, 0, 255, 0, 0, 0, 0, 0}; // 3x1, 3 bytes a pixel
    GUI::HitMask mask{pixels, 3, 1, 3};
    RecordingWidget w("w", Rect(10, 20, 10, 10));
    w.m_hitMask = &mask;
    EXPECT_TRUE(w.HitTest(Point(11, 20)));
    // With a 10 x 10 size the centre (14, 25) puts the position at (9, 20), so x 11 now reads
    // column 2 (0) and x 10 reads column 1 (255).
    w.SetCenterPosition(Point(14, 25)); // position (9, 20); the rectangle stays
    EXPECT_FALSE(w.HitTest(Point(11, 20)));
    EXPECT_TRUE(w.HitTest(Point(10, 20)));
    EXPECT_EQ(w.GetRect(), Rect(10, 20, 10, 10));
}

TEST_F(WidgetTest, PressGoesToChildrenFirstAndNeedsAHit)
{
    RecordingWidget parent("parent", Rect(0, 0, 200, 200), &log);
    RecordingWidget child("child", Rect(0, 0, 20, 20), &log);
    Link(parent, child, Point(10, 10));

    // (15, 15) lies in the child at (10, 10), so the child takes the press and the parent stays
    // unpressed; the cursor is set to pressed once.
    EXPECT_TRUE(parent.MouseDown(Point(15, 15)));
    EXPECT_EQ(log, (CallLog{"parent:down", "child:down"}));
    EXPECT_TRUE(child.IsPressed());
    EXPECT_FALSE(parent.IsPressed());
    EXPECT_EQ(cursor.calls, (CallLog{"pressed"}));

    // (100, 100) misses the child but lies in the parent, so the parent is pressed; (300, 300)
    // misses both and returns false.
    EXPECT_TRUE(parent.MouseDown(Point(100, 100)));
    EXPECT_TRUE(parent.IsPressed());
    EXPECT_FALSE(parent.MouseDown(Point(300, 300)));

    RecordingWidget ignoring("ignoring", Rect(0, 0, 50, 50));
    ignoring.m_ignorePress = true;
    EXPECT_FALSE(ignoring.MouseDown(Point(10, 10)));
    EXPECT_FALSE(ignoring.IsPressed());

    RecordingWidget hidden("hidden", Rect(0, 0, 50, 50));
    hidden.setVisible(false);
    EXPECT_TRUE(hidden.MouseDown(Point(10, 10))) << "visibility does not affect input";
}

TEST_F(WidgetTest, HoverShowsTheHandOnlyWhereItShould)
{
    struct Case {
        bool handCursor;
        bool ignorePress;
        bool pressed;
        bool inside;
        bool hand;
    } cases[] = {
        {true, false, false, true, true},   {true, true, false, true, false},
        {false, false, false, true, false}, {false, false, true, true, true},
        {true, false, false, false, false},
    };
    // m_static keeps a pressed widget from being dragged by the move. The hand (the active cursor)
    // shows only when inside, and then either with the hand cursor set and presses not ignored, or
    // while pressed. ignorePress is set after the press so it cannot stop it, and the cursor calls
    // made by the press are cleared.
    for (const Case& c : cases) {
        FakeCursor local;
        Widget::SetCursor(&local);
        RecordingWidget w("w", Rect(0, 0, 50, 50));
        w.m_static = true;
        w.m_handCursor = c.handCursor;
        if (c.pressed) {
            w.MouseDown(Point(1, 1));
        }
        w.m_ignorePress = c.ignorePress;
        local.calls.clear();
        w.MouseMove(c.inside ? Point(25, 25) : Point(60, 60));
        EXPECT_EQ(local.calls, c.hand ? CallLog{"active"} : CallLog{})
            << c.handCursor << c.ignorePress << c.pressed << c.inside;
        EXPECT_EQ(w.IsMouseOver(), c.inside);
    }
    Widget::SetCursor(nullptr);
    // Without a cursor the move still marks the widget as hovered.
    RecordingWidget noCursor("w", Rect(0, 0, 50, 50));
    noCursor.MouseMove(Point(25, 25));
    EXPECT_TRUE(noCursor.IsMouseOver());
}

TEST_F(WidgetTest, DraggingIsHeldOnScreenAndRebased)
{
    RecordingWidget w("w", Rect(10, 20, 100, 50));
    // The grab point (50, 40) is 40 and 20 from the widget's corner, so a move to (800, 40) gives
    // x 760, which is held at 800 - 100 = 700.
    ASSERT_TRUE(w.MouseDown(Point(50, 40)));
    w.MouseMove(Point(800, 40)); // x would be 760
    EXPECT_EQ(w.GetPosition(), Point(700, 20));
    EXPECT_EQ(w.GetRect(), Rect(700, 20, 100, 50));
    EXPECT_EQ(w.GetRelativePosition(), Point(700, 20));
    // The drag continues from the held point 800, not from 840, so 790 moves the widget 10 to the
    // left.
    w.MouseMove(Point(790, 40)); // from the re-based point: 10 to the left
    EXPECT_EQ(w.GetPosition(), Point(690, 20));

    struct Case {
        Point to;
        Point expected;
    } cases[] = {
        {Point(60, 600), Point(20, 550)}, // y would be 580
        {Point(0, 40), Point(0, 20)},     // x would be -40
        {Point(60, 0), Point(20, 0)},     // y would be -20
        {Point(70, 60), Point(30, 40)},   // free move
    };
    // The limits are 0 and 800 - 100 across, and 0 and 600 - 50 down, so y 580 becomes 550.
    for (const Case& c : cases) {
        RecordingWidget v("v", Rect(10, 20, 100, 50));
        v.MouseDown(Point(50, 40));
        v.MouseMove(c.to);
        EXPECT_EQ(v.GetPosition(), c.expected) << c.to.x << ", " << c.to.y;
    }

    RecordingWidget fixed("fixed", Rect(10, 20, 100, 50));
    fixed.m_static = true;
    fixed.MouseDown(Point(50, 40));
    fixed.MouseMove(Point(300, 300));
    // A static widget takes the press but does not move.
    EXPECT_EQ(fixed.GetPosition(), Point(10, 20));
}

TEST_F(WidgetTest, ReleaseReachesChildrenThenTheWidgetItself)
{
    RecordingWidget parent("parent", Rect(0, 0, 200, 200), &log);
    RecordingWidget a("a", Rect(0, 0, 20, 20), &log);
    RecordingWidget b("b", Rect(0, 0, 20, 20), &log);
    Link(parent, a, Point(0, 0));
    Link(parent, b, Point(50, 0));
    parent.MouseDown(Point(100, 100));
    log.clear();
    // The press at (100, 100) misses both children, yet the release still reaches each child in
    // turn and then the parent's own move.
    parent.MouseUp(Point(100, 100));
    // A child's own release ends with its own move, and the parent then
    // sends it one more.
    EXPECT_EQ(log, (CallLog{"parent:up", "a:up", "a:move", "a:move", "b:up", "b:move", "b:move", "parent:move",
                        "a:move", "b:move"}));
    EXPECT_FALSE(parent.IsPressed());
}

TEST_F(WidgetTest, ChildFollowsItsParentOnMove)
{
    RecordingWidget parent("parent", Rect(100, 100, 200, 200));
    RecordingWidget child("child", Rect(0, 0, 20, 20));
    Link(parent, child, Point(5, 7));
    // The drag moves the parent by (10, 20) to (110, 120), and the child follows to (110 + 5, 120
    // + 7).
    parent.MouseDown(Point(150, 150));
    parent.MouseMove(Point(160, 170));
    EXPECT_EQ(parent.GetPosition(), Point(110, 120));
    EXPECT_EQ(child.GetRect(), Rect(115, 127, 20, 20));
}

TEST_F(WidgetTest, SetPositionCountsYFromTheTopAndMovesDirectChildrenOnly)
{
    RecordingWidget w("w", Rect(0, 0, 100, 50));
    RecordingWidget child("child", Rect(0, 0, 20, 20));
    RecordingWidget grandchild("grandchild", Rect(0, 0, 5, 5));
    Link(w, child, Point(10, 5));
    Link(child, grandchild, Point(1, 1));
    const Rect grandchildBefore = grandchild.GetRect();

    // y 100 from the top of a 600-high screen is 500; the child moves to (10 + 10, 500 + 5), and
    // the grandchild keeps its rectangle.
    w.setPosition(Point(10, 100));
    EXPECT_EQ(w.GetPosition(), Point(10, 500));
    EXPECT_EQ(w.GetRelativePosition(), Point(10, 500));
    EXPECT_EQ(w.GetRect(), Rect(10, 500, 100, 50));
    EXPECT_EQ(child.GetRect(), Rect(20, 505, 20, 20));
    EXPECT_EQ(grandchild.GetRect(), grandchildBefore);
}

TEST_F(WidgetTest, PositionOperations)
{
    // The centre uses integer halves: 10 + 101 / 2 = 60 and 20 + 51 / 2 = 45, so the centre (400,
    // 300) puts the position at (350, 275).
    RecordingWidget w("w", Rect(10, 20, 101, 51));
    EXPECT_EQ(w.GetInitialPosition(), Point(10, 20));
    EXPECT_EQ(w.GetCenterPosition(), Point(60, 45));

    w.SetCenterPosition(Point(400, 300));
    EXPECT_EQ(w.GetPosition(), Point(350, 275));
    EXPECT_EQ(w.GetRect(), Rect(10, 20, 101, 51)) << "the hit rectangle stays until SetRect";

    // setInitPosition stores (350, 275), and SetRect moves the widget to (0, 0) with size 30 x 40;
    // ResetPosition returns to the stored point with the new size.
    w.setInitPosition();
    w.SetRect(Rect(0, 0, 30, 40));
    EXPECT_EQ(w.GetPosition(), Point(0, 0));
    EXPECT_EQ(w.GetWidth(), 30);
    w.ResetPosition();
    EXPECT_EQ(w.GetPosition(), Point(350, 275));
    EXPECT_EQ(w.GetRect(), Rect(350, 275, 30, 40));

    RecordingWidget parent("parent", Rect(7, 8, 10, 10));
    // Without a parent the parent position is (0, 0).
    EXPECT_EQ(w.GetParentPosition(), Point(0, 0));
    w.SetParent(&parent);
    EXPECT_EQ(w.GetParentPosition(), Point(7, 8));
}

TEST_F(WidgetTest, ColourReachesEveryDescendant)
{
    RecordingWidget w("w", Rect());
    RecordingWidget child("child", Rect());
    RecordingWidget grandchild("grandchild", Rect());
    Link(w, child, Point());
    Link(child, grandchild, Point());
    // A widget starts opaque white. SetAlpha reaches every descendant, and a colour set lower down
    // reaches only that widget's subtree.
    EXPECT_EQ(w.GetColor(), Color(255, 255, 255, 255));
    w.SetAlpha(Color(255, 255, 255, 40));
    EXPECT_EQ(grandchild.GetColor(), Color(255, 255, 255, 40));
    child.setColor(Color(1, 2, 3, 4));
    EXPECT_EQ(grandchild.GetColor(), Color(1, 2, 3, 4));
    EXPECT_EQ(w.GetColor(), Color(255, 255, 255, 40));
}

TEST_F(WidgetTest, SetTextLooksUpHashIds)
{
    const std::map<std::string, std::string> strings = {{"Play", "Play the game"}, {"#Odd", "odd"}};
    TextTable::SetStrings(&strings);
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"#Play", "Play the game"}, {"#Missing", ""}, {"Play", "Play"},
        {"", ""},                   {"##Odd", "odd"}, {"a#Play", "a#Play"},
    };
    // Only one leading hash is taken off before the lookup: "##Odd" looks up "#Odd". A missing id
    // gives an empty text, and text with no leading hash is kept as it is.
    for (const Case& c : cases) {
        RecordingWidget w("w", Rect());
        w.SetText(c.text);
        EXPECT_EQ(w.GetText(), c.expected) << c.text;
    }
}

TEST_F(WidgetTest, GetChildFindsTheFirstOfAName)
{
    RecordingWidget w("w", Rect());
    RecordingWidget first("twin", Rect());
    RecordingWidget second("twin", Rect());
    w.AddChild(&first);
    w.AddChild(&second);
    // With two children of one name, the one added first is found; an unknown name gives nullptr.
    EXPECT_EQ(w.getChild("twin"), &first);
    EXPECT_EQ(w.getChild("none"), nullptr);
}

TEST_F(WidgetTest, DrawTreeOrderAndVisibility)
{
    RecordingWidget w("w", Rect(30, 40, 10, 10), &log);
    RecordingWidget child("child", Rect(), &log);
    RecordingWidget grandchild("grandchild", Rect(), &log);
    Link(w, child, Point());
    Link(child, grandchild, Point());

    w.DrawTree();
    // The tree draws parent first, then depth first, and the device is untouched while no effect
    // has been started.
    EXPECT_EQ(log, (CallLog{"w:draw", "child:draw", "grandchild:draw"})) << "no effects: no device calls";

    log.clear();
    w.AddEffect("Sparks");
    w.DrawTree();
    // AddEffect starts the effect right away. After the whole tree is drawn, the effects are drawn
    // at the widget's position (30, 40) between a push and a pop of the world matrix, and the
    // bound texture is then forgotten.
    EXPECT_EQ(log, (CallLog{"start Sparks", "w:draw", "child:draw", "grandchild:draw", "push", "translate 30 40 0",
                        "effects", "pop", "unbind"}));

    log.clear();
    w.setVisible(false);
    w.DrawTree();
    EXPECT_EQ(log, (CallLog{"w:draw"})) << "an invisible widget draws itself only";

    log.clear();
    w.setVisible(true);
    child.setVisible(false);
    w.DrawTree();
    // A hidden child hides its own subtree, but the parent's effects are still drawn.
    EXPECT_EQ(log, (CallLog{"w:draw", "child:draw", "push", "translate 30 40 0", "effects", "pop", "unbind"}));
}

TEST_F(WidgetTest, AWidgetDestroysItsEffectGroupAndOneWithoutAGroupStartsNothing)
{
    {
        RecordingWidget w("w", Rect());
        w.AddEffect("Sparks");
        w.AddEffect("Smoke");
    }
    // Leaving the scope destroys the widget, and its group is destroyed with both effects still
    // counted.
    EXPECT_EQ(log, (CallLog{"start Sparks", "start Smoke", "destroy 2"}));

    log.clear();
    GUI::SetWidgetEffectGroupMaker(nullptr);
    {
        RecordingWidget bare("bare", Rect(), &log);
        // Without a maker there is no group, so AddEffect returns a handle that is not running and
        // DrawTree makes no device calls.
        EXPECT_FALSE(bare.AddEffect("Sparks").IsRunning());
        bare.DrawTree();
    }
    EXPECT_EQ(log, (CallLog{"bare:draw"}));
}

TEST_F(WidgetTest, DefaultMessageOperations)
{
    RecordingWidget w("w", Rect());
    w.AcceptMessage(Message("Anything", "data"));
    // The base class answers any query with an empty message: no publisher, no data and parameter
    // 0.
    const Message answer = w.QueryState(Message("GetState", "x", 3));
    EXPECT_EQ(answer.getPublisher(), "");
    EXPECT_EQ(answer.getData(), "");
    EXPECT_EQ(answer.getIntegerParam(), 0);
}

} // namespace
