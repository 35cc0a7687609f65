#pragma once

// What the tests of the menu pieces share: the recording device, a working
// folder with the log, small pictures under the ids the pieces look up, the
// fish animations, the bubbles' effect and a repeatable random sequence.
#include "engine/render/render_device.h"
#include "tests/engine/render/fake_gfx_device.h"
#include "tests/engine/render/texture_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

namespace menutest {

// Pictures, as "#id": "FramePiece" 8 x 8, "Fishka" 16 x 8, "BoxListCaustic"
// 64 x 64, "Blade" 20 x 48 (a 32 x 64 texture), "Still" 16 x 16. Frame
// animations "fish0" to "fish5" of two 16 x 8 frames each. Effects
// "BubbleFish" and "Glow", endless.
class MenuDrawTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // More pictures under their ids, loaded and uploaded at once. A picture
    // with a margin is clear in a band that wide round an opaque middle and
    // carries a hit mask.
    struct ExtraPicture {
        std::string id;
        int width;
        int height;
        int margin;
    };
    void LoadPictures(const std::vector<ExtraPicture>& pictures);

    // The device texture of a picture or of frame k of a fish animation.
    Platform::GfxTexture PictureHandle(const std::string& id);
    Platform::GfxTexture FishFrameHandle(int digit, int frame);
    // The draws among these with a picture's texture.
    std::vector<FakeGfxRecord::Draw> DrawsWith(const std::vector<FakeGfxRecord::Draw>& draws, const std::string& id);
    // The draw calls since the last look.
    std::vector<FakeGfxRecord::Draw> TakeDraws();
    // What the log says since the last look.
    std::string TakeLog();

    texturetest::PictureWorkspace workspace;
    FakeGfxRecord record;

private:
    size_t m_logSeen = 0;
};

// The root element of a document kept alive for the test.
const tinyxml2::XMLElement& ParseElement(const std::string& xml);

// The smallest and largest vertex coordinates of a draw.
struct DrawBox {
    float minX, maxX, minY, maxY, minU, maxU, minV, maxV;
};
DrawBox BoxOf(const FakeGfxRecord::Draw& draw);
int AlphaOf(const FakeGfxRecord::Draw& draw); // of its first vertex

// The world position of a vertex of a draw.
struct WorldPoint {
    float x;
    float y;
};
WorldPoint ToWorld(const FakeGfxRecord::Draw& draw, const Platform::GfxVertex& v);
WorldPoint ToWorld(const FakeGfxRecord::Draw& draw, float x, float y);

} // namespace menutest
