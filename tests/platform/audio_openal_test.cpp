#include "platform/audio_openal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "tests/platform/audio_test_files.h"
#include "tests/support/temp_folder.h"

namespace {

using AudioTestFiles::Container;
using AudioTestFiles::Peak;
using AudioTestFiles::ToneLevel;
using Platform::AudioHandle;
using Platform::OpenAlAudioOutput;
namespace AudioError = Platform::AudioError;

constexpr int kRate = 44100;

// A loopback output, opened, with a folder of test sounds:
// "beep.wav" 1000 Hz for 0.3 s; "steps.wav" 440 Hz for 0.5 s then 880 Hz for
// 0.5 s; "short.ogg" 440 Hz for 0.25 s.
class OpenAlAudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = temp.Path() + "/";
        ASSERT_TRUE(AudioTestFiles::WriteTones(folder + "beep.wav", Container::Wav, { { 1000, 0.3 } }));
        ASSERT_TRUE(
            AudioTestFiles::WriteTones(folder + "steps.wav", Container::Wav, { { 440, 0.5 }, { 880, 0.5 } }));
        ASSERT_TRUE(AudioTestFiles::WriteTones(folder + "short.ogg", Container::Ogg, { { 440, 0.25 } }));
        ASSERT_TRUE(out.Init(kRate));
    }

    std::vector<float> Render(double seconds)
    {
        std::vector<float> frames(static_cast<size_t>(seconds * kRate) * 2);
        EXPECT_TRUE(out.RenderLoopback(frames.data(), static_cast<int>(frames.size() / 2)));
        return frames;
    }

    // The level of a tone over the whole rendering, in both channels.
    static double Level(const std::vector<float>& frames, double hz, double from = 0.0, double to = 10.0)
    {
        return ToneLevel(frames, kRate, 0, hz, from, to) + ToneLevel(frames, kRate, 1, hz, from, to);
    }

    TempFolder temp;
    std::string folder;
    OpenAlAudioOutput out { OpenAlAudioOutput::Mode::Loopback };
};

struct Range {
    double low, high;
};

struct PlayCase {
    const char* name;
    int frequency;
    int volume;
    int pan;
    double hz; // the tone that must sound
    // Its level in each channel, against a centred playback at full volume.
    // A side panned fully gets more than the centre (the mixer keeps the
    // power constant), the other side nothing.
    Range left;
    Range right;
};

TEST_F(OpenAlAudioTest, ASamplePlaysAtItsFrequencyVolumeAndPan)
{
    const PlayCase cases[] = {
        { "own values", -1, -1, -101, 1000, { 1.0, 1.0 }, { 0.95, 1.05 } },
        { "full left", -1, 100, -100, 1000, { 1.2, 2.0 }, { 0.0, 0.05 } },
        { "full right", -1, 100, 100, 1000, { 0.0, 0.05 }, { 1.2, 2.0 } },
        { "half volume", -1, 50, 0, 1000, { 0.4, 0.6 }, { 0.4, 0.6 } },
        { "silent", -1, 0, 0, 1000, { 0.0, 0.01 }, { 0.0, 0.01 } },
        { "louder than full is full", -1, 250, 0, 1000, { 0.9, 1.1 }, { 0.9, 1.1 } },
        { "an octave up", 2 * kRate, 100, 0, 2000, { 0.85, 1.15 }, { 0.85, 1.15 } },
    };
    const AudioHandle beep = out.SampleLoad(folder + "beep.wav", 1);
    ASSERT_NE(beep, 0u);
    EXPECT_EQ(out.SampleFrequency(beep), kRate);

    double reference = 0.0;
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(out.SamplePlay(beep, c.frequency, c.volume, c.pan), 0u);
        const std::vector<float> frames = Render(0.1);
        const double left = ToneLevel(frames, kRate, 0, c.hz, 0.0, 0.1);
        const double right = ToneLevel(frames, kRate, 1, c.hz, 0.0, 0.1);
        if (reference == 0.0) {
            reference = left;
            ASSERT_GT(reference, 0.1);
        }
        EXPECT_GE(left / reference, c.left.low);
        EXPECT_LE(left / reference, c.left.high);
        EXPECT_GE(right / reference, c.right.low);
        EXPECT_LE(right / reference, c.right.high);
        if (c.hz != 1000) {
            EXPECT_LT(Level(frames, 1000), 0.05 * reference);
        }
        Render(0.4); // let it end
    }
}

