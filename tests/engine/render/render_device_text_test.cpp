// The device's fonts against the recording device: the font table, binding
// and its errors, measuring by name, and the glyph quads that printing
// sends, plain, from the filled buffer and as formatted lines.
#include "engine/render/render_device.h"

#include "engine/render/device_text_printer.h"
#include "engine/render/font.h"
#include "engine/render/rich_text.h"
#include "engine/render/text_variables.h"
#include "engine/render/texture.h"
#include "engine/system/log.h"
#include "engine/system/time_scale.h"
#include "tests/engine/render/fake_gfx_device.h"
#include "tests/engine/render/text_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Platform::GfxColorOp;
using Platform::GfxFilter;
using Platform::GfxTexture;

// The test font (text_test_support.h) with the default track 2: 'a'
// advances 8 and 'b' 10, a space 7; "ab" has the pen width 18 with its
// first quad from x = -1 to 9.
class DeviceTextTest : public ::testing::Test {
protected:
    // The fake device is built on `record`, so the device's texture creation, binding state and
    // draws can all be read back from it; `record` is declared before this runs, so it outlives
    // the device.
    void SetUp() override
    {
        ASSERT_TRUE(g_renderDevice.Create(std::make_unique<FakeGfxDevice>(record), 1));
        // Creating the device makes exactly one texture before any font exists. Its handle is kept
        // as `standIn`, which the binding test expects on quads drawn in a font whose picture
        // never uploaded.
        ASSERT_EQ(record.textures.size(), 1u);
        standIn = record.textures.begin()->first;
        // With the world matrix at identity, `draw.world` in each test holds only the origin and
        // scale that printing itself sets.
        g_renderDevice.SetMatrixMode(RenderDevice::World);
        g_renderDevice.LoadIdentity();
        texttest::WriteTestFont("test");
    }
    void TearDown() override
    {
        // Global text state is cleared first. The metrics pointer may point at the device's font
        // table, which `ClearFonts` empties. The span style is process-wide, so it is reset for
        // the next test.
        SetFontMetrics(nullptr);
        SetTextVariables(nullptr);
        ResetRichTextSpanStyle();
        g_renderDevice.ClearFonts();
        g_renderDevice.SetTexture(0);
        g_renderDevice.SetColor(Color());
        g_renderDevice.Release();
        // Said now, in this test's log, not in the next test's.
        OncePerObject::SayAllCounts();
    }

    // Loads the font from its files and adds it to the device; the handle of
    // its glyph texture.
    GfxTexture AddTestFont(const std::string& name, float track = Font::kDefaultTrack)
    {
        // The font is a local, so what the device keeps after `AddFont` must come from the font's
        // files and picture, not from this object.
        Font font(name, false, 1.0f);
        font.SetTrack(track);
        EXPECT_TRUE(g_renderDevice.AddFont(font));
        // When the picture uploaded, its handle is the last one the fake handed out, so nothing
        // may create a texture between `AddFont` and this line. A result of 0 means the font has
        // no picture on the device.
        return font.GetTexture()->IsUploaded() ? record.nextTexture - 1 : 0;
    }

    texttest::FontFolder folder;
    texttest::LogCapture log;
    FakeGfxRecord record;
    // Handle of the texture the device makes in `Create`; it stays 0 until `SetUp` reads it.
    GfxTexture standIn = 0;
};

