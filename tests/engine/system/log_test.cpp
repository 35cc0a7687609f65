/*
 * Checks the HTML log writer by running each writer on a fresh file and comparing the whole file
 * with the exact markup expected. A fixed clock is injected through SetTimeSource, so every stamp
 * is known in advance. Each test gets its own temporary folder and Log. The tests that use the
 * program-wide GetLog() point it at the test file, then set its path and clock back to no file and
 * the real clock so later tests see neither. Other cases cover escaping, immediate writing, the
 * crash writers, keeping or clearing an old file, unopenable paths, once-per-object counting and
 * shortening long texts.
 */
#include "engine/system/log.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <vector>

namespace {

// Fills the six calendar fields that the log stamp prints.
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

// Clock for most tests; its fields are the ones spelled out in kStamp, so any expected line is
// built by concatenation.
Platform::LocalTime FixedTime()
{
    return MakeTime(2013, 3, 5, 9, 7, 3);
}

// Every field sits at its two-digit maximum and the year has three digits, which shows which
// fields get zero padding.
Platform::LocalTime LateTime()
{
    return MakeTime(987, 12, 31, 23, 59, 58);
}

// Header of a file that Init starts or clears; every expected content of such a file begins with
// it.
const std::string kHead = "<Title>Log File</Title>"
                          "<Html> <Body BgColor = Cornsilk>"
                          "<B><Font Size = 3 Color = DarkBlue Face = Verdana>Log file</B><BR>";
// The stamp the fixed clock yields, with day, month, hour, minute and second each padded to two
// digits.
const std::string kStamp
    = "<B><Font Size = 1 Color = DarkGreen Face = Verdana><05.03.2013 - 09:07:03> </Font></B>";

class LogTest : public ::testing::Test {
protected:
    // Setting the clock before any Init keeps every stamp deterministic; tests that need another
    // clock call SetTimeSource again.
    void SetUp() override { m_log.SetTimeSource(&FixedTime); }

    std::string Path() const { return m_folder / "log.htm"; }
    std::string Contents() const { return ReadWholeFile(Path()); }

