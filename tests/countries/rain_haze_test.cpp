// What the rain lays over each country: the grey haze along the horizon,
// Egypt's sand and Carthage's grey over the sky, the haze over the
// foreground; and where each country draws its sun glow.
#include "countries/babylon.h"
#include "countries/egypt.h"
#include "countries/greece.h"
#include "countries/karfagen.h"
#include "countries/phoenicia.h"
#include "countries/rome.h"
#include "countries/troy.h"
#include "effects/rain.h"
#include "tests/countries/country_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace Country {
namespace {

using countrytest::Section;

// An untextured band over the screen's width: its upper edge's row and
// colour (ARGB), its lower edge's row and colour, as drawn.
struct HazeBand {
    float y0;
    uint32_t c0;
    float y1;
    uint32_t c1;
    bool operator==(const HazeBand& o) const { return y0 == o.y0 && c0 == o.c0 && y1 == o.y1 && c1 == o.c1; }
};

void PrintTo(const HazeBand& b, std::ostream* os)
{
    char text[80];
    std::snprintf(text, sizeof text, "{%g %08x .. %g %08x}", b.y0, b.c0, b.y1, b.c1);
    *os << text;
}

constexpr uint32_t HazeArgb(int r, int g, int b, int a)
{
    return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8)
        | static_cast<uint32_t>(b);
}

// The grey haze along the horizon at that alpha: solid from row 394 down,
// fading out up to row 290.
std::vector<HazeBand> HorizonHaze(int alpha)
{
    const uint32_t c0 = HazeArgb(100, 100, 100, alpha);
    return { { 394, c0, 600, c0 }, { 394, c0, 290, HazeArgb(100, 100, 100, 0) } };
}

// A haze of grey g (or any colour) from row `top` down at alpha a0, and
// from `top` up to the top of the screen fading to alpha a1.
std::vector<HazeBand> RisingHaze(float top, int r, int g, int b, int a0, int a1)
{
    const uint32_t c0 = HazeArgb(r, g, b, a0);
    return { { top, c0, 600, c0 }, { top, c0, 0, HazeArgb(r, g, b, a1) } };
}

std::vector<HazeBand> Joined(std::initializer_list<std::vector<HazeBand>> parts)
{
    std::vector<HazeBand> all;
    for (const std::vector<HazeBand>& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

class RainHazeTest : public countrytest::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        SetUpScene({ "NewSunRay", "NewSunGlow" }, {},
            Section("Babylon", "") + Section("EgyptNew", "") + Section("Greece", "") + Section("Karfagen", "")
                + Section("Phoenicia", "") + Section("Rome", "") + Section("Troy", ""));
        log.Take();
    }

    std::unique_ptr<SuperCountry> MakeNamed(const std::string& tag)
    {
        if (tag == "Babylon") {
            return Make<Babylon>(tag);
        }
        if (tag == "EgyptNew") {
            return Make<EgyptNew>(tag);
        }
        if (tag == "Greece") {
            return Make<Greece>(tag);
        }
        if (tag == "Karfagen") {
            return Make<Karfagen>(tag);
        }
        if (tag == "Phoenicia") {
            return Make<Phoenicia>(tag);
        }
        if (tag == "Rome") {
            return Make<Rome>(tag);
        }
        return Make<Troy>(tag);
    }

    // A draw at the hour in a rain of that intensity (none when 0).
    std::vector<FakeGfxRecord::Draw> DrawAt(SuperCountry& country, float hour, float intensity)
    {
        rain.enabled = intensity > 0.0f;
        SetHour(country, hour);
        country.Update(0.0f);
        // The storm sets its own intensity as it updates.
        rain.intensity = intensity;
        TakeDraws();
        country.Draw();
        return TakeDraws();
    }

    // The untextured bands over the whole width.
    static std::vector<HazeBand> Bands(const std::vector<FakeGfxRecord::Draw>& draws)
    {
        std::vector<HazeBand> bands;
        for (const FakeGfxRecord::Draw& draw : draws) {
            if (draw.texture == 0 && draw.vertices.size() == 4 && draw.vertices[0].x == 0.0f
                && draw.vertices[1].x == 800.0f) {
                bands.push_back({ draw.vertices[0].y, draw.vertices[0].color, draw.vertices[2].y,
                    draw.vertices[2].color });
            }
        }
        return bands;
    }
    // Those after the sky's own two.
    static std::vector<HazeBand> BandsBelowTheSky(const std::vector<FakeGfxRecord::Draw>& draws)
    {
        std::vector<HazeBand> bands = Bands(draws);
        EXPECT_GE(bands.size(), 2u);
        bands.erase(bands.begin(), bands.begin() + std::min<size_t>(2, bands.size()));
        return bands;
    }
};

