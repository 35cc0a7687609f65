/*
 * Drives SoundSystemImpl against RecordingAudioOutput and checks both the exact call lines it
 * sends and the state it keeps for samples and tracks. The fixture builds the system around the
 * fake, keeps a raw pointer to it, and links a FakeGameState whose preview flag and screensaver
 * volumes tests switch. InitSilently and AddTrack discard the calls made during setup, so each
 * expectation sees only the calls under test. Fades and delays advance only through explicit
 * Update steps, and random choices are fixed with SeedRandom; FonSoundTest adds a temporary folder
 * of XML lists for LoadFonSound.
 */
#include "engine/sound/sound_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math_utils.h"
#include "engine/system/log.h"
#include "tests/engine/sound/recording_audio_output.h"
#include "tests/support/log_lines.h"
#include "tests/support/temp_folder.h"

namespace {

using Calls = std::vector<std::string>;
using Sound::SoundSystemImpl;
using Sound::SoundTrack;

// The game state the system reads: with preview set, the screensaver music and environment volumes
// take the place of the system's own when tracks and scaled samples play.
class FakeGameState : public Sound::SoundGameStateLinks {
public:
    bool preview = false;
    int musicVolume = 0;
    int environmentVolume = 0;
    bool GetPreviewSSMode() const override { return preview; }
    int GetScreensaverMusicVolume() const override { return musicVolume; }
    int GetScreensaverEnvironmentVolume() const override { return environmentVolume; }
};

class FakeListLoader : public Sound::SoundListLoader {
public:
    explicit FakeListLoader(std::vector<std::string>& log)
        : m_log(log)
    {
    }
    void LoadResource(const std::string& fileName) override { m_log.push_back("Load " + fileName); }

private:
    // Held by reference, so the vector must outlive the loader.
    std::vector<std::string>& m_log;
};

using LogFile = LogLines;

class SoundSystemTest : public ::testing::Test {
protected:
    SoundSystemTest()
    {
        // The system takes ownership of the fake; out is only a view of it and is valid as long as
        // sound lives.
        auto output = std::make_unique<RecordingAudioOutput>();
        out = output.get();
        sound = std::make_unique<SoundSystemImpl>(std::move(output));
        // Linked before any test step, so every volume computation can consult gameState.
        sound->SetGameState(&gameState);
    }

    void InitSilently()
    {
        sound->Init(nullptr);
        // Drops the Init and Start lines so that tests begin with an empty record.
        out->Take();
    }

    // Adds a track of the given class; its stream handle is returned.
    Platform::AudioHandle AddTrack(
        const std::string& name, Sound::VolumeClass volumeClass, float scale = 1.0f)
    {
        // Resizing back to the earlier count drops only the calls AddTrack made, whereas Take
        // would also drop lines the test still wants.
        const size_t before = out->calls.size();
        // At most one class flag is set; with none of them set the track still lands in the
        // environment class, so that flag is passed but not relied on.
        sound->AddTrack(name, "Common", name + ".ogg", volumeClass == Sound::kSoundClass,
            volumeClass == Sound::kMusicClass, volumeClass == Sound::kEnvironmentClass, scale);
        out->calls.resize(before);
        // Dereferences without a check, so the track must have been found after adding it.
        return sound->FindTrack(name)->stream;
    }

    // Like AddTrack, only for names added earlier.
    SoundTrack& Track(const std::string& name) { return *sound->FindTrack(name); }

