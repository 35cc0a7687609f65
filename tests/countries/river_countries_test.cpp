// The Babylon and Egypt backgrounds: their hours, glints, fires, storm and
// flags, and what they draw at noon and midnight.
#include "countries/babylon.h"
#include "countries/egypt.h"
#include "effects/particle_effect.h"
#include "effects/rain.h"
#include "engine/resources/resource_manager.h"
#include "tests/countries/country_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Country {
namespace {

using countrytest::Section;

using countrytest::LightList;
using countrytest::TreeList;

const char kPalm[] = R"(
  <Palma>
    <Palma texDay="#PalmDay" texNight="#Palm" veter="0" x="100" y="400" alfa="2" nStep="3" timeScale="0.3">
      <Leaves texLeavesDay="#LeafDay" texLeavesNight="#Leaf" timeScale="0.5" angle="10"><CenterRotate x="5" y="0"/></Leaves>
    </Palma>
  </Palma>)";

const std::string kBabylonScenery = LightList("Glow") + LightList("Glow2") + kPalm + TreeList("Crown", 300)
    + TreeList("FrontCrown", 500) + countrytest::kCypresses + R"(
  <Water>
    <Water x="0" y="120" Width="800" Height="40" tex="#Water" sX1="0.1" sY1="0.2" sX2="-0.1" sY2="0.05" sX3="0.3" sY3="-0.2" Scale="2" Speed="0.5"/>
  </Water>)" + countrytest::MistStrip("RiverMist");

// The first "LightMasks" is Egypt's front list; the second flag has one
// picture for day and night.
const std::string kEgyptScenery = TreeList("Crown", 300) + TreeList("FrontCrown", 500) + LightList("Glow")
    + LightList("Glow2") + countrytest::BrazierFlames("Glow3") + kPalm + R"(
  <Flags>
    <Flag texDay="#FlagDay" texNight="#Flag" amp1="2" amp2="1" Shade="0.8" timeScale="1"><Position x="400" y="150"/></Flag>
    <Flag texDay="#Banner" texNight="#Banner" amp1="2" amp2="1" Shade="0.6" timeScale="1"><Position x="450" y="150"/></Flag>
  </Flags>)";

const char* const kRiverPictureIds[] = { "BabylonStars", "BabylonDay", "BabylonNight", "BabylonStairsDay",
    "BabylonStairsNight", "BabylonRiverNight", "BabylonRiverDay", "BabylonPoolNight", "BabylonPoolDay",
    "BabylonReflecInPoolDay", "BabylonReflecInPoolNight", "BabylonReflecInRiver", "BabylonTravkaDay",
    "BabylonTravkaNight", "BabylonWall1", "BabylonWall2", "BabylonWall1Day", "BabylonWall2Day", "BabylonZaplatka",
    "MoonBlic", "TroyStars", "EgyptDay", "EgyptNight", "EgyptBackGroundDay", "EgyptBackGroundNight",
    "EgyptChasha1Day", "EgyptChasha1Night", "EgyptChasha2Day", "EgyptChasha2Night", "Glow", "Glow2", "Glow3",
    "Palm", "PalmDay", "Leaf", "LeafDay", "Crown", "CrownNight", "FrontCrown", "FrontCrownNight", "Trunk",
    "TrunkDay", "BackTrunk", "BackTrunkDay", "RiverMist", "Flag", "FlagDay", "Banner" };

class RiverCountriesTest : public countrytest::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        SetUpScene(std::vector<std::string>(std::begin(kRiverPictureIds), std::end(kRiverPictureIds)),
            { "GreeceFlame", "GreeceFlame2", "Egypt2Flame2", "CarfagenFlame", "EgyptStorm", "Brazier" },
            Section("Babylon", kBabylonScenery) + Section("EgyptNew", kEgyptScenery));
    }

    // Both fires burn after an update at the hours that say so, and only
    // then.
    void ExpectFires(SuperCountry& country, const ParticleEffectHandle& first, const ParticleEffectHandle& second,
        std::initializer_list<std::pair<float, bool>> hours)
    {
        for (const auto& hour : hours) {
            SetHour(country, hour.first);
            country.Update(0.01f);
            EXPECT_EQ(first.IsRunning(), hour.second) << hour.first;
            EXPECT_EQ(second.IsRunning(), hour.second) << hour.first;
        }
    }

    // The names of a flag of n rows: each row's night picture, then its day
    // picture where one is drawn.
    static std::vector<std::string> FlagRows(int rows, const std::vector<std::string>& row)
    {
        std::vector<std::string> names;
        for (int i = 0; i < rows; ++i) {
            names.insert(names.end(), row.begin(), row.end());
        }
        return names;
    }
};

