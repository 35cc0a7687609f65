/*
 * Tests the path helpers. The text-only functions find last components, strip trailing separators
 * and turn backslashes into slashes. The folder functions check files, create folder chains and
 * choose the data folder. The fixture runs each test in its own temporary working folder.
 * Afterwards it restores the working folder and the stored data folder, and its guards hold
 * XDG_DATA_HOME and HOME.
 */
#include "engine/system/paths.h"

#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsFolder(const std::string& path)
{
    struct stat info { };
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Keeps the permission bits only; if stat fails, the zeroed struct gives 0 and the mode check
// fails.
mode_t Mode(const std::string& path)
{
    struct stat info { };
    stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// Keeps the working folder, the data folder and the data-home variables of
// the process as they were before the test.
class PathsTest : public ::testing::Test {
protected:
    // The data folder is saved before any test changes it; TearDown sets it back along with the
    // working folder.
    void SetUp() override
    {
        m_oldFolder = std::filesystem::current_path();
        m_oldDataFolder = PathUtils::GetDataFolder();
        ASSERT_EQ(chdir(m_folder.Path().c_str()), 0);
    }
    void TearDown() override
    {
        std::filesystem::current_path(m_oldFolder);
        PathUtils::SetDataFolder(m_oldDataFolder);
    }

    TempFolder m_folder;
    std::filesystem::path m_oldFolder;
    std::string m_oldDataFolder;
    EnvironmentGuard m_dataHome { "XDG_DATA_HOME" };
    EnvironmentGuard m_home { "HOME" };
};

// Both separators count, trailing separators are skipped before the name is taken, and a path of
// only separators has no name.
TEST(PathTextTest, GetFileNameTakesTheLastComponent)
{
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {
        { "Artefacts/Helmet/", "Helmet" },
        { "a\\b\\c.png", "c.png" },
        { "c.png", "c.png" },
        { "a/b\\\\", "b" },
        { "\\/\\", "" },
        { "", "" },
        { "/x", "x" },
        { "mixed\\dir/file.xml", "file.xml" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PathUtils::GetFileName(c.path), c.name) << c.path;
    }
}

// Only one trailing separator of either kind goes, so "/" becomes empty and a doubled slash keeps
// one.
TEST(PathTextTest, StripTrailingSlashRemovesOneSeparator)
{
    struct Case {
        const char* path;
        const char* stripped;
    } cases[] = {
        { "C:\\Data\\", "C:\\Data" },
        { "/home/u/", "/home/u" },
        { "/home/u//", "/home/u/" },
        { "/home/u", "/home/u" },
        { "/", "" },
        { "", "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StripTrailingSlash(c.path), c.stripped) << c.path;
    }
}

TEST(PathTextTest, NativePathTurnsBackslashesIntoSlashes)
{
    EXPECT_EQ(NativePath("..\\screenbranding\\splash2.jpg"), "../screenbranding/splash2.jpg");
    EXPECT_EQ(NativePath("font/a\\b"), "font/a/b");
    EXPECT_EQ(NativePath("plain.txt"), "plain.txt");
}

TEST_F(PathsTest, FileExistsOnlyForReadableFiles)
{
    ASSERT_EQ(mkdir("Textures", 0755), 0);
    WriteWholeFile("Textures/cur_normal.png", "x");
    WriteWholeFile("locked.txt", "x");
    ASSERT_EQ(chmod("locked.txt", 0), 0);
    // Root passes permission checks, so the unreadable file counts as absent only for other users.
    const bool rootReadsAnything = geteuid() == 0;
    struct Case {
        const char* path;
        bool exists;
    } cases[] = {
        { "Textures/cur_normal.png", true },
        { "Textures\\cur_normal.png", true },
        { "Textures", false },
        { "Textures\\", false },
        { "Textures/missing.png", false },
        { "", false },
        { "locked.txt", rootReadsAnything },
    };
    // A folder is not a file, even when written with a trailing backslash.
    for (const Case& c : cases) {
        EXPECT_EQ(FileExists(c.path), c.exists) << c.path;
    }
}

TEST_F(PathsTest, CreateDirectoriesMakesEveryMissingLevel)
{
    // An empty umask shows that the 0755 comes from CreateDirectories itself and not from the
    // process mask.
    const mode_t oldMask = umask(0);
    // Mixed and trailing separators; relative paths resolve against the test's working folder.
    PathUtils::CreateDirectories("A\\B/C\\");
    PathUtils::CreateDirectories(m_folder.Path() + "/D/E");
    PathUtils::CreateDirectories("A/B"); // already there: nothing happens
    umask(oldMask);
    for (const char* folder : { "A", "A/B", "A/B/C", "D", "D/E" }) {
        EXPECT_TRUE(IsFolder(folder)) << folder;
        // Even with an empty umask nobody but the owner may write.
        EXPECT_EQ(Mode(folder), 0755u) << folder;
    }
}

TEST_F(PathsTest, BaseFolderIsTheDataFolderElseTheCurrentOne)
{
    // GetCurrentFolder ends with a slash.
    const std::string current = std::filesystem::current_path().string() + "/";
    EXPECT_EQ(PathUtils::GetCurrentFolder(), current);
    // An empty data folder means none is set, so the base falls back to the current folder.
    PathUtils::SetDataFolder("");
    EXPECT_EQ(PathUtils::GetBaseFolder(), current);
    PathUtils::SetDataFolder("/data/Aquenor Qir/");
    EXPECT_EQ(PathUtils::GetBaseFolder(), "/data/Aquenor Qir/");

    // The root folder keeps a single slash, not two.
    ASSERT_EQ(chdir("/"), 0);
    EXPECT_EQ(PathUtils::GetCurrentFolder(), "/");
}

// The sources are tried in order: an absolute XDG_DATA_HOME, else HOME plus .local/share, else the
// current folder. The program's own subfolders are appended only in the first two, and a Log
// folder is made in each case.
TEST_F(PathsTest, SetUpDataFolderUsesTheUsersDataHome)
{
    const std::string home = m_folder / "home";
    const std::string dataHome = m_folder / "xdg/";
    const std::string current = std::filesystem::current_path().string() + "/";
    struct Case {
        const char* name;
        const char* xdgDataHome;
        const char* home;
        std::string expected;
    } cases[] = {
        { "data home set", dataHome.c_str(), home.c_str(), dataHome + "Quorvane Entertainment/Aquenor Qir/" },
        { "relative data home is ignored", "rel", home.c_str(),
            home + "/.local/share/Quorvane Entertainment/Aquenor Qir/" },
        { "no data home", nullptr, home.c_str(), home + "/.local/share/Quorvane Entertainment/Aquenor Qir/" },
        { "nothing known: the current folder", nullptr, nullptr, current },
    };
    for (const Case& c : cases) {
        m_dataHome.Set(c.xdgDataHome);
        m_home.Set(c.home);
        // Clearing the stored folder makes each case choose anew.
        PathUtils::SetDataFolder("");
        const mode_t oldMask = umask(0);
        const std::string base = PathUtils::SetUpDataFolder();
        umask(oldMask);
        EXPECT_EQ(base, c.expected) << c.name;
        EXPECT_EQ(PathUtils::GetDataFolder(), c.expected) << c.name;
        EXPECT_TRUE(IsFolder(c.expected + "Log")) << c.name;
        EXPECT_EQ(Mode(c.expected + "Log"), 0755u) << c.name;
        // Folders it creates are expected at 0755; the current folder, already present, is
        // expected to keep 0700.
        EXPECT_EQ(Mode(c.expected), c.expected == current ? 0700u : 0755u) << c.name;
    }
}

} // namespace