    RecordingAudioOutput* out = nullptr;
    FakeGameState gameState;
    std::unique_ptr<SoundSystemImpl> sound;
};

// ---------------------------------------------------------------- device

TEST_F(SoundSystemTest, InitOpensTheDeviceAtTheMixingRateAndStartsIt)
{
    // LogFile captures log output for the test's lifetime; a clean start must write no text
    // containing Sound.
    const LogFile log;
    sound->Init(nullptr);
    EXPECT_EQ(log.Text().find("Sound"), std::string::npos);
    // 44100 is the mixing rate the system asks for, and Start follows only a successful Init.
    EXPECT_EQ(out->Take(), (Calls { "Init(44100)", "Start" }));
    EXPECT_TRUE(sound->IsInitialised());
    EXPECT_FALSE(sound->IsPaused());
}

TEST_F(SoundSystemTest, WithoutADeviceOrWithAFailingInitTheSystemStaysSilent)
{
    const LogFile log;
    out->description = "";
    sound->Init(nullptr);
    EXPECT_EQ(out->Take(), Calls {}); // no device: Init is not even tried
    EXPECT_FALSE(sound->IsInitialised());
    EXPECT_NE(log.Text().find(">Sound devices not found<"), std::string::npos) << log.Text();

    out->description = "Fake device";
    out->initSucceeds = false;
    // The error code is then shown by name in the log, after the device description.
    out->initError = Platform::AudioError::Driver;
    sound->Init(nullptr);
    EXPECT_EQ(out->Take(), Calls { "Init(44100)" });
    EXPECT_FALSE(sound->IsInitialised());
    EXPECT_NE(log.Text().find(">Sound device initialization error:\nFake device: BASS_ERROR_DRIVER\n<"),
        std::string::npos)
        << log.Text();

    // Pause, resume and release of a system that never started do nothing.
    sound->Pause();
    sound->Resume();
    sound->Release();
    EXPECT_EQ(out->Take(), Calls {});
}

TEST(SoundErrorCodeNameTest, NamesTheKnownCodesAndNumbersTheRest)
{
    // Codes the function knows get fixed names, and -1 gets the unknown name; every other value, 0
    // and other negatives included, is given as the prefix followed by the number.
    const std::map<int, std::string> cases = {
        { 1, "BASS_ERROR_MEM" },
        { 3, "BASS_ERROR_DRIVER" },
        { 6, "BASS_ERROR_FORMAT" },
        { 14, "BASS_ERROR_ALREADY" },
        { 21, "BASS_ERROR_NO3D" },
        { 23, "BASS_ERROR_DEVICE" },
        { -1, "BASS_ERROR_UNKNOWN" },
        { 0, "BASS_ERROR_0" },
        { 2, "BASS_ERROR_2" },
        { 101, "BASS_ERROR_101" },
        { -7, "BASS_ERROR_-7" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sound::ErrorCodeName(c.first), c.second) << c.first;
    }
}

// Two Pauses give one Pause line and two Resumes one Start line, so the system tracks the paused
// state itself rather than passing each call through.
TEST_F(SoundSystemTest, PauseAndResumeHoldTheOutputOnceEach)
{
    InitSilently();
    sound->Pause();
    sound->Pause();
    EXPECT_TRUE(sound->IsPaused());
    sound->Resume();
    sound->Resume();
    EXPECT_FALSE(sound->IsPaused());
    EXPECT_EQ(out->Take(), (Calls { "Pause", "Start" }));
}

// The second Release finds the system no longer initialised and sends nothing.
TEST_F(SoundSystemTest, ReleaseStopsAndFreesOnce)
{
    InitSilently();
    sound->Release();
    sound->Release();
    EXPECT_EQ(out->Take(), (Calls { "Stop", "Free" }));
    EXPECT_FALSE(sound->IsInitialised());
}

TEST_F(SoundSystemTest, ReleaseAndInitForgetsEveryRecord)
{
    InitSilently();
    sound->AddSample("Click", "click.wav", 2, 1.0f, -1.0f, 0.0f, -101);
    AddTrack("Theme", Sound::kMusicClass);
    sound->PlaySample("Click");
    out->Take();

    // One Release followed by one Init on the output, and every sample and track record is
    // dropped.
    sound->ReleaseAndInit();
    EXPECT_EQ(out->Take(), (Calls { "Stop", "Free", "Init(44100)", "Start" }));
    EXPECT_EQ(sound->FindSample("Click"), nullptr);
    EXPECT_EQ(sound->FindTrack("Theme"), nullptr);
    // The old last channel is gone too: a volume change reaches no channel.
    sound->SetSoundVolume(30);
    EXPECT_EQ(out->Take(), Calls {});
}

// How the device stands when the start script reloads the lists.
struct ReloadCase {
    // Shown by SCOPED_TRACE when a case fails.
    const char* name;
    bool opened; // the first Init succeeded
    bool paused;
    bool lost; // the output lost its device since
    bool reopens; // an Init now succeeds
    // The device lines Reload is expected to send before the handle frees every case shares.
    std::vector<std::string> deviceCalls;
    // Whether the system counts as initialised after Reload, which also decides whether Pause and
    // Release still reach the output.
    bool initialisedAfter;
};

TEST_F(SoundSystemTest, ReloadKeepsAnOpenDeviceAndOpensALostOneAnew)
{
    // Each case builds a system of its own, so the device state of one case cannot reach the next.
    const ReloadCase cases[] = {
        { "open device", true, false, false, true, { "FreeHandles", "Start" }, true },
        { "paused device", true, true, false, true, { "FreeHandles", "Start" }, true },
        { "lost device", true, false, true, true, { "FreeHandles", "Free", "Init(44100)", "Start" }, true },
        { "lost device that does not come back", true, false, true, false,
            { "FreeHandles", "Free", "Init(44100)" }, false },
        { "never opened", false, false, false, true, { "Free", "Init(44100)", "Start" }, true },
    };
    for (const ReloadCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto output = std::make_unique<RecordingAudioOutput>();
        RecordingAudioOutput& fake = *output;
        SoundSystemImpl system(std::move(output));
        std::vector<std::string> loads;
        FakeListLoader loader(loads);
        system.SetListLoader(&loader);
        // opened false makes the first Init fail, which gives the never-opened case.
        fake.initSucceeds = c.opened;
        system.Init(nullptr);
        if (c.paused) {
            system.Pause();
        }
        // Two files make sample handles 100 and 101 and the track takes stream 500, the handles
        // Reload is expected to free.
        system.AddSample("Click", "a.wav;b.wav", 2, 1.0f, -1.0f, 0.0f, -101);
        system.AddTrack("Theme", "Common", "theme.ogg", false, true, false, 1.0f);
        fake.Take();
        // Set only after setup, so the lost device and the reopen result affect Reload alone.
        fake.deviceLost = c.lost;
        fake.initSucceeds = c.reopens;

        // On an opened device Reload first tries FreeHandles and, if it succeeds, only restarts;
        // after a failure or a device never opened it sends Free and Init, with Start only when
        // Init succeeds. It then frees the stream and both samples and loads the three lists in
        // order.
        system.Reload();
        // The old handles are let go whichever way the device went.
        Calls expected = c.deviceCalls;
        // The stream is freed before the samples, in the order they were made.
        expected.insert(expected.end(), { "StreamFree(500)", "SampleFree(100)", "SampleFree(101)" });
        EXPECT_EQ(fake.Take(), expected);
        EXPECT_EQ(loads,
            (std::vector<std::string> { "Load Sound.xml", "Load Music.xml", "Load SoundBonusEffects.xml" }));
        EXPECT_EQ(system.FindSample("Click"), nullptr);
        EXPECT_EQ(system.FindTrack("Theme"), nullptr);
        EXPECT_EQ(system.IsInitialised(), c.initialisedAfter);
        // Even the paused case comes back unpaused, since Reload ends with Start.
        EXPECT_FALSE(system.IsPaused());
        // A device that did not come back is not paused or released.
        system.Pause();
        system.Release();
        // After a reopen that failed, Pause and Release send nothing at all.
        EXPECT_EQ(fake.Take(), c.initialisedAfter ? (Calls { "Pause", "Stop", "Free" }) : Calls {});
    }
}

// ---------------------------------------------------------------- samples

TEST_F(SoundSystemTest, AddSampleLoadsEveryFileOfTheListAsAVariant)
{
    InitSilently();
    // Paths in the fake carry the "sound/" prefix the system adds to each listed file.
    out->fileFrequencies["sound/b.wav"] = 22050;
    out->missingFiles.insert("sound/missing.wav");
    // The list is split at ';', and each part becomes one variant loaded with the same
    // maxPlaybacks, here 3.
    sound->AddSample("Hit", "a.wav;b.wav;missing.wav", 3, 1.0f, -1.0f, 0.0f, -101);
    // Backslashes in a listed path become forward slashes.
    sound->AddSample("Sub", "fx\\sub.wav", 1, 1.0f, -1.0f, 0.0f, -101);
    EXPECT_EQ(out->Take(),
        (Calls { "SampleLoad(sound/a.wav,3)", "SampleLoad(sound/b.wav,3)", "SampleLoad(sound/missing.wav,3)",
            "SampleLoad(sound/fx/sub.wav,1)" }));
    const Sound::SoundSample* hit = sound->FindSample("Hit");
    ASSERT_NE(hit, nullptr);
    ASSERT_EQ(hit->variants.size(), 3u);
    // Each variant pairs a handle with the frequency the output reports for it.
    EXPECT_EQ(hit->variants[0].second, 44100);
    EXPECT_EQ(hit->variants[1].second, 22050);
    // A missing file still takes a variant slot, with handle 0.
    EXPECT_EQ(hit->variants[2].first, 0u); // a missing file plays nothing
}

TEST_F(SoundSystemTest, PlaySampleChoosesTheVariantsWithEqualChance)
{
    InitSilently();
    sound->AddSample("Hit", "a.wav;b.wav", 2, 1.0f, -1.0f, 0.0f, -101);
    out->Take();
    // A fixed seed makes the run repeatable; over 2000 plays each of the two variants must come
    // within 200 of 1000.
    SeedRandom(7);
    std::map<std::string, int> counts;
    const int plays = 2000;
    for (int i = 0; i < plays; ++i) {
        sound->PlaySample("Hit");
        const std::string call = out->Take().at(0);
        // Keeps "SamplePlay(<handle>" only, so the counts are keyed on the chosen sample handle.
        counts[call.substr(0, call.find(','))]++;
    }
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_NEAR(counts["SamplePlay(100"], plays / 2, plays / 10);
    EXPECT_NEAR(counts["SamplePlay(101"], plays / 2, plays / 10);
}

// The frequency, volume and pan handed to the output for one playback.
struct PlayCase {
    const char* name;
    float volumeFactor;
    float freqFactor;
    float variation;
    // Passed to AddSample and expected back unchanged on every play.
    int pan;
    int soundVolume;
    // The lowest and highest frequency allowed over 200 plays; a negative freqFactor is sent as -1
    // on every play.
    int minFrequency;
    int maxFrequency;
    // Expected volume on every play; a negative volumeFactor is sent as -1.
    int volume;
};

TEST_F(SoundSystemTest, PlaySampleGivesFrequencyVolumeAndPan)
{
    // Traced values: 44100 with variation 0.1 allows 39690 to 48510, which is 0.9 to 1.1 times the
    // rate. Factor 2.0 gives 88200, and 88110 leaves room below it. A factor of 0.5 gives 40 at
    // volume 80 and 37.5 at volume 75, which truncates to 37. A factor of 2.0 at 75 gives 150,
    // capped at 100.
    const PlayCase cases[] = {
        { "own frequency and volume", -1.0f, -1.0f, 0.5f, -101, 75, -1, -1, -1 },
        { "pitch varies within its range", 1.0f, 1.0f, 0.1f, 0, 75, 39690, 48510, 75 },
        { "fixed pitch factor", 0.5f, 2.0f, 0.0f, 40, 80, 88110, 88200, 40 },
        { "volume factor truncates", 0.5f, -1.0f, 0.0f, -100, 75, -1, -1, 37 },
        { "loud factor is capped", 2.0f, -1.0f, 0.0f, -101, 75, -1, -1, 100 },
    };
    InitSilently();
    SeedRandom(3);
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(c.name);
        sound->AddSample(c.name, "a.wav", 2, c.volumeFactor, c.freqFactor, c.variation, c.pan);
        sound->SetSoundVolume(c.soundVolume);
        out->Take();
        // Starts outside any real frequency, so the first play sets both bounds.
        int lowest = 1 << 30;
        int highest = -(1 << 30);
        for (int i = 0; i < 200; ++i) {
            sound->PlaySample(c.name);
            int handle = 0;
            int frequency = 0;
            int volume = 0;
            int pan = 0;
            // Exactly four numbers must be read from the single line recorded for the play.
            ASSERT_EQ(std::sscanf(out->Take().at(0).c_str(), "SamplePlay(%d,%d,%d,%d)", &handle, &frequency,
                          &volume, &pan),
                4);
            lowest = std::min(lowest, frequency);
            highest = std::max(highest, frequency);
            EXPECT_EQ(volume, c.volume);
            EXPECT_EQ(pan, c.pan);
        }
        EXPECT_GE(lowest, c.minFrequency);
        EXPECT_LE(highest, c.maxFrequency);
        // Only the case with a positive factor and variation: over 200 draws the extremes must
        // pass 0.92 and 1.08 of 44100.
        if (c.variation > 0.0f && c.freqFactor > 0.0f) {
            // The pitch really varies, over most of its range.
            EXPECT_LT(lowest, 44100 * 0.92);
            EXPECT_GT(highest, 44100 * 1.08);
        }
    }
}

