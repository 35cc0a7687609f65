#pragma once

#include "engine/system/log.h"
#include "engine/system/paths.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace state_test {

namespace fs = std::filesystem;

// Writes a file, making the folders above it first.
inline void WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    WriteWholeFile(path.string(), text);
}

inline std::string ReadText(const fs::path& path)
{
    return ReadWholeFile(path.string());
}

// Files in the folder whose names start with the prefix.
inline std::vector<fs::path> FilesStartingWith(const fs::path& folder, const std::string& prefix)
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// A fresh folder with a working folder "work" (where the program's own data
// files lie) and a data folder "data" (where it writes), and the log in
// "data/Log/log.htm". Everything is put back when the test ends.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldCwd = fs::current_path();
        ASSERT_FALSE(m_folder.Path().empty());
        root = m_folder.Path();
        work = root / "work";
        data = root / "data";
        fs::create_directories(work);
        fs::create_directories(data / "Log");
        fs::current_path(work);
        PathUtils::SetDataFolder(data.string() + "/");
        GetLog().Init((data / "Log" / "log.htm").string(), true);
    }

    void TearDown() override
    {
        GetLog().Init("", false);
        PathUtils::SetDataFolder("");
        fs::current_path(m_oldCwd);
    }

    std::string LogText() const { return ReadText(data / "Log" / "log.htm"); }

    fs::path root;
    fs::path work;
    fs::path data;

private:
    TempFolder m_folder;
    fs::path m_oldCwd;
};

} // namespace state_test
