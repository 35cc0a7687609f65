#include "engine/sound/sound_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/audio_openal.h"
#include "tests/platform/audio_test_files.h"
#include "tests/support/temp_folder.h"

namespace {

using AudioTestFiles::Container;
using AudioTestFiles::ToneLevel;

constexpr int kRate = 44100;

// The sound system on a real OpenAL Soft mix, rendered to memory. The sound
// files lie below "sound" in a working folder of the test's own.
class SoundPlaybackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousFolder = std::filesystem::current_path();
        std::filesystem::create_directories(temp / "sound/music");
        std::filesystem::current_path(temp.Path());
        ASSERT_TRUE(AudioTestFiles::WriteTones("sound/click.wav", Container::Wav, { { 1000, 0.15 } }));
        ASSERT_TRUE(AudioTestFiles::WriteTones("sound/music/theme.ogg", Container::Ogg, { { 440, 0.25 } }));
        auto output
            = std::make_unique<Platform::OpenAlAudioOutput>(Platform::OpenAlAudioOutput::Mode::Loopback);
        loopback = output.get();
        sound = std::make_unique<Sound::SoundSystemImpl>(std::move(output));
    }

    void TearDown() override { std::filesystem::current_path(previousFolder); }

    std::vector<float> Render(double seconds)
    {
        std::vector<float> frames(static_cast<size_t>(seconds * kRate) * 2);
        EXPECT_TRUE(loopback->RenderLoopback(frames.data(), static_cast<int>(frames.size() / 2)));
        return frames;
    }

    static double Level(const std::vector<float>& frames, double hz, double from, double to)
    {
        return ToneLevel(frames, kRate, 0, hz, from, to) + ToneLevel(frames, kRate, 1, hz, from, to);
    }

    TempFolder temp;
    std::filesystem::path previousFolder;
    Platform::OpenAlAudioOutput* loopback = nullptr;
    std::unique_ptr<Sound::SoundSystemImpl> sound;
};

TEST_F(SoundPlaybackTest, ASampleAndALoopingTrackSoundTogetherAtTheirVolumes)
{
    sound->Init(nullptr);
    ASSERT_TRUE(sound->IsInitialised());
    sound->AddSample("Click", "click.wav", 2, 1.0f, -1.0f, 0.0f, -101);
    sound->AddTrack("Theme", "Common", "music\\theme.ogg", false, true, false, 1.0f);
    sound->SetSoundVolume(100);
    sound->SetMusicVolume(50);

    sound->PlayTrack("Theme", true);
    sound->PlaySample("Click");
    const std::vector<float> frames = Render(1.0);

    const double click = Level(frames, 1000, 0.0, 0.12);
    const double theme = Level(frames, 440, 0.0, 0.12);
    EXPECT_GT(click, 0.2);
    EXPECT_GT(theme, 0.1);
    // Same loudness in the files; sound volume 100 against music volume 50.
    EXPECT_NEAR(click / theme, 2.0, 0.5);
    // The click is over; the track has looped past its end three times.
    EXPECT_LT(Level(frames, 1000, 0.3, 1.0), 0.02);
    EXPECT_NEAR(Level(frames, 440, 0.3, 1.0) / theme, 1.0, 0.2);

    // A fade out brings the track down to silence and stops it.
    sound->FadeOutAllTracks(0.3f);
    for (int i = 0; i < 4; ++i) {
        sound->Update(0.1f);
        Render(0.1);
    }
    EXPECT_FALSE(sound->IsTrackPlaying("Theme"));
    const std::vector<float> after = Render(0.2);
    EXPECT_LT(AudioTestFiles::Peak(after, kRate, 0.0, 0.2), 1e-3);
    sound->Release();
    EXPECT_FALSE(sound->IsInitialised());
}

} // namespace
