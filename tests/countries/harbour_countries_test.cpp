// The Phoenicia and Troy backgrounds: their boats, lamp, sail, flags,
// windows and glints, the time they tell, and what they draw at noon and
// midnight.
#include "countries/phoenicia.h"
#include "countries/troy.h"
#include "effects/particle_effect.h"
#include "effects/rain.h"
#include "engine/render/render_device.h"
#include "engine/resources/resource_manager.h"
#include "gui/message.h"
#include "state/game_info.h"
#include "tests/countries/country_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace Country {
namespace {

using countrytest::Section;

// The first boat carries a light and two rocking parts, one of them without
// a light of its own.
const std::string kPhoeniciaScenery = R"(
  <LightMasks>
    <LightMasks>
      <LightMask texture="#Glow" timeScale="1" timeStart="20" timeEnd="6" alphaMin="40" alphaMax="200"><Position x="10" y="20"/></LightMask>
    </LightMasks>
    <LightBackMasks>
      <LightMask texture="#Glow2" timeScale="1" timeStart="20" timeEnd="6" alphaMin="40" alphaMax="200"><Position x="10" y="20"/></LightMask>
    </LightBackMasks>
    <LightLampMasks>
      <LightLampMasks>
        <LightMask texture="#LampLight" timeScale="1" timeStart="20" timeEnd="5.5" alphaMin="40" alphaMax="200"><Position x="370" y="520"/></LightMask>
      </LightLampMasks>
      <LightLampMasksBack>
        <LightMask texture="#LampLightBack" timeScale="1" timeStart="20" timeEnd="5.5" alphaMin="40" alphaMax="200"><Position x="370" y="520"/></LightMask>
      </LightLampMasksBack>
    </LightLampMasks>
  </LightMasks>
  <Water>
    <Water x="0" y="100" Width="800" Height="40" tex="#Water" sX1="0.1" sY1="0.2" sX2="-0.1" sY2="0.05" sX3="0.3" sY3="-0.2" Scale="2" Speed="0.5"/>
    <Water x="0" y="0" Width="8" Height="4" tex="#Water" sX1="0" sY1="0" sX2="0" sY2="0" sX3="0" sY3="0" Scale="1" Speed="0"/>
  </Water>
  <Boats>
    <Boats>
      <Boat texDay="#BoatDay" texNight="#Boat" texMirror="#BoatMirror" speed="3" amp="2" timeScale="1">
        <Position x="300" y="500"/><PositionMirror x="0" y="-10"/>
        <LightMask texture="#BoatLight" timeScale="1" timeStart="20" timeEnd="6" alphaMin="40" alphaMax="200"><Position x="0" y="10"/></LightMask>
        <Rhea texDay="#RheaDay" texNight="#Rhea" texture="#RheaGlow" timeScale="1" timeStart="20" timeEnd="6" alphaMin="40" alphaMax="200" amp="3">
          <Position x="5" y="10"/><PositionRotate x="2" y="0"/>
        </Rhea>
        <Rhea texDay="#RheaDay" texNight="#Rhea" texture="no" amp="3" timeScale="1"><Position x="-5" y="10"/><PositionRotate x="2" y="0"/></Rhea>
      </Boat>
    </Boats>
    <BoatsBack>
      <Boat texDay="#BackBoatDay" texNight="#BackBoat" texMirror="#BackBoatMirror" speed="1" amp="1" timeScale="1">
        <Position x="600" y="450"/><PositionMirror x="0" y="-5"/>
      </Boat>
    </BoatsBack>
  </Boats>
  <Lamp><Lamp texDay="#LampDay" texNight="#Lamp" amp="5" timeScale="1"><Position x="374" y="60"/></Lamp></Lamp>
  <Naves>
    <Naves texDay="#SailDay" texNight="#Sail" texture="#SailGlow" amp="4" timeScale="1" timeStart="19" timeEnd="6" alphaMin="100" alphaMax="200">
      <Position x="500" y="300"/>
    </Naves>
  </Naves>
  <Strips>)" + countrytest::MistStrip("SeaMist") + "</Strips>";

