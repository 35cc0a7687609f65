// The day of the country backgrounds: the hour-keyed colours, the sky's
// bands, the sun and the moon, the day colour and the wall clock.
#include "countries/day_clock.h"
#include "countries/day_keys.h"
#include "countries/sky.h"
#include "countries/sun_glow.h"
#include "countries/background_file.h"
#include "tests/countries/country_test_support.h"

#include "engine/render/render_device.h"

#include <gtest/gtest.h>

#include <cmath>

#include <tinyxml2.h>

namespace Country {
namespace {

// Each case gives the hour, the number of entries, and the two entries it expects to lie between,
// with the fraction towards the second. Nine entries lie 24 / 8 = 3 hours apart, so 4.5 h gives i
// 1, j 2 and f 0.5. Three entries lie 12 hours apart, so 18 h gives 1.5.
TEST(HourKeysTest, EntriesSpreadEvenlyOverTheDay)
{
    struct Case {
        float hour;
        int entries;
        int i;
        int j;
        // The weight of entry j at this hour: 0 means the colour is entry i's own.
        float f;
    };
    const Case cases[] = {
        { 4.5f, 9, 1, 2, 0.5f }, // one entry every three hours
        { 24.0f, 9, 8, 0, 0.0f }, // the last entry, towards the first
        { 0.0f, 9, 0, 1, 0.0f },
        { 30.0f, 9, 8, 0, 0.0f }, // clamped to 24
        { -2.0f, 9, 0, 1, 0.0f }, // clamped to 0
        { 12.0f, 3, 1, 2, 0.0f },
        { 18.0f, 3, 1, 2, 0.5f },
        { 12.0f, 1, 0, 0, 0.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hour << " h, " << c.entries << " entries");
        // At 24 h, j wraps back to entry 0 instead of running past the last entry. With one entry,
        // both i and j are 0.
        const HourPosition at = LocateHour(c.hour, c.entries);
        EXPECT_EQ(at.i, c.i);
        EXPECT_EQ(at.j, c.j);
        EXPECT_FLOAT_EQ(at.f, c.f);
    }
}

TEST(HourKeysTest, BlendsTheNamedKeysAndClampsWhatTheListNames)
{
    // Keys 1 and 2 differ in every channel, so a halfway blend shows up in each channel, alpha
    // included.
    const std::vector<Color> keys = { Color(0, 0, 0, 0), Color(100, 200, 40, 255), Color(200, 0, 80, 55) };
    Color colour(1, 2, 3, 4);
    // 9 entries: at 4.5 h entry 1 (key 1) halfway to entry 2 (key 2).
    ASSERT_TRUE(BlendByHour(keys, std::vector<int> { 0, 1, 2, 0, 0, 0, 0, 0, 2 }, 4.5f, colour));
    // (100 + 200) / 2 = 150, (200 + 0) / 2 = 100, (40 + 80) / 2 = 60, (255 + 55) / 2 = 155.
    EXPECT_EQ(colour, Color(150, 100, 60, 155));
    // At 24 h the last entry, not yet blended towards the first.
    ASSERT_TRUE(BlendByHour(keys, std::vector<int> { 0, 1, 2, 0, 0, 0, 0, 0, 2 }, 24.0f, colour));
    EXPECT_EQ(colour, keys[2]);
    // Indices beyond the keys take the nearest key.
    ASSERT_TRUE(BlendByHour(keys, std::vector<int> { 7, -3 }, 0.0f, colour));
    EXPECT_EQ(colour, keys[2]);
    ASSERT_TRUE(BlendByHour(keys, std::vector<int> { 7, -3 }, 24.0f, colour));
    EXPECT_EQ(colour, keys[0]);
    // Nothing to blend: the colour stays.
    colour = Color(1, 2, 3, 4);
    // An empty list and an empty key set each return false and leave the colour untouched. The
    // next check sees the sentinel set just above.
    EXPECT_FALSE(BlendByHour(keys, std::vector<int> {}, 12.0f, colour));
    EXPECT_FALSE(BlendByHour({}, std::vector<int> { 0, 1 }, 12.0f, colour));
    EXPECT_EQ(colour, Color(1, 2, 3, 4));
}

TEST(SkyLightsTest, SunAndMoonByTheHour)
{
    SkyLights lights;
    // The second argument is the rain intensity, from 0 (dry) to 1 (full rain).
    lights.Evaluate(0.0f, 0.0f);
    EXPECT_NEAR(lights.moonScale, 0.6f, 1e-5f);
    EXPECT_EQ(lights.moonColour.a, 255);
    EXPECT_EQ(lights.starColour.a, 128);
    EXPECT_NEAR(lights.moonY - lights.horizonY, 300.0f, 1e-3f); // highest at midnight
    EXPECT_NEAR(lights.sunY - lights.horizonY, -300.0f, 1e-3f);

    // At noon the halo is at its brightest and smallest, and the sun is at its largest offset
    // above the horizon.
    lights.Evaluate(12.0f, 0.0f);
    EXPECT_NEAR(lights.moonScale, 1.0f, 1e-5f);
    EXPECT_EQ(lights.moonColour.a, 32);
    EXPECT_NEAR(lights.sunScale, 0.7f, 1e-5f);
    EXPECT_NEAR(lights.sunX, 400.0f, 1e-3f);
    EXPECT_NEAR(lights.sunY, 700.0f, 1e-3f);
    EXPECT_EQ(lights.sunTint, Color::White());
    EXPECT_EQ(lights.haloColour, Color(255, 255, 255, 255)); // the brightest, smallest halo
    EXPECT_NEAR(lights.haloScale, 3.0f, 1e-4f);

    // At 6:00 the sun stands on the horizon at x 700. The halo starts from black at twice its noon
    // scale.
    lights.Evaluate(6.0f, 0.0f);
    EXPECT_NEAR(lights.sunX, 700.0f, 1e-3f);
    EXPECT_NEAR(lights.sunY, lights.horizonY, 1e-3f);
    EXPECT_NEAR(lights.sunScale, 1.0f, 1e-5f);
    EXPECT_EQ(lights.sunTint, Color(234, 225, 190, 255)); // the sun still low
    EXPECT_EQ(lights.haloColour, Color(0, 0, 0, 255));
    EXPECT_NEAR(lights.haloScale, 6.0f, 1e-4f);
    EXPECT_EQ(lights.segment, 2);
    // 9:00 is halfway from 6:00 to noon, so the halo's grey is halfway: 255 / 2 rounds down to
    // 127.
    lights.Evaluate(9.0f, 0.0f);
    EXPECT_EQ(lights.haloColour, Color(127, 127, 127, 255));
    EXPECT_EQ(lights.sunTint, Color::White());
    lights.Evaluate(3.0f, 0.0f);
    EXPECT_EQ(lights.haloColour, Color(0, 0, 0, 255)); // no halo before 6:00

    // Full rain takes the night's light: the moon dims to its least.
    lights.Evaluate(0.0f, 1.0f);
    EXPECT_EQ(lights.moonColour.a, 32);
    EXPECT_EQ(lights.starColour.a, 128);
    EXPECT_NEAR(lights.moonLight, 0.5f, 1e-5f);
    // Half rain gives moonLight 0.7, between the full-rain value of 0.5 and a brighter dry value.
    lights.Evaluate(0.0f, 0.5f);
    EXPECT_NEAR(lights.moonLight, 0.7f, 1e-5f);
}

TEST(DayClockTest, RealTimeFollowsTheLocalClockNotUtc)
{
    countrytest::FixedClock clock;
    // 2024-03-01 12:00 UTC.
    clock.utcSeconds = 1709294400;
    // Each case pairs a UTC offset in seconds with the local hour that offset should give.
    struct Case {
        long offset;
        float hour;
    };
    const Case cases[] = {
        { 0, 12.0f },
        { 2 * 3600, 14.0f },
        { -5 * 3600, 7.0f },
        { 5 * 3600 + 1800, 17.5f },
        { -13 * 3600, 23.0f }, // the day before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        clock.offset = c.offset;
        // The fraction of the local day times 24 gives the hour. With 5.5 hours of offset, 12:00
        // UTC becomes 17:30, so offsets need not be whole hours.
        EXPECT_FLOAT_EQ(LocalDayFraction(clock) * 24.0f, c.hour);
    }
    // To the minute; seconds count for nothing.
    clock.offset = 0;
    clock.utcSeconds += 45 * 60 + 59;
    // Adding 45 min 59 s to 12:00 gives 12:45:59. Only the 45 minutes count, so the fraction is
    // 12.75 / 24.
    EXPECT_FLOAT_EQ(LocalDayFraction(clock), 12.75f / 24.0f);
}

using SkyDrawTest = countrytest::CountryTest;

TEST_F(SkyDrawTest, BandsBetweenNeighbouringStopsWithoutATexture)
{
    SkyGradient sky;
    // One colour set of three colours matches the three stops. The fourth colour has an alpha
    // below 255.
    sky.keys = { { Color(10, 20, 30), Color(40, 50, 60), Color(70, 80, 90, 100) } };
    sky.keyList = { 0 };
    sky.stops = { 180.0f, 400.0f, 600.0f };
    sky.Evaluate(12.0f);
    // The device's texture is set to 42 first. This shows that Draw draws the bands untextured and
    // then puts the device's texture back.
    g_renderDevice.SetTexture(42);
    sky.Draw();
    const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    // Three stops give two bands, one for each pair of neighbouring stops.
    ASSERT_EQ(draws.size(), 2u);
    for (size_t band = 0; band < 2; ++band) {
        SCOPED_TRACE(band);
        const FakeGfxRecord::Draw& draw = draws[band];
        EXPECT_EQ(draw.texture, 0u);
        EXPECT_EQ(draw.vertices[0].x, 0.0f);
        EXPECT_EQ(draw.vertices[3].x, 800.0f);
        EXPECT_EQ(draw.vertices[0].y, sky.stops[band]);
        EXPECT_EQ(draw.vertices[3].y, sky.stops[band + 1]);
        // Vertices 0 and 1 carry a band's top colour and vertices 2 and 3 its bottom colour. This
        // gives a vertical gradient from stop to stop.
        EXPECT_EQ(draw.vertices[0].color, ColorToArgb(sky.current[band]));
        EXPECT_EQ(draw.vertices[2].color, ColorToArgb(sky.current[band + 1]));
    }
    EXPECT_EQ(record.texture, 42u);

    // The shorter colour set ends the bands; one stop draws none.
    sky.keys = { { Color(1, 1, 1), Color(2, 2, 2) }, { Color(3, 3, 3) } };
    sky.keyList = { 0, 1 };
    sky.Evaluate(12.0f);
    // Sets of two colours and one colour leave one current colour. One stop has no neighbour, so
    // nothing is drawn.
    EXPECT_EQ(sky.current.size(), 1u);
    sky.Draw();
    EXPECT_TRUE(TakeDraws().empty());
}

TEST_F(SkyDrawTest, TheHaloAddsItsGreyAndTheDiscModulatesAgain)
{
    LoadPictures();
    SkyLights lights;
    lights.LoadPicture();
    // The picture must be loaded before Draw, because the draws use the "Lightings" atlas handle.
    lights.Evaluate(9.0f, 0.0f);
    const Platform::GfxTexture atlas = PictureHandle("Lightings");
    lights.Draw();
    const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    // At 9:00 the moon is below its limit: the halo and the disc.
    ASSERT_EQ(draws.size(), 2u);
    // The halo's uv corners run from 0.5, so it samples one part of the atlas. Its size comes from
    // the world matrix, not from its vertices.
    EXPECT_EQ(draws[0].texture, atlas);
    EXPECT_EQ(draws[0].colorOp, Platform::GfxColorOp::Add);
    EXPECT_EQ(draws[0].vertices[0].color, ColorToArgb(lights.haloColour));
    EXPECT_FLOAT_EQ(draws[0].world[0], lights.haloScale);
    EXPECT_FLOAT_EQ(draws[0].vertices[0].u, 0.5f);
    EXPECT_FLOAT_EQ(draws[0].vertices[3].v, 0.5f);
    EXPECT_EQ(draws[1].colorOp, Platform::GfxColorOp::Modulate);
    // The disc is drawn over what lies below with inverse source alpha. Its translation is the
    // sun's x and its height above the horizon.
    EXPECT_EQ(draws[1].destination, Platform::GfxBlendFactor::InvSrcAlpha);
    EXPECT_FLOAT_EQ(draws[1].world[0], lights.sunScale);
    EXPECT_FLOAT_EQ(draws[1].world[12], lights.sunX);
    EXPECT_FLOAT_EQ(draws[1].world[13], lights.sunY - lights.horizonY);
    EXPECT_EQ(static_cast<int>(draws[1].vertices[0].color >> 24), 63);
    // After drawing, the device is back to modulate, an empty world matrix stack and a white
    // current colour. Later draws depend on that state.
    EXPECT_EQ(record.colorOp, Platform::GfxColorOp::Modulate);
    EXPECT_EQ(g_renderDevice.GetMatrixStackDepth(RenderDevice::World), 0u);
    EXPECT_EQ(g_renderDevice.GetCurrentColor(), 0xffffffffu);
}

TEST_F(SkyDrawTest, TheMoonGlowsAdditivelyAndEachLightShowsOnlyAboveItsLimit)
{
    LoadPictures();
    SkyLights lights;
    lights.LoadPicture();
    struct Case {
        float hour;
        bool sun;
        bool moon;
    };
    // The sun's limit is -64 x haloScale below the horizon (-192 at night,
    // -64 at noon), the moon's -128.
    const Case cases[] = { { 0.0f, false, true }, { 12.0f, true, false }, { 5.0f, true, true },
        { 23.0f, false, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hour);
        lights.Evaluate(c.hour, 0.0f);
        lights.Draw();
        const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
        // Each light that shows draws two quads, a glow and a disc. At 5:00 both the sun and the
        // moon are above their limits, so four draws are expected.
        ASSERT_EQ(draws.size(), (c.sun ? 2u : 0u) + (c.moon ? 2u : 0u));
        if (c.moon) {
            // The moon draws after the sun, so its glow and disc are the last two draws.
            const FakeGfxRecord::Draw& glow = draws[draws.size() - 2];
            const FakeGfxRecord::Draw& disc = draws.back();
            EXPECT_EQ(glow.destination, Platform::GfxBlendFactor::One);
            // The glow's alpha is 0.8 of the moon's alpha, cut to an integer as the code under
            // test does.
            EXPECT_EQ(static_cast<int>(glow.vertices[0].color >> 24), static_cast<int>(lights.moonColour.a * 0.8f));
            EXPECT_FLOAT_EQ(glow.vertices[0].x, -96.0f);
            EXPECT_FLOAT_EQ(glow.vertices[0].u, 0.0625f);
            EXPECT_EQ(disc.destination, Platform::GfxBlendFactor::InvSrcAlpha);
            EXPECT_EQ(disc.vertices[0].color, ColorToArgb(Color::FromAlpha(lights.moonColour.a)));
            EXPECT_FLOAT_EQ(disc.world[0], lights.moonScale);
            EXPECT_FLOAT_EQ(disc.world[13], (lights.moonY - lights.horizonY) * 1.0f);
        }
    }
    EXPECT_EQ(g_renderDevice.GetMatrixStackDepth(RenderDevice::World), 0u);
}

TEST_F(SkyDrawTest, TheSunGlowFollowsItsKeysAndRainDimsOnlyItsRays)
{
    LoadPictures();
    tinyxml2::XMLDocument document;
    // Keys at 0, 12 and 24 hours have alphas. The key at 18 has none, which is the fault that is
    // logged.
    document.Parse("<SunGlow><Key time='0' alpha='0.9'/><Key time='12' alpha='1.4'/><Key time='24' alpha='0.9'/>"
                   "<Key time='18'/></SunGlow>");
    // The place string names the file and section, and the log line is prefixed with it.
    LightingKeys glow(document.RootElement(), DataPlace(kBackgroundsFile, "Rome/SunGlow"));
    // Keys at 0:00 and 24:00 are passed over; one without its alpha is logged.
    ASSERT_EQ(glow.curve.keys().size(), 3u);
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Rome/SunGlow: no number \"alpha\""), std::string::npos) << lines[0];
    glow.Evaluate(0.0f);
    // The first Evaluate gives alpha 0 at midnight whatever the listed keys say.
    EXPECT_EQ(glow.alpha, 0.0f);
    glow.Evaluate(12.0f);
    EXPECT_EQ(glow.alpha, 1.0f); // 1.4 clamped
    EXPECT_EQ(glow.rays.alpha, 1.0f);

