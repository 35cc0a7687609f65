/*
 * Checks the HTML fragments that Log writes for each kind of line and the head it writes at the
 * start of a run. It also checks when lines reach the disk and what happens with missing folders
 * or backslash paths. The fixture gives each test its own temporary folder and a fixed clock, so
 * each time stamp is the same known text. Each test calls Init before writing, and a clearing Init
 * resets the file to the head alone.
 */
#include "engine/app/log.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

Platform::LocalTime MakeTime(int year, int month, int day, int hour, int minute, int second)
{
    Platform::LocalTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return t;
}

Platform::LocalTime FixedTime()
{
    return MakeTime(2013, 3, 5, 9, 7, 3);
}

// A three-digit year shows that the year is not padded.
Platform::LocalTime LateTime()
{
    return MakeTime(987, 12, 31, 23, 59, 58);
}

// The head that Init writes to a file that is new or being cleared.
const std::string kHead = "<Title>Log File</Title>"
                          "<Html> <Body BgColor = Cornsilk>"
                          "<B><Font Size = 3 Color = DarkBlue Face = Verdana>Log file</B><BR>";
// The stamp for FixedTime: day, month, hour, minute and second are padded to two digits, written
// as "05.03.2013 - 09:07:03".
const std::string kStamp
    = "<B><Font Size = 1 Color = DarkGreen Face = Verdana><05.03.2013 - 09:07:03> </Font></B>";

class LogTest : public ::testing::Test {
protected:
    // Every log in the fixture stamps with FixedTime, so its stamps match kStamp.
    void SetUp() override { m_log.SetTimeSource(&FixedTime); }

    std::string Path() const { return m_folder / "log.htm"; }
    std::string Contents() const { return ReadWholeFile(Path()); }

    TempFolder m_folder;
    Log m_log;
};

TEST_F(LogTest, EachWriterAppendsItsExactFragments)
{
    struct Case {
        const char* name;
        void (*write)(Log&);
        std::string expected;
    } cases[] = {
        { "Message", [](Log& l) { l.Message("Application start!"); },
            kStamp + "<Font Size = 1 Color = Black Face = Verdana>Application start!</Font><BR>" },
        { "ColoredMessage", [](Log& l) { l.ColoredMessage("Application start!", "Green"); },
            kStamp + "<Font Size = 1 Color = Green Face = Verdana>Application start!</Font><BR>" },
        { "Error with title", [](Log& l) { l.Error("BindFont", "no font arial!"); },
            kStamp
                + "<B><Font Size = 1 Color = Red Face = Verdana>BindFont : </B></Font>"
                  "<Font Size = 1 Color = Black Face = Verdana>no font arial!</Font><BR>" },
        { "Error without title", [](Log& l) { l.Error("lost"); },
            kStamp
                + "<B><Font Size = 1 Color = Red Face = Verdana>ERROR : </B></Font>"
                  "<Font Size = 1 Color = Black Face = Verdana>lost</Font><BR>" },
        { "ColoredError", [](Log& l) { l.ColoredError("LUA: ", "DarkBlue", "bad call"); },
            kStamp
                + "<Font Size = 1 Color = DarkBlue Face = Verdana>LUA:  : </Font>"
                  "<Font Size = 1 Color = Black Face = Verdana>bad call</Font><BR>" },
        { "Plain", [](Log& l) { l.Plain("Exception information"); },
            "<Font Size = 1 Color = Black Face = Verdana>Exception information</Font><BR>" },
        { "WriteRaw", [](Log& l) { l.WriteRaw("<P>as is"); }, "<P>as is" },
        // Texts go into the file exactly as the caller gave them.
        { "text with markup characters", [](Log& l) { l.Message("'<eof>' expected & a\nb"); },
            kStamp + "<Font Size = 1 Color = Black Face = Verdana>'<eof>' expected & a\nb</Font><BR>" },
    };
    // Each case re-inits with clearing, so the file holds only the head and that one case's
    // fragment.
    for (const Case& c : cases) {
        m_log.Init(Path(), true);
        c.write(m_log);
        EXPECT_EQ(Contents(), kHead + c.expected) << c.name;
    }
}