// The second window keeps the hours it is given; the second flag's free
// edge hangs 10 points higher.
const std::string kTroyScenery = countrytest::LightList("Glow") + countrytest::TreeList("Crown", 300)
    + countrytest::BrazierFlames("Glow2") + countrytest::MistStrip("TroyMist") + R"(
  <Water>
    <Water x="0" y="280" Width="800" Height="40" tex="#Water" sX1="0.1" sY1="0.2" sX2="-0.1" sY2="0.05" sX3="0.3" sY3="-0.2" Scale="2" Speed="0.5"/>
  </Water>
  <Windows>
    <Window><Rect x="320" y="-20" width="10" height="8"/><Mirror><Rect x="320" y="400" width="10" height="8"/></Mirror></Window>
    <Window><Rect x="300" y="100" width="10" height="8"/><Time start="11" duration="14"/></Window>
  </Windows>
  <Boats>
    <Boat texDay="#BoatDay" texNight="#Boat" texMirror="#BoatMirror" speed="3" amp="2" timeScale="1">
      <Position x="300" y="500"/><PositionMirror x="0" y="-10"/>
    </Boat>
  </Boats>
  <Flags>
    <Flag texDay="#FlagDay" texNight="#Flag" amp1="2" amp2="1" Shade="0.8" timeScale="1"><Position x="400" y="150"/><Position2 x="0" y="0"/></Flag>
    <Flag texDay="#FlagDay" texNight="#Flag" amp1="2" amp2="1" Shade="0.8" timeScale="1"><Position x="450" y="150"/><Position2 x="5" y="10"/></Flag>
  </Flags>)";

const char* const kHarbourPictureIds[] = { "history_bg", "PhoeniciaStars", "PhoeniciaDay", "PhoeniciaNight",
    "PhoeniciaSeaDay", "PhoeniciaSeaNight", "PhoeniciaBankDay", "PhoeniciaBankDayRefl", "PhoeniciaBankNightRefl",
    "PhoeniciaBankNight", "PhoeniciaTownDay", "PhoeniciaTownNight", "MoonBlic", "Glow", "Glow2", "LampLight",
    "LampLightBack", "Boat", "BoatDay", "BoatMirror", "BoatLight", "Rhea", "RheaDay", "RheaGlow", "BackBoat",
    "BackBoatDay", "BackBoatMirror", "Lamp", "LampDay", "Sail", "SailDay", "SailGlow", "TroyStars", "TroyDay",
    "TroyNight", "TroySeaDay", "TroySeaNight", "TroyFlags", "TroyLight", "TroyMist", "Crown", "CrownNight", "Flag",
    "FlagDay", "SeaMist" };

class HarbourCountriesTest : public countrytest::SceneTest {
protected:
    void SetUp() override
    {
        // A wide desktop, for a full screen that is wide.
        record.desktopWidth = 1280;
        record.desktopHeight = 720;
        SceneTest::SetUp();
        SetUpScene(std::vector<std::string>(std::begin(kHarbourPictureIds), std::end(kHarbourPictureIds)),
            { "Lamp", "Brazier" }, Section("Phoenicia", kPhoeniciaScenery) + Section("Troy", kTroyScenery));
    }

    void TearDown() override
    {
        g_renderDevice.SetFullScreen(false);
        SceneTest::TearDown();
    }

    static std::vector<std::string> Repeated(int times, const std::vector<std::string>& names)
    {
        std::vector<std::string> all;
        for (int i = 0; i < times; ++i) {
            all.insert(all.end(), names.begin(), names.end());
        }
        return all;
    }
};

