// The old menu scene's upper view: town pictures, waves, boats, flags, sky
// rays and light strips, on the recording device.
#include "menu/scene/town_elements.h"

#include "effects/effect_observer.h"
#include "effects/particle_effect.h"
#include "effects/particle_manager.h"
#include "engine/core/math_utils.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"
#include "tests/menu/menu_test_support.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using menutest::AlphaOf;
using menutest::BoxOf;
using menutest::ParseElement;
using menutest::ToWorld;
using Platform::GfxBlendFactor;

// Each test builds its element from an XML string against this fixture's pictures and two particle
// effects, then reads back what the recording device captured through TakeDraws and DrawsWith.
class TownElementsTest : public menutest::MenuDrawTest {
protected:
    void SetUp() override
    {
        menutest::MenuDrawTest::SetUp();
        // The sizes here feed the expected numbers below. The town is 100 wide, so its horizontal
        // centre is x 50, and the flag's 60 by 30 split into fifteen bands gives 4 of width per
        // band.
        LoadPictures({
            { "Town", 100, 50, 0 },
            { "TownStorm", 100, 50, 0 },
            { "TownMirror", 100, 50, 0 },
            { "Wave", 20, 10, 0 },
            { "WaveStorm", 20, 10, 0 },
            { "Boat", 30, 20, 0 },
            { "BoatMirror", 30, 20, 0 },
            { "Flag", 60, 30, 0 },
            { "FonRay", 32, 64, 0 },
            { "Strip", 32, 32, 0 },
        });
        // Only Splash and SplashStatic are defined, each with one particle, so boats and items
        // that start those names have definitions to read.
        tinyxml2::XMLDocument effects;
        ASSERT_EQ(effects.Parse("<Effects>"
                                "<Effect name='Splash'><ParticleSystem numOfParticles='1' lifeInitial='0.5'/></Effect>"
                                "<Effect name='SplashStatic'><ParticleSystem numOfParticles='1' lifeInitial='0.5'/></Effect>"
                                "</Effects>"),
            tinyxml2::XML_SUCCESS);
        particleManager.ReadEffects(effects.RootElement());
        // Draining the log after setup leaves later TakeLog calls with only what the test itself
        // caused.
        TakeLog();
    }

    // The entries of the program's effect observer of a name in a group.
    static std::vector<const ParticleEffect*> EffectsIn(const ParticleEffectGroup& group, const std::string& name)
    {
        // Scans every entry of the global effect observer and keeps those whose group is this
        // exact object and whose name matches. The pointers returned belong to the entries, not to
        // the caller.
        std::vector<const ParticleEffect*> found;
        for (const EffectObserverEntry& entry : Core::effectObserver.GetEntries()) {
            if (entry.group == &group && entry.name == name) {
                found.push_back(entry.effect.get());
            }
        }
        return found;
    }

    // The low byte of the first vertex's colour is blue in the packing the flag test checks. The
    // boat tints are grey, so this one channel stands for all three.
    static int GreyOf(const FakeGfxRecord::Draw& draw) { return static_cast<int>(draw.vertices.front().color & 0xff); }
};

// --- Town-plane items --------------------------------------------------------

const char kItem[] = "<Item tex='#Town' texStorm='#TownStorm' texMiracle='#TownMirror' ScaleX='2' ScaleY='1.5'>"
                     "<PositionStart x='10' y='400'/><Move x='20' y='-30'/>"
                     "<Volna tex='#Wave' alpha='255' timeScale='1' h='0' w='0'><Position x='0' y='600'/></Volna>"
                     "<VolnaStorm tex='#WaveStorm' alpha='255' timeScale='1' h='0' w='0'><Position x='0' y='600'/></VolnaStorm>"
                     "<Flags tex='#Flag' Shade='1' timeScale='1' amp1='1' amp2='1'><Position x='300' y='100'/></Flags>"
                     "</Item>";

