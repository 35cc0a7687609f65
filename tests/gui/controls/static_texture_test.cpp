// The static pictures: how they read their element, the shine's cycle and
// how they are drawn.
#include "gui/controls/static_texture.h"

#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "tests/gui/controls/controls_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using controlstest::ControlsDrawFixture;
using controlstest::ControlsFixture;
using GUI::StaticTexture;
using GUI::StaticTextureWithBlick;

class StaticTextureTest : public ControlsFixture {};

TEST_F(StaticTextureTest, TheFirstPositionAndTextureAreReadAndThePositionIsTheInitialOne)
{
    // Only the first texture and the first position are used. The rect has zero size although the
    // picture is 8 x 8, and the written y of 100 reads back as 500.
    RectangleTexture* sky = pictures.Add("#Sky", 8, 8);
    pictures.Add("#Other", 8, 8);
    StaticTexture* picture = Build<StaticTexture>(R"(<StaticTexture name="S">
            <texture id="#Sky"/><texture id="#Other"/>
            <position x="10" y="100"/><position x="20" y="200"/>
        </StaticTexture>)",
        "S");
    EXPECT_EQ(picture->GetTexture(), sky);
    EXPECT_EQ(picture->GetPosition(), Point(10, 500));
    EXPECT_EQ(picture->GetRect(), Rect(10, 500, 0, 0));
    // ResetPosition returns to the position read from the element, not to the last one set.
    picture->setPosition(Point(50, 50));
    picture->ResetPosition();
    EXPECT_EQ(picture->GetPosition(), Point(10, 500));

    picture = Build<StaticTexture>(R"(<StaticTexture name="S"><texture id="#Nope"/></StaticTexture>)", "S");
    EXPECT_EQ(picture->GetTexture(), nullptr);
    picture->Draw(); // nothing to draw, no device: no failure
}

TEST_F(StaticTextureTest, TheShinePausesAndSweepsAtItsOwnPace)
{
    StaticTextureWithBlick* shine = Build<StaticTextureWithBlick>(
        R"(<StaticTextureWithBlick name="S"><params interval="2" timeScale="0.5"/></StaticTextureWithBlick>)", "S");
    // Frames of a quarter second: one second of pause after construction,
    // a sweep of two seconds, a pause of two, and again.
    struct Sample {
        float time;
        float phase;
    } samples[] = {
        { 0.0f, -1.0f }, { 0.5f, -0.5f }, { 1.0f, 0.0f }, { 2.0f, 0.5f }, { 3.0f, 1.0f }, { 3.25f, -2.0f },
        { 5.0f, -0.25f }, { 5.25f, 0.0f }, { 6.25f, 0.5f }, { 7.25f, 1.0f }, { 7.5f, -2.0f },
    };
    // From -1 up to 0 the phase is the pause, counted in real seconds; from 0 to 1 it is the
    // sweep, counted at timeScale, so it takes 2 s here. A step that would pass 1 drops the phase
    // to minus the interval, -2, with nothing carried over. So 3.0 s shows 1.0 and the next frame
    // -2.0, and 1.75 s of pause then gives -0.25 at 5.0 s.
    float time = 0.0f;
    for (const Sample& s : samples) {
        while (time < s.time) {
            TheLayer().Update(0.25f);
            time += 0.25f;
        }
        EXPECT_FLOAT_EQ(shine->GetPhase(), s.phase) << "at " << s.time << " s";
    }
}

TEST_F(StaticTextureTest, ResetHidesTheBandAndRestartsItAfterOneSecondWhateverTheInterval)
{
    StaticTextureWithBlick* shine = Build<StaticTextureWithBlick>(
        R"(<StaticTextureWithBlick name="S"><params interval="5"/></StaticTextureWithBlick>)", "S");
    EXPECT_FLOAT_EQ(shine->GetInterval(), 5.0f);
    EXPECT_FLOAT_EQ(shine->GetTimeScale(), 1.0f);
    // From -1, one update of 1.5 s runs through the one-second pause and half a second of sweep at
    // rate 1, giving 0.5.
    shine->Update(1.5f);
    EXPECT_FLOAT_EQ(shine->GetPhase(), 0.5f);
    shine->AcceptMessage(Message("Reset"));
    EXPECT_FLOAT_EQ(shine->GetPhase(), -1.0f);
    // A message other than Reset leaves the phase alone.
    shine->AcceptMessage(Message("Other"));
    EXPECT_FLOAT_EQ(shine->GetPhase(), -1.0f);
    shine->Update(1.0f);
    EXPECT_FLOAT_EQ(shine->GetPhase(), 0.0f);
    // 0.75 s brings the sweep to 0.75. The next 0.5 s would pass 1, so the phase becomes -5, the
    // interval, not the -1 that Reset gives.
    shine->Update(0.75f);
    shine->Update(0.5f);
    EXPECT_FLOAT_EQ(shine->GetPhase(), -5.0f) << "after a sweep the pause is the interval";
}

