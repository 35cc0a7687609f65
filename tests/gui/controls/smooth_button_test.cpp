// The push button: what it posts, plays and shows at presses, releases and
// moves, how it reads its layer-file element, and how it is drawn.
#include "gui/controls/smooth_button.h"

#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "tests/gui/controls/controls_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using controlstest::ControlsDrawFixture;
using controlstest::ControlsFixture;
using controlstest::Lines;
using controlstest::TakeMessages;
using GUI::SmoothButton;

// "Play" at (100, 400) on the screen, 200 x 60, with four pictures.
class SmoothButtonTest : public ControlsFixture {
protected:
    // Four 200 x 60 pictures, one for each state name the default Make passes.
    void SetUp() override
    {
        ControlsFixture::SetUp();
        normal = pictures.Add("#N", 200, 60);
        active = pictures.Add("#A", 200, 60);
        pressed = pictures.Add("#P", 200, 60);
        deactive = pictures.Add("#D", 200, 60);
    }

    // Builds a button named "Play" from the given state attributes and text; its element y 200
    // appears on screen at 400, since the tests expect screen y to be 600 minus element y (100
    // gives 500, a missing y gives 600).
    SmoothButton* Make(const std::string& states = R"(normal="#N" active="#A" pressed="#P" deactive="#D")",
        const std::string& text = "Play")
    {
        return Build<SmoothButton>("<Button name=\"Play\"><position x=\"100\" y=\"200\"/><state " + states
                + "/><text>" + text + "</text></Button>",
            "Play");
    }
    // Lets every queued fade finish.
    void Settle(SmoothButton& button)
    {
        for (int i = 0; i < 10; ++i) {
            button.Update(1.0f);
        }
    }
    // Clears messages, played samples and cursor calls, so a check sees only what comes after.
    void TakeAll()
    {
        TakeMessages();
        samples.TakePlayed();
        cursor.Take();
    }

    // inside lies within 100..300 by 400..460; edge is the bottom-right corner; outside is clear
    // of the button.
    const Point inside { 150, 420 };
    const Point edge { 300, 460 };
    const Point outside { 10, 10 };
    RectangleTexture* normal = nullptr;
    RectangleTexture* active = nullptr;
    RectangleTexture* pressed = nullptr;
    RectangleTexture* deactive = nullptr;
};

TEST_F(SmoothButtonTest, PressesAndReleasesPostPlayAndShowTheCursor)
{
    struct Case {
        const char* what;
        bool enabled;
        bool pressInside;
        bool releaseInside;
        Lines messages;
        Lines played;
        Lines cursorCalls;
    } cases[] = {
        { "a click", true, true, true, { "Play down", "Play press" }, { "ButtonClick" }, { "pressed", "active" } },
        { "a release outside", true, true, false, { "Play down" }, { "ButtonClick" }, { "pressed" } },
        { "a press outside, a release inside", true, false, true, {}, { "MouseOverButton" },
            { "active", "active" } },
        { "a click on a switched-off button", false, true, true, { "Play press" }, {},
            { "pressed", "normal", "active", "normal" } },
        { "a switched-off button left before the release", false, true, false, {}, {}, { "pressed", "normal" } },
    };
    // A click posts "Play down" at the press and "Play press" at a release inside, with one
    // ButtonClick and cursors pressed then active; a release outside drops "Play press"; a press
    // outside posts nothing and the move in plays MouseOverButton; a switched-off button plays
    // nothing and posts no "Play down", yet a release inside still posts "Play press".
    for (const Case& c : cases) {
        SmoothButton* button = Make();
        ASSERT_NE(button, nullptr);
        // Active with 1 switches the button on and with 0 off.
        button->AcceptMessage(Message("Active", c.enabled ? 1 : 0));
        const Point press = c.pressInside ? inside : outside;
        const Point release = c.releaseInside ? inside : outside;
        // The move to the press point comes first and its sound and cursor are cleared, so each
        // case checks only the press, an optional move and the release.
        TheLayer().MouseMove(press);
        TakeAll();

        TheLayer().MouseDown(press);
        // A release at the press point needs no move.
        if (release != press) {
            TheLayer().MouseMove(release);
        }
        TheLayer().MouseUp(release);

        EXPECT_EQ(TakeMessages(), c.messages) << c.what;
        EXPECT_EQ(samples.TakePlayed(), c.played) << c.what;
        EXPECT_EQ(cursor.Take(), c.cursorCalls) << c.what;
        // Every case ends released, whether the release lands inside or outside.
        EXPECT_FALSE(button->IsPressed()) << c.what;
    }
}