TEST_F(OpenAlAudioTest, AStereoSampleIsPannedAsABalance)
{
    ASSERT_TRUE(
        AudioTestFiles::WriteTones(folder + "stereo.wav", Container::Wav, { { 1000, 0.2 } }, kRate, 2));
    const AudioHandle stereo = out.SampleLoad(folder + "stereo.wav", 1);
    ASSERT_NE(stereo, 0u);
    for (int pan : { -100, 100 }) {
        SCOPED_TRACE(pan);
        ASSERT_NE(out.SamplePlay(stereo, -1, 100, pan), 0u);
        const std::vector<float> frames = Render(0.1);
        const double left = ToneLevel(frames, kRate, 0, 1000, 0.0, 0.1);
        const double right = ToneLevel(frames, kRate, 1, 1000, 0.0, 0.1);
        const double near = pan < 0 ? left : right;
        const double far = pan < 0 ? right : left;
        EXPECT_GT(near, 0.1);
        EXPECT_LT(far, 0.1 * near);
        Render(0.2);
    }
}

TEST_F(OpenAlAudioTest, PlaybacksBeyondTheMaximumAreRefusedUntilOneEnds)
{
    const AudioHandle beep = out.SampleLoad(folder + "beep.wav", 2);
    const AudioHandle first = out.SamplePlay(beep, -1, 100, 0);
    const AudioHandle second = out.SamplePlay(beep, -1, 100, 0);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(out.SamplePlay(beep, -1, 100, 0), 0u);
    EXPECT_EQ(out.ErrorCode(), AudioError::NoChannel);

    Render(0.35);
    EXPECT_NE(out.SamplePlay(beep, -1, 100, 0), 0u);
    EXPECT_EQ(out.ErrorCode(), AudioError::Ok);
}

// Samples loaded from one file play it from one decoded copy, each with its
// own maximum of playbacks; the copy stays while a sample of it is left, and
// a file loaded again after the last one went is decoded anew.
TEST_F(OpenAlAudioTest, SamplesOfOneFileShareItsSoundWhileOneOfThemIsLeft)
{
    // One freed before any of them played leaves the other its sound (the
    // file loaded next must not take its place).
    const AudioHandle gone = out.SampleLoad(folder + "beep.wav", 1);
    const AudioHandle once = out.SampleLoad(folder + "beep.wav", 1);
    EXPECT_TRUE(out.SampleFree(gone));
    const AudioHandle steps = out.SampleLoad(folder + "steps.wav", 1);
    ASSERT_NE(steps, 0u);
    const AudioHandle twice = out.SampleLoad(folder + "beep.wav", 2);
    ASSERT_NE(once, 0u);
    ASSERT_NE(twice, 0u);
    EXPECT_NE(once, twice);
    EXPECT_EQ(out.SampleFrequency(twice), out.SampleFrequency(once));
    EXPECT_NE(out.SamplePlay(once, -1, 100, 0), 0u);
    EXPECT_GT(Level(Render(0.1), 1000), 0.1);
    EXPECT_EQ(out.SamplePlay(once, -1, 100, 0), 0u);
    EXPECT_NE(out.SamplePlay(twice, -1, 100, 0), 0u);
    EXPECT_NE(out.SamplePlay(twice, -1, 100, 0), 0u);
    EXPECT_EQ(out.SamplePlay(twice, -1, 100, 0), 0u);
    Render(0.35);

    // Freeing one ends its playbacks only; the other still sounds, and
    // sounds again once nothing plays the file.
    ASSERT_NE(out.SamplePlay(once, -1, 100, 0), 0u);
    ASSERT_NE(out.SamplePlay(twice, -1, 100, 0), 0u);
    EXPECT_TRUE(out.SampleFree(once));
    EXPECT_GT(Level(Render(0.2), 1000), 0.1);
    Render(0.2);
    EXPECT_LT(Peak(Render(0.1), kRate, 0.0, 0.1), 1e-4);
    ASSERT_NE(out.SamplePlay(twice, -1, 100, 0), 0u);
    EXPECT_GT(Level(Render(0.2), 1000), 0.1);

    EXPECT_TRUE(out.SampleFree(twice));
    EXPECT_LT(Peak(Render(0.1), kRate, 0.0, 0.1), 1e-4);
    const AudioHandle again = out.SampleLoad(folder + "beep.wav", 1);
    ASSERT_NE(again, 0u);
    ASSERT_NE(out.SamplePlay(again, -1, 100, 0), 0u);
    EXPECT_GT(Level(Render(0.2), 1000), 0.1);
}

