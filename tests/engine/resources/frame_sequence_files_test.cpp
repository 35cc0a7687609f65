/*
 * Checks how FrameSequenceFiles reads an animation element: which attributes it needs, how it
 * bounds and logs the frame count, the file name it builds for a frame, and its defaults. Each
 * case parses the element with tinyxml2 and hands the root to ReadXml under the name "fish", which
 * then shows up in the logged lines. LogLines gathers whatever is logged while it lives, so each
 * test compares its log with the lines expected.
 */
#include "engine/resources/frame_sequence_files.h"

#include "tests/support/log_lines.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>
#include <vector>

namespace {

// A document with no root returns false, so a parse failure shows both as the failed EXPECT and as
// an element not read.
bool Read(const std::string& element, FrameSequenceFiles& files)
{
    tinyxml2::XMLDocument document;
    EXPECT_EQ(document.Parse(element.c_str()), tinyxml2::XML_SUCCESS) << element;
    return document.RootElement() != nullptr && files.ReadXml(*document.RootElement(), "fish");
}

TEST(FrameSequenceFilesTest, PathPrefixFormatAndKeysAreRequired)
{
    struct Case {
        const char* element;
        bool read;
    };
    // Each of path, prefix, format and keys is left out once and refuses the element; the last
    // case shows that empty strings and zero keys count as present.
    const Case cases[] = {
        { R"(<animation path="a\" prefix="f" format="png" keys="3"/>)", true },
        { R"(<animation prefix="f" format="png" keys="3"/>)", false },
        { R"(<animation path="a\" format="png" keys="3"/>)", false },
        { R"(<animation path="a\" prefix="f" keys="3"/>)", false },
        { R"(<animation path="a\" prefix="f" format="png"/>)", false },
        { R"(<animation path="" prefix="" format="png" keys="0"/>)", true },
    };
    LogLines log;
    for (const Case& c : cases) {
        FrameSequenceFiles files;
        EXPECT_EQ(Read(c.element, files), c.read) << c.element;
    }
    // A missing attribute refuses the element without logging anything.
    EXPECT_EQ(log.Take(), std::vector<std::string> {});
}

TEST(FrameSequenceFilesTest, AFrameCountOutOfRangeIsRefusedOrCutAndLogged)
{
    struct Case {
        const char* keys;
        bool read;
        int count;
        const char* logged; // nullptr: nothing
    };
    // A negative count refuses the element; counts above 1000 are read but cut to 1000, with the
    // count as written in the log line, up to INT_MAX; exactly 1000 passes without a line.
    const Case cases[] = {
        { "-2", false, 0, "Animation skipped : \"fish\": its frame count \"keys\" is below 0" },
        { "1000", true, 1000, nullptr },
        { "1001", true, 1000,
            "Animation cut : \"fish\": its frame count \"keys\" 1001 is more than 1000; it plays the first 1000" },
        { "2147483647", true, 1000,
            "Animation cut : \"fish\": its frame count \"keys\" 2147483647 is more than 1000; it plays the first "
            "1000" },
    };
    for (const Case& c : cases) {
        // A fresh LogLines for each case keeps each case's lines apart.
        LogLines log;
        FrameSequenceFiles files;
        EXPECT_EQ(Read(std::string(R"(<animation path="a\" prefix="f" format="png" keys=")") + c.keys + "\"/>", files),
            c.read)
            << c.keys;
        if (c.read) {
            EXPECT_EQ(files.count, c.count) << c.keys;
        }
        EXPECT_EQ(log.Take(), c.logged != nullptr ? std::vector<std::string> { c.logged } : std::vector<std::string> {})
            << c.keys;
    }
}

TEST(FrameSequenceFilesTest, FramesAreNumberedWithTwoDigitsAtLeast)
{
    struct Case {
        const char* element;
        int frame;
        const char* name;
    };
    // The number is start + frame * step, written with at least two digits and joined to path,
    // prefix and format as they stand: start 5, step 5, frame 11 gives 5 + 55 = 60, "w60.tga";
    // start 20, step -10, frame 2 gives 0, "w00.tga"; 123 keeps its three digits.
    const Case cases[] = {
        { R"(<animation path="menu\fish\" prefix="fish_" format="png" keys="12"/>)", 0, "menu\\fish\\fish_00.png" },
        { R"(<animation path="menu\fish\" prefix="fish_" format="png" keys="12"/>)", 9, "menu\\fish\\fish_09.png" },
        { R"(<animation path="menu\fish\" prefix="fish_" format="png" keys="12"/>)", 10, "menu\\fish\\fish_10.png" },
        { R"(<animation path="m\" prefix="f" format="jpg" keys="200"/>)", 123, "m\\f123.jpg" },
        { R"(<animation path="" prefix="w" format="tga" keys="12" start="5" step="5"/>)", 0, "w05.tga" },
        { R"(<animation path="" prefix="w" format="tga" keys="12" start="5" step="5"/>)", 1, "w10.tga" },
        { R"(<animation path="" prefix="w" format="tga" keys="12" start="5" step="5"/>)", 11, "w60.tga" },
        { R"(<animation path="" prefix="w" format="tga" keys="3" start="20" step="-10"/>)", 2, "w00.tga" },
    };
    for (const Case& c : cases) {
        FrameSequenceFiles files;
        ASSERT_TRUE(Read(c.element, files)) << c.element;
        EXPECT_EQ(files.FileName(c.frame), c.name) << c.element << " frame " << c.frame;
    }
}

TEST(FrameSequenceFilesTest, StartAndStepDefaultToZeroAndOne)
{
    FrameSequenceFiles files;
    // With neither start nor step given, frame i is numbered i.
    ASSERT_TRUE(Read(R"(<animation path="p" prefix="q" format="png" keys="7"/>)", files));
    EXPECT_EQ(files.count, 7);
    EXPECT_EQ(files.start, 0);
    EXPECT_EQ(files.step, 1);
}

} // namespace
