// The sea scenes' records: clouds, deep water, bubbles, slot tooltips, the
// altar light and the carried stones, on the recording device.
#include "menu/scene/sea_elements.h"

#include "engine/core/math_utils.h"
#include "engine/render/texture.h"
#include "gui/controls/tooltip_helper.h"
#include "gui/message_manager.h"
#include "gui/text_table.h"
#include "menu/scene/altar_elements.h"
#include "tests/menu/menu_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using menutest::AlphaOf;
using menutest::BoxOf;
using menutest::ParseElement;
using Platform::GfxBlendFactor;

// Shared fixture for the sea element checks. It loads the pictures the elements name with '#',
// each with its width and height, onto the recording device. It empties the message queue before
// and after each check, so TakeMessages only sees messages posted by the check itself. It also
// resets the tooltip helper's shared state afterwards.
class SeaElementsTest : public menutest::MenuDrawTest {
protected:
    void SetUp() override
    {
        // The base set-up runs before the pictures are loaded, and its tear-down runs last, after
        // this fixture's own clearing.
        menutest::MenuDrawTest::SetUp();
        LoadPictures({
            { "Cloud", 200, 100, 0 },
            { "CloudStorm", 200, 100, 0 },
            { "Water", 64, 64, 0 },
            { "DeepWater", 64, 64, 0 },
            { "Slot", 40, 30, 5 },
            { "Light", 32, 32, 0 },
        });
        // Messages left by an earlier check would otherwise show up in TakeMessages and break the
        // exact post counts in the altar light checks.
        Core::MessageManager.Clear();
    }
    void TearDown() override
    {
        Core::MessageManager.Clear();
        // A slot tooltip check can leave a hint showing or a delay running; resetting here keeps
        // that from carrying into the next check.
        TooltipHelper::ResetShared();
        menutest::MenuDrawTest::TearDown();
    }

    // The messages posted since the last look, oldest first.
    std::vector<std::string> TakeMessages()
    {
        // TakeNewest hands out the most recent message first, so each name is put at the front.
        // For example, posts A then B give [B] and then [A, B]. The loop also empties the queue.
        std::vector<std::string> names;
        while (!Core::MessageManager.IsEmpty()) {
            names.insert(names.begin(), Core::MessageManager.TakeNewest().getPublisher());
        }
        return names;
    }
};

// --- Clouds ----------------------------------------------------------------