TEST_F(SoundSystemTest, PlaySampleScaledPlaysAtTheEnvironmentVolume)
{
    InitSilently();
    // Drop gets handle 100 and Own 101.
    sound->AddSample("Drop", "drop.wav", 2, 0.5f, -1.0f, 0.0f, -101);
    sound->AddSample("Own", "own.wav", 2, -1.0f, -1.0f, 0.0f, -101);
    // Outside preview the system's environment volume 60 applies; in preview the game state's 90
    // does.
    sound->SetEnvironmentVolume(60);
    gameState.environmentVolume = 90;
    out->Take();

    sound->PlaySampleScaled("Drop", 1.0f); // 60 x 0.5
    sound->PlaySampleScaled("Drop", 4.0f); // the factor is clamped to 1
    sound->PlaySampleScaled("Own", 0.25f); // the sample's own volume
    gameState.preview = true;
    sound->PlaySampleScaled("Drop", 1.0f); // the preview's 90 x 0.5
    EXPECT_EQ(out->Take(),
        (Calls { "SamplePlay(100,-1,30,-101)", "SamplePlay(100,-1,60,-101)", "SamplePlay(101,-1,-1,-101)",
            "SamplePlay(100,-1,45,-101)" }));
}

TEST_F(SoundSystemTest, TheLastChannelOfASampleFollowsItsVolumeAndFactor)
{
    InitSilently();
    out->missingFiles.insert("sound/missing.wav");
    // Pan 25 is stored with the sample, and the first of the volume changes below sends it.
    sound->AddSample("Hit", "hit.wav;missing.wav", 2, 1.0f, -1.0f, 0.0f, 25);
    out->Take();
    // With seed 1 the missing variant must come up after at least one good play within 50 plays,
    // or the assertion below fails.
    SeedRandom(1);
    // Play until the loaded variant gave a channel, then until the missing
    // one was chosen: a failed playback keeps the last good channel. The
    // fake numbers the channels of good playbacks from 1000 on.
    Platform::AudioHandle lastChannel = 0;
    Platform::AudioHandle goodPlays = 0;
    bool missingChosen = false;
    for (int i = 0; i < 50 && !missingChosen; ++i) {
        sound->PlaySample("Hit");
        // Handle 100 is hit.wav; the missing file has handle 0, and its play returns no channel.
        if (out->Take().at(0).rfind("SamplePlay(100,", 0) == 0) {
            lastChannel = 1000 + goodPlays++;
        } else {
            // The loop ends only when a missing choice follows a good one.
            missingChosen = lastChannel != 0;
        }
    }
    ASSERT_TRUE(missingChosen);
    const std::string ch = std::to_string(lastChannel);

    // Four changes give three lines: factor 0.5 at volume 75 sends 37 with the pan 25; the sound
    // volume 40 sends 40 with pan -101; pan -0.5 is sent as -50; factor 2.0 is only stored.
    sound->SetSampleVolumeFactor("Hit", 0.5f);
    sound->SetSoundVolume(40);
    sound->SetSamplePan("Hit", -0.5f);
    sound->SetSampleVolumeFactor("Hit", 2.0f);
    EXPECT_EQ(out->Take(),
        (Calls { "Attributes(" + ch + ",-1,37,25)", "Attributes(" + ch + ",-1,40,-101)",
            "Attributes(" + ch + ",-1,40,-50)" }));
    EXPECT_FLOAT_EQ(sound->FindSample("Hit")->volumeFactor, 2.0f);
}