TEST_F(TownElementsTest, AnItemGlidesByItsMoveAndGrowsAboutItsHorizontalCentreAsTheSceneScrollsAway)
{
    Menu::TownPlaneItem item;
    item.Read(ParseElement(kItem));
    // Read turns y 400 into 200 and, further down, a wave's 500 into 100; both fit 600 minus the
    // file's y.
    EXPECT_EQ(item.position, Point(10, 200)) << "the file counts y from the top";

    // At scroll 0 nothing has moved or grown, so the picture's first vertex lands on the item's
    // place (10, 200).
    item.DrawSecondLayer(0.0f, false, Color(255, 255, 255, 0));
    const auto still = DrawsWith(TakeDraws(), "Town");
    ASSERT_EQ(still.size(), 1u);
    EXPECT_FLOAT_EQ(ToWorld(still[0], still[0].vertices[0]).x, 10.0f);
    EXPECT_FLOAT_EQ(ToWorld(still[0], still[0].vertices[0]).y, 200.0f);

    // At scroll 1 the full Move and Scale apply. Local x 50 ends at 50 + 20, ten local units span
    // 20 for ScaleX 2, and local y 200 becomes 300 for ScaleY 1.5 on top of the move's -30.
    item.DrawSecondLayer(1.0f, false, Color(255, 255, 255, 0));
    const auto away = DrawsWith(TakeDraws(), "Town");
    ASSERT_EQ(away.size(), 1u);
    // The picture's horizontal centre (x 50 of the item) only moves.
    EXPECT_FLOAT_EQ(ToWorld(away[0], 50.0f, 0.0f).x, 50.0f + 20.0f);
    EXPECT_FLOAT_EQ(ToWorld(away[0], 60.0f, 0.0f).x - ToWorld(away[0], 50.0f, 0.0f).x, 20.0f);
    EXPECT_FLOAT_EQ(ToWorld(away[0], 0.0f, 200.0f).y, -30.0f + 300.0f);

    // Half way, half the move and half the growth.
    const size_t depth = g_renderDevice.GetMatrixStackDepth(RenderDevice::World);
    // At 0.5 the centre lands at 50 + 10 = 60 and a scale of 1.5 spreads ten local units over 15.
    // The world matrix stack must come back to the depth it had before.
    item.DrawFirstLayer(0.5f, Color(255, 255, 255, 0));
    const auto mirror = DrawsWith(TakeDraws(), "TownMirror");
    ASSERT_EQ(mirror.size(), 1u);
    EXPECT_FLOAT_EQ(ToWorld(mirror[0], 50.0f, 0.0f).x, 60.0f);
    EXPECT_FLOAT_EQ(ToWorld(mirror[0], 60.0f, 0.0f).x - ToWorld(mirror[0], 50.0f, 0.0f).x, 15.0f);
    EXPECT_EQ(g_renderDevice.GetMatrixStackDepth(RenderDevice::World), depth);
}

