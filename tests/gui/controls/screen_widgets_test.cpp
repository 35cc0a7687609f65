// The frame, the solid rectangle and the water: what they read, what they
// draw in a window and in full screen, and the water's motion.
#include "gui/controls/screen_widgets.h"

#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "gui/controller_manager.h"
#include "tests/engine/render/image_test_support.h"
#include "tests/gui/controls/controls_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using controlstest::ControlsDrawFixture;
using controlstest::ControlsFixture;
using controlstest::RecordingScreenLinks;

// The device's stacks and matrix mode, to see that a draw leaves them as
// it found them.
struct DeviceStacks {
    size_t world;
    size_t projection;
    size_t texture;
    size_t alpha;
    size_t color;
    int mode;

    static DeviceStacks Now()
    {
        const RenderDevice& d = g_renderDevice;
        return { d.GetMatrixStackDepth(RenderDevice::World), d.GetMatrixStackDepth(RenderDevice::Projection),
            d.GetMatrixStackDepth(RenderDevice::Texture), d.GetAlphaStackDepth(), d.GetColorStackDepth(),
            d.GetMatrixMode() };
    }
    bool operator==(const DeviceStacks& o) const
    {
        return world == o.world && projection == o.projection && texture == o.texture && alpha == o.alpha
            && color == o.color && mode == o.mode;
    }
};

// Where a world matrix (glm's column-major layout) puts a point.
void Transform(const float (&m)[16], float x, float y, float& outX, float& outY)
{
    outX = x * m[0] + y * m[4] + m[12];
    outY = x * m[1] + y * m[5] + m[13];
}

// The smallest and largest x and y of a draw's vertices.
Rect VertexBounds(const FakeGfxRecord::Draw& draw)
{
    float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
    for (const Platform::GfxVertex& v : draw.vertices) {
        left = std::min(left, v.x);
        right = std::max(right, v.x);
        bottom = std::min(bottom, v.y);
        top = std::max(top, v.y);
    }
    return Rect(static_cast<int>(left), static_cast<int>(bottom), static_cast<int>(right - left),
        static_cast<int>(top - bottom));
}

class ScreenWidgetsTest : public ControlsFixture {};

TEST_F(ScreenWidgetsTest, FilledWidgetsReadTheirColourAndRectangle)
{
    struct Case {
        const char* children;
        Color color;
        Rect rect;
    } cases[] = {
        { R"(<color a="0"/>)", Color(255, 255, 255, 0), Rect() },
        { R"(<color r="1" g="2" b="3" a="4"/><rectangle x="5" y="6" width="7" height="8"/>)", Color(1, 2, 3, 4),
            Rect(5, 6, 7, 8) },
        { R"(<color r="9"/><rectangle x="1" height="2"/><color g="0"/><rectangle y="3"/><other a="7"/>)",
            Color(255, 0, 255, 255), Rect(0, 3, 0, 0) },
        { "", Color(), Rect() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.children);
        const SolidRect* solid
            = Build<SolidRect>(std::string(R"(<SolidRect name="S">)") + c.children + "</SolidRect>", "S");
        ASSERT_NE(solid, nullptr);
        EXPECT_EQ(solid->GetColor(), c.color);
        EXPECT_EQ(solid->GetRect(), c.rect);
        // The water starts from its own rectangle.
        const Water* water = Build<Water>(std::string(R"(<Water name="W">)") + c.children + "</Water>", "W");
        ASSERT_NE(water, nullptr);
        EXPECT_EQ(water->GetColor(), c.color);
        EXPECT_EQ(water->GetRect(), std::string(c.children).find("rectangle") == std::string::npos
                ? Rect(40, 0, 600, 600)
                : c.rect);
    }
    // Neither takes a press.
    BuildLayer(R"(<SolidRect name="S"><rectangle width="800" height="600"/></SolidRect>
        <Water name="W"/>)");
    EXPECT_FALSE(TheLayer().MouseDown(Point(100, 100)));
    EXPECT_FALSE(TheLayer().getWidget("S")->IsPressed());
    EXPECT_FALSE(TheLayer().getWidget("W")->IsPressed());
}

