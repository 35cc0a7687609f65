/*
 * Tests the graphics check: how four-part file versions compare, how the table turns library file
 * versions into a DirectX version, how that version packs into a number, and the check that shows
 * one message and fails below 8.0. FileRuntime stands in for a runtime by deriving the number from
 * a map of files through LookupIn, and FailingRuntime gives no answer. The OpenGL tests ask the
 * real display, and the last runs each case in a process of its own.
 */
#include "game/graphics_check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

using Files = std::map<std::string, FileVersion>;

FileVersionLookup LookupIn(const Files& files)
{
    // The map is captured by copy, so the lookup outlives the caller's map. A file not in the map
    // returns false and leaves version untouched.
    return [files](const std::string& file, FileVersion& version) {
        const auto found = files.find(file);
        if (found == files.end()) {
            return false;
        }
        version = found->second;
        return true;
    };
}

FileVersion V(int a, int b, int c, int d)
{
    return MakeFileVersion(a, b, c, d);
}

TEST(FileVersionTest, ComparesFromTheMostSignificantPart)
{
    struct Case {
        FileVersion a, b;
        int result;
    } cases[] = {
        { V(4, 8, 0, 400), V(4, 8, 0, 400), 0 },
        { V(4, 8, 0, 399), V(4, 8, 0, 400), -1 },
        { V(4, 8, 1, 0), V(4, 8, 0, 400), 1 },
        { V(4, 9, 0, 0), V(4, 8, 65535, 65535), 1 },
        { V(5, 0, 0, 0), V(4, 65535, 65535, 65535), 1 },
        { V(4, 2, 0, 95), V(5, 1, 2258, 400), -1 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompareFileVersions(c.a, c.b), c.result);
        EXPECT_EQ(CompareFileVersions(c.b, c.a), -c.result);
    }
}

TEST(DirectXVersionTest, TheLastMatchingRowOfTheTableWins)
{
    struct Case {
        const char* name;
        Files files;
        int major, minor;
        char letter;
    } cases[] = {
        { "no files", {}, 0, 0, 0 },
        { "too old for any row", { { "ddraw.dll", V(4, 2, 0, 94) } }, 0, 0, 0 },
        { "first row", { { "ddraw.dll", V(4, 2, 0, 95) } }, 1, 0, 0 },
        { "just below 8.0", { { "ddraw.dll", V(4, 8, 0, 399) } }, 7, 0, 0 },
        { "8.0 on a major-4 file", { { "ddraw.dll", V(4, 8, 0, 400) } }, 8, 0, 0 },
        { "a major-5 file is held to the major-5 version", { { "ddraw.dll", V(5, 1, 2258, 399) } }, 7, 0, 0 },
        { "8.0 on a major-5 file", { { "ddraw.dll", V(5, 1, 2258, 400) } }, 8, 0, 0 },
        { "a letter row after its number", { { "ddraw.dll", V(4, 6, 0, 318) }, { "dinput.dll", V(4, 7, 0, 716) } },
            7, 0, 'a' },
        { "a later number row overwrites a letter",
            { { "ddraw.dll", V(4, 8, 0, 400) }, { "dinput.dll", V(4, 7, 0, 716) } }, 8, 0, 0 },
        { "3.0a", { { "ddraw.dll", V(4, 4, 0, 68) }, { "d3drg8x.dll", V(4, 4, 0, 70) } }, 3, 0, 'a' },
        { "6.1a", { { "dplayx.dll", V(4, 6, 3, 518) } }, 6, 1, 'a' },
        { "8.1", { { "ddraw.dll", V(4, 8, 0, 400) }, { "d3d8.dll", V(4, 8, 1, 881) } }, 8, 1, 0 },
        { "8.1a", { { "d3d8.dll", V(5, 1, 2600, 901) } }, 8, 1, 'a' },
        { "8.1b", { { "d3d8.dll", V(5, 1, 2600, 901) }, { "mpg2splt.ax", V(6, 3, 1, 885) } }, 8, 1, 'b' },
        { "8.2", { { "dpnet.dll", V(5, 2, 3677, 134) } }, 8, 2, 0 },
        { "8.2 needs the major-5 version", { { "dpnet.dll", V(5, 2, 3677, 133) } }, 0, 0, 0 },
        { "d3d9.dll of any version is 9.0", { { "ddraw.dll", V(4, 2, 0, 95) }, { "d3d9.dll", V(0, 0, 0, 0) } }, 9,
            0, 0 },
    };
    for (const auto& c : cases) {
        const DirectXVersion version = GetDirectXVersionFromFiles(LookupIn(c.files));
        EXPECT_EQ(version.major, c.major) << c.name;
        EXPECT_EQ(version.minor, c.minor) << c.name;
        EXPECT_EQ(version.letter, c.letter) << c.name;
    }
}

TEST(DirectXVersionTest, NumbersCountTheLetterFromOne)
{
    // The major part sits from bit 16 up, the minor in bits 8 to 15, and the letter's place in the
    // alphabet in the low byte. So 8.1b is 8<<16 | 1<<8 | 2 = 0x80102, and no letter adds 0.
    EXPECT_EQ((DirectXVersion { 8, 0, 0 }).Number(), 0x80000);
    EXPECT_EQ((DirectXVersion { 8, 1, 'a' }).Number(), 0x80101);
    EXPECT_EQ((DirectXVersion { 8, 1, 'b' }).Number(), 0x80102);
    EXPECT_EQ((DirectXVersion { 7, 0, 'a' }).Number(), 0x70001);
}

