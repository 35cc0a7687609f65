// The weather: the storm cycle by strength, splashes, flashes and thunder,
// set-up, and what the three drawing operations draw.
#include "effects/rain.h"

#include "effects/effect_observer.h"
#include "effects/particle_effect.h"
#include "effects/particle_manager.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "tests/engine/render/fake_gfx_device.h"
#include "tests/engine/render/gl_pixel_support.h"
#include "tests/engine/render/texture_test_support.h"
#include "tests/support/log_lines.h"

#include <tinyxml2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The game as the rain sees it, and the thunder it asks for.
class FakeRainLinks : public RainLinks {
public:
    // Each query returns the field set by the test, so a test steers the storm by writing
    // strength, stage and round.
    int GetStormStrength() override { return strength; }
    int GetStage() override { return stage; }
    int GetRound() override { return round; }
    void PlaySampleScaled(const std::string& name, float scale) override
    {
        // Only the first three characters of the scale are kept, so 1.0f, which std::to_string
        // gives as "1.000000", is recorded as "Thunder3 1.0", which is 12 characters.
        played.push_back(name + " " + std::to_string(scale).substr(0, 3));
    }

    // Strength 0 is the calm setting. Stage 2 is the stage whose splash points these tests put at
    // rainPoints[1].
    int strength = 0;
    int stage = 2;
    int round = 2;
    std::vector<std::string> played;
};

class RainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed seed makes the random storm lengths and flash times repeat, so the counted flips
        // and flashes are the same on every run.
        SeedRandom(11);
        // The links are set before ResetLightning, because it reads the stage and round from them
        // to pick the calm's length.
        weather.SetLinks(&links);
        weather.enabled = true;
        weather.ResetLightning();
    }

    // The rain over the given seconds in frames of 0.1 s, drawn in each
    // when drawn is set; calls check after every frame.
    template <class Check>
    void Run(float seconds, bool drawn, Check check)
    {
        // Frames are whole tenths, truncated: 1.0 s gives 10 updates of 0.1 s and 6000 s gives
        // 60000.
        const int frames = static_cast<int>(seconds * 10.0f);
        for (int frame = 0; frame < frames; ++frame) {
            // The flag is set before each Update as if the rain had been drawn since the last one.
            // Splashes and their clock depend on it.
            weather.drawnSinceUpdate = drawn;
            weather.Update(0.1f);
            check();
        }
    }

    FakeRainLinks links;
    Rain weather;
    LogLines log;
};

TEST_F(RainTest, StrengthZeroAlternatesCalmAndStormWithNothingToSee)
{
    // All seven stage lists get a point, so any splash would show up whatever the stage.
    weather.rainPoints.assign(7, std::vector<Point> { Point(100, 100) });
    links.strength = 0;
    int flips = 0;
    bool half = weather.stormHalf;
    float highest = 0.0f;
    Run(6000.0f, true, [&] {
        // A flip is counted whenever the half differs from the previous frame's half.
        flips += weather.stormHalf != half ? 1 : 0;
        half = weather.stormHalf;
        highest = std::max(highest, weather.intensity);
        EXPECT_FALSE(weather.flashActive);
    });
    // Over 6000 s at strength 0 the cycle keeps turning between calm and storm at least ten times.
    EXPECT_GE(flips, 10);
    EXPECT_LT(highest, 0.02f); // below what the rain layers need
    EXPECT_EQ(weather.splashGroup.GetCount(), 0u);
    EXPECT_TRUE(links.played.empty());
}

TEST_F(RainTest, StrengthsOneAndTwoRainWithoutLightning)
{
    // played is not cleared between the two strengths; both must stay silent, so a sound from
    // strength 1 would also fail strength 2.
    for (const int strength : { 1, 2 }) {
        SCOPED_TRACE(strength);
        links.strength = strength;
        float highest = 0.0f;
        Run(6000.0f, false, [&] {
            highest = std::max(highest, weather.intensity);
            EXPECT_FALSE(weather.flashActive);
        });
        // The peak intensity for these strengths lies in (0.3, 0.675], high enough for the rain
        // layers but never flashing.
        EXPECT_LE(highest, 0.675f);
        EXPECT_GT(highest, 0.3f);
        EXPECT_TRUE(links.played.empty());
    }
}

