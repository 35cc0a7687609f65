/*
 * Checks StripFrames, which reads its frame layout and playback settings from an "animation"
 * element, is tied by Attach to a picture and the texture holding it, and then gives the texture
 * coordinates of its current frame and steps through frames as Update is given elapsed seconds.
 * Read and FourFrames build the object as a resource would. Parameterised suites cover frame
 * selection, playback modes, element reading and refused layouts. Single tests cover loops between
 * first and last, long updates, restarts, stopping, missing frame rates and out-of-range first and
 * last. Attach takes the name, the picture width and height, then the texture width and height.
 */
#include "engine/resources/strip_frames.h"

#include "tests/support/log_lines.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Frames read from an "animation" element written out in full.
StripFrames Read(const std::string& animation)
{
    tinyxml2::XMLDocument document;
    // A parse failure is recorded but does not end the test, so callers still get an object back.
    EXPECT_EQ(document.Parse(animation.c_str()), tinyxml2::XML_SUCCESS) << animation;
    StripFrames frames;
    // Without a parsed root the default StripFrames is returned untouched.
    if (document.RootElement() != nullptr) {
        frames.ReadXml(*document.RootElement());
    }
    return frames;
}

// Four 64x64 frames in one row of a 256x64 picture, ten frames a second.
StripFrames FourFrames(const std::string& playback = "<playback fps=\"10\"/>")
{
    // The picture fills its texture exactly, so frame k spans u from k/4 to (k+1)/4 and the whole
    // v range; callers may pass their own playback element in place of the default.
    StripFrames frames = Read("<animation><frames width=\"64\" height=\"64\" count=\"4\" last=\"3\"/>" + playback
        + "</animation>");
    // ASSERT_TRUE works only in functions returning void, so a failed attach is recorded and the
    // frames are still returned.
    EXPECT_TRUE(frames.Attach("strip", 256, 64, 256, 64));
    return frames;
}

// One frame-selection case: the sizes given to Attach, the frame asked for with SetFrame, the
// frame then expected as current, and its expected u and v range as fractions of the texture size.
struct UvCase {
    const char* title;
    const char* frames; // the "frames" element
    int pictureWidth;
    int pictureHeight;
    int textureWidth;
    int textureHeight;
    int frame;
    int current;
    float u0, u1, v0, v1;
};

// Lets gtest print a case by its title in failure messages rather than as raw bytes.
void PrintTo(const UvCase& c, std::ostream* out)
{
    *out << c.title;
}

class StripFrameSelectionTest : public ::testing::TestWithParam<UvCase> {};

TEST_P(StripFrameSelectionTest, FramesAreReadAlongRowsFromTheTopOfThePicture)
{
    const UvCase& c = GetParam();
    StripFrames frames = Read(std::string("<animation>") + c.frames + "</animation>");
    ASSERT_TRUE(frames.Attach("strip", c.pictureWidth, c.pictureHeight, c.textureWidth, c.textureHeight));
    // A request outside first..last is mapped back: frame 6 of four wraps to 2, and frame 1 with
    // first at 2 shows frame 3.
    frames.SetFrame(c.frame);
    EXPECT_EQ(frames.GetCurrentFrame(), c.current);
    EXPECT_FLOAT_EQ(frames.GetU0(), c.u0);
    EXPECT_FLOAT_EQ(frames.GetU1(), c.u1);
    EXPECT_FLOAT_EQ(frames.GetV0(), c.v0);
    EXPECT_FLOAT_EQ(frames.GetV1(), c.v1);
}