// Phoenicia at noon and at midnight: the back boats behind the town, the
// boats in front, each reflection before its boat; the boat's light and
// its parts with it, a light only on the part that has one; the sail's day
// picture only where the day shows; the lamp's lights round it; the
// history picture fetched and never drawn, and the strips of mist read and
// never drawn.
TEST_F(HarbourCountriesTest, PhoeniciaDrawsItsPicturesInItsOrder)
{
    auto phoenicia = Make<Phoenicia>("Phoenicia");
    EXPECT_TRUE(log.Take().empty());
    EXPECT_NE(phoenicia->historyBackground, nullptr);
    ASSERT_EQ(phoenicia->boats.size(), 1u);
    ASSERT_EQ(phoenicia->boats[0].rheas.size(), 2u);
    EXPECT_TRUE(phoenicia->boats[0].rheas[0].hasLight);
    EXPECT_FALSE(phoenicia->boats[0].rheas[1].hasLight);
    EXPECT_EQ(phoenicia->backBoats.size(), 1u);
    EXPECT_TRUE(phoenicia->hasWater && phoenicia->hasLamp && phoenicia->hasSail);
    EXPECT_EQ(phoenicia->strips.size(), 1u);
    for (const bool noon : { true, false }) {
        // The glints as the hours leave them: out by day, at their full
        // alpha through the night.
        phoenicia->glintAlpha = noon ? 0 : 252;
        const auto when = [noon](std::vector<std::string> names) { return When(noon, std::move(names)); };
        const std::vector<std::string> expected = Join({ { "PhoeniciaStars", "PhoeniciaSeaNight" },
            When(!noon, { "MoonBlic" }), { "PhoeniciaBankNightRefl", "PhoeniciaSeaDay", "PhoeniciaBankDayRefl", "PhoeniciaBankNight",
            "PhoeniciaBankDay", "BackBoatMirror", "BackBoat", "BackBoatDay", "PhoeniciaTownNight",
            "PhoeniciaTownDay", "Glow2", "BoatMirror", "Boat", "BoatDay", "BoatLight", "Rhea", "RheaDay", "RheaGlow",
            "Rhea", "RheaDay", "PhoeniciaNight" }, when({ "PhoeniciaDay" }), { "Sail" }, when({ "SailDay" }),
            { "Glow", "LampLightBack", "Lamp", "LampDay", "LampLight" } });
        EXPECT_EQ(DrawnAt(*phoenicia, noon ? 12.0f : 0.0f), expected) << (noon ? "noon" : "midnight");
    }
}

// The reflections show at 255 less half the day's alpha; the stars of the
// night vanish in full rain.
TEST_F(HarbourCountriesTest, PhoeniciasReflectionsAndStarsFollowTheDayAndTheRain)
{
    auto phoenicia = Make<Phoenicia>("Phoenicia");
    struct Case {
        float hour;
        float rainIntensity;
        int reflection;
        int stars;
    };
    const Case cases[] = { { 12.0f, 0.0f, 128, 0 }, { 0.0f, 0.0f, 255, 255 }, { 0.0f, 1.0f, 255, 0 },
        { 22.0f, 0.5f, 255, 106 } };
    for (const Case& c : cases) {
        rain.enabled = c.rainIntensity > 0.0f;
        rain.intensity = c.rainIntensity;
        SetHour(*phoenicia, c.hour);
        phoenicia->UpdateDayColour();
        TakeDraws();
        phoenicia->Draw();
        const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
        const std::vector<FakeGfxRecord::Draw> mirrors = WithTexture(draws, PictureHandle("BoatMirror"));
        ASSERT_EQ(mirrors.size(), 1u);
        EXPECT_EQ(AlphaOf(mirrors[0]), c.reflection) << c.hour;
        const std::vector<FakeGfxRecord::Draw> stars = WithTexture(draws, PictureHandle("PhoeniciaStars"));
        ASSERT_EQ(stars.size(), 1u);
        EXPECT_NEAR(AlphaOf(stars[0]), c.stars, 1) << c.hour << " rain " << c.rainIntensity;
        float bottom = 1e9f;
        for (const Platform::GfxVertex& vertex : stars[0].vertices) {
            bottom = std::min(bottom, vertex.y);
        }
        EXPECT_EQ(bottom, 323.0f);
    }
}

// The lamp's flame burns after 20:00 and before 5:30 at (374, 521); the
// sail from 19:00 to 6:00 glows once faded in, and not outside its hours.
TEST_F(HarbourCountriesTest, PhoeniciasLampAndSailFollowTheirHours)
{
    auto phoenicia = Make<Phoenicia>("Phoenicia");
    struct Lamp {
        float hour;
        bool burning;
    };
    for (const Lamp& c : { Lamp { 20.5f, true }, Lamp { 5.0f, true }, Lamp { 5.5f, false }, Lamp { 20.0f, false } }) {
        SetHour(*phoenicia, c.hour);
        phoenicia->Update(0.01f);
        EXPECT_EQ(phoenicia->lamp.flame.IsRunning(), c.burning) << c.hour;
    }
    SetHour(*phoenicia, 23.0f);
    phoenicia->Update(0.01f);
    ASSERT_NE(phoenicia->lamp.flame.Get(), nullptr);
    EXPECT_EQ(phoenicia->lamp.flame.Get()->posX, 374.0f);
    EXPECT_EQ(phoenicia->lamp.flame.Get()->posY, 521.0f);

    struct Sail {
        float hour;
        bool glowing;
    };
    for (const Sail& c : { Sail { 23.0f, true }, Sail { 12.0f, false }, Sail { 5.99f, true }, Sail { 6.0f, false },
             Sail { 19.0f, true } }) {
        SetHour(*phoenicia, c.hour);
        phoenicia->Update(0.5f);
        phoenicia->Update(0.5f);
        EXPECT_EQ(phoenicia->sail.inside, c.glowing) << c.hour;
        EXPECT_EQ(phoenicia->sail.GlowAlpha() >= 100, c.glowing) << c.hour;
        EXPECT_EQ(phoenicia->sail.GlowAlpha() == 0, !c.glowing) << c.hour;
        EXPECT_LT(phoenicia->sail.flickerPhase, 1.0f);
    }
    // Half faded in after a quarter of a second.
    SetHour(*phoenicia, 12.0f);
    phoenicia->Update(1.0f);
    SetHour(*phoenicia, 23.0f);
    phoenicia->Update(0.25f);
    EXPECT_FLOAT_EQ(phoenicia->sail.fade, 0.5f);
}

