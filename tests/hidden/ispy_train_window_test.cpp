/*
 * Checks the tutorial window built from layer XML. The tests cover how its size follows its
 * formatted text and the OK button, and where pos puts it, by a centre or beside one of its
 * arrows. They also cover its grow-in and shrink-out clock, the keys and presses it answers, and
 * the frame, shadow and arrow draws it makes. Tests that need something underneath stack the
 * window's layer over a full-screen probe layer on the global screen, and TearDown pops every
 * layer before dropping that probe layer. Time moves only through Init, which restarts the clock,
 * and Update. Posted messages are read with TakeMessages and the probe's presses with the journal.
 */
#include "hidden/ispy_train_window.h"

#include "engine/core/math_utils.h"
#include "engine/render/rich_text.h"
#include "gui/controls/hand_button.h"
#include "gui/screen.h"

#include "tests/hidden/hidden_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using controlstest::Lines;
using controlstest::TakeMessages;

class TrainWindowTest : public hiddentest::HiddenFixture {
protected:
    void TearDown() override
    {
        // Layers come off the global screen before the probe layer they point to is destroyed, so
        // no pushed layer reaches the next test.
        while (!Core::screen.GetLayers().empty()) {
            Core::screen.popLayer();
        }
        m_below.reset();
        HiddenFixture::TearDown();
    }

    // The window "TrainWindow" of a layer of its own, from its attributes
    // and children.
    ISpyTrainWindow* Make(const std::string& attributes, const std::string& children)
    {
        return Build<ISpyTrainWindow>(
            "<ISpyTrainWindow name=\"TrainWindow\" " + attributes + ">" + children + "</ISpyTrainWindow>",
            "TrainWindow");
    }

    // A window 200 x 100 (141 x 74 of text), with the OK button 200 x 160.
    ISpyTrainWindow* MakeSized(const std::string& attributes, const std::string& children)
    {
        // The text id is appended to the attributes, so a caller's own textId would come first in
        // the element.
        return Make(attributes + " textId=\"" + SizedText(141, 74) + "\"", children);
    }

    // The tutorial's layer over a layer holding the probe "Below" over the
    // whole screen, which takes presses unless it refuses.
    void StackOverBelow(bool refuses)
    {
        // The window's layer goes on top and gets input first. The journal and the messages are
        // then emptied, so a test sees only what its own input causes.
        m_below = guitest::MakeLayer(std::string(R"(<Layer name="Below"><Controls>
            <Probe name="Below" x="0" y="600" w="800" h="600" refuse=")")
            + (refuses ? "true" : "false") + R"("/></Controls></Layer>)");
        Core::screen.pushLayer(m_below.get());
        Core::screen.pushLayer(&TheLayer());
        guitest::TheJournal().clear();
        TakeMessages();
    }

    Widget* Below() const { return m_below->getWidget("Below"); }

    // Runs the window's clock to `seconds` after its "Init".
    static void RunTo(ISpyTrainWindow& window, float seconds)
    {
        // Init restarts the clock at 0, so one Update puts it at exactly `seconds`.
        window.AcceptMessage(Message("Init"));
        window.Update(seconds);
    }

    std::unique_ptr<Layer> m_below;
};

// --- Reading and layout -------------------------------------------------------------

struct LayoutCase {
    const char* name;
    std::string attributes;
    std::string children;
    int width;
    int height;
    Point centre;
    // The lower-left point: the centre minus half the size, for example (400, 405) - (100, 50) =
    // (300, 355).
    Point corner;
    // Whether pos placed the window beside an arrow rather than at a given centre.
    bool anchored;
};