// Frames per row are the whole frames across the picture width, not the texture width; u grows
// rightwards and v upwards, so a picture's top row has the highest v. For SecondRow, 64x64 frames
// in 256x128 give four per row; frame 5 is row 1, column 1, so u runs from 64/256 = 0.25 to 0.5,
// and v, that row being the lower half, from 0 to 0.5. The last argument names each instance after
// its title.
INSTANTIATE_TEST_SUITE_P(Strips, StripFrameSelectionTest,
    ::testing::Values(
        UvCase { "FirstOfOneRow", R"(<frames width="64" height="64" count="4" last="3"/>)", 256, 64, 256, 64, 0, 0,
            0.0f, 0.25f, 0.0f, 1.0f },
        UvCase { "LastOfOneRow", R"(<frames width="64" height="64" count="4" last="3"/>)", 256, 64, 256, 64, 3, 3,
            0.75f, 1.0f, 0.0f, 1.0f },
        UvCase { "BeyondTheLastWrapsRound", R"(<frames width="64" height="64" count="4" last="3"/>)", 256, 64, 256, 64,
            6, 2, 0.5f, 0.75f, 0.0f, 1.0f },
        UvCase { "SecondRow", R"(<frames width="64" height="64" count="8" last="7"/>)", 256, 128, 256, 128, 5, 5, 0.25f,
            0.5f, 0.0f, 0.5f },
        // Two whole frames fit a row; frame 7 is the second of the fourth row.
        UvCase { "FourthRowOfNarrowFrames", R"(<frames width="100" height="32" count="9" last="8"/>)", 256, 128, 256, 128,
            7, 7, 100.0f / 256, 200.0f / 256, 0.0f, 0.25f },
        // The padding right of a 384-point picture holds no frame: frame 3
        // starts the second row.
        UvCase { "LastOfARowInAPaddedPicture", R"(<frames width="128" height="128" count="6" last="5"/>)", 384, 256, 512,
            256, 2, 2, 0.5f, 0.75f, 0.5f, 1.0f },
        UvCase { "NextRowInAPaddedPicture", R"(<frames width="128" height="128" count="6" last="5"/>)", 384, 256, 512,
            256, 3, 3, 0.0f, 0.25f, 0.0f, 0.5f },
        UvCase { "BelowTheFirstCountsFromTheFirst", R"(<frames width="64" height="64" count="6" last="5" first="2"/>)",
            384, 64, 512, 64, 1, 3, 0.375f, 0.5f, 0.0f, 1.0f },
        // A 192x96 picture padded to 256x128: the padding lies above it, so
        // the first row of frames starts at the picture's top, a quarter of
        // the texture below the texture's top.
        UvCase { "FirstRowBelowThePaddingAbove", R"(<frames width="64" height="48" count="6" last="5"/>)", 192, 96, 256,
            128, 1, 1, 0.25f, 0.5f, 0.375f, 0.75f },
        UvCase { "SecondRowBelowThePaddingAbove", R"(<frames width="64" height="48" count="6" last="5"/>)", 192, 96, 256,
            128, 5, 5, 0.5f, 0.75f, 0.0f, 0.375f }),
    [](const ::testing::TestParamInfo<UvCase>& info) { return std::string(info.param.title); });

// The mode is a bit set: the read cases give 1 for backward, 2 for ping-pong and 4 for loop, so 7
// combines all three.
struct ModeCase {
    const char* title;
    int mode;
    std::vector<int> shown; // the current frame after each update
    // Whether IsPlaying still holds after the last update; only the looping modes 4 to 7 expect it
    // to.
    bool playingAtEnd;
};

void PrintTo(const ModeCase& c, std::ostream* out)
{
    *out << c.title;
}

class StripPlaybackTest : public ::testing::TestWithParam<ModeCase> {};

// For OnceForward the first update shows frame 0 while starting the clock, then 1, 2 and 3 follow,
// and the next step ends playback on frame 0, which stays shown. The backward ping-pong case runs
// from 3 down to 0 and back up to 3 before it too ends on 0.
TEST_P(StripPlaybackTest, EachModeStepsThroughItsFrames)
{
    // Ten frames a second, so each 0.1 s update below moves exactly one frame once the clock has
    // started.
    StripFrames frames = FourFrames();
    frames.SetMode(GetParam().mode);
    std::vector<int> shown;
    // One update per expected frame, so the length of each list sets how long the case runs.
    for (size_t i = 0; i < GetParam().shown.size(); ++i) {
        frames.Update(0.1f);
        shown.push_back(frames.GetCurrentFrame());
    }
    EXPECT_EQ(shown, GetParam().shown);
    EXPECT_EQ(frames.IsPlaying(), GetParam().playingAtEnd);
}