TEST_F(OpenAlAudioTest, AStaleHandleTouchesNothing)
{
    const AudioHandle beep = out.SampleLoad(folder + "beep.wav", 1);
    const AudioHandle old = out.SamplePlay(beep, -1, 100, 0);
    ASSERT_NE(old, 0u);
    EXPECT_TRUE(out.ChannelStop(old));
    EXPECT_FALSE(out.ChannelStop(old));
    EXPECT_EQ(out.ErrorCode(), AudioError::Handle);

    // The new playback takes the old one's place but not its handle.
    const AudioHandle current = out.SamplePlay(beep, -1, 100, 0);
    ASSERT_NE(current, 0u);
    EXPECT_NE(current, old);
    EXPECT_FALSE(out.ChannelSetAttributes(old, -1, 0, -101));
    EXPECT_GT(Level(Render(0.1), 1000), 0.1);

    // Freeing the device kills every handle, also after it opens again.
    const AudioHandle stream = out.StreamCreateFile(folder + "short.ogg", true);
    ASSERT_TRUE(out.Free());
    ASSERT_TRUE(out.Init(kRate));
    const AudioHandle fresh = out.SampleLoad(folder + "beep.wav", 1);
    ASSERT_NE(fresh, 0u);
    EXPECT_NE(fresh, beep);
    EXPECT_EQ(out.SamplePlay(beep, -1, 100, 0), 0u);
    EXPECT_EQ(out.SampleFrequency(beep), 0);
    EXPECT_FALSE(out.StreamPlay(stream, true, true));
    EXPECT_FALSE(out.SampleFree(beep));
    EXPECT_FALSE(out.StreamFree(stream));
    EXPECT_LT(Peak(Render(0.1), kRate, 0.0, 0.1), 1e-4);
}

TEST_F(OpenAlAudioTest, FreeHandlesEndsEverySoundButKeepsTheDevice)
{
    const AudioHandle beep = out.SampleLoad(folder + "beep.wav", 1);
    const AudioHandle channel = out.SamplePlay(beep, -1, 100, 0);
    const AudioHandle stream = out.StreamCreateFile(folder + "short.ogg", true);
    ASSERT_NE(channel, 0u);
    ASSERT_TRUE(out.StreamPlay(stream, true, true));

    ASSERT_TRUE(out.FreeHandles());
    EXPECT_EQ(out.ErrorCode(), AudioError::Ok);
    EXPECT_LT(Peak(Render(0.2), kRate, 0.0, 0.2), 1e-4);
    EXPECT_EQ(out.SamplePlay(beep, -1, 100, 0), 0u);
    EXPECT_FALSE(out.ChannelStop(channel));
    EXPECT_FALSE(out.StreamPlay(stream, true, true));
    EXPECT_FALSE(out.SampleFree(beep));
    EXPECT_FALSE(out.StreamFree(stream));

    // The same device plays what is loaded next, with no new opening.
    EXPECT_FALSE(out.Init(kRate));
    EXPECT_EQ(out.ErrorCode(), AudioError::Already);
    const AudioHandle again = out.SampleLoad(folder + "beep.wav", 1);
    ASSERT_NE(again, 0u);
    EXPECT_NE(again, beep);
    ASSERT_NE(out.SamplePlay(again, -1, 100, 0), 0u);
    EXPECT_GT(Level(Render(0.2), 1000), 0.1);

    // A closed device has nothing to keep: the caller must open one.
    ASSERT_TRUE(out.Free());
    EXPECT_FALSE(out.FreeHandles());
    EXPECT_EQ(out.ErrorCode(), AudioError::NotInitialised);
}

