// The hand buttons: what the push button and the check box post, play and
// show for pointer sequences, the push button's looks, selection and shine,
// and the hit rectangle every Draw computes.
#include "gui/controls/hand_button.h"

#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "gui/controls/state_image.h"
#include "gui/widget.h"
#include "tests/gui/controls/controls_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using controlstest::ControlsDrawFixture;
using controlstest::Lines;
using controlstest::TakeMessages;

// Pointer actions: a move, a press or a release at a point.
struct Action {
    // Run treats any kind other than 'm' or 'd' as a release, so a mistyped kind becomes a MouseUp
    // rather than an error.
    char kind; // 'm', 'd' or 'u'
    Point at;
};

// A button centred at (200, 300) with 100 x 40 pictures: its hit rectangle
// at offset (0, 0) and scale 1 is (150, 280, 100, 40).
class HandButtonTest : public ControlsDrawFixture {
protected:
    // All six pictures are 100 x 40, so the hit rectangle in the class comment holds whichever one
    // a button shows. The check box tests use off and on, and the push button tests use the other
    // four.
    void SetUp() override
    {
        ControlsDrawFixture::SetUp();
        normal = pictures.Add("#N", 100, 40);
        active = pictures.Add("#A", 100, 40);
        pressed = pictures.Add("#P", 100, 40);
        selected = pictures.Add("#S", 100, 40);
        off = pictures.Add("#Off", 100, 40);
        on = pictures.Add("#On", 100, 40);
    }

    // The name "Play" is what prefixes each posted message, as in "Play down". The fourth picture
    // is the one a selected button shows, and the button has no owner.
    HandButtonSimple MakeSimple() { return HandButtonSimple("Play", nullptr, 200, 300, normal, active, pressed, selected); }

    // Runs the actions; the answer of every press is written down as
    // "taken" or "refused".
    template <class Button>
    Lines Run(Button& button, const std::vector<Action>& actions)
    {
        // Only presses give an answer, so the returned list has one entry per 'd' action, in
        // order. Moves and releases are checked through the messages, samples and cursor calls
        // they leave.
        Lines presses;
        for (const Action& action : actions) {
            if (action.kind == 'm') {
                button.MouseMove(action.at);
            } else if (action.kind == 'd') {
                presses.push_back(button.MouseDown(action.at) ? "taken" : "refused");
            } else {
                button.MouseUp(action.at);
            }
        }
        return presses;
    }
    // Drains the three recorders so the expectations that follow see only what the actions cause,
    // not what construction, Draw or set-up calls left behind.
    void TakeAll()
    {
        TakeMessages();
        samples.TakePlayed();
        cursor.Take();
    }
    // The picture the state image ends on once its fades are done.
    static const RectangleTexture* Shown(const HandButtonSimple& button)
    {
        const StateImage& image = button.GetImage();
        // A non-empty pending list means fades are still queued, and its last entry is where they
        // end. With none queued, the current state is already final.
        return image.GetPending().empty() ? image.GetCurrent().texture : image.GetPending().back().texture;
    }

    // (160, 290) lies within the hit rectangle (150, 280, 100, 40), since 150 <= 160 < 250 and 280
    // <= 290 < 320; (10, 10) lies outside it.
    const Point inside { 160, 290 };
    const Point outside { 10, 10 };
    const Point origin { 0, 0 };
    RectangleTexture* normal = nullptr;
    RectangleTexture* active = nullptr;
    RectangleTexture* pressed = nullptr;
    RectangleTexture* selected = nullptr;
    RectangleTexture* off = nullptr;
    RectangleTexture* on = nullptr;
};