TEST_F(TrainWindowTest, TheWindowIsLaidOutAroundItsTextAndPlacedByItsPos)
{
    const std::string arrow = "<arrow x=\"400\" y=\"300\"/>";
    const std::string sized = " textId=\"" + SizedText(141, 74) + "\"";
    const std::string odd = " textId=\"" + SizedText(142, 75) + "\"";
    const std::string shortText = " textId=\"" + SizedText(20, 10) + "\"";
    // Width is the text's plus 59. Height is the text's plus 26, but at least 59, or the text's
    // plus 86 with the OK button: 141 x 74 gives 200 x 100, and 20 x 10 gives 79 x 59, or 79 x 96
    // with the button. center-bottom keeps the lower edge 55 above the arrow and centres the
    // window on it. 201 / 2 rounds down to 100, so the odd size keeps the same corner.
    const LayoutCase cases[] = {
        {"center-bottom", sized, arrow + "<pos rel=\"center-bottom\" arrow=\"0\"/>", 200, 100, Point(400, 405),
            Point(300, 355), true},
        {"right-bottom", sized, arrow + "<pos rel=\"right-bottom\" arrow=\"0\"/>", 200, 100, Point(335, 405),
            Point(235, 355), true},
        {"left-bottom", sized, arrow + "<pos rel=\"left-bottom\" arrow=\"0\"/>", 200, 100, Point(465, 405),
            Point(365, 355), true},
        {"right-top", sized, arrow + "<pos rel=\"right-top\" arrow=\"0\"/>", 200, 100, Point(250, 305),
            Point(150, 255), true},
        {"a placement it does not know", sized, arrow + "<pos rel=\"middle\" arrow=\"0\"/>", 200, 100, Point(0, 0),
            Point(-100, -50), true},
        {"odd sizes halve to whole points", odd, arrow + "<pos rel=\"center-bottom\" arrow=\"0\"/>", 201, 101,
            Point(400, 405), Point(300, 355), true},
        {"the second arrow", sized,
            "<arrow x=\"10\" y=\"20\"/>" + arrow + "<pos rel=\"center-bottom\" arrow=\"1\"/>", 200, 100,
            Point(400, 405), Point(300, 355), true},
        {"a centre", sized, "<pos x=\"120\" y=\"200\"/>", 200, 100, Point(120, 200), Point(20, 150), false},
        {"the OK button's room", " continue=\"true\"" + sized, "<pos x=\"400\" y=\"300\"/>", 200, 160,
            Point(400, 300), Point(300, 220), false},
        {"a short text with the button", " continue=\"true\"" + shortText, "<pos x=\"400\" y=\"300\"/>", 79, 96,
            Point(400, 300), Point(361, 252), false},
        {"a short text is still 59 high", shortText, "<pos x=\"400\" y=\"300\"/>", 79, 59, Point(400, 300),
            Point(361, 271), false},
        {"no text", "", "<pos x=\"400\" y=\"300\"/>", 0, -1, Point(400, 300), Point(-1, -1), false},
    };
    // Each case builds a new window, and its name tags every failure.
    for (const LayoutCase& c : cases) {
        const ISpyTrainWindow* window = Make(c.attributes, c.children);
        ASSERT_NE(window, nullptr) << c.name;
        EXPECT_EQ(window->GetWindowWidth(), c.width) << c.name;
        EXPECT_EQ(window->GetWindowHeight(), c.height) << c.name;
        EXPECT_EQ(window->GetWindowPosition(), c.centre) << c.name;
        EXPECT_EQ(window->GetCorner(), c.corner) << c.name;
        EXPECT_EQ(window->IsAnchored(), c.anchored) << c.name;
    }
}

TEST_F(TrainWindowTest, ArrowsAreReadInOrderWithTheirDefaults)
{
    const ISpyTrainWindow* window = Make("", R"(<arrow x="10" y="20"/><arrow y="5" direction="left"/>
        <arrow direction="sideways"/><pos x="1" y="2"/>)");
    // A missing x or y reads as 0 and a missing direction as down; an unknown direction is kept as
    // written.
    EXPECT_EQ(window->GetArrowPoints(), (std::vector<Point>{Point(10, 20), Point(0, 5), Point(0, 0)}));
    EXPECT_EQ(window->GetArrowDirections(), (std::vector<std::string>{"down", "left", "sideways"}));
}

TEST_F(TrainWindowTest, APlacementTheWindowCannotMakeIsLoggedAndLeavesItUnanchored)
{
    const std::string text = " textId=\"" + SizedText(141, 74) + "\"";
    // An arrow index past the last, a negative index, a pos with only x, and no pos at all.
    for (const std::string& pos : {std::string("<pos rel=\"center-bottom\" arrow=\"1\"/>"),
             std::string("<pos rel=\"center-bottom\" arrow=\"-1\"/>"), std::string("<pos x=\"5\"/>"),
             std::string()}) {
        // Only the log text written by this build is searched, starting from the length the log
        // had before it.
        const size_t logBefore = workspace.LogText().size();
        const ISpyTrainWindow* window = Make(text, "<arrow x=\"400\" y=\"300\"/>" + pos);
        EXPECT_FALSE(window->IsAnchored()) << pos;
        EXPECT_EQ(window->GetWindowPosition(), Point(0, 0)) << pos;
        EXPECT_EQ(window->GetCorner(), Point(-100, -50)) << pos;
        EXPECT_NE(workspace.LogText().find("stays where it is", logBefore), std::string::npos) << pos;
    }
}

