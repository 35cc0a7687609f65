// The values the field's drawing computes from its state: the sun's
// sectors, the score text, the slot glow, the tiles' flip and the creeping
// hint dots.
#include "match3/field_drawing.h"

#include "tests/match3/display_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

TEST(FieldDrawingTest, SunSectorsFillInTurnAndTheLastOnAScaleOf100)
{
    struct Case {
        float energy;
        std::array<int, 7> values;
    } cases[] = {
        { 0.0f, { 0, 0, 0, 0, 0, 0, 0 } },
        { 0.5f, { 255, 255, 255, 127, 0, 0, 0 } }, // 3.5 sectors
        { 0.95f, { 255, 255, 255, 255, 255, 255, 65 } }, // int((6.65 - 6) x 100)
        { 6.0f / 7.0f, { 255, 255, 255, 255, 255, 255, 0 } },
        { 1.0f, { 255, 255, 255, 255, 255, 255, 255 } },
        { 1.5f, { 255, 255, 255, 255, 255, 255, 255 } },
        { -0.5f, { 0, 0, 0, 0, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.energy);
        EXPECT_EQ(SunSectorValues(c.energy), c.values);
    }
}

TEST(FieldDrawingTest, ScoreTextCutsTheThousandsOfLongScores)
{
    EXPECT_EQ(ScoreText(12345678.0f), "12345K");
    EXPECT_EQ(ScoreText(1234567.0f), "1234567");
    EXPECT_EQ(ScoreText(99.9f), "99");
}

using ScoreDrawTest = displaytest::DisplayTest;

TEST_F(ScoreDrawTest, ScoreIsPrintedRightAlignedAt185)
{
    LoadContent();
    g_renderDevice.BindFont(displaytest::kScoreFont);
    const Platform::GfxTexture font = g_renderDevice.GetLastBoundTexture();
    struct Case {
        float score;
        int glyphs;
    } cases[] = { { 12345678.0f, 6 }, { 1234567.0f, 7 }, { 0.0f, 1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        TakeDraws();
        DrawScore(c.score);
        const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].texture, font);
        EXPECT_EQ(GlyphsOf(draws[0]), c.glyphs);
        EXPECT_NEAR(MoveX(draws[0]) + displaytest::kGlyphAdvance * c.glyphs, 185.0f, 1.0f);
    }
}

TEST_F(ScoreDrawTest, NoScoreWithoutItsFont)
{
    LoadContent({ displaytest::kScoreFont });
    TakeDraws();
    DrawScore(100.0f);
    EXPECT_TRUE(TakeDraws().empty());
}

TEST(FieldDrawingTest, TilesFlipInByTheirAppearValue)
{
    struct Case {
        int appear;
        float alpha;
        float angleX;
        float angleY;
        float angleZ;
        float size;
    } cases[] = {
        { 0, 0.0f, 90.0f, -170.0f, -100.0f, 60.0f }, // edge-on
        { 25, 0.5f, 90.0f * 230.0f / 255.0f, -170.0f * 230.0f / 255.0f, -100.0f * 230.0f / 255.0f,
            40.0f + 20.0f * 230.0f / 255.0f },
        { 50, 1.0f, 90.0f * 205.0f / 255.0f, -170.0f * 205.0f / 255.0f, -100.0f * 205.0f / 255.0f,
            40.0f + 20.0f * 205.0f / 255.0f },
        { 255, 1.0f, 0.0f, 0.0f, 0.0f, 40.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appear);
        const TileFlip flip = TileFlipAt(c.appear);
        EXPECT_NEAR(flip.alpha, c.alpha, 1e-5f);
        EXPECT_NEAR(flip.angleX, c.angleX, 1e-3f);
        EXPECT_NEAR(flip.angleY, c.angleY, 1e-3f);
        EXPECT_NEAR(flip.angleZ, c.angleZ, 1e-3f);
        EXPECT_NEAR(flip.size, c.size, 1e-3f);
    }
    // The 440-point picture inside its 512 texture.
    const UVRect last = BackgroundTileUV(10, 10);
    EXPECT_FLOAT_EQ(last.u0, 400.0f / 512.0f);
    EXPECT_FLOAT_EQ(last.u1, 440.0f / 512.0f);
    EXPECT_FLOAT_EQ(last.v1, 440.0f / 512.0f);
}

TEST(FieldDrawingTest, SlotGlowPulsesBetweenItsBounds)
{
    EXPECT_NEAR(SlotGlowScale(0.0f), 128.0f / 256.0f * 0.25f + 0.6f, 1e-6f);
    // sin(5 t + pi) is -1 at t = pi / 10 and 1 at t = 3 pi / 10; the pulse
    // is truncated to whole steps of 1/256.
    const float step = 0.25f / 256.0f;
    EXPECT_NEAR(SlotGlowScale(3.14159265f / 10.0f), 1.0f / 256.0f * 0.25f + 0.6f, step + 1e-6f);
    EXPECT_NEAR(SlotGlowScale(3.0f * 3.14159265f / 10.0f), 255.0f / 256.0f * 0.25f + 0.6f, step + 1e-6f);
    EXPECT_LT(SlotGlowScale(3.14159265f / 10.0f), 0.602f);
    EXPECT_GT(SlotGlowScale(3.0f * 3.14159265f / 10.0f), 0.847f);
}

TEST(FieldDrawingTest, HintDotsCreepAroundTheOutlineOfThePair)
{
    // A horizontal pair from (40, 80): the upright sides are 1/6 of the
    // walk each, the flat ones 1/3.
    std::vector<FPoint> dots = HintDotCentres(Point(40, 80), true, 0.0f);
    ASSERT_EQ(dots.size(), 20u);
    struct Dot {
        size_t k;
        FPoint at;
    } horizontal[] = {
        { 0, FPoint(40.0f, 80.0f) },
        { 2, FPoint(40.0f, 104.0f) }, // 0.1 of the walk: up the left side
        { 4, FPoint(48.0f, 120.0f) }, // 0.2: along the top
        { 12, FPoint(120.0f, 96.0f) }, // 0.6: down the right side
        { 19, FPoint(52.0f, 80.0f) }, // 0.95: back along the bottom
    };
    for (const Dot& d : horizontal) {
        SCOPED_TRACE(d.k);
        EXPECT_NEAR(dots[d.k].x, d.at.x, 1e-3f);
        EXPECT_NEAR(dots[d.k].y, d.at.y, 1e-3f);
    }
    // Half a second later every dot has moved on by half a spacing.
    dots = HintDotCentres(Point(40, 80), true, 7.5f);
    ASSERT_EQ(dots.size(), 20u);
    EXPECT_NEAR(dots[0].y, 80.0f + 40.0f * 0.025f * 6.0f, 1e-3f);
    // A vertical pair: the upright sides are 1/3 of the walk.
    dots = HintDotCentres(Point(0, 0), false, 0.0f);
    ASSERT_EQ(dots.size(), 20u);
    EXPECT_NEAR(dots[4].x, 0.0f, 1e-3f);
    EXPECT_NEAR(dots[4].y, 48.0f, 1e-3f);
    EXPECT_NEAR(dots[8].x, 16.0f, 1e-3f); // 0.4: along the top
    EXPECT_NEAR(dots[8].y, 80.0f, 1e-3f);
}

} // namespace
