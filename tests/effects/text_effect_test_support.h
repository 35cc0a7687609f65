#pragma once

// Surroundings for the tests of the text effects and the round caption: the
// recording drawing device, fonts of known widths and pictures of known
// sizes in the program's resource manager, recorded samples, the text table
// and the game state's round.
#include "effects/game_effect.h"

#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"
#include "state/game_info.h"
#include "tests/engine/render/fake_gfx_device.h"
#include "tests/engine/render/text_test_support.h"
#include "tests/gui/controls/controls_test_support.h"
#include "tests/support/log_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace texteffecttest {

// The fonts of texttest::WriteTestFont: with the track of 2, 'a' is 8 wide,
// 'b' 10, 'W' 16 and '!' 4; lines are 20 high.
const char* const kFonts[] = { "LevelComplete", "ActiveFont", "scores", "TextInPanel17" };
// The caption's font is texttest::WriteBlockFont, which has digits: every
// character but the space 10 wide, lines 16 high.
const char* const kCaptionFont = "Round";

// Pictures by id, with their picture sizes (textures are the next powers of
// two).
struct PictureSize {
    const char* id;
    int width;
    int height;
};
const PictureSize kPictures[] = {
    { "Match3Coin", 20, 24 }, // texture 32 x 32
    { "ReadyText", 100, 40 }, // 128 x 64
    { "GoText", 60, 40 }, // 64 x 64
    { "Chain1Tex", 90, 30 }, // 128 x 32
    { "Light", 16, 16 },
};

// Writes the fonts (texttest::WriteTestFont and texttest::WriteBlockFont)
// and plain white pictures of the sizes given, and loads and uploads them
// through the program's resource manager.
void LoadFontsAndPictures(const std::vector<std::string>& testFonts, const std::vector<std::string>& blockFonts,
                          const std::vector<PictureSize>& pictures);
// The device texture of a loaded picture, 0 when it is not loaded.
Platform::GfxTexture LoadedPictureHandle(const std::string& id);
// The draws of that texture among those given.
std::vector<FakeGfxRecord::Draw> DrawsWithTexture(
    const std::vector<FakeGfxRecord::Draw>& draws, Platform::GfxTexture texture);

// The least and the largest value of one field of a draw's vertices.
float MinOf(const FakeGfxRecord::Draw& draw, float Platform::GfxVertex::*field);
float MaxOf(const FakeGfxRecord::Draw& draw, float Platform::GfxVertex::*field);

// The draws a recording device made since the last take.
class DrawTaker {
public:
    explicit DrawTaker(const FakeGfxRecord& record) : m_record(record) {}
    std::vector<FakeGfxRecord::Draw> Take();

private:
    const FakeGfxRecord& m_record;
    size_t m_taken = 0;
};

class TextEffectTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the fonts and the pictures, leaving out those named, and loads
    // and uploads them through the program's resource manager.
    void LoadContent(const std::vector<std::string>& leftOut = {});

    // The device texture of a loaded picture or a font's glyphs.
    Platform::GfxTexture PictureHandle(const std::string& id) const;
    Platform::GfxTexture FontHandle(const std::string& font) const;
    // The draws since the last call, forgotten.
    std::vector<FakeGfxRecord::Draw> TakeDraws();
    // Draws of that texture among them.
    static std::vector<FakeGfxRecord::Draw> WithTexture(
        const std::vector<FakeGfxRecord::Draw>& draws, Platform::GfxTexture texture);
    static int AlphaOf(const FakeGfxRecord::Draw& draw) { return static_cast<int>(draw.vertices.at(0).color >> 24); }
    static uint32_t RgbOf(const FakeGfxRecord::Draw& draw) { return draw.vertices.at(0).color & 0xffffffu; }

    FakeGfxRecord record;
    texturetest::PictureWorkspace workspace;
    controlstest::SampleRecorder samples;
    controlstest::TextEntries texts;
    LogLines log;

private:
    DrawTaker m_draws { record };
};

} // namespace texteffecttest