// ---------------------------------------------------------------- tracks

TEST_F(SoundSystemTest, AddTrackOpensALoopingStreamInItsVolumeClass)
{
    // The class flags passed to AddTrack and the class the track is expected to get.
    struct ClassCase {
        bool useSound, useMusic, useEnv;
        int volumeClass;
    };
    // With both the sound and environment flags set, the sound class is chosen.
    const ClassCase cases[] = {
        { true, false, false, Sound::kSoundClass },
        { false, true, false, Sound::kMusicClass },
        { false, false, true, Sound::kEnvironmentClass },
        { true, false, true, Sound::kSoundClass },
        // The environment flag is not consulted: neither of the others
        // makes an environment track.
        { false, false, false, Sound::kEnvironmentClass },
    };
    InitSilently();
    int i = 0;
    for (const ClassCase& c : cases) {
        const std::string name = "T" + std::to_string(i++);
        // Tag and scale are stored as given; the path gains the sound/ prefix and forward slashes.
        sound->AddTrack(name, "Menu", "music\\" + name + ".ogg", c.useSound, c.useMusic, c.useEnv, 0.5f);
        // Every stream is created looping, which is the trailing 1.
        EXPECT_EQ(out->Take(), Calls { "StreamCreateFile(sound/music/" + name + ".ogg,1)" });
        const SoundTrack& track = Track(name);
        EXPECT_EQ(track.volumeClass, c.volumeClass) << name;
        EXPECT_EQ(track.tag, "Menu");
        // Before any play, the track's channel is its stream handle itself.
        EXPECT_EQ(track.channel, track.stream);
        EXPECT_EQ(track.state, Sound::kTrackStopped);
        EXPECT_FALSE(track.playing);
        EXPECT_FLOAT_EQ(track.scale, 0.5f);
    }
}

TEST_F(SoundSystemTest, PlayTrackStartsAtItsClassVolumeOnce)
{
    InitSilently();
    const std::string s = std::to_string(AddTrack("Theme", Sound::kMusicClass, 0.5f));
    // Music 46 times scale 0.5 gives 23, and pan 0.3 is sent as 30.
    sound->SetMusicVolume(46);
    sound->SetTrackPan("Theme", 0.3f);
    sound->PlayTrack("Theme", true);
    sound->PlayTrack("Theme", false); // already playing: nothing
    // One PlayTrack sends attributes, starts the stream with restart and loop both 1, then sends
    // attributes again.
    EXPECT_EQ(out->Take(),
        (Calls { "Attributes(" + s + ",-1,23,30)", "StreamPlay(" + s + ",1,1)",
            "Attributes(" + s + ",-1,23,30)" }));
    EXPECT_TRUE(sound->IsTrackPlaying("Theme"));
    EXPECT_EQ(Track("Theme").state, Sound::kTrackPlaying);
    EXPECT_TRUE(Track("Theme").loop);
}

TEST_F(SoundSystemTest, TheRainStartsSilentAndNoOtherClassVolumeMovesIt)
{
    InitSilently();
    // A track named Rain in the sound class starts at volume 0, where the Fx track of the same
    // class follows the sound volume.
    const std::string s = std::to_string(AddTrack("Rain", Sound::kSoundClass));
    sound->PlayTrack("Rain", true);
    EXPECT_EQ(out->Take(),
        (Calls { "Attributes(" + s + ",-1,0,-101)", "StreamPlay(" + s + ",1,1)",
            "Attributes(" + s + ",-1,0,-101)" }));
    sound->SetSoundVolume(90);
    sound->SetMusicVolume(90);
    EXPECT_EQ(out->Take(), Calls {});
    EXPECT_EQ(Track("Rain").volume, 0);
}

