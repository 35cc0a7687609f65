// The time bar on the recording device: the liquid's tint and height, the
// edge and the glint, and its bubbles, which burst into one splash at the
// surface or end silently below it.
#include "match3/time_bar.h"

#include "effects/particle_effect.h"
#include "engine/core/math_utils.h"
#include "tests/match3/display_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace displaytest {
namespace {

using TimeBarTest = TimeDisplayTest;

// ColourAt blends neighbouring colour keys linearly by height and clamps outside them. 40 lies
// halfway between the keys at 0 and 80, so it gets the 0.5 mix, while -10 and 600 clamp to the
// first and last colours.
TEST_F(TimeBarTest, TintMixesTheNeighbouringColourKeys)
{
    TimeBar bar(observer);
    struct Case {
        float height;
        Color colour;
    } cases[] = {
        { 0.0f, Color(238, 37, 0) },
        { 40.0f, LerpColor(Color(238, 37, 0), Color(205, 65, 3), 0.5f) },
        { 80.0f, Color(205, 65, 3) },
        { 120.0f, LerpColor(Color(205, 65, 3), Color(148, 255, 108), 0.5f) },
        { 300.0f, Color(148, 255, 108) },
        { -10.0f, Color(238, 37, 0) },
        { 600.0f, Color(148, 255, 108) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        EXPECT_EQ(bar.ColourAt(c.height), c.colour);
    }
    // Not simply one end or the other.
    EXPECT_NE(bar.ColourAt(40.0f), Color(238, 37, 0));
    EXPECT_NE(bar.ColourAt(40.0f), Color(205, 65, 3));
}

// Fill 0.505 of the 300-point picture gives h = 151.5. The liquid is drawn as two quads from the
// bottom at y 41: the 151 whole rows at full alpha, then one row for the fractional half at about
// half alpha (127). Their V coordinates end at 151 / 512 and 152 / 512 of the texture.
TEST_F(TimeBarTest, LiquidRisesFromItsBottomWithASmoothTopRow)
{
    LoadContent();
    TimeBar bar(observer);
    bar.spawnInterval = 1000.0f;
    const Platform::GfxTexture liquid = PictureHandle("Time");
    // "#Time" is 10 x 300 in a 16 x 512 texture: h = 151.5.
    TakeDraws();
    bar.Draw(0.505f);
    const std::vector<FakeGfxRecord::Draw> rows = WithTexture(TakeDraws(), liquid);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FLOAT_EQ(MinX(rows[0]), 762.0f);
    EXPECT_FLOAT_EQ(MinY(rows[0]), 41.0f);
    EXPECT_NEAR(MaxU(rows[0]), 10.0f / 16.0f, 1e-5f);
    EXPECT_NEAR(MaxV(rows[0]), 151.0f / 512.0f, 1e-5f);
    EXPECT_EQ(AlphaOf(rows[0]), 255);
    EXPECT_FLOAT_EQ(MinY(rows[1]), 41.0f + 151.0f);
    EXPECT_NEAR(MaxV(rows[1]), 152.0f / 512.0f, 1e-5f);
    EXPECT_NEAR(AlphaOf(rows[1]), 127, 1);

    // An empty bar and a field without a level draw no liquid.
    bar.Draw(0.0f);
    EXPECT_TRUE(WithTexture(TakeDraws(), liquid).empty());
    // TimeBarFill is the first argument over the second, clamped to 0..1. A zero second argument
    // gives 0, as 5 / 0 shows; 90 / 60 is held at 1.
    EXPECT_FLOAT_EQ(TimeBarFill(5.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(TimeBarFill(30.0f, 60.0f), 0.5f);
    EXPECT_FLOAT_EQ(TimeBarFill(90.0f, 60.0f), 1.0f);
}

// The edge is drawn at h + 23 in the tint of height h. The glint follows h but never goes below
// 30. Its alpha fades to 0 over the top 70 points: at h 280 it is 20 / 70 × 255 ≈ 72.
TEST_F(TimeBarTest, EdgeTakesTheTintAndTheGlintFadesNearTheTopButNeverSinksBelow30)
{
    LoadContent();
    TimeBar bar(observer);
    bar.spawnInterval = 1000.0f;
    const Platform::GfxTexture edge = PictureHandle("TimeSrez");
    const Platform::GfxTexture glint = PictureHandle("TimeSrezBlick");
    struct Case {
        float fill;
        float glintY;
        int glintAlpha;
    } cases[] = {
        { 0.0f, 30.0f, 255 }, // h 0: held at 30
        { 0.05f, 30.0f, 255 }, // h 15
        { 0.5f, 150.0f, 255 },
        { 280.0f / 300.0f, 280.0f, 72 }, // 20 points from the top: 20 / 70
        { 1.0f, 300.0f, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        TakeDraws();
        bar.Draw(c.fill);
        const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
        const float h = 300.0f * c.fill;
        const std::vector<FakeGfxRecord::Draw> edges = WithTexture(draws, edge);
        ASSERT_EQ(edges.size(), 1u);
        EXPECT_NEAR(MoveY(edges[0]), h + 23.0f, 1e-3f);
        EXPECT_EQ(RgbOf(edges[0]), RgbOf(bar.ColourAt(h)));
        const std::vector<FakeGfxRecord::Draw> glints = WithTexture(draws, glint);
        ASSERT_EQ(glints.size(), 1u);
        EXPECT_NEAR(MoveY(glints[0]), c.glintY, 1e-3f);
        EXPECT_NEAR(AlphaOf(glints[0]), c.glintAlpha, 1);
    }
}

// The rising bubble is at 85, then 90, which is still below the 91.2 surface, and is first drawn
// above it at 95. The draw there pops it, and the next update turns it into exactly one splash.
// The fading bubble reaches its lifetime on the first update and leaves without a splash.
TEST_F(TimeBarTest, BubbleAtTheSurfaceSplashesOnceAndOneThatLivesOutItsTimeEndsSilently)
{
    LoadContent();
    TimeBar bar(observer);
    bar.spawnInterval = 1000.0f;
    TimeBarBubble rising;
    rising.x = 775.0f;
    rising.y = 85.0f;
    rising.speed = 100.0f;
    rising.lifetime = 10.0f;
    TimeBarBubble fading = rising;
    fading.y = 50.0f;
    fading.speed = 1.0f;
    fading.age = 0.99f;
    fading.lifetime = 1.0f;
    bar.bubbles = { rising, fading };

    // The surface of fill 0.1 for the bubbles: 512 x 0.1 + 40 = 91.2.
    const float dt = 0.05f;
    for (int frame = 0; frame < 10; ++frame) {
        bar.Draw(0.1f);
        bar.Update(dt);
        observer.Update(dt);
    }
    EXPECT_TRUE(bar.bubbles.empty());
    ASSERT_EQ(bar.splashes.GetCount(), 1u);
    const ParticleEffect* splash = bar.lastSplash.Get();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->name, "TimeSplash");
    // Where the bubble was seen above the surface: 85 + 100 x 0.05 x 2.
    EXPECT_FLOAT_EQ(splash->posX, 775.0f);
    EXPECT_NEAR(splash->posY, 95.0f, 1e-3f);
    // The splash is tinted by the bar's colour at its height above the bar's base, which here is
    // 42 points below.
    const Color tint = bar.ColourAt(95.0f - 42.0f);
    EXPECT_NEAR(splash->emitters.at(0).colorFactor[0], tint.r / 255.0f, 1e-5f);
    EXPECT_NEAR(splash->emitters.at(0).colorFactor[1], tint.g / 255.0f, 1e-5f);
    EXPECT_NEAR(splash->emitters.at(0).colorFactor[2], tint.b / 255.0f, 1e-5f);

    // Clear removes the splashes. After the observer's next update, neither the list nor
    // lastSplash holds one.
    bar.Clear();
    observer.Update(dt);
    EXPECT_EQ(bar.splashes.GetCount(), 0u);
    EXPECT_EQ(bar.lastSplash.Get(), nullptr);
}

// SetBubbleSpeed gives bubbles already rising a fresh speed in [1, 2), whatever their old speed of
// 100. The factor is only stored, and it scales the speeds of bubbles spawned later.
TEST_F(TimeBarTest, NewSpeedsAreAbsoluteForRisingBubblesAndAFactorForNewOnes)
{
    TimeBar bar(observer);
    bar.spawnInterval = 1000.0f;
    TimeBarBubble bubble;
    bubble.speed = 100.0f;
    bubble.lifetime = 1.0f;
    bar.bubbles.assign(20, bubble);
    bar.SetBubbleSpeed(2.0f);
    EXPECT_FLOAT_EQ(bar.speedFactor, 2.0f);
    for (const TimeBarBubble& b : bar.bubbles) {
        EXPECT_GE(b.speed, 1.0f);
        EXPECT_LT(b.speed, 2.0f);
    }
    bar.bubbles.clear();
    // With both intervals at zero, each 0.06 s update spawns one bubble, so 20 updates give 20
    // bubbles. Each has a speed in [0.3 × 80, 2 × 80) and x in [773, 780).
    bar.spawnInterval = 0.0f;
    bar.maxInterval = 0.0f;
    // With no upper bound the next bubble comes within 0.05 s: one every
    // update of 0.06 s.
    for (int frame = 0; frame < 20; ++frame) {
        bar.Update(0.06f);
    }
    ASSERT_EQ(bar.bubbles.size(), 20u);
    for (const TimeBarBubble& b : bar.bubbles) {
        EXPECT_GE(b.speed, 0.3f * 80.0f);
        EXPECT_LT(b.speed, 2.0f * 80.0f);
        EXPECT_GE(b.x, 773.0f);
        EXPECT_LT(b.x, 780.0f);
    }
}

TEST_F(TimeBarTest, MissingPicturesDrawNothingOfTheirOwn)
{
    LoadContent({ "Time", "Bubble", "TimeSrez", "TimeSrezBlick", "TimeFix" });
    TimeBar bar(observer);
    // Building the bar logs four messages with these pictures.
    EXPECT_EQ(log.Take().size(), 4u);
    TimeBarBubble bubble;
    bubble.y = 45.0f;
    bubble.lifetime = 1.0f;
    bar.bubbles = { bubble };
    TakeDraws();
    // Neither a level time of 60 nor one of 0 draws anything of the bar's own here.
    DrawTimeBarPanel(bar, 30.0f, 60.0f, nullptr);
    DrawTimeBarPanel(bar, 30.0f, 0.0f, nullptr);
    EXPECT_TRUE(TakeDraws().empty());
    // A bar without "#Time" has no height: the bubble is above its surface.
    EXPECT_TRUE(bar.bubbles[0].popped);
}

} // namespace
} // namespace displaytest