TEST_F(TrainWindowTest, ATextIdWithoutATextIsLoggedAndTheWindowShowsNone)
{
    ISpyTrainWindow* window = Make("textId=\"Missing\"", "<pos x=\"400\" y=\"300\"/>");
    EXPECT_NE(workspace.LogText().find("no formatted text \"Missing\""), std::string::npos);
    EXPECT_EQ(window->GetShownText(), nullptr);
    // A missing text still leaves the 59 x 59 minimum.
    EXPECT_EQ(window->GetWindowWidth(), 59);
    EXPECT_EQ(window->GetWindowHeight(), 59);
    // Drawn without a text, and without a fault.
    window->AcceptMessage(Message("Init"));
    window->Update(1.0f);
    window->Draw();
}

TEST_F(TrainWindowTest, SetTextIdLaysTheWindowOutAgainBesideItsArrow)
{
    ISpyTrainWindow* window = Make("", "<arrow x=\"400\" y=\"300\"/><pos rel=\"center-bottom\" arrow=\"0\"/>");
    EXPECT_EQ(window->GetWindowWidth(), 0);
    window->AcceptMessage(Message("Init"));
    EXPECT_EQ(window->GetWindowWidth(), 0) << "no text, no layout";
    window->AcceptMessage(Message("SetTextId", SizedText(141, 74)));
    EXPECT_EQ(window->GetWindowPosition(), Point(400, 405));
    window->AcceptMessage(Message("SetTextId", SizedText(341, 174)));
    // 341 x 174 of text gives 400 x 200. The lower edge stays 55 above the arrow at 355, so the
    // centre rises to 355 + 100 = 455.
    EXPECT_EQ(window->GetWindowWidth(), 400);
    EXPECT_EQ(window->GetWindowHeight(), 200);
    EXPECT_EQ(window->GetWindowPosition(), Point(400, 455));
    EXPECT_EQ(window->GetCorner(), Point(200, 355));
}

TEST_F(TrainWindowTest, TheTimeBeforeAClickConfirmsIsTheCommonConstantAtEachConstruction)
{
    // The constant is read as each window is built, so the second window picks up the new value.
    common.Set("TutorialNotKillTime", "1.5");
    const ISpyTrainWindow* first = Make("", "<pos x=\"1\" y=\"1\"/>");
    EXPECT_FLOAT_EQ(first->GetNotKillTime(), 1.5f);
    common.Set("TutorialNotKillTime", "2.5");
    const ISpyTrainWindow* second = Make("", "<pos x=\"1\" y=\"1\"/>");
    EXPECT_FLOAT_EQ(second->GetNotKillTime(), 2.5f);
}

TEST_F(TrainWindowTest, ASkipButtonIsNotBuiltAndThatIsLogged)
{
    const ISpyTrainWindow* window = Make("skip=\"true\"", "<pos x=\"1\" y=\"1\"/>");
    EXPECT_NE(workspace.LogText().find("a skip button is not built"), std::string::npos);
    EXPECT_EQ(window->GetOkButton(), nullptr);
}

// --- The window's time ---------------------------------------------------------------

