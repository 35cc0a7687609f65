#include "match3/music_volume_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/sound/sound_system.h"
#include "gui/controller_manager.h"
#include "gui/debug_values.h"
#include "state/game_info.h"

namespace {

const std::string kTrack = "DipTrack";

// The tracks live in the game's sound system, which plays nothing here:
// a track "plays" when its flag says so, and the controller's volumes show
// in the track's volume (while it plays) and its scale (always).
class MusicVolumeControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedMusicVolume = gameInfo.getMusicVolume();
        gameInfo.setMusicVolume(80);
        debugValues.clear();
        // All tracks are added before any test holds a reference to one:
        // adding a track may move the others.
        for (const char* name : { kTrack.c_str(), "SharedTrack", "LongDipTrack", "ShortDipTrack" }) {
            if (Sound::g_soundSystem.FindTrack(name) == nullptr) {
                Sound::g_soundSystem.AddTrack(name, "Common", std::string(name) + ".ogg", false, true, false, 1.0f);
            }
        }
    }

    void TearDown() override
    {
        // The test's kernel deletes what it still holds.
        kernel.Flush();
        for (IController* controller : kernel.GetActiveControllers()) {
            controller->killed = true;
        }
        kernel.Update(0.0f);
        for (const std::string& name : m_tracks) {
            Sound::g_soundSystem.FindTrack(name)->playing = false;
        }
        gameInfo.setMusicVolume(m_savedMusicVolume);
        debugValues.clear();
    }

    // A music track, playing or not, whose volume reads -1 until a
    // controller sets one.
    Sound::SoundTrack& Track(const std::string& name, bool playing = true)
    {
        m_tracks.push_back(name);
        Sound::SoundTrack& track = *Sound::g_soundSystem.FindTrack(name);
        track.playing = playing;
        track.volume = -1;
        track.scale = -1.0f;
        return track;
    }

    // The scale that SetMusicTrackVolume leaves for a volume.
    static float ScaleOf(int volume)
    {
        return static_cast<float>(volume) / static_cast<float>(Sound::g_soundSystem.GetMusicVolume());
    }

    void Start(IController* controller)
    {
        kernel.addController(controller);
        kernel.Flush();
    }

    Core::ControllerManager kernel;

private:
    int m_savedMusicVolume = 0;
    std::vector<std::string> m_tracks;
};

TEST_F(MusicVolumeControllerTest, FiveSecondDipIsSilentFrom054To446AndEndsNearTheEndVolume)
{
    Sound::SoundTrack& track = Track(kTrack);
    Start(new MusicVolumeController(kTrack, 5.0f, -2.0f, 1.0f));
    EXPECT_EQ(track.volume, 80) << "the first update gives the end factor at once";

    // Each kernel update makes two passes: 0.01 s of the dip per frame.
    const float frame = 0.005f;
    int lastVolume = -1;
    bool fading = false;
    float finishedAt = -1.0f;
    for (int step = 1; step <= 600 && finishedAt < 0.0f; ++step) {
        kernel.Update(frame);
        const float elapsed = static_cast<float>(step) * 2.0f * frame;
        if (kernel.GetActiveControllers().empty()) {
            finishedAt = elapsed;
            break;
        }
        lastVolume = track.volume;
        if (elapsed < 0.53f || elapsed > 4.47f) {
            EXPECT_GT(track.volume, 0) << "at " << elapsed << " s";
            fading = fading || (track.volume > 0 && track.volume < 80);
        } else if (elapsed > 0.55f && elapsed < 4.45f) {
            EXPECT_EQ(track.volume, 0) << "at " << elapsed << " s";
        }
    }
    EXPECT_TRUE(fading);
    EXPECT_NEAR(finishedAt, 5.0f, 0.015f);
    // No final volume is set: the track keeps the one of the last step.
    EXPECT_GE(lastVolume, 78);
    EXPECT_EQ(track.volume, lastVolume);
}

