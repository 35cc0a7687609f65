// Text printed on a real OpenGL context (SDL's offscreen driver in the test
// runs): a font the test writes, and the generated "arial" of the build's
// data folder, printed and read back from the back buffer.
#include "engine/render/render_device.h"

#include "engine/render/device_text_printer.h"
#include "engine/render/font.h"
#include "engine/render/image_loader.h"
#include "engine/system/time_scale.h"
#include "tests/engine/render/gl_pixel_support.h"
#include "tests/engine/render/text_test_support.h"
#include "tests/support/build_paths.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using pixeltest::ExpectPixel;
using pixeltest::kBackground;
using pixeltest::Pixel;

// Fonts are added to the global g_renderDevice, so they are cleared before the base teardown to
// keep them out of the next test.
class TextPixelTest : public pixeltest::OffscreenFrameTest {
protected:
    void TearDown() override
    {
        g_renderDevice.ClearFonts();
        pixeltest::OffscreenFrameTest::TearDown();
    }
};

class TestFontPixelTest : public TextPixelTest {
protected:
    texttest::FontFolder folder;
    texttest::LogCapture log;
};

TEST_F(TestFontPixelTest, AShortStringPrintsItsGlyphsUprightAtThePoint)
{
    // Writes the "block" font that the next lines load.
    texttest::WriteBlockFont("block");
    {
        // The Font is destroyed at the end of this scope; printing below relies only on what
        // AddFont kept.
        Font font("block", false, 1.0f);
        ASSERT_TRUE(g_renderDevice.AddFont(font));
    }
    struct Case {
        const char* name;
        bool alpha;
        Color colour;
        Pixel upper;
        Pixel lower;
    };
    // Normal binding with white shows the glyph texture's own colours, green above and blue below.
    // Alpha binding paints the bound colour, red, wherever the glyph has ink.
    const Case cases[] = {
        { "normal", false, Color(255, 255, 255), { 0, 255, 0 }, { 0, 0, 255 } },
        { "alpha", true, Color(255, 0, 0), { 255, 0, 0 }, { 255, 0, 0 } },
    };
    int y = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.alpha) {
            g_renderDevice.BindFontAlpha("block");
        } else {
            g_renderDevice.BindFont("block");
        }
        g_renderDevice.SetColor(c.colour);
        g_renderDevice.PrintString(100, y, "ab", 1.0f, 0, false);
        // 'a' covers x 101..106 and 'b' 111..116, each y .. y + 15.
        struct Probe {
            int x;
            int dy;
            Pixel expected;
        };
        // The first six probes sit inside the glyphs; the rest sit one pixel beyond each edge and
        // must show the background.
        const Probe probes[] = {
            { 101, 12, c.upper },
            { 106, 15, c.upper },
            { 101, 0, c.lower },
            { 106, 7, c.lower },
            { 111, 3, c.lower },
            { 116, 8, c.upper },
            { 100, 5, kBackground },
            { 107, 5, kBackground },
            { 110, 12, kBackground },
            { 117, 5, kBackground },
            { 103, 16, kBackground },
            { 103, -1, kBackground },
        };
        for (const Probe& p : probes) {
            // Each channel may differ from the expected value by up to 2.
            ExpectPixel(p.x, y + p.dy, p.expected, 2);
        }
        // Each case prints 50 pixels above the last, so the cases do not overlap.
        y += 50;
    }
    // Neither case may leave that word in the captured log.
    EXPECT_EQ(log.Text().find("Ошибка"), std::string::npos) << log.Text();
}

// The working folder is the build's data folder while the object lives.
class DataFolder {
public:
    DataFolder()
        : m_previous(std::filesystem::current_path())
    {
        // Fonts and images then load by paths relative to the build's data folder.
        std::filesystem::current_path(TestPaths::BuiltDataFolder());
        // The loader is given a view of m_buffers, 4 << 20 (4,194,304) in size.
        ImageLoader::SetDecodeBuffers(m_buffers.View());
    }
    ~DataFolder()
    {
        // Detaches the loader before m_buffers is destroyed after this body, so it holds no view
        // into freed memory.
        ImageLoader::SetDecodeBuffers(DecodeBuffers());
        std::filesystem::current_path(m_previous);
    }

private:
    std::filesystem::path m_previous;
    OwnedDecodeBuffers m_buffers { 4 << 20 };
};

TEST_F(TextPixelTest, TheTimeScaleLabelPrintsInTheGeneratedArialWithinItsLine)
{
    DataFolder data;
    {
        Font arial("arial", false, 1.0f);
        // A positive texture width shows the generated font was found in the data folder.
        ASSERT_GT(arial.GetTextureWidth(), 0);
        ASSERT_TRUE(g_renderDevice.AddFont(arial));
    }
    const int height = g_renderDevice.GetFontHeight("arial");
    ASSERT_GT(height, 0);
    TimeScaleControl control;
    control.OnKey(TimeScaleControl::kKeyPause); // 0.5
    DeviceTextPrinter printer;
    control.Draw(printer);

    // The label stands on y = 500 and ends at x = 790.
    const int left = 500;
    // The read window reaches 10 pixels below and above the label's line, so stray ink just
    // outside it is also caught.
    const int bottom = 500 - 10;
    const int top = 500 + height + 10;
    std::vector<uint8_t> bgra;
    // The bytes come back as BGRA, rows from the window's bottom, each row 800 - left pixels wide.
    ASSERT_TRUE(g_renderDevice.GetGfx()->ReadBackBuffer(left, bottom, 800 - left, top - bottom, bgra));
    int ink = 0;
    for (int y = bottom; y < top; ++y) {
        for (int x = left; x < 800; ++x) {
            const uint8_t* p = &bgra[static_cast<size_t>(((y - bottom) * (800 - left) + (x - left)) * 4)];
            // In BGRA, index 2 is red, 1 is green and 0 is blue.
            if (p[2] == kBackground.r && p[1] == kBackground.g && p[0] == kBackground.b) {
                continue;
            }
            ++ink;
            // Ink must stay left of x 792 and inside the line from y 500 to 500 + height.
            EXPECT_TRUE(x < 792 && y >= 500 && y < 500 + height) << "ink at (" << x << ", " << y << ")";
        }
    }
    // More than 50 inked pixels shows the label actually printed.
    EXPECT_GT(ink, 50);
}

} // namespace