TEST_F(RainTest, StrongStormsFlashAndThunderButTheSixthStageStaysSilent)
{
    links.strength = 3;
    for (const int stage : { 2, 6 }) {
        SCOPED_TRACE(stage);
        links.stage = stage;
        links.played.clear();
        int flashes = 0;
        bool was = false;
        // 8000 s is long enough for at least one flash.
        Run(8000.0f, false, [&] {
            // Only the rising edge of flashActive counts, so a flash held over several frames
            // counts once.
            flashes += weather.flashActive && !was ? 1 : 0;
            was = weather.flashActive;
            if (weather.flashActive) {
                // Every bolt lands with x in [50, 600).
                EXPECT_GE(weather.boltX, 50);
                EXPECT_LT(weather.boltX, 600);
            }
        });
        EXPECT_GT(flashes, 0);
        // On stage 6 there are flashes but no thunder sample is asked for.
        if (stage == 6) {
            EXPECT_TRUE(links.played.empty());
        } else {
            ASSERT_FALSE(links.played.empty());
            for (const std::string& thunder : links.played) {
                // Each thunder is "Thunder" with a digit 1 to 5, played at scale 1.0.
                EXPECT_TRUE(thunder.rfind("Thunder", 0) == 0 && thunder.size() == 12
                    && thunder[7] >= '1' && thunder[7] <= '5' && thunder.substr(8) == " 1.0")
                    << thunder;
            }
        }
    }
}

TEST_F(RainTest, ResetLightningStartsACalmOfTheStagesAndRoundsLength)
{
    // The calm length is 1 / rate. Stage 2 round 2 draws it from 100 to 250 s, and stage 1 round 2
    // from 240 to 480 s. Stage 1 round 1 and stage 3 round 3 both give exactly 1000 s.
    const struct {
        int stage;
        int round;
        float shortest;
        float longest;
    } cases[] = { { 2, 2, 100.0f, 250.0f }, { 1, 2, 240.0f, 480.0f }, { 1, 1, 1000.0f, 1000.0f },
        { 3, 3, 1000.0f, 1000.0f } };
    for (const auto& c : cases) {
        // The trace reads as stage and round: 22, 12, 11, 33.
        SCOPED_TRACE(c.stage * 10 + c.round);
        links.stage = c.stage;
        links.round = c.round;
        // Twenty draws per case sample the random range rather than one value. Each draw starts
        // from a storm with a flash, and both must be cleared.
        for (int i = 0; i < 20; ++i) {
            weather.stormHalf = true;
            weather.flashActive = true;
            weather.ResetLightning();
            EXPECT_FALSE(weather.stormHalf);
            EXPECT_FALSE(weather.flashActive);
            EXPECT_GE(1.0f / weather.rate, c.shortest - 0.01f);
            EXPECT_LE(1.0f / weather.rate, c.longest + 0.01f);
        }
    }
}

TEST_F(RainTest, NoFlashBeforeItsTimeAndOnlyInAStrongStorm)
{
    // The storm is held in its strong half with the cap at 1, so only the flash countdown of 7 s
    // decides when the flash comes.
    weather.frozen = true;
    weather.stormHalf = true;
    weather.phase = 0.5f;
    weather.intensityCap = 1.0f;
    weather.nextFlash = 7.0f;
    weather.flashTimer = 0.0f;
    // No flash through the first 6.9 s. A further 0.3 s passes the 7 s mark and the flash is on.
    Run(6.9f, false, [&] { EXPECT_FALSE(weather.flashActive); });
    Run(0.3f, false, [] {});
    EXPECT_TRUE(weather.flashActive);

    Rain weak;
    weak.SetLinks(&links);
    weak.enabled = true;
    weak.frozen = true;
    weak.stormHalf = true;
    weak.phase = 0.5f;
    // A cap of exactly 0.75 never flashes, even after one 100 s update.
    weak.intensityCap = 0.75f; // not above
    weak.Update(100.0f);
    EXPECT_FALSE(weak.flashActive);
}