TEST_F(HandButtonTest, SimpleButtonPostsPlaysAndShowsTheCursorForPointerSequences)
{
    const Point in = inside;
    const Point out = outside;
    // Each case lists, in order, the press answers, posted messages, played samples and cursor
    // calls expected from a fresh button after its set-up.
    struct Case {
        const char* what;
        const char* setUp; // "", "selected" or "hidden"
        std::vector<Action> actions;
        Lines presses;
        Lines messages;
        Lines played;
        Lines cursorCalls;
    } cases[] = {
        { "entering", "", { { 'm', in } }, {}, {}, { "MouseOverButton" }, { "active" } },
        { "moving inside again plays nothing more", "", { { 'm', in }, { 'm', in } }, {}, {},
            { "MouseOverButton" }, { "active", "active" } },
        { "a click", "", { { 'm', in }, { 'd', in }, { 'u', in } }, { "taken" },
            { "Play down", "Play press", "Play up" }, { "MouseOverButton", "ButtonClick" },
            { "active", "pressed", "active" } },
        { "a release outside", "", { { 'm', in }, { 'd', in }, { 'm', out }, { 'u', out } }, { "taken" },
            { "Play down" }, { "MouseOverButton", "ButtonClick" }, { "active", "pressed" } },
        { "coming back while pressed is no new entry", "",
            { { 'm', in }, { 'd', in }, { 'm', out }, { 'm', in }, { 'u', in } }, { "taken" },
            { "Play down", "Play press", "Play up" }, { "MouseOverButton", "ButtonClick" },
            { "active", "pressed", "active", "active" } },
        { "a press outside, a release inside", "", { { 'm', out }, { 'd', out }, { 'm', in }, { 'u', in } },
            { "refused" }, {}, { "MouseOverButton" }, { "active" } },
        { "a selected button only plays the hover sample", "selected",
            { { 'm', in }, { 'd', in }, { 'u', in } }, { "refused" }, {}, { "MouseOverButton" }, {} },
        { "a hidden button does nothing", "hidden", { { 'm', in }, { 'd', in }, { 'u', in } }, { "refused" }, {},
            {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HandButtonSimple button = MakeSimple();
        // A Draw is needed before pointer input counts, since Contains is false until Draw has
        // computed the hit rectangle.
        button.Draw(origin, 1.0f);
        if (std::string(c.setUp) == "selected") {
            // SetActive(false) still selects the button: the case then sees a refused press, no
            // messages and no cursor call, as a selected button should.
            button.SetActive(false);
        } else if (std::string(c.setUp) == "hidden") {
            button.SetVisible(false);
            // Redrawn after hiding, so the actions meet the hidden button's Draw, which returns an
            // empty rectangle.
            button.Draw(origin, 1.0f);
        }
        TakeAll();
        EXPECT_EQ(Run(button, c.actions), c.presses);
        EXPECT_EQ(TakeMessages(), c.messages);
        EXPECT_EQ(samples.TakePlayed(), c.played);
        EXPECT_EQ(cursor.Take(), c.cursorCalls);
    }
}

TEST_F(HandButtonTest, SimpleButtonFadesItsPicturesAndCaption)
{
    HandButtonSimple button = MakeSimple();
    button.SetCaption(0, 5, "Go", "Font");
    const StateImage::State& first = button.GetImage().GetCurrent();
    EXPECT_EQ(first.texture, normal);
    EXPECT_TRUE(first.hasCaption);
    EXPECT_EQ(first.captionText, "Go");
    EXPECT_EQ(first.fontName, "Font");
    // The caption offset is the picture's half size plus the given offset: (100 / 2 + 0, 40 / 2 +
    // 5) gives (50, 25).
    EXPECT_EQ(first.captionOffset, Point(50, 25));
    EXPECT_EQ(first.captionScale, 1.0f);
    // Drawn so that the pointer steps below land in the hit rectangle.
    button.Draw(origin, 1.0f);

    // The steps act on one button in turn, so the table reads as one pointer path. Pressing
    // shrinks the caption to 0.97, and leaving while pressed fades to normal at full size. Coming
    // back while still pressed returns to the pressed look.
    struct Step {
        Action action;
        const RectangleTexture* shown;
        float captionScale;
    } steps[] = {
        { { 'm', inside }, active, 1.0f },
        { { 'd', inside }, pressed, 0.97f },
        { { 'm', outside }, normal, 1.0f },
        { { 'm', inside }, pressed, 0.97f },
        { { 'u', inside }, active, 1.0f },
        { { 'm', outside }, normal, 1.0f },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(1, step.action.kind) + " at " + std::to_string(step.action.at.x));
        Run(button, { step.action });
        EXPECT_EQ(Shown(button), step.shown);
        // Every step queues a fade, so the last pending state is the one the caption ends in; its
        // colour stays white whatever the picture.
        const StateImage::State& last = button.GetImage().GetPending().back();
        EXPECT_TRUE(last.hasCaption);
        EXPECT_EQ(last.captionText, "Go");
        EXPECT_EQ(last.captionScale, step.captionScale);
        EXPECT_EQ(last.captionColor, Color::White());
    }

    // A new caption replaces the image with its normal state at once.
    button.SetCaption(-10, 0, "Stop", "Font");
    // The pending fades are dropped. The new offset follows the same rule: (50 - 10, 20 + 0) gives
    // (40, 20).
    EXPECT_TRUE(button.GetImage().GetPending().empty());
    EXPECT_EQ(button.GetImage().GetCurrent().captionText, "Stop");
    EXPECT_EQ(button.GetImage().GetCurrent().captionOffset, Point(40, 20));

    // New pictures show at the next fade.
    RectangleTexture* other = pictures.Add("#Other", 100, 40);
    // The second argument replaces the hover picture only. The normal one is already showing, so
    // nothing changes until the next entry queues a fade to the new picture.
    button.SetTextures(normal, other, pressed);
    EXPECT_EQ(Shown(button), normal);
    Run(button, { { 'm', inside } });
    EXPECT_EQ(Shown(button), other);
}

TEST_F(HandButtonTest, SelectingShowsTheSelectedPictureAtOnceAndNormalRestoresTheHover)
{
    HandButtonSimple button = MakeSimple();
    button.Draw(origin, 1.0f);
    // The pointer is over the button before it is selected, which is why the later SetNormal goes
    // on to the hover look.
    Run(button, { { 'm', inside } });
    TakeAll();

    button.SetActive(true);
    EXPECT_TRUE(button.IsActive());
    // Selection skips the fade: the selected picture is current and nothing is pending, while the
    // cursor is reset to normal.
    EXPECT_EQ(button.GetImage().GetCurrent().texture, selected);
    EXPECT_TRUE(button.GetImage().GetPending().empty());
    EXPECT_EQ(cursor.Take(), Lines({ "normal" }));
    button.SetActive(false);
    // Selecting an already selected button with false makes no cursor call.
    EXPECT_EQ(cursor.Take(), Lines());
    // Hovering a selected button keeps its picture.
    Run(button, { { 'm', inside }, { 'm', outside }, { 'm', inside } });
    EXPECT_EQ(Shown(button), selected);
    EXPECT_EQ(samples.TakePlayed(), Lines({ "MouseOverButton" }));
    EXPECT_EQ(cursor.Take(), Lines());

    // Back to normal under the pointer: normal at once, then the hover look.
    button.SetNormal();
    EXPECT_FALSE(button.IsActive());
    EXPECT_EQ(button.GetImage().GetCurrent().texture, normal);
    // The normal picture is current at once and the hover picture is where the fade ends. The
    // cursor shows the hover look, but no sample is played.
    EXPECT_EQ(Shown(button), active);
    EXPECT_EQ(cursor.Take(), Lines({ "active" }));
    EXPECT_EQ(samples.TakePlayed(), Lines());

    // Away from the pointer: only the normal picture.
    button.SetActive(false);
    // Selected again and with the pointer moved away, SetNormal has no hover look to fade to, so
    // nothing is queued.
    Run(button, { { 'm', outside } });
    button.SetNormal();
    EXPECT_EQ(button.GetImage().GetCurrent().texture, normal);
    EXPECT_TRUE(button.GetImage().GetPending().empty());
}

TEST_F(HandButtonTest, ShineSweepsPausesAndStopsAsTheButtonIsHovered)
{
    // StartBlick(true, 1.5, 2): a sweep -1 -> 2 takes 2 s, the pause -3 -> -1
    // takes 4/3 s. Updates of 0.5 s move the phase by 0.75.
    struct Step {
        const char* action; // "" (just the update), "in", "out", "stop"
        float phase;        // after the action and one update
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        { "sweep, pause, sweep",
            { { "", -0.25f }, { "", 0.5f }, { "", 1.25f }, { "", -3.0f }, { "", -2.25f }, { "", -1.5f },
                { "", -0.75f }, { "", 0.0f }, { "", 0.75f }, { "", 1.5f }, { "", -3.0f } } },
        { "hovering during a sweep lets it end and stay ended; leaving starts the pause",
            { { "", -0.25f }, { "in", 0.5f }, { "", 1.25f }, { "", 2.0f }, { "", 2.0f }, { "out", -3.0f },
                { "", -2.25f } } },
        { "hovering during the pause ends it at once",
            { { "", -0.25f }, { "", 0.5f }, { "", 1.25f }, { "", -3.0f }, { "in", 2.0f }, { "", 2.0f } } },
        { "stopping mid-sweep lets the sweep end", { { "", -0.25f }, { "stop", 0.5f }, { "", 1.25f },
                                                        { "", 2.0f }, { "", 2.0f }, { "", 2.0f } } },
    };
    // Each case starts a fresh shine at phase -1 and applies its steps in order. The phase runs
    // one ramp from -3 to 2, and the part below -1 is the pause. Trace: -1, -0.25, 0.5, 1.25; then
    // reaching 2 ends the sweep and the phase restarts at -3. Hovering holds it at 2, and leaving
    // restarts it at -3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HandButtonSimple button = MakeSimple();
        button.Draw(origin, 1.0f);
        button.StartBlick(true, 1.5f, 2.0f);
        EXPECT_TRUE(button.IsBlickEnabled());
        EXPECT_EQ(button.GetBlickPhase(), -1.0f);
        int index = 0;
        for (const Step& step : c.steps) {
            const std::string action = step.action;
            if (action == "in") {
                button.MouseMove(inside);
            } else if (action == "out") {
                button.MouseMove(outside);
            } else if (action == "stop") {
                // StartBlick with false stops further sweeps, but a sweep already under way still
                // runs to 2 and stays there, as this case's later steps show.
                button.StartBlick(false, 1.5f, 2.0f);
            }
            // The update comes after the action, so each expected phase already reflects that
            // step's hover, leave or stop.
            button.Update(0.5f);
            EXPECT_FLOAT_EQ(button.GetBlickPhase(), step.phase) << "step " << index;
            ++index;
        }
    }
}

