/*
 * Tests the settings reader. First comes the line splitter. Then LoadSettings reads the first six
 * lines by position whatever their keys, may move the working folder from the first line, and
 * reads one named key only after those six lines. The fixture runs each case in its own working
 * folder, then loads a missing file so the shared settings that GetSettings() returns are back at
 * their defaults.
 */
#include "engine/system/settings.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Leading blanks, '#' and '!' are skipped, and the key is the first word. Anything else up to the
// first '=' is dropped, and blanks and further '=' after it are skipped. The rest is the value,
// trailing blanks included. No '=', an empty key or an empty value fails.
TEST(ParseSettingsLineTest, SplitsKeyAndValue)
{
    struct Case {
        const char* line;
        bool ok;
        const char* key;
        const char* value;
    } cases[] = {
        { "path=C:\\Game", true, "path", "C:\\Game" },
        { "path = = C:\\Game", true, "path", "C:\\Game" },
        { "  splash_count=3", true, "splash_count", "3" },
        { "#!key=value with blanks ", true, "key", "value with blanks " },
        { "a==b", true, "a", "b" },
        { "key x = 1", true, "key", "1" },
        { "path=", false, "", "" },
        { "path= = ", false, "", "" },
        { "path", false, "", "" },
        { "key value", false, "", "" },
        { "=value", false, "", "" },
        { "", false, "", "" },
        { "!!!", false, "", "" },
    };
    for (const Case& c : cases) {
        std::string key;
        std::string value;
        EXPECT_EQ(ParseSettingsLine(c.line, key, value), c.ok) << c.line;
        // Key and value are checked only on success, since failing cases promise nothing about
        // them.
        if (c.ok) {
            EXPECT_EQ(key, c.key) << c.line;
            EXPECT_EQ(value, c.value) << c.line;
        }
    }
}

// Runs each case in a folder of its own, and puts back the working folder
// and the settings afterwards.
class LoadSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldFolder = std::filesystem::current_path();
        ASSERT_EQ(chdir(m_folder.Path().c_str()), 0);
    }
    void TearDown() override
    {
        std::filesystem::current_path(m_oldFolder);
        // Loading a missing file resets the shared settings for the next test.
        LoadSettings(m_folder / "no-such-file.ini");
    }

    TempFolder m_folder;
    std::filesystem::path m_oldFolder;
};

// Line three gives the splash count, line four converted images and line six clear log, by
// position only. Numbers that do not parse give 0, "1" or "true" give true, other words give
// false, and empty values or missing lines keep the defaults.
TEST_F(LoadSettingsTest, ReadsTheLinesByPosition)
{
    struct Case {
        const char* name;
        const char* contents; // nullptr: no file
        int splashCount;
        bool convertedImages;
        bool clearLog;
    } cases[] = {
        { "no file: defaults", nullptr, 0, false, true },
        { "all six lines", "path=.\nx=true\nsplashes=3\nconverted=1\ny=1\nclear=0\n", 3, true, false },
        { "keys do not matter", "a=b\nb=c\nzzz=7\nqqq=true\nr=s\nfoo=true\n", 7, true, true },
        { "fewer than six lines clear the log", "path=.\nx=1\nsplashes=2\n", 2, false, true },
        { "missing line ends", "path=.\nx=1\nsplashes=2\nconverted=true\ny=1\nclear=0", 2, true, false },
        { "Windows line ends", "path=.\r\nx=1\r\nsplashes=4\r\nconverted=true\r\ny=1\r\nclear=0\r\n", 4, true,
            false },
        { "empty values keep defaults", "p=\nx=\nsplashes=\nconverted=\ny=\nclear=\n", 0, false, true },
        { "other words are false, bad numbers 0", "p=a\nx=y\nsplashes=many\nconverted=yes\ny=1\nclear=no\n",
            0, false, false },
        { "blank lines still count", "\n\n\nconverted=1\n\n\n", 0, true, true },
        { "a seventh line is not read", "p=a\nx=y\ns=1\nc=0\ny=1\nclear=1\nclear=0\n", 1, false, true },
    };
    for (const Case& c : cases) {
        // Removing the file first lets the no-file case follow the others.
        std::remove("settings.ini");
        if (c.contents) {
            WriteWholeFile("settings.ini", c.contents);
        }
        const Settings& loaded = LoadSettings();
        EXPECT_EQ(loaded.splashCount, c.splashCount) << c.name;
        EXPECT_EQ(loaded.convertedImages, c.convertedImages) << c.name;
        EXPECT_EQ(loaded.clearLog, c.clearLog) << c.name;
        // GetSettings returns the values just loaded.
        EXPECT_EQ(GetSettings().splashCount, c.splashCount) << c.name;
        EXPECT_EQ(GetSettings().clearLog, c.clearLog) << c.name;
    }
}