TEST_F(TrainWindowTest, ItGrowsInAndShrinksOutAlongItsCurve)
{
    ISpyTrainWindow* window = MakeSized("", "<pos x=\"400\" y=\"300\"/>");
    EXPECT_FLOAT_EQ(window->GetScale(), 0.5f) << "as built";
    EXPECT_EQ(window->GetWindowAlpha(), 0.0f);

    window->AcceptMessage(Message("Init"));
    EXPECT_EQ(samples.TakePlayed(), Lines{"TipWindow"});
    // (elapsed after the step, scale, alpha): the keys 0.5, 1.1 and 1.0 over
    // 0.3 s, then full size.
    const struct {
        // Each 0.075 s is a quarter of the 0.3 s. Alpha rises 0.25 a step while the scale passes
        // 1.1 at 0.15 s and settles at 1.0 after 0.3 s. The last row runs the clock to 1 s.
        float step;
        float scale;
        float alpha;
    } growing[] = {{0.075f, 0.84375f, 0.25f}, {0.075f, 1.1f, 0.5f}, {0.075f, 1.09375f, 0.75f}, {0.1f, 1.0f, 1.0f},
        {0.675f, 1.0f, 1.0f}};
    for (const auto& at : growing) {
        window->Update(at.step);
        EXPECT_NEAR(window->GetScale(), at.scale, 1e-4f) << window->GetElapsed();
        EXPECT_NEAR(window->GetWindowAlpha(), at.alpha, 1e-4f) << window->GetElapsed();
    }

    // At 1 s "Hide"; a second one later keeps the first start.
    window->AcceptMessage(Message("Hide"));
    // Shrinking runs the curve backwards: 0.075 s into hiding gives the values of 0.225 s into
    // growing.
    window->Update(0.075f);
    EXPECT_NEAR(window->GetScale(), 1.09375f, 1e-4f);
    EXPECT_NEAR(window->GetWindowAlpha(), 0.75f, 1e-4f);
    window->AcceptMessage(Message("Hide"));
    EXPECT_FLOAT_EQ(window->GetHideStart(), 1.0f);
    window->Update(0.15f);
    // 0.225 s of hiding matches 0.075 s of growing.
    EXPECT_NEAR(window->GetScale(), 0.84375f, 1e-4f);
    EXPECT_NEAR(window->GetWindowAlpha(), 0.25f, 1e-4f);
    // Hiding has not yet run its 0.3 s, so nothing is posted.
    EXPECT_EQ(TakeMessages(), Lines{});

    // 0.325 s into hiding the window asks once to be removed.
    window->Update(0.1f);
    EXPECT_EQ(TakeMessages(), Lines{"KillMe "});
    EXPECT_TRUE(window->IsKillSent());
    // Full size again until the layer goes, and no second "KillMe".
    for (int frame = 0; frame < 3; ++frame) {
        window->Update(0.1f);
        EXPECT_EQ(window->GetScale(), 1.0f);
        EXPECT_EQ(window->GetWindowAlpha(), 1.0f);
    }
    EXPECT_EQ(TakeMessages(), Lines{});
}

TEST_F(TrainWindowTest, InitReusesTheWindowAndKillMeComesOnceForEachInit)
{
    ISpyTrainWindow* window = MakeSized("", "<pos x=\"400\" y=\"300\"/>");
    // Init clears the clock, the hiding state and the kill flag, so the second showing posts
    // KillMe again.
    for (int showing = 0; showing < 2; ++showing) {
        window->AcceptMessage(Message("Init"));
        EXPECT_EQ(window->GetElapsed(), 0.0f);
        EXPECT_FALSE(window->IsHiding());
        EXPECT_FALSE(window->IsKillSent());
        // Shown for 0.5 s, then 1 s of updates after Hide, longer than the 0.3 s shrink.
        window->Update(0.5f);
        window->AcceptMessage(Message("Hide"));
        for (int frame = 0; frame < 10; ++frame) {
            window->Update(0.1f);
        }
        EXPECT_EQ(TakeMessages(), Lines{"KillMe "}) << "showing " << showing;
    }
}

// --- Keys and clicks -----------------------------------------------------------------

TEST_F(TrainWindowTest, KeysAnswerByTheKeyDownCodesOnly)
{
    // Key downs arrive negated. -13 and -32 confirm only with continue, while -27 skips either
    // way; positive codes and other keys post nothing.
    const struct {
        const char* attributes;
        const char* key;
        Lines posted;
    } cases[] = {
        {"continue=\"true\"", "-13", {"Train-OK press"}},
        {"continue=\"true\"", "-32", {"Train-OK press"}},
        {"continue=\"true\"", "-27", {"Train-Skip press"}},
        {"continue=\"true\"", "13", {}},
        {"continue=\"true\"", "27", {}},
        {"continue=\"true\"", "32", {}},
        {"continue=\"true\"", "-40", {}},
        {"", "-13", {}},
        {"", "-32", {}},
        {"", "-27", {"Train-Skip press"}},
        {"", "27", {}},
    };
    for (const auto& c : cases) {
        ISpyTrainWindow* window = MakeSized(c.attributes, "<pos x=\"400\" y=\"300\"/>");
        // The same key through the layer and as a KeyPress message must post the same.
        TheLayer().KeyPress(std::stoi(c.key));
        EXPECT_EQ(TakeMessages(), c.posted) << c.attributes << " key " << c.key;
        window->AcceptMessage(Message("KeyPress", c.key));
        EXPECT_EQ(TakeMessages(), c.posted) << c.attributes << " key " << c.key << " as a message";
    }
}