// Babylon at noon and at midnight: its day pictures over the night ones
// only by day, the palm, trees and cypresses between the city and the
// stairs, the walls and the grass in front.
TEST_F(RiverCountriesTest, BabylonDrawsItsPicturesInItsOrder)
{
    auto babylon = Make<Babylon>("Babylon");
    EXPECT_TRUE(log.Take().empty());
    for (const bool noon : { true, false }) {
        // The glints as the hours leave them: out by day, lit at night.
        babylon->glintAlpha = noon ? 0 : 252;
        const auto when = [noon](std::vector<std::string> names) { return When(noon, std::move(names)); };
        const std::vector<std::string> expected = Join({ { "BabylonStars", "BabylonRiverNight" },
            When(!noon, { "MoonBlic" }), { "BabylonReflecInRiver", "BabylonPoolNight", "BabylonReflecInPoolNight" },
            when({ "BabylonRiverDay", "BabylonPoolDay", "BabylonReflecInPoolDay" }), { "BabylonNight" },
            when({ "BabylonDay" }), { "Glow", "Palm" }, when({ "PalmDay" }),
            { "Leaf", "LeafDay", "Crown", "CrownNight", "BackTrunk" }, when({ "BackTrunkDay" }),
            { "BabylonStairsNight" }, when({ "BabylonStairsDay", "BabylonZaplatka" }),
            { "BabylonWall1", "BabylonWall2" }, when({ "BabylonWall1Day", "BabylonWall2Day" }), { "Glow2", "Trunk" },
            when({ "TrunkDay" }), { "FrontCrown", "FrontCrownNight", "BabylonTravkaNight" },
            when({ "BabylonTravkaDay" }), { "RiverMist" } });
        EXPECT_EQ(DrawnAt(*babylon, noon ? 12.0f : 0.0f), expected) << (noon ? "noon" : "midnight");
    }
}

// The river's rows of glints: k / 3 glints in near row k and 10 - m / 10 in
// far row m (a random number of fewer than six), each smaller towards the
// shore.
TEST_F(RiverCountriesTest, BabylonsGlintsLieInItsNearAndFarRows)
{
    auto babylon = Make<Babylon>("Babylon");
    std::vector<int> perRow(100, 0);
    for (const MoonGlint& glint : babylon->glints) {
        ASSERT_LE(glint.y, 0);
        ASSERT_GE(glint.y, -99);
        ++perRow[-glint.y];
        const float expectedScale = 0.6f - static_cast<float>(glint.y) / 100.0f;
        EXPECT_NEAR(glint.scaleFactor, expectedScale, 1e-5f) << glint.y;
        if (glint.y > -30) {
            EXPECT_GE(glint.x, -10);
            EXPECT_LE(glint.x, 49);
        }
    }
    for (int k = 0; k < 30; ++k) {
        EXPECT_EQ(perRow[k], k / 3) << k;
    }
    for (int m = 30; m < 50; ++m) {
        EXPECT_EQ(perRow[m], 10 - m / 10) << m;
    }
    for (int m = 50; m < 100; ++m) {
        EXPECT_LT(perRow[m], 10 - m / 10) << m;
    }
}

// The glints show only once the time has passed through the first half
// hour after midnight, and keep their alpha until they fade from 2:18 to
// 2:42; they stand 270 high less their picture's height.
TEST_F(RiverCountriesTest, BabylonsGlintsFollowTheHoursAfterMidnight)
{
    auto babylon = Make<Babylon>("Babylon");
    struct Case {
        float hour;
        int alpha;
    };
    const Case cases[] = { { 1.0f, 0 }, { 12.0f, 0 }, { 0.25f, 124 }, { 1.0f, 124 }, { 2.5f, 127 }, { 2.6f, 63 },
        { 12.0f, 63 }, { 0.45f, 224 } };
    for (const Case& c : cases) {
        SetHour(*babylon, c.hour);
        babylon->Update(0.01f);
        EXPECT_EQ(babylon->glintAlpha, c.alpha) << c.hour;
        EXPECT_EQ(babylon->glints.back().alpha, c.alpha) << c.hour;
    }
    EXPECT_EQ(babylon->glints.back().offsetY, 270.0f - 12.0f);
}

