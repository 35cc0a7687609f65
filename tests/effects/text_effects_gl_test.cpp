// A letter text and a round caption printed on a real OpenGL context (SDL's
// offscreen driver) and read back from the back buffer.
#include "effects/letter_text.h"
#include "effects/particle_manager.h"
#include "effects/round_caption.h"

#include "engine/render/font.h"
#include "state/game_info.h"
#include "tests/engine/render/gl_pixel_support.h"
#include "tests/engine/render/text_test_support.h"
#include "tests/gui/controls/controls_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// How many pixels of a rectangle are mostly green (the upper half of the
// block font's glyphs) and mostly blue (the lower half).
struct Ink {
    int green = 0;
    int blue = 0;
};

Ink InkIn(int left, int bottom, int width, int height)
{
    std::vector<uint8_t> bgra;
    EXPECT_TRUE(g_renderDevice.GetGfx()->ReadBackBuffer(left, bottom, width, height, bgra));
    Ink ink;
    for (size_t i = 0; i + 3 < bgra.size(); i += 4) {
        const int b = bgra[i];
        const int g = bgra[i + 1];
        const int r = bgra[i + 2];
        ink.green += g > 200 && r < 100 && b < 100 ? 1 : 0;
        ink.blue += b > 200 && r < 100 && g < 100 ? 1 : 0;
    }
    return ink;
}

class TextEffectPixelTest : public pixeltest::OffscreenFrameTest {
protected:
    void SetUp() override
    {
        pixeltest::OffscreenFrameTest::SetUp();
        texttest::WriteBlockFont("Round");
        Font font("Round", false, 1.0f);
        ASSERT_TRUE(g_renderDevice.AddFont(font));
    }
    void TearDown() override
    {
        g_renderDevice.ClearFonts();
        pixeltest::OffscreenFrameTest::TearDown();
    }

    texttest::FontFolder folder;
    texttest::LogCapture log;
    controlstest::TextEntries texts;
};

TEST_F(TextEffectPixelTest, ALetterTextAndACaptionLetterReachTheScreen)
{
    // A letter text at full size and opacity, centred on (200, 300).
    LetterText letter("W", Point(200, 300), Point(0, 0), 0.0f, 1.0f);
    letter.SetFont("Round");
    letter.DisableShadow();
    letter.progress = 0.5f;
    letter.Draw();
    const Ink text = InkIn(190, 280, 20, 40);
    EXPECT_GT(text.green, 10);
    EXPECT_GT(text.blue, 10);
    const Ink beside = InkIn(230, 280, 40, 40);
    EXPECT_EQ(beside.green + beside.blue, 0);

    // The caption "W 7" at (500, 250), its first letter standing.
    texts.AddString("Round", "W");
    gameInfo.setNumber(7);
    ParticleManager noEffects;
    Core::EffectObserver observer(noEffects);
    RoundCaption caption(observer);
    caption.Start(1.0f, 0.0f);
    for (int k = 0; k < 60; ++k) {
        caption.Update(0.01f);
    }
    caption.Draw();
    const Ink captionInk = InkIn(440, 230, 120, 80);
    EXPECT_GT(captionInk.green, 20);
    EXPECT_GT(captionInk.blue, 20);
}

} // namespace