TEST_F(TrainWindowTest, PressesOutsideAndInsideTheWindow)
{
    // A stray click outside may confirm only after 1 s; the cases press at 0.5 or 1.5 s.
    common.Set("TutorialNotKillTime", "1.0");
    // What lies under the window: a probe that takes presses, one that refuses, or no layer.
    enum Below { Takes, Refuses, None };
    const Point inside(400, 300);
    const Point outside(100, 100);
    // Outside, with continue: a probe that takes the press keeps it and the window posts nothing.
    // With a refusing probe, the press confirms only after the 1 s. With no layer below, it
    // confirms. continueWithoutButton confirms even when the probe takes the press early. Presses
    // inside never reach below and, away from the button, post nothing.
    const struct {
        const char* name;
        const char* attributes;
        Point at;
        float elapsed;
        Below below;
        bool taken;
        Lines posted;
        bool belowAsked;
    } cases[] = {
        {"continue, stray click too early", "continue=\"true\"", outside, 0.5f, Refuses, false, {}, true},
        {"continue, stray click later", "continue=\"true\"", outside, 1.5f, Refuses, true, {"Train-OK press"}, true},
        {"continue, below takes it", "continue=\"true\"", outside, 0.5f, Takes, true, {}, true},
        {"continue, below takes it later", "continue=\"true\"", outside, 1.5f, Takes, true, {}, true},
        {"continue, nothing below", "continue=\"true\"", outside, 1.5f, None, true, {"Train-OK press"}, false},
        {"no continue", "", outside, 1.5f, Refuses, false, {}, true},
        {"without button, too early", "continueWithoutButton=\"true\"", outside, 0.5f, Refuses, false, {}, true},
        {"without button, later", "continueWithoutButton=\"true\"", outside, 1.5f, Refuses, true,
            {"Train-OK press"}, true},
        {"without button, below takes it early", "continueWithoutButton=\"true\"", outside, 0.5f, Takes, true,
            {"Train-OK press"}, true},
        {"without button, nothing below", "continueWithoutButton=\"true\"", outside, 1.5f, None, true,
            {"Train-OK press"}, false},
        {"inside, no continue", "continueWithoutButton=\"true\"", inside, 1.5f, Takes, false, {}, false},
        {"inside beside the button", "continue=\"true\" continueWithoutButton=\"true\"", inside, 1.5f, Takes,
            false, {}, false},
    };
    for (const auto& c : cases) {
        // A clean stack for each case, since StackOverBelow pushes two layers.
        while (!Core::screen.GetLayers().empty()) {
            Core::screen.popLayer();
        }
        ISpyTrainWindow* window = MakeSized(c.attributes, "<pos x=\"400\" y=\"300\"/>");
        if (c.below == None) {
            Core::screen.pushLayer(&TheLayer());
        } else {
            StackOverBelow(c.below == Refuses);
        }
        RunTo(*window, c.elapsed);
        window->Draw();
        // Messages and journal are emptied after Init, the clock and the Draw, so only the press's
        // effects are compared.
        TakeMessages();
        guitest::TheJournal().clear();

        TheLayer().MouseMove(c.at);
        EXPECT_EQ(TheLayer().MouseDown(c.at), c.taken) << c.name;
        EXPECT_EQ(TakeMessages(), c.posted) << c.name;
        // The probe journals each down it is asked about, whether it takes it or refuses it.
        EXPECT_EQ(guitest::Entries("down").size(), c.belowAsked ? 1u : 0u) << c.name;
    }
}