// The fires burn after 18:00 and before 6:00, at their own places; the
// stars show from 20:00 to 4:00.
TEST_F(RiverCountriesTest, BabylonsFiresAndStarsFollowTheNight)
{
    auto babylon = Make<Babylon>("Babylon");
    ExpectFires(*babylon, babylon->fire1, babylon->fire2, { { 18.5f, true }, { 5.0f, true }, { 6.0f, false }, { 18.0f, false } });
    SetHour(*babylon, 23.0f);
    babylon->Update(0.01f);
    ASSERT_NE(babylon->fire1.Get(), nullptr);
    EXPECT_EQ(babylon->fire1.Get()->posX, 587.0f);
    EXPECT_EQ(babylon->fire1.Get()->posY, 115.0f);
    EXPECT_EQ(babylon->fire2.Get()->posX, 433.0f);
    EXPECT_EQ(babylon->fire2.Get()->posY, 187.0f);
    struct Stars {
        float hour;
        int alpha;
    };
    for (const Stars& c : { Stars { 4.0f, 0 }, Stars { 12.0f, 0 }, Stars { 20.0f, 0 }, Stars { 0.0f, 255 } }) {
        SetHour(*babylon, c.hour);
        TakeDraws();
        babylon->Draw();
        const std::vector<FakeGfxRecord::Draw> stars = DrawsOf("BabylonStars");
        ASSERT_EQ(stars.size(), 1u);
        EXPECT_EQ(AlphaOf(stars[0]), c.alpha) << c.hour;
    }
}

// Egypt at noon and at midnight: its day pictures in the day colour
// whatever its alpha; the flags behind the trees, the one-picture flag in
// its night pass alone; the flame's glow among the front lights.
TEST_F(RiverCountriesTest, EgyptDrawsItsPicturesInItsOrder)
{
    auto egypt = Make<EgyptNew>("EgyptNew");
    EXPECT_TRUE(log.Take().empty());
    ASSERT_EQ(egypt->flags.size(), 2u);
    EXPECT_FALSE(egypt->flags[0].onePicture);
    EXPECT_TRUE(egypt->flags[1].onePicture);
    for (const bool noon : { true, false }) {
        // A flag's day rows in a transparent colour are left out.
        const std::vector<std::string> flag = FlagRows(12, noon ? std::vector<std::string> { "Flag", "FlagDay" }
                                                                : std::vector<std::string> { "Flag" });
        const std::vector<std::string> expected = Join({ { "TroyStars", "EgyptBackGroundNight",
            "EgyptBackGroundDay", "Glow2" }, flag, { "Banner", "Crown", "CrownNight", "Palm" },
            When(noon, { "PalmDay" }), { "Leaf", "LeafDay", "EgyptNight", "EgyptDay", "EgyptChasha1Night", "EgyptChasha2Night", "EgyptChasha1Day",
                "EgyptChasha2Day", "Glow", "Glow3", "FrontCrown", "FrontCrownNight" } });
        EXPECT_EQ(DrawnAt(*egypt, noon ? 12.0f : 0.0f), expected) << (noon ? "noon" : "midnight");
    }
}

// The fires burn after 21:00 and before 5:00; the storm blows while the
// rain is stronger than 0.1, at (0, 300), one storm while it lasts.
TEST_F(RiverCountriesTest, EgyptsFiresBurnAtNightAndItsStormInTheRain)
{
    auto egypt = Make<EgyptNew>("EgyptNew");
    ExpectFires(*egypt, egypt->fire1, egypt->fire2, { { 21.5f, true }, { 4.98f, true }, { 5.0f, false }, { 21.0f, false } });
    SetHour(*egypt, 23.0f);
    egypt->Update(0.01f);
    EXPECT_EQ(egypt->fire1.Get()->posX, 500.0f);
    EXPECT_EQ(egypt->fire1.Get()->posY, 120.0f);
    EXPECT_EQ(egypt->fire2.Get()->posX, 10.0f);
    EXPECT_EQ(egypt->fire2.Get()->posY, 188.0f);

    SetHour(*egypt, 12.0f);
    rain.enabled = true;
    struct Storm {
        float intensity;
        bool blowing;
    };
    for (const Storm& c : { Storm { 0.0f, false }, Storm { 0.11f, true }, Storm { 0.5f, true }, Storm { 0.1f, false } }) {
        rain.intensity = c.intensity;
        egypt->Update(0.0f);
        rain.intensity = c.intensity;
        egypt->Update(0.0f);
        EXPECT_EQ(egypt->sandStorm.IsRunning(), c.blowing) << c.intensity;
    }
    rain.intensity = 0.5f;
    egypt->Update(0.0f);
    ParticleEffect* storm = egypt->sandStorm.Get();
    ASSERT_NE(storm, nullptr);
    EXPECT_EQ(storm->posX, 0.0f);
    EXPECT_EQ(storm->posY, 300.0f);
    rain.intensity = 0.5f;
    egypt->Update(0.0f);
    EXPECT_EQ(egypt->sandStorm.Get(), storm) << "one storm while it rains";
}