TEST_F(StaticTextureTest, AnInvisibleShineDoesNotAdvance)
{
    StaticTextureWithBlick* shine
        = Build<StaticTextureWithBlick>(R"(<StaticTextureWithBlick name="S"/>)", "S");
    // While invisible an update leaves the phase at -1; once visible again the same 0.5 s moves it
    // to -0.5.
    shine->setVisible(false);
    shine->Update(0.5f);
    EXPECT_FLOAT_EQ(shine->GetPhase(), -1.0f);
    shine->setVisible(true);
    shine->Update(0.5f);
    EXPECT_FLOAT_EQ(shine->GetPhase(), -0.5f);
}

class StaticTextureDrawTest : public ControlsDrawFixture {};

TEST_F(StaticTextureDrawTest, APictureIsDrawnAtItsPositionAndTheShineAsAGridOverIt)
{
    // The plain picture is one draw of the sky texture, with its first vertex at the widget
    // position.
    RectangleTexture* sky = pictures.Add("#Sky", 60, 30);
    Build<StaticTexture>(R"(<StaticTexture name="S"><position x="10" y="100"/><texture id="#Sky"/></StaticTexture>)",
        "S");
    record.draws.clear();
    TheLayer().Draw();
    ASSERT_EQ(record.draws.size(), 1u);
    EXPECT_EQ(record.draws[0].texture, Handle(*sky));
    EXPECT_EQ(record.draws[0].vertices[0].x, 10.0f);
    EXPECT_EQ(record.draws[0].vertices[0].y, 500.0f);

    StaticTextureWithBlick* shine = Build<StaticTextureWithBlick>(
        R"(<StaticTextureWithBlick name="S"><position x="10" y="100"/><texture id="#Sky"/></StaticTextureWithBlick>)",
        "S");
    shine->Update(1.5f); // half-way through the sweep
    // Saved before drawing to check that the shine puts the world transform back.
    const glm::mat4 world = g_renderDevice.GetTransform(RenderDevice::World);
    record.draws.clear();
    TheLayer().Draw();
    // The picture, then the cells of the 5 x 5 grid that the band lights,
    // added over it, in the world moved to the widget.
    ASSERT_GT(record.draws.size(), 1u);
    ASSERT_LT(record.draws.size(), 26u);
    EXPECT_EQ(record.draws[0].texture, Handle(*sky));
    // The picture is drawn at the origin, with the widget position in the world matrix's
    // translation, elements 12 and 13 in glm's column-major layout.
    EXPECT_EQ(record.draws[0].vertices[0].x, 0.0f);
    EXPECT_EQ(record.draws[0].world[12], 10.0f);
    EXPECT_EQ(record.draws[0].world[13], 500.0f);
    // The last draw adds onto what lies below (destination factor One), and the band's alpha stays
    // between 1 and 130.
    EXPECT_EQ(record.draws.back().destination, Platform::GfxBlendFactor::One);
    int brightest = 0;
    for (size_t i = 1; i < record.draws.size(); ++i) {
        for (const Platform::GfxVertex& v : record.draws[i].vertices) {
            brightest = std::max(brightest, static_cast<int>(v.color >> 24));
        }
    }
    EXPECT_GT(brightest, 0);
    EXPECT_LE(brightest, 130);
    EXPECT_EQ(g_renderDevice.GetTransform(RenderDevice::World), world);

    // While paused the band is outside the picture: only the picture shows.
    shine->AcceptMessage(Message("Reset"));
    record.draws.clear();
    TheLayer().Draw();
    EXPECT_EQ(record.draws.size(), 1u);
}

} // namespace