// The first update after a (re)start only starts the clock.
INSTANTIATE_TEST_SUITE_P(Modes, StripPlaybackTest,
    ::testing::Values(ModeCase { "OnceForwardEndsOnTheFirst", 0, { 0, 1, 2, 3, 0, 0 }, false },
        ModeCase { "OnceBackwardEndsOnTheFirst", 1, { 3, 2, 1, 0, 0, 0 }, false },
        ModeCase { "PingPongStopsBackBelowTheFirst", 2, { 0, 1, 2, 3, 2, 1, 0, 0 }, false },
        ModeCase { "BackwardPingPongBouncesOnceThenStops", 3, { 3, 2, 1, 0, 1, 2, 3, 0 }, false },
        ModeCase { "LoopForward", 4, { 0, 1, 2, 3, 0, 1, 2, 3, 0 }, true },
        ModeCase { "LoopBackward", 5, { 3, 2, 1, 0, 3, 2, 1, 0, 3 }, true },
        ModeCase { "PingPongLoop", 6, { 0, 1, 2, 3, 2, 1, 0, 1, 2 }, true },
        ModeCase { "BackwardPingPongLoop", 7, { 3, 2, 1, 0, 1, 2, 3, 2, 1 }, true }),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.title); });

TEST(StripFramesTest, ALoopBetweenFirstAndLastStaysBetweenThem)
{
    // Only frames 1 to 3 of the six play: the first update starts the clock on frame 1, and each
    // later one steps, wrapping from 3 back to 1.
    StripFrames frames = Read(R"(<animation><frames width="64" height="64" count="6" last="3" first="1"/>
                                   <playback fps="10" loop="true"/></animation>)");
    ASSERT_TRUE(frames.Attach("strip", 384, 64, 512, 64));
    std::vector<int> shown;
    for (int i = 0; i < 6; ++i) {
        frames.Update(0.1f);
        shown.push_back(frames.GetCurrentFrame());
    }
    EXPECT_EQ(shown, (std::vector<int> { 1, 2, 3, 1, 2, 3 }));
}

TEST(StripFramesTest, SeveralFramesPassInOneLongUpdate)
{
    // At 4 frames a second a frame lasts 0.25 s.
    StripFrames frames = FourFrames("<playback fps=\"4\" loop=\"true\"/>");
    frames.Update(0.0f);
    // With the clock started, 0.6 s holds two whole frames, moving from 0 to 2 and leaving 0.1 s
    // over.
    frames.Update(0.6f);
    EXPECT_EQ(frames.GetCurrentFrame(), 2);
    frames.Update(0.15f); // with the time left over, one more frame
    EXPECT_EQ(frames.GetCurrentFrame(), 3);
}

TEST(StripFramesTest, PlayAndSetModeChooseTheirStartingFrames)
{
    // The mode set, the frame expected right after SetMode, and the frame expected right after
    // Play(true) following two frames of playback.
    struct Case {
        int mode;
        int afterSetMode;
        int afterPlay;
    };
    // Forward modes 0 and 4 start on frame 0 and are back on it after Play; backward modes 1, 5
    // and 7 start on the last frame, 3, and expect frame 2 after Play.
    for (const Case& c : { Case { 0, 0, 0 }, Case { 4, 0, 0 }, Case { 1, 3, 2 }, Case { 5, 3, 2 }, Case { 7, 3, 2 } }) {
        StripFrames frames = FourFrames();
        frames.SetMode(c.mode);
        EXPECT_EQ(frames.GetCurrentFrame(), c.afterSetMode) << "mode " << c.mode;
        frames.Update(0.0f);
        frames.Update(0.2f); // two frames off the starting frame
        frames.Play(true);
        EXPECT_EQ(frames.GetCurrentFrame(), c.afterPlay) << "mode " << c.mode;
        // The step is -1 whenever the backward bit is in the mode and +1 otherwise.
        EXPECT_EQ(frames.GetStep(), c.mode & StripFrames::Backward ? -1 : 1) << "mode " << c.mode;
        // A restart ignores the time of the first update.
        frames.Update(5.0f);
        EXPECT_EQ(frames.GetCurrentFrame(), c.afterPlay) << "mode " << c.mode;
    }
}

TEST(StripFramesTest, AStoppedStripDoesNotMove)
{
    StripFrames frames = FourFrames("<playback fps=\"10\" loop=\"true\"/>");
    // Stopped before any update, the strip keeps frame 0 however much time passes.
    frames.Play(false);
    for (int i = 0; i < 5; ++i) {
        frames.Update(0.1f);
    }
    EXPECT_EQ(frames.GetCurrentFrame(), 0);
    EXPECT_FALSE(frames.IsPlaying());
}

