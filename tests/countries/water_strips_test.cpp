// Water surfaces and strips: their colours by the hour, their readers and
// what they draw.
#include "countries/elements/water_strips.h"

#include "countries/background_file.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "tests/countries/country_test_support.h"

#include <tinyxml2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Country {
namespace {

// Two surfaces: Water has every number, while Pool has no Speed, which the reader logs and reads
// around.
const char kWaterSection[] = R"(<Water>
  <Water x="100" y="50" Width="300" Height="80" tex="#Water" sX1="0.1" sY1="0.2" sX2="-0.1" sY2="0.05"
         sX3="0.3" sY3="-0.2" Scale="2" Speed="0.5"/>
  <Pool x="0" y="0" Width="10" Height="10" tex="#Water" sX1="0" sY1="0" sX2="0" sY2="0" sX3="0" sY3="0"
        Scale="1"/>
</Water>)";

// Three strips. The first is complete, with four colours in each list. The second has only three
// minimum colours and is left out. The third has no alpha, and its colours miss channels.
const char kStripsSection[] = R"(<Strips>
  <Strip Texture="#Mist" Scale1="2" Scale2="3" Speed1="0.5" Speed2="-0.25" alpha="200" ySpeed="10">
    <Keys><Key x="0" y="300" Height="20"/><Key x="400" y="320" Height="30"/><Key x="800" y="300" Height="20"/></Keys>
    <ColorsMin><Color r="10" g="10" b="10" a="10"/><Color r="20" g="20" b="20" a="20"/>
      <Color r="30" g="30" b="30" a="30"/><Color r="40" g="41" b="42" a="43"/></ColorsMin>
    <ColorsMax><Color r="100" g="100" b="100" a="100"/><Color r="110" g="110" b="110" a="110"/>
      <Color r="120" g="120" b="120" a="120"/><Color r="200" g="201" b="202" a="203"/></ColorsMax>
  </Strip>
  <Strip Texture="#Mist" Scale1="1" Scale2="1" Speed1="1" Speed2="1" alpha="255" ySpeed="0">
    <Keys><Key x="0" y="0" Height="5"/><Key x="10" y="0" Height="5"/></Keys>
    <ColorsMin><Color/><Color/><Color/></ColorsMin>
    <ColorsMax><Color/><Color/><Color/><Color/></ColorsMax>
  </Strip>
  <Strip Texture="#Mist" Scale1="1" Scale2="1" Speed1="1" Speed2="1" ySpeed="0">
    <Keys><Key x="0" y="0" Height="5"/><Key x="10" y="0" Height="5"/></Keys>
    <ColorsMin><Color r="1"/><Color r="2"/><Color r="3"/><Color r="4" a="44"/></ColorsMin>
    <ColorsMax><Color r="5"/><Color r="6"/><Color r="7"/><Color r="8" a="88"/></ColorsMax>
  </Strip>
</Strips>)";

class WaterStripsTest : public countrytest::CountryTest {
protected:
    void SetUp() override
    {
        CountryTest::SetUp();
        LoadPictures();
    }

    // tinyxml2 clears the document on each Parse, so an element returned earlier is not valid
    // after the next call.
    const tinyxml2::XMLElement* Parse(const char* text)
    {
        m_document.Parse(text);
        return m_document.RootElement();
    }

    // The file and section that log lines name; Below adds a path part such as "Rome/Water".
    const DataPlace place { kBackgroundsFile, "Rome" };

private:
    tinyxml2::XMLDocument m_document;
};

TEST_F(WaterStripsTest, WaterTakesItsColourFromTheHour)
{
    std::vector<WaterStrip> water = ReadWaterList(Parse(kWaterSection), place.Below("Water"));
    // The reader makes a surface of any child element, whatever its tag, so Pool becomes the
    // second.
    ASSERT_EQ(water.size(), 2u); // any tag makes a surface
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 1u);
    // The fault line gives the file, the section, the path with the tag and its 1-based place, and
    // the missing attribute.
    EXPECT_NE(lines[0].find("backgrounds.xml, Rome/Water/Pool #2: no number \"Speed\""), std::string::npos)
        << lines[0];
    EXPECT_EQ(water[0].picture, Core::g_resourceManager.GetTexture("#Water"));
    EXPECT_EQ(water[0].picture->GetFilter(), kLinearFilter);

    struct Case {
        float hour;
        Color colour;
    };
    // Noon and midnight give the keyed colours. Hour 24 wraps to midnight's colour, 4:00 still
    // shows it, and at 5:00 the colour has moved part way toward the next key.
    const Case cases[] = {
        { 12.0f, Color(255, 255, 255, 64) },
        { 0.0f, Color(40, 40, 60, 190) },
        { 24.0f, Color(40, 40, 60, 190) },
        { 5.0f, Color(83, 61, 70, 156) }, // key 0 blending into key 1
        { 4.0f, Color(40, 40, 60, 190) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hour);
        water[0].Update(0.0f, c.hour);
        EXPECT_EQ(water[0].colour, c.colour);
    }
    // The offset grows by dt x Speed: 3 x 0.5 = 1.5.
    water[0].Update(3.0f, 12.0f);
    EXPECT_FLOAT_EQ(water[0].offset, 1.5f);
}