TEST_F(SoundSystemTest, StopTrackStopsAPlayingTrackEvenWhileTheOutputIsHeld)
{
    InitSilently();
    const std::string s = std::to_string(AddTrack("Theme", Sound::kMusicClass));
    sound->StopTrack("Theme"); // not playing: nothing
    sound->PlayTrack("Theme", true);
    out->Take();
    sound->StopTrack("Theme");
    // The stop goes to the track's channel, which is its stream handle.
    EXPECT_EQ(out->Take(), Calls { "ChannelStop(" + s + ")" });
    EXPECT_FALSE(sound->IsTrackPlaying("Theme"));
    EXPECT_EQ(Track("Theme").state, Sound::kTrackStopped);

    sound->PlayTrack("Theme", true);
    sound->Pause();
    out->Take();
    sound->StopTrack("Theme");
    // While paused, the output is started for the stop and then paused again, so the system stays
    // paused.
    EXPECT_EQ(out->Take(), (Calls { "Start", "ChannelStop(" + s + ")", "Pause" }));
    EXPECT_TRUE(sound->IsPaused());
}

// One fade-in: whether and how the track plays beforehand, whether the continue form is used, and
// the lines expected.
struct FadeInCase {
    const char* name;
    bool playFirst;
    bool playLooped;
    bool continueIt;
    Calls expected; // "#" stands for the stream handle
};

TEST_F(SoundSystemTest, FadeInRestartsOnlyWhatDoesNotLoop)
{
    // A stopped track starts at volume 0 with restart 1. A playing track that does not loop starts
    // again at its current 75. The continue form sends restart 0 and pan -101. A looped playing
    // track sends nothing.
    const FadeInCase cases[] = {
        { "stopped track starts", false, false, false,
            { "Attributes(#,-1,0,30)", "StreamPlay(#,1,1)", "Attributes(#,-1,0,30)" } },
        { "looped playing track only fades", true, true, false, {} },
        { "non-looped playing track starts again", true, false, false,
            { "Attributes(#,-1,75,30)", "StreamPlay(#,1,1)", "Attributes(#,-1,75,30)" } },
        { "continue goes on from where it was, pan left", false, false, true,
            { "Attributes(#,-1,0,-101)", "StreamPlay(#,0,1)", "Attributes(#,-1,0,-101)" } },
        { "continue of a looped playing track only fades", true, true, true, {} },
    };
    InitSilently();
    int i = 0;
    for (const FadeInCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "T" + std::to_string(i++);
        const std::string s = std::to_string(AddTrack(name, Sound::kMusicClass));
        sound->SetTrackPan(name, 0.3f);
        if (c.playFirst) {
            sound->PlayTrack(name, c.playLooped);
        }
        out->Take();
        if (c.continueIt) {
            sound->FadeInTrackContinue(name, 2.0f, true);
        } else {
            sound->FadeInTrack(name, 2.0f, true);
        }
        Calls expected;
        for (std::string call : c.expected) {
            // Puts the stream handle where the placeholder stands.
            call.replace(call.find('#'), 1, s);
            expected.push_back(call);
        }
        EXPECT_EQ(out->Take(), expected);
        const SoundTrack& track = Track(name);
        EXPECT_EQ(track.state, Sound::kTrackFadingIn);
        EXPECT_TRUE(track.playing);
        EXPECT_TRUE(track.loop);
        EXPECT_FLOAT_EQ(track.duration, 2.0f);
        // Every case ends fading in, playing and looping over 2 s, starting from the volume it had
        // when the fade began: 75 if it played, else 0.
        EXPECT_EQ(track.startVolume, c.playFirst ? 75 : 0);
    }
}

TEST_F(SoundSystemTest, UpdateFadesInUpwardToTheClassVolumeAndThenPlays)
{
    InitSilently();
    const std::string s = std::to_string(AddTrack("Theme", Sound::kMusicClass, 0.8f));
    sound->SetMusicVolume(50); // target 40
    sound->FadeInTrack("Theme", 1.0f, true);
    out->Take();
    // Each 0.25 s step of the 1 s fade adds a quarter of the target 40, and after the fourth step
    // the track counts as playing.
    const int expected[] = { 10, 20, 30, 40 };
    for (int v : expected) {
        sound->Update(0.25f);
        EXPECT_EQ(out->Take(), Calls { "Attributes(" + s + ",-1," + std::to_string(v) + ",-101)" });
    }
    EXPECT_EQ(Track("Theme").state, Sound::kTrackPlaying);
    sound->Update(0.25f); // playing: nothing to do
    EXPECT_EQ(out->Take(), Calls {});
}

TEST_F(SoundSystemTest, UpdateFadesOutDownwardAndStopsAtTheEnd)
{
    InitSilently();
    const std::string s = std::to_string(AddTrack("Theme", Sound::kMusicClass));
    sound->SetMusicVolume(60);
    sound->SetTrackPan("Theme", 1.0f);
    sound->PlayTrack("Theme", true);
    sound->FadeOutTrack("Theme", 2.0f);
    out->Take();
    sound->Update(0.5f);
    sound->Update(0.5f);
    sound->Update(0.6f);
    sound->Update(0.5f);
    // Volume falls linearly from 60 over 2 s: 45 at 0.5 s, 30 at 1.0 s, 12 at 1.6 s, then 0 at 2.1
    // s, past the end, followed by ChannelStop.
    EXPECT_EQ(out->Take(),
        (Calls { "Attributes(" + s + ",-1,45,-101)", "Attributes(" + s + ",-1,30,-101)",
            "Attributes(" + s + ",-1,12,-101)", "Attributes(" + s + ",-1,0,-101)",
            "ChannelStop(" + s + ")" }));
    EXPECT_FALSE(sound->IsTrackPlaying("Theme"));
    EXPECT_EQ(Track("Theme").state, Sound::kTrackStopped);
    EXPECT_EQ(Track("Theme").volume, 0);
    sound->Update(1.0f);
    EXPECT_EQ(out->Take(), Calls {});
}