TEST(StripFramesTest, AStripWithoutAFrameRateDoesNotAdvance)
{
    // A missing, zero, negative or unparsable fps leaves no frame time: even 1000 s updates keep
    // frame 0, yet the strip still counts as playing.
    for (const char* playback : { "<playback loop=\"true\"/>", "<playback fps=\"0\" loop=\"true\"/>",
             "<playback fps=\"-5\" loop=\"true\"/>", "<playback fps=\"fast\"/>" }) {
        StripFrames frames = FourFrames(playback);
        for (int i = 0; i < 4; ++i) {
            frames.Update(1000.0f);
        }
        EXPECT_EQ(frames.GetCurrentFrame(), 0) << playback;
        EXPECT_TRUE(frames.IsPlaying()) << playback;
    }
}

TEST(StripFramesTest, AFrameTimeTooSmallForTheClockStillEndsTheUpdate)
{
    // At 1e30 frames a second a frame lasts about 1e-30 s; the test reaches its end only if Update
    // returns for a 0.1 s step, and playback must still be running afterwards.
    StripFrames frames = FourFrames("<playback fps=\"1e30\" loop=\"true\"/>");
    frames.Update(0.0f);
    frames.Update(0.1f);
    EXPECT_TRUE(frames.IsPlaying());
}

TEST(StripFramesTest, FirstAndLastOutsideTheFramesFallBack)
{
    struct Case {
        int n;
        int first;
        int last;
    };
    // Each n is set as both first and last of four frames: -1 and 4 lie outside 0 to 3, so first
    // falls back to 0 and last to the final frame, 3; 0, 2 and 3 are kept as given.
    for (const Case& c : { Case { -1, 0, 3 }, Case { 4, 0, 3 }, Case { 2, 2, 2 }, Case { 0, 0, 0 }, Case { 3, 3, 3 } }) {
        StripFrames frames = FourFrames();
        frames.SetFirst(c.n);
        frames.SetLast(c.n);
        EXPECT_EQ(frames.GetFirst(), c.first) << c.n;
        EXPECT_EQ(frames.GetLast(), c.last) << c.n;
    }
}

// The children follow a fixed frames element of four 8x8 frames with last 3; no Attach is made, so
// every expected value comes from ReadXml alone.
struct ReadCase {
    const char* title;
    const char* children;
    int mode;
    bool playing;
    float secondsPerFrame;
    int first;
    int last;
};

void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << c.title;
}

class StripReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(StripReadTest, FramesAndPlaybackComeFromTheirElements)
{
    const ReadCase& c = GetParam();
    StripFrames frames = Read(std::string("<animation><frames width=\"8\" height=\"8\" count=\"4\" last=\"3\"/>")
        + c.children + "</animation>");
    EXPECT_EQ(frames.GetMode(), c.mode);
    EXPECT_EQ(frames.IsPlaying(), c.playing);
    // Seconds per frame is 1/fps, so fps 20 gives 0.05, and without fps it stays 0.
    EXPECT_FLOAT_EQ(frames.GetSecondsPerFrame(), c.secondsPerFrame);
    EXPECT_EQ(frames.GetFirst(), c.first);
    EXPECT_EQ(frames.GetLast(), c.last);
}

// A second frames element in the children sets only what it holds: an empty one leaves last at 3,
// while first 4 and last 9, both beyond count 4, fall back to 0 and 3. Boolean attributes accept
// "1" and "0" as well as true and false, and unknown children such as sound are skipped.
INSTANTIATE_TEST_SUITE_P(Elements, StripReadTest,
    ::testing::Values(ReadCase { "Defaults", "", 0, true, 0.0f, 0, 3 },
        ReadCase { "Loop", R"(<playback loop="true"/>)", 4, true, 0.0f, 0, 3 },
        ReadCase { "LoopOne", R"(<playback loop="1"/>)", 4, true, 0.0f, 0, 3 },
        ReadCase { "NoLoop", R"(<playback loop="false"/>)", 0, true, 0.0f, 0, 3 },
        ReadCase { "Backward", R"(<playback forward="false"/>)", 1, true, 0.0f, 0, 3 },
        ReadCase { "Forward", R"(<playback forward="true"/>)", 0, true, 0.0f, 0, 3 },
        ReadCase { "PingPong", R"(<playback pingpong="true"/>)", 2, true, 0.0f, 0, 3 },
        ReadCase { "Everything", R"(<playback play="false" loop="true" forward="0" pingpong="1" fps="20"/>)", 7, false,
            0.05f, 0, 3 },
        ReadCase { "NotPlaying", R"(<playback play="false"/>)", 0, false, 0.0f, 0, 3 },
        // "last" is read before "first", each against the count.
        ReadCase { "FirstAndLast", R"(<frames first="1" last="2"/>)", 0, true, 0.0f, 1, 2 },
        ReadCase { "FirstBeyondTheCount", R"(<frames first="4" last="9"/>)", 0, true, 0.0f, 0, 3 },
        ReadCase { "OtherChildrenIgnored", R"(<sound loop="true"/><frames/>)", 0, true, 0.0f, 0, 3 }),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.title); });