TEST_F(SeaElementsTest, ACloudReadsItsStormBandAndDefaults)
{
    // Each row gives an element and the values read from it. Only a "Cloud" with textureStorm gets
    // a storm texture; the "CloudBack" row has the same attribute but gets none. With no xStorm,
    // vStorm or stormTimer attribute, xStorm takes x, vStorm takes v and the timer takes 0.
    const struct {
        const char* xml;
        bool storm;
        float x;
        float xStorm;
        float stormTimer;
        bool vStormIsV;
        float vStorm;
    } cases[] = {
        { "<Cloud texture='#Cloud' textureStorm='#CloudStorm' y='400' x='12' v='3'/>", true, 12, 12, 0, true, 0 },
        { "<CloudBack texture='#Cloud' textureStorm='#CloudStorm' y='400' x='12' v='3'/>", false, 12, 12, 0, true, 0 },
        { "<Cloud texture='#Cloud' y='400' x='5' xStorm='-300' v='3' vStorm='-7' stormTimer='0.4'/>", false, 5,
            -300, 0.4f, false, -7 },
        { "<Cloud texture='#Cloud' y='400' x='5' v='3' vVariation='2'/>", false, 5, 5, 0, true, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        Menu::MenuCloud cloud;
        cloud.Read(ParseElement(c.xml));
        EXPECT_EQ(cloud.texture != nullptr, true);
        EXPECT_EQ(cloud.stormTexture != nullptr, c.storm);
        EXPECT_EQ(cloud.y, 400);
        EXPECT_FLOAT_EQ(cloud.x, c.x);
        EXPECT_FLOAT_EQ(cloud.xStorm, c.xStorm);
        EXPECT_FLOAT_EQ(cloud.stormTimer, c.stormTimer);
        // Plain rows read v as 3. The vVariation row may land anywhere from 3 − 2 to 3 + 2, so
        // every row is checked against 1 to 5.
        EXPECT_GE(cloud.v, 1.0f);
        EXPECT_LE(cloud.v, 5.0f);
        EXPECT_FLOAT_EQ(cloud.vStorm, c.vStormIsV ? cloud.v : c.vStorm);
        // Every cloud starts out of the storm, whatever its element says.
        EXPECT_EQ(cloud.storm, 0);
    }
    // The variation varies: a hundred clouds do not all keep v.
    int varied = 0;
    // This runs a hundred reads of the varied cloud, each checked against the plain value 3. The
    // threshold of 90 leaves room for a few draws landing on exactly 3.
    for (int i = 0; i < 100; ++i) {
        Menu::MenuCloud cloud;
        cloud.Read(ParseElement("<Cloud texture='#Cloud' y='400' x='5' v='3' vVariation='2'/>"));
        varied += cloud.v != 3.0f ? 1 : 0;
    }
    EXPECT_GT(varied, 90);
}

TEST_F(SeaElementsTest, ACloudDriftsAndItsStormBandRunsOnlyInAStorm)
{
    Menu::MenuCloud cloud;
    cloud.Read(ParseElement("<Cloud texture='#Cloud' textureStorm='#CloudStorm' y='400' x='0' v='10' vStorm='-20'/>"));
    // With storm at 0, only x moves: 0.5 s at v 10 gives 5, and xStorm stays at 0.
    cloud.Update(0.5f);
    const float drifted = 0.5f * cloud.v;
    EXPECT_NEAR(drifted, 5.0f, 0.001f);
    EXPECT_FLOAT_EQ(cloud.x, drifted);
    EXPECT_FLOAT_EQ(cloud.xStorm, 0.0f);
    // In a storm the roles swap. x holds, and xStorm moves by vStorm × dt = −20 × 0.5 = −10. The
    // timer rises from 0 to 0.05 over the half second.
    cloud.storm = 1;
    cloud.Update(0.5f);
    EXPECT_FLOAT_EQ(cloud.x, drifted);
    EXPECT_FLOAT_EQ(cloud.xStorm, -10.0f);
    EXPECT_FLOAT_EQ(cloud.stormTimer, 0.05f);
}

TEST_F(SeaElementsTest, TheStormBandSlidesInFromTheSideItMovesAwayFrom)
{
    // The rows set the storm state directly and give the band's expected screen left edge. At
    // timer 0 the band sits 700 px behind its direction of travel: +700 when vStorm is negative,
    // −700 when it is positive. At timer 1 it sits at xStorm. Rows past 800 or −800 are shifted by
    // 1600.
    const struct {
        float stormTimer;
        float vStorm;
        float xStorm;
        float bandX; // the band's left edge on the screen
    } cases[] = {
        { 0.0f, -20.0f, 100.0f, 100.0f + 700.0f },
        { 0.0f, 20.0f, 100.0f, 100.0f - 700.0f },
        { 1.0f, 20.0f, 100.0f, 100.0f },
        { 5.0f, 20.0f, 900.0f, 900.0f - 1600.0f }, // wrapped, the timer held at 1
        { 1.0f, 20.0f, -850.0f, -850.0f + 1600.0f },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xStorm);
        Menu::MenuCloud cloud;
        cloud.Read(ParseElement("<Cloud texture='#Cloud' textureStorm='#CloudStorm' y='400' x='256' v='1'>"
                                "<Move x='40' y='-100'/></Cloud>"));
        cloud.stormTimer = c.stormTimer;
        cloud.vStorm = c.vStorm;
        cloud.xStorm = c.xStorm;
        TakeDraws();
        // The first argument moves the cloud half of its Move offset (40, −100), which is (20,
        // −50). The second argument gives the 0.25 seen in the sky's alpha: 191 is 255 × 0.75,
        // truncated.
        cloud.Draw(0.5f, 0.25f);
        const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
        ASSERT_EQ(draws.size(), 2u);
        const FakeGfxRecord::Draw& band = draws[0];
        const FakeGfxRecord::Draw& sky = draws[1];
        EXPECT_EQ(band.texture, PictureHandle("CloudStorm"));
        EXPECT_EQ(sky.texture, PictureHandle("Cloud"));
        // The whole cloud moved halfway to its Move offset.
        EXPECT_FLOAT_EQ(BoxOf(band).minX + band.world[12], c.bandX + 20.0f);
        // The sky's screen left edge is 20 no matter what x is. The cloud's x of 256 only shows up
        // in the texture, where 256 / 1024 = 0.25.
        EXPECT_FLOAT_EQ(BoxOf(sky).minX + sky.world[12], 20.0f);
        EXPECT_FLOAT_EQ(BoxOf(sky).minY + sky.world[13], 400.0f - 50.0f);
        // The quad is 128 tall although the picture is 100. The coordinates 200/256 and 100/128
        // limit sampling to the picture's share of a 256 × 128 texture.
        EXPECT_FLOAT_EQ(BoxOf(sky).maxY - BoxOf(sky).minY, 128.0f);
        // Band alpha follows the timer, clamped at 1. The row with timer 5 therefore draws at 255,
        // the same as timer 1.
        EXPECT_EQ(AlphaOf(band), static_cast<int>(std::min(c.stormTimer, 1.0f) * 255.0f));
        EXPECT_EQ(AlphaOf(sky), 191);
        // The sky band's texture runs from x / 1024 over the picture's share.
        EXPECT_FLOAT_EQ(BoxOf(sky).minU, 0.25f);
        EXPECT_FLOAT_EQ(BoxOf(sky).maxU, 0.25f + 200.0f / 256.0f);
        EXPECT_FLOAT_EQ(BoxOf(sky).maxV, 100.0f / 128.0f);
    }
    // Without a storm the band alone, opaque.
    Menu::MenuCloud cloud;
    // Outside a storm, Draw issues a single draw at alpha 255.
    cloud.Read(ParseElement("<Cloud texture='#Cloud' textureStorm='#CloudStorm' y='400' x='0' v='1'/>"));
    TakeDraws();
    cloud.Draw(0.0f, 0.0f);
    const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(AlphaOf(draws[0]), 255);
    // Draw must pop every world matrix and colour it pushed. Otherwise later drawers would inherit
    // its transforms.
    EXPECT_EQ(g_renderDevice.GetMatrixStackDepth(RenderDevice::World), 0u);
    EXPECT_EQ(g_renderDevice.GetColorStackDepth(), 0u);
}