TEST_F(SoundSystemTest, ADelayedTrackIsSilentForItsDelayThenRisesOverItsFade)
{
    InitSilently();
    const std::string s = std::to_string(AddTrack("Theme", Sound::kMusicClass));
    // A 2 s delay, then a 1 s fade, looping.
    sound->DelayPlayTrack("Theme", 2.0f, 1.0f, true);
    EXPECT_EQ(Track("Theme").state, Sound::kTrackWaiting);
    for (int i = 0; i < 4; ++i) {
        sound->Update(0.5f); // 2 s have passed, which is not more than the delay
    }
    EXPECT_EQ(out->Take(), Calls {});
    EXPECT_FALSE(sound->IsTrackPlaying("Theme"));

    // At 2.5 s, past the delay, the stream starts with restart 0 at volume 0.
    sound->Update(0.5f);
    EXPECT_EQ(out->Take(),
        (Calls { "Attributes(" + s + ",-1,0,-101)", "StreamPlay(" + s + ",0,1)",
            "Attributes(" + s + ",-1,0,-101)" }));
    EXPECT_EQ(Track("Theme").state, Sound::kTrackFadingIn);

    std::vector<int> volumes;
    for (int i = 0; i < 4; ++i) {
        sound->Update(0.25f);
        volumes.push_back(Track("Theme").volume);
    }
    // The target is the default music volume 75: 18.75, 37.5 and 56.25 truncate to 18, 37 and 56,
    // then 75.
    EXPECT_EQ(volumes, (std::vector<int> { 18, 37, 56, 75 }));
    EXPECT_EQ(Track("Theme").state, Sound::kTrackPlaying);
}

TEST_F(SoundSystemTest, DelayPlayTrackStopsAPlayingTrackFirst)
{
    InitSilently();
    const std::string s = std::to_string(AddTrack("Theme", Sound::kMusicClass));
    sound->PlayTrack("Theme", true);
    out->Take();
    // On a playing track the channel is stopped at once and the new loop flag, false here, is
    // taken.
    sound->DelayPlayTrack("Theme", 0.1f, 1.0f, false);
    EXPECT_EQ(out->Take(), Calls { "ChannelStop(" + s + ")" });
    EXPECT_FALSE(sound->IsTrackPlaying("Theme"));
    EXPECT_FALSE(Track("Theme").loop);
}

TEST_F(SoundSystemTest, FadeOutOfATrackThatDoesNotPlay)
{
    InitSilently();
    AddTrack("Looped", Sound::kMusicClass);
    AddTrack("Once", Sound::kMusicClass);
    // A waiting looped track is left alone and still starts.
    sound->DelayPlayTrack("Looped", 0.5f, 1.0f, true);
    sound->FadeOutTrack("Looped", 1.0f);
    EXPECT_EQ(Track("Looped").state, Sound::kTrackWaiting);
    // A waiting track that does not loop has its start cancelled.
    sound->DelayPlayTrack("Once", 0.5f, 1.0f, false);
    sound->FadeOutTrack("Once", 1.0f);
    EXPECT_EQ(Track("Once").state, Sound::kTrackFadingOut);
    out->Take();
    // After 1 s the looped track's 0.5 s delay has passed and it plays; the cancelled one does
    // not.
    sound->Update(1.0f);
    EXPECT_TRUE(sound->IsTrackPlaying("Looped"));
    EXPECT_FALSE(sound->IsTrackPlaying("Once"));
}

TEST_F(SoundSystemTest, FadeOutAllTracksSparesTheRainAndCancelsWaitingStarts)
{
    InitSilently();
    AddTrack("Rain", Sound::kEnvironmentClass);
    AddTrack("Theme", Sound::kMusicClass);
    AddTrack("Later", Sound::kMusicClass);
    AddTrack("Idle", Sound::kMusicClass);
    sound->SetEnvironmentVolume(80);
    sound->PlayTrack("Rain", true);
    // Volume 40 against the environment volume 80 gives the rain a scale of 0.5.
    sound->SetEnvironmentTrackVolume("Rain", 40);
    sound->PlayTrack("Theme", true);
    sound->DelayPlayTrack("Later", 1.0f, 1.0f, true);

    // The Rain track is left playing, the theme fades from its volume 75, the waiting start goes
    // back to stopped, and the idle track stays stopped.
    sound->FadeOutAllTracks(0.5f);
    EXPECT_EQ(Track("Rain").state, Sound::kTrackPlaying);
    EXPECT_EQ(Track("Theme").state, Sound::kTrackFadingOut);
    EXPECT_EQ(Track("Theme").startVolume, 75);
    EXPECT_EQ(Track("Later").state, Sound::kTrackStopped);
    EXPECT_EQ(Track("Idle").state, Sound::kTrackStopped);

    for (int i = 0; i < 4; ++i) {
        sound->Update(0.5f);
    }
    EXPECT_TRUE(sound->IsTrackPlaying("Rain"));
    // After 2 s of updates the rain keeps the volume set for it.
    EXPECT_EQ(Track("Rain").volume, 40);
    EXPECT_FALSE(sound->IsTrackPlaying("Theme"));
    EXPECT_FALSE(sound->IsTrackPlaying("Later"));
}

TEST_F(SoundSystemTest, RestoreStatePlaysTheSavedTracksLooped)
{
    InitSilently();
    AddTrack("A", Sound::kMusicClass);
    AddTrack("B", Sound::kEnvironmentClass);
    AddTrack("C", Sound::kMusicClass);
    sound->PlayTrack("A", false);
    sound->FadeInTrack("B", 1.0f, false);
    // Saved while A plays without looping and B fades in without looping.
    sound->SaveState();
    sound->FadeOutAllTracks(0.1f);
    sound->Update(0.2f);
    ASSERT_FALSE(sound->IsTrackPlaying("A"));
    sound->PlayTrack("C", true);

    // Both come back playing and looped, though every track had been stopped and another track was
    // started in between.
    sound->RestoreState();
    EXPECT_TRUE(sound->IsTrackPlaying("A"));
    EXPECT_TRUE(sound->IsTrackPlaying("B"));
    EXPECT_TRUE(Track("A").loop);
    EXPECT_TRUE(Track("B").loop);
}

// ---------------------------------------------------------------- volumes