TEST_F(WaterStripsTest, WaterDrawsThreeAdditiveLayersMovedOnTheTextureMatrix)
{
    std::vector<WaterStrip> water = ReadWaterList(Parse(kWaterSection), place);
    // 2 s at Speed 0.5 gives an offset of 1, so each layer's move is its sX, sY pair plus its
    // start.
    water[0].Update(2.0f, 12.0f);
    const Platform::GfxTexture picture = PictureHandle("Water");
    TakeDraws();
    water[0].Draw();
    const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    ASSERT_EQ(draws.size(), 3u);
    // offset 1: the drifts times the offset, plus each layer's start.
    const float moves[3][2] = { { 0.8f, 3.7f }, { 2.5f, 1.05f }, { 0.3f, -0.2f } };
    for (int layer = 0; layer < 3; ++layer) {
        SCOPED_TRACE(layer);
        const FakeGfxRecord::Draw& draw = draws[static_cast<size_t>(layer)];
        EXPECT_EQ(draw.texture, picture);
        // With a destination factor of One, each layer adds onto what is already drawn.
        EXPECT_EQ(draw.destination, Platform::GfxBlendFactor::One);
        EXPECT_EQ(draw.vertices[0].color, ColorToArgb(Color(255, 255, 255, 64)));
        // Elements 8 and 9 of the texture matrix hold the layer's u and v move, and element 0
        // holds the Scale of 2.
        EXPECT_FLOAT_EQ(draw.textureMatrix[8], moves[layer][0]);
        EXPECT_FLOAT_EQ(draw.textureMatrix[9], moves[layer][1]);
        EXPECT_FLOAT_EQ(draw.textureMatrix[0], 2.0f);
        // The quad spans x from 100 to 100 + 300 and y from 50 to 50 + 80, and v runs over the
        // whole texture.
        EXPECT_FLOAT_EQ(draw.vertices[0].x, 100.0f);
        EXPECT_FLOAT_EQ(draw.vertices[0].y, 50.0f);
        EXPECT_FLOAT_EQ(draw.vertices[3].x, 400.0f);
        EXPECT_FLOAT_EQ(draw.vertices[3].y, 130.0f);
        EXPECT_FLOAT_EQ(draw.vertices[0].v, 0.0f);
        EXPECT_FLOAT_EQ(draw.vertices[3].v, 1.0f);
    }
    // The texture matrix back to identity, the world matrix current, normal blending.
    const float* textureMatrix = record.transforms[static_cast<int>(Platform::GfxTransform::Texture)];
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(textureMatrix[k], k % 5 == 0 ? 1.0f : 0.0f) << k;
    }
    EXPECT_EQ(g_renderDevice.GetMatrixMode(), RenderDevice::World);
    // The blend is back to source-alpha blending, and the current colour to opaque white.
    EXPECT_EQ(record.destination, Platform::GfxBlendFactor::InvSrcAlpha);
    EXPECT_EQ(g_renderDevice.GetCurrentColor(), 0xffffffffu);
}

TEST_F(WaterStripsTest, AStripJustReadShowsItsNoonColours)
{
    // Strip #2 is dropped, so the two strips are #1 and #3.
    const std::vector<Strip> strips = ReadStripList(Parse(kStripsSection), place.Below("Strips"));
    ASSERT_EQ(strips.size(), 2u);
    std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 2u) << testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("Rome/Strips/Strip #2: fewer than 4 colours in a list: the strip is left out"),
        std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find("Rome/Strips/Strip #3: no number \"alpha\""), std::string::npos) << lines[1];
    // A strip just read shows the fourth colour of each list, with its alpha replaced by the
    // strip's alpha attribute, 200.
    EXPECT_EQ(strips[0].minColour, Color(40, 41, 42, 200));
    EXPECT_EQ(strips[0].maxColour, Color(200, 201, 202, 200));
    EXPECT_FLOAT_EQ(strips[0].phase, 0.3f);
    EXPECT_EQ(strips[0].ribbon.segments, 50);

    // Rome's reader keeps the keyed alpha and asks for no "alpha".
    const std::vector<Strip> rome = ReadStripList(Parse(kStripsSection), place.Below("Strips"), false);
    lines = log.Take();
    ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
    ASSERT_EQ(rome.size(), 2u);
    EXPECT_EQ(rome[0].minColour, Color(40, 41, 42, 43));
    EXPECT_EQ(rome[1].maxColour, Color(8, 255, 255, 88));

    Strip strip = strips[0];
    // At midnight the strip takes the first colour of each list, still with alpha 200.
    strip.Update(0.0f, 0.0f);
    EXPECT_EQ(strip.minColour, Color(10, 10, 10, 200));
    EXPECT_EQ(strip.maxColour, Color(100, 100, 100, 200));
}

