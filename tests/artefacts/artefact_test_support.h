#pragma once

// The surroundings of the artefact tests: a fresh working folder with
// decode buffers of its own, the recording device as the render device, the
// glow picture "#Light" in the program's resource manager, the program log,
// and artefact folders written by the tests.
#include "engine/render/image_record.h"
#include "engine/render/texture.h"
#include "platform/gfx_device.h"

#include "tests/engine/render/fake_gfx_device.h"
#include "tests/engine/render/image_test_support.h"
#include "tests/support/log_lines.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>
#include <vector>

namespace artefacttest {

// The sizes of one piece's pictures; a small size of 0 writes no small picture.
struct PieceSizes {
    int width;
    int height;
    int smallWidth = 0;
    int smallHeight = 0;
};

// Writes an artefact folder: "full.png" and "substr.png" at the full size,
// "small.png", "smallSubstr.png", the two list pictures, and for piece n
// (from 1) "<n>.png" and "<n>_small.png".
void WriteArtefactFolder(const std::string& folder, int fullWidth, int fullHeight,
    const std::vector<PieceSizes>& pieces);

class ArtefactFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The device texture a texture was uploaded to, 0 when none.
    Platform::GfxTexture DeviceTextureOf(const Texture& texture) const;
    Platform::GfxTexture LightTexture() const;
    // The textures uploaded and released since the test began, the stand-in
    // the device makes for itself left out.
    int Uploads() const { return static_cast<int>(m_record.nextTexture) - m_firstTexture; }
    int Releases() const { return static_cast<int>(m_record.releasedTextures.size()); }
    std::vector<std::string> ErrorLines();
    // The error lines written since the last call, forgotten once taken.
    std::vector<std::string> TakeErrorLines();
    // Whether a line of the log written since the last call holds the text.
    bool LogHolds(const std::string& text) { return m_log.Holds(text); }

    // Parses the text and keeps the document for as long as the test.
    const tinyxml2::XMLElement& Parse(const std::string& xml);

    FakeGfxRecord m_record;

private:
    imagetest::WorkingFolder m_folder;
    OwnedDecodeBuffers m_buffers { 1 << 20 };
    LogLines m_log;
    tinyxml2::XMLDocument m_document;
    int m_firstTexture = 0;
    size_t m_errorsTaken = 0;
};

} // namespace artefacttest
