/*
 * Tests the file helpers of the state folder inside a fresh temporary folder. A durable write goes
 * through "<name>.tmp". A replace keeps the earlier file as "<name>.bak" only when that file
 * parses as XML with a root element, and, when a check is given, only when the check accepts that
 * root. Two helpers move or copy a file aside under a new name. Each test reads the files back
 * with the shared text helpers, so every check is on what ends up on disk.
 */
#include "state/durable_file.h"

#include "state_test_util.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

namespace {

using namespace state_test;

class DurableFileTest : public TempFolderTest {
protected:
    // Builds a path inside the fixture's own temporary folder, so each test starts from an empty
    // place.
    std::string File(const char* name) const { return (work / name).string(); }
};

TEST_F(DurableFileTest, ReplacesTheFileAndLeavesNoTemporary)
{
    WriteText(File("f.xml"), "old");
    std::string error;
    ASSERT_TRUE(WriteFileDurably(File("f.xml"), "new", error)) << error;
    EXPECT_EQ(ReadText(File("f.xml")), "new");
    // The write goes through a temporary named after the target, and no trace of it may remain
    // once it succeeds.
    EXPECT_FALSE(fs::exists(File("f.xml.tmp")));
}

TEST_F(DurableFileTest, AFailedWriteLeavesTheOldFileAndSaysWhy)
{
    WriteText(File("f.xml"), "old");
    // The temporary cannot be created where a folder has its name.
    fs::create_directories(File("f.xml.tmp"));
    std::string error;
    EXPECT_FALSE(WriteFileDurably(File("f.xml"), "new", error));
    // The message must name the temporary, which is the path that failed, not only the target.
    EXPECT_NE(error.find("f.xml.tmp"), std::string::npos) << error;
    EXPECT_EQ(ReadText(File("f.xml")), "old");

    error.clear();
    // The parent folder does not exist, so the write cannot start; any non-empty message is
    // enough.
    EXPECT_FALSE(WriteFileDurably(File("missing/f.xml"), "new", error));
    EXPECT_FALSE(error.empty());
}

TEST_F(DurableFileTest, KeepsOnlyAGoodPreviousFileAsBackup)
{
    std::string error;
    std::string backupError;
    ASSERT_TRUE(ReplaceFileKeepingBackup(File("g.xml"), "<a n='1'/>", error, backupError));
    // The same error strings are reused across calls, so later checks see only what each call
    // leaves in them.
    EXPECT_FALSE(fs::exists(File("g.xml.bak"))) << "nothing to keep the first time";

    ASSERT_TRUE(ReplaceFileKeepingBackup(File("g.xml"), "<a n='2'/>", error, backupError));
    EXPECT_EQ(ReadText(File("g.xml.bak")), "<a n='1'/>");
    EXPECT_EQ(ReadText(File("g.xml")), "<a n='2'/>");

    // A damaged file, or one with no element in it, never pushes the good
    // backup out.
    for (const char* damaged : { "<a n='3'", "<?xml version='1.0'?><!-- no element -->" }) {
        WriteText(File("g.xml"), damaged);
        ASSERT_TRUE(ReplaceFileKeepingBackup(File("g.xml"), "<a n='4'/>", error, backupError));
        EXPECT_EQ(ReadText(File("g.xml.bak")), "<a n='1'/>") << damaged;
        EXPECT_EQ(ReadText(File("g.xml")), "<a n='4'/>");
        // Skipping a bad previous file is not a failure: the call still succeeds and backupError
        // stays empty.
        EXPECT_TRUE(backupError.empty());
    }

    // With a check, only a file whose root the writer recognises as its own
    // is kept.
    const XmlRootCheck isOwn = [](const tinyxml2::XMLElement& root) { return std::string(root.Name()) == "a"; };
    for (const char* foreign : { "<b n='5'/>", "<b/>" }) {
        WriteText(File("g.xml"), foreign);
        ASSERT_TRUE(ReplaceFileKeepingBackup(File("g.xml"), "<a n='6'/>", error, backupError, isOwn));
        EXPECT_EQ(ReadText(File("g.xml.bak")), "<a n='1'/>") << foreign;
    }
    // The current file is <a n='6'/>, whose root the check accepts, so it now takes the place of
    // the old backup.
    ASSERT_TRUE(ReplaceFileKeepingBackup(File("g.xml"), "<a n='7'/>", error, backupError, isOwn));
    EXPECT_EQ(ReadText(File("g.xml.bak")), "<a n='6'/>");
}

TEST_F(DurableFileTest, SetsFilesAsideUnderNamesOfTheirOwn)
{
    std::string error;
    WriteText(File("s.xml"), "first");
    const std::string a = SetFileAside(File("s.xml"), "unreadable", error);
    WriteText(File("s.xml"), "second");
    const std::string b = SetFileAside(File("s.xml"), "unreadable", error);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    // Each call must pick a fresh name, so setting aside twice with the same reason never
    // overwrites the first file.
    EXPECT_NE(a, b);
    EXPECT_EQ(fs::path(a).filename().string().rfind("s.xml.unreadable-", 0), 0u) << a;
    EXPECT_EQ(ReadText(a), "first");
    EXPECT_EQ(ReadText(b), "second");
    EXPECT_FALSE(fs::exists(File("s.xml")));

    // A file that does not exist gives an empty path and fills the error.
    EXPECT_TRUE(SetFileAside(File("none.xml"), "x", error).empty());
    EXPECT_FALSE(error.empty());

    // A copy leaves the file where it is.
    WriteText(File("s.xml"), "third");
    const std::string c = CopyFileAside(File("s.xml"), "unreadable", error);
    ASSERT_FALSE(c.empty()) << error;
    // b is still on disk, so the copy's name must also avoid names already taken.
    EXPECT_NE(c, b);
    EXPECT_EQ(ReadText(c), "third");
    EXPECT_EQ(ReadText(File("s.xml")), "third");
    EXPECT_TRUE(CopyFileAside(File("none.xml"), "x", error).empty());
}

} // namespace