    // Declared before m_log, so the folder is built before and destroyed after the log that writes
    // into it.
    TempFolder m_folder;
    Log m_log;
};

TEST_F(LogTest, EachWriterAppendsItsExactFragments)
{
    struct Case {
        const char* name;
        // A captureless lambda converts to this plain function pointer, which is why no case
        // captures anything.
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
        // Titles and texts show as written: what would be markup is escaped.
        { "text with markup characters", [](Log& l) { l.Message("'<eof>' expected & a\nb"); },
            kStamp + "<Font Size = 1 Color = Black Face = Verdana>'&lt;eof&gt;' expected &amp; a\nb</Font><BR>" },
        { "a player's name in a title",
            [](Log& l) { l.Error("Player <b>\"Bo\"</b>", "</Font><script>x()</script>"); },
            kStamp
                + "<B><Font Size = 1 Color = Red Face = Verdana>Player &lt;b&gt;\"Bo\"&lt;/b&gt; : </B></Font>"
                  "<Font Size = 1 Color = Black Face = Verdana>&lt;/Font&gt;&lt;script&gt;x()&lt;/script&gt;</Font><BR>" },
        { "ColoredError with markup", [](Log& l) { l.ColoredError("Select player", "Green", "A&B <i>"); },
            kStamp
                + "<Font Size = 1 Color = Green Face = Verdana>Select player : </Font>"
                  "<Font Size = 1 Color = Black Face = Verdana>A&amp;B &lt;i&gt;</Font><BR>" },
        { "ColoredMessage and Plain with markup",
            [](Log& l) {
                l.ColoredMessage("<br>", "Green");
                // Plain escapes an already escaped entity again, so the ampersand of &amp; becomes
                // &amp;amp;.
                l.Plain("&amp;");
            },
            kStamp + "<Font Size = 1 Color = Green Face = Verdana>&lt;br&gt;</Font><BR>"
                + "<Font Size = 1 Color = Black Face = Verdana>&amp;amp;</Font><BR>" },
    };
    // Init with clear truncates the file on every pass, so each case's file holds the head
    // followed only by that case's fragments.
    for (const Case& c : cases) {
        m_log.Init(Path(), true);
        c.write(m_log);
        EXPECT_EQ(Contents(), kHead + c.expected) << c.name;
    }
}

// Plain writes no stamp, so the only stamp in the file belongs to Message("y"); finding it
// directly before y's font tag shows both the padding and where the stamp goes.
TEST_F(LogTest, TimestampPadsEveryFieldButTheYear)
{
    m_log.SetTimeSource(&LateTime);
    m_log.Init(Path(), true);
    m_log.Plain("x");
    m_log.Message("y");
    const std::string contents = Contents();
    EXPECT_NE(
        contents.find("><31.12.987 - 23:59:58> </Font></B><Font Size = 1 Color = Black Face = Verdana>y"),
        std::string::npos)
        << contents;
}

// The file is read back between writes without closing the log, so the checks fail if lines wait
// in a buffer.
TEST_F(LogTest, EveryLineIsInTheFileAsSoonAsItIsWritten)
{
    m_log.Init(Path(), true);
    m_log.Message("one");
    const size_t afterOne = Contents().size();
    EXPECT_NE(Contents().find("one</Font><BR>"), std::string::npos);
    m_log.Message("two");
    EXPECT_GT(Contents().size(), afterOne);
    // An rfind equal to the size minus the fragment's length means the newest line is the last
    // bytes of the file.
    EXPECT_EQ(Contents().rfind("two</Font><BR>"), Contents().size() - std::string("two</Font><BR>").size());
}

// The crash report's lines, written with no allocation on the file opened
// at the start, are the same lines; only their clock is their own.
TEST_F(LogTest, CrashLinesAreTheLinesOfTheOrdinaryWritersOnTheFileOpenedAtTheStart)
{
    m_log.Init(Path(), true);
    const size_t head = Contents().size();
    m_log.CrashError("FATAL ERROR", "Access violation!");
    m_log.CrashPlain("Exception information");
    // Keeps only what the two crash writers appended after the head.
    std::string crash = Contents().substr(head);
    // The stamp from its clock: the fields as Timestamp writes them.
    const std::string stampStart = "<B><Font Size = 1 Color = DarkGreen Face = Verdana><";
    // rfind from position zero is a starts-with test.
    ASSERT_EQ(crash.rfind(stampStart, 0), 0u) << crash;
    const size_t stampEnd = crash.find("> </Font></B>");
    ASSERT_NE(stampEnd, std::string::npos) << crash;
    const std::string fields = crash.substr(stampStart.size(), stampEnd - stampStart.size());
    // With a four-digit year, "dd.mm.yyyy - hh:mm:ss" is 2+1+2+1+4 + 3 + 2+1+2+1+2 = 21
    // characters.
    EXPECT_EQ(fields.size(), 21u) << fields;
    // Only the separators at their fixed offsets (2, 5, 10 to 12, 15, 18) are checked, since the
    // digits come from the real clock.
    EXPECT_EQ(fields.substr(2, 1) + fields.substr(5, 1) + fields.substr(10, 3) + fields.substr(15, 1)
            + fields.substr(18, 1),
        ".. - ::") << fields;
    // Puts the fixed clock's fields in place, so the crash output can be compared byte for byte
    // with the ordinary writers' output.
    crash.replace(stampStart.size(), fields.size(), "05.03.2013 - 09:07:03");

    // Clearing again writes the same head, so substr(head) lines up in both files.
    m_log.Init(Path(), true);
    m_log.Error("FATAL ERROR", "Access violation!");
    m_log.Plain("Exception information");
    EXPECT_EQ(crash, Contents().substr(head));

    // The file was opened at the start: moving it away does not stop the
    // report from reaching it.
    const std::string moved = m_folder / "moved.htm";
    // On POSIX a rename leaves an open descriptor on the same file, so a writer holding the handle
    // from Init still reaches it under the new name.
    ASSERT_EQ(std::rename(Path().c_str(), moved.c_str()), 0);
    m_log.CrashPlain("still here");
    EXPECT_NE(ReadWholeFile(moved).find("still here"), std::string::npos);
}

// Compares the program's own arithmetic at the zone offset with the library's local time. A
// mismatch on the first try is retried once in case the second changed between the readings, and
// the second try is asserted whatever it gives.
TEST(LocalTimeTest, TheWallClockAtTheZonesOffsetIsTheLocalTime)
{
    // Two tries, in case a second turns between the readings.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Platform::LocalTime library = Platform::CurrentLocalTime();
        const Platform::LocalTime own = Platform::LocalTimeAtOffset(Platform::LocalUtcOffset());
        const auto fields = [](const Platform::LocalTime& t) {
            return std::vector<int> { t.year, t.month, t.day, t.hour, t.minute, t.second };
        };
        if (fields(library) == fields(own) || attempt == 1) {
            EXPECT_EQ(fields(own), fields(library));
            break;
        }
    }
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
        // Removing the file first makes the new-file cases start with no file, even after an
        // earlier case has made one.
        std::remove(Path().c_str());
        if (c.oldFile) {
            WriteWholeFile(Path(), "old lines");
        }
        // Without clear an existing file is kept as it is with no second head, while a missing
        // file gets the head whether clear is set or not.
        m_log.Init(Path(), c.clear);
        EXPECT_EQ(Contents(), c.expected) << c.name;
    }
}