TEST_F(RainTest, SplashesComeOnlyWhileTheRainIsDrawn)
{
    // Only rainPoints[1] has points, the list that the default stage 2 uses.
    weather.rainPoints.assign(7, std::vector<Point>());
    weather.rainPoints[1] = { Point(100, 0), Point(300, 400) };
    weather.frozen = true;
    weather.stormHalf = true;
    weather.phase = 0.5f;
    weather.intensityCap = 1.0f;
    Run(1.0f, true, [] {});
    const size_t drawn = weather.splashGroup.GetCount();
    // Two points drawn for 1 s yield more than 20 splashes.
    EXPECT_GT(drawn, 20u);
    const float clock = weather.splashClock;
    // Undrawn frames freeze both the splash count and splashClock.
    Run(1.0f, false, [] {});
    EXPECT_EQ(weather.splashGroup.GetCount(), drawn);
    EXPECT_EQ(weather.splashClock, clock);

    // A stage without points keeps no splash time.
    links.stage = 3;
    Run(1.0f, true, [] {});
    EXPECT_EQ(weather.splashGroup.GetCount(), drawn);
    EXPECT_EQ(weather.splashClock, 0.0f);
}

TEST_F(RainTest, StartStormMakesTheNextUpdateBeginAStorm)
{
    // Starting from frozen, disabled and in the storm half, StartStorm must undo all three.
    weather.frozen = true;
    weather.enabled = false;
    weather.stormHalf = true;
    weather.StartStorm();
    EXPECT_TRUE(weather.enabled);
    EXPECT_FALSE(weather.frozen);
    // A flash timer of -1 marks the pending start, which the next Update turns into a fresh storm
    // with the phase near 0.
    EXPECT_EQ(weather.flashTimer, -1.0f);
    weather.Update(0.1f);
    EXPECT_TRUE(weather.stormHalf);
    EXPECT_LT(weather.phase, 0.01f);
}

TEST_F(RainTest, NothingHappensWhileNotEnabled)
{
    // While disabled, even a 1000 s update moves neither the phase nor the flash timer, although
    // the rain was drawn.
    weather.enabled = false;
    const float phase = weather.phase;
    weather.drawnSinceUpdate = true;
    weather.Update(1000.0f);
    EXPECT_EQ(weather.phase, phase);
    EXPECT_EQ(weather.flashTimer, 0.0f);
}

