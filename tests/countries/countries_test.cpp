// The Rome, Greece and Carthage backgrounds: their hours, their effects,
// their leaves, glints and dish, and what they draw at noon and midnight.
#include "countries/greece.h"
#include "countries/karfagen.h"
#include "countries/rome.h"
#include "countries/scenery.h"
#include "effects/particle_effect.h"
#include "effects/rain.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/resources/resource_manager.h"
#include "gui/message.h"
#include "tests/countries/country_test_support.h"

#include <tinyxml2.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Country {
namespace {

// The scenery of the three sections, under the country's tags.
const std::string kRomeScenery = countrytest::LightList("Glow") + countrytest::TreeList("Crown", 300)
    + countrytest::kCypresses + countrytest::BrazierFlames("Glow2") + R"(
  <Strips>
    <Strip Texture="#Mist" Scale1="1" Scale2="1" Speed1="1" Speed2="1" ySpeed="0">
      <Keys><Key x="0" y="100" Height="5"/><Key x="800" y="100" Height="5"/></Keys>
      <ColorsMin><Color r="1" a="11"/><Color r="2" a="22"/><Color r="3" a="33"/><Color r="4" a="44"/></ColorsMin>
      <ColorsMax><Color r="5" a="55"/><Color r="6" a="66"/><Color r="7" a="77"/><Color r="8" a="88"/></ColorsMax>
    </Strip>
  </Strips>)";

const std::string kGreeceScenery = countrytest::LightList("Glow") + countrytest::LightList("Glow2") + R"(
  <Cypress>
    <Cypress texDay="#TrunkDay" texNight="#Trunk" veter="1" x="10" y="500" alfa="4" nStep="3" timeScale="0.5"/>
  </Cypress>
  <Water>
    <Water x="0" y="260" Width="800" Height="40" tex="#Water" sX1="0.1" sY1="0.2" sX2="-0.1" sY2="0.05" sX3="0.3" sY3="-0.2" Scale="2" Speed="0.5"/>
    <Water x="0" y="0" Width="8" Height="4" tex="#Water" sX1="0" sY1="0" sX2="0" sY2="0" sX3="0" sY3="0" Scale="1" Speed="0"/>
  </Water>)" + countrytest::MistStrip("Mist");

const std::string kKarfagenScenery = countrytest::TreeList("Crown", 300) + countrytest::TreeList("FrontCrown", 500)
    + countrytest::LightList("Glow") + countrytest::BrazierFlames("Glow2") + R"(
  <Dish amplitudeAngle="3" timeScaleX="0.2" timeScaleY="0.3" timeScaleAngle="0.1" scaleX="0.9" scaleY="0.8"
        textureDay="#DishDay" textureShade="#DishShade" textureNight="#DishNight">
    <CenterRotate x="20" y="10"/><CenterRotateShade x="8" y="4"/>
    <PositionDish x="400" y="399"/><PositionShade x="420" y="499"/>
  </Dish>)";

const char* const kCountryPictureIds[] = { "RomeStars", "RomeDay", "RomeNight", "RomeFountainNight",
    "RomeFountainDay", "RomeFlowersNight", "RomeFlowersDay", "RomeFakel", "RomeTableNight", "RomeTableDay",
    "RomeOneFlowerNight", "RomeOneFlowerDay", "RomeLeaf1Day", "RomeLeaf1Night", "RomeLeaf2Day", "RomeLeaf2Night",
    "RomeLeaf3Day", "RomeLeaf3Night", "GreeceStars", "GreeceDay", "GreeceNight", "GreeceSea",
    "GreeceBackTempleDay", "GreeceBackTempleNight", "GreeceLeftTempleDay", "GreeceLeftTempleNight",
    "GreeceVase1Day", "GreeceVase1Night", "GreeceVase2Day", "GreeceVase2Night", "GreeceVase2NightIntro",
    "GreeceVase1NightIntro", "GreeceBackDay", "GreeceBackNight", "MoonBlic", "StarSky", "KarfagenDay",
    "KarfagenNight", "KarfagenShade", "DishDay", "DishShade", "DishNight", "Glow", "Glow2", "Crown", "CrownNight",
    "FrontCrown", "FrontCrownNight", "Trunk", "TrunkDay", "BackTrunk", "BackTrunkDay" };

using countrytest::Section;

