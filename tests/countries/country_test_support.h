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

#include <tinyxml2.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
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
// The section of a country: the base's sky and clouds of the Rome sample,
// and the country's scenery.
std::string Section(const std::string& tag, const std::string& scenery);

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

// Pieces of scenery the tests' countries share: a list of one light, on
// the picture of that id, from 20:00 to 6:00; a list of one tree on the
// picture of that id (its night picture the id and "Night"); cypresses in
// front and behind ("#Trunk", "#BackTrunk"); a brazier "Brazier" whose glow
// is on the picture of that id; a strip of mist on the picture of that id.
std::string LightList(const std::string& glow);
std::string TreeList(const std::string& crown, int x);
extern const char kCypresses[];
std::string BrazierFlames(const std::string& glow);
std::string MistStrip(const std::string& texture);

// A test of whole countries: their pictures (16 x 12 each), effects and
// backgrounds.xml, and what they draw.
class SceneTest : public CountryTest {
protected:
    // Loads the pictures and the effects, writes backgrounds.xml of the
    // sections and names the pictures for DrawnPictures.
    void SetUpScene(const std::vector<std::string>& pictureIds, const std::vector<std::string>& effects,
        const std::string& sections);

    template <class Country>
    std::unique_ptr<Country> Make(const std::string& tag)
    {
        tinyxml2::XMLDocument document;
        document.Parse(("<" + tag + " name=\"Background\"/>").c_str());
        auto country = std::make_unique<Country>("Background", document.RootElement());
        country->SetSoundSystem(sound.get());
        country->SetClock(&clock);
        return country;
    }

    static void SetHour(Country::SuperCountry& country, float hour) { country.time = hour / 24.0f; }

    // The country's own pictures drawn, in order, each run of one picture
    // once.
    std::vector<std::string> DrawnPictures();
    // Those of a draw at the hour, after an update without time.
    std::vector<std::string> DrawnAt(Country::SuperCountry& country, float hour);
    // The names, or none when it is not so.
    static std::vector<std::string> When(bool so, std::vector<std::string> names)
    {
        return so ? names : std::vector<std::string> {};
    }
    // The parts one after the other, a name repeated at a seam once.
    static std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts);
    // The draws of one picture.
    std::vector<FakeGfxRecord::Draw> DrawsOf(const char* id) { return WithTexture(TakeDraws(), PictureHandle(id)); }
    // The id of a picture loaded by SetUpScene.
    std::string NameOf(const RectangleTexture* picture) { return m_pictures[picture]; }

private:
    std::map<Platform::GfxTexture, std::string> m_names;
    std::map<const RectangleTexture*, std::string> m_pictures;
};

} // namespace countrytest
