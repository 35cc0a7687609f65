#pragma once

// The surroundings of the scene tests: a fresh working folder with decode
// buffers of its own and the program log, pictures written from rows of
// characters, and level files given as text.
#include "hidden/ispy_level_file.h"

#include "tests/engine/render/texture_test_support.h"
#include "tests/support/log_lines.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace scenetest {

// A picture from rows of characters, top row first: '.' is clear, any other
// character opaque white.
void WriteMaskPicture(const std::string& path, const std::vector<std::string>& rows);
// width x height, opaque white inside a clear margin of `margin` pixels.
void WriteBoxPicture(const std::string& path, int width, int height, int margin);

// A "picture" element with every attribute, white, unturned, unscaled,
// opaque, enabled and visible; the attributes of `extra` (name="value"
// pairs) replace those or add to them, `inner` goes between the tags.
std::string PictureXml(const std::string& objectId, const std::string& textureId, float x, float y,
    const std::string& extra = "", const std::string& inner = "");
// A level file of the textures (id, path) and the pictures' elements.
std::string LevelXml(const std::vector<std::pair<std::string, std::string>>& textures,
    const std::vector<std::string>& pictures, const std::string& artPrefix = "");

class SceneFixture : public ::testing::Test {
protected:
    // Writes the level file "level.xml" and reads it.
    std::unique_ptr<ISpyLevelFile> LoadLevel(const std::string& xml);
    // The error lines ("title : text") since the last call.
    std::vector<std::string> TakeErrors();

    texturetest::PictureWorkspace workspace;
    LogLines log;
};

// Whether one of the lines holds the text.
bool AnyHolds(const std::vector<std::string>& lines, const std::string& text);

} // namespace scenetest
