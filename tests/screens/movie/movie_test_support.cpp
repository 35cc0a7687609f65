/*
 * Builds movie and curve XML text, writes pictures and a small two-glyph font into the working
 * folder, reads globals from a Lua state and sorts through what the fake graphics device recorded.
 * MovieFixture::SetUp creates the global render device over a FakeGfxDevice that is given the
 * fixture's record, so DrawsOf and WorldPoint read the draws that device made. Handle binds a
 * texture on that same global device to learn its handle, and TearDown returns the shared device
 * to a plain state for the next test.
 */
#include "tests/screens/movie/movie_test_support.h"

#include "engine/render/font.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"

#include "tests/support/temp_folder.h"

#include <lua.hpp>

#include <filesystem>
#include <sstream>

namespace movietest {

std::string Movie(const std::string& header, const std::string& children)
{
    return "<movie " + header + ">" + children + "</movie>";
}

// Each whitespace-separated key is split at ':' into time, value and an optional flag, so
// "10:100:linear" becomes <key t="10" value="100" linear="true"/>; a key with fewer parts leaves
// the missing attributes empty.
std::string Curve(const std::string& name, const std::string& keys)
{
    std::string xml = "<" + name + ">";
    std::istringstream words(keys);
    for (std::string key; words >> key;) {
        std::istringstream parts(key);
        std::string t;
        std::string value;
        std::string kind;
        std::getline(parts, t, ':');
        std::getline(parts, value, ':');
        std::getline(parts, kind, ':');
        xml += "<key t=\"" + t + "\" value=\"" + value + "\"";
        if (!kind.empty()) {
            xml += " " + kind + "=\"true\"";
        }
        xml += "/>";
    }
    return xml + "</" + name + ">";
}

void WritePicture(const std::string& path, int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name has an empty parent, which is not passed to create_directories.
    if (!folder.empty()) {
        std::filesystem::create_directories(folder);
    }
    texturetest::WriteFilledPng(path, width, height, r, g, b, a);
}

double LuaNumber(lua_State* state, const char* name)
{
    lua_getglobal(state, name);
    // A missing or non-numeric global reads as 0; the pop leaves the Lua stack as it was.
    const double value = lua_isnumber(state, -1) ? lua_tonumber(state, -1) : 0.0;
    lua_pop(state, 1);
    return value;
}

std::string LuaType(lua_State* state, const char* name)
{
    lua_getglobal(state, name);
    // luaL_typename reports "nil" for a global that is not set.
    const std::string type = luaL_typename(state, -1);
    lua_pop(state, 1);
    return type;
}

std::vector<double> LuaList(lua_State* state, const char* name)
{
    std::vector<double> list;
    lua_getglobal(state, name);
    if (lua_istable(state, -1)) {
        // Reads entries 1, 2, ... up to the first that is not a number, so {1, 2, nil, 4} gives
        // [1, 2]; a global that is not a table gives an empty list.
        for (int i = 1;; ++i) {
            lua_rawgeti(state, -1, i);
            if (!lua_isnumber(state, -1)) {
                lua_pop(state, 1);
                break;
            }
            list.push_back(lua_tonumber(state, -1));
            lua_pop(state, 1);
        }
    }
    // Pops the global pushed above, whether it was a table or not.
    lua_pop(state, 1);
    return list;
}

FPoint WorldPoint(const FakeGfxRecord::Draw& draw, float x, float y)
{
    const float* m = draw.world;
    // Column-major 4x4 matrix with z taken as 0: a translation of (5, 7) moves (1, 2) to (6, 9).
    return FPoint(x * m[0] + y * m[4] + m[12], x * m[1] + y * m[5] + m[13]);
}

std::vector<FakeGfxRecord::Draw> DrawsOf(const FakeGfxRecord& record, Platform::GfxTexture texture)
{
    std::vector<FakeGfxRecord::Draw> found;
    for (const FakeGfxRecord::Draw& draw : record.draws) {
        if (draw.texture == texture) {
            found.push_back(draw);
        }
    }
    return found;
}

Platform::GfxTexture Handle(const Texture& texture)
{
    if (!texture.IsUploaded()) {
        return 0;
    }
    // Binding leaves this texture bound on the global device, and its handle is read back from
    // there.
    texture.Bind();
    return g_renderDevice.GetLastBoundTexture();
}

void AddInkFont(const std::string& name, bool keepPixels)
{
    WriteWholeFile("font/" + name + ".txt",
        "ascent = 8\ndescent = 0\nheight = 8\nxOffset = 1\nyOffset = 1\nnumChars = 2\n"
        "char = 97; A = 1; B = 2; C = 1; x = 0; y = 6;\n"
        "char = 98; A = 0; B = 3; C = 0; x = 4; y = 6;\n");
    // Zeroed, so every pixel outside the painted ink is transparent black.
    std::vector<uint8_t> rgba(16 * 16 * 4, 0);
    // Sets red, blue and alpha in rows 1..6 of the given columns; green stays 0.
    const auto paint = [&rgba](int left, int right, uint8_t r, uint8_t b, uint8_t a) {
        for (int row = 1; row <= 6; ++row) {
            for (int column = left; column <= right; ++column) {
                uint8_t* p = &rgba[static_cast<size_t>((row * 16 + column) * 4)];
                p[0] = r;
                p[2] = b;
                p[3] = a;
            }
        }
    };
    paint(1, 2, 255, 0, 255);
    paint(4, 8, 0, 255, 128);
    texturetest::WriteRgbaPng("font/" + name + ".png", 16, 16, rgba);
    Font font(name, keepPixels, 1.0f);
    font.SetTrack(1.0f);
    // EXPECT lets the caller go on after a failed add, and the font name goes into the failure
    // message.
    EXPECT_TRUE(g_renderDevice.AddFont(font)) << name;
}

void MovieFixture::SetUp()
{
    // ASSERT ends SetUp if the device cannot be created; the world matrix is then reset, so
    // recorded world transforms start from identity.
    ASSERT_TRUE(g_renderDevice.Create(std::make_unique<FakeGfxDevice>(record), 1));
    g_renderDevice.SetMatrixMode(RenderDevice::World);
    g_renderDevice.LoadIdentity();
}

void MovieFixture::TearDown()
{
    // g_renderDevice outlives the test, so its fonts, bound texture and colour are cleared before
    // Release.
    g_renderDevice.ClearFonts();
    g_renderDevice.SetTexture(0);
    g_renderDevice.SetColor(Color());
    g_renderDevice.Release();
    g_renderDevice.SetFullScreen(false);
}

std::vector<std::string> MovieFixture::ErrorLines()
{
    // Lines taken from m_log are appended to m_lines, so each call returns everything gathered so
    // far and not only the newest lines.
    for (std::string& line : m_log.Take()) {
        m_lines.push_back(std::move(line));
    }
    return m_lines;
}

} // namespace movietest