// The sea's glints fade in from 18:30 to 19:30 and out from 4:24 to 5:00
// and keep their alpha between.
TEST_F(HarbourCountriesTest, PhoeniciasGlintsShineThroughTheNight)
{
    auto phoenicia = Make<Phoenicia>("Phoenicia");
    struct Case {
        float hour;
        int alpha;
    };
    for (const Case& c : { Case { 18.5f, 0 }, Case { 19.0f, 127 }, Case { 23.0f, 127 }, Case { 4.7f, 127 },
             Case { 5.0f, 0 } }) {
        SetHour(*phoenicia, c.hour);
        phoenicia->Update(0.01f);
        EXPECT_EQ(phoenicia->glints.front().alpha, c.alpha) << c.hour;
    }
    EXPECT_EQ(phoenicia->glints.front().offsetY, 270.0f - 12.0f);
    // 3 x (0 + ... + 9) near, 7 in rows 30 to 44, 6 in rows 45 to 59.
    size_t certain = 0;
    for (const MoonGlint& glint : phoenicia->glints) {
        certain += glint.y >= -59 ? 1 : 0;
    }
    EXPECT_EQ(certain, 135u + 15u * 7u + 15u * 6u);
}

// Whatever it is asked, Phoenicia tells the time of day as "TimeIs" with
// the fraction of the day in six significant digits.
TEST_F(HarbourCountriesTest, PhoeniciaTellsTheTimeOfDay)
{
    auto phoenicia = Make<Phoenicia>("Phoenicia");
    struct Case {
        const char* query;
        float time;
        const char* text;
    };
    for (const Case& c : { Case { "GetState", 0.5f, "0.5" }, Case { "GetState", 13.0f / 24.0f, "0.541667" },
             Case { "Anything", 0.0f, "0" } }) {
        phoenicia->time = c.time;
        const Message answer = phoenicia->QueryState(Message(c.query));
        EXPECT_EQ(answer.getPublisher(), "TimeIs");
        EXPECT_EQ(answer.getData(), c.text);
    }
}

// In a history level on a wide full screen Phoenicia draws nothing and
// still keeps its hours; on a 4:3 screen or in another level it draws.
TEST_F(HarbourCountriesTest, PhoeniciaDrawsNothingBehindAWideHistoryLevel)
{
    auto phoenicia = Make<Phoenicia>("Phoenicia");
    const std::string before = gameInfo.GetCurrentGameType();
    struct Case {
        const char* type;
        bool fullScreen;
        bool draws;
    };
    for (const Case& c : { Case { "BonusHistory", true, false }, Case { "BonusHistory", false, true },
             Case { "Match3", true, true } }) {
        gameInfo.SetCurrentGameType(c.type);
        g_renderDevice.SetFullScreen(c.fullScreen);
        SetHour(*phoenicia, 23.0f);
        phoenicia->Update(0.01f);
        EXPECT_TRUE(phoenicia->lamp.flame.IsRunning());
        TakeDraws();
        phoenicia->Draw();
        EXPECT_EQ(!TakeDraws().empty(), c.draws) << c.type << " " << c.fullScreen;
    }
    gameInfo.SetCurrentGameType(before);
}