TEST_F(HandButtonTest, ShineIsDrawnOverThePictureOnlyDuringASweep)
{
    HandButtonSimple button = MakeSimple();
    // Shine strips are told apart from the picture by their destination blend factor of One, that
    // is, by additive blending.
    const auto additiveDraws = [this]() {
        int count = 0;
        for (const FakeGfxRecord::Draw& draw : record.draws) {
            if (draw.destination == Platform::GfxBlendFactor::One) {
                ++count;
            }
        }
        return count;
    };
    g_renderDevice.SetBlendMode(0);
    record.draws.clear();
    button.Draw(origin, 1.0f);
    // Without StartBlick, no shine is drawn at all.
    EXPECT_EQ(additiveDraws(), 0);

    button.StartBlick(true, 1.5f, 2.0f);
    record.draws.clear();
    button.Draw(origin, 1.0f); // phase -1: the band has not entered yet
    EXPECT_EQ(additiveDraws(), 0);

    // Half a second moves the phase from -1 to -0.25, inside the sweep, so the band now lies
    // partly over the picture.
    button.Update(0.5f);
    record.draws.clear();
    button.Draw(Point(7, 9), 2.0f);
    // The lit segments of the band, each drawn twice, with the normal
    // picture, moved to the picture's unscaled corner.
    const int lit = additiveDraws();
    ASSERT_GT(lit, 0);
    // An odd count would mean a lit segment drawn only once.
    EXPECT_EQ(lit % 2, 0);
    const FakeGfxRecord::Draw& strip = record.draws.back();
    EXPECT_EQ(strip.texture, Handle(*normal));
    EXPECT_EQ(strip.world[12], 150.0f);
    EXPECT_EQ(strip.world[13], 280.0f);
    // The picture itself, first, at the unscaled corner too.
    EXPECT_EQ(record.draws.front().texture, Handle(*normal));
    EXPECT_EQ(record.draws.front().vertices[0].x, 150.0f);
    EXPECT_EQ(record.draws.front().vertices[0].y, 280.0f);
}