// A runtime whose version comes from a set of library files.
class FileRuntime : public GraphicsRuntime {
public:
    explicit FileRuntime(Files files) : m_files(std::move(files)) {}
    bool GetDirectXVersion(int& number) override
    {
        // Always reports an answer; a table with no matching row gives 0, below 8.0's 0x80000.
        number = GetDirectXVersionFromFiles(LookupIn(m_files)).Number();
        return true;
    }

private:
    Files m_files;
};

class FailingRuntime : public GraphicsRuntime {
public:
    bool GetDirectXVersion(int& number) override
    {
        // A number above 8.0 comes with the failure, so the "no answer" case shows the check goes
        // by the returned flag, not the number.
        number = 0x90000;
        return false;
    }
};

TEST(CheckDirectXVersionTest, BelowEightShowsTheMessageAndFails)
{
    struct Case {
        const char* name;
        GraphicsRuntime* runtime;
        bool passes;
    };
    FileRuntime old({ { "ddraw.dll", V(4, 7, 0, 700) }, { "dinput.dll", V(4, 7, 0, 716) } });
    FileRuntime eight({ { "ddraw.dll", V(5, 1, 2258, 400) } });
    FileRuntime nine({ { "d3d9.dll", V(5, 3, 0, 0) } });
    FailingRuntime failing;
    const Case cases[] = {
        { "7.0a", &old, false },
        { "8.0", &eight, true },
        { "9.0", &nine, true },
        { "no answer", &failing, false },
    };
    for (const Case& c : cases) {
        std::vector<std::string> shown;
        // Caption and text are joined by "|", so a failing case must produce exactly one message
        // with that caption and text, and a passing case none.
        const bool passed = CheckDirectXVersion(
            *c.runtime, [&shown](const std::string& caption, const std::string& text) { shown.push_back(caption + "|" + text); });
        EXPECT_EQ(passed, c.passes) << c.name;
        if (c.passes) {
            EXPECT_TRUE(shown.empty()) << c.name;
        } else {
            EXPECT_EQ(shown, (std::vector<std::string> { "DirectX Version:|Required DirectX 8.0 or latest" })) << c.name;
        }
    }
}

TEST(CheckDirectXVersionTest, AnOpenGLDriverCountsAsEightWhenTheDeviceCanRunOnIt)
{
    struct Case {
        bool answered;
        bool usable;
        bool status;
        int number;
    } cases[] = {
        { false, false, false, 0 },
        { true, false, true, 0 },
        { true, true, true, 0x80000 },
    };
    for (const auto& c : cases) {
        Platform::GraphicsDriverInfo driver;
        driver.answered = c.answered;
        driver.usable = c.usable;
        // Starting from -1 shows the number is written in every case, even when the driver gave no
        // answer.
        int number = -1;
        // Not answered gives false. Answered but unusable still gives true, with 0, which is below
        // 8.0. Only a usable driver gives 0x80000.
        EXPECT_EQ(DirectXVersionFromDriver(driver, number), c.status) << c.answered << c.usable;
        EXPECT_EQ(number, c.number) << c.answered << c.usable;
    }
}

TEST(CheckDirectXVersionTest, TheDisplaysDriverIsAsked)
{
    // The tests draw through Mesa, which offers far more than OpenGL 2.1.
    OpenGLRuntime runtime;
    int number = 0;
    // With no display to open, the test fails rather than passes.
    ASSERT_TRUE(runtime.GetDirectXVersion(number)) << "no display to ask";
    EXPECT_EQ(number, 0x80000);
}

// The driver is asked on a window of the check's own or on the game window
// kept for the game: the answer must not depend on which. Each driver runs
// in a process of its own, as the driver reads its settings once.
TEST(CheckDirectXVersionTest, TheGameWindowGivesTheSameAnswerAsAWindowOfItsOwn)
{
    // The threadsafe style starts the child by running the test binary anew, so the driver in each
    // case has read no settings yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* version; // what the driver is told to offer; null: its own
        const char* answer;
    } cases[] = {
        { nullptr, "usable=1 reason=\\.\n" },
        { "2.0", "usable=0 reason=OpenGL 2\\.1 is needed, the driver offers 2\\.0" },
    };
    // Exit code 3 means both windows gave the same answer and 4 that they differed. The own
    // window's answer is printed and matched against the case's pattern, where an empty reason
    // leaves only the closing "." after "reason=".
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                if (c.version != nullptr) {
                    // Set inside the child, so the override never reaches the parent or the other
                    // case.
                    setenv("MESA_GL_VERSION_OVERRIDE", c.version, 1);
                }
                const Platform::GraphicsDriverInfo own = Platform::QueryGraphicsDriver();
                Platform::GameWindowShape shape;
                shape.title = "checked";
                shape.width = 800;
                shape.height = 600;
                const Platform::GraphicsDriverInfo game = Platform::QueryGraphicsDriver(shape);
                std::fprintf(stderr, "usable=%d reason=%s.\n", own.usable ? 1 : 0, own.reason.c_str());
                const bool same
                    = own.answered && game.answered && own.usable == game.usable && own.reason == game.reason;
                std::exit(same ? 3 : 4);
            },
            ::testing::ExitedWithCode(3), c.answer)
            << (c.version != nullptr ? c.version : "own version");
    }
}

} // namespace
