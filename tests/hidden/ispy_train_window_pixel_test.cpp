// A tutorial window with an arrow on a real OpenGL context (SDL's offscreen
// driver).
#include "hidden/ispy_train_window.h"

#include "game/factory_types.h"
#include "state/ispy_constants.h"
#include "tests/engine/render/gl_pixel_support.h"
#include "tests/gui/controls/controls_test_support.h"
#include "tests/hidden/hidden_test_support.h"

#include <gtest/gtest.h>

namespace {

class TrainWindowPixelTest : public pixeltest::OffscreenFrameTest {
protected:
    texturetest::PictureWorkspace workspace;
    controlstest::PictureTable pictures;
    hiddentest::CommonConstants common;
};

// The window without a text: a 59 x 59 frame centred at (400, 300) with its
// shade 8 right and 12 down; the arrow points left at (150, 300).
TEST_F(TrainWindowPixelTest, TheFrameItsShadeAndABobbingArrowShow)
{
    pictures.Add("#HintWindow", 96, 80, Color(200, 180, 120));
    pictures.Add("#HintWindowShade", 96, 80, Color(0, 0, 0, 128));
    pictures.Add("#ARROW", 128, 64, Color(255, 0, 0));
    RegisterFactoryTypes();
    auto layer = guitest::MakeLayer(R"(<Layer name="T"><Controls>
            <ISpyTrainWindow name="TrainWindow"><arrow x="150" y="300" direction="left"/>
                <pos x="400" y="300"/></ISpyTrainWindow>
        </Controls></Layer>)");
    Widget* window = layer->getWidget("TrainWindow");
    ASSERT_NE(window, nullptr);
    window->AcceptMessage(Message("Init"));
    // A text the table lacks still lays the window out, 59 x 59.
    window->AcceptMessage(Message("SetTextId", "None"));
    // 0.5 s after the arrows came: the bob is at its foot.
    window->Update(0.8f);

    g_renderDevice.BeginFrame();
    layer->Draw();
    pixeltest::ExpectPixel(400, 300, {200, 180, 120}, 2);
    pixeltest::ExpectPixel(434, 262, {30, 30, 30}, 2);
    pixeltest::ExpectPixel(500, 300, pixeltest::kBackground);
    // Turned to the left, the arrow lies right of its point.
    pixeltest::ExpectPixel(180, 300, {255, 0, 0}, 2);
    pixeltest::ExpectPixel(120, 300, pixeltest::kBackground);
    pixeltest::ExpectPixel(180, 360, pixeltest::kBackground);
}

} // namespace