class CountriesTest : public countrytest::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        SetUpScene(std::vector<std::string>(std::begin(kCountryPictureIds), std::end(kCountryPictureIds)),
            { "RomeWaterFall", "RomeWaterFall2", "RomeFlame", "RomeFlame2", "GreeceFlame", "GreeceFlame2", "Brazier" },
            Section("Rome", kRomeScenery) + Section("Greece", kGreeceScenery) + Section("Karfagen", kKarfagenScenery));
    }

    std::vector<std::string> LeafPictures(const std::vector<FallingLeaf>& leaves)
    {
        std::vector<std::string> names;
        for (const FallingLeaf& leaf : leaves) {
            names.push_back(NameOf(leaf.nightPicture));
            names.push_back(NameOf(leaf.dayPicture));
        }
        return names;
    }
};

// Rome at noon and at midnight: the day pictures over the night pictures
// while it is day; the table and the single flower in the day colour
// whatever its alpha; the leaves behind and in front of their plants.
TEST_F(CountriesTest, RomeDrawsItsPicturesInItsOrder)
{
    auto rome = Make<Rome>("Rome");
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(rome->backLeaves.size() + rome->frontLeaves.size(), 10u);
    for (const bool noon : { true, false }) {
        SetHour(*rome, noon ? 12.0f : 0.0f);
        rome->Update(0.0f);
        TakeDraws();
        rome->Draw();
        const std::vector<std::string> day = noon ? std::vector<std::string> { "RomeDay" } : std::vector<std::string> {};
        const std::vector<std::string> garden = noon
            ? std::vector<std::string> { "RomeFlowersNight", "RomeFountainNight", "RomeFlowersDay", "RomeFountainDay" }
            : std::vector<std::string> { "RomeFlowersNight", "RomeFountainNight" };
        const std::vector<std::string> expected = Join({ { "RomeStars", "RomeNight" }, day,
            { "BackTrunk", noon ? "BackTrunkDay" : "BackTrunk" }, garden,
            { "RomeFakel", "RomeTableNight", "RomeTableDay", "Glow", "Glow2", "Crown", "CrownNight" },
            LeafPictures(rome->backLeaves),
            { "RomeOneFlowerNight", "RomeOneFlowerDay", "Trunk", noon ? "TrunkDay" : "Trunk" },
            LeafPictures(rome->frontLeaves) });
        EXPECT_EQ(DrawnPictures(), expected) << (noon ? "noon" : "midnight");
    }
}

// The stars: none by day, 114 at 21:00, 255 at midnight, whatever the rain.
TEST_F(CountriesTest, RomesStarsFollowTheNightAndNotTheRain)
{
    auto rome = Make<Rome>("Rome");
    struct Case {
        float hour;
        int alpha;
    };
    for (const bool raining : { false, true }) {
        rain.enabled = raining;
        rain.intensity = raining ? 1.0f : 0.0f;
        for (const Case& c : { Case { 12.0f, 0 }, Case { 21.0f, 114 }, Case { 0.0f, 255 }, Case { 4.0f, 0 } }) {
            SetHour(*rome, c.hour);
            TakeDraws();
            rome->Draw();
            const std::vector<FakeGfxRecord::Draw> stars = DrawsOf("RomeStars");
            ASSERT_EQ(stars.size(), 1u);
            EXPECT_EQ(AlphaOf(stars[0]), c.alpha) << c.hour << " rain " << raining;
        }
    }
}

// "RomeFlame" burns from 19:48 to 5:48, "RomeFlame2" from 20:12 to 6:12,
// each started once in its hours and finished outside them; the waterfalls
// run throughout.
TEST_F(CountriesTest, RomesTorchesBurnByTheirHours)
{
    auto rome = Make<Rome>("Rome");
    ASSERT_TRUE(rome->waterfall1.IsRunning());
    ASSERT_TRUE(rome->waterfall2.IsRunning());
    EXPECT_EQ(rome->waterfall1.Get()->posX, 680.0f);
    EXPECT_EQ(rome->waterfall2.Get()->posY, 237.0f);
    struct Case {
        float hour;
        bool first;
        bool second;
    };
    const Case cases[] = { { 12.0f, false, false }, { 19.9f, true, false }, { 20.3f, true, true },
        { 5.7f, true, true }, { 6.0f, false, true }, { 6.3f, false, false }, { 19.7f, false, false } };
    for (const Case& c : cases) {
        SetHour(*rome, c.hour);
        rome->Update(0.01f);
        EXPECT_EQ(rome->torch1.IsRunning(), c.first) << c.hour;
        EXPECT_EQ(rome->torch2.IsRunning(), c.second) << c.hour;
    }
    SetHour(*rome, 23.0f);
    rome->Update(0.01f);
    ParticleEffect* torch = rome->torch1.Get();
    ASSERT_NE(torch, nullptr);
    EXPECT_EQ(torch->posX, 127.0f);
    EXPECT_EQ(torch->posY, 329.0f);
    rome->Update(0.01f);
    EXPECT_EQ(rome->torch1.Get(), torch) << "one torch while it burns";
    EXPECT_TRUE(rome->waterfall1.IsRunning());
}