// --- Deep water ------------------------------------------------------------

// The layer `layer` of the water's band `band` as drawn (draws of one
// colour, layer by layer, each band by band): the band's rectangle and its
// texture coordinates. The layers' offsets and scale are in the texture
// coordinates, the texture matrix is left alone.
void ExpectWaterBand(const FakeGfxRecord::Draw& draw, const Menu::DeepWater& water, int layer, int band)
{
    // This checks one band's quad against the water's fields. The three layers share the same
    // rectangle and differ only in their u/v offsets. Each offset is the band's drawn time times
    // the layer's speeds, plus a fixed shift for the first two layers.
    SCOPED_TRACE("layer " + std::to_string(layer) + ", band " + std::to_string(band));
    const float time = water.DrawnTime(band);
    const float offsets[3][2] = {
        { time * water.sX1 + 0.7f, time * water.sY1 + 3.5f },
        { time * water.sX2 + 2.6f, time * water.sY2 + 1.0f },
        { time * water.sX3, time * water.sY3 },
    };
    const int bands = Menu::DeepWater::kBands;
    ASSERT_EQ(draw.vertices.size(), 4u);
    // The checked entries show no scale or offset was put into the texture matrix; all motion sits
    // in the vertex u/v.
    EXPECT_FLOAT_EQ(draw.textureMatrix[0], 1.0f);
    EXPECT_FLOAT_EQ(draw.textureMatrix[8], 0.0f);
    EXPECT_FLOAT_EQ(draw.textureMatrix[9], 0.0f);
    const menutest::DrawBox box = BoxOf(draw);
    EXPECT_FLOAT_EQ(box.minX, water.x);
    EXPECT_FLOAT_EQ(box.maxX, water.x + water.Width);
    EXPECT_FLOAT_EQ(box.minY, water.y + water.Height * static_cast<float>(band) / bands);
    // The last band ends exactly at y + Height rather than at a computed share, so rounding leaves
    // no gap under it.
    EXPECT_FLOAT_EQ(box.maxY, band + 1 == bands ? water.y + water.Height : water.y + water.Height * (band + 1.0f) / bands);
    // Lower left, lower right, upper left: u from the offset over Scale
    // turns across, v over the band's share of Scale turns up.
    EXPECT_NEAR(draw.vertices[0].u, offsets[layer][0], 1e-4f);
    EXPECT_NEAR(draw.vertices[1].u, water.Scale + offsets[layer][0], 1e-4f);
    EXPECT_NEAR(draw.vertices[0].v, water.Scale * band / bands + offsets[layer][1], 1e-4f);
    EXPECT_NEAR(draw.vertices[2].v, water.Scale * (band + 1.0f) / bands + offsets[layer][1], 1e-4f);
}

