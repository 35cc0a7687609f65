// The cross-fading picture of a button state: its queue of fades, their
// timing and how a fade is drawn.
#include "gui/controls/state_image.h"

#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "tests/gui/controls/controls_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using controlstest::ControlsDrawFixture;

// Three pictures the queue tells apart; the queue compares only pointers.
class StateImageQueueTest : public ::testing::Test {
protected:
    // Maps 'A', 'B' and 'C' to the three member textures; any other letter, such as '0', gives
    // null.
    RectangleTexture* Texture(char name)
    {
        switch (name) {
        case 'A':
            return &a;
        case 'B':
            return &b;
        case 'C':
            return &c;
        default:
            return nullptr;
        }
    }
    // The inverse of Texture; null or any other pointer gives '0'.
    char Name(const RectangleTexture* texture) const
    {
        return texture == &a ? 'A' : texture == &b ? 'B' : texture == &c ? 'C' : '0';
    }
    // The letters of the queued textures, oldest first.
    std::string Pending(const StateImage& image) const
    {
        std::string names;
        for (const StateImage::State& state : image.GetPending()) {
            names += Name(state.texture);
        }
        return names;
    }

    RectangleTexture a;
    RectangleTexture b;
    RectangleTexture c;
};

TEST_F(StateImageQueueTest, RequestsLeaveAQueueThatNeverHoldsATextureTwice)
{
    struct Case {
        const char* what;
        const char* requests; // '0' asks for a null texture
        const char* pending;
    } cases[] = {
        { "the shown texture with nothing queued", "A", "" },
        { "a new texture", "B", "B" },
        { "oldest first", "BC", "BC" },
        { "a queued texture again drops it and all after it", "BCB", "B" },
        { "the last queued texture again", "BCC", "BC" },
        { "the shown texture while a fade waits", "BA", "BA" },
        { "in and out again", "BAB", "B" },
        { "in and out many times", "BABABABABABABA", "BA" },
        { "a null texture", "0", "" },
        { "a null texture behind a fade", "B0", "B" },
    };
    // A stays shown throughout; asking again for a queued texture cuts the queue back to that
    // entry, so BCB leaves B and BCC leaves BC; A counts as new once something waits, so BA stays
    // and BAB returns to B; a null request is ignored.
    for (const Case& c : cases) {
        StateImage image(&a);
        for (const char* r = c.requests; *r != '\0'; ++r) {
            image.FadeTo(Texture(*r));
        }
        EXPECT_EQ(Pending(image), c.pending) << c.what;
        // No Update runs, so A is still shown in every case.
        EXPECT_EQ(image.GetCurrent().texture, &a) << c.what;
    }
}

TEST_F(StateImageQueueTest, CaptionsAreNeverComparedOnlyTextures)
{
    StateImage::State shown;
    shown.texture = &a;
    shown.captionText = "Play";
    StateImage image(shown);
    // A non-empty caption text alone makes the state count as captioned.
    EXPECT_TRUE(image.GetCurrent().hasCaption);

    // Another caption on the shown texture, nothing queued: nothing changes.
    image.FadeTo(&a, "Quit", "ButtonActive", Point(1, 2), 1.0f, Color());
    EXPECT_EQ(Pending(image), "");

    // A queued texture asked again takes the newer caption.
    image.FadeTo(&b, "first", "ButtonPress", Point(0, 0), 0.97f, Color());
    // The second request for B updates the queued entry instead of adding one.
    image.FadeTo(&b, "second", "ButtonActive", Point(5, 6), 1.0f, Color(1, 2, 3, 4));
    ASSERT_EQ(Pending(image), "B");
    const StateImage::State& queued = image.GetPending().front();
    EXPECT_TRUE(queued.hasCaption);
    EXPECT_EQ(queued.captionText, "second");
    EXPECT_EQ(queued.fontName, "ButtonActive");
    EXPECT_EQ(queued.captionOffset, Point(5, 6));

    // The plain form queues a state without a caption.
    image.FadeTo(&c);
    // c is queued behind B without a caption.
    EXPECT_FALSE(image.GetPending().back().hasCaption);
}