TEST_F(TrainWindowTest, TheOkButtonAnswersUnderTheText)
{
    ISpyTrainWindow* window = MakeSized("continue=\"true\"", "<pos x=\"400\" y=\"300\"/>");
    StackOverBelow(false);
    RunTo(*window, 0.1f);
    window->Draw();
    // Corner (300, 220); the button's centre 100 right of it and 40 up.
    const Point button(400, 260);
    ASSERT_NE(window->GetOkButton(), nullptr);
    // The layer point less the corner and the button's centre offset: (400, 260) - (300, 220) -
    // (100, 40) = (0, 0).
    EXPECT_TRUE(window->GetOkButton()->Contains(button - window->GetCorner() - Point(100, 40)));
    TheLayer().MouseMove(button);
    EXPECT_TRUE(TheLayer().MouseDown(button));
    // The press posts only "down"; "press" and "up" come with the release.
    EXPECT_EQ(TakeMessages(), Lines{"Train-OK down"});
    TheLayer().MouseUp(button);
    EXPECT_EQ(TakeMessages(), (Lines{"Train-OK press", "Train-OK up"}));
    // Inside the window the layer below was never asked.
    EXPECT_TRUE(guitest::Entries("down").empty());
    EXPECT_TRUE(guitest::Entries("up").empty());
}

TEST_F(TrainWindowTest, NothingUnderTheWindowIsHoveredAndReleasesOutsideGoBelow)
{
    ISpyTrainWindow* window = MakeSized("", "<pos x=\"400\" y=\"300\"/>");
    StackOverBelow(false);
    RunTo(*window, 1.0f);

    // Outside the window the move reaches the layer below.
    TheLayer().MouseMove(Point(100, 100));
    EXPECT_TRUE(Below()->IsMouseOver());
    TheLayer().MouseMove(Point(400, 300));
    EXPECT_FALSE(Below()->IsMouseOver()) << "the layer below is moved to (-1, -1)";
    TheLayer().MouseMove(Point(300, 250));
    EXPECT_FALSE(Below()->IsMouseOver()) << "the corner is inside";

    // A release inside stays with the window; only the one outside reaches the probe.
    TheLayer().MouseUp(Point(400, 300));
    EXPECT_TRUE(guitest::Entries("up").empty());
    TheLayer().MouseUp(Point(100, 100));
    EXPECT_EQ(guitest::Entries("up").size(), 1u);
}

// --- Drawing ---------------------------------------------------------------------------

TEST_F(TrainWindowTest, TheFrameAndItsShadowAreCutAtTheFramesBorders)
{
    ISpyTrainWindow* window = MakeSized("", "<pos x=\"400\" y=\"300\"/>");
    RunTo(*window, 1.0f);
    record.draws.clear();
    window->Draw();
    // The corner (300, 250) and the 200 x 100 size.
    EXPECT_EQ(window->GetFrameRect(), Rect(300, 250, 200, 100));

    const auto frame = hiddentest::DrawsOf(record, HandleOf("#HintWindow"));
    const auto shade = hiddentest::DrawsOf(record, HandleOf("#HintWindowShade"));
    // Nine pieces each, the lower-left corner first and the upper-right corner last.
    ASSERT_EQ(frame.size(), 9u);
    ASSERT_EQ(shade.size(), 9u);
    // Corners 28 and 30 wide, 29 and 30 high; the 96 x 80 picture in a
    // 128 x 128 texture.
    const auto& lowerLeft = frame[0];
    EXPECT_EQ(hiddentest::WorldVertex(lowerLeft, 0), FPoint(300.0f, 250.0f));
    EXPECT_EQ(hiddentest::WorldVertex(lowerLeft, 3), FPoint(328.0f, 279.0f));
    EXPECT_FLOAT_EQ(lowerLeft.vertices[3].u, 28.0f / 128.0f);
    EXPECT_FLOAT_EQ(lowerLeft.vertices[3].v, 29.0f / 128.0f);
    const auto& upperRight = frame[8];
    // The upper-right piece is 30 x 30 and ends at (500, 350). Its texture starts at 96 - 30 = 66
    // and 80 - 30 = 50.
    EXPECT_EQ(hiddentest::WorldVertex(upperRight, 0), FPoint(470.0f, 320.0f));
    EXPECT_EQ(hiddentest::WorldVertex(upperRight, 3), FPoint(500.0f, 350.0f));
    EXPECT_FLOAT_EQ(upperRight.vertices[0].u, 66.0f / 128.0f);
    EXPECT_FLOAT_EQ(upperRight.vertices[0].v, 50.0f / 128.0f);
    // The shadow lies 8 right of and 12 below the frame, drawn first.
    EXPECT_EQ(hiddentest::WorldVertex(shade[0], 0), FPoint(308.0f, 238.0f));
    // The very first draw of the frame is the shade's.
    EXPECT_EQ(record.draws.front().texture, HandleOf("#HintWindowShade"));
}

