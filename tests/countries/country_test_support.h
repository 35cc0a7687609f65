#pragma once

// Surroundings for the tests of the country backgrounds: a working folder
// with "backgrounds.xml", schedules and pictures of known sizes loaded
// through the program's resource manager, the recording drawing device, a
// sound system over a recording output with the stage tracks and two
// ambient sounds, a clock the test sets, and the game state's and the
// weather's flags put back after each test.
#include "countries/day_clock.h"
#include "countries/super_country.h"
#include "engine/sound/sound_system.h"
#include "tests/effects/text_effect_test_support.h"
#include "tests/engine/render/fake_gfx_device.h"
#include "tests/engine/render/texture_test_support.h"
#include "tests/engine/sound/recording_audio_output.h"
#include "tests/support/log_lines.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace countrytest {

// A wall clock standing still at a UTC time in a time zone.
class FixedClock : public Country::DayClock {
public:
    int64_t UtcSeconds() override { return utcSeconds; }
    long UtcOffsetSeconds() override { return offset; }

    int64_t utcSeconds = 0;
    long offset = 0;
};

// The section "Rome" of the sample below: a sky of three stops in two
// colour sets (night, day, night over the day), a sun glow, two clouds (the
// first with a light overlay) and a rain cloud with a light overlay.
extern const char kRomeSection[];
// backgrounds.xml holding the sections given.
std::string BackgroundsFile(const std::string& sections);

class CountryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the pictures (all but those named, and the extra ones) and
    // loads and uploads them.
    void LoadPictures(const std::vector<std::string>& leftOut = {},
        const std::vector<texteffecttest::PictureSize>& extra = {});
    // Effects of one looping system under those names in the program's
    // particle manager, which the countries' effects copy.
    static void LoadLoopingEffects(const std::vector<std::string>& names);
    // A background built from an element of that tag, on the test's sound
    // system and clock.
    std::unique_ptr<Country::SuperCountry> MakeCountry(const std::string& tag);

    static Platform::GfxTexture PictureHandle(const std::string& id)
    {
        return texteffecttest::LoadedPictureHandle(id);
    }
    std::vector<FakeGfxRecord::Draw> TakeDraws() { return m_draws.Take(); }
    static std::vector<FakeGfxRecord::Draw> WithTexture(
        const std::vector<FakeGfxRecord::Draw>& draws, Platform::GfxTexture texture)
    {
        return texteffecttest::DrawsWithTexture(draws, texture);
    }
    static int AlphaOf(const FakeGfxRecord::Draw& draw) { return static_cast<int>(draw.vertices.at(0).color >> 24); }

    // Whether the track's last order was a fade in (or a fade out).
    bool FadingIn(const std::string& track) { return sound->FindTrack(track)->state == Sound::kTrackFadingIn; }
    bool FadingOut(const std::string& track) { return sound->FindTrack(track)->state == Sound::kTrackFadingOut; }

    texturetest::PictureWorkspace workspace;
    LogLines log;
    FakeGfxRecord record;
    RecordingAudioOutput* out = nullptr;
    std::unique_ptr<Sound::SoundSystemImpl> sound;
    FixedClock clock;

private:
    texteffecttest::DrawTaker m_draws { record };
    bool m_preview = false;
    int m_timeMode = 0;
    bool m_dev = false;
    float m_drift = 1.0f;
    bool m_rainEnabled = false;
    float m_rainIntensity = 0.0f;
};

} // namespace countrytest