// A flag of one picture is drawn once, in grey, by day and by night; the
// fixed edge of any flag stays at its fixing point whatever the phase, and
// the wave reaches the cloth's free rows.
TEST_F(RiverCountriesTest, EgyptsFlagsHangFromTheirFixedEdge)
{
    auto egypt = Make<EgyptNew>("EgyptNew");
    const WavingFlag& banner = egypt->flags[1];
    for (const Color& day : { Color(255, 240, 200, 255), Color(0, 0, 0, 0) }) {
        TakeDraws();
        banner.Draw(day);
        const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
        ASSERT_EQ(draws.size(), 12u);
        for (const FakeGfxRecord::Draw& draw : draws) {
            EXPECT_EQ(draw.texture, PictureHandle("Banner"));
            for (const Platform::GfxVertex& vertex : draw.vertices) {
                const uint32_t c = vertex.color;
                EXPECT_EQ(c >> 24, 255u);
                EXPECT_EQ((c >> 16) & 255u, (c >> 8) & 255u);
                EXPECT_EQ((c >> 8) & 255u, c & 255u);
            }
        }
    }
    WavingFlag flag = egypt->flags[0];
    float widest = 0.0f;
    for (const float phase : { 0.0f, 1.3f, 2.9f, 7.7f }) {
        flag.phase = phase;
        TakeDraws();
        flag.Draw(Color(255, 255, 255, 255));
        const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
        ASSERT_EQ(draws.size(), 24u);
        // The first row's lower corners: at the fixing point and one
        // picture's width across, whatever the phase.
        const std::vector<Platform::GfxVertex>& first = draws[0].vertices;
        ASSERT_EQ(first.size(), 4u);
        EXPECT_FLOAT_EQ(first[0].x, 0.0f);
        EXPECT_FLOAT_EQ(first[0].y, 0.0f);
        EXPECT_FLOAT_EQ(first[1].x, 16.0f);
        EXPECT_FLOAT_EQ(first[1].y, 0.0f);
        EXPECT_EQ(draws[0].world[12], 400.0f);
        EXPECT_EQ(draws[0].world[13], 599.0f - 150.0f);
        // The last row hangs the picture's height below, give or take the
        // wave.
        const Platform::GfxVertex& bottom = draws.back().vertices[2];
        EXPECT_NEAR(bottom.y, -12.0f, 2.0f);
        widest = std::max(widest, std::fabs(bottom.x - first[0].x));
    }
    EXPECT_GT(widest, 0.5f) << "the free end waves";
}

// Sections without scenery give empty lists; an element without an
// attribute it needs is one log line with its place, and the others load.
TEST_F(RiverCountriesTest, MissingScenerySectionsAndAttributesAreLoggedAndSkipped)
{
    WriteWholeFile("backgrounds.xml",
        countrytest::BackgroundsFile(Section("Babylon", "") + Section("EgyptNew", R"(<Flags>
    <Flag texDay="#FlagDay" texNight="#Flag" amp1="2" Shade="0.8" timeScale="1"><Position x="400" y="150"/></Flag>
    <Flag texDay="#FlagDay" texNight="#Flag" amp1="2" amp2="1" Shade="0.8" timeScale="1"><Position x="400" y="150"/></Flag>
  </Flags>)")));
    auto babylon = Make<Babylon>("Babylon");
    EXPECT_TRUE(log.Take().empty());
    EXPECT_FALSE(babylon->hasPalm);
    EXPECT_TRUE(babylon->backLights.empty() && babylon->frontLights.empty() && babylon->backTrees.empty()
        && babylon->cypresses.empty() && babylon->water.empty() && babylon->strips.empty());
    auto egypt = Make<EgyptNew>("EgyptNew");
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("backgrounds.xml, EgyptNew/Flags/Flag #1: no number \"amp2\""), std::string::npos)
        << lines[0];
    EXPECT_EQ(egypt->flags.size(), 1u);
    rain.enabled = true;
    rain.intensity = 1.0f;
    for (SuperCountry* country : { static_cast<SuperCountry*>(babylon.get()), static_cast<SuperCountry*>(egypt.get()) }) {
        SetHour(*country, 0.0f);
        country->Update(0.1f);
        country->Draw();
    }
    EXPECT_TRUE(log.Take().empty());
}

} // namespace
} // namespace Country