// Set-up reads the splash points, starts the rain's own effects once and
// loads its picture once.
TEST_F(RainTest, ASecondSetUpLoadsNothingAgainAndKeepsThePhase)
{
    // The workspace holds the files this test writes: the rain picture and CountryRain.xml.
    texturetest::PictureWorkspace workspace;
    std::filesystem::create_directories("textures");
    texturetest::WriteFilledPng("textures/rain2.png", 64, 64, 200, 200, 255, 128);
    // Two points under Stage_2 are expected in rainPoints[1]; every other stage list stays empty.
    std::ofstream("CountryRain.xml") << "<CountryRain><Stage_2><Point x='10' y='20'/><Point x='30' y='40'/>"
                                        "</Stage_2></CountryRain>";
    weather.phase = 0.4f;
    weather.InitPlaneRain();
    // No bolt picture is written, so set-up logs "#FlashLighting" and leaves boltTexture null.
    EXPECT_NE(workspace.LogText().find("#FlashLighting"), std::string::npos);
    EXPECT_EQ(weather.boltTexture, nullptr);
    ASSERT_TRUE(weather.rainTexture);
    const RectangleTexture* picture = weather.rainTexture.get();
    EXPECT_EQ(picture->GetPictureWidth(), 64);
    ASSERT_EQ(weather.rainPoints.size(), 7u);
    EXPECT_EQ(weather.rainPoints[1].size(), 2u);
    EXPECT_EQ(weather.rainPoints[1][1].y, 40);
    EXPECT_TRUE(weather.rainPoints[0].empty());
    // The bolt height range is 100 to 350 and the first flash comes 5 to 10 s in.
    EXPECT_EQ(weather.boltYMin, 100);
    EXPECT_EQ(weather.boltYMax, 350);
    EXPECT_GE(weather.nextFlash, 5.0f);
    EXPECT_LT(weather.nextFlash, 10.0f);
    EXPECT_EQ(weather.splashGroup.GetCount(), 2u); // "Rain" and "RainNoise"
    // Layer 0 falls at 3.75 and layer 1 drifts at 0.91; these speeds are fixed by set-up.
    EXPECT_EQ(weather.layers[0].fallSpeed, 3.75f);
    EXPECT_EQ(weather.layers[1].driftSpeed, 0.91f);

    // A second set-up keeps the same texture object and the phase it finds. It reads the points
    // again, appending 7 more stage lists for 14 in all.
    weather.phase = 0.6f;
    weather.InitPlaneRain();
    EXPECT_EQ(weather.rainTexture.get(), picture);
    EXPECT_EQ(weather.rainPoints.size(), 14u);
    EXPECT_EQ(weather.phase, 0.6f);
    // The splash group is destroyed here because set-up started effects in it.
    weather.splashGroup.Destroy();
}

// --- Drawing ---------------------------------------------------------------------

class RainDrawTest : public RainTest {
protected:
    void SetUp() override
    {
        RainTest::SetUp();
        // The fake device records every draw into record, which the draw tests read back.
        ASSERT_TRUE(g_renderDevice.Create(std::make_unique<FakeGfxDevice>(record), 1));
        g_renderDevice.SetMatrixMode(RenderDevice::World);
        g_renderDevice.LoadIdentity();
        std::filesystem::create_directories("textures/Particles");
        texturetest::WriteFilledPng("textures/Particles/spark.png", 8, 8, 255, 255, 255, 255);
        tinyxml2::XMLDocument effects;
        ASSERT_EQ(effects.Parse("<Effects>"
                                "<Effect name='Rain'><ParticleSystem texture='spark.png' numOfParticles='4' "
                                "lifeInitial='0.2'/></Effect>"
                                "<Effect name='RainNoise'><ParticleSystem texture='spark.png' numOfParticles='4' "
                                "lifeInitial='0.2'/></Effect></Effects>"),
            tinyxml2::XML_SUCCESS);
        // Rain and RainNoise are started through the fixture's own group, so DrawRain has live
        // effects whose alpha factors it can change.
        manager.ReadEffects(effects.RootElement());
        weather.rainEffect = group.StartEffect("Rain");
        weather.rainNoiseEffect = group.StartEffect("RainNoise");
        texturetest::WriteFilledPng("rain.png", 64, 64, 255, 255, 255, 255);
        // The rain texture is uploaded before any DrawRain, since the layers draw with it.
        weather.rainTexture = std::make_unique<RectangleTexture>();
        ASSERT_TRUE(weather.rainTexture->Load("rain.png"));
        ASSERT_TRUE(weather.rainTexture->Upload(true));
    }
    void TearDown() override
    {
        // The groups are emptied before the device is released.
        group.Destroy();
        weather.splashGroup.Destroy();
        g_renderDevice.Release();
    }

    // Returns a reference to the first emitter's alpha factor, so a test can both preset it and
    // read what DrawRain wrote.
    float& Factor(const ParticleEffectHandle& handle) { return handle.Get()->emitters[0].colorFactor[3]; }

    texturetest::PictureWorkspace workspace;
    FakeGfxRecord record;
    ParticleManager manager;
    Core::EffectObserver observer { manager };
    ParticleEffectGroup group { observer };
};