// Only a first line whose key is exactly "path" moves the working folder, only into an existing
// folder, with backslashes as separators; relative paths resolve from the starting folder.
TEST_F(LoadSettingsTest, FirstLineMovesTheWorkingFolder)
{
    ASSERT_EQ(mkdir("game", 0755), 0);
    ASSERT_EQ(mkdir("game/data", 0755), 0);
    const std::string start = std::filesystem::current_path().string();
    const std::string game = start + "/game/data";
    struct Case {
        const char* name;
        std::string firstLine;
        std::string folderAfter;
    } cases[] = {
        { "absolute path", "path=" + game, game },
        { "backslash path", "path = game\\data", game },
        { "key Path is ignored", "Path=" + game, start },
        { "key dir is ignored", "dir=" + game, start },
        { "path on the second line is ignored", "x=1\npath=" + game, start },
        { "a folder that is not there changes nothing", "path=" + start + "/nowhere", start },
        { "a file changes nothing", "path=" + start + "/game/file.txt", start },
    };
    WriteWholeFile("game/file.txt", "not a folder");
    for (const Case& c : cases) {
        ASSERT_EQ(chdir(start.c_str()), 0);
        WriteWholeFile("settings.ini", c.firstLine + "\nx=1\nsplashes=5\n");
        const Settings& loaded = LoadSettings();
        EXPECT_EQ(std::filesystem::current_path().string(), c.folderAfter) << c.name;
        // A folder asked for and not entered is noted for the log.
        const bool asked = c.firstLine.rfind("path", 0) == 0;
        EXPECT_EQ(loaded.pathProblem.empty(), !asked || c.folderAfter != start) << c.name << ": " << loaded.pathProblem;
        // The rest of the file is still read after the move.
        if (c.firstLine.find("x=1\n") == std::string::npos) {
            EXPECT_EQ(loaded.splashCount, 5) << c.name;
        }
    }
}

// Read from the seventh line on, by exact key, with the last occurrence winning; the positional
// lines never supply it.
TEST_F(LoadSettingsTest, DeveloperCodeIsReadByItsKeyAfterTheSixLines)
{
    const std::string six = "path=.\nx=1\nsplashes=2\nconverted=0\ny=1\nclear=1\n";
    struct Case {
        const char* name;
        std::string contents;
        const char* code;
    } cases[] = {
        { "after the six lines", six + "DebugAccessCode=hx3tb8nw2\n", "hx3tb8nw2" },
        { "later lines too", six + "other=1\n\nDebugAccessCode = hx3tb8nw2\r\n", "hx3tb8nw2" },
        { "the last one counts", six + "DebugAccessCode=a\nDebugAccessCode=b\n", "b" },
        { "absent", six, "" },
        { "empty", six + "DebugAccessCode=\n", "" },
        { "the key is exact", six + "debugaccesscode=x\nDebugAccessCodes=y\n", "" },
        { "not on a positional line", "DebugAccessCode=x\nDebugAccessCode=x\n", "" },
        { "a short file has none", "path=.\n", "" },
    };
    for (const Case& c : cases) {
        WriteWholeFile("settings.ini", c.contents);
        EXPECT_EQ(LoadSettings().DebugAccessCode(), c.code) << c.name;
        EXPECT_EQ(GetSettings().DebugAccessCode(), c.code) << c.name;
        // The positional lines are read as before.
        if (c.contents.rfind(six, 0) == 0) {
            EXPECT_EQ(GetSettings().splashCount, 2) << c.name;
        }
    }
}

} // namespace