// The waterfalls take their colour factors from the day colour, blended
// from a bluish night colour (the second fainter), divided by 255.
TEST_F(CountriesTest, RomesWaterfallsAreTintedByTheDay)
{
    auto rome = Make<Rome>("Rome");
    struct Case {
        float hour;
        float first[4];
        float second[4];
    };
    const Case cases[] = {
        { 0.0f, { 200 / 255.0f, 200 / 255.0f, 240 / 255.0f, 1.0f }, { 200 / 255.0f, 200 / 255.0f, 240 / 255.0f, 100 / 255.0f } },
        { 12.0f, { 1.0f, 1.0f, 1.0f, 1.0f }, { 1.0f, 1.0f, 1.0f, 1.0f } },
    };
    for (const Case& c : cases) {
        SetHour(*rome, c.hour);
        rome->Update(0.0f);
        rome->TintWaterfalls();
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(rome->waterfall1.Get()->emitters[0].colorFactor[k], c.first[k], 1e-3f) << c.hour << " " << k;
            EXPECT_NEAR(rome->waterfall2.Get()->emitters[0].colorFactor[k], c.second[k], 1e-3f) << c.hour << " " << k;
        }
    }
    // Half way into the day colour (its alpha 128): each night byte comes
    // down toward black by half and is cut to a whole byte.
    rome->dayColour = Color(0, 0, 0, 128);
    rome->TintWaterfalls();
    const float first[4] = { 99 / 255.0f, 99 / 255.0f, 119 / 255.0f, 191 / 255.0f };
    const float second[4] = { 99 / 255.0f, 99 / 255.0f, 119 / 255.0f, 114 / 255.0f };
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(rome->waterfall1.Get()->emitters[0].colorFactor[k], first[k], 1e-4f) << k;
        EXPECT_NEAR(rome->waterfall2.Get()->emitters[0].colorFactor[k], second[k], 1e-4f) << k;
    }
}

// A leaf built in the rain lies still where it lands, its landing point
// blown 13 to 19 x r points per fall key further right than the same leaf
// built dry.
TEST_F(CountriesTest, ALeafBuiltInTheRainLandsFurtherRightAndLiesStill)
{
    for (int kind = 0; kind <= 2; ++kind) {
        for (uint32_t seed : { 3u, 11u, 29u }) {
            FallingLeaf dry;
            SeedRandom(seed);
            dry.Build(kind, 0.0f);
            FallingLeaf wet;
            SeedRandom(seed);
            wet.Build(kind, 0.5f);
            const float blown = wet.LandingX() - dry.LandingX();
            EXPECT_GE(blown, 5 * 13 * 0.5f - 1e-3f) << kind;
            EXPECT_LE(blown, 5 * 19 * 0.5f + 1e-3f) << kind;
            EXPECT_EQ(wet.LandingY(), dry.LandingY());
            EXPECT_EQ(wet.moves, 0.0f);
            EXPECT_EQ(wet.turn.getKeyCount(), 1);
            EXPECT_EQ(wet.fallX.getKeyCount(), 6);
        }
    }
}

