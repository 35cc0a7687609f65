/*
 * Builds the inputs of the scene tests: mask pictures written as RGBA PNG files from rows of
 * characters, and picture and level XML put together as text. A fixture writes that text to
 * "level.xml" and loads it. WriteBoxPicture builds its rows and hands them to WriteMaskPicture.
 * The elements PictureXml returns are meant to go into LevelXml, whose result
 * SceneFixture::LoadLevel writes out and reads back.
 */
#include "tests/hidden/scene_test_support.h"

#include "tests/support/temp_folder.h"

#include <cstdint>
#include <map>
#include <regex>

namespace scenetest {

void WriteMaskPicture(const std::string& path, const std::vector<std::string>& rows)
{
    const int height = static_cast<int>(rows.size());
    // The width is taken from the first row alone, and an empty list of rows gives a 0 x 0
    // picture.
    const int width = height > 0 ? static_cast<int>(rows[0].size()) : 0;
    std::vector<uint8_t> pixels;
    for (const std::string& row : rows) {
        for (char c : row) {
            // Every texel is white. Only '.' is clear, and any other character is opaque. Rows are
            // written in the order given, top row first.
            const uint8_t a = c == '.' ? 0 : 255;
            pixels.insert(pixels.end(), { 255, 255, 255, a });
        }
    }
    texturetest::WriteRgbaPng(path, width, height, pixels);
}

void WriteBoxPicture(const std::string& path, int width, int height, int margin)
{
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            // Example: width 6 and margin 2 make only columns 2 and 3 opaque. A margin of half the
            // width or more leaves the whole picture clear.
            const bool inside = x >= margin && x < width - margin && y >= margin && y < height - margin;
            row += inside ? '#' : '.';
        }
        rows.push_back(row);
    }
    WriteMaskPicture(path, rows);
}

std::string PictureXml(const std::string& objectId, const std::string& textureId, float x, float y,
    const std::string& extra, const std::string& inner)
{
    // std::map keeps the attributes sorted by name, so they come out in alphabetical order. x and
    // y are written by std::to_string, with six decimals.
    std::map<std::string, std::string> values = { { "x", std::to_string(x) }, { "y", std::to_string(y) },
        { "color", "#ffffff" }, { "angle", "0" }, { "xZoom", "1" }, { "yZoom", "1" }, { "alpha", "255" },
        { "textureId", textureId }, { "enabled", "true" }, { "visible", "true" }, { "objectId", objectId } };
    // Each name="value" pair in extra overwrites the default of that name or adds a new attribute.
    // Text in extra that is not such a pair is skipped.
    static const std::regex pair("([A-Za-z]+)=\"([^\"]*)\"");
    for (std::sregex_iterator it(extra.begin(), extra.end(), pair), end; it != end; ++it) {
        values[(*it)[1]] = (*it)[2];
    }
    std::string xml = "<picture";
    for (const auto& value : values) {
        xml += " " + value.first + "=\"" + value.second + "\"";
    }
    // With no inner text the element closes itself.
    return inner.empty() ? xml + "/>" : xml + ">" + inner + "</picture>";
}

std::string LevelXml(const std::vector<std::pair<std::string, std::string>>& textures,
    const std::vector<std::string>& pictures, const std::string& artPrefix)
{
    std::string xml = "<level><Resources>";
    for (const auto& texture : textures) {
        xml += "<texture2D id=\"" + texture.first + "\" path=\"" + texture.second + "\"/>";
    }
    xml += "</Resources><objects artPrefix=\"" + artPrefix + "\">";
    for (const std::string& picture : pictures) {
        xml += picture;
    }
    return xml + "</objects></level>";
}

std::unique_ptr<ISpyLevelFile> SceneFixture::LoadLevel(const std::string& xml)
{
    // The file name is fixed, so each call overwrites the level written by the call before.
    WriteWholeFile("level.xml", xml);
    return std::make_unique<ISpyLevelFile>("level.xml");
}

std::vector<std::string> SceneFixture::TakeErrors()
{
    std::vector<std::string> errors;
    for (const std::string& line : log.Take()) {
        // Only lines holding " : " count as errors. All lines are taken from the log, so the next
        // call sees only later ones.
        if (line.find(" : ") != std::string::npos) {
            errors.push_back(line);
        }
    }
    return errors;
}

bool AnyHolds(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace scenetest