TEST_F(RainDrawTest, TheLayersAndTheEffectsFollowTheIntensity)
{
    // RainNoise's factor is preset to 0.25 and must come out unchanged in every case.
    Factor(weather.rainNoiseEffect) = 0.25f;
    const struct {
        float intensity;
        std::vector<int> layerAlphas;
        float rainFactor;
    } cases[] = { { 0.019f, {}, 0.5f }, { 0.2f, {}, 0.2f / 0.48f }, { 0.5f, { 61, 75 }, 1.0f } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intensity);
        // Reset each case, because DrawRain overwrites the Rain factor.
        Factor(weather.rainEffect) = 0.5f;
        record.draws.clear();
        weather.drawnSinceUpdate = false;
        weather.intensity = c.intensity;
        weather.DrawRain();
        EXPECT_TRUE(weather.drawnSinceUpdate);
        std::vector<int> alphas;
        for (const FakeGfxRecord::Draw& draw : record.draws) {
            ASSERT_FALSE(draw.vertices.empty());
            // A vertex's alpha is the top byte of its packed colour.
            alphas.push_back(static_cast<int>(draw.vertices[0].color >> 24));
        }
        EXPECT_EQ(alphas, c.layerAlphas);
        EXPECT_FLOAT_EQ(Factor(weather.rainEffect), c.rainFactor);
        EXPECT_FLOAT_EQ(Factor(weather.rainNoiseEffect), 0.25f);
        if (c.intensity >= 0.02f) {
            EXPECT_EQ(weather.lastDrawnIntensity, c.intensity);
        }
    }
}

// The finer layer is tilted and shifted a fifth across, the coarse one
// straight; each scrolls by its own phases, and the texture matrix is back to
// the identity for whatever is drawn after the rain.
TEST_F(RainDrawTest, EachLayerScrollsItsTextureByItsOwnMatrix)
{
    weather.layers[0].driftPhase = 0.25f;
    weather.layers[0].fallPhase = 0.5f;
    weather.layers[1].driftPhase = 0.125f;
    weather.layers[1].fallPhase = 0.75f;
    // The matrix a layer's rectangle is drawn with: rotated, moved, scaled.
    const auto drawnWith = [this](float degrees, float x, float y, float scaleX, float scaleY) {
        RenderDevice& device = g_renderDevice;
        device.SetMatrixMode(RenderDevice::Texture);
        device.LoadIdentity();
        device.Rotate(0.0f, 0.0f, 1.0f, degrees);
        device.Translate(x, y, 0.0f);
        device.Scale(scaleX, scaleY, 1.0f);
        device.SetMatrixMode(RenderDevice::World);
        record.draws.clear();
        device.DrawRect(0, 0, 800, 600);
        device.SetMatrixMode(RenderDevice::Texture);
        device.LoadIdentity();
        device.SetMatrixMode(RenderDevice::World);
        std::vector<float> matrix(record.draws.at(0).textureMatrix, record.draws.at(0).textureMatrix + 16);
        return matrix;
    };
    // The first draw is layers[1]: -1.5 degrees, x shifted by -0.2 minus its drift phase 0.125, y
    // its fall phase 0.75, and scale 4.4 by 2.7. The second is layers[0] with no rotation, x
    // -0.25, y 0.5 and scale 3 by 1.4.
    const std::vector<float> first = drawnWith(-1.5f, -0.2f - 0.125f, 0.75f, 4.4f, 2.7f);
    const std::vector<float> second = drawnWith(0.0f, -0.25f, 0.5f, 3.0f, 1.4f);
    // The two matrices differ, so swapped layers or phases would fail.
    ASSERT_NE(first, second);

    weather.intensity = 0.5f;
    record.draws.clear();
    weather.DrawRain();
    // This probe rectangle after the rain must carry the identity texture matrix.
    g_renderDevice.DrawRect(0, 0, 10, 10);
    // Three draws: two layers and the probe.
    ASSERT_EQ(record.draws.size(), 3u);
    const auto matrixOf = [](const FakeGfxRecord::Draw& draw) {
        return std::vector<float>(draw.textureMatrix, draw.textureMatrix + 16);
    };
    const auto expectNear = [](const std::vector<float>& drawn, const std::vector<float>& expected) {
        ASSERT_EQ(drawn.size(), expected.size());
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_NEAR(drawn[i], expected[i], 1e-5f) << "element " << i;
        }
    };
    expectNear(matrixOf(record.draws[0]), first);
    expectNear(matrixOf(record.draws[1]), second);
    expectNear(matrixOf(record.draws[2]), { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 });
}