TEST_F(LogTest, TimestampPadsEveryFieldButTheYear)
{
    m_log.SetTimeSource(&LateTime);
    m_log.Init(Path(), true);
    // Plain writes no stamp; Message writes one, and its stamp is searched for.
    m_log.Plain("x");
    m_log.Message("y");
    const std::string contents = Contents();
    EXPECT_NE(
        contents.find("><31.12.987 - 23:59:58> </Font></B><Font Size = 1 Color = Black Face = Verdana>y"),
        std::string::npos)
        << contents;
}

TEST_F(LogTest, EveryLineIsInTheFileAsSoonAsItIsWritten)
{
    m_log.Init(Path(), true);
    m_log.Message("one");
    const size_t afterOne = Contents().size();
    // Reading the file between writes shows that each line is already on disk.
    EXPECT_NE(Contents().find("one</Font><BR>"), std::string::npos);
    m_log.Message("two");
    EXPECT_GT(Contents().size(), afterOne);
    // The newest line ends the file.
    EXPECT_EQ(Contents().rfind("two</Font><BR>"), Contents().size() - std::string("two</Font><BR>").size());
}

TEST_F(LogTest, StartOfARunKeepsOrClearsTheOldLines)
{
    struct Case {
        const char* name;
        bool oldFile;
        bool clear;
        std::string expected;
    } cases[] = {
        { "clear an old file", true, true, kHead },
        { "keep an old file: no second head", true, false, "old lines" },
        { "new file with clear", false, true, kHead },
        { "new file without clear still gets the head", false, false, kHead },
    };
    for (const Case& c : cases) {
        // Each case starts without a file, so an old file exists only where the case writes one.
        std::remove(Path().c_str());
        if (c.oldFile) {
            WriteWholeFile(Path(), "old lines");
        }
        // Only an old file that is kept gets no head.
        m_log.Init(Path(), c.clear);
        EXPECT_EQ(Contents(), c.expected) << c.name;
    }
}

TEST_F(LogTest, WritesThroughABackslashPath)
{
    ASSERT_EQ(mkdir((m_folder / "Log").c_str(), 0755), 0);
    // The backslashes in the path reach the file Log/log.htm in the folder.
    m_log.Init(m_folder.Path() + "\\Log\\log.htm", true);
    m_log.Plain("here");
    EXPECT_EQ(ReadWholeFile(m_folder / "Log/log.htm"),
        kHead + "<Font Size = 1 Color = Black Face = Verdana>here</Font><BR>");
}

TEST_F(LogTest, AFileThatCannotBeOpenedLosesOnlyItsLines)
{
    // A log that was never initialised has an empty path, and its lines go nowhere.
    Log unset; // no Init: no file at all
    unset.Message("nowhere");
    EXPECT_EQ(unset.GetPath(), "");

    const std::string missingFolder = m_folder / "missing/log.htm";
    m_log.Init(missingFolder, true);
    m_log.Error("title", "text");
    struct stat info { };
    // The folder is missing, so the Error line is lost and no file appears.
    EXPECT_NE(stat(missingFolder.c_str(), &info), 0);

    // Once the folder is there, the same log writes again.
    ASSERT_EQ(mkdir((m_folder / "missing").c_str(), 0755), 0);
    // Plain writes no stamp, so the file holds only this line.
    m_log.Plain("back");
    EXPECT_EQ(ReadWholeFile(missingFolder), "<Font Size = 1 Color = Black Face = Verdana>back</Font><BR>");
}

TEST_F(LogTest, ShortcutsWriteErrorsToTheProgramsLog)
{
    // GetLog() is the program's single log, which LogError writes to.
    Log& log = GetLog();
    log.SetTimeSource(&FixedTime);
    log.Init(Path(), true);
    LogError("Sound", "no device");
    LogError("plain");
    // The global log is detached from this test's file and its real clock is restored, since it
    // outlives the test.
    log.Init("", false);
    log.SetTimeSource(&Platform::CurrentLocalTime);
    // A LogError with only a text gets the "ERROR" title, as Error without a title does.
    EXPECT_EQ(Contents(),
        kHead + kStamp
            + "<B><Font Size = 1 Color = Red Face = Verdana>Sound : </B></Font>"
              "<Font Size = 1 Color = Black Face = Verdana>no device</Font><BR>"
            + kStamp
            + "<B><Font Size = 1 Color = Red Face = Verdana>ERROR : </B></Font>"
              "<Font Size = 1 Color = Black Face = Verdana>plain</Font><BR>");
}

} // namespace