// Backslashes in the path given to Init are expected to act as folder separators, so the file
// lands in the Log subfolder.
TEST_F(LogTest, WritesThroughABackslashPath)
{
    ASSERT_EQ(mkdir((m_folder / "Log").c_str(), 0755), 0);
    m_log.Init(m_folder.Path() + "\\Log\\log.htm", true);
    m_log.Plain("here");
    EXPECT_EQ(ReadWholeFile(m_folder / "Log/log.htm"),
        kHead + "<Font Size = 1 Color = Black Face = Verdana>here</Font><BR>");
}

TEST_F(LogTest, AFileThatCannotBeOpenedLosesOnlyItsLines)
{
    // A Log never given a path writes nowhere and reports an empty path.
    Log unset; // no Init: no file at all
    unset.Message("nowhere");
    EXPECT_EQ(unset.GetPath(), "");

    const std::string missingFolder = m_folder / "missing/log.htm";
    m_log.Init(missingFolder, true);
    m_log.Error("title", "text");
    struct stat info { };
    // stat failing shows that nothing was created: the log does not make missing folders.
    EXPECT_NE(stat(missingFolder.c_str(), &info), 0);

    // Once the folder is there, the same log writes again.
    ASSERT_EQ(mkdir((m_folder / "missing").c_str(), 0755), 0);
    // Without another Init, the same log writes once the folder exists; the file then holds only
    // this line, with no head, because Init never started it.
    m_log.Plain("back");
    EXPECT_EQ(ReadWholeFile(missingFolder), "<Font Size = 1 Color = Black Face = Verdana>back</Font><BR>");
}

TEST_F(LogTest, ShortcutsWriteErrorsToTheProgramsLog)
{
    Log& log = GetLog();
    log.SetTimeSource(&FixedTime);
    log.Init(Path(), true);
    // The expected output matches Error's, the one-argument form getting the ERROR title.
    LogError("Sound", "no device");
    LogError("plain");
    // Puts the shared log back to no file and the real clock, so no later test writes into this
    // folder or gets fixed stamps.
    log.Init("", false);
    log.SetTimeSource(&Platform::CurrentLocalTime);
    EXPECT_EQ(Contents(),
        kHead + kStamp
            + "<B><Font Size = 1 Color = Red Face = Verdana>Sound : </B></Font>"
              "<Font Size = 1 Color = Black Face = Verdana>no device</Font><BR>"
            + kStamp
            + "<B><Font Size = 1 Color = Red Face = Verdana>ERROR : </B></Font>"
              "<Font Size = 1 Color = Black Face = Verdana>plain</Font><BR>");
}

