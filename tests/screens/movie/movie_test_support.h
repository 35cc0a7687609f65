#pragma once

// Surroundings for the movie tests: the recording drawing device, a working
// folder of the test's own for movie files, pictures, scripts and fonts,
// and a look into a player's Lua state and at the log.

#include "engine/core/value_types.h"
#include "platform/gfx_device.h"

#include "tests/engine/render/fake_gfx_device.h"
#include "tests/engine/render/texture_test_support.h"
#include "tests/support/log_lines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

struct lua_State;
class Texture;

namespace movietest {

// A movie file's text: the root with its header and the given children.
std::string Movie(const std::string& header, const std::string& children);
// An object's curve of keys, each "t:value" with ":const" or ":linear"
// after it for such a key ("0:0:linear 10:100:linear").
std::string Curve(const std::string& name, const std::string& keys);

// A picture of one colour, its folders made when they are missing.
void WritePicture(const std::string& path, int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);

// The global as a number (0 when it is none) and as text.
double LuaNumber(lua_State* state, const char* name);
std::string LuaType(lua_State* state, const char* name);
// A global table of numbers as a list.
std::vector<double> LuaList(lua_State* state, const char* name);

// A point through a recorded draw's world transform.
FPoint WorldPoint(const FakeGfxRecord::Draw& draw, float x, float y);
// The draws made with that device texture, in order.
std::vector<FakeGfxRecord::Draw> DrawsOf(const FakeGfxRecord& record, Platform::GfxTexture texture);
// The device texture of a texture (0 for one with nothing uploaded).
Platform::GfxTexture Handle(const Texture& texture);

// A font "<name>" on the device, made from its files in the working folder
// with a copy of its picture kept, as "texturePrint" asks; track 1.
//   'a': A 1, B 2, C 1, its cell the columns 0..3 and rows 0..7 (from the
//        top) of the picture, opaque red ink in columns 1..2, rows 1..6;
//   'b': A 0, B 3, C 0, its cell the columns 4..8, rows 0..7, blue ink at
//        alpha 128 in all five columns, rows 1..6.
// Line height 8, paddings xOffset 1 and yOffset 1, no descent, space
// advance 2: "a" measures 4, "b" 3 and a space 3. The picture is 16 x 16.
void AddInkFont(const std::string& name, bool keepPixels = true);

// The recording device, a working folder with decode buffers of its own
// and the log in "log.htm" there.
class MovieFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The lines of the log since the test began, "title : text" for an
    // error (nothing here writes other lines).
    std::vector<std::string> ErrorLines();

    texturetest::PictureWorkspace workspace;
    FakeGfxRecord record;

private:
    LogLines m_log;
    std::vector<std::string> m_lines;
};

} // namespace movietest