TEST_F(DeviceTextTest, AFontUploadsItsPictureAtItsOwnSizeAndBindsIt)
{
    const GfxTexture handle = AddTestFont("test");
    ASSERT_NE(handle, 0u);
    const FakeGfxRecord::Texture& uploaded = record.textures.at(handle);
    EXPECT_EQ(uploaded.width, texttest::kTestPictureWidth);
    EXPECT_EQ(uploaded.height, texttest::kTestPictureHeight);

    struct Case {
        const char* name;
        bool alpha;
        GfxColorOp colorOp;
    };
    // Each entry binds the same font through one of the two calls, and both must select linear
    // filtering; they differ only in the colour op.
    const Case cases[] = {
        { "BindFont", false, GfxColorOp::Modulate },
        { "BindFontAlpha", true, GfxColorOp::VertexColorAlpha },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The texture is cleared and the filter is forced to point, so each case proves that its
        // own bind set them.
        g_renderDevice.SetTexture(0);
        record.filter = GfxFilter::Point;
        const ::Texture* texture
            = c.alpha ? g_renderDevice.BindFontAlpha("test") : g_renderDevice.BindFont("test");
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(texture->IsUploaded());
        EXPECT_EQ(record.texture, handle);
        EXPECT_EQ(record.filter, GfxFilter::Linear);
        EXPECT_EQ(record.colorOp, c.colorOp);
        // The bound font's line height, 20, comes from the test font's metrics.
        EXPECT_EQ(g_renderDevice.GetBoundFont().lineHeight, 20);
    }
    // The binding errors in the next test start with this word. Its absence shows that both binds
    // succeeded without logging.
    EXPECT_EQ(log.Text().find("Ошибка"), std::string::npos) << log.Text();
}

TEST_F(DeviceTextTest, TheFirstFontOfANameStaysAndALaterOneLeavesNothingOnTheDevice)
{
    const GfxTexture first = AddTestFont("test");
    GfxTexture second = 0;
    {
        // Constructing this second "test" font already makes a texture, so the next line reads its
        // handle before `AddFont` is called.
        Font again("test", true, 0.5f);
        second = record.nextTexture - 1;
        ASSERT_NE(second, first);
        EXPECT_FALSE(g_renderDevice.AddFont(again));
    }
    // `AddFont` refused the duplicate name, so when `again` went out of scope its texture went
    // with it, and only the first font's picture stays on the device.
    EXPECT_EQ(record.textures.count(second), 0u);
    EXPECT_EQ(record.textures.count(first), 1u);
    // Binding by the name still reaches the first font's picture and line height.
    g_renderDevice.BindFont("test");
    EXPECT_EQ(record.texture, first);
    EXPECT_EQ(g_renderDevice.GetBoundFont().lineHeight, 20);
}

TEST_F(DeviceTextTest, BindingProblemsAreLoggedAndDrawNothing)
{
    // Metrics but no picture: the glyphs are there, the texture never uploads.
    WriteWholeFile("font/nopic.txt", texttest::MetricsFileText(texttest::TestFontMetrics()));
    {
        // The font object is dropped after adding, so the device keeps glyph metrics for "nopic"
        // but no uploaded picture.
        Font noPicture("nopic", false, 1.0f);
        g_renderDevice.AddFont(noPicture);
    }
    struct Case {
        const char* name;
        bool alpha;
        const char* line;
        bool known;
    };
    const Case cases[] = {
        { "nope", false, "Ошибка BindFont : Не загружен шрифт nope!", false },
        { "nope", true, "Ошибка BindFontAlpha : Не загружен шрифт nope!", false },
        { "nopic", false, "Ошибка BindFont : Не вызван Upload для шрифта nopic!", true },
        { "nopic", true, "Ошибка BindFontAlpha : Не вызван Upload для шрифта nopic!", true },
    };
    // The load messages are emptied here, so each case's `Take` sees only the lines logged by its
    // own bind.
    log.Take();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.alpha ? " alpha" : ""));
        g_renderDevice.SetTexture(0);
        const ::Texture* texture
            = c.alpha ? g_renderDevice.BindFontAlpha(c.name) : g_renderDevice.BindFont(c.name);
        // Only "nopic" is known to the device: that bind returns a texture, while an unknown name
        // returns null.
        EXPECT_EQ(texture != nullptr, c.known);
        EXPECT_THAT(log.Take(), ::testing::Contains(std::string(c.line)));
        record.draws.clear();
        // Printing follows each bind to show what a failed bind leaves behind.
        g_renderDevice.PrintString(10, 10, "ab", 1.0f, 0, false);
        if (c.known) {
            // The quads go out with the transparent stand-in.
            ASSERT_EQ(record.draws.size(), 1u);
            EXPECT_EQ(record.draws[0].texture, standIn);
            // Measuring still uses the font's metrics, so "ab" has its pen width of 18.
            EXPECT_EQ(g_renderDevice.GetTextWidth("ab"), 18);
        } else {
            EXPECT_TRUE(record.draws.empty());
            // An unknown name leaves no texture bound, no width and no line height; the texture
            // cleared by the earlier `SetTexture(0)` stays 0.
            EXPECT_EQ(record.texture, 0u);
            EXPECT_EQ(g_renderDevice.GetTextWidth("ab"), 0);
            EXPECT_EQ(g_renderDevice.GetBoundFont().lineHeight, 0);
        }
    }
    // Drawn every frame, each problem is said once for each font.
    for (int frame = 0; frame < 3; ++frame) {
        for (const Case& c : cases) {
            c.alpha ? g_renderDevice.BindFontAlpha(c.name) : g_renderDevice.BindFont(c.name);
        }
    }
    // Every error was already logged once above, so none of these nine rounds of binds (3 frames ×
    // 4 cases) adds a line.
    EXPECT_TRUE(log.Take().empty());
    // A name not seen before is still reported the first time it is bound.
    g_renderDevice.BindFont("other");
    EXPECT_THAT(log.Take(), ::testing::Contains(std::string("Ошибка BindFont : Не загружен шрифт other!")));

    // The failed binding added nothing under the name.
    texttest::WriteTestFont("nope");
    // A non-zero handle shows that the font uploaded under "nope", so the failed binds had not
    // taken that name.
    EXPECT_NE(AddTestFont("nope"), 0u);
    EXPECT_NE(g_renderDevice.BindFont("nope"), nullptr);
    EXPECT_EQ(g_renderDevice.GetBoundFont().lineHeight, 20);
}