TEST_F(SmoothButtonTest, TheHitRectangleIncludesItsEdgesAndASecondPressIsNoSecondDown)
{
    SmoothButton* button = Make();
    // edge is the corner (300, 460), so the hit rectangle's right and bottom edges count; one
    // point further right misses.
    EXPECT_TRUE(TheLayer().MouseDown(edge));
    // The second press is still taken, yet posts no second "down" and plays no second click.
    EXPECT_TRUE(TheLayer().MouseDown(edge));
    EXPECT_FALSE(TheLayer().MouseDown(Point(edge.x + 1, edge.y)));
    EXPECT_EQ(TakeMessages(), Lines { "Play down" });
    EXPECT_EQ(samples.TakePlayed(), Lines { "ButtonClick" });
    EXPECT_TRUE(button->IsPressed());
}

TEST_F(SmoothButtonTest, TheHoverSampleSoundsOnEnteringAButtonWithAnActivePicture)
{
    SmoothButton* withActive = Make();
    // Only the two moves from outside to inside enter the button; inside to edge stays within it.
    for (const Point& p : { outside, inside, edge, outside, inside }) {
        TheLayer().MouseMove(p);
    }
    EXPECT_EQ(samples.TakePlayed(), (Lines { "MouseOverButton", "MouseOverButton" }));
    ASSERT_NE(withActive, nullptr);

    // A button with no active picture plays no hover sample when entered.
    Make(R"(normal="#N" pressed="#P")");
    TheLayer().MouseMove(outside);
    TheLayer().MouseMove(inside);
    EXPECT_TRUE(samples.TakePlayed().empty());
}

// The pictures, fonts and scales of the queued fades, as
// "<picture>/<font>/<scale>".
std::string Looks(const SmoothButton& button, const std::map<const RectangleTexture*, std::string>& names)
{
    // Each pending state as picture name, font and caption scale in whole percent rounded half up,
    // so 0.97 gives 97; names.at throws on a texture it lacks.
    std::string looks;
    for (const StateImage::State& state : button.GetStateImage().GetPending()) {
        looks += (looks.empty() ? "" : " ") + names.at(state.texture) + "/" + state.fontName + "/"
            + std::to_string(static_cast<int>(state.captionScale * 100.0f + 0.5f));
    }
    return looks;
}

TEST_F(SmoothButtonTest, AClickShowsPressedThenNormalThenActive)
{
    const std::map<const RectangleTexture*, std::string> names
        = { { normal, "N" }, { active, "A" }, { pressed, "P" }, { deactive, "D" } };
    SmoothButton* button = Make();
    // Before any move the shown state uses the normal font.
    EXPECT_EQ(button->GetStateImage().GetCurrent().fontName, "ButtonNormal");
    TheLayer().MouseMove(inside);
    // Hovering queues the active picture in the active font at full scale.
    EXPECT_EQ(Looks(*button, names), "A/ButtonActive/100");
    Settle(*button);

    TheLayer().MouseDown(inside);
    // Pressing queues the pressed picture in ButtonPress with the caption at 97 %.
    EXPECT_EQ(Looks(*button, names), "P/ButtonPress/97");
    TheLayer().MouseUp(inside);
    // Releasing inside queues two more fades behind the pressed one: the normal picture, still in
    // the active font, then the active picture.
    EXPECT_EQ(Looks(*button, names), "P/ButtonPress/97 N/ButtonActive/100 A/ButtonActive/100");
    for (const StateImage::State& state : button->GetStateImage().GetPending()) {
        EXPECT_EQ(state.captionText, "Play");
        EXPECT_EQ(state.captionColor, Color::White());
        // Every queued fade keeps the text, white colour and a caption centred at (100, 30), half
        // of 200 x 60.
        EXPECT_EQ(state.captionOffset, Point(100, 30));
    }
    Settle(*button);
    // Settled, the queue has run through to the active picture.
    EXPECT_EQ(button->GetStateImage().GetCurrent().texture, active);

    // Leaving: the normal picture in the normal font.
    TheLayer().MouseMove(outside);
    EXPECT_EQ(Looks(*button, names), "N/ButtonNormal/100");
}

TEST_F(SmoothButtonTest, TheActiveMessageShowsAtTheNextMoveAndTheSwitchedOffLookUsesTheNormalFont)
{
    const std::map<const RectangleTexture*, std::string> names
        = { { normal, "N" }, { active, "A" }, { pressed, "P" }, { deactive, "D" } };
    SmoothButton* button = Make();
    // Switching off queues nothing at once; the look changes only at the next move.
    button->AcceptMessage(Message("Active", 0));
    EXPECT_FALSE(button->IsEnabled());
    EXPECT_EQ(Looks(*button, names), "");
    TheLayer().MouseMove(outside);
    // The switched-off picture is queued in ButtonNormal although the deactive font is
    // ButtonNormalBW.
    EXPECT_EQ(Looks(*button, names), "D/ButtonNormal/100");
    EXPECT_EQ(button->GetDeactiveFont(), "ButtonNormalBW");

    Settle(*button);
    // Active -1 also leaves the button switched off, and a message of another name changes
    // nothing.
    button->AcceptMessage(Message("Active", -1));
    EXPECT_FALSE(button->IsEnabled());
    button->AcceptMessage(Message("Other", 1));
    EXPECT_FALSE(button->IsEnabled());
    button->AcceptMessage(Message("Active", 1));
    EXPECT_TRUE(button->IsEnabled());
    // Switching on likewise queues nothing until the move, which brings the normal picture in the
    // normal font.
    EXPECT_EQ(Looks(*button, names), "");
    TheLayer().MouseMove(outside);
    EXPECT_EQ(Looks(*button, names), "N/ButtonNormal/100");
}

TEST_F(SmoothButtonTest, WithoutATextTheFadesHaveNoCaptionAndMissingPicturesAreSkipped)
{
    // No text and an unknown pressed picture name: no caption, and the pressed texture stays null.
    SmoothButton* button = Make(R"(normal="#N" pressed="#Nope")", "");
    EXPECT_FALSE(button->GetStateImage().GetCurrent().hasCaption);
    EXPECT_EQ(button->GetPressedTexture(), nullptr);
    TheLayer().MouseMove(inside); // no active picture
    TheLayer().MouseDown(inside); // no pressed picture
    // With no active or pressed picture neither hover nor press queues a fade, but the press still
    // posts "Play down".
    EXPECT_TRUE(button->GetStateImage().GetPending().empty());
    EXPECT_EQ(TakeMessages(), Lines { "Play down" });
    TheLayer().MouseMove(outside);
    TheLayer().MouseUp(outside);
    // Leaving and releasing outside queue nothing either, as the normal picture is already shown.
    EXPECT_TRUE(button->GetStateImage().GetPending().empty());
}

TEST_F(SmoothButtonTest, ChildrenAreReadInOrderAndALaterOneOverridesAnEarlierOne)
{
    pictures.Add("#W100", 100, 40);
    pictures.Add("#W110", 110, 44);
    pictures.Add("#W120", 120, 50);
    // rect is the expected screen rectangle, captionOffset the caption point and orientation the
    // turn count; a turn swaps width and height but leaves the caption offset at (50, 20).
    struct Case {
        const char* children;
        Rect rect;
        Point captionOffset;
        int orientation;
    } cases[] = {
        { R"(<position x="10" y="100"/>)", Rect(10, 500, 0, 0), Point(0, 0), 0 },
        { R"(<position x="abc"/>)", Rect(0, 600, 0, 0), Point(0, 0), 0 },
        { R"(<state normal="#W100"/>)", Rect(0, 0, 100, 40), Point(50, 20), 0 },
        { R"(<state normal="#W100" pressed="#W120" active="#W110"/>)", Rect(0, 0, 120, 50), Point(60, 25), 0 },
        { R"(<state normal="#W100" active="#W110"/>)", Rect(0, 0, 110, 44), Point(55, 22), 0 },
        { R"(<state normal="#W100" pressed="#Nope"/>)", Rect(0, 0, 100, 40), Point(50, 20), 0 },
        { R"(<textPosition><at x="5" y="6"/></textPosition><state normal="#W100"/>)", Rect(0, 0, 100, 40),
            Point(50, 20), 0 },
        { R"(<state normal="#W100"/><textPosition><at x="5" y="6"/></textPosition>)", Rect(0, 0, 100, 40),
            Point(5, 6), 0 },
        { R"(<state normal="#W100"/><textPosition/>)", Rect(0, 0, 100, 40), Point(50, 20), 0 },
        { R"(<textPosition><at x="5" y="6"/></textPosition><rectangle x="7" y="8" width="30" height="10"/>)",
            Rect(0, 0, 30, 10), Point(15, 5), 0 },
        { R"(<state normal="#W100"/><rectangle width="300" height="80"/>)", Rect(0, 0, 300, 80), Point(150, 40),
            0 },
        { R"(<rectangle width="300" height="80"/><state normal="#W100"/>)", Rect(0, 0, 100, 40), Point(50, 20),
            0 },
        { R"(<state normal="#W100"/><position x="10" y="100"/>)", Rect(10, 500, 100, 40), Point(50, 20), 0 },
        { R"(<position x="10" y="100"/><state normal="#W100"/>)", Rect(10, 500, 100, 40), Point(50, 20), 0 },
        { R"(<state normal="#W100"/><orient angle="90"/>)", Rect(0, 0, 40, 100), Point(50, 20), 1 },
        { R"(<orient angle="270"/><state normal="#W100"/>)", Rect(0, 0, 40, 100), Point(50, 20), 3 },
        { R"(<state normal="#W100"/><orient angle="180"/>)", Rect(0, 0, 100, 40), Point(50, 20), 2 },
        { R"(<state normal="#W100"/><orient angle="90"/><orient angle="45"/>)", Rect(0, 0, 40, 100),
            Point(50, 20), 1 },
        { R"(<state normal="#W100"/><orient/>)", Rect(0, 0, 100, 40), Point(50, 20), 0 },
    };
    // Position gives y as 600 minus y and an unreadable x as 0; with W120 pressed and W110 active
    // the size is 120 x 50, with W110 active only 110 x 44, and an unknown pressed name leaves 100
    // x 40; the caption centres unless a later textPosition sets it; a rectangle child after state
    // sets the size, ignoring its x and y, one before is overridden; 90, 180 and 270 give 1, 2 and
    // 3, 45 after 90 keeps 1, no angle gives 0.
    for (const Case& c : cases) {
        SmoothButton* button = Build<SmoothButton>(std::string("<Button name=\"B\">") + c.children + "</Button>", "B");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetRect(), c.rect) << c.children;
        // The position is the rectangle's corner.
        EXPECT_EQ(button->GetPosition(), Point(c.rect.x, c.rect.y)) << c.children;
        EXPECT_EQ(button->GetCaptionOffset(), c.captionOffset) << c.children;
        EXPECT_EQ(button->GetOrientation(), c.orientation) << c.children;
    }
}

TEST_F(SmoothButtonTest, FontsTextAndPositionComeFromTheElement)
{
    texts.AddString("PlayText", "Play the game");
    // The two font children merge: the first sets normal and deactive, the second active, and the
    // pressed font keeps its default; the text is looked up as the string PlayText.
    SmoothButton* button = Build<SmoothButton>(R"(<Button name="B">
            <font normal="N1" deactive="D1"/>
            <font active="A2"/>
            <text>#PlayText</text>
            <position x="10" y="100"/>
            <state normal="#N"/>
        </Button>)",
        "B");
    EXPECT_EQ(button->GetNormalFont(), "N1");
    EXPECT_EQ(button->GetActiveFont(), "A2");
    EXPECT_EQ(button->GetPressedFont(), "ButtonPress");
    EXPECT_EQ(button->GetDeactiveFont(), "D1");
    EXPECT_EQ(button->GetText(), "Play the game");
    EXPECT_EQ(button->GetRelativePosition(), Point(10, 500));
    const StateImage::State& shown = button->GetStateImage().GetCurrent();
    EXPECT_TRUE(shown.hasCaption);
    EXPECT_EQ(shown.texture, normal);
    EXPECT_EQ(shown.captionText, "Play the game");
    EXPECT_EQ(shown.fontName, "N1");
    // The caption centres on the 200 x 60 #N picture.
    EXPECT_EQ(shown.captionOffset, Point(100, 30));
    EXPECT_FLOAT_EQ(shown.captionScale, 1.0f);
    EXPECT_EQ(shown.captionColor, Color::White());

    // A button is never dragged.
    TheLayer().MouseDown(Point(20, 510));
    TheLayer().MouseMove(Point(60, 540));
    EXPECT_EQ(button->GetPosition(), Point(10, 500));
}

class SmoothButtonDrawTest : public ControlsDrawFixture {};

TEST_F(SmoothButtonDrawTest, TheWidgetColourGivesOnlyTheAlphaOfThePicture)
{
    RectangleTexture* normal = pictures.Add("#N", 64, 32);
    SmoothButton* button
        = Build<SmoothButton>(R"(<Button name="B"><position x="5" y="100"/><state normal="#N"/></Button>)", "B");
    // Only the alpha 128 reaches the vertices, as 0x80 over white; the widget colour's red, green
    // and blue are dropped.
    button->setColor(Color(10, 20, 30, 128));
    record.draws.clear();
    TheLayer().Draw();
    ASSERT_EQ(record.draws.size(), 1u);
    EXPECT_EQ(record.draws[0].texture, Handle(*normal));
    EXPECT_EQ(record.draws[0].vertices[0].color, 0x80FFFFFFu);
    // The first vertex sits at the position (5, 100) with y shown at 500.
    EXPECT_EQ(record.draws[0].vertices[0].x, 5.0f);
    EXPECT_EQ(record.draws[0].vertices[0].y, 500.0f);
}

} // namespace