TEST_F(RainDrawTest, TheBoltIsScaledToEndAboveTheGround)
{
    // A 300-high bolt picture, so the scale applied to it can be seen in the world matrix.
    texturetest::WriteFilledPng("bolt.png", 64, 300, 255, 255, 255, 255);
    RectangleTexture bolt;
    ASSERT_TRUE(bolt.Load("bolt.png"));
    ASSERT_TRUE(bolt.Upload(false));
    weather.boltTexture = &bolt;
    weather.flashActive = true;
    // Two equal keys of 200 make the flash curve flat, so the bolt's alpha is 200 at any point of
    // the flash.
    weather.flashCurve.addKey(200.0f);
    weather.flashCurve.addKey(200.0f);
    weather.flashDuration = 1.0f;
    // Halfway through a 1 s flash.
    weather.flashTimer = 0.5f;
    weather.boltX = 120;
    for (const int y : { 400, 100 }) {
        SCOPED_TRACE(y);
        weather.boltY = y;
        record.draws.clear();
        weather.DrawBolt();
        ASSERT_EQ(record.draws.size(), 1u);
        const FakeGfxRecord::Draw& draw = record.draws[0];
        // The destination blend factor One means the bolt is added to the screen.
        EXPECT_EQ(draw.destination, Platform::GfxBlendFactor::One);
        EXPECT_EQ(static_cast<int>(draw.vertices[0].color >> 24), 200);
        if (y == 400) {
            // Starting low at 400, the bolt is shrunk to 0.55 of its width and moved to (120,
            // 400). Starting at 100, it keeps its size and its top vertex sits at y 100.
            EXPECT_NEAR(draw.world[0], 0.55f, 1e-4f);
            EXPECT_FLOAT_EQ(draw.world[12], 120.0f);
            EXPECT_FLOAT_EQ(draw.world[13], 400.0f);
        } else {
            EXPECT_FLOAT_EQ(draw.world[0], 1.0f);
            EXPECT_FLOAT_EQ(draw.vertices[0].y, 100.0f);
        }
    }
    // Before the flash has run, the bolt is there but unlit.
    weather.flashTimer = 0.0f;
    record.draws.clear();
    weather.DrawBolt();
    ASSERT_EQ(record.draws.size(), 1u);
    EXPECT_EQ(record.draws[0].vertices[0].color >> 24, 0u);
}

// A flat curve of 255 at mid-flash gives alpha 89, the 35 % of 255 noted at the pixel test.
TEST_F(RainDrawTest, TheFlashFillsTheScreenUntexturedAndBindsBackWhatWasBound)
{
    weather.flashActive = true;
    weather.flashCurve.addKey(255.0f);
    weather.flashCurve.addKey(255.0f);
    weather.flashDuration = 1.0f;
    weather.flashTimer = 0.5f;
    // A texture is bound first, so the check shows DrawFlash restores it after drawing untextured.
    weather.rainTexture->Bind();
    const Platform::GfxTexture bound = g_renderDevice.GetLastBoundTexture();
    record.draws.clear();
    weather.DrawFlash();
    ASSERT_EQ(record.draws.size(), 1u);
    // Texture 0 means the flash rectangle is drawn with no texture.
    EXPECT_EQ(record.draws[0].texture, 0u);
    EXPECT_EQ(static_cast<int>(record.draws[0].vertices[0].color >> 24), 89);
    // Both the device's own note and the fake's last binding must be back to the rain texture.
    EXPECT_EQ(g_renderDevice.GetLastBoundTexture(), bound);
    EXPECT_EQ(record.texture, bound);
}