TEST_F(SoundSystemTest, EachClassVolumeReachesOnlyItsPlayingTracks)
{
    InitSilently();
    const std::string fx = std::to_string(AddTrack("Fx", Sound::kSoundClass, 0.5f));
    const std::string music = std::to_string(AddTrack("Music", Sound::kMusicClass, 0.5f));
    const std::string wind = std::to_string(AddTrack("Wind", Sound::kEnvironmentClass, 0.5f));
    const std::string rain = std::to_string(AddTrack("Rain", Sound::kEnvironmentClass, 0.5f));
    AddTrack("Silent", Sound::kMusicClass);
    for (const char* name : { "Fx", "Music", "Wind", "Rain" }) {
        sound->PlayTrack(name, true);
    }
    out->Take();

    // The sound class ignores the scale here, so 60 stays 60; the music and environment tracks at
    // scale 0.5 get 30, and the stopped Silent track gets no line.
    sound->SetSoundVolume(60); // not scaled
    EXPECT_EQ(out->Take(), Calls { "Attributes(" + fx + ",-1,60,-101)" });
    sound->SetMusicVolume(60);
    EXPECT_EQ(out->Take(), Calls { "Attributes(" + music + ",-1,30,-101)" });
    sound->SetEnvironmentVolume(60); // the rain follows its own class
    EXPECT_EQ(out->Take(),
        (Calls { "Attributes(" + wind + ",-1,30,-101)", "Attributes(" + rain + ",-1,30,-101)" }));
    EXPECT_EQ(sound->GetSoundVolume(), 60);
    EXPECT_EQ(sound->GetMusicVolume(), 60);
    EXPECT_EQ(sound->GetEnvironmentVolume(), 60);
}

TEST_F(SoundSystemTest, VolumesAboveAHundredAreCappedOnTheWayOut)
{
    InitSilently();
    // Scale 2 at the default music volume 75 gives 150, which is sent as 100.
    const std::string s = std::to_string(AddTrack("Loud", Sound::kMusicClass, 2.0f));
    sound->PlayTrack("Loud", true);
    EXPECT_EQ(out->Take().front(), "Attributes(" + s + ",-1,100,-101)");
    sound->SetMusicVolume(90);
    sound->SetTrackScale("Loud", 1e30f); // a wild scale from a script
    sound->SetMusicVolume(90);
    EXPECT_EQ(
        out->Take(), (Calls { "Attributes(" + s + ",-1,100,-101)", "Attributes(" + s + ",-1,100,-101)" }));
    // The stored volume is capped too, not only the one sent.
    EXPECT_EQ(Track("Loud").volume, 100);

    // A fade out from the capped volume goes down at once.
    sound->FadeOutTrack("Loud", 1.0f);
    sound->Update(0.5f);
    // Half of a 1 s fade from 100 leaves 50.
    EXPECT_EQ(Track("Loud").volume, 50);
}

TEST_F(SoundSystemTest, TrackVolumeSettersTurnAVolumeIntoAScale)
{
    InitSilently();
    const std::string wind = std::to_string(AddTrack("Wind", Sound::kEnvironmentClass));
    AddTrack("Theme", Sound::kMusicClass);
    sound->SetEnvironmentVolume(80);
    sound->SetMusicVolume(50);
    sound->PlayTrack("Wind", true);
    sound->PlayTrack("Theme", true);
    out->Take();

    // 20 against the class volume 80 gives a scale of 0.25; 10 against music 50 gives 0.2 and
    // stores volume 10 without a call.
    sound->SetEnvironmentTrackVolume("Wind", 20);
    sound->SetMusicTrackVolume("Theme", 10); // no output call: it waits for the next fade
    EXPECT_EQ(out->Take(), Calls { "Attributes(" + wind + ",-1,20,-101)" });
    EXPECT_FLOAT_EQ(Track("Wind").scale, 0.25f);
    EXPECT_FLOAT_EQ(Track("Theme").scale, 0.2f);
    EXPECT_EQ(Track("Theme").volume, 10);

    sound->SetEnvironmentVolume(40);
    // The new class volume 40 times scale 0.25 gives 10.
    EXPECT_EQ(Track("Wind").volume, 10);
}

TEST_F(SoundSystemTest, AClassVolumeOfZeroKeepsTheTrackScale)
{
    // The start-up sequence of the rain, with the environment option at 0
    // and at 40.
    for (int option : { 0, 40 }) {
        SCOPED_TRACE(option);
        SoundSystemImpl system(std::make_unique<RecordingAudioOutput>());
        system.Init(nullptr);
        system.AddTrack("Rain", "Common", "rain.ogg", false, false, true, 1.0f);
        system.SetEnvironmentVolume(0);
        system.PlayTrack("Rain", true);
        system.SetEnvironmentVolume(option);
        system.SetEnvironmentTrackVolume("Rain", 0);
        const float scale = system.FindTrack("Rain")->scale;
        EXPECT_FALSE(std::isnan(scale));
        // While the class volume is 0, a track volume leaves the scale at 1 instead of dividing by
        // zero; at 40, a track volume of 0 makes the scale 0.
        EXPECT_FLOAT_EQ(scale, option == 0 ? 1.0f : 0.0f);
        system.SetEnvironmentVolume(70);
        // So a later class volume of 70 reaches the track at full volume only in the first case.
        EXPECT_EQ(system.FindTrack("Rain")->volume, option == 0 ? 70 : 0);
    }

    InitSilently();
    AddTrack("Theme", Sound::kMusicClass, 0.6f);
    sound->SetMusicVolume(0);
    // With the class volume at 0, a track volume of 30 leaves the scale 0.6 unchanged.
    sound->SetMusicTrackVolume("Theme", 30);
    EXPECT_FLOAT_EQ(Track("Theme").scale, 0.6f);
}