TEST_F(TrainWindowTest, AGrowingWindowIsScaledAboutItsCentre)
{
    ISpyTrainWindow* window = MakeSized("", "<pos x=\"400\" y=\"300\"/>");
    window->AcceptMessage(Message("Init"));
    window->Update(0.075f);
    record.draws.clear();
    window->Draw();
    const auto frame = hiddentest::DrawsOf(record, HandleOf("#HintWindow"));
    ASSERT_EQ(frame.size(), 9u);
    // The scale 0.075 s after Init, from the growing curve.
    const float s = 0.84375f;
    const FPoint corner = hiddentest::WorldVertex(frame[0], 0);
    // Scaled about the centre (400, 300): the half sizes 100 and 50 shrink by s.
    EXPECT_NEAR(corner.x, 400.0f - 100.0f * s, 1e-3f);
    EXPECT_NEAR(corner.y, 300.0f - 50.0f * s, 1e-3f);
    // A quarter of 255, truncated to 63.
    EXPECT_EQ(AlphaOf(frame[0]), static_cast<int>(0.25f * 255.0f));
}

// The arrow's own draw (u 0..0.5) or its shadow's (u 0.5..1) of each arrow,
// in order.
std::vector<FakeGfxRecord::Draw> ArrowDraws(
    const std::vector<FakeGfxRecord::Draw>& draws, bool shadow)
{
    std::vector<FakeGfxRecord::Draw> picked;
    for (const auto& draw : draws) {
        // A shadow draw starts at u 0.5; any other first u counts as an arrow.
        if ((draw.vertices.at(0).u == 0.5f) == shadow) {
            picked.push_back(draw);
        }
    }
    return picked;
}

TEST_F(TrainWindowTest, ADownArrowFallsFromAboveTheScreenAndThenBobs)
{
    ISpyTrainWindow* window = MakeSized("", R"(<arrow x="400" y="300"/><arrow x="100" y="850"/>
        <pos x="400" y="500"/>)");
    window->AcceptMessage(Message("Init"));
    window->Update(0.25f);
    record.draws.clear();
    window->Draw();
    EXPECT_TRUE(hiddentest::DrawsOf(record, HandleOf("#ARROW")).empty()) << "arrows wait 0.3 s";

    // The fall runs at 1500 points a second from 800. The 500 points down to 300 take 1/3 s, after
    // which the bob's clock is the arrow time less 1/3.
    const struct {
        float elapsed;
        float firstY; // the falling arrow's place
        float firstBob; // its local time
    } steps[] = {
        // 0.1 s of falling: 150 points down from 800.
        {0.4f, 650.0f, 0.0f},
        {0.5f, 500.0f, 0.0f},
        // Landed after 1/3 s; then it bobs.
        {0.8f, 300.0f, 0.5f - 1.0f / 3.0f},
    };
    for (const auto& step : steps) {
        // Updates by the difference, so the clock lands exactly on each step's time.
        window->Update(step.elapsed - window->GetElapsed());
        record.draws.clear();
        window->Draw();
        const auto arrows = ArrowDraws(hiddentest::DrawsOf(record, HandleOf("#ARROW")), false);
        const auto shadows = ArrowDraws(hiddentest::DrawsOf(record, HandleOf("#ARROW")), true);
        ASSERT_EQ(arrows.size(), 2u);
        ASSERT_EQ(shadows.size(), 2u);
        // A bob of up to 8 points and a squash of up to 0.1, the squash a phase of pi / 8 ahead of
        // the bounce.
        const float bounce = std::fabs(std::sin(2.0f * step.firstBob * kPi) * 8.0f);
        const float squash = std::fabs(std::sin(2.0f * step.firstBob * kPi + kPi / 8.0f) * 0.1f);
        // world[12] and world[13] are the translation and world[0] and world[5] the x and y
        // scales: the arrow widens by the squash and flattens by 0.9 of it.
        EXPECT_NEAR(arrows[0].world[12], 400.0f, 1e-3f) << step.elapsed;
        EXPECT_NEAR(arrows[0].world[13], step.firstY + bounce, 1e-2f) << step.elapsed;
        EXPECT_NEAR(arrows[0].world[0], 1.1f + squash, 1e-4f) << step.elapsed;
        EXPECT_NEAR(arrows[0].world[5], 1.0f - 0.9f * squash, 1e-4f) << step.elapsed;
        // Its shadow sits 5 right of the arrow and 5 lower.
        EXPECT_NEAR(shadows[0].world[12], 405.0f, 1e-3f) << step.elapsed;
        EXPECT_NEAR(shadows[0].world[13], step.firstY - 5.0f + bounce, 1e-2f) << step.elapsed;
        // A point at 800 or above never falls: it bobs from the start.
        const float t = step.elapsed - 0.3f + 50.0f / 1500.0f;
        EXPECT_NEAR(arrows[1].world[13], 850.0f + std::fabs(std::sin(2.0f * t * kPi) * 8.0f), 1e-2f)
            << step.elapsed;
        // The rectangle (-32, -6, 64, 64), the arrow the left half of the
        // picture and its shadow the right half.
        EXPECT_EQ(arrows[0].vertices[0].x, -32.0f);
        EXPECT_EQ(arrows[0].vertices[3].y, 58.0f);
        EXPECT_EQ(arrows[0].vertices[3].u, 0.5f);
        EXPECT_EQ(shadows[0].vertices[3].u, 1.0f);
    }
    // The fall is rounded to whole points: 1500 x 0.1004 is 150.6.
    window->AcceptMessage(Message("Init"));
    window->Update(0.4004f);
    record.draws.clear();
    window->Draw();
    // 150.6 down from 800 is 649.4, drawn at 649.
    EXPECT_EQ(ArrowDraws(hiddentest::DrawsOf(record, HandleOf("#ARROW")), false).at(0).world[13], 649.0f);
}