TEST_F(DeviceTextTest, PrintStringSendsTheQuadsAtTheAlignedAndScaledOrigin)
{
    AddTestFont("test");
    g_renderDevice.BindFont("test");
    g_renderDevice.SetColor(Color(10, 20, 30, 40));
    struct Case {
        const char* name;
        float scale;
        int alignment;
        bool centre;
        float originX;
        float originY;
    };
    // With a pen width of 18: right alignment at scale 2 moves the origin by 36, from 100 to 64;
    // centring moves it by 9, to 91.
    const Case cases[] = {
        { "left", 1.0f, 0, false, 100.0f, 200.0f },
        { "right, doubled", 2.0f, 1, false, 64.0f, 200.0f },
        { "centre", 1.0f, 2, false, 91.0f, 200.0f },
        // A quarter of the line height at half scale.
        { "vertically centred, half scale", 0.5f, 0, true, 100.0f, 195.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record.draws.clear();
        // The caller's matrix mode is left on projection to check that printing, which works in
        // world space, restores it.
        g_renderDevice.SetMatrixMode(RenderDevice::Projection);
        g_renderDevice.PrintString(Point(100, 200), "ab", c.scale, c.alignment, c.centre);

        ASSERT_EQ(record.draws.size(), 1u);
        const FakeGfxRecord::Draw& draw = record.draws[0];
        EXPECT_EQ(draw.primitive, Platform::GfxPrimitive::TriangleList);
        ASSERT_EQ(draw.vertexCount, 12);
        // Vertices stay in unscaled font units around the origin. The scale and the origin go into
        // the world matrix instead.
        EXPECT_EQ(draw.vertices[0].x, -1.0f);
        EXPECT_EQ(draw.vertices[1].x, 9.0f);
        // The set colour is packed as ARGB: alpha 40 is 0x28, then red 10 (0x0A), green 20 (0x14)
        // and blue 30 (0x1E).
        EXPECT_EQ(draw.vertices[0].color, 0x280A141Eu);
        // The matrix is glm's column-major one: elements 0 and 5 hold the x and y scale, and
        // elements 12 and 13 hold the translation.
        EXPECT_FLOAT_EQ(draw.world[0], c.scale);
        EXPECT_FLOAT_EQ(draw.world[5], c.scale);
        EXPECT_FLOAT_EQ(draw.world[10], 1.0f);
        EXPECT_FLOAT_EQ(draw.world[12], c.originX);
        EXPECT_FLOAT_EQ(draw.world[13], c.originY);
        // The world transform, its stack and the caller's matrix mode are as they were.
        EXPECT_EQ(g_renderDevice.GetMatrixMode(), RenderDevice::Projection);
        EXPECT_EQ(g_renderDevice.GetMatrixStackDepth(RenderDevice::World), 0u);
        EXPECT_EQ(g_renderDevice.GetTransform(RenderDevice::World), glm::mat4(1.0f));
    }
}

TEST_F(DeviceTextTest, TheFilledBufferCanBeRecolouredAndPrintsWithUnscaledCentring)
{
    AddTestFont("test");
    g_renderDevice.BindFont("test");
    // Filling builds the glyph quads of "ab" in the bound font without drawing them, so they can
    // be edited before printing.
    g_renderDevice.FillStringBuffer("ab");
    GlyphBuffer& buffer = g_renderDevice.GetGlyphBuffer();
    ASSERT_EQ(buffer.glyphCount, 2);
    EXPECT_EQ(buffer.penWidth, 18);
    // Each glyph has 6 vertices, so vertices 6 to 11 belong to 'b'. They are made transparent
    // white.
    for (int i = 6; i < 12; ++i) {
        buffer.vertices[static_cast<size_t>(i)].color = 0x00FFFFFFu;
    }

    g_renderDevice.PrintStringBuffer(100, 200, 0.5f, 2, true);

    ASSERT_EQ(record.draws.size(), 1u);
    const FakeGfxRecord::Draw& draw = record.draws[0];
    ASSERT_EQ(draw.vertexCount, 12);
    // The first glyph keeps the default white that the fill gave it.
    EXPECT_EQ(draw.vertices[0].color, 0xFFFFFFFFu);
    EXPECT_EQ(draw.vertices[6].color, 0x00FFFFFFu);
    EXPECT_FLOAT_EQ(draw.world[0], 0.5f);
    // Centring uses half the pen width, 9, times the scale 0.5.
    EXPECT_FLOAT_EQ(draw.world[12], 100.0f - 9.0f * 0.5f);
    // Vertical centring here moves by half the unscaled line height of 20, giving 190.
    // `PrintString` at half scale gave 195 instead.
    EXPECT_FLOAT_EQ(draw.world[13], 190.0f);
}

TEST_F(DeviceTextTest, MeasuresAndWrapsByFontNameAndInTheBoundFont)
{
    {
        Font font("test", false, 1.0f);
        font.SetTrack(3.0f);
        font.SetSpaceSize(6);
        // This font is added with track 3 and a space size of 6 rather than the test font's
        // defaults, so the widths below differ from the other tests.
        ASSERT_TRUE(g_renderDevice.AddFont(font));
    }
    // The variable "Points" expands to "ab" wherever "#Points#" appears in measured text.
    const std::map<std::string, std::string> values = { { "Points", "ab" } };
    const MapTextVariables variables(&values);
    SetTextVariables(&variables);

    // Track 3: 'a' 9, 'b' 11, a space 6 + 3.
    EXPECT_EQ(g_renderDevice.GetFontHeight("test"), 20);
    EXPECT_EQ(g_renderDevice.GetSpaceWidth("test"), 9);
    // The width of "a b" is 9 for 'a', 9 for the space and 11 for 'b'.
    EXPECT_EQ(g_renderDevice.GetTextWidthInFont("a b", "test"), 29);
    EXPECT_EQ(g_renderDevice.GetTextWidthInFont("a #Points#", "test"), 9 + 9 + 20);
    // A font name that was never added measures as 0 rather than failing.
    EXPECT_EQ(g_renderDevice.GetFontHeight("other"), 0);
    EXPECT_EQ(g_renderDevice.GetTextWidthInFont("a b", "other"), 0);
    std::vector<GlyphRect> rects;
    g_renderDevice.GetGlyphRects("a b", "test", rects);
    // The space gets no rect, so "a b" yields two rects.
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[1].left, 8.0f + 6.0f - 2.0f);
    std::vector<std::string> lines;
    // "a b" is 29 wide, far over the width of 10, so each word gets its own line.
    g_renderDevice.WrapText(10, "test", "a b", lines);
    EXPECT_EQ(lines, (std::vector<std::string> { "a", "b" }));

    // `GetTextWidth` measures only in the bound font. Before `BindFont` it returns 0, even though
    // "test" is in the table.
    EXPECT_EQ(g_renderDevice.GetTextWidth("ab"), 0); // nothing bound yet
    g_renderDevice.BindFont("test");
    EXPECT_EQ(g_renderDevice.GetTextWidth("b #Points#"), 11 + 9 + 20);
}