TEST_F(ScreenWidgetsTest, TheFrameKeepsItsPicturesAndScale)
{
    RectangleTexture* left = pictures.Add("#RamkaLeft", 8, 8);
    RectangleTexture* up = pictures.Add("#RamkaUp", 8, 8);
    GameFrame* frame = Build<GameFrame>(R"(<GameFrame name="F"/>)", "F");
    EXPECT_EQ(frame->GetPicture(0), left);
    EXPECT_EQ(frame->GetPicture(1), nullptr);
    EXPECT_EQ(frame->GetPicture(2), nullptr);
    EXPECT_EQ(frame->GetPicture(3), up);
    EXPECT_FLOAT_EQ(frame->GetScale(), 1.0f);
    const struct {
        const char* publisher;
        const char* data;
        float scale;
    } messages[] = {
        { "setScale", "1.5", 1.5f }, { "setScale", "abc", 0.0f }, { "setScale", "2x", 2.0f },
        { "SetScale", "3", 2.0f }, { "setScale", "", 0.0f },
    };
    for (const auto& m : messages) {
        frame->AcceptMessage(Message(m.publisher, m.data));
        EXPECT_FLOAT_EQ(frame->GetScale(), m.scale) << m.publisher << " " << m.data;
    }
}

// The mover is in the kernel from the water's construction until the
// water goes; two updates a frame move it 0.04 a second.
TEST_F(ScreenWidgetsTest, TheWaterMovesThroughTheKernel)
{
    Water* water = Build<Water>(R"(<Water name="W"/>)", "W");
    WaterMover* mover = &water->GetMover();
    EXPECT_TRUE(Core::kernel.IsPendingAdded());
    Core::kernel.Flush();
    const auto& active = Core::kernel.GetActiveControllers();
    ASSERT_NE(std::find(active.begin(), active.end(), mover), active.end());
    EXPECT_FALSE(mover->IsFinished());
    for (int frame = 0; frame < 10; ++frame) {
        Core::kernel.Update(0.05f);
    }
    EXPECT_NEAR(mover->GetPhase(), 0.02f, 1e-6f);

    mover->SetPhase(0.99f);
    mover->Update(1.0f);
    EXPECT_NEAR(mover->GetPhase(), 0.01f, 1e-6f);

    BuildLayer(""); // the water's layer goes, and its mover with it
    EXPECT_TRUE(Core::kernel.GetActiveControllers().empty());
    Core::kernel.Update(0.05f);
}

class ScreenWidgetsDrawTest : public ControlsDrawFixture {
protected:
    RecordingScreenLinks links;
};

// In a window the rectangle is drawn as it is; in full screen the whole
// back buffer is covered, and the centred 4:3 area is the viewport again
// afterwards. Either way the application hears of it with the colour, and
// the texture and the stacks are as they were.
TEST_F(ScreenWidgetsDrawTest, SolidRectCoversItsRectangleOrTheWholeBackBuffer)
{
    struct Case {
        const char* what;
        bool fullScreen;
        int width;
        int height;
        int covered; // the drawn width in points
        Platform::GfxViewport after;
    } cases[] = {
        { "window", false, 1920, 1080, 0, {} },
        { "1920 x 1080", true, 1920, 1080, 1067, { 240, 0, 1440, 1080, 0.0f, 0.0f } },
        { "2560 x 1080", true, 2560, 1080, 1423, { 560, 0, 1440, 1080, 0.0f, 0.0f } },
        { "1024 x 768", true, 1024, 768, 801, { 0, 0, 1024, 768, 0.0f, 0.0f } },
        { "1280 x 1024, narrower than 4:3", true, 1280, 1024, 801, { 0, 0, 1280, 1024, 0.0f, 0.0f } },
    };
    const Color color(10, 20, 30, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseBackBuffer(c.width, c.height, c.fullScreen);
        SolidRect* solid = Build<SolidRect>(R"(<SolidRect name="S"><color r="10" g="20" b="30" a="200"/>
                <rectangle x="10" y="20" width="300" height="400"/></SolidRect>)",
            "S");
        g_renderDevice.SetTexture(7);
        const Platform::GfxViewport before = record.viewport;
        const DeviceStacks stacks = DeviceStacks::Now();
        record.draws.clear();
        links.solidColors.clear();

        solid->Draw();

        ASSERT_EQ(record.draws.size(), 1u);
        const FakeGfxRecord::Draw& draw = record.draws[0];
        EXPECT_EQ(draw.texture, 0u) << "flat";
        EXPECT_EQ(draw.vertices.at(0).color, ColorToArgb(color));
        EXPECT_EQ(links.solidColors, std::vector<Color>({ color }));
        EXPECT_EQ(record.texture, 7u);
        EXPECT_TRUE(DeviceStacks::Now() == stacks);
        if (!c.fullScreen) {
            EXPECT_EQ(VertexBounds(draw), Rect(10, 20, 300, 400));
            EXPECT_EQ(record.viewport, before);
            continue;
        }
        EXPECT_EQ(VertexBounds(draw), Rect(0, 0, c.covered, 601));
        EXPECT_EQ(draw.viewport, (Platform::GfxViewport { 0, 0, c.width, c.height, 0.0f, 0.0f }));
        // Centred on the viewport: its corners are at plus and minus half
        // its size, and the drawn rectangle reaches past all four.
        float x0, y0, x1, y1;
        Transform(draw.world, 0.0f, 0.0f, x0, y0);
        Transform(draw.world, static_cast<float>(c.covered), 601.0f, x1, y1);
        EXPECT_LE(x0, -0.5f * static_cast<float>(c.width));
        EXPECT_LE(y0, -0.5f * static_cast<float>(c.height));
        EXPECT_GE(x1, 0.5f * static_cast<float>(c.width));
        EXPECT_GE(y1, 0.5f * static_cast<float>(c.height));
        EXPECT_EQ(record.viewport, c.after);
    }
}