TEST_F(WaterStripsTest, AStripIsDrawnTwiceBobbingAndPulsingBetweenItsColours)
{
    std::vector<Strip> strips = ReadStripList(Parse(kStripsSection), place);
    Strip& strip = strips[0];
    const Platform::GfxTexture picture = PictureHandle("Mist");
    TakeDraws();
    strip.Draw();
    const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    ASSERT_EQ(draws.size(), 2u);
    const float phase = 0.3f;
    // The colour lies between the two by (sin(phase) + 1) / 2, which at 0.3 is about 0.65.
    const Color colour = LerpColor(strip.minColour, strip.maxColour, (std::sin(phase) + 1.0f) * 0.5f);
    const float scales[2] = { 2.0f, 3.0f };
    const float speeds[2] = { 0.5f, -0.25f };
    for (size_t pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        const FakeGfxRecord::Draw& draw = draws[pass];
        EXPECT_EQ(draw.texture, picture);
        EXPECT_EQ(draw.vertices.size(), 102u);
        EXPECT_EQ(draw.vertices[0].color, ColorToArgb(colour));
        // Element 13 of the world matrix is the vertical bob: -(10 x sin(phase) x the pass's
        // speed).
        EXPECT_FLOAT_EQ(draw.world[13], -(10.0f * std::sin(phase) * speeds[pass]));
        EXPECT_FLOAT_EQ(draw.textureMatrix[0], scales[pass]);
        // Each pass scrolls u by -speed x phase, at its own scale.
        EXPECT_FLOAT_EQ(draw.textureMatrix[8], -speeds[pass] * phase);
    }
    // Every push on the world stack is popped by the end of Draw.
    EXPECT_EQ(g_renderDevice.GetMatrixStackDepth(RenderDevice::World), 0u);

    // A full turn of the phase later the colour is the same again.
    strip.Update(6.2831855f, 12.0f);
    strip.Draw();
    EXPECT_EQ(TakeDraws().at(0).vertices[0].color, ColorToArgb(colour));
}

// A strip that drifts a few pixels a second (the sample's speeds) keeps its
// exact phase, a frame's time more every frame, and is drawn at phases in
// steps that scroll its faster pass half a pixel: the frames between two
// steps draw it exactly alike, and there are about as many steps as half
// pixels it scrolled.
TEST_F(WaterStripsTest, ASlowStripKeepsItsPhaseAndIsDrawnAgainOnlyAtEachHalfPixelItScrolls)
{
    std::vector<Strip> strips = ReadStripList(Parse(kStripsSection), place);
    Strip& strip = strips[0];
    // Slow speeds, a few pixels a second, replacing the section's.
    strip.speed1 = 0.03f;
    strip.speed2 = -0.02f;
    // Its faster pass scrolls 0.03 turns of a picture repeated twice along
    // the ribbon for a unit of phase.
    const float pixelsPerPhase = 0.03f / 2.0f * kStripSpanPixels;
    TakeDraws();
    strip.Draw();
    std::vector<FakeGfxRecord::Draw> last = TakeDraws();
    const float start = strip.phase;
    int changes = 0;
    const float speeds[2] = { strip.speed1, strip.speed2 };
    for (int frame = 0; frame < 120; ++frame) {
        strip.Update(1.0f / 60.0f, 12.0f);
        // The phase grows by exactly dt on each Update, whatever is drawn.
        ASSERT_NEAR(strip.phase, start + static_cast<float>(frame + 1) / 60.0f, 1e-5f);
        const float drawn = strip.DrawnPhase();
        EXPECT_LE(drawn, strip.phase);
        // DrawnPhase is at most one half-pixel step behind the phase, with a small margin for
        // float error.
        EXPECT_GT(drawn, strip.phase - kDriftStepPixels / pixelsPerPhase * 1.001f);
        strip.Draw();
        EXPECT_NEAR(strip.phase, start + static_cast<float>(frame + 1) / 60.0f, 1e-5f) << "drawing keeps the phase";
        std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
        ASSERT_EQ(draws.size(), 2u);
        // Each pass scrolls and bobs as at the drawn phase.
        for (size_t pass = 0; pass < 2; ++pass) {
            EXPECT_FLOAT_EQ(draws[pass].textureMatrix[8], -speeds[pass] * drawn);
            EXPECT_FLOAT_EQ(draws[pass].world[13], -(strip.bob * std::sin(drawn) * speeds[pass]));
        }
        // A frame counts as a change when any pass's texture matrix, world matrix or colour
        // differs from the frame before.
        bool same = true;
        for (size_t pass = 0; pass < 2; ++pass) {
            same = same && std::equal(std::begin(draws[pass].textureMatrix), std::end(draws[pass].textureMatrix),
                               std::begin(last[pass].textureMatrix))
                && std::equal(std::begin(draws[pass].world), std::end(draws[pass].world), std::begin(last[pass].world))
                && draws[pass].vertices[0].color == last[pass].vertices[0].color;
        }
        changes += same ? 0 : 1;
        last = std::move(draws);
    }
    const float halfPixels = (strip.phase - start) * pixelsPerPhase / kDriftStepPixels;
    EXPECT_NEAR(static_cast<float>(changes), halfPixels, 1.5f);
    // Fewer changes than half the 120 frames.
    EXPECT_LT(changes, 60) << "two seconds of frames";
}

} // namespace
} // namespace Country
