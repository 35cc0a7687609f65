#pragma once

#include "engine/system/log.h"
#include "engine/system/paths.h"
#include "tests/support/log_lines.h"
#include "tests/support/temp_folder.h"
#include "tests/support/build_paths.h"
#include "tests/engine/render/fake_gfx_device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace sampledata {

// The build's data folder: the sample data and the generated content.
inline std::filesystem::path BuiltDataFolder()
{
    return TestPaths::BuiltDataFolder();
}

// While a test runs: the working folder is the given one (the built data
// folder unless a test says otherwise), and what the program writes (the
// game state, the log "Log/log.htm") goes to a fresh data folder of its own.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldWorkingFolder = std::filesystem::current_path();
        ASSERT_TRUE(m_written.Valid());
        std::filesystem::create_directories(m_written / "Log");
        PathUtils::SetDataFolder(m_written.Path() + "/");
        GetLog().Init(LogPath(), true);
        std::filesystem::current_path(BuiltDataFolder());
    }

    void TearDown() override
    {
        GetLog().Init("", false);
        PathUtils::SetDataFolder("");
        std::filesystem::current_path(m_oldWorkingFolder);
    }

    // The error lines of the log so far, markup and all.
    std::vector<std::string> ErrorLines() const { return ErrorLinesOf(ReadWholeFile(LogPath())); }

    std::string WrittenFolder() const { return m_written.Path(); }

private:
    std::string LogPath() const { return m_written / "Log/log.htm"; }

    TempFolder m_written;
    std::filesystem::path m_oldWorkingFolder;
};

// The recording device without the copy of each texture's pixels and of
// each draw: these tests look at sizes, ids and layouts, never at texels or
// vertices, and copying every picture of the sample data into the record was
// a third of their time.
class PixelFreeGfxDevice : public FakeGfxDevice {
public:
    explicit PixelFreeGfxDevice(FakeGfxRecord& record) : FakeGfxDevice(record), m_record(record) {}
    bool UpdateTexture(Platform::GfxTexture texture, int width, int height, bool hasAlpha,
                       const uint8_t*) override
    {
        FakeGfxRecord::Texture& t = m_record.textures[texture];
        t.width = width;
        t.height = height;
        t.hasAlpha = hasAlpha;
        return true;
    }
    void DrawPrimitiveUP(Platform::GfxPrimitive, const Platform::GfxVertex*, int) override {}
    void DrawVertexBuffer(Platform::GfxBuffer, Platform::GfxPrimitive, int, int) override {}

private:
    FakeGfxRecord& m_record;
};

// Lines joined for a failure message, one per line.
inline std::string Listed(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += "\n  " + line;
    }
    return text;
}

} // namespace sampledata