TEST_F(SeaElementsTest, DeepWaterDrawsThreeLayersThenTheStormAndKeepsTheStormSpeed)
{
    const int bands = Menu::DeepWater::kBands;
    Menu::DeepWater water;
    water.Read(ParseElement("<Water tex='#Water' Speed='1' x='0' y='76' Width='800' Height='524' sX1='0.5' sY1='1'"
                            " sX2='-0.5' sY2='2' sX3='0.25' sY3='-1' Scale='2' alpha='300'/>"));
    // The alpha 300 does not fit a byte and keeps only its low byte: 300 − 256 = 44.
    EXPECT_EQ(water.color, Color(70, 70, 100, 44)) << "the low byte of the alpha";
    water.time = 2.0f;
    TakeDraws();
    water.Draw(0.0f);
    std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    // Each layer draws every band, so three layers give 3 × kBands quads.
    ASSERT_EQ(draws.size(), 3u * bands);
    EXPECT_FLOAT_EQ(water.Speed, 1.0f);
    // Each band within a step (half a pixel of the fastest layer, 524 px a
    // unit of time) of the time.
    for (int band = 0; band < bands; ++band) {
        // The fastest layer here is sY2 = 2 over 524 px of height at Scale 2, which is 524 px per
        // unit of time. Half a pixel is then 0.5 / 524, the most any band may lag.
        EXPECT_NEAR(water.DrawnTime(band), 2.0f, 0.5f / 524.0f);
    }
    for (int layer = 0; layer < 3; ++layer) {
        for (int band = 0; band < bands; ++band) {
            const FakeGfxRecord::Draw& draw = draws[static_cast<size_t>(layer * bands + band)];
            EXPECT_EQ(draw.texture, PictureHandle("Water"));
            EXPECT_EQ(draw.destination, GfxBlendFactor::One);
            EXPECT_EQ(draw.vertices[0].color, ColorToArgb(Color(70, 70, 100, 44)));
            ExpectWaterBand(draw, water, layer, band);
        }
    }
    EXPECT_EQ(record.destination, GfxBlendFactor::InvSrcAlpha);
    EXPECT_EQ(g_renderDevice.GetMatrixMode(), RenderDevice::World);
    EXPECT_EQ(g_renderDevice.GetCurrentColor(), 0xffffffffu);

    // A storm of 0.25 adds three DeepWater layers after the three water layers, so there are twice
    // as many draws.
    water.Draw(0.25f);
    draws = TakeDraws();
    ASSERT_EQ(draws.size(), 6u * bands);
    // (70, 70, 100, 44) a quarter of the way to (40, 40, 60, 130) is
    // (62, 62, 90, 65); its alpha times 0.75 for the water, 0.25 for the storm.
    for (size_t i = 0; i < draws.size(); ++i) {
        SCOPED_TRACE(i);
        const bool storm = i >= 3u * bands;
        EXPECT_EQ(draws[i].texture, PictureHandle(storm ? "DeepWater" : "Water"));
        EXPECT_EQ(draws[i].vertices[0].color, ColorToArgb(Color(62, 62, 90, storm ? 16 : 48)));
    }
    // Drawing in a storm sets Speed to 0.015 + 0.02 × storm = 0.02. A later calm Draw(0) leaves it
    // there, but it draws only the three water layers.
    EXPECT_FLOAT_EQ(water.Speed, 0.015f + 0.02f * 0.25f);
    water.Draw(0.0f);
    EXPECT_FLOAT_EQ(water.Speed, 0.015f + 0.02f * 0.25f) << "the storm speed stays";
    EXPECT_EQ(TakeDraws().size(), 3u * bands);
}