TEST_F(MusicVolumeControllerTest, VolumeAlongTheCurveClampedAndScaledByTheMusicOption)
{
    struct Case {
        float midFactor;
        float endFactor;
        int musicVolume;
        float at; // progress of a 1 s controller
        int volume;
    };
    const Case cases[] = {
        { -2.0f, 1.0f, 80, 0.0f, 80 },
        { -2.0f, 1.0f, 80, 0.05f, 42 }, // 1 - 3 sin(0.05 pi) = 0.5307
        { -2.0f, 1.0f, 80, 0.5f, 0 }, // far below 0: silence, not a failure
        { 0.2f, 1.0f, 80, 0.5f, 16 }, // a fifth at half time
        { 0.2f, 1.0f, 100, 0.25f, 43 }, // 1 - 0.8 sin(pi / 4) = 0.4343
        { 3.0f, 1.0f, 80, 0.5f, 80 }, // above 1: full volume
        { 0.5f, -1.0f, 80, 0.1f, 0 }, // an end factor below 0 as well
        { -2.0f, 1.0f, 0, 0.0f, 0 }, // music switched off
    };
    for (const Case& c : cases) {
        Sound::SoundTrack& track = Track(kTrack);
        gameInfo.setMusicVolume(c.musicVolume);
        debugValues.clear();
        MusicVolumeController controller(kTrack, 1.0f, c.midFactor, c.endFactor);
        controller.Update(c.at);
        EXPECT_EQ(track.volume, c.volume) << "mid " << c.midFactor << ", end " << c.endFactor << ", at " << c.at;
        // The developer overlay shows the factor that reached the track.
        EXPECT_GE(debugValues[kTrack], 0.0f);
        EXPECT_LE(debugValues[kTrack], 1.0f);
    }

    // The option is read anew at every step.
    Sound::SoundTrack& track = Track(kTrack);
    gameInfo.setMusicVolume(80);
    MusicVolumeController controller(kTrack, 1.0f, 0.2f, 1.0f);
    controller.Update(0.5f);
    EXPECT_EQ(track.volume, 16);
    gameInfo.setMusicVolume(50);
    debugValues.clear();
    controller.Update(0.0f);
    EXPECT_EQ(track.volume, 10);
}

TEST_F(MusicVolumeControllerTest, TheWatchListKeepsTheLowestFactorOfAnUpdate)
{
    struct Case {
        const char* what;
        bool recorded;
        float entry;
        int volume; // -1: left alone
        float entryAfter;
    };
    // At progress 0 the controller asks for its end factor, 1.
    const Case cases[] = {
        { "nothing recorded", false, 0.0f, 80, 1.0f },
        { "a lower factor recorded", true, 0.1f, -1, 0.1f },
        { "an equal factor recorded", true, 1.0f, -1, 1.0f },
        { "a higher factor recorded", true, 2.0f, 80, 1.0f },
    };
    for (const Case& c : cases) {
        Sound::SoundTrack& track = Track(kTrack);
        debugValues.clear();
        if (c.recorded) {
            debugValues[kTrack] = c.entry;
        }
        MusicVolumeController controller(kTrack, 5.0f, -2.0f, 1.0f);
        controller.Update(0.0f);
        EXPECT_EQ(track.volume, c.volume) << c.what;
        EXPECT_FLOAT_EQ(debugValues[kTrack], c.entryAfter) << c.what;
    }
}

TEST_F(MusicVolumeControllerTest, UpdateLeavesTheVolumeOfAStoppedTrackOrPastTheEnd)
{
    Sound::SoundTrack& stopped = Track(kTrack, false);
    MusicVolumeController onStopped(kTrack, 1.0f, 0.2f, 1.0f);
    onStopped.Update(0.5f);
    EXPECT_FLOAT_EQ(stopped.scale, -1.0f);
    EXPECT_TRUE(debugValues.empty());

    Sound::SoundTrack& playing = Track(kTrack);
    MusicVolumeController past(kTrack, 1.0f, 0.2f, 1.0f);
    past.Update(0.5f);
    ASSERT_EQ(playing.volume, 16);
    debugValues.clear();
    past.Update(0.6f);
    EXPECT_EQ(playing.volume, 16);
    EXPECT_TRUE(past.IsFinished());
}

TEST_F(MusicVolumeControllerTest, AStoppedTrackGetsTheEndVolumeAndTheControllerEnds)
{
    // Never playing: deleted at the first pass with the end volume.
    Sound::SoundTrack& silent = Track(kTrack, false);
    Start(new MusicVolumeController(kTrack, 5.0f, -2.0f, 0.5f));
    EXPECT_FLOAT_EQ(silent.scale, -1.0f) << "the first update sets nothing on a stopped track";
    kernel.Update(0.01f);
    EXPECT_TRUE(kernel.GetActiveControllers().empty());
    EXPECT_FLOAT_EQ(silent.scale, ScaleOf(40));

    // Stopped in the middle of the dip: the end volume, not the silence.
    Sound::SoundTrack& track = Track(kTrack);
    Start(new MusicVolumeController(kTrack, 1.0f, -2.0f, 1.0f));
    for (int step = 0; step < 50; ++step) {
        kernel.Update(0.005f);
    }
    ASSERT_EQ(track.volume, 0);
    track.playing = false;
    kernel.Update(0.005f);
    EXPECT_TRUE(kernel.GetActiveControllers().empty());
    EXPECT_FLOAT_EQ(track.scale, ScaleOf(80));
}