// The hazes of each country at noon (the day's alpha 255) in a rain of 0.5,
// and at midnight (alpha 0) in a rain of 1.5, which they take as 1.
TEST_F(RainHazeTest, EachCountryLaysItsHazesInTheRain)
{
    struct Case {
        const char* tag;
        float hour;
        float intensity;
        std::vector<HazeBand> bands;
    };
    const Case cases[] = {
        { "Babylon", 12, 0.5f, Joined({ HorizonHaze(50), RisingHaze(300, 141, 141, 141, 40, 5) }) },
        { "Babylon", 0, 1.5f, Joined({ HorizonHaze(100), RisingHaze(300, 50, 50, 50, 107, 10) }) },
        { "Troy", 12, 0.5f, Joined({ HorizonHaze(50), RisingHaze(300, 141, 141, 141, 40, 5) }) },
        { "Troy", 0, 1.5f, Joined({ HorizonHaze(100), RisingHaze(300, 50, 50, 50, 107, 10) }) },
        { "Phoenicia", 12, 0.5f, Joined({ HorizonHaze(50), RisingHaze(250, 141, 141, 141, 40, 5) }) },
        { "Phoenicia", 0, 1.5f, Joined({ HorizonHaze(100), RisingHaze(250, 50, 50, 50, 107, 10) }) },
        { "Rome", 12, 0.5f, Joined({ HorizonHaze(50), RisingHaze(365, 141, 141, 141, 40, 5) }) },
        { "Rome", 0, 1.5f, Joined({ HorizonHaze(100), RisingHaze(365, 50, 50, 50, 107, 10) }) },
        // Egypt: sand over the sky, and a rising haze of sand.
        { "EgyptNew", 12, 0.5f,
            Joined({ { { 283, HazeArgb(242, 176, 55, 85), 600, HazeArgb(242, 176, 55, 85) } },
                RisingHaze(250, 142, 63, 21, 61, 5) }) },
        { "EgyptNew", 0, 1.5f,
            Joined({ { { 283, HazeArgb(242, 176, 55, 170), 600, HazeArgb(242, 176, 55, 170) } },
                RisingHaze(250, 142, 63, 21, 150, 10) }) },
        // Greece: a band along the horizon fading out above and below.
        { "Greece", 12, 0.5f,
            Joined({ { { 290, HazeArgb(100, 100, 100, 0), 394, HazeArgb(100, 100, 100, 70) },
                         { 394, HazeArgb(100, 100, 100, 70), 444, HazeArgb(100, 100, 100, 70) },
                         { 444, HazeArgb(100, 100, 100, 70), 600, HazeArgb(100, 100, 100, 0) } },
                RisingHaze(300, 141, 141, 141, 40, 5) }) },
        { "Greece", 0, 1.5f,
            Joined({ { { 290, HazeArgb(100, 100, 100, 0), 394, HazeArgb(100, 100, 100, 140) },
                         { 394, HazeArgb(100, 100, 100, 140), 444, HazeArgb(100, 100, 100, 140) },
                         { 444, HazeArgb(100, 100, 100, 140), 600, HazeArgb(100, 100, 100, 0) } },
                RisingHaze(300, 50, 50, 50, 107, 10) }) },
        // Carthage: grey over the sky.
        { "Karfagen", 12, 0.5f,
            Joined({ { { 283, HazeArgb(100, 100, 100, 100), 600, HazeArgb(100, 100, 100, 100) } },
                RisingHaze(300, 141, 141, 141, 40, 5) }) },
        { "Karfagen", 0, 1.5f,
            Joined({ { { 283, HazeArgb(100, 100, 100, 200), 600, HazeArgb(100, 100, 100, 200) } },
                RisingHaze(300, 50, 50, 50, 107, 10) }) },
    };
    for (const Case& c : cases) {
        auto country = MakeNamed(c.tag);
        EXPECT_EQ(BandsBelowTheSky(DrawAt(*country, c.hour, 0.0f)), std::vector<HazeBand> {})
            << c.tag << " without rain";
        const std::vector<FakeGfxRecord::Draw> draws = DrawAt(*country, c.hour, c.intensity);
        EXPECT_EQ(country->dayColour.a, c.hour == 12 ? 255 : 0) << c.tag;
        EXPECT_EQ(BandsBelowTheSky(draws), c.bands) << c.tag << " at " << c.hour;
    }
}