// The water drifts a few pixels a second: it keeps the time its scene gives
// it, and each of its bands is drawn at times in steps that move the fastest
// layer half a pixel, so that the frames between repeat the band. The bands
// step a fraction of a step apart: where a step takes several frames, no
// frame draws two bands again, and never all of them at once.
TEST_F(SeaElementsTest, DeepWaterIsDrawnInStepsOfHalfAPixelOfItsFastestLayer)
{
    const int bands = Menu::DeepWater::kBands;
    // Each row gives its water and the px per unit of time of its fastest layer, which is speed ×
    // width or height / Scale. For example, sY1 0.02 × 524 / 2 gives 5.24 and sX1 1 × 800 / 2
    // gives 400. A row with 0 is water that never moves (all speeds 0, or Scale 0). Its bands are
    // drawn at the exact time.
    struct Case {
        const char* name;
        const char* element;
        // Pixels a unit of time moves the fastest layer; 0: not stepped.
        float fastest;
    };
    const Case cases[] = {
        { "the map's, fastest up", "<Water tex='#Water' Speed='1' x='0' y='76' Width='560' Height='524' sX1='0.01'"
          " sY1='0.02' sX2='-0.01' sY2='0.015' sX3='0.005' sY3='-0.01' Scale='2' alpha='110'/>", 0.02f * 524 / 2 },
        { "the menu's, fastest across", "<Water tex='#Water' Speed='0.02' x='0' y='0' Width='800' Height='300'"
          " sX1='1' sY1='0.5' sX2='-0.8' sY2='0.6' sX3='0.5' sY3='-0.7' Scale='2' alpha='90'/>", 1.0f * 800 / 2 },
        { "fastest across, a step every frame", "<Water tex='#Water' Speed='1' x='0' y='0' Width='800' Height='300'"
          " sX1='1' sY1='0.5' sX2='-0.8' sY2='0.6' sX3='0.5' sY3='-0.7' Scale='2' alpha='90'/>", 1.0f * 800 / 2 },
        { "standing still", "<Water tex='#Water' Speed='1' x='0' y='0' Width='800' Height='300' sX1='0'"
          " sY1='0' sX2='0' sY2='0' sX3='0' sY3='0' Scale='2' alpha='90'/>", 0.0f },
        { "no scale", "<Water tex='#Water' Speed='1' x='0' y='0' Width='800' Height='300' sX1='1'"
          " sY1='0' sX2='0' sY2='0' sX3='0' sY3='0' Scale='0' alpha='90'/>", 0.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Menu::DeepWater water;
        water.ReadLayers(ParseElement(c.element));
        if (c.fastest == 0.0f) {
            water.time = 12.345f;
            for (int band = 0; band < bands; ++band) {
                EXPECT_EQ(water.DrawnTime(band), water.time);
            }
            continue;
        }
        EXPECT_FLOAT_EQ(water.FastestPixels(), c.fastest);
        // step is the time the fastest layer takes to move kDriftStepPixels. frameTime is one
        // frame at 60 a second, scaled by the water's Speed.
        const float step = kDriftStepPixels / c.fastest;
        const float frameTime = water.Speed / 60.0f;
        // Bands a frame may step at most: one where a step spans the frames
        // of all the bands' steps.
        const int mostAtOnce = static_cast<int>(std::ceil(bands * frameTime / step));
        std::vector<int> steps(bands, 0);
        std::vector<float> drawn(bands);
        for (int band = 0; band < bands; ++band) {
            drawn[static_cast<size_t>(band)] = water.DrawnTime(band);
        }
        int mostInAFrame = 0;
        // Ten seconds of frames at 60 a second, at the water's speed.
        for (int frame = 0; frame < 600; ++frame) {
            water.time += frameTime;
            int stepping = 0;
            for (int band = 0; band < bands; ++band) {
                SCOPED_TRACE(band);
                const float now = water.DrawnTime(band);
                // A band's drawn time is never ahead of the water's time. It trails by less than
                // one step; the 1.001 allows for float error.
                EXPECT_LE(now, water.time + 1e-5f);
                EXPECT_GT(now, water.time - step * 1.001f);
                if (now != drawn[static_cast<size_t>(band)]) {
                    ++steps[static_cast<size_t>(band)];
                    ++stepping;
                    // On the band's own grid of steps.
                    const float k = (now - step * band / bands) / step;
                    EXPECT_NEAR(k, std::round(k), 1e-2f) << "frame " << frame;
                    drawn[static_cast<size_t>(band)] = now;
                }
            }
            mostInAFrame = std::max(mostInAFrame, stepping);
            // Every 50th frame also draws. It checks that the layers use each band's drawn time,
            // and that Draw leaves the water's own time untouched.
            if (frame % 50 == 0) {
                // The layers are moved as at the bands' drawn times; the
                // time stays.
                const float time = water.time;
                TakeDraws();
                water.Draw(0.0f);
                const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
                ASSERT_EQ(draws.size(), 3u * bands);
                for (int layer = 0; layer < 3; ++layer) {
                    for (int band = 0; band < bands; ++band) {
                        ExpectWaterBand(draws[static_cast<size_t>(layer * bands + band)], water, layer, band);
                    }
                }
                EXPECT_EQ(water.time, time);
            }
        }
        // A frame for each half pixel the fastest layer moved (one more or
        // less for where the first and last fall), or every frame when it
        // moves more in one, in each band.
        const float halfPixels = water.time * c.fastest / kDriftStepPixels;
        for (int band = 0; band < bands; ++band) {
            SCOPED_TRACE(band);
            EXPECT_NEAR(static_cast<float>(steps[static_cast<size_t>(band)]), std::min(halfPixels, 600.0f), 1.5f);
        }
        // Where a step spans several frames, the band offsets keep any one frame from stepping
        // every band at once.
        EXPECT_LE(mostInAFrame, std::min(mostAtOnce, bands));
        if (mostAtOnce < bands) {
            EXPECT_LT(mostInAFrame, bands) << "all the bands stepped in one frame";
        }
    }
}

// --- Bubbles ---------------------------------------------------------------

TEST_F(SeaElementsTest, ABubbleRespawnsBeyondTheEdgeItWillCrossWithASizeAndSpeedInRange)
{
    for (int i = 0; i < 300; ++i) {
        // Even i respawn upward, odd i downward. The sizes range from 0.3 × 0.6 to 0.77 × 0.8, and
        // each speed is 1500 to 2000 times its own size.
        const bool up = i % 2 == 0;
        Menu::MenuBubble bubble;
        bubble.Respawn(up);
        ASSERT_GE(bubble.size, 0.3f * 0.6f);
        ASSERT_LE(bubble.size, 0.77f * 0.8f);
        ASSERT_GE(bubble.speed, 1500.0f * bubble.size);
        ASSERT_LT(bubble.speed, 2000.0f * bubble.size);
        ASSERT_GE(bubble.x, 0.0f);
        ASSERT_LT(bubble.x, 800.0f);
        // y grows upward here, with the screen running from 0 to 600. A rising bubble is placed
        // 100 to 400 below the bottom, and a sinking one 0 to 300 above the top.
        if (up) {
            ASSERT_LE(bubble.y, -100.0f);
            ASSERT_GT(bubble.y, -400.0f);
        } else {
            ASSERT_GE(bubble.y, 600.0f);
            ASSERT_LT(bubble.y, 900.0f);
        }
        ASSERT_GE(bubble.phaseSpeed, 3.0f);
        ASSERT_LT(bubble.phaseSpeed, 7.0f);
        ASSERT_EQ(bubble.z, 0.0f);
    }
}

TEST_F(SeaElementsTest, BubblesMoveOnlyWhileTheSceneScrollsAndComeBackAtTheFarEdge)
{
    Menu::MenuBubble bubble;
    bubble.Respawn(true);
    bubble.y = 300.0f;
    const float phase = bubble.phase;
    for (int frame = 0; frame < 1000; ++frame) {
        // With the scroll argument at 0 the bubble holds its place, though its sway phase keeps
        // advancing.
        bubble.Update(0.02f, 0.0f);
    }
    EXPECT_FLOAT_EQ(bubble.y, 300.0f) << "still while the scene stands";
    EXPECT_NE(bubble.phase, phase);

    // y moves by speed × dt × scroll, so 0.01 s at scroll 2 adds speed × 0.02.
    bubble.Update(0.01f, 2.0f);
    EXPECT_FLOAT_EQ(bubble.y, 300.0f + bubble.speed * 0.02f);
    bubble.y = 599.0f;
    // Even the slowest bubble (270 px/s) moves at least 2.7 px here, so 599 passes 600 and
    // triggers a respawn below. The sinking case likewise passes 0 from 1.
    bubble.Update(0.01f, 1.0f);
    EXPECT_LE(bubble.y, -100.0f) << "risen out at the top, back below the screen";
    bubble.y = 1.0f;
    bubble.Update(0.01f, -1.0f);
    EXPECT_GE(bubble.y, 600.0f) << "sunk out at the bottom, back above it";
}

TEST_F(SeaElementsTest, ABubbleIsSevenQuadsWithItsFadingTrail)
{
    Menu::MenuBubble bubble;
    bubble.size = 0.5f;
    bubble.x = 100.0f;
    bubble.y = 200.0f;
    bubble.phase = 1.0f;
    TakeDraws();
    // The alpha 200 is for the bubble itself. Its three pairs of trail quads use 0.6, 0.4 and 0.2
    // of it (120, 80, 40), and the bubble is drawn last.
    bubble.Draw(10.0f, 200);
    const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    ASSERT_EQ(draws.size(), 7u);
    const struct {
        int alpha;
        float bottom;
    } expected[] = {
        { 120, 210.0f }, { 120, 195.0f }, { 80, 220.0f }, { 80, 190.0f }, { 40, 230.0f }, { 40, 185.0f }, { 200, 200.0f },
    };
    // All seven quads are shifted sideways by the same sway: 20 × size × sin(phase) = 10 × sin 1,
    // about 8.41.
    const float sway = 20.0f * 0.5f * std::sin(1.0f);
    for (size_t i = 0; i < draws.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(AlphaOf(draws[i]), expected[i].alpha);
        EXPECT_FLOAT_EQ(BoxOf(draws[i]).minY, expected[i].bottom);
        EXPECT_FLOAT_EQ(BoxOf(draws[i]).maxX - BoxOf(draws[i]).minX, 32.0f);
        EXPECT_NEAR(draws[i].world[12], sway, 1e-5f);
        EXPECT_EQ(draws[i].destination, GfxBlendFactor::One);
    }
    EXPECT_EQ(record.destination, GfxBlendFactor::InvSrcAlpha);
}

// --- Slot tooltips ---------------------------------------------------------

TEST_F(SeaElementsTest, ASlotShowsItsHintOnlyOverItsOpaquePixelsAfterHalfASecond)
{
    std::map<std::string, std::string> strings { { "SlotTip0", "An empty slot" } };
    // The text table is only needed while Read looks up "SlotTip0". It is unset right after so no
    // later check sees it.
    TextTable::SetStrings(&strings);
    Menu::SlotTooltip slot;
    slot.Read(ParseElement("<ToolTips Texture='#Slot' Text='SlotTip0'><Position x='100' y='400'/></ToolTips>"));
    TextTable::SetStrings(nullptr);
    ASSERT_NE(slot.texture, nullptr);
    EXPECT_EQ(slot.texture->GetFilter(), kLinearFilter);
    EXPECT_EQ(slot.texture->GetAddressMode(), 1);
    // The hit rectangle is the Position plus the Slot picture's 40 × 30.
    EXPECT_EQ(slot.hitRect, Rect(100, 400, 40, 30));
    ASSERT_NE(slot.tooltip, nullptr);
    EXPECT_EQ(slot.tooltip->GetText().GetLineText(0).find("An empty slot"), 0u);

    // Points inside the rectangle still miss in its clear margin. The right edge, 100 + 40 = 140,
    // is outside, and so is x 99.
    const struct {
        Point p;
        bool shows;
    } moves[] = {
        { Point(120, 415), true }, // the middle
        { Point(105, 405), true }, // the opaque corner
        { Point(102, 415), false }, // the clear margin
        { Point(140, 415), false }, // right edge: outside
        { Point(99, 415), false },
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(move.p.x);
        // Each move puts the sweep back to −1.5, whatever it was before. Setting it to 1 first
        // shows the reset.
        slot.sweep = 1.0f;
        slot.MouseMove(move.p);
        EXPECT_EQ(slot.tooltip->IsShowing(), move.shows);
        EXPECT_FLOAT_EQ(slot.sweep, -1.5f);
    }
    slot.MouseMove(Point(120, 415));
    // After 0.45 s the show delay is still running, and Draw issues nothing. Another 0.1 s, 0.55
    // in all, ends the delay.
    slot.Update(0.45f);
    EXPECT_TRUE(slot.tooltip->IsDelayRunning());
    TakeDraws();
    slot.Draw();
    EXPECT_TRUE(TakeDraws().empty()) << "no sweep before the hint shows";
    slot.Update(0.1f);
    EXPECT_FALSE(slot.tooltip->IsDelayRunning());
    slot.Update(0.2f);
    EXPECT_GT(slot.tooltip->GetProgress(), 0.0f);
    slot.Draw();
    const std::vector<FakeGfxRecord::Draw> sweep = DrawsWith(TakeDraws(), "Slot");
    ASSERT_FALSE(sweep.empty());
    // The sweep is drawn at the slot's Position through the world translation.
    EXPECT_FLOAT_EQ(sweep[0].world[12], 100.0f);
    EXPECT_FLOAT_EQ(sweep[0].world[13], 400.0f);
}

TEST_F(SeaElementsTest, TheSweepRunsWhileTheHintShowsAndStartsOverPastTwo)
{
    Menu::SlotTooltip slot;
    slot.Read(ParseElement("<ToolTips Texture='#Slot' Text='None'><Position x='0' y='0'/></ToolTips>"));
    // With no pointer over it, the hint stays hidden and the sweep holds at 0.
    slot.Update(1.0f);
    EXPECT_FLOAT_EQ(slot.sweep, 0.0f) << "hidden: the sweep stands";
    slot.MouseMove(Point(20, 15));
    // The values 0 and 1.5 half a second apart fit a rate of 3 per second. Another 0.2 s would
    // take the sweep past 2, and it starts over at −3.
    slot.Update(0.5f);
    EXPECT_FLOAT_EQ(slot.sweep, 0.0f);
    slot.Update(0.5f);
    EXPECT_FLOAT_EQ(slot.sweep, 1.5f);
    slot.Update(0.2f);
    EXPECT_FLOAT_EQ(slot.sweep, -3.0f);
    // Past the sweep's window nothing is drawn although the hint shows.
    TakeDraws();
    slot.Draw();
    EXPECT_TRUE(TakeDraws().empty());
}

// --- Altar light -----------------------------------------------------------

TEST_F(SeaElementsTest, AHiddenAltarLightFadesOutTheShortWayThenAnnouncesOnceASecond)
{
    // Rows give the starting phase and the time of the first LightHide post. Phases 0.7 and 0.3
    // are each 0.3 from a whole cycle mark and post at 0.3 s. Phase 0 posts at 1 s.
    const struct {
        float phase;
        float firstPost;
    } cases[] = {
        { 0.7f, 0.3f },
        { 0.3f, 0.3f },
        { 0.0f, 1.0f },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phase);
        Menu::AltarLight light;
        light.Read(ParseElement("<AltarLight texId='#Light' timeScale='2' x='340' y='180'/>"));
        light.phase = c.phase;
        light.hiding = 1;
        std::vector<float> posts;
        // 230 frames of 1/64 s run about 3.59 s. After the first post, one more follows each
        // second.
        const float dt = 1.0f / 64.0f;
        for (int frame = 1; frame <= 230; ++frame) {
            light.Update(dt);
            const std::vector<std::string> messages = TakeMessages();
            for (const std::string& name : messages) {
                EXPECT_EQ(name, "LightHide");
                posts.push_back(static_cast<float>(frame) * dt);
            }
        }
        // A first post at 0.3 s gives posts at 0.3, 1.3, 2.3 and 3.3, four within the run. A first
        // post at 1.0 s leaves room for only three.
        ASSERT_EQ(posts.size(), c.firstPost < 0.5f ? 4u : 3u);
        for (size_t i = 0; i < posts.size(); ++i) {
            EXPECT_NEAR(posts[i], c.firstPost + static_cast<float>(i), 0.02f) << i;
        }
    }
}