TEST_F(DeviceTextTest, PrintLinesDrawsEveryWordInItsColourAlongTheLine)
{
    AddTestFont("test");
    // Rich text is measured with the device's own font table. `TearDown` clears this pointer
    // before the table is emptied.
    SetFontMetrics(&g_renderDevice.GetFontTable());
    ResetRichTextSpanStyle();
    // The line width is 40: 'a' 8, space 7, 'b' 10, space 7, 'a' 8.
    const RichText text("a {x color='255,0,0,128'}b{/} a", "test", 0, 1.0f);
    ASSERT_EQ(text.GetLines().size(), 1u);
    EXPECT_EQ(text.GetWidth(), 8 + 7 + 10 + 7 + 8);
    // The depth is recorded so the end of the test can show that every colour pushed for a word
    // was popped.
    const size_t colours = g_renderDevice.GetColorStackDepth();

    g_renderDevice.PrintLines(Point(100, 300), text.GetLines(), 0, 0);

    // Each word is drawn separately, one draw per word.
    ASSERT_EQ(record.draws.size(), 3u);
    struct Expected {
        uint32_t colour;
        float x;
    };
    // Each word carries its trailing space: "a " is 15 wide, "b " 17.
    const Expected expected[] = { { 0xFFFFFFFFu, 100.0f }, { 0x80FF0000u, 115.0f }, { 0xFFFFFFFFu, 132.0f } };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(record.draws[i].vertices[0].color, expected[i].colour);
        EXPECT_FLOAT_EQ(record.draws[i].world[12], expected[i].x);
        // The start point is the top of the block: one line height down.
        EXPECT_FLOAT_EQ(record.draws[i].world[13], 280.0f);
    }
    // Every push for a word was matched by a pop.
    EXPECT_EQ(g_renderDevice.GetColorStackDepth(), colours);
}

TEST_F(DeviceTextTest, TheTimeScaleLabelPrintsRightAlignedThroughTheDevice)
{
    texttest::WriteTestFont("arial");
    AddTestFont("arial");
    TimeScaleControl control;
    control.OnKey(TimeScaleControl::kKeyScrollLock); // 3.0
    // The control draws through this printer, which passes its calls to the global device.
    DeviceTextPrinter printer;

    control.Draw(printer);

    // "time scale 3.0": only the 'a' has a glyph in the test font; the pen
    // passes the two spaces (7 each) and the 'a' (8).
    ASSERT_EQ(record.draws.size(), 1u);
    EXPECT_EQ(record.draws[0].vertexCount, 6);
    // The label is right-aligned, so its origin sits the pen width, 22, to the left of 790.
    EXPECT_FLOAT_EQ(record.draws[0].world[12], 790.0f - 22.0f);
    EXPECT_FLOAT_EQ(record.draws[0].world[13], 500.0f);
    // Drawing the label left "arial" bound, so its line height of 20 is now current.
    EXPECT_EQ(g_renderDevice.GetBoundFont().lineHeight, 20);
}

} // namespace