TEST_F(MusicVolumeControllerTest, NoDurationEndsAtTheFirstCheckWithTheEndVolume)
{
    for (const float duration : { 0.0f, -1.0f }) {
        Sound::SoundTrack& track = Track(kTrack);
        Start(new MusicVolumeController(kTrack, duration, -2.0f, 0.5f));
        kernel.Update(0.01f);
        EXPECT_TRUE(kernel.GetActiveControllers().empty()) << duration;
        EXPECT_EQ(track.volume, 40) << duration;
    }
}

TEST_F(MusicVolumeControllerTest, TwoControllersOnOneTrackTheLowerFactorWins)
{
    // The shared track carries a long shallow dip and a short deep one; each
    // reference track carries one of them alone. Within an update the shared
    // track must get the lower of the two, and the long dip alone once the
    // short one has ended.
    Sound::SoundTrack& shared = Track("SharedTrack");
    Sound::SoundTrack& longAlone = Track("LongDipTrack");
    Sound::SoundTrack& shortAlone = Track("ShortDipTrack");
    kernel.addController(new MusicVolumeController("SharedTrack", 5.0f, 0.5f, 1.0f));
    kernel.addController(new MusicVolumeController("SharedTrack", 2.0f, -1.0f, 1.0f));
    kernel.addController(new MusicVolumeController("LongDipTrack", 5.0f, 0.5f, 1.0f));
    kernel.addController(new MusicVolumeController("ShortDipTrack", 2.0f, -1.0f, 1.0f));
    kernel.Flush();

    bool shortWon = false;
    bool longWon = false;
    const float frame = 0.005f;
    for (int step = 1; step <= 490; ++step) {
        kernel.Update(frame);
        const float elapsed = static_cast<float>(step) * 2.0f * frame;
        if (elapsed < 1.98f) {
            EXPECT_EQ(shared.volume, std::min(longAlone.volume, shortAlone.volume)) << "at " << elapsed << " s";
            shortWon = shortWon || shared.volume < longAlone.volume;
            longWon = longWon || shared.volume < shortAlone.volume;
        } else if (elapsed > 2.02f) {
            EXPECT_EQ(shared.volume, longAlone.volume) << "at " << elapsed << " s";
        }
    }
    EXPECT_TRUE(shortWon);
    EXPECT_TRUE(longWon);
}

TEST_F(MusicVolumeControllerTest, StateFileIsFourLittleEndianFloatsReadBackWhole)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    MusicVolumeController written(kTrack, 4.0f, -2.0f, 1.0f);
    written.Update(1.0f);
    ASSERT_TRUE(written.WriteState(file));

    std::rewind(file);
    unsigned char bytes[17] = {};
    ASSERT_EQ(std::fread(bytes, 1, sizeof bytes, file), 16u);
    const std::vector<unsigned char> expected = {
        0x00, 0x00, 0x80, 0x3e, // progress 0.25
        0x00, 0x00, 0x80, 0x3e, // rate 1 / 4
        0x00, 0x00, 0x00, 0xc0, // -2
        0x00, 0x00, 0x80, 0x3f, // 1
    };
    EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 16), expected);

    std::rewind(file);
    MusicVolumeController read(kTrack, 1.0f, 0.0f, 0.0f);
    ASSERT_TRUE(read.ReadState(file));
    EXPECT_FLOAT_EQ(read.progress, 0.25f);
    EXPECT_FLOAT_EQ(read.GetRate(), 0.25f);
    EXPECT_FLOAT_EQ(read.GetMidFactor(), -2.0f);
    EXPECT_FLOAT_EQ(read.GetEndFactor(), 1.0f);
    std::fclose(file);

    // A short file, and one holding a NaN, change nothing.
    const std::vector<std::vector<unsigned char>> broken = {
        std::vector<unsigned char>(expected.begin(), expected.end() - 1),
        { 0x00, 0x00, 0x80, 0x3e, 0x00, 0x00, 0xc0, 0x7f, 0x00, 0x00, 0x00, 0xc0, 0x00, 0x00, 0x80, 0x3f },
    };
    for (const std::vector<unsigned char>& content : broken) {
        std::FILE* brokenFile = std::tmpfile();
        ASSERT_NE(brokenFile, nullptr);
        std::fwrite(content.data(), 1, content.size(), brokenFile);
        std::rewind(brokenFile);
        MusicVolumeController kept(kTrack, 2.0f, 0.2f, 0.8f);
        EXPECT_FALSE(kept.ReadState(brokenFile)) << content.size();
        EXPECT_FLOAT_EQ(kept.progress, 0.0f);
        EXPECT_FLOAT_EQ(kept.GetRate(), 0.5f);
        EXPECT_FLOAT_EQ(kept.GetMidFactor(), 0.2f);
        EXPECT_FLOAT_EQ(kept.GetEndFactor(), 0.8f);
        std::fclose(brokenFile);
    }
}

} // namespace
