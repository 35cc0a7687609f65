#include "tools/slicewright/staged_files.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Slicewright::StagedFiles;

std::set<std::string> Names(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST(StagedFilesTest, CommitPutsEveryNewVersionInPlace)
{
    TempFolder folder;
    WriteWholeFile(folder / "a.png", "old a");
    WriteWholeFile(folder / "b.xml", "old b");
    chmod((folder / "a.png").c_str(), 0640);

    std::string failed;
    {
        StagedFiles staged;
        const std::string a = staged.Add(folder / "a.png");
        const std::string b = staged.Add(folder / "b.xml");
        ASSERT_FALSE(a.empty());
        ASSERT_FALSE(b.empty());
        ASSERT_TRUE(Slicewright::WriteWholeFile(a, "new a"));
        ASSERT_TRUE(Slicewright::WriteWholeFile(b, "new b"));
        // Nothing changes before the commit.
        EXPECT_EQ(ReadWholeFile(folder / "a.png"), "old a");
        EXPECT_TRUE(staged.Commit(failed));
    }
    EXPECT_EQ(ReadWholeFile(folder / "a.png"), "new a");
    EXPECT_EQ(ReadWholeFile(folder / "b.xml"), "new b");
    struct stat info;
    ASSERT_EQ(stat((folder / "a.png").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(Names(folder.Path()), (std::set<std::string> {"a.png", "b.xml"}));
}

TEST(StagedFilesTest, WithoutCommitNothingChangesAndNothingIsLeft)
{
    TempFolder folder;
    WriteWholeFile(folder / "a.png", "old a");
    {
        StagedFiles staged;
        ASSERT_TRUE(Slicewright::WriteWholeFile(staged.Add(folder / "a.png"), "new a"));
    }
    EXPECT_EQ(ReadWholeFile(folder / "a.png"), "old a");
    EXPECT_EQ(Names(folder.Path()), (std::set<std::string> {"a.png"}));
}

TEST(StagedFilesTest, FailedCommitPutsBackWhatItReplaced)
{
    TempFolder folder;
    WriteWholeFile(folder / "a.png", "old a");
    // A folder with something in it cannot be replaced by a file.
    std::filesystem::create_directory(folder / "b.png");
    WriteWholeFile(folder / "b.png/inside", "x");
    WriteWholeFile(folder / "c.xml", "old c");

    StagedFiles staged;
    ASSERT_TRUE(Slicewright::WriteWholeFile(staged.Add(folder / "a.png"), "new a"));
    ASSERT_TRUE(Slicewright::WriteWholeFile(staged.Add(folder / "b.png"), "new b"));
    ASSERT_TRUE(Slicewright::WriteWholeFile(staged.Add(folder / "c.xml"), "new c"));
    std::string failed;
    EXPECT_FALSE(staged.Commit(failed));
    EXPECT_EQ(std::filesystem::path(failed).filename(), "b.png");
    EXPECT_EQ(ReadWholeFile(folder / "a.png"), "old a");
    EXPECT_EQ(ReadWholeFile(folder / "b.png/inside"), "x");
    EXPECT_EQ(ReadWholeFile(folder / "c.xml"), "old c");
    EXPECT_EQ(Names(folder.Path()), (std::set<std::string> {"a.png", "b.png", "c.xml"}));
}

TEST(StagedFilesTest, LinkedFileIsReplacedWhereItLiesOnce)
{
    TempFolder folder;
    std::filesystem::create_directory(folder / "real");
    WriteWholeFile(folder / "real/a.png", "old");
    std::filesystem::create_symlink("real/a.png", folder / "link.png");
    {
        StagedFiles staged;
        const std::string temporary = staged.Add(folder / "link.png");
        // The same file under another name shares the new version.
        EXPECT_EQ(staged.Add(folder / "real/../real/a.png"), temporary);
        ASSERT_TRUE(Slicewright::WriteWholeFile(temporary, "new"));
        std::string failed;
        ASSERT_TRUE(staged.Commit(failed));
    }
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.png"));
    EXPECT_EQ(ReadWholeFile(folder / "real/a.png"), "new");
}

TEST(StagedFilesTest, FolderThatTakesNoFile)
{
    TempFolder folder;
    StagedFiles staged;
    EXPECT_EQ(staged.Add(folder / "missing/a.png"), "");
    EXPECT_FALSE(Slicewright::WriteWholeFile(folder / "missing/a.png", "x"));
    // A full device takes the file but not its content.
    EXPECT_FALSE(Slicewright::WriteWholeFile("/dev/full", std::string(100000, 'x')));
}

} // namespace