TEST_F(SeaElementsTest, TheAltarLightPulsesOncePerCycleUntilItHides)
{
    Menu::AltarLight light;
    light.Read(ParseElement("<AltarLight texId='#Light' x='340' y='180'/>"));
    // timeScale defaults to 1 when the element leaves it out.
    EXPECT_FLOAT_EQ(light.timeScale, 1.0f);
    EXPECT_EQ(light.position, Point(340, 180));
    light.Update(0.5f);
    EXPECT_NEAR(light.alpha, 1.0f, 1e-5f);
    // Phase wraps at 1, so 0.5 + 0.75 = 1.25 leaves 0.25, where the alpha is 0.5.
    light.Update(0.75f);
    EXPECT_NEAR(light.phase, 0.25f, 1e-5f);
    EXPECT_NEAR(light.alpha, 0.5f, 1e-5f);
    // No LightHide messages are posted while the light is not hiding.
    EXPECT_TRUE(TakeMessages().empty());
    TakeDraws();
    light.Draw();
    const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].destination, GfxBlendFactor::One);
    // An alpha of 0.5 is drawn as 127, which is 0.5 × 255 truncated. The draw is additive, with
    // the box's left edge at the light's x.
    EXPECT_EQ(AlphaOf(draws[0]), 127);
    EXPECT_FLOAT_EQ(BoxOf(draws[0]).minX, 340.0f);
    EXPECT_EQ(record.destination, GfxBlendFactor::InvSrcAlpha);
    EXPECT_EQ(g_renderDevice.GetAlphaStackDepth(), 1u);
}