// Troy at noon and at midnight: the sea's day picture in the day colour
// whatever its alpha, the town's only by day; the flags of 24 rows; the
// mist drawn twice, behind the lights and in front of everything.
TEST_F(HarbourCountriesTest, TroyDrawsItsPicturesInItsOrder)
{
    auto troy = Make<Troy>("Troy");
    EXPECT_TRUE(log.Take().empty());
    ASSERT_EQ(troy->flags.size(), 2u);
    EXPECT_EQ(troy->lights.size(), 2u) << "the flame's glow joins the lights";
    for (const bool noon : { true, false }) {
        // The glints as the hours leave them: out by day, lit at night.
        troy->glintAlpha = noon ? 0 : 252;
        const std::vector<std::string> flag = Repeated(48, noon ? std::vector<std::string> { "Flag", "FlagDay" }
                                                                  : std::vector<std::string> { "Flag" });
        const std::vector<std::string> expected = Join({ { "TroyStars", "TroySeaNight", "TroySeaDay" },
            When(!noon, { "MoonBlic" }), { "BoatMirror", "Boat", "BoatDay", "TroyNight" },
            When(noon, { "TroyDay" }), { "TroyFlags" }, flag,
            { "TroyMist", "Glow", "Glow2", "Crown", "CrownNight", "TroyLight", "TroyMist" } });
        EXPECT_EQ(DrawnAt(*troy, noon ? 12.0f : 0.0f), expected) << (noon ? "noon" : "midnight");
    }
    // The sea over its whole texture less a sliver: u to 0.999, v to 0.99.
    SetHour(*troy, 0.0f);
    troy->Update(0.0f);
    TakeDraws();
    troy->Draw();
    const std::vector<FakeGfxRecord::Draw> sea = WithTexture(TakeDraws(), PictureHandle("TroySeaDay"));
    ASSERT_EQ(sea.size(), 1u);
    EXPECT_EQ(AlphaOf(sea[0]), 0);
    float uMax = 0.0f;
    float vMax = 0.0f;
    for (const Platform::GfxVertex& vertex : sea[0].vertices) {
        uMax = std::max(uMax, vertex.u);
        vMax = std::max(vMax, vertex.v);
    }
    EXPECT_FLOAT_EQ(uMax, 0.999f);
    EXPECT_FLOAT_EQ(vMax, 0.99f);
}

// 196 glints in 49 rows from the shore (y 0) to the horizon (y -54): seven
// in each of the first seven rows across -10 to 49, one in each of the
// last seven, the deepest across 3 to 36.
TEST_F(HarbourCountriesTest, TroysGlintsLieIn49Rows)
{
    for (uint32_t seed : { 1u, 5u, 9u }) {
        SeedRandom(seed);
        const std::vector<MoonGlint> glints = GenerateTroyGlints(nullptr);
        ASSERT_EQ(glints.size(), 196u);
        std::map<int, std::vector<int>> rows;
        for (const MoonGlint& glint : glints) {
            rows[glint.y].push_back(glint.x);
            EXPECT_EQ(glint.scaleFactor, 1.0f);
        }
        ASSERT_EQ(rows.size(), 49u);
        EXPECT_EQ(rows.rbegin()->first, 0);
        EXPECT_EQ(rows.begin()->first, -54);
        ASSERT_EQ(rows[-54].size(), 1u);
        EXPECT_GE(rows[-54][0], 3);
        EXPECT_LE(rows[-54][0], 36);
        for (int x : rows[0]) {
            EXPECT_GE(x, -10);
            EXPECT_LE(x, 49);
        }
        EXPECT_EQ(rows[0].size(), 7u);
    }
}

// The glints fade in during the first hour after midnight and out from
// 4:18 to 4:48, keep their alpha at other hours, and stand lower towards
// the right.
TEST_F(HarbourCountriesTest, TroysGlintsFadeInAfterMidnightAndOutBeforeDawn)
{
    auto troy = Make<Troy>("Troy");
    struct Case {
        float hour;
        int alpha;
    };
    const Case cases[] = { { 2.0f, 0 }, { 12.0f, 0 }, { 0.5f, 127 }, { 2.0f, 127 }, { 4.5f, 153 }, { 4.8f, 0 },
        { 23.0f, 0 }, { 4.5f, 0 } };
    for (const Case& c : cases) {
        SetHour(*troy, c.hour);
        troy->Update(0.01f);
        EXPECT_EQ(troy->glintAlpha, c.alpha) << c.hour;
        EXPECT_EQ(troy->glints.front().alpha, c.alpha) << c.hour;
    }
    SetHour(*troy, 0.0f);
    troy->Update(0.0f);
    const MoonGlint& glint = troy->glints.front();
    EXPECT_NEAR(glint.offsetX, 375.0f, 1e-3f);
    EXPECT_NEAR(glint.offsetY, 388.0f - 12.0f - 375.0f * 0.05f, 1e-3f);
}