// Renewed leaves: a back leaf stays a back leaf, a front leaf never becomes
// one; kinds 3 to 5 start lying on the ground (t = 1, one fall key).
TEST_F(CountriesTest, RenewedLeavesKeepTheirSideAndKinds3To5StartLying)
{
    auto rome = Make<Rome>("Rome");
    for (int round = 0; round < 20; ++round) {
        for (std::vector<FallingLeaf>* leaves : { &rome->frontLeaves, &rome->backLeaves }) {
            for (FallingLeaf& leaf : *leaves) {
                leaf.fade = 0.0f;
                leaf.Update(0.1f, 0.0f);
                EXPECT_EQ(leaf.kind == 0, leaves == &rome->backLeaves);
                if (leaf.kind >= 3) {
                    EXPECT_EQ(leaf.t, 1.0f);
                    EXPECT_EQ(leaf.fallX.getKeyCount(), 1);
                } else {
                    EXPECT_EQ(leaf.t, 0.0f);
                    EXPECT_EQ(leaf.fallX.getKeyCount(), 6);
                }
            }
        }
    }
}

// A leaf at t = 1.75 has faded to 0.5: its night picture at alpha 127 and
// its day picture at the day's alpha less 127.5, at least 0.
TEST_F(CountriesTest, ALeafFadesOutOnTheGround)
{
    auto rome = Make<Rome>("Rome");
    FallingLeaf leaf = rome->frontLeaves.empty() ? rome->backLeaves[0] : rome->frontLeaves[0];
    leaf.t = 1.75f;
    leaf.Update(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(leaf.fade, 0.5f);
    struct Case {
        uint8_t dayAlpha;
        int drawn;
    };
    for (const Case& c : { Case { 200, 72 }, Case { 100, 0 }, Case { 255, 127 } }) {
        TakeDraws();
        leaf.Draw(Color(10, 20, 30, c.dayAlpha));
        const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_EQ(AlphaOf(draws[0]), 127);
        EXPECT_EQ(AlphaOf(draws[1]), c.drawn) << int(c.dayAlpha);
    }
}

// Greece at noon and at midnight.
TEST_F(CountriesTest, GreeceDrawsItsPicturesInItsOrder)
{
    auto greece = Make<Greece>("Greece");
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(greece->water.size(), 1u) << "only the first surface";
    EXPECT_FALSE(greece->glints.empty());
    for (const bool noon : { true, false }) {
        // The glints as the hours leave them: out by day, at their full
        // alpha through the night.
        greece->glintAlpha = noon ? 0 : 252;
        SetHour(*greece, noon ? 12.0f : 0.0f);
        greece->Update(0.0f);
        TakeDraws();
        greece->Draw();
        const auto when = [noon](std::vector<std::string> names) {
            return noon ? names : std::vector<std::string> {};
        };
        const std::vector<std::string> expected = Join({ { "GreeceStars", "GreeceSea" }, When(!noon, { "MoonBlic" }),
            { "GreeceBackNight", "GreeceBackDay", "GreeceBackTempleNight", "GreeceLeftTempleNight", "Glow" },
            when({ "GreeceBackTempleDay", "GreeceLeftTempleDay" }), { "Trunk" }, when({ "TrunkDay" }),
            { "GreeceNight" },
            when({ "GreeceDay" }), { "GreeceVase2NightIntro", "GreeceVase1NightIntro", "GreeceVase1Night",
            "GreeceVase2Night" }, when({ "GreeceVase1Day", "GreeceVase2Day" }), { "Glow2" } });
        EXPECT_EQ(DrawnPictures(), expected) << (noon ? "noon" : "midnight");
    }
}

// The fires burn after 19:00 and before 5:30; the glints fade in from
// 18:30 to 19:30 and out from 4:24 to 5:00, and keep their alpha through
// the hours between, also when "SetTime" jumps.
TEST_F(CountriesTest, GreecesFiresAndGlintsFollowTheHours)
{
    auto greece = Make<Greece>("Greece");
    struct Fire {
        float hour;
        bool burning;
    };
    for (const Fire& c : { Fire { 19.5f, true }, Fire { 5.0f, true }, Fire { 5.5f, false }, Fire { 19.0f, false } }) {
        SetHour(*greece, c.hour);
        greece->Update(0.01f);
        EXPECT_EQ(greece->fire1.IsRunning(), c.burning) << c.hour;
        EXPECT_EQ(greece->fire2.IsRunning(), c.burning) << c.hour;
    }
    struct Glint {
        float hour;
        int alpha;
    };
    const Glint glints[] = { { 18.5f, 0 }, { 19.0f, 127 }, { 19.49f, 252 }, { 23.0f, 252 }, { 12.0f, 252 },
        { 4.4f, 252 }, { 4.7f, 127 }, { 5.0f, 0 }, { 12.0f, 0 } };
    greece->glintAlpha = 0;
    for (const Glint& c : glints) {
        SetHour(*greece, c.hour);
        greece->Update(0.01f);
        EXPECT_EQ(greece->glintAlpha, c.alpha) << c.hour;
        EXPECT_EQ(greece->glints.front().alpha, c.alpha) << c.hour;
    }
    // The glints follow the moon: in the middle at midnight, at the left
    // at 6:00.
    SetHour(*greece, 0.0f);
    greece->Update(0.0f);
    EXPECT_NEAR(greece->glints.front().offsetX, 365.0f, 1e-3f);
    SetHour(*greece, 6.0f);
    greece->Update(0.0f);
    EXPECT_NEAR(greece->glints.front().offsetX, 65.0f, 1e-3f);
    EXPECT_EQ(greece->glints.front().offsetY, 395.0f - 12.0f);
}

// A glint's alpha: its size times the shared alpha, less the rain's share,
// clamped after it (Greece) or before it (Babylon).
TEST_F(CountriesTest, AGlintsAlphaFollowsItsSizeAndTheRain)
{
    MoonGlint glint;
    glint.picture = Core::g_resourceManager.GetTexture("#MoonBlic");
    glint.scaleFactor = 2.0f;
    glint.phase = 0.0f; // size 0.5 x 2 = 1
    glint.alpha = 300;
    EXPECT_FLOAT_EQ(glint.Scale(), 1.0f);
    EXPECT_EQ(glint.DrawnAlpha(GlintRain::BeforeClamp), 255);
    EXPECT_EQ(glint.DrawnAlpha(GlintRain::AfterClamp), 255);
    rain.enabled = true;
    rain.intensity = 0.5f;
    EXPECT_EQ(glint.DrawnAlpha(GlintRain::BeforeClamp), 150);
    EXPECT_EQ(glint.DrawnAlpha(GlintRain::AfterClamp), 127);
    TakeDraws();
    glint.Draw(GlintRain::BeforeClamp);
    const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(AlphaOf(draws[0]), 150);
    // Out (by day, or shrunk to nothing), it is not drawn at all.
    rain.enabled = false;
    for (const auto& out : { std::pair<int, float> { 0, 2.0f }, std::pair<int, float> { 300, 0.0f } }) {
        glint.alpha = out.first;
        glint.scaleFactor = out.second;
        EXPECT_EQ(glint.DrawnAlpha(GlintRain::BeforeClamp), 0) << out.first;
        glint.Draw(GlintRain::BeforeClamp);
        EXPECT_TRUE(TakeDraws().empty()) << out.first;
    }
}

// Carthage at noon and at midnight: its day picture in the day colour
// whatever its alpha; the shade and the dish between its trees.
TEST_F(CountriesTest, KarfagenDrawsItsPicturesInItsOrder)
{
    auto karfagen = Make<Karfagen>("Karfagen");
    EXPECT_TRUE(log.Take().empty());
    for (const bool noon : { true, false }) {
        SetHour(*karfagen, noon ? 12.0f : 0.0f);
        karfagen->Update(0.0f);
        TakeDraws();
        karfagen->Draw();
        // The shade's quad in the day colour is left out where it is
        // wholly transparent.
        const std::vector<std::string> expected = Join({ { "StarSky", "Crown", "CrownNight", "KarfagenNight",
            "Glow", "Glow2", "KarfagenDay" }, noon ? std::vector<std::string> { "KarfagenShade" }
                                                   : std::vector<std::string> {},
            { "DishNight", "DishDay", "DishShade", "FrontCrown", "FrontCrownNight" } });
        EXPECT_EQ(DrawnPictures(), expected) << (noon ? "noon" : "midnight");
    }
    // The flame burns on the widget at night.
    SetHour(*karfagen, 23.0f);
    karfagen->Update(0.1f);
    EXPECT_TRUE(karfagen->flames.at(0).effect.IsRunning());
    EXPECT_EQ(karfagen->lights.size(), 2u);
}

// The dish's shadow turns its tilt the other way with each vertical cycle;
// a horizontal stretch of 0.9 narrows the dish about its pivot and widens
// the shadow by as much.
TEST_F(CountriesTest, KarfagensDishStretchesAndItsShadowFollows)
{
    auto karfagen = Make<Karfagen>("Karfagen");
    Dish& dish = karfagen->dish;
    EXPECT_EQ(dish.dishY, 200);
    EXPECT_EQ(dish.shadeY, 100);
    dish.phaseY = 0.99f;
    const int turn = dish.shadeTurn;
    dish.Update(0.1f);
    EXPECT_EQ(dish.phaseY, 0.0f);
    EXPECT_EQ(dish.shadeTurn, -turn);
    dish.phaseY = 0.99f;
    dish.Update(0.1f);
    EXPECT_EQ(dish.shadeTurn, turn);
    // The first update resets the random start phases above 1.
    EXPECT_LE(dish.phaseX, 1.0f);

    dish.stretchX.clear();
    dish.stretchX.addKey(0.9f);
    dish.stretchY.clear();
    dish.stretchY.addKey(1.0f);
    dish.tilt.clear();
    dish.tilt.addKey(0.0f);
    TakeDraws();
    dish.Draw(Color());
    const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_NEAR(draws[0].world[0], 0.9f, 1e-5f);
    EXPECT_NEAR(draws[2].world[0], 1.1f, 1e-5f);
    // The dish's centre line (half its width less the pivot, at its place)
    // stays where it was.
    const float c = 8.0f - 20.0f + 400.0f;
    EXPECT_NEAR(draws[0].world[0] * c + draws[0].world[12], c, 1e-3f);
    const float shadeCentre = 8.0f - 8.0f + 420.0f;
    EXPECT_NEAR(draws[2].world[0] * shadeCentre + draws[2].world[12], shadeCentre, 1e-3f);
}

TEST(StarsAlphaTest, TheStarsShowThroughTheirNight)
{
    struct Case {
        float hour;
        float start;
        float length;
        int alpha;
    };
    const Case cases[] = { { 20.5f, 20.5f, 7.0f, 0 }, { 3.5f, 20.5f, 7.0f, 0 }, { 12.0f, 20.5f, 7.0f, 0 },
        { 0.0f, 20.5f, 7.0f, 255 }, { 23.0f, 20.5f, 7.0f, 255 }, { 1.0f, 20.5f, 7.0f, 255 }, { 21.0f, 20.5f, 7.0f, 66 },
        { 21.0f, 20.0f, 8.0f, 114 }, { 0.0f, 20.0f, 8.0f, 255 }, { 4.0f, 20.0f, 8.0f, 0 } };
    for (const Case& c : cases) {
        EXPECT_EQ(StarsAlpha(c.hour, c.start, c.length), c.alpha) << c.hour << " " << c.start;
    }
}

// Faults in the file: a missing section gives empty lists, a missing
// picture draws nothing, each said once with its place; the background
// still updates and draws.
TEST_F(CountriesTest, MissingSectionsAndPicturesAreLoggedAndDrawNothing)
{
    WriteWholeFile("backgrounds.xml",
        countrytest::BackgroundsFile(Section("Karfagen", "") + Section("Rome", "<Tree><Tree textureDay=\"#Nowhere\" "
            "textureNight=\"#Crown\" amplitudeAngle=\"1\" amplitudeX=\"1\" amplitudeY=\"1\" timeScale=\"1\">"
            "<Position x=\"1\" y=\"1\"/><CenterRotate x=\"0\" y=\"0\"/></Tree></Tree>")));
    auto karfagen = Make<Karfagen>("Karfagen");
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("backgrounds.xml, Karfagen: no \"Dish\""), std::string::npos) << lines[0];
    EXPECT_FALSE(karfagen->hasDish);
    EXPECT_TRUE(karfagen->backTrees.empty());
    EXPECT_TRUE(karfagen->flames.empty());
    SetHour(*karfagen, 23.0f);
    karfagen->Update(0.1f);
    karfagen->Draw();

    auto rome = Make<Rome>("Rome");
    const std::vector<std::string> romeLines = log.Take();
    ASSERT_EQ(romeLines.size(), 1u);
    EXPECT_NE(romeLines[0].find("Nowhere"), std::string::npos) << romeLines[0];
    ASSERT_EQ(rome->trees.size(), 1u);
    TakeDraws();
    rome->trees[0].Draw(Color());
    EXPECT_EQ(TakeDraws().size(), 1u) << "the night picture alone";
}

} // namespace
} // namespace Country
