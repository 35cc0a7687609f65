// A button's cross-fade on a real OpenGL context (SDL's offscreen driver).
#include "gui/controls/smooth_button.h"

#include "gui/factories.h"
#include "tests/engine/render/gl_pixel_support.h"
#include "tests/gui/controls/controls_test_support.h"

#include <gtest/gtest.h>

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

} // namespace