TEST_F(TrainWindowTest, LeftAndUpRightArrowsTurn)
{
    ISpyTrainWindow* window = MakeSized("", R"(<arrow x="200" y="300" direction="left"/>
        <arrow x="500" y="300" direction="up-right"/><pos x="400" y="500"/>)");
    window->AcceptMessage(Message("Init"));
    // 0.25 s of arrow time, a quarter of a bob: sin(pi / 2) = 1, so the bounce is its full 8.
    window->Update(0.3f + 0.25f);
    record.draws.clear();
    window->Draw();
    const auto arrows = ArrowDraws(hiddentest::DrawsOf(record, HandleOf("#ARROW")), false);
    ASSERT_EQ(arrows.size(), 2u);
    // At 0.25 s the bounce is 8 and the squash |sin(5/8 pi)| / 10.
    const float squash = std::fabs(std::sin(0.5f * kPi + kPi / 8.0f) * 0.1f);
    const float across = 1.1f + squash;
    // Turned -90 degrees: the arrow's local up points right.
    EXPECT_NEAR(arrows[0].world[12], 208.0f, 1e-3f);
    // The 8-point bounce moves a left-turned arrow along its local up, to 8 right of its point,
    // and leaves y at 300.
    EXPECT_NEAR(arrows[0].world[13], 300.0f, 1e-3f);
    const FPoint tip = hiddentest::WorldPoint(arrows[0], 0.0f, 10.0f);
    EXPECT_NEAR(tip.x, 208.0f + 10.0f * (1.0f - 0.9f * squash), 1e-3f);
    EXPECT_NEAR(tip.y, 300.0f, 1e-3f);
    const FPoint side = hiddentest::WorldPoint(arrows[0], 10.0f, 0.0f);
    EXPECT_NEAR(side.x, 208.0f, 1e-3f);
    EXPECT_NEAR(side.y, 300.0f - 10.0f * across, 1e-3f);
    // Turned 135 degrees: local up points down and to the left.
    const float half = std::sqrt(0.5f);
    // At 135 degrees the 8-point bounce moves the arrow 8 / sqrt 2 left and 8 / sqrt 2 down.
    EXPECT_NEAR(arrows[1].world[12], 500.0f - 8.0f * half, 1e-3f);
    EXPECT_NEAR(arrows[1].world[13], 300.0f - 8.0f * half, 1e-3f);
}

} // namespace
