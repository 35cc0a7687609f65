/*
 * Exercises StagedFiles, which gives each target a temporary path for its new version and replaces
 * the targets only on Commit, using a journal path from the caller. A failed Commit puts back what
 * it had replaced. A StagedFiles dropped without Commit leaves the targets as they were. Add gives
 * different names of one file one temporary path.
 */
#include "tools/slicewright/staged_files.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Slicewright::StagedFiles;

// Lists only direct entries, which is enough to show that no temporary, backup or journal file
// stays next to the targets.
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
    // A mode other than the default, to show that the replaced file keeps it.
    chmod((folder / "a.png").c_str(), 0640);

    std::string failed;
    {
        StagedFiles staged("t");
        const std::string a = staged.Add(folder / "a.png");
        const std::string b = staged.Add(folder / "b.xml");
        ASSERT_FALSE(a.empty());
        ASSERT_FALSE(b.empty());
        ASSERT_TRUE(Slicewright::WriteWholeFile(a, "new a"));
        ASSERT_TRUE(Slicewright::WriteWholeFile(b, "new b"));
        // Nothing changes before the commit.
        EXPECT_EQ(ReadWholeFile(folder / "a.png"), "old a");
        // Commit runs inside the scope, so the destructor that follows must not undo it.
        EXPECT_TRUE(staged.Commit(folder / ".journal", failed));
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
        StagedFiles staged("t");
        ASSERT_TRUE(Slicewright::WriteWholeFile(staged.Add(folder / "a.png"), "new a"));
    }
    EXPECT_EQ(ReadWholeFile(folder / "a.png"), "old a");
    // The new version written through the temporary path is discarded together with the object.
    EXPECT_EQ(Names(folder.Path()), (std::set<std::string> {"a.png"}));
}

TEST(StagedFilesTest, FileThatCannotBeReplacedStopsTheCommitFirst)
{
    TempFolder folder;
    WriteWholeFile(folder / "a.png", "old a");
    // A folder with something in it cannot be replaced by a file.
    std::filesystem::create_directory(folder / "b.png");
    WriteWholeFile(folder / "b.png/inside", "x");
    WriteWholeFile(folder / "c.xml", "old c");

    StagedFiles staged("t");
    ASSERT_TRUE(Slicewright::WriteWholeFile(staged.Add(folder / "a.png"), "new a"));
    ASSERT_TRUE(Slicewright::WriteWholeFile(staged.Add(folder / "b.png"), "new b"));
    ASSERT_TRUE(Slicewright::WriteWholeFile(staged.Add(folder / "c.xml"), "new c"));
    std::string failed;
    // Commit fails as a whole: a, added before b, also stays old, so every target is checked
    // before any of them is replaced.
    EXPECT_FALSE(staged.Commit(folder / ".journal", failed));
    EXPECT_EQ(std::filesystem::path(failed).filename(), "b.png");
    EXPECT_EQ(ReadWholeFile(folder / "a.png"), "old a");
    EXPECT_EQ(ReadWholeFile(folder / "b.png/inside"), "x");
    EXPECT_EQ(ReadWholeFile(folder / "c.xml"), "old c");
    EXPECT_EQ(Names(folder.Path()), (std::set<std::string> {"a.png", "b.png", "c.xml"}));
}

// A step of the final replacement that fails after others were done: what was
// replaced gets its old content back, a file written in place too (and keeps
// its second name), and the journal, backups and new versions go.
TEST(StagedFilesTest, FailedReplacementPutsBackWhatWasReplaced)
{
    TempFolder folder;
    WriteWholeFile(folder / "a.png", "old a");
    WriteWholeFile(folder / "b.png", "old b");
    WriteWholeFile(folder / "c.xml", "old c");
    std::filesystem::create_hard_link(folder / "b.png", folder / "b-twin.png");

    StagedFiles staged("t");
    ASSERT_TRUE(Slicewright::WriteWholeFile(staged.Add(folder / "a.png"), "new a"));
    ASSERT_TRUE(Slicewright::WriteWholeFile(staged.Add(folder / "b.png"), "new b, longer than the old one"));
    const std::string c = staged.Add(folder / "c.xml");
    ASSERT_TRUE(Slicewright::WriteWholeFile(c, "new c"));
    std::vector<std::string> seen;
    std::string failed;
    // After a and b are in place, the new version of c goes missing.
    EXPECT_FALSE(staged.Commit(folder / ".journal", failed, [&](int step) {
        seen.push_back(ReadWholeFile(folder / "a.png") + "|" + ReadWholeFile(folder / "b-twin.png"));
        if (step == 2) {
            unlink(c.c_str());
        }
    }));
    // b-twin.png already shows the new content of b, so b was written into its existing file
    // rather than swapped for a new one.
    EXPECT_EQ(seen, (std::vector<std::string> {"old a|old b", "new a|old b", "new a|new b, longer than the old one"}));
    EXPECT_EQ(std::filesystem::path(failed).filename(), "c.xml");
    EXPECT_FALSE(staged.JournalLeft());
    EXPECT_EQ(ReadWholeFile(folder / "a.png"), "old a");
    EXPECT_EQ(ReadWholeFile(folder / "b.png"), "old b");
    // After the rollback b.png still shares its inode with b-twin.png, so the old content went
    // back into the same file.
    EXPECT_TRUE(std::filesystem::equivalent(folder / "b.png", folder / "b-twin.png"));
    EXPECT_EQ(ReadWholeFile(folder / "c.xml"), "old c");
    EXPECT_EQ(Names(folder.Path()), (std::set<std::string> {"a.png", "b.png", "b-twin.png", "c.xml"}));
}

TEST(StagedFilesTest, LinkedFileIsReplacedWhereItLiesOnce)
{
    TempFolder folder;
    std::filesystem::create_directory(folder / "real");
    WriteWholeFile(folder / "real/a.png", "old");
    // A relative link target, resolved from the folder that holds the link.
    std::filesystem::create_symlink("real/a.png", folder / "link.png");
    {
        StagedFiles staged("t");
        const std::string temporary = staged.Add(folder / "link.png");
        // The same file under another name shares the new version.
        EXPECT_EQ(staged.Add(folder / "real/../real/a.png"), temporary);
        ASSERT_TRUE(Slicewright::WriteWholeFile(temporary, "new"));
        std::string failed;
        ASSERT_TRUE(staged.Commit(folder / ".journal", failed));
    }
    // The link stays a link; only the file it points to gets the new content.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.png"));
    EXPECT_EQ(ReadWholeFile(folder / "real/a.png"), "new");
}

TEST(StagedFilesTest, FolderThatTakesNoFile)
{
    TempFolder folder;
    StagedFiles staged("t");
    // An empty string marks the failure; writing directly to that path fails as well.
    EXPECT_EQ(staged.Add(folder / "missing/a.png"), "");
    EXPECT_FALSE(Slicewright::WriteWholeFile(folder / "missing/a.png", "x"));
    // A full device takes the file but not its content.
    EXPECT_FALSE(Slicewright::WriteWholeFile("/dev/full", std::string(100000, 'x')));
}

} // namespace