// The rule the draw paths follow: one line for each object, its repeats
// counted, and nothing lost when the object goes or forgets.
TEST_F(LogTest, ErrorsSaidOncePerObjectAreCountedUntilTheObjectForgetsOrGoes)
{
    Log& log = GetLog();
    log.SetTimeSource(&FixedTime);
    log.Init(Path(), true);
    const size_t head = Contents().size();
    // Gathers the text of every black-font fragment after the head, which is the message part of
    // each line.
    auto lines = [&] {
        std::string text = Contents().substr(head);
        std::vector<std::string> found;
        for (size_t at = text.find("Black Face = Verdana>"); at != std::string::npos;
             at = text.find("Black Face = Verdana>", at + 1)) {
            const size_t start = at + std::string("Black Face = Verdana>").size();
            found.push_back(text.substr(start, text.find("</Font>", start) - start));
        }
        return found;
    };
    {
        OncePerObject once;
        for (int frame = 0; frame < 3; ++frame) {
            // Error returns true only when it writes, which here is on the first frame for each
            // key.
            EXPECT_EQ(once.Error("font a", "BindFont", "no font a"), frame == 0);
            once.Error("font b", "BindFont", "no font b");
        }
        EXPECT_EQ(lines(), (std::vector<std::string> { "no font a", "no font b" }));
        // Forget writes one line per key with the count of its suppressed repeats (two each, from
        // frames one and two) and lets each key be said again.
        once.Forget();
        EXPECT_EQ(lines(),
            (std::vector<std::string> {
                "no font a", "no font b", "repeated 2 times: no font a", "repeated 2 times: no font b" }));
        EXPECT_TRUE(once.Error("font a", "BindFont", "no font a")) << "said anew after Forget";
        once.Error("font a", "BindFont", "no font a");
    }
    // Leaving the scope destroys once, which reports the one repeat of "font a" that followed the
    // fresh line after Forget, six lines in all.
    const std::vector<std::string> all = lines();
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all.back(), "repeated 1 times: no font a") << "said when the object goes";
    // Sets the shared log back, as in the test above.
    log.Init("", false);
    log.SetTimeSource(&Platform::CurrentLocalTime);
}

// A text from a file is shown whole up to 80 bytes; a longer one by its
// start, never cut inside a UTF-8 character, with its length.
TEST(LoggedTextTest, ALongTextShowsItsStartAndItsLength)
{
    const std::string eighty(80, 'a');
    const std::string e = "\xC3\xA9"; // two bytes
    const std::string euro = "\xE2\x82\xAC"; // three bytes
    const std::string stray(100, '\x80'); // no UTF-8: cut at the bound
    struct Case {
        std::string text;
        std::string shown;
    };
    // A cut at 80 that would land inside a multi-byte character backs off to that character's
    // start. With 79 'a' and a two-byte character the cut is at 79. With 78 'a' and a three-byte
    // one it is at 78. Bytes that start no character are cut at 80 as they are.
    const Case cases[] = {
        { "", "" },
        { "3x", "3x" },
        { eighty, eighty },
        { eighty + "b", eighty + "... (81 bytes)" },
        { std::string(79, 'a') + e + "b", std::string(79, 'a') + "... (82 bytes)" },
        { std::string(78, 'a') + e + "b", std::string(78, 'a') + e + "... (81 bytes)" },
        { std::string(78, 'a') + euro, std::string(78, 'a') + "... (81 bytes)" },
        { std::string(77, 'a') + euro + "b", std::string(77, 'a') + euro + "... (81 bytes)" },
        { stray, std::string(80, '\x80') + "... (100 bytes)" },
        { std::string(400000, '9'), std::string(80, '9') + "... (400000 bytes)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        EXPECT_EQ(LoggedText(c.text), c.shown);
        // LoggedQuote puts quotes around the shown part and places the closing quote after the
        // dots, before the length note.
        const size_t cut = c.shown.find("...");
        const std::string quoted = cut == std::string::npos
            ? "\"" + c.shown + "\""
            : "\"" + c.shown.substr(0, cut + 3) + "\"" + c.shown.substr(cut + 3);
        EXPECT_EQ(LoggedQuote(c.text), quoted);
    }
}

} // namespace