TEST_F(HandButtonTest, HitRectangleFollowsOffsetAndScaleFlooredOrTruncated)
{
    // The cases fit a corner of (centre - size / 2, halved as integers) * scale + offset, floored
    // by the push button and truncated by the check box, with a size of size * scale. Last case:
    // -46 - 15 = -61, times 0.75 is -45.75, plus 5 is -40.75, which floors to -41 and truncates to
    // -40; 30 * 0.75 = 22.5 gives 22. For odd sizes, 31 / 2 = 15 gives 200 - 15 = 185.
    struct Case {
        const char* what;
        Point centre;
        int width;
        int height;
        Point offset;
        float scale;
        Rect simple; // floor
        Rect check;  // truncation toward zero
    } cases[] = {
        { "as drawn", { 200, 300 }, 100, 40, { 0, 0 }, 1.0f, { 150, 280, 100, 40 }, { 150, 280, 100, 40 } },
        { "moved", { 200, 300 }, 100, 40, { 10, -20 }, 1.0f, { 160, 260, 100, 40 }, { 160, 260, 100, 40 } },
        { "scaled", { 200, 300 }, 100, 40, { 0, 0 }, 0.5f, { 75, 140, 50, 20 }, { 75, 140, 50, 20 } },
        { "odd sizes lose the half point", { 200, 300 }, 31, 21, { 0, 0 }, 1.0f, { 185, 290, 31, 21 },
            { 185, 290, 31, 21 } },
        { "negative corners round apart", { -46, -11 }, 30, 20, { 5, 5 }, 0.75f, { -41, -11, 22, 15 },
            { -40, -10, 22, 15 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RectangleTexture* picture = pictures.Add("#Sized", c.width, c.height);
        // Both buttons take the same picture for all their looks, so only the rounding in their
        // Draw differs. The push button's null selected picture does not change its rectangle.
        HandButtonSimple simple("S", nullptr, c.centre.x, c.centre.y, picture, picture, picture, nullptr);
        HandButtonCheck check("C", nullptr, c.centre.x, c.centre.y, picture, picture);
        EXPECT_EQ(simple.Draw(c.offset, c.scale), c.simple);
        EXPECT_EQ(simple.GetHitRect(), c.simple);
        // The rectangle Draw returns is the one GetHitRect keeps afterwards.
        EXPECT_EQ(check.Draw(c.offset, c.scale), c.check);
        EXPECT_EQ(check.GetHitRect(), c.check);
    }
}

TEST_F(HandButtonTest, ContainsExcludesTheRightAndTopEdgesAndHiddenButtonsHoldNothing)
{
    HandButtonSimple button = MakeSimple();
    // Before the first Draw there is no hit rectangle, so even a point inside the drawn area is
    // outside.
    EXPECT_FALSE(button.Contains(inside)); // nothing drawn yet
    button.Draw(origin, 1.0f);
    struct Case {
        Point p;
        bool inside;
    } cases[] = {
        { { 150, 280 }, true }, { { 249, 319 }, true }, { { 250, 300 }, false }, { { 200, 320 }, false },
        { { 149, 300 }, false }, { { 200, 279 }, false },
    };
    // The rectangle is half open: x runs from 150 up to 250 and y from 280 up to 320, each
    // excluding the upper bound. So (249, 319) is in, while (250, 300) and (200, 320) are out.
    for (const Case& c : cases) {
        EXPECT_EQ(button.Contains(c.p), c.inside) << c.p.x << ", " << c.p.y;
    }
    button.SetVisible(false);
    // Hiding empties the kept rectangle at once, without waiting for the next Draw.
    EXPECT_EQ(button.GetHitRect(), Rect());
    EXPECT_EQ(button.Draw(origin, 1.0f), Rect());
    EXPECT_FALSE(button.Contains(Point(0, 0)));
}

TEST_F(HandButtonTest, ButtonsWithoutTheirPictureDrawNothingAndTakeNoPress)
{
    // With no normal picture, the hover and pressed pictures do not stand in for it.
    HandButtonSimple simple("S", nullptr, 200, 300, nullptr, active, pressed, nullptr);
    simple.SetCaption(0, 0, "Go", "Font");
    simple.StartBlick(true, 1.0f, 1.0f);
    simple.Update(0.5f);
    HandButtonCheck check("C", nullptr, 200, 300, nullptr, on);
    // Switching the box on does not help either, even though the on picture is present.
    check.AcceptMessage(Message("SetState", "1"));
    record.draws.clear();
    // Draw returns a zero-width rectangle, so no point can be contained and every press below is
    // refused.
    EXPECT_EQ(simple.Draw(origin, 1.0f).width, 0);
    EXPECT_EQ(check.Draw(origin, 1.0f).width, 0);
    EXPECT_TRUE(record.draws.empty());
    for (const Point& p : { Point(200, 300), Point(150, 280) }) {
        simple.MouseMove(p);
        check.MouseMove(p);
        EXPECT_FALSE(simple.MouseDown(p));
        EXPECT_FALSE(check.MouseDown(p));
        simple.MouseUp(p);
        check.MouseUp(p);
    }
    // Neither button posts anything, even for its centre and for the corner its rectangle would
    // have had.
    EXPECT_EQ(TakeMessages(), Lines());

    // With only the normal picture the button works and keeps showing it.
    HandButtonSimple bare("B", nullptr, 200, 300, normal, nullptr, nullptr, nullptr);
    bare.Draw(origin, 1.0f);
    TakeAll();
    // With no hover or pressed picture, every fade ends on the normal one, yet the down, press and
    // up messages are posted as usual.
    Run(bare, { { 'm', inside }, { 'd', inside }, { 'u', inside } });
    EXPECT_EQ(TakeMessages(), Lines({ "B down", "B press", "B up" }));
    EXPECT_EQ(Shown(bare), normal);
    bare.SetActive(true);
    record.draws.clear();
    bare.Draw(origin, 1.0f);
    // Selected with no selected picture, the button draws nothing at all rather than its normal
    // picture.
    EXPECT_TRUE(record.draws.empty());
}

TEST_F(HandButtonTest, CheckBoxTogglesOnAReleaseOverItOnly)
{
    const Point in = inside;
    const Point out = outside;
    struct Case {
        const char* what;
        std::vector<Action> actions;
        Lines presses;
        Lines messages;
        Lines played;
        Lines cursorCalls;
        // The state is the box's GetState after the actions: it flips on each release over the box
        // that follows a press the box took.
        bool state;
    } cases[] = {
        { "a press alone", { { 'm', in }, { 'd', in } }, { "taken" }, { "Box down" }, { "CheckboxClick" },
            { "active" }, false },
        { "a click", { { 'm', in }, { 'd', in }, { 'u', in } }, { "taken" }, { "Box down", "Box press", "Box up" },
            { "CheckboxClick" }, { "active" }, true },
        { "two clicks", { { 'm', in }, { 'd', in }, { 'u', in }, { 'd', in }, { 'u', in } }, { "taken", "taken" },
            { "Box down", "Box press", "Box up", "Box down", "Box press", "Box up" },
            { "CheckboxClick", "CheckboxClick" }, { "active" }, false },
        { "a release outside", { { 'm', in }, { 'd', in }, { 'm', out }, { 'u', out } }, { "taken" },
            { "Box down" }, { "CheckboxClick" }, { "active" }, false },
        { "a press outside", { { 'm', out }, { 'd', out }, { 'm', in }, { 'u', in } }, { "refused" }, {}, {},
            { "active" }, false },
    };
    // Unlike the push button, the box plays its sample on the press itself and plays no hover
    // sample on entry; the cursor still shows active on entering.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HandButtonCheck box("Box", nullptr, 200, 300, off, on);
        box.Draw(origin, 1.0f);
        TakeAll();
        EXPECT_EQ(Run(box, c.actions), c.presses);
        EXPECT_EQ(TakeMessages(), c.messages);
        EXPECT_EQ(samples.TakePlayed(), c.played);
        EXPECT_EQ(cursor.Take(), c.cursorCalls);
        // A release outside leaves the state as it was and posts neither the press nor the up
        // message.
        EXPECT_EQ(box.GetState(), c.state);
    }
}

TEST_F(HandButtonTest, CheckBoxAnswersAndObeysItsMessages)
{
    HandButtonCheck box("Box", nullptr, 200, 300, off, on);
    struct Case {
        Message message;
        // The cases run on one box in order, and the answer is the data of its GetState reply. "2"
        // turns the box on and each Switch flips it. "-1" and "on" turn it off, and an unknown
        // message changes nothing.
        const char* answer;
    } cases[] = {
        { Message("SetState", "2"), "1" },
        { Message("Switch"), "0" },
        { Message("Switch"), "1" },
        { Message("SetState", "0"), "0" },
        { Message("SetState", "1"), "1" },
        { Message("SetState", "-1"), "0" },
        { Message("SetState", "1"), "1" },
        { Message("SetState", "on"), "0" },
        { Message("Other", "0"), "0" },
    };
    for (const Case& c : cases) {
        box.AcceptMessage(c.message);
        // Only a "GetState" query is answered with the box's name as publisher; any other query
        // gets an answer with an empty publisher.
        const Message answer = box.QueryState(Message("GetState"));
        EXPECT_EQ(answer.getPublisher(), "Box");
        EXPECT_EQ(answer.getData(), c.answer) << c.message.getPublisher() << " " << c.message.getData();
    }
    EXPECT_EQ(box.QueryState(Message("Other")).getPublisher(), "");

    // Drawn on, the on picture lies over the off one.
    record.draws.clear();
    box.Draw(origin, 1.0f);
    // Off, the box draws only the off picture. On, it adds the on picture, drawn after the off
    // one.
    ASSERT_EQ(record.draws.size(), 1u);
    box.AcceptMessage(Message("SetState", "1"));
    record.draws.clear();
    box.Draw(origin, 1.0f);
    ASSERT_EQ(record.draws.size(), 2u);
    EXPECT_EQ(record.draws[0].texture, Handle(*off));
    EXPECT_EQ(record.draws[1].texture, Handle(*on));
}

TEST_F(HandButtonTest, BaseKeepsNameOwnerCentreAndDoesNothingByDefault)
{
    HandButtonCheck box("Box", nullptr, 200, 300, off, on);
    EXPECT_EQ(box.GetName(), "Box");
    EXPECT_EQ(box.GetOwner(), nullptr);
    Widget owner("Owner");
    box.SetOwner(&owner);
    EXPECT_EQ(box.GetOwner(), &owner);
    EXPECT_EQ(box.GetAlpha(), 1.0f);

    box.SetPosition(Point(100, 100));
    // SetPosition moves the centre, so the corner becomes (100 - 50, 100 - 20), that is (50, 80).
    EXPECT_EQ(box.Draw(origin, 1.0f), Rect(50, 80, 100, 40));

    // The check box keeps the base's caption, picture and shine operations.
    box.SetCaption(0, 0, "Go", "Font");
    box.SetTextures(normal, active, pressed);
    box.StartBlick(true, 1.0f, 1.0f);
    box.Update(1.0f);
    record.draws.clear();
    box.Draw(origin, 1.0f);
    // None of those calls changes what the box draws: still just the off picture, with no caption
    // or shine draw.
    ASSERT_EQ(record.draws.size(), 1u);
    EXPECT_EQ(record.draws[0].texture, Handle(*off));

    // And the push button keeps the base's messages.
    HandButtonSimple button = MakeSimple();
    button.AcceptMessage(Message("SetState", "1"));
    // The push button ignores SetState and answers GetState with an empty publisher.
    EXPECT_EQ(button.QueryState(Message("GetState")).getPublisher(), "");

    // Its alpha fades the picture.
    button.SetAlpha(0.5f);
    record.draws.clear();
    button.Draw(origin, 1.0f);
    ASSERT_EQ(record.draws.size(), 1u);
    // Half alpha comes out as about 128 of 255 in the drawn colour.
    EXPECT_NEAR(AlphaOf(record.draws[0]), 128, 1);
}

} // namespace