// On a real OpenGL context: a flash at full brightness adds 35 % white over
// whatever is on the screen.
// A splash is the brighter the lower it lands: its first emitter's alpha
// factor is 1.5 at the bottom of the screen, 0.8 less at 200 points up and
// from there on.
TEST_F(RainDrawTest, SplashesLowOnTheScreenAreBrighter)
{
    tinyxml2::XMLDocument effects;
    ASSERT_EQ(effects.Parse("<Effects><Effect name='RainBlow'><ParticleSystem texture='spark.png' "
                            "numOfParticles='4' lifeInitial='0.2'/></Effect></Effects>"),
        tinyxml2::XML_SUCCESS);
    // The splash effect goes into particleManager, not the fixture's manager, and is cleared at
    // the end so it does not stay for later tests.
    particleManager.ReadEffects(effects.RootElement());
    const struct {
        int y;
        float brightness;
    } points[] = { { 0, 1.5f }, { 50, 1.3f }, { 150, 0.9f }, { 200, 0.7f }, { 450, 0.7f } };
    weather.rainPoints.assign(7, std::vector<Point>());
    for (const auto& point : points) {
        // x is 100 + y, so each splash can be matched to its point by either coordinate.
        weather.rainPoints[1].push_back(Point(100 + point.y, point.y));
    }
    weather.frozen = true;
    weather.stormHalf = true;
    weather.phase = 0.5f;
    weather.intensityCap = 1.0f;
    // Two drawn seconds are enough for every one of the five points to get a splash.
    Run(2.0f, true, [] {});

    std::set<int> seen;
    for (const EffectObserverEntry* entry : weather.splashGroup.GetEntries()) {
        const ParticleEffect& splash = *entry->effect;
        ASSERT_FALSE(splash.emitters.empty()) << entry->name;
        const int y = static_cast<int>(splash.posY);
        const auto point = std::find_if(
            std::begin(points), std::end(points), [y](const auto& candidate) { return candidate.y == y; });
        ASSERT_NE(point, std::end(points)) << "a splash at " << y;
        EXPECT_EQ(splash.posX, static_cast<float>(100 + y));
        EXPECT_FLOAT_EQ(splash.emitters[0].colorFactor[3], point->brightness) << "at " << y;
        seen.insert(y);
    }
    // The check fails if some point got no splash.
    EXPECT_EQ(seen.size(), std::size(points)) << "every point had its splash";
    weather.splashGroup.Destroy();
    particleManager.Clear();
}

// Unlike the fake device, this fixture draws into an offscreen frame whose pixels can be read.
class RainPixelTest : public pixeltest::OffscreenFrameTest {};

TEST_F(RainPixelTest, TheFlashLightsTheWholeScreenAdditively)
{
    FakeRainLinks links;
    Rain weather;
    weather.SetLinks(&links);
    weather.enabled = true;
    weather.flashActive = true;
    weather.flashCurve.addKey(255.0f);
    weather.flashCurve.addKey(255.0f);
    weather.flashDuration = 1.0f;
    weather.flashTimer = 0.5f;
    g_renderDevice.BeginFrame();
    weather.DrawFlash();
    // 255 x 0.35 = 89 added to the cleared frame.
    const int lit = pixeltest::kBackground.r + 89;
    // Both the centre and a pixel near the bottom-left corner are lit, within 2 levels, so the
    // flash covers the whole screen.
    pixeltest::ExpectPixel(400, 300, { lit, lit, lit }, 2);
    pixeltest::ExpectPixel(2, 597, { lit, lit, lit }, 2);
}

} // namespace