// --- Carried stones --------------------------------------------------------

TEST_F(SeaElementsTest, ACarriedStoneWaitsLiftsAndSwimsWithItsSchool)
{
    Menu::AltarStone stone;
    // Number gives the altar stone's number; only the stone's textures and posSimvol matter for
    // the carried stone here.
    stone.Read(ParseElement("<Stone texture='#Still' texSimvol='#Light' Number='2'>"
                            "<position x='100' y='420'/><posSimvol x='50' y='300'/></Stone>"));
    Menu::CarriedStone carried;
    carried.Read(stone,
        ParseElement("<FishStoneTrack pauseStone='-2' posCenter='10' numFishes='4'><posMove x='0' y='200'/>"
                     "<key x='100' y='180' z='0' vx='1' vy='1' vz='1'/><key x='400' y='300' z='0' vx='1' vy='1' vz='1'/>"
                     "<key x='700' y='180' z='0' vx='1' vy='1' vz='1'/></FishStoneTrack>"));
    // The stone starts at the track's first key, not at the altar stone's position. The symbol
    // stays at posSimvol, and numFishes fills the school.
    EXPECT_EQ(carried.stonePos, Point(100, 180));
    EXPECT_EQ(carried.symbolPos, Point(50, 300));
    EXPECT_EQ(carried.school.fishes.size(), 4u);
    EXPECT_EQ(carried.posMove, Point(0, 200));
    const Platform::GfxTexture stoneHandle = PictureHandle("Still");

    // Where the stone's centre is drawn.
    auto centre = [&]() {
        TakeDraws();
        carried.Draw();
        for (const FakeGfxRecord::Draw& draw : TakeDraws()) {
            if (draw.texture == stoneHandle) {
                return Point(static_cast<int>(std::lround(draw.world[12])), static_cast<int>(std::lround(draw.world[13])));
            }
        }
        return Point(-1, -1);
    };
    // pauseStone −2 holds the stone for 2 s. Nineteen frames of 0.1 s reach only 1.9 s, so it
    // stays put and does not rock.
    for (int frame = 0; frame < 19; ++frame) {
        carried.Update(0.1f);
        ASSERT_EQ(centre(), Point(108, 188)) << "still on the altar at " << frame;
    }
    EXPECT_FLOAT_EQ(carried.spin, 0.0f) << "no rocking while it waits";
    // The next 0.15 s brings the total to 2.05 s, past the pause. t starts moving and the stone
    // starts to rock.
    carried.Update(0.15f);
    EXPECT_GT(carried.t, 0.0f);
    EXPECT_NE(centre(), Point(108, 188)) << "lifted after two seconds";
    EXPECT_GT(carried.spin, 0.0f);
    for (int frame = 0; frame < 100; ++frame) {
        carried.Update(0.1f);
    }
    // After ten more seconds, t stops at 2 instead of running past the drift's end.
    EXPECT_FLOAT_EQ(carried.t, 2.0f) << "held at the end of the drift";
}