TEST_F(SoundSystemTest, ThePreviewPlaysAtTheScreensaverVolumes)
{
    InitSilently();
    AddTrack("Theme", Sound::kMusicClass, 0.5f);
    AddTrack("Wind", Sound::kEnvironmentClass, 0.5f);
    AddTrack("Fx", Sound::kSoundClass, 0.5f);
    sound->SetMusicVolume(40);
    sound->SetEnvironmentVolume(40);
    gameState.preview = true;
    gameState.musicVolume = 80;
    gameState.environmentVolume = 60;

    sound->PlayTrack("Theme", true);
    sound->FadeInTrack("Wind", 1.0f, true);
    sound->Update(1.0f);
    sound->PlayTrack("Fx", true);
    // In preview the music and environment tracks use the game state's 80 and 60: 80 times 0.5
    // gives 40, and 60 times 0.5 gives 30 once the 1 s fade is done.
    EXPECT_EQ(Track("Theme").volume, 40);
    EXPECT_EQ(Track("Wind").volume, 30);
    // The sound class uses the default 75 times 0.5, that is 37.5, truncated to 37.
    EXPECT_EQ(Track("Fx").volume, 37); // the sound class has no preview volume

    // The setters and the scale computation keep the system's own volumes.
    sound->SetMusicVolume(20);
    // 20 times 0.5 gives 10 even in preview.
    EXPECT_EQ(Track("Theme").volume, 10);
    sound->SetEnvironmentTrackVolume("Wind", 10);
    // 10 against the system's environment volume 40 gives 0.25, not against the preview's 60.
    EXPECT_FLOAT_EQ(Track("Wind").scale, 0.25f);
}

// ---------------------------------------------------------------- names

TEST_F(SoundSystemTest, NamesThatAreNotLoadedAreIgnored)
{
    InitSilently();
    sound->AddSample("Click", "click.wav", 2, 1.0f, -1.0f, 0.0f, -101);
    AddTrack("Theme", Sound::kMusicClass);
    out->Take();
    // Names are matched exactly, so "click" and "theme" miss the loaded Click and Theme; Update
    // with no track active also sends nothing.
    const std::vector<std::function<void()>> operations = {
        [&] { sound->PlaySample("click"); },
        [&] { sound->PlaySampleScaled("Nothing", 1.0f); },
        [&] { sound->SetSamplePan("Nothing", 1.0f); },
        [&] { sound->SetSampleVolumeFactor("Nothing", 1.0f); },
        [&] { sound->PlayTrack("theme", true); },
        [&] { sound->StopTrack("Nothing"); },
        [&] { sound->FadeInTrack("Nothing", 1.0f, true); },
        [&] { sound->FadeInTrackContinue("Nothing", 1.0f, true); },
        [&] { sound->FadeOutTrack("Nothing", 1.0f); },
        [&] { sound->DelayPlayTrack("Nothing", 1.0f, 1.0f, true); },
        [&] { sound->SetTrackPan("Nothing", 1.0f); },
        [&] { sound->SetTrackScale("Nothing", 1.0f); },
        [&] { sound->SetMusicTrackVolume("Nothing", 10); },
        [&] { sound->SetEnvironmentTrackVolume("Nothing", 10); },
        [&] { sound->Update(1.0f); },
    };
    // Each operation is checked on its own, so a failure names its index.
    for (size_t i = 0; i < operations.size(); ++i) {
        operations[i]();
        EXPECT_EQ(out->Take(), Calls {}) << "operation " << i;
    }
    EXPECT_FALSE(sound->IsTrackPlaying("Nothing"));
    EXPECT_FALSE(sound->IsTrackPlaying("Theme"));
}

// ---------------------------------------------------------------- FonSound

class FonSoundTest : public SoundSystemTest {
protected:
    // Each call writes a file of its own, so a test can hold several at once.
    std::string Write(const std::string& text)
    {
        // A counter in the name keeps one test's files apart inside the test's own temporary
        // folder.
        const std::string path = m_folder / ("fon_sound_" + std::to_string(m_files++) + ".xml");
        // The temporary stream is flushed and closed at the end of the statement, so the file is
        // complete before it is read.
        std::ofstream(path) << text;
        return path;
    }

private:
    TempFolder m_folder;
    int m_files = 0;
};

TEST_F(FonSoundTest, EveryEntryIsBothASampleAndAnEnvironmentTrack)
{
    InitSilently();
    // Each track entry is loaded as a sample, with maxPlaybacks from mix or 0 when mix is absent,
    // and as a looping stream of the same path.
    sound->LoadFonSound(Write("<Resources><Sounds>"
                              "<track id=\"Birds\" path=\"fon\\birds.ogg\" mix=\"3\"/>"
                              "<track id=\"Sea\" path=\"sea.ogg\"/>"
                              "</Sounds></Resources>"));
    EXPECT_EQ(out->Take(),
        (Calls { "SampleLoad(sound/fon/birds.ogg,3)", "StreamCreateFile(sound/fon/birds.ogg,1)",
            "SampleLoad(sound/sea.ogg,0)", "StreamCreateFile(sound/sea.ogg,1)" }));
    const Sound::SoundSample* birds = sound->FindSample("Birds");
    ASSERT_NE(birds, nullptr);
    // Samples made this way get factor 1, no variation and pan 0; the tracks get the environment
    // class, tag Common and scale 1.
    EXPECT_FLOAT_EQ(birds->volumeFactor, 1.0f);
    EXPECT_FLOAT_EQ(birds->freqFactor, 1.0f);
    EXPECT_FLOAT_EQ(birds->freqFactorVariation, 0.0f);
    EXPECT_EQ(birds->pan, 0);
    const SoundTrack* sea = sound->FindTrack("Sea");
    ASSERT_NE(sea, nullptr);
    EXPECT_EQ(sea->volumeClass, Sound::kEnvironmentClass);
    EXPECT_EQ(sea->tag, "Common");
    EXPECT_FLOAT_EQ(sea->scale, 1.0f);
}

TEST_F(FonSoundTest, AFileThatIsNotAResourceListAddsNothing)
{
    InitSilently();
    // A wrong root, no Sounds element, a document cut short and a path that does not exist: none
    // of them reaches the output.
    const std::string files[] = {
        Write("<Other><Sounds><track id=\"A\" path=\"a.ogg\"/></Sounds></Other>"),
        Write("<Resources><track id=\"A\" path=\"a.ogg\"/></Resources>"),
        Write("<Resources><Sounds><track id=\"A\" path=\"a.ogg\"/>"), // cut short
        Write("<Resources><Sounds><track id=\"A\" path=\"a.ogg\"/></Sounds></Resources>") + ".missing",
    };
    for (const std::string& file : files) {
        sound->LoadFonSound(file);
        EXPECT_EQ(out->Take(), Calls {}) << file;
    }
    EXPECT_EQ(sound->FindTrack("A"), nullptr);
}

} // namespace