// Troy's glints shine at alpha x (size + 0.3), less the rain's share, at
// most 255.
TEST_F(HarbourCountriesTest, TroysGlintsShineBrighterAndFadeInTheRain)
{
    MoonGlint glint;
    glint.scaleFactor = 2.0f;
    glint.phase = 0.0f; // size 1
    struct Case {
        int alpha;
        float rainIntensity;
        int drawn;
    };
    for (const Case& c : { Case { 255, 0.0f, 255 }, Case { 100, 0.0f, 130 }, Case { 255, 1.0f, 0 },
             Case { 100, 0.5f, 65 } }) {
        glint.alpha = c.alpha;
        rain.enabled = c.rainIntensity > 0.0f;
        rain.intensity = c.rainIntensity;
        EXPECT_EQ(glint.DrawnAlpha(GlintRain::Brighter), c.drawn) << c.alpha << " " << c.rainIntensity;
    }
}

// A flag whose free edge is raised by "Position2" y = 10 hangs like the
// other but for its free edge, drawn 10 points higher; its fixed edge stays.
TEST_F(HarbourCountriesTest, TroysFlagsFreeEdgeIsRaisedByItsSecondPosition)
{
    auto troy = Make<Troy>("Troy");
    WavingFlag plain = troy->flags[0];
    WavingFlag raised = troy->flags[1];
    EXPECT_EQ(plain.rows, 24);
    EXPECT_EQ(raised.freeEdgeRise, 10);
    raised.phase = plain.phase;
    TakeDraws();
    plain.Draw(Color(255, 255, 255, 255));
    const std::vector<FakeGfxRecord::Draw> plainDraws = TakeDraws();
    raised.Draw(Color(255, 255, 255, 255));
    const std::vector<FakeGfxRecord::Draw> raisedDraws = TakeDraws();
    ASSERT_EQ(plainDraws.size(), 48u);
    ASSERT_EQ(raisedDraws.size(), plainDraws.size());
    for (size_t i = 0; i < plainDraws.size(); ++i) {
        for (int corner : { 0, 2 }) {
            EXPECT_FLOAT_EQ(raisedDraws[i].vertices[corner].y, plainDraws[i].vertices[corner].y) << i;
        }
        for (int corner : { 1, 3 }) {
            EXPECT_NEAR(raisedDraws[i].vertices[corner].y, plainDraws[i].vertices[corner].y + 10.0f, 1e-3f) << i;
        }
    }
    EXPECT_FLOAT_EQ(plainDraws[0].vertices[0].y, 0.0f);
    EXPECT_FLOAT_EQ(raisedDraws[0].vertices[1].y, 10.0f);
}

// The windows on the "#TroyLight" picture at (246, 185), their rectangles
// turned round; a lit window shows at 128 at noon and at 255 at midnight.
// A boat's reflection is white by day and by night.
TEST_F(HarbourCountriesTest, TroysWindowsAndReflectionsByDayAndNight)
{
    auto troy = Make<Troy>("Troy");
    ASSERT_EQ(troy->windows.size(), 2u);
    const LitWindow& window = troy->windows[1];
    EXPECT_EQ(window.x, 300);
    EXPECT_EQ(window.y, 499);
    EXPECT_EQ(window.source.x, 300 - 246);
    EXPECT_EQ(window.source.y, 499 - 185);
    EXPECT_TRUE(troy->windows[0].hasMirror);
    EXPECT_EQ(troy->windows[0].y, 599 - 579);
    for (const auto& c : { std::make_pair(12.0f, 128), std::make_pair(0.0f, 255) }) {
        SetHour(*troy, c.first);
        troy->Update(0.5f);
        TakeDraws();
        troy->Draw();
        const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
        const std::vector<FakeGfxRecord::Draw> windows = WithTexture(draws, PictureHandle("TroyLight"));
        ASSERT_EQ(windows.size(), 2u);
        EXPECT_EQ(AlphaOf(windows[1]), c.second) << c.first;
        const std::vector<FakeGfxRecord::Draw> mirror = WithTexture(draws, PictureHandle("BoatMirror"));
        ASSERT_EQ(mirror.size(), 1u);
        EXPECT_EQ(mirror[0].vertices[0].color, 0xFFFFFFFFu) << c.first;
    }
}

