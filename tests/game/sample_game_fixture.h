#pragma once

// The sample game's program run in the test's process, on the data folder
// the build makes: each test starts with no saved game of its own and
// leaves nothing of its run behind for the next.

#include "tests/game/sample_player.h"
#include "tests/support/build_paths.h"
#include "tests/support/log_lines.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

class SampleProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldFolder = std::filesystem::current_path();
        // The saved game and the level lists are read from the data folder.
        std::filesystem::current_path(TestPaths::BuiltDataFolder());
        samplerun::Begin(m_written.Path());
    }

    void TearDown() override
    {
        samplerun::End();
        std::filesystem::current_path(m_oldFolder);
    }

    // Where the run writes the player's files.
    TempFolder m_written;
    LogLines m_log;
    std::filesystem::path m_oldFolder;
};