TEST_F(TownElementsTest, TheStormDarkensTheTownFadesItsWavesForStormWavesAndItsMirror)
{
    Menu::TownPlaneItem item;
    item.Read(ParseElement(kItem));
    // Each case gives whether the storm is on, the storm colour's alpha s, how many storm town
    // pictures to expect, the two wave alphas, the flag's tint and the mirror's alpha.
    struct Case {
        bool storm;
        int s;
        size_t stormPictures;
        int waveAlpha;
        int stormWaveAlpha; // -1: not drawn
        Color flagTint;
        int mirrorAlpha;
    };
    // At s 200 the waves drop to 255 - 200 = 55 while the storm waves rise to 200. The flag loses
    // s/2 = 100 of red and blue and s/4 = 50 of green, and the mirror keeps (1 - 200/500) of 255,
    // about 153. With the storm on and s 0, everything stays full.
    const Case cases[] = {
        { false, 0, 0, 255, -1, Color(255, 255, 255, 255), 255 },
        { true, 200, 1, 55, 200, Color(155, 205, 155, 255), static_cast<int>((1.0f - 200.0f / 500.0f) * 255.0f) },
        { true, 0, 1, 255, 0, Color(255, 255, 255, 255), 255 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        // Only this colour's alpha varies, and it carries s into both layers.
        const Color stormColor(255, 255, 255, static_cast<uint8_t>(c.s));
        item.DrawSecondLayer(0.0f, c.storm, stormColor);
        const auto draws = TakeDraws();
        const auto storm = DrawsWith(draws, "TownStorm");
        EXPECT_EQ(storm.size(), c.stormPictures);
        if (!storm.empty()) {
            EXPECT_EQ(AlphaOf(storm[0]), c.s);
        }
        const auto waves = DrawsWith(draws, "Wave");
        ASSERT_EQ(waves.size(), 1u);
        EXPECT_NEAR(AlphaOf(waves[0]), c.waveAlpha, 1);
        const auto stormWaves = DrawsWith(draws, "WaveStorm");
        if (c.stormWaveAlpha < 0) {
            EXPECT_TRUE(stormWaves.empty());
        } else if (c.stormWaveAlpha > 0) {
            ASSERT_EQ(stormWaves.size(), 1u);
            EXPECT_NEAR(AlphaOf(stormWaves[0]), c.stormWaveAlpha, 1);
        }
        const auto flag = DrawsWith(draws, "Flag");
        ASSERT_EQ(flag.size(), 15u) << "fifteen bands across the flag";
        // Band 7 is the middle of fifteen. Its vertex colours are compared as packed alpha, red,
        // green and blue, with alpha 255.
        for (const Platform::GfxVertex& v : flag[7].vertices) {
            EXPECT_EQ(v.color, (255u << 24) | (c.flagTint.r << 16) | (c.flagTint.g << 8) | c.flagTint.b)
                << "a flag of Shade 1 is the tint itself";
        }
        item.DrawFirstLayer(0.0f, stormColor);
        const auto mirror = DrawsWith(TakeDraws(), "TownMirror");
        ASSERT_EQ(mirror.size(), 1u);
        EXPECT_NEAR(AlphaOf(mirror[0]), c.mirrorAlpha, 1);
        // Both layers must leave the colour stack empty and the global alpha at 1, or the next
        // case would start from a tinted device.
        EXPECT_EQ(g_renderDevice.GetColorStackDepth(), 0u);
        EXPECT_FLOAT_EQ(g_renderDevice.GetAlpha(), 1.0f);
    }
}

TEST_F(TownElementsTest, AFlagRunsOutFromItsPoleInFifteenBandsOfItsPicture)
{
    Menu::TownFlag flag;
    flag.Read(ParseElement("<Flags tex='#Flag' Shade='0.5' timeScale='1' amp1='0' amp2='0'><Position x='300' y='100'/></Flags>"));
    EXPECT_EQ(flag.position, Point(300, 100)) << "a flag's place is not turned round";
    flag.Update(0.7f);
    flag.Draw(Color(200, 100, 50, 255));
    const auto bands = DrawsWith(TakeDraws(), "Flag");
    ASSERT_EQ(bands.size(), 15u);
    const RectangleTexture* picture = Core::g_resourceManager.GetTexture("#Flag");
    // Each band takes 60 / 15 = 4 pixels of the picture's width. This is expressed as a fraction
    // of the texture's width, since the texture may be larger than the picture.
    const float uBand = 60.0f / 15.0f / static_cast<float>(picture->GetTextureWidth());
    for (size_t i = 0; i < bands.size(); ++i) {
        const menutest::DrawBox box = BoxOf(bands[i]);
        EXPECT_NEAR(box.minU, uBand * static_cast<float>(i), 1e-5f);
        EXPECT_NEAR(box.maxU, uBand * static_cast<float>(i + 1), 1e-5f);
        EXPECT_NEAR(box.maxV, 30.0f / static_cast<float>(picture->GetTextureHeight()), 1e-5f);
        // Elements 12 and 13 of the world matrix are its x and y translation, so every band is
        // placed at the flag's unturned position (300, 100).
        EXPECT_FLOAT_EQ(bands[i].world[12], 300.0f);
        EXPECT_FLOAT_EQ(bands[i].world[13], 100.0f);
        for (const Platform::GfxVertex& v : bands[i].vertices) {
            const int red = static_cast<int>((v.color >> 16) & 0xff);
            const int green = static_cast<int>((v.color >> 8) & 0xff);
            // Shaded by the tint's own proportions, never brighter.
            EXPECT_LE(red, 200);
            EXPECT_NEAR(green, red / 2, 1);
        }
    }
    // The first band starts at the pole and the flag flies out to its
    // picture's width, the bands going up its height.
    EXPECT_NEAR(BoxOf(bands[0]).maxX, 0.0f, 0.5f);
    EXPECT_LT(BoxOf(bands[14]).minX, -50.0f);
    EXPECT_GT(BoxOf(bands[7]).maxY, 25.0f);
}

TEST_F(TownElementsTest, ABoatListEndsAtTheFirstBoatWithoutAmpAndTheEffectsStartOnce)
{
    Menu::TownPlaneItem item;
    item.Read(ParseElement("<Item tex='#Town'>"
                           "<Boat amp='3' texDay='#Boat'/><Boat texDay='#Boat'/><Boat amp='2' texDay='#Boat'/>"
                           "<Effects name='Splash'><position x='5' y='6'/></Effects>"
                           "<Effects name='Glow'><position x='7' y='8'/></Effects></Item>"));
    // The middle Boat has no amp, so reading stops there and the third boat is dropped even though
    // it has one.
    EXPECT_EQ(item.boats.size(), 1u);
    // Two updates still give exactly two effects, one per Effects element, so they start once and
    // not on every update.
    item.Update(0.1f);
    item.Update(0.1f);
    ASSERT_EQ(item.Effects().GetCount(), 2u);
    const auto glow = EffectsIn(item.Effects(), "Glow");
    ASSERT_EQ(glow.size(), 1u);
    // Effect positions are taken as written, 7 and 8, without the y turn-around applied to item
    // positions.
    EXPECT_FLOAT_EQ(glow[0]->posX, 7.0f);
    EXPECT_FLOAT_EQ(glow[0]->posY, 8.0f);
}

// --- Waves -------------------------------------------------------------------

TEST_F(TownElementsTest, AWaveOfAlpha100PulsesFrom100UpToTheCap)
{
    Menu::TownWave wave;
    wave.Read(ParseElement("<Volna tex='#Wave' alpha='100' timeScale='1' h='4' w='10'><Position x='50' y='500'/></Volna>"));
    // Read turns y 500 into 600 - 500 = 100, and a wave without sea='1' is not a sea wave.
    EXPECT_EQ(wave.position, Point(50, 100));
    EXPECT_FALSE(wave.sea);
    // Across the cases sin(phase) + 1 steps through 0, 1 and 2. The alpha goes 100, 193 and 287,
    // the last capped at 255, about 93 per step. The x shift goes 0, 5 and 10, half of w per step.
    const struct {
        float phase;
        int alpha;
        float dx;
    } cases[] = {
        { -kPi / 2.0f, 100, 0.0f },
        { 0.0f, 193, 5.0f },
        { kPi / 2.0f, 255, 10.0f }, // 287 capped
        { 1.3f, 255, 0.5f * 10.0f * (std::sin(1.3f) + 1.0f) },
    };
    for (const auto& c : cases) {
        // Setting phase directly and drawing without Update isolates the draw formula from the
        // clock.
        wave.phase = c.phase;
        wave.Draw();
        const auto draws = DrawsWith(TakeDraws(), "Wave");
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_NEAR(AlphaOf(draws[0]), c.alpha, 1) << c.phase;
        EXPECT_NEAR(draws[0].world[12], 50.0f + c.dx, 1e-4f) << c.phase;
    }
    Menu::TownWave sea;
    // With no Position the sea wave's base y is 600 - 0 = 600, and the drawn y adds h 4. At phase
    // pi its x is 10.
    sea.Read(ParseElement("<Volna tex='#Wave' alpha='0' sea='1' h='4' w='10'/>"));
    EXPECT_TRUE(sea.sea);
    sea.phase = kPi;
    sea.Draw();
    const auto draws = DrawsWith(TakeDraws(), "Wave");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_NEAR(draws[0].world[12], 10.0f, 1e-4f) << "a sea wave travels with its phase";
    EXPECT_NEAR(draws[0].world[13], 600.0f + 4.0f, 1e-4f);
}

TEST_F(TownElementsTest, AWaveRestsAMomentEachTimeItPassesThreeQuartersOfATurn)
{
    Menu::TownWave wave;
    wave.Read(ParseElement("<Volna tex='#Wave' alpha='100' timeScale='2'/>"));
    wave.Update(0.01f); // the first rest of no length
    wave.phase = 4.6f;
    // With timeScale 2 an update of 0.1 moves the phase 0.2, from 4.6 to 4.8. That passes three
    // quarters of a turn (about 4.712), so the phase wraps by 2 pi and a pause of between 1 and 2
    // seconds begins.
    wave.Update(0.1f);
    EXPECT_NEAR(wave.phase, 4.8f - 2.0f * kPi, 1e-5f);
    EXPECT_GE(wave.pause, 1.0f);
    EXPECT_LT(wave.pause, 2.0f);
    const float rested = wave.phase;
    // 0.9 s falls inside any pause of at least 1 s, so the phase stands still.
    wave.Update(0.9f);
    EXPECT_FLOAT_EQ(wave.phase, rested);
    // 1.2 s more takes the total past 2 s and ends the pause but moves no phase itself. Only the
    // following 0.1 counts, adding 0.2.
    wave.Update(1.2f);
    wave.Update(0.1f);
    EXPECT_NEAR(wave.phase, rested + 0.2f, 1e-5f);
}

// --- Boats -------------------------------------------------------------------

TEST_F(TownElementsTest, ABoatCrossesBetweenItsPointsOneWayOrTheOther)
{
    Menu::TownBoat boat;
    boat.Read(ParseElement("<Boat amp='3' speed='0.25' StartTime='0.25' timeScale='1'>"
                           "<PosStart x='100' y='50'/><PosEnd x='300' y='70'/></Boat>"));
    EXPECT_FLOAT_EQ(boat.phase, 1.0f) << "the start time is in passes";
    // At phase 1 both cases sit a quarter of the way across. From the start that is 100 + 200/4 =
    // 150 and 50 + 20/4 = 55; flipped, from the end it is 300 - 50 = 250 and 70 - 5 = 65.
    const struct {
        uint8_t flipped;
        float x;
        float y;
    } cases[] = { { 0, 150.0f, 55.0f }, { 1, 250.0f, 65.0f } };
    for (const auto& c : cases) {
        boat.phase = 1.0f;
        boat.flipped = c.flipped;
        // An update of zero time recomputes current from phase and direction without advancing.
        boat.Update(0.0f);
        EXPECT_FLOAT_EQ(boat.current.x, c.x);
        EXPECT_FLOAT_EQ(boat.current.y, c.y);
    }
}

TEST_F(TownElementsTest, OnlyABoatWithASplashNameSplashesAndItsSteadyEffectStartsOnce)
{
    Menu::TownBoat plain;
    plain.Read(ParseElement("<Boat amp='3' speed='0.1' timeScale='3' texDay='#Boat'><PosVolna x='40' y='9'/></Boat>"));
    Menu::TownBoat named;
    named.Read(ParseElement("<Boat amp='3' speed='0.1' timeScale='3' texDay='#Boat' volnaName='Splash'>"
                            "<PosVolna x='40' y='9'/></Boat>"));
    EXPECT_EQ(plain.splashPosition, Point()) << "no splash name, no splash place";
    // Both boats get the same 20 s of updates, so only the splash name differs.
    for (int frame = 0; frame < 400; ++frame) {
        plain.Update(0.05f);
        named.Update(0.05f);
    }
    // Without volnaName the boat starts no effect at all.
    EXPECT_EQ(plain.Effects().GetCount(), 0u);
    const auto steady = EffectsIn(named.Effects(), "SplashStatic");
    ASSERT_EQ(steady.size(), 1u);
    // The steady effect sits at PosVolna as written, (40, 9), with no y turn-around.
    EXPECT_FLOAT_EQ(steady[0]->posX, 40.0f);
    EXPECT_FLOAT_EQ(steady[0]->posY, 9.0f);
    // 60 of phase: about ten swings, one splash each.
    const auto splashes = EffectsIn(named.Effects(), "Splash");
    // The range 5 to 12 leaves room for where the swings fall within the run.
    EXPECT_GE(splashes.size(), 5u);
    EXPECT_LE(splashes.size(), 12u);
    // A splash is placed 5 left of the steady effect, at x 35.
    EXPECT_FLOAT_EQ(splashes[0]->posX, 35.0f);
}

TEST_F(TownElementsTest, TheStormRocksABoatHarderAndFasterAndGreysIt)
{
    Menu::TownBoat boat;
    boat.Read(ParseElement("<Boat amp='10' speed='0' timeScale='2' texDay='#Boat' texMirror='#BoatMirror'/>"));
    boat.flipped = 0;
    const struct {
        float f;
        float amp;
        int grey;
    } cases[] = { { 0.0f, 10.0f, 255 }, { 1.0f, 11.5f, 178 } };
    for (const auto& c : cases) {
        boat.phase = 1.0f;
        // Draw advances the phase by timeScale times f over 250. With f 0 the phase stays at 1;
        // with f 1 it gains 2/250.
        boat.Draw(c.f);
        const float phase = 1.0f + 2.0f * c.f / 250.0f;
        EXPECT_FLOAT_EQ(boat.phase, phase);
        const auto hull = DrawsWith(TakeDraws(), "Boat");
        ASSERT_EQ(hull.size(), 1u);
        const float degrees = std::sin(phase) * c.amp;
        // Element 1 of the world matrix holds the sine of the roll angle, so this checks a tilt of
        // sin(phase) times amp degrees.
        EXPECT_NEAR(hull[0].world[1], std::sin(degrees * kPi / 180.0f), 1e-4f);
        EXPECT_EQ(GreyOf(hull[0]), c.grey);
        boat.DrawMirror(c.f);
        const auto mirror = DrawsWith(TakeDraws(), "BoatMirror");
        ASSERT_EQ(mirror.size(), 1u);
        EXPECT_NEAR(mirror[0].world[1], -std::sin(degrees * kPi / 180.0f), 1e-4f) << "the reflection leans the other way";
        // The reflection keeps full grey under the storm; only the hull is darkened.
        EXPECT_EQ(GreyOf(mirror[0]), 255);
    }
    // Flipped, local x 0 lands right of local x 10 in the world, so the horizontal axis is
    // mirrored.
    boat.flipped = 1;
    boat.Draw(0.0f);
    const auto flipped = DrawsWith(TakeDraws(), "Boat");
    ASSERT_EQ(flipped.size(), 1u);
    EXPECT_GT(ToWorld(flipped[0], 0.0f, 0.0f).x, ToWorld(flipped[0], 10.0f, 0.0f).x) << "a flipped boat faces back";
}

// --- Sky rays and strips -----------------------------------------------------

TEST_F(TownElementsTest, SkyRaysStandInAFanAndTheStormDimsThemOutsideThePlainMenu)
{
    Menu::SkyRays rays;
    rays.Build();
    for (int k = 0; k < Menu::SkyRays::kCount; ++k) {
        // Ray k stands at x 300 + 500 k / 14, truncated, spreading the fan over 500 pixels. Its
        // base y may be anywhere from 680 up to, but not including, 720.
        EXPECT_EQ(rays.points[k].x, static_cast<int>(300.0f + 500.0f * static_cast<float>(k) / 14.0f));
        EXPECT_GE(rays.points[k].y, 680);
        EXPECT_LT(rays.points[k].y, 720);
    }
    const float time = 3.0f;
    const struct {
        float darkness;
        bool plain;
        float factor;
    } cases[] = { { 0.5f, true, 1.0f }, { 0.0f, false, 1.0f }, { 0.5f, false, 0.5f }, { 1.0f, false, 0.0f } };
    for (const auto& c : cases) {
        rays.Draw(time, c.darkness, c.plain);
        const auto draws = DrawsWith(TakeDraws(), "FonRay");
        int drawnAlpha = 0;
        int expectedAlpha = 0;
        for (const FakeGfxRecord::Draw& draw : draws) {
            // Every ray draw adds onto what is below it, with destination factor One.
            EXPECT_EQ(draw.destination, GfxBlendFactor::One);
            drawnAlpha += AlphaOf(draw);
        }
        for (int k = 0; k < Menu::SkyRays::kCount; ++k) {
            // Full alpha is sin(7(0.2 t + 3k)) * 19 + 20, which lies between 1 and 39. It is
            // truncated before the factor and again after.
            const int full = static_cast<int>(std::sin(7.0f * (0.2f * time + 3.0f * k)) * 19.0f + 20.0f);
            EXPECT_EQ(Menu::SkyRays::RayAlpha(k, time, c.darkness, c.plain), static_cast<int>(c.factor * full));
            expectedAlpha += static_cast<int>(c.factor * full);
        }
        EXPECT_EQ(drawnAlpha, expectedAlpha);
        // After the rays the recorder's blend is back to InvSrcAlpha and the device colour to
        // opaque white, so later draws are unaffected.
        EXPECT_EQ(record.destination, GfxBlendFactor::InvSrcAlpha);
        EXPECT_EQ(g_renderDevice.GetCurrentColor(), 0xffffffffu);
    }
}

TEST_F(TownElementsTest, AStripCyclesBetweenItsColoursUnlessItWasReadDuringTheIntro)
{
    // alpha 120.7 is expected as 120 in every colour below, so the fraction is dropped.
    const std::string xml = "<Strip Texture='#Strip' alpha='120.7' Scale1='2' Scale2='3' Speed1='0.5' Speed2='2' ySpeed='10'>"
                            "<ColorsMin r='0' g='100' b='200'/><ColorsMax r='200' g='100' b='0'/>"
                            "<Keys><Key x='0' y='300' Height='10'/><Key x='400' y='320' Height='20'/>"
                            "<Key x='800' y='300' Height='10'/></Keys></Strip>";
    Menu::MenuStrip menu;
    // The second argument separates a strip read in the menu (true) from one read during the intro
    // (false); only the intro strip gets the fixed colour.
    menu.Read(ParseElement(xml), true);
    Menu::MenuStrip intro;
    intro.Read(ParseElement(xml), false);
    // The menu strip blends from ColorsMin to ColorsMax by (sin(time) + 1) / 2. That gives the
    // minimum at -pi/2, the maximum at pi/2 and the midpoint (100, 100, 100) at 0.
    const struct {
        float time;
        Color menuColor;
    } cases[] = {
        { -kPi / 2.0f, Color(0, 100, 200, 120) },
        { kPi / 2.0f, Color(200, 100, 0, 120) },
        { 0.0f, Color(100, 100, 100, 120) },
    };
    for (const auto& c : cases) {
        menu.time = c.time;
        intro.time = c.time;
        EXPECT_EQ(menu.CurrentColor(), c.menuColor) << c.time;
        // The intro strip shows (0, 50, 80) at any time until ClearFixedColor is called.
        EXPECT_EQ(intro.CurrentColor(), Color(0, 50, 80, 120)) << c.time;
    }
    intro.ClearFixedColor();
    intro.time = kPi / 2.0f;
    EXPECT_EQ(intro.CurrentColor(), Color(200, 100, 0, 120));

    menu.time = 1.0f;
    // Draw makes two passes, each moved vertically by -sin(time) * ySpeed, times Speed1 for the
    // first and Speed2 for the second.
    menu.Draw();
    const auto passes = DrawsWith(TakeDraws(), "Strip");
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_NEAR(passes[0].world[13], -std::sin(1.0f) * 10.0f * 0.5f, 1e-4f);
    EXPECT_NEAR(passes[1].world[13], -std::sin(1.0f) * 10.0f * 2.0f, 1e-4f);
    // After Draw the ribbon holds repeat 3 and scroll 2, the values of Scale2 and Speed2, with 50
    // segments.
    EXPECT_FLOAT_EQ(menu.ribbon.repeat, 3.0f);
    EXPECT_FLOAT_EQ(menu.ribbon.scroll, 2.0f);
    EXPECT_EQ(menu.ribbon.segments, 50);
    // The device colour is put back to opaque white after the strip.
    EXPECT_EQ(g_renderDevice.GetCurrentColor(), 0xffffffffu);
}

} // namespace