TEST_F(OpenAlAudioTest, FailuresLeaveTheirCodeAndSuccessClearsIt)
{
    std::ofstream(folder + "text.wav") << "not a sound";
    ASSERT_TRUE(
        AudioTestFiles::WriteTones(folder + "surround.wav", Container::Wav, { { 500, 0.1 } }, kRate, 3));
    const AudioHandle stream = out.StreamCreateFile(folder + "short.ogg", false);
    // Each call returns whether it succeeded.
    struct Case {
        const char* name;
        std::function<bool()> call;
        int code;
    };
    const Case cases[] = {
        { "missing file", [&] { return out.SampleLoad(folder + "missing.wav", 1) != 0; },
            AudioError::FileOpen },
        { "not a sound file", [&] { return out.SampleLoad(folder + "text.wav", 1) != 0; },
            AudioError::FileOpen },
        { "more than two channels", [&] { return out.SampleLoad(folder + "surround.wav", 1) != 0; },
            AudioError::Format },
        { "no playback allowed", [&] { return out.SampleLoad(folder + "beep.wav", 0) != 0; },
            AudioError::IllegalParameter },
        { "loads", [&] { return out.SampleLoad(folder + "beep.wav", 1) != 0; }, AudioError::Ok },
        { "missing stream", [&] { return out.StreamCreateFile(folder + "missing.ogg", true) != 0; },
            AudioError::FileOpen },
        { "no handle", [&] { return out.SamplePlay(0, -1, 100, 0) != 0; }, AudioError::Handle },
        { "a stream is not a sample", [&] { return out.SamplePlay(stream, -1, 100, 0) != 0; },
            AudioError::Handle },
        { "a stream is a channel", [&] { return out.ChannelSetAttributes(stream, -1, 10, 0); },
            AudioError::Ok },
        { "opened twice", [&] { return out.Init(kRate); }, AudioError::Already },
        { "freed", [&] { return out.Free(); }, AudioError::Ok },
        { "freed twice", [&] { return out.Free(); }, AudioError::NotInitialised },
        { "load without a device", [&] { return out.SampleLoad(folder + "beep.wav", 1) != 0; },
            AudioError::NotInitialised },
        { "no device to start", [&] { return out.Start(); }, AudioError::NotInitialised },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), c.code == AudioError::Ok) << c.name;
        EXPECT_EQ(out.ErrorCode(), c.code) << c.name;
    }
}

TEST_F(OpenAlAudioTest, PauseHoldsTheOutputUntilStart)
{
    const AudioHandle beep = out.SampleLoad(folder + "beep.wav", 1);
    ASSERT_NE(out.SamplePlay(beep, -1, 100, 0), 0u);
    ASSERT_TRUE(out.Pause());
    EXPECT_LT(Peak(Render(0.5), kRate, 0.0, 0.5), 1e-4);
    // Nothing was lost while held: the whole beep still sounds.
    ASSERT_TRUE(out.Start());
    const std::vector<float> frames = Render(0.4);
    EXPECT_GT(Level(frames, 1000, 0.2, 0.28), 0.1);
    EXPECT_LT(Peak(frames, kRate, 0.32, 0.4), 1e-3);
}

TEST_F(OpenAlAudioTest, AStreamContinuesWhereItStoppedOrStartsAgain)
{
    const AudioHandle steps = out.StreamCreateFile(folder + "steps.wav", false);
    ASSERT_NE(steps, 0u);
    ASSERT_TRUE(out.StreamPlay(steps, true, false));
    std::vector<float> frames = Render(0.7);
    EXPECT_GT(Level(frames, 440, 0.1, 0.4), 0.1);
    EXPECT_GT(Level(frames, 880, 0.55, 0.7), 0.1);

    ASSERT_TRUE(out.ChannelStop(steps));
    EXPECT_LT(Peak(Render(0.2), kRate, 0.0, 0.2), 1e-3);

    // Continue: the second tone, where it was stopped.
    ASSERT_TRUE(out.StreamPlay(steps, false, false));
    frames = Render(0.1);
    EXPECT_GT(Level(frames, 880), 0.1);
    EXPECT_LT(Level(frames, 440), 0.02);

    // Restart: the first tone again.
    ASSERT_TRUE(out.StreamPlay(steps, true, false));
    frames = Render(0.1);
    EXPECT_GT(Level(frames, 440), 0.1);
    EXPECT_LT(Level(frames, 880), 0.02);

    // A stream that ran to its end has nothing to continue: it starts anew.
    Render(1.0);
    ASSERT_TRUE(out.StreamPlay(steps, false, false));
    EXPECT_GT(Level(Render(0.1), 440), 0.1);

    // Continuing a stream that plays changes nothing: 0.45 s in, it goes on
    // into the second tone.
    Render(0.35);
    ASSERT_TRUE(out.StreamPlay(steps, false, false));
    frames = Render(0.1);
    EXPECT_GT(Level(frames, 880, 0.06, 0.1), 0.1);
    EXPECT_LT(Level(frames, 440, 0.06, 0.1), 0.02);
}

