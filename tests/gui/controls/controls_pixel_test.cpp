// A button's cross-fade and a full-screen solid rectangle on a real OpenGL
// context (SDL's offscreen driver).
#include "gui/controls/smooth_button.h"

#include "game/factory_types.h"
#include "gui/factories.h"
#include "tests/engine/render/gl_pixel_support.h"
#include "tests/gui/controls/controls_test_support.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

class ControlsPixelTest : public pixeltest::OffscreenFrameTest {
protected:
    texturetest::PictureWorkspace workspace;
    controlstest::PictureTable pictures;
};

// Between two opaque pictures every frame of the fade is a mix of the two:
// the cleared background never shows through.
TEST_F(ControlsPixelTest, AButtonCrossFadeNeverShowsWhatIsBehindIt)
{
    pictures.Add("#Red", 64, 32, Color(255, 0, 0));
    pictures.Add("#Blue", 64, 32, Color(0, 0, 255));
    RegisterFactoryTypes();
    auto layer = guitest::MakeLayer(R"(<Layer name="L"><Controls>
            <Button name="B"><position x="100" y="500"/><state normal="#Red" active="#Blue"/></Button>
        </Controls></Layer>)");
    layer->MouseMove(Point(110, 110));
    int mixed = 0;
    for (int frame = 0; frame < 12; ++frame) {
        g_renderDevice.BeginFrame();
        layer->Draw();
        const pixeltest::Pixel p = pixeltest::At(132, 116);
        EXPECT_LE(p.g, 1) << "frame " << frame << ": " << p;
        EXPECT_NEAR(p.r + p.b, 255, 3) << "frame " << frame << ": " << p;
        mixed += p.r > 30 && p.b > 30 ? 1 : 0;
        layer->Update(1.0f / 84.0f);
    }
    EXPECT_GE(mixed, 6);
    layer->Update(1.0f);
    g_renderDevice.BeginFrame();
    layer->Draw();
    pixeltest::ExpectPixel(132, 116, { 0, 0, 255 }, 1);
}

// Full screen on the offscreen driver's desktop, whatever its shape.
class FullScreenPixelTest : public pixeltest::OffscreenFrameTest {
protected:
    void SetUp() override { Open(800, 600, true); }
};

// An opaque black rectangle of the logical screen's size blackens every
// pixel of the back buffer, the margins of a wide desktop included.
TEST_F(FullScreenPixelTest, AnOpaqueSolidRectCoversTheWholeBackBuffer)
{
    RegisterFactoryTypes();
    auto layer = guitest::MakeLayer(R"(<Layer name="L"><Controls>
            <SolidRect name="S"><rectangle x="0" y="0" width="800" height="600"/>
                <color r="0" g="0" b="0" a="255"/></SolidRect>
        </Controls></Layer>)");
    const int width = g_renderDevice.GetWidth();
    const int height = g_renderDevice.GetHeight();
    ASSERT_GE(width, 4);
    ASSERT_GE(height, 4);
    pixeltest::ExpectPixel(0, 0, pixeltest::kBackground);
    layer->Draw();
    const pixeltest::Pixel black { 0, 0, 0 };
    for (const auto& [x, y] : { std::pair<int, int>(0, 0), { width - 1, 0 }, { 0, height - 1 },
             { width - 1, height - 1 }, { width / 2, height / 2 } }) {
        pixeltest::ExpectPixel(x, y, black);
    }
}

} // namespace