// Three passes added to the screen, each with its own drift of the texture
// coordinates and 3.6 repeats; blending, colour and the texture matrix are
// normal again afterwards.
TEST_F(ScreenWidgetsDrawTest, WaterDrawsThreeDriftingPasses)
{
    std::filesystem::create_directories("textures/Map");
    imagetest::WriteJpeg("textures/Map/water.jpg", 16, 16, 3, std::vector<uint8_t>(16 * 16 * 3, 90));
    Water* water = Build<Water>(R"(<Water name="W"><color r="200" g="220" b="255" a="128"/></Water>)", "W");
    ASSERT_TRUE(water->GetTexture().IsUploaded());
    EXPECT_EQ(water->GetTexture().GetFilter(), 1);
    EXPECT_EQ(water->GetTexture().GetAddressMode(), 0);
    water->GetMover().SetPhase(0.25f);
    const DeviceStacks stacks = DeviceStacks::Now();
    record.draws.clear();

    water->Draw();

    const float offsets[3][2] = { { 0.25f, 0.25f }, { 0.55f, -0.25f }, { -0.25f, -0.15f } };
    ASSERT_EQ(record.draws.size(), 3u);
    for (size_t pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        const FakeGfxRecord::Draw& draw = record.draws[pass];
        EXPECT_EQ(VertexBounds(draw), Rect(40, 0, 600, 600));
        EXPECT_EQ(draw.source, Platform::GfxBlendFactor::SrcAlpha);
        EXPECT_EQ(draw.destination, Platform::GfxBlendFactor::One);
        EXPECT_EQ(draw.vertices.at(0).color, ColorToArgb(Color(200, 220, 255, 128)));
        EXPECT_NE(draw.texture, 0u);
        EXPECT_FLOAT_EQ(draw.textureMatrix[0], 3.6f);
        EXPECT_FLOAT_EQ(draw.textureMatrix[5], 3.6f);
        EXPECT_NEAR(draw.textureMatrix[8], offsets[pass][0], 1e-6f);
        EXPECT_NEAR(draw.textureMatrix[9], offsets[pass][1], 1e-6f);
    }
    EXPECT_EQ(record.source, Platform::GfxBlendFactor::SrcAlpha);
    EXPECT_EQ(record.destination, Platform::GfxBlendFactor::InvSrcAlpha);
    EXPECT_EQ(g_renderDevice.GetCurrentColor(), 0xffffffffu);
    const float* textureMatrix = record.transforms[static_cast<int>(Platform::GfxTransform::Texture)];
    EXPECT_FLOAT_EQ(textureMatrix[0], 1.0f);
    EXPECT_FLOAT_EQ(textureMatrix[8], 0.0f);
    EXPECT_TRUE(DeviceStacks::Now() == stacks);
}

TEST_F(ScreenWidgetsDrawTest, AMissingWaterPictureIsLoggedAndNothingShows)
{
    Water* water = Build<Water>(R"(<Water name="W"/>)", "W");
    EXPECT_NE(workspace.LogText().find("water.jpg"), std::string::npos);
    EXPECT_FALSE(water->GetTexture().IsUploaded());
    record.draws.clear();
    water->Draw();
    for (const FakeGfxRecord::Draw& draw : record.draws) {
        const FakeGfxRecord::Texture& bound = record.textures.at(draw.texture);
        EXPECT_EQ(bound.pixels, std::vector<uint8_t>(4, 0)) << "the transparent stand-in";
    }
}

TEST_F(ScreenWidgetsDrawTest, TheFrameDrawsNothing)
{
    GameFrame* frame = Build<GameFrame>(R"(<GameFrame name="F"/>)", "F");
    const DeviceStacks stacks = DeviceStacks::Now();
    record.draws.clear();
    frame->Draw();
    EXPECT_TRUE(record.draws.empty());
    EXPECT_TRUE(DeviceStacks::Now() == stacks);
}

} // namespace