// A boat bobs by amp x 0.2 points and rocks about the middle of its
// pictures, twice as wide in full rain.
TEST_F(HarbourCountriesTest, TroysBoatsRockAboutTheirMiddle)
{
    auto troy = Make<Troy>("Troy");
    TroyBoat boat = troy->boats.at(0);
    EXPECT_EQ(boat.y, 99);
    boat.phase = 0.0f;
    EXPECT_FLOAT_EQ(boat.Place().y, 99.0f + 0.4f);
    EXPECT_FLOAT_EQ(boat.Place().angle, 0.0f);
    boat.phase = 3.1415925f / 2.0f;
    const float dry = boat.Place().angle;
    EXPECT_NEAR(dry, 2.0f, 1e-4f);
    rain.enabled = true;
    rain.intensity = 1.0f;
    EXPECT_NEAR(boat.Place().angle, 2.0f * dry, 1e-4f);
    TakeDraws();
    boat.Draw(Color(255, 255, 255, 255));
    const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    ASSERT_EQ(draws.size(), 2u);
    // The picture's corners lie half its size round the boat's place.
    float left = 1e9f;
    float bottom = 1e9f;
    for (const Platform::GfxVertex& vertex : draws[0].vertices) {
        left = std::min(left, vertex.x);
        bottom = std::min(bottom, vertex.y);
    }
    EXPECT_EQ(left, -8.0f);
    EXPECT_EQ(bottom, -6.0f);
}

// Faults: a boat without an attribute is one log line with its place and
// is left out, the other still loads; a part of a boat likewise; sections
// without scenery give empty lists; a missing picture draws nothing.
TEST_F(HarbourCountriesTest, MissingScenerySectionsAndAttributesAreLoggedAndSkipped)
{
    WriteWholeFile("backgrounds.xml", countrytest::BackgroundsFile(Section("Troy", "") + Section("Phoenicia", R"(
  <Boats><Boats>
    <Boat texDay="#BoatDay" texNight="#Boat" texMirror="#BoatMirror" speed="3" timeScale="1"><Position x="300" y="500"/><PositionMirror x="0" y="-10"/></Boat>
    <Boat texDay="#Nowhere" texNight="#Boat" texMirror="#BoatMirror" speed="3" amp="2" timeScale="1"><Position x="300" y="500"/><PositionMirror x="0" y="-10"/>
      <Rhea texDay="#RheaDay" texNight="#Rhea" texture="no" timeScale="1"><Position x="-5" y="10"/><PositionRotate x="2" y="0"/></Rhea>
    </Boat>
  </Boats></Boats>)")));
    auto phoenicia = Make<Phoenicia>("Phoenicia");
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 3u) << lines.size();
    EXPECT_NE(lines[0].find("backgrounds.xml, Phoenicia/Boats/Boats/Boat #1: no number \"amp\""), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find("Nowhere"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("Phoenicia/Boats/Boats/Boat #2/Rhea #1: no number \"amp\""), std::string::npos)
        << lines[2];
    ASSERT_EQ(phoenicia->boats.size(), 1u);
    EXPECT_TRUE(phoenicia->boats[0].rheas.empty());
    EXPECT_FALSE(phoenicia->hasLamp || phoenicia->hasSail || phoenicia->hasWater);
    rain.enabled = true;
    rain.intensity = 1.0f;
    SetHour(*phoenicia, 12.0f);
    phoenicia->Update(0.1f);
    TakeDraws();
    phoenicia->Draw();
    const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    EXPECT_TRUE(WithTexture(draws, PictureHandle("BoatDay")).empty());
    EXPECT_EQ(WithTexture(draws, PictureHandle("Boat")).size(), 1u);

    auto troy = Make<Troy>("Troy");
    EXPECT_TRUE(troy->boats.empty() && troy->flags.empty() && troy->windows.empty() && troy->strips.empty());
    EXPECT_EQ(troy->glints.size(), 196u);
    SetHour(*troy, 0.0f);
    troy->Update(0.1f);
    troy->Draw();
    EXPECT_TRUE(log.Take().empty());
}

} // namespace
} // namespace Country