TEST_F(StateImageQueueTest, SetImmediateShowsThePictureAtOnceAndForgetsTheQueue)
{
    StateImage::State shown;
    shown.texture = &a;
    StateImage image(shown);
    image.FadeTo(&b);
    image.FadeTo(&c);
    // Part of the first fade has run when SetImmediate comes.
    image.Update(0.05f);
    image.SetImmediate(&b);
    EXPECT_EQ(Pending(image), "");
    EXPECT_EQ(image.GetCurrent().texture, &b);
    EXPECT_FALSE(image.GetCurrent().hasCaption);
    // The blend is back at 1, as when no fade runs.
    EXPECT_FLOAT_EQ(image.GetBlend(), 1.0f);
}

TEST_F(StateImageQueueTest, AFadeLastsASeventhOfASecondAtTheDefaultSpeed)
{
    StateImage image(&a);
    image.Update(0.5f); // nothing queued: nothing to advance
    EXPECT_FLOAT_EQ(image.GetBlend(), 1.0f);

    image.FadeTo(&b);
    // A seventh of a second is about 0.1429 s: 0.14 falls short and the extra 0.003 completes the
    // fade.
    image.Update(0.07f);
    image.Update(0.07f);
    EXPECT_EQ(Pending(image), "B") << "0.14 s is not yet a seventh";
    EXPECT_EQ(image.GetCurrent().texture, &a);
    image.Update(0.003f);
    EXPECT_EQ(Pending(image), "");
    EXPECT_EQ(image.GetCurrent().texture, &b);
    EXPECT_FLOAT_EQ(image.GetBlend(), 1.0f);
}

TEST_F(StateImageQueueTest, QueuedFadesRunOneAfterAnother)
{
    const float frame = 1.0f / 60.0f;
    // Updates at 60 frames a second until the queue empties, capped at 1000 frames, and records
    // each newly shown texture.
    auto framesUntilDone = [&](StateImage& image, std::string& shown) {
        int frames = 0;
        while (!image.GetPending().empty() && frames < 1000) {
            image.Update(frame);
            ++frames;
            if (shown.back() != Name(image.GetCurrent().texture)) {
                shown += Name(image.GetCurrent().texture);
            }
        }
        return frames;
    };
    StateImage one(&a);
    one.FadeTo(&b);
    std::string shownByOne = "A";
    const int single = framesUntilDone(one, shownByOne);

    StateImage three(&a);
    three.FadeTo(&b);
    three.FadeTo(&c);
    three.FadeTo(&a);
    std::string shownByThree = "A";
    // The fades run one after another, each the length of a single fade, so three take three times
    // the frames and show B, C, then A.
    EXPECT_EQ(framesUntilDone(three, shownByThree), 3 * single);
    EXPECT_EQ(shownByThree, "ABCA");
}

TEST_F(StateImageQueueTest, TheSpeedFormSetsTheFadesPerSecond)
{
    StateImage image(&a, 2.0f);
    image.FadeTo(&b);
    // At 2 fades a second a quarter second is half a fade.
    image.Update(0.25f);
    EXPECT_FLOAT_EQ(image.GetBlend(), 0.5f);
    image.Update(0.25f);
    EXPECT_EQ(image.GetCurrent().texture, &b);
}

// Drawing: which picture is drawn at which alpha, in which order.
class StateImageDrawTest : public ControlsDrawFixture {};