TEST_F(SeaElementsTest, TheCarriedStonesSymbolFadesWhenAsked)
{
    Menu::AltarStone stone;
    stone.Read(ParseElement("<Stone texture='#Still' texSimvol='#Light'><position x='100' y='420'/>"
                            "<posSimvol x='50' y='300'/></Stone>"));
    Menu::CarriedStone carried;
    carried.Read(stone, ParseElement("<FishStoneTrack pauseStone='-1'/>"));
    carried.Update(1.0f);
    EXPECT_EQ(carried.alpha, 255);
    // Not fading, the symbol takes the current colour, which an earlier
    // drawer may have left.
    g_renderDevice.SetColor(Color(255, 255, 255, 255));
    TakeDraws();
    carried.DrawSymbol();
    std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(AlphaOf(draws[0]), 255);
    EXPECT_FLOAT_EQ(BoxOf(draws[0]).minY, 300.0f);
    carried.fading = 1;
    // Fading takes 20 off the alpha in 0.5 s, from 255 to 235. DrawSymbol then uses that alpha and
    // puts the device colour back to white.
    carried.Update(0.5f);
    EXPECT_EQ(carried.alpha, 235);
    carried.DrawSymbol();
    draws = TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(AlphaOf(draws[0]), 235);
    EXPECT_EQ(g_renderDevice.GetCurrentColor(), 0xffffffffu);
    // A long fade stops at 0 and does not go negative.
    carried.Update(10.0f);
    EXPECT_EQ(carried.alpha, 0);
}

} // namespace