// Attach gets a picture height equal to the texture height, so only the widths and the texture
// size vary; problem is the exact reason expected in the log.
struct RejectCase {
    const char* title;
    const char* frames;
    int pictureWidth;
    int textureWidth;
    int textureHeight;
    const char* problem; // null: accepted
};

void PrintTo(const RejectCase& c, std::ostream* out)
{
    *out << c.title;
}

class StripRejectTest : public ::testing::TestWithParam<RejectCase> {};

TEST_P(StripRejectTest, FramesThatCannotBeShownAreRefusedAndLogged)
{
    const RejectCase& c = GetParam();
    // The lines Attach logs are read back through log.Take(); the accepted case expects none.
    LogLines log;
    StripFrames frames = Read(std::string("<animation>") + c.frames + "<playback fps=\"10\" loop=\"true\"/></animation>");
    const bool attached = frames.Attach("chip", c.pictureWidth, c.textureHeight, c.textureWidth, c.textureHeight);
    const std::vector<std::string> lines = log.Take();
    if (c.problem == nullptr) {
        EXPECT_TRUE(attached);
        EXPECT_TRUE(lines.empty());
        return;
    }
    EXPECT_FALSE(attached);
    // Exactly one line is expected, naming the resource in quotes and then the reason.
    EXPECT_EQ(lines, std::vector<std::string> { std::string("Animation skipped : \"chip\": ") + c.problem });
    // Nothing is computed from such frames, whatever is asked of them.
    frames.SetFrame(3);
    frames.SetMode(StripFrames::Backward);
    frames.Play(true);
    frames.Update(0.0f);
    frames.Update(1.0f);
    // Any shown frame has a right edge above 0, so a U1 still at 0 shows that no coordinates were
    // set.
    EXPECT_FLOAT_EQ(frames.GetU1(), 0.0f);
}

// Without a frames element, width, height and count are not above 0, so that case fails the same
// check as explicit zeros. A 48-point picture cannot hold one 64-point frame even though its
// texture is 64 wide. A 0x0 texture also makes the picture height 0 here.
INSTANTIATE_TEST_SUITE_P(Frames, StripRejectTest,
    ::testing::Values(RejectCase { "Good", R"(<frames width="64" height="64" count="4" last="3"/>)", 256, 256, 64, nullptr },
        RejectCase { "NoFramesElement", "", 256, 256, 64, "its frame width, height and count must be above 0" },
        RejectCase { "ZeroWidth", R"(<frames width="0" height="64" count="4"/>)", 256, 256, 64,
            "its frame width, height and count must be above 0" },
        RejectCase { "NegativeHeight", R"(<frames width="64" height="-1" count="4"/>)", 256, 256, 64,
            "its frame width, height and count must be above 0" },
        RejectCase { "ZeroCount", R"(<frames width="64" height="64" count="0" last="0"/>)", 256, 256, 64,
            "its frame width, height and count must be above 0" },
        RejectCase { "NegativeCount", R"(<frames width="64" height="64" count="-3"/>)", 256, 256, 64,
            "its frame width, height and count must be above 0" },
        RejectCase { "PictureNarrowerThanAFrame", R"(<frames width="64" height="64" count="4"/>)", 48, 64, 64,
            "its picture is narrower than one frame" },
        RejectCase { "TextureWithoutSize", R"(<frames width="64" height="64" count="4"/>)", 256, 0, 0,
            "its texture has no size" }),
    [](const ::testing::TestParamInfo<RejectCase>& info) { return std::string(info.param.title); });

} // namespace