// Each country but Rome draws its sun glow where its sun stands, after the
// haze along the horizon and before the haze over the foreground.
TEST_F(RainHazeTest, TheSunGlowStandsAtTheSunAndRomeHasNone)
{
    const Platform::GfxTexture ray = PictureHandle("NewSunRay");
    const Platform::GfxTexture flare = PictureHandle("NewSunGlow");
    for (const char* tag : { "Babylon", "EgyptNew", "Greece", "Karfagen", "Phoenicia", "Rome", "Troy" }) {
        auto country = MakeNamed(tag);
        // Rays and flares are born transparent: let them grow first.
        SetHour(*country, 12.0f);
        country->Update(0.5f);
        const std::vector<FakeGfxRecord::Draw> draws = DrawAt(*country, 12.0f, 0.5f);
        const FPoint sun = country->skyLights.GetSunPosition();
        int rays = 0;
        int flares = 0;
        size_t first = draws.size();
        size_t last = 0;
        for (size_t i = 0; i < draws.size(); ++i) {
            const FakeGfxRecord::Draw& draw = draws[i];
            if (draw.texture != ray && draw.texture != flare) {
                continue;
            }
            (draw.texture == ray ? rays : flares) += 1;
            first = std::min(first, i);
            last = std::max(last, i);
            if (draw.texture == flare) {
                // A flare is centred on the translation to the sun.
                EXPECT_FLOAT_EQ(draw.world[12], sun.x) << tag;
                EXPECT_FLOAT_EQ(draw.world[13], sun.y) << tag;
                EXPECT_FLOAT_EQ(draw.vertices.at(0).x + draw.vertices.at(3).x, 0.0f) << tag;
                EXPECT_FLOAT_EQ(draw.vertices.at(0).y + draw.vertices.at(3).y, 0.0f) << tag;
            }
        }
        if (std::string(tag) == "Rome") {
            EXPECT_EQ(rays + flares, 0) << tag;
            continue;
        }
        EXPECT_EQ(rays, 20) << tag;
        EXPECT_EQ(flares, 4) << tag;
        // Only the foreground's haze, rising to the top of the screen,
        // follows the glow.
        const std::vector<HazeBand> after
            = Bands({ draws.begin() + static_cast<std::ptrdiff_t>(last) + 1, draws.end() });
        ASSERT_EQ(after.size(), 2u) << tag;
        EXPECT_EQ(after[1].y1, 0.0f) << tag;
        EXPECT_LT(first, last) << tag;
    }
}

} // namespace
} // namespace Country