TEST_F(OpenAlAudioTest, OnlyALoopingStreamGoesOnPastItsEnd)
{
    for (bool loop : { true, false }) {
        SCOPED_TRACE(loop ? "looping" : "once");
        const AudioHandle stream = out.StreamCreateFile(folder + "short.ogg", !loop);
        ASSERT_NE(stream, 0u);
        // The flag of the play call holds over that of the creation.
        ASSERT_TRUE(out.StreamPlay(stream, true, loop));
        const std::vector<float> frames = Render(1.2);
        EXPECT_GT(Level(frames, 440, 0.05, 0.2), 0.1);
        if (loop) {
            EXPECT_GT(Level(frames, 440, 0.5, 1.2), 0.1);
        } else {
            EXPECT_LT(Peak(frames, kRate, 0.4, 1.2), 1e-3);
        }
        EXPECT_TRUE(out.StreamFree(stream));
        EXPECT_FALSE(out.ChannelStop(stream));
    }
}

TEST_F(OpenAlAudioTest, StreamAttributesHoldAcrossStopAndPlay)
{
    const AudioHandle stream = out.StreamCreateFile(folder + "short.ogg", true);
    ASSERT_TRUE(out.ChannelSetAttributes(stream, -1, 50, 100));
    ASSERT_TRUE(out.StreamPlay(stream, true, true));
    std::vector<float> frames = Render(0.2);
    const double right = ToneLevel(frames, kRate, 1, 440, 0.05, 0.2);
    EXPECT_GT(right, 0.1);
    EXPECT_LT(ToneLevel(frames, kRate, 0, 440, 0.05, 0.2), 0.1 * right);

    ASSERT_TRUE(out.ChannelStop(stream));
    ASSERT_TRUE(out.ChannelSetAttributes(stream, -1, 0, -101));
    ASSERT_TRUE(out.StreamPlay(stream, false, true));
    EXPECT_LT(Peak(Render(0.2), kRate, 0.0, 0.2), 1e-4);
}

// The real device path, on OpenAL Soft's null output (the test main picks
// it): the device opens, the feeder thread runs beside the calls, and the
// device closes again.
TEST(OpenAlDeviceTest, RunsOnTheNullOutput)
{
    const TempFolder temp;
    const std::string folder = temp.Path() + "/";
    ASSERT_TRUE(AudioTestFiles::WriteTones(folder + "tone.ogg", Container::Ogg, { { 440, 0.1 } }));
    OpenAlAudioOutput out;
    EXPECT_FALSE(out.DeviceDescription().empty());
    ASSERT_TRUE(out.Init(kRate));
    const AudioHandle stream = out.StreamCreateFile(folder + "tone.ogg", true);
    const AudioHandle sample = out.SampleLoad(folder + "tone.ogg", 4);
    ASSERT_NE(stream, 0u);
    ASSERT_NE(sample, 0u);
    EXPECT_TRUE(out.StreamPlay(stream, true, true));
    EXPECT_NE(out.SamplePlay(sample, -1, 100, 0), 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_TRUE(out.Pause());
    EXPECT_TRUE(out.Start());
    EXPECT_TRUE(out.Stop());
    // A device that is still there is kept, and its feeder goes on.
    EXPECT_TRUE(out.FreeHandles());
    const AudioHandle next = out.StreamCreateFile(folder + "tone.ogg", true);
    ASSERT_NE(next, 0u);
    EXPECT_NE(next, stream);
    EXPECT_TRUE(out.StreamPlay(next, true, true));
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_TRUE(out.Free());
}

} // namespace