TEST_F(StateImageDrawTest, TheLowerPictureStaysOpaqueAndOnlyTheUpperOneFades)
{
    RectangleTexture* from = pictures.Add("#From", 16, 16);
    RectangleTexture* to = pictures.Add("#To", 16, 16);
    // At 1 fade a second the blend equals the elapsed time; up to 0.5 the old picture lies below
    // at full image alpha and the new one over it at blend x 255 truncated, 0.25 giving 63; past
    // 0.5 the new one goes below and the old fades over it at (1 - blend) x 255; image alpha 0.5
    // halves both, 0.5 x 0.25 x 255 = 31.875 drawn as 31.
    struct Case {
        float imageAlpha;
        float elapsed; // at 1 fade a second
        bool fromBelow;
        int lowerAlpha;
        int upperAlpha;
    } cases[] = {
        { 1.0f, 0.0f, true, 255, 0 },
        { 1.0f, 0.25f, true, 255, 63 },
        { 1.0f, 0.5f, true, 255, 127 }, // blend 0.5: still the old one below
        { 1.0f, 0.75f, false, 255, 63 },
        { 0.5f, 0.25f, true, 127, 31 },
        { 0.5f, 0.75f, false, 127, 31 },
    };
    for (const Case& c : cases) {
        StateImage image(from, 1.0f);
        image.FadeTo(to);
        image.Update(c.elapsed);
        // The alpha is set after the update, just before drawing.
        image.SetAlpha(c.imageAlpha);
        record.draws.clear();
        image.Draw(Point(10, 20));
        ASSERT_EQ(record.draws.size(), 2u);
        EXPECT_EQ(record.draws[0].texture, Handle(c.fromBelow ? *from : *to)) << c.elapsed;
        EXPECT_EQ(record.draws[1].texture, Handle(c.fromBelow ? *to : *from)) << c.elapsed;
        EXPECT_EQ(AlphaOf(record.draws[0]), c.lowerAlpha) << c.elapsed;
        EXPECT_EQ(AlphaOf(record.draws[1]), c.upperAlpha) << c.elapsed;
        EXPECT_EQ(record.draws[0].vertices[0].x, 10.0f);
        EXPECT_EQ(record.draws[0].vertices[0].y, 20.0f);
    }
    // After all the draws the alpha stack stands at depth 1.
    EXPECT_EQ(g_renderDevice.GetAlphaStackDepth(), 1u);
}

TEST_F(StateImageDrawTest, ACaptionIsPrintedOverItsPictureAndFadesWithIt)
{
    // The captions need a font; both states name it "test".
    AddTestFont();
    RectangleTexture* from = pictures.Add("#From", 16, 16);
    RectangleTexture* to = pictures.Add("#To", 16, 16);
    StateImage::State shown;
    shown.texture = from;
    shown.captionText = "a";
    shown.fontName = "test";
    StateImage image(shown);

    // Nothing queued: the picture, then its caption, both at the image's alpha.
    record.draws.clear();
    image.Draw(Point(0, 0));
    ASSERT_EQ(record.draws.size(), 2u);
    EXPECT_EQ(record.draws[0].texture, Handle(*from));
    EXPECT_NE(record.draws[1].texture, Handle(*from));
    EXPECT_EQ(AlphaOf(record.draws[1]), 255);

    // A quarter into a fade to a captioned picture: both captions print, the
    // upper one no stronger than its picture.
    image.FadeTo(to, "b", "test", Point(0, 0), 1.0f, Color());
    // Dividing by the default speed makes the time a quarter of a fade whatever that speed is.
    image.Update(0.25f / StateImage::kDefaultFadeSpeed);
    record.draws.clear();
    image.Draw(Point(0, 0));
    // Four draws: old picture, its caption, new picture, its caption.
    ASSERT_EQ(record.draws.size(), 4u);
    EXPECT_EQ(record.draws[0].texture, Handle(*from));
    EXPECT_EQ(AlphaOf(record.draws[1]), 255);
    EXPECT_EQ(record.draws[2].texture, Handle(*to));
    const int upperPicture = AlphaOf(record.draws[2]);
    EXPECT_NEAR(upperPicture, 63, 1);
    EXPECT_GT(AlphaOf(record.draws[3]), 0);
    // The new caption fades in but stays no stronger than its picture's alpha of about 63.
    EXPECT_LE(AlphaOf(record.draws[3]), upperPicture);
    EXPECT_EQ(g_renderDevice.GetAlphaStackDepth(), 1u);
    // After drawing the alpha stack is at depth 1 and the colour stack is empty.
    EXPECT_EQ(g_renderDevice.GetColorStackDepth(), 0u);
}

} // namespace