    // Renewed in place once their lives are over.
    glow.rays.Update(5.0f);
    for (const SunRay& ray : glow.rays.rays) {
        EXPECT_EQ(ray.age, 0.0f);
        EXPECT_GE(ray.life, 2.0f);
        EXPECT_LT(ray.life, 4.0f);
        EXPECT_EQ(ray.alphaPath.getKeyCount(), 3);
    }
    // Setting every age to half its life samples each ray and flare at mid-life. The three draws
    // then differ only by the rain.
    for (SunRay& ray : glow.rays.rays) {
        ray.age = ray.life / 2.0f;
    }
    for (SunFlare& flare : glow.rays.flares) {
        flare.age = flare.life / 2.0f;
    }
    glow.SetPosition(300.0f, 200.0f);
    const Platform::GfxTexture rayPicture = PictureHandle("NewSunRay");
    const Platform::GfxTexture flarePicture = PictureHandle("NewSunGlow");
    std::vector<int> dryRays;
    std::vector<int> dryFlares;
    for (const float rain : { 0.0f, 0.5f, 1.0f }) {
        SCOPED_TRACE(rain);
        // This clears out draws left over from earlier steps, so only this Draw is counted.
        TakeDraws();
        glow.Draw(rain);
        const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
        const std::vector<FakeGfxRecord::Draw> rays = WithTexture(draws, rayPicture);
        const std::vector<FakeGfxRecord::Draw> flares = WithTexture(draws, flarePicture);
        // The flares keep their count, blend and alpha at every rain level. Rain dims only the
        // rays.
        ASSERT_EQ(flares.size(), 4u);
        for (size_t i = 0; i < flares.size(); ++i) {
            EXPECT_EQ(flares[i].destination, Platform::GfxBlendFactor::One);
            if (rain == 0.0f) {
                dryFlares.push_back(AlphaOf(flares[i]));
            } else {
                EXPECT_EQ(AlphaOf(flares[i]), dryFlares[i]);
            }
        }
        if (rain == 1.0f) {
            EXPECT_TRUE(rays.empty()); // nothing left of them
            continue;
        }
        ASSERT_EQ(rays.size(), 20u);
        for (size_t i = 0; i < rays.size(); ++i) {
            if (rain == 0.0f) {
                dryRays.push_back(AlphaOf(rays[i]));
                EXPECT_GE(dryRays.back(), 16);
            } else {
                // At half rain each ray shows half its dry alpha. The tolerance of 1 allows for
                // the integer halving.
                EXPECT_NEAR(AlphaOf(rays[i]), dryRays[i] / 2, 1);
            }
        }
        // Turned about the glow's centre, then pushed out along the ray.
        const SunRay& first = glow.rays.rays[0];
        // A ray's size is its mid-life size over 128. The ray sits 50 x size from the glow's
        // centre along its angle, and its quad spans 64 x size on each side.
        const float size = SampleOverLife(first.size, 0.5f) / 128.0f;
        const float angle = first.angle / 180.0f * 3.14159265f;
        EXPECT_NEAR(rays[0].world[12], 300.0f + std::cos(angle) * size * 50.0f, 1e-2f);
        EXPECT_NEAR(rays[0].world[13], 200.0f + std::sin(angle) * size * 50.0f, 1e-2f);
        EXPECT_NEAR(rays[0].vertices[0].x, -size * 64.0f, 1e-3f);
    }
    // Once the sun glow has drawn, the device's blend destination is back to InvSrcAlpha and the
    // world matrix stack is empty.
    EXPECT_EQ(record.destination, Platform::GfxBlendFactor::InvSrcAlpha);
    EXPECT_EQ(g_renderDevice.GetMatrixStackDepth(RenderDevice::World), 0u);
}

} // namespace
} // namespace Country
