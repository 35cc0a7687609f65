// The country background base: reading its section and schedule, the
// messages of the screen scripts, the frame's shared work and the clouds'
// drawing.
#include "countries/super_country.h"

#include "countries/day_clock.h"
#include "effects/rain.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"
#include "state/game_info.h"
#include "tests/countries/country_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace Country {
namespace {

using countrytest::BackgroundsFile;
using countrytest::kRomeSection;

// The schedule read as Rome.txt: two ambient sounds kept in this order. The tests below treat
// Birds, which doesn't loop, as the day sample, and Wind, which loops, as the night loop that
// waits for the dark.
const char kRomeSchedule[] = "[Birds]\nloop=false\npause=5/10\nvolume=0.5\ntype=1\n"
                             "[Wind]\nloop=true\nplaytime=-1\ntype=2\n";

class SuperCountryTest : public countrytest::CountryTest {
protected:
    void SetUp() override
    {
        CountryTest::SetUp();
        LoadPictures();
        WriteWholeFile("backgrounds.xml", BackgroundsFile(kRomeSection));
        WriteWholeFile("Rome.txt", kRomeSchedule);
    }

    // The state of each ambient sound in schedule order, so one vector compare checks Birds and
    // Wind together.
    std::vector<int> States(const SuperCountry& country)
    {
        std::vector<int> states;
        for (const AmbientSound& ambient : country.ambientSounds) {
            states.push_back(ambient.state);
        }
        return states;
    }

    // The tracks fading in or out now.
    std::vector<std::string> Fading(bool in)
    {
        std::vector<std::string> tracks;
        // Only the five stage tracks are probed, in this fixed order. A fade on any other track is
        // not seen, and the result always lists tracks in this order.
        for (const char* track : { "Match3_1", "Match3_2", "Match3_3", "ISpy_1", "ISpy_2" }) {
            if (in ? FadingIn(track) : FadingOut(track)) {
                tracks.push_back(track);
            }
        }
        return tracks;
    }

    // Puts every stage track back to stopped and silent before a case, so a fade that an earlier
    // SoundOn or SoundOff left on a track isn't counted again by Fading.
    void ResetTracks()
    {
        for (const char* track : { "Match3_1", "Match3_2", "Match3_3", "ISpy_1", "ISpy_2" }) {
            sound->FindTrack(track)->state = Sound::kTrackStopped;
            sound->FindTrack(track)->playing = false;
        }
    }
};

TEST_F(SuperCountryTest, ReadsItsSectionAndItsSchedule)
{
    // Reads backgrounds.xml and Rome.txt as SetUp wrote them.
    const auto country = MakeCountry("Rome");
    EXPECT_EQ(country->countryName, "Rome");
    EXPECT_EQ(country->GetName(), "Background");
    // The section's numbers as read; when the section is faulty, horizonY falls back to 400, as
    // the fault test shows.
    EXPECT_EQ(country->skyLights.skyHeight, 420.0f);
    EXPECT_EQ(country->skyLights.horizonY, 180.0f);
    ASSERT_EQ(country->sky.keys.size(), 2u);
    EXPECT_EQ(country->sky.keys[1][2], Color(200, 220, 255, 255)); // missing channels are 255
    EXPECT_EQ(country->sky.stops, (std::vector<float> { 180.0f, 400.0f, 600.0f }));
    // Evaluated for midnight at once: the first set, whatever its tags.
    ASSERT_EQ(country->sky.current.size(), 3u);
    EXPECT_EQ(country->sky.current[1], Color(0, 0, 20, 255));

    ASSERT_EQ(country->clouds.size(), 2u);
    ASSERT_EQ(country->rainClouds.size(), 1u);
    const CloudRecord& first = country->clouds[0];
    // Pictures are looked up by name in the shared resource manager, so the cloud holds the same
    // texture object as any other lookup of "#Cloud1".
    EXPECT_EQ(first.texture, Core::g_resourceManager.GetTexture("#Cloud1"));
    EXPECT_EQ(first.lightTexture, Core::g_resourceManager.GetTexture("#CloudLight"));
    // Cloud pictures are read with linear filtering and address mode 0.
    EXPECT_EQ(first.texture->GetFilter(), kLinearFilter);
    EXPECT_EQ(first.texture->GetAddressMode(), 0);
    EXPECT_EQ(first.x, 10.0f);
    EXPECT_EQ(first.y, 420.0f);
    // The speed is drawn around v when the section is read, so only its range is checked here.
    EXPECT_GE(first.speed, 3.0f);
    EXPECT_LT(first.speed, 5.0f);
    EXPECT_EQ(first.lightKeyList, std::vector<int> { 0 });
    // The second cloud has no light picture, so only its body is drawn.
    EXPECT_EQ(country->clouds[1].lightTexture, nullptr);
    // v plus a draw from +-vVariation, which for a variation of 0 is
    // within a thousandth below 0.
    EXPECT_NEAR(country->clouds[1].speed, -2.0f, 0.0011f);
    EXPECT_EQ(country->skyLights.picture, Core::g_resourceManager.GetTexture("#Lightings"));

    ASSERT_EQ(country->ambientSounds.size(), 2u);
    EXPECT_EQ(country->ambientSounds[0].name, "Birds");
    EXPECT_EQ(country->ambientSounds[1].name, "Wind");
    // Before any SoundOn, SoundOff or FonSound message, every ambient sound is in its
    // never-switched state.
    EXPECT_EQ(States(*country), (std::vector<int> { kAmbientNeverOn, kAmbientNeverOn }));
    EXPECT_EQ(country->time, 0.0f);
    // No frame has run yet, so the day colour is still white rather than midnight's.
    EXPECT_EQ(country->GetDayColour(), Color::White());
    // A good section and schedule log nothing.
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(SuperCountryTest, SetTimeTakesTheFractionOfTheDay)
{
    const auto country = MakeCountry("Rome");
    struct Case {
        const char* data;
        float time;
    };
    // SetTime keeps the fractional part of the number with the sign of the input: 1.5 gives 0.5,
    // 3.25 gives 0.25 and 1.0 gives 0, but -0.25 stays -0.25 rather than wrapping to 0.75.
    const Case cases[] = { { "0.75", 0.75f }, { "1.5", 0.5f }, { "1.0", 0.0f }, { "-0.25", -0.25f }, { "3.25", 0.25f } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        country->AcceptMessage(Message("SetTime", c.data));
        EXPECT_FLOAT_EQ(country->time, c.time);
    }
}

TEST_F(SuperCountryTest, SoundOnAndOffFadeTheStageTrackAndSwitchTheAmbientSounds)
{
    const auto country = MakeCountry("Rome");
    // Stage n fades in tracks[n - 1]. Stages 1 to 5 take the five tracks in turn, and stages 6 and
    // 7 start the list again with Match3_1 and Match3_2.
    const char* const tracks[] = { "Match3_1", "Match3_2", "Match3_3", "ISpy_1", "ISpy_2", "Match3_1", "Match3_2" };
    for (int stage = 1; stage <= 7; ++stage) {
        SCOPED_TRACE(stage);
        ResetTracks();
        country->AcceptMessage(Message("SoundOn", std::to_string(stage)));
        EXPECT_EQ(Fading(true), std::vector<std::string> { tracks[stage - 1] });
        // The fade-in lasts half a second, and the track loops.
        EXPECT_FLOAT_EQ(sound->FindTrack(tracks[stage - 1])->duration, 0.5f);
        EXPECT_TRUE(sound->FindTrack(tracks[stage - 1])->loop);
        // SoundOn also switches every ambient sound on, and SoundOff switches them off.
        EXPECT_EQ(States(*country), (std::vector<int> { kAmbientOn, kAmbientOn }));
        country->AcceptMessage(Message("SoundOff", std::to_string(stage)));
        // SoundOff fades out the same track that its stage's SoundOn faded in.
        EXPECT_EQ(Fading(false), std::vector<std::string> { tracks[stage - 1] });
        EXPECT_EQ(States(*country), (std::vector<int> { kAmbientOff, kAmbientOff }));
    }
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(SuperCountryTest, AStageWithoutMusicIsLoggedAndStillSwitchesTheAmbientSounds)
{
    const auto country = MakeCountry("Rome");
    // Stages 0 and 8 fall outside the seven, and an empty or non-numeric stage names none. Each
    // logs one line quoting the data as given, and no track fades.
    for (const char* data : { "0", "8", "", "Rome" }) {
        SCOPED_TRACE(data);
        ResetTracks();
        country->AcceptMessage(Message("SoundOn", data));
        EXPECT_TRUE(Fading(true).empty());
        EXPECT_EQ(States(*country), (std::vector<int> { kAmbientOn, kAmbientOn }));
        const std::vector<std::string> lines = log.Take();
        ASSERT_EQ(lines.size(), 1u);
        // The log line names the country, the message and the stage text exactly as sent.
        EXPECT_NE(lines[0].find("Rome: \"SoundOn\" for stage \"" + std::string(data) + "\", which has no music"),
            std::string::npos)
            << lines[0];
        country->AcceptMessage(Message("SoundOff", data));
        EXPECT_EQ(States(*country), (std::vector<int> { kAmbientOff, kAmbientOff }));
        // Discards whatever SoundOff logged, so the next case's count of one starts from an empty
        // log.
        log.Take();
    }
}

TEST_F(SuperCountryTest, TheAmbientMessagesLeaveTheMusicAlone)
{
    const auto country = MakeCountry("Rome");
    // FonSoundOn and FonSoundOff switch only the ambient sounds. The volume steps and an unknown
    // message leave the states as they are.
    country->AcceptMessage(Message("FonSoundOn"));
    EXPECT_EQ(States(*country), (std::vector<int> { kAmbientOn, kAmbientOn }));
    country->AcceptMessage(Message("FonVolumeInc"));
    country->AcceptMessage(Message("FonVolumeDec"));
    country->AcceptMessage(Message("Unknown", "1"));
    EXPECT_EQ(States(*country), (std::vector<int> { kAmbientOn, kAmbientOn }));
    country->AcceptMessage(Message("FonSoundOff"));
    EXPECT_EQ(States(*country), (std::vector<int> { kAmbientOff, kAmbientOff }));
    EXPECT_TRUE(Fading(true).empty());
    EXPECT_TRUE(Fading(false).empty());
    // None of these messages made a call on the sound output, and no stage track began to fade.
    EXPECT_TRUE(out->Take().empty());
}

TEST_F(SuperCountryTest, TheDeveloperKeyReadsTheScheduleAgain)
{
    const auto country = MakeCountry("Rome");
    // Switched off first, so the reload below can be seen turning the new sound on.
    country->AcceptMessage(Message("FonSoundOff"));
    // The new schedule has one sound; the country keeps the old two until the reload runs.
    WriteWholeFile("Rome.txt", "[Crickets]\ntype=2\n");

    // Outside developer mode, and for another key, nothing happens.
    for (const bool developer : { false, true }) {
        gameInfo.dev = developer;
        // Key 117 outside developer mode, then key 118 inside it. Neither reloads: the sounds and
        // their states stay, and no output call is made.
        country->AcceptMessage(Message("KeyPress", developer ? "118" : "117"));
        EXPECT_EQ(country->ambientSounds.size(), 2u);
        EXPECT_EQ(States(*country), (std::vector<int> { kAmbientOff, kAmbientOff }));
        EXPECT_TRUE(out->Take().empty());
    }

    gameInfo.dev = true;
    country->AcceptMessage(Message("KeyPress", "117"));
    const std::vector<std::string> calls = out->Take();
    // The reload goes through the sound system, whose recorded calls include FreeHandles.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "FreeHandles"), calls.end()); // the sound system reloaded
    ASSERT_EQ(country->ambientSounds.size(), 1u);
    EXPECT_EQ(country->ambientSounds[0].name, "Crickets");
    // The reloaded sound comes up on, although the sounds were off before the key.
    EXPECT_EQ(States(*country), std::vector<int> { kAmbientOn });
}

TEST_F(SuperCountryTest, TimeRunsByItselfOnlyInThePreview)
{
    const auto country = MakeCountry("Rome");
    country->AcceptMessage(Message("SetTime", "0.2"));
    // 250 frames of 0.1 s make 25 s, and outside the preview the time doesn't move from 0.2.
    for (int frame = 0; frame < 250; ++frame) {
        country->UpdateBase(0.1f);
    }
    EXPECT_FLOAT_EQ(country->time, 0.2f);

    // Fast time: a day in 50 seconds, once round past midnight.
    gameInfo.setPreviewSSMode(true);
    gameInfo.ssOptions.timeMode = ScreensaverOptions::FastTime;
    for (int frame = 0; frame < 250; ++frame) {
        country->UpdateBase(0.1f);
    }
    // 25 s at one day per 50 s is half a day: 0.2 + 0.5 = 0.7.
    EXPECT_NEAR(country->time, 0.7f, 1e-4f);
    for (int frame = 0; frame < 200; ++frame) {
        country->UpdateBase(0.1f);
    }
    // 200 more frames make 20 s, which is 0.4 of a day: 0.7 + 0.4 = 1.1, wrapped past midnight to
    // 0.1.
    EXPECT_NEAR(country->time, 0.1f, 1e-4f);

    // Real time: the local clock, 2024-03-01 06:30 UTC three hours east.
    gameInfo.ssOptions.timeMode = ScreensaverOptions::RealTime;
    // Six and a half hours past the base instant, plus a three-hour offset, make 9.5 local hours.
    clock.utcSeconds = 1709251200 + 6 * 3600 + 30 * 60;
    clock.offset = 3 * 3600;
    country->UpdateBase(0.1f);
    // In real-time mode, one frame sets time to the local hour over 24 (9.5 / 24) and hands the
    // same hour to the sky lights.
    EXPECT_FLOAT_EQ(country->time * 24.0f, 9.5f);
    EXPECT_FLOAT_EQ(country->skyLights.hour, 9.5f);
}

TEST_F(SuperCountryTest, CloudsDriftByTheGameStatesFactor)
{
    const auto country = MakeCountry("Rome");
    const float speed = country->clouds[0].speed;
    const float rainSpeed = country->rainClouds[0].speed;
    // A positive, a negative and a zero factor. Each frame the drift is speed x dt x factor, for
    // normal and rain clouds alike, so a zero factor holds them still.
    for (const float factor : { 1.0f, -1.05f, 0.0f }) {
        SCOPED_TRACE(factor);
        gameInfo.cloudDriftFactor = factor;
        const float before = country->clouds[0].x;
        const float rainBefore = country->rainClouds[0].x;
        country->UpdateBase(0.5f);
        // The speed read at load is unchanged; the factor is applied only to each frame's drift.
        EXPECT_NEAR(country->clouds[0].x - before, speed * 0.5f * factor, 1e-4f);
        EXPECT_NEAR(country->rainClouds[0].x - rainBefore, rainSpeed * 0.5f * factor, 1e-4f);
    }
}

// The clouds drift a few pixels a second. Each keeps its exact place,
// x + speed x dt every frame; its bands are drawn at that place in steps of
// half a pixel, so that the frames between two steps draw them alike.
TEST_F(SuperCountryTest, CloudsKeepTheirExactPlaceAndAreDrawnInHalfPixelSteps)
{
    const auto country = MakeCountry("Rome");
    ASSERT_EQ(country->clouds.size(), 2u);
    gameInfo.cloudDriftFactor = 1.0f;
    std::vector<float> start;
    for (const CloudRecord& cloud : country->clouds) {
        start.push_back(cloud.x);
    }
    // 240 frames at 60 per second make four seconds of drift.
    const float dt = 1.0f / 60.0f;
    const int frames = 240;
    std::vector<int> steps(start.size(), 0);
    // The previous frame's draws for each cloud, used to count the frames whose body band moved.
    std::vector<std::vector<FakeGfxRecord::Draw>> last(start.size());
    for (int frame = 1; frame <= frames; ++frame) {
        country->UpdateBase(dt);
        for (size_t i = 0; i < start.size(); ++i) {
            CloudRecord& cloud = country->clouds[i];
            // The place is the sum of the frames' drifts, never held back.
            ASSERT_NEAR(cloud.x, start[i] + cloud.speed * dt * static_cast<float>(frame), 1e-4f) << "frame " << frame;
            // Drawn at most half a pixel behind it, on a step of half a pixel.
            const float drawn = cloud.DrawnX();
            EXPECT_LE(drawn, cloud.x);
            EXPECT_GT(drawn, cloud.x - kDriftStepPixels);
            // DrawnX rounds the place down to a half pixel: x = 20.3 draws at 20.0, and x = 20.7
            // at 20.5.
            EXPECT_EQ(drawn, std::floor(cloud.x * 2.0f) / 2.0f);
            // Drops draws from earlier frames and clouds, so the next list holds only this
            // cloud's.
            TakeDraws();
            cloud.Draw(kKeyedCloudAlpha);
            std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
            ASSERT_FALSE(draws.empty());
            // The body's band starts at the drawn place in the picture.
            EXPECT_FLOAT_EQ(draws[0].vertices[0].u, drawn / 1024.0f);
            // A step is a frame whose body band starts at a different u than the frame before.
            if (!last[i].empty() && draws[0].vertices[0].u != last[i][0].vertices[0].u) {
                ++steps[i];
            }
            last[i] = std::move(draws);
        }
    }
    // A step for each half pixel a cloud moved (one more or less for where
    // the first and last fall).
    for (size_t i = 0; i < start.size(); ++i) {
        const float halfPixels = std::fabs(country->clouds[i].x - start[i]) / kDriftStepPixels;
        EXPECT_NEAR(static_cast<float>(steps[i]), halfPixels, 1.5f) << "cloud " << i;
        // Fewer steps than half the frames: a cloud moving a few pixels a second is not drawn at a
        // new place every frame.
        EXPECT_LT(steps[i], frames / 2) << "cloud " << i;
    }

    // The light band too, from the drawn place across the window's 800.
    CloudRecord& cloud = country->clouds[0];
    ASSERT_NE(cloud.lightTexture, nullptr);
    // 20.3 is drawn at 20.0, so the light band runs from u = 20/1024 to (20 + 800)/1024.
    cloud.x = 20.3f;
    TakeDraws();
    cloud.Draw(kKeyedCloudAlpha);
    const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    // One body band and one light band for the first cloud.
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_FLOAT_EQ(draws[1].vertices[0].u, 20.0f / 1024.0f);
    EXPECT_FLOAT_EQ(draws[1].vertices[1].u, 820.0f / 1024.0f);
    EXPECT_EQ(cloud.x, 20.3f) << "drawing leaves the place as it is";
}

TEST_F(SuperCountryTest, TheFrameEvaluatesTheHourAndRunsTheAmbientSounds)
{
    const auto country = MakeCountry("Rome");
    // Noon, with stage 1's music started.
    country->AcceptMessage(Message("SetTime", "0.5"));
    country->AcceptMessage(Message("SoundOn", "1"));
    // Discards the calls SoundOn made, so the count below sees only the frame's.
    out->Take();
    // One frame evaluates the sky, sun, cloud and day colours for the hour and starts any ambient
    // sound that may play now.
    country->UpdateBase(0.1f);
    EXPECT_EQ(country->sky.current[0], Color(120, 180, 250, 255));
    EXPECT_NEAR(country->skyLights.sunScale, 0.7f, 1e-5f);
    EXPECT_EQ(country->clouds[0].colour, Color(255, 255, 255, 200));
    EXPECT_EQ(country->dayColour, Color(255, 255, 255, 255));
    // The day sample plays at once; the night loop waits for the night.
    const std::vector<std::string> calls = out->Take();
    // Exactly one sample started: the day sound.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                  [](const std::string& call) { return call.rfind("SamplePlay(", 0) == 0; }),
        1);
    // Wind, the night loop, is not playing at noon.
    EXPECT_FALSE(country->ambientSounds[1].playing);

    // Rain dims the night light.
    country->AcceptMessage(Message("SetTime", "0"));
    // At midnight with full rain, the moon's alpha is 32 and the night loop is now playing.
    rain.enabled = true;
    rain.intensity = 1.0f;
    country->UpdateBase(0.1f);
    EXPECT_EQ(country->skyLights.moonColour.a, 32);
    EXPECT_TRUE(country->ambientSounds[1].playing);
}

TEST_F(SuperCountryTest, TheDayColourRampsAtDawnAndDusk)
{
    const auto country = MakeCountry("Rome");
    struct Case {
        float hour;
        Color colour;
    };
    // Midnight, 20:00 and 23:00 show the night colour (0, 0, 100, 0). 3:59 and 4:00 differ by
    // about one step, so the dawn ramp runs smoothly through 4:00. Noon is white with full alpha.
    const Case cases[] = {
        { 0.0f, Color(0, 0, 100, 0) },
        { 3.0f + 59.0f / 60.0f, Color(125, 14, 60, 0) },
        { 4.0f, Color(127, 15, 60, 0) },
        { 6.0f, Color(255, 75, 67, 127) },
        { 12.0f, Color(255, 255, 255, 255) },
        { 16.5f, Color(255, 140, 137, 255) },
        { 18.5f, Color(255, 48, 43, 127) },
        { 19.5f, Color(127, 12, 60, 42) },
        { 20.0f, Color(0, 0, 100, 0) },
        { 23.0f, Color(0, 0, 100, 0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hour);
        // Setting time to hour / 24 and calling only UpdateDayColour changes the day colour
        // without moving anything else; for example, 6:00 is 0.25 of the day.
        country->time = c.hour / 24.0f;
        country->UpdateDayColour();
        const Color colour = country->GetDayColour();
        // The alpha exactly; the light within the rounding of the hour.
        EXPECT_EQ(colour.a, c.colour.a);
        EXPECT_NEAR(colour.r, c.colour.r, 1);
        EXPECT_NEAR(colour.g, c.colour.g, 1);
        EXPECT_NEAR(colour.b, c.colour.b, 1);
    }
}

TEST_F(SuperCountryTest, CloudsKeepTheirKeyedAlphaAndTheLightTakesTheMarkersLowByte)
{
    const auto country = MakeCountry("Rome");
    // A frame of zero length evaluates the keyed colours without moving the clouds.
    country->UpdateBase(0.0f);
    const Platform::GfxTexture body = PictureHandle("Cloud1");
    const Platform::GfxTexture second = PictureHandle("Cloud2");
    const Platform::GfxTexture light = PictureHandle("CloudLight");
    TakeDraws();
    country->DrawClouds();
    const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    // The first cloud's body and light, then the second cloud's body, which has no light.
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].texture, body);
    // The body is drawn in its keyed colour, alpha included.
    EXPECT_EQ(draws[0].vertices[0].color, ColorToArgb(Color(90, 90, 120, 150)));
    // u from x / 1024 over the picture's part of the texture, v over its height.
    EXPECT_FLOAT_EQ(draws[0].vertices[0].u, 10.0f / 1024.0f);
    EXPECT_FLOAT_EQ(draws[0].vertices[1].u, 300.0f / 512.0f + 10.0f / 1024.0f);
    EXPECT_FLOAT_EQ(draws[0].vertices[3].v, 100.0f / 128.0f);
    // The band runs from the cloud's y of 420 down 256 pixels, and across to x = 800.
    EXPECT_FLOAT_EQ(draws[0].vertices[0].y, 420.0f);
    EXPECT_FLOAT_EQ(draws[0].vertices[3].y, 420.0f + 256.0f);
    EXPECT_FLOAT_EQ(draws[0].vertices[3].x, 800.0f);
    EXPECT_EQ(draws[1].texture, light);
    EXPECT_EQ(draws[1].vertices[0].color, ColorToArgb(Color(40, 40, 80, 44)));
    // The light band's right edge is x + 800 = 810 over 1024.
    EXPECT_FLOAT_EQ(draws[1].vertices[1].u, 810.0f / 1024.0f);
    // The light's v reaches 1, covering its whole texture height, unlike the body's 100 of 128.
    EXPECT_FLOAT_EQ(draws[1].vertices[3].v, 1.0f);
    EXPECT_EQ(draws[2].texture, second);
    EXPECT_EQ(AlphaOf(draws[2]), 100);
    // Drawing leaves the device's current colour at opaque white.
    EXPECT_EQ(g_renderDevice.GetCurrentColor(), 0xffffffffu);
}

TEST_F(SuperCountryTest, RainCloudsTakeTheClampedAlpha)
{
    const auto country = MakeCountry("Rome");
    country->UpdateBase(0.0f);
    const Platform::GfxTexture body = PictureHandle("Cloud2");
    const Platform::GfxTexture light = PictureHandle("CloudLight");
    struct Case {
        float alpha;
        int bodyAlpha; // -1: not drawn
        int lightAlpha;
    };
    // Alphas above 255 draw at 255, and 128 passes through. At zero or below, the body isn't drawn
    // but its light still is, with alpha 77 in both cases.
    const Case cases[] = { { 300.0f, 255, 255 }, { 400.0f, 255, 255 }, { 128.0f, 128, 128 }, { 0.0f, -1, 77 },
        { -20.0f, -1, 77 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alpha);
        country->UpdateBase(0.0f); // the keyed colours again
        TakeDraws();
        country->DrawRainClouds(c.alpha);
        const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
        // Splits the draws by texture, since a left-out body changes the count.
        const std::vector<FakeGfxRecord::Draw> bodies = WithTexture(draws, body);
        const std::vector<FakeGfxRecord::Draw> lights = WithTexture(draws, light);
        ASSERT_EQ(bodies.size(), c.bodyAlpha < 0 ? 0u : 1u);
        if (c.bodyAlpha >= 0) {
            EXPECT_EQ(AlphaOf(bodies[0]), c.bodyAlpha);
        }
        ASSERT_EQ(lights.size(), 1u);
        EXPECT_EQ(AlphaOf(lights[0]), c.lightAlpha);
    }
}

// Bad data: each fault is one log line naming the file and the place, the
// reader keeps its defaults and reads on.
TEST_F(SuperCountryTest, FaultsInTheFileAreLoggedAndReadAround)
{
    struct Case {
        const char* what;
        std::string file; // empty: no file
        std::vector<std::string> faults;
    };
    // A complete cloud, used where a case needs the inner Clouds list to hold one.
    const std::string cloud = "<Cloud x='1' y='2' v='3' vVariation='0' texture='Cloud1'><Normal><Keys>"
                              "<Key r='1' g='2' b='3' a='4'/></Keys><KeyList><KeyID value='0'/></KeyList></Normal>"
                              "</Cloud>";
    // Each case's expected lines are matched in order as substrings, so "Cloud #1: ..." matches
    // however the path before it is written.
    const Case cases[] = {
        { "no file", "", { "backgrounds.xml: the file cannot be read" } },
        { "not XML", "<Backgrounds><Rome>", { "backgrounds.xml: the file cannot be read" } },
        { "no section", BackgroundsFile("<Greece/>"), { "backgrounds.xml: no section \"Rome\"" } },
        { "empty section", BackgroundsFile("<Rome/>"),
            { "backgrounds.xml, Rome: no \"Sky\"", "backgrounds.xml, Rome: no \"Clouds\"" } },
        { "sky without parts", BackgroundsFile("<Rome><Sky/><Clouds><Clouds>" + cloud + "</Clouds></Clouds></Rome>"),
            { "backgrounds.xml, Rome/Sky: no number \"height\"", "backgrounds.xml, Rome/Sky: no \"Keys\"",
                "backgrounds.xml, Rome/Sky: no \"KeyY\"", "backgrounds.xml, Rome/Sky: no \"KeyList\"",
                "backgrounds.xml, Rome/Clouds: no \"RainClouds\"" } },
        { "cloud without numbers",
            BackgroundsFile("<Rome><Clouds><Clouds><Cloud texture='Cloud1'/></Clouds><RainClouds/></Clouds></Rome>"),
            { "backgrounds.xml, Rome: no \"Sky\"", "Rome/Clouds/Clouds/Cloud #1: no number \"x\"",
                "Cloud #1: no number \"y\"", "Cloud #1: no number \"v\"", "Cloud #1: no number \"vVariation\"",
                "Cloud #1: no \"Normal\"", "Cloud #1/Normal: no \"Keys\"", "Cloud #1/Normal: no \"KeyList\"" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removed each time, so the "no file" case finds none and each other case writes its own.
        std::filesystem::remove("backgrounds.xml");
        if (!c.file.empty()) {
            WriteWholeFile("backgrounds.xml", c.file);
        }
        // Drops earlier lines, so only this MakeCountry's log is counted.
        log.Take();
        const auto country = MakeCountry("Rome");
        const std::vector<std::string> lines = log.Take();
        ASSERT_EQ(lines.size(), c.faults.size()) << testing::PrintToString(lines);
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_NE(lines[i].find(c.faults[i]), std::string::npos) << lines[i];
        }
        // Defaults, and the schedule is read all the same.
        EXPECT_EQ(country->skyLights.horizonY, 400.0f);
        EXPECT_EQ(country->ambientSounds.size(), 2u);
        // Messages, a frame and every draw then run on the defaults; the case passes if they
        // complete.
        country->AcceptMessage(Message("SoundOn", "1"));
        country->UpdateBase(0.1f);
        country->DrawClouds();
        country->DrawRainClouds(255.0f);
        country->sky.Draw();
        country->skyLights.Draw();
    }
}

TEST_F(SuperCountryTest, KeyListsNeverReadOutsideTheirColours)
{
    // Sets of one colour; the key list names set 5; the light has one
    // colour for a body list of three entries; the second cloud's list is
    // empty.
    WriteWholeFile("backgrounds.xml",
        BackgroundsFile("<Rome><Sky height='400'><Keys><Key><C r='1' g='1' b='1'/></Key><Key><C r='9' g='9' b='9'/>"
                        "</Key></Keys><KeyY><Key value='0'/><Key value='600'/></KeyY>"
                        "<KeyList><KeyID value='5'/><KeyID value='0'/></KeyList></Sky>"
                        "<Clouds><Clouds>"
                        "<Cloud x='0' y='0' v='0' vVariation='0' texture='Cloud1' textureLight='CloudLight'>"
                        "<Normal><Keys><Key r='10' g='10' b='10'/><Key r='20' g='20' b='20'/><Key r='30' g='30' b='30'/>"
                        "</Keys><KeyList><KeyID value='0'/><KeyID value='2'/><KeyID value='1'/></KeyList></Normal>"
                        "<Light><Keys><Key r='7' g='7' b='7' a='7'/></Keys><KeyList/></Light></Cloud>"
                        "<Cloud x='0' y='0' v='0' vVariation='0' texture='Cloud2'>"
                        "<Normal><Keys><Key r='10' g='10' b='10'/></Keys><KeyList/></Normal></Cloud>"
                        "</Clouds><RainClouds/></Clouds></Rome>"));
    const auto country = MakeCountry("Rome");
    const std::vector<std::string> lines = log.Take();
    // Three lines: the sky's bad key, the light's bad key and the second cloud's empty list.
    ASSERT_EQ(lines.size(), 3u) << testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("Rome/Sky: the key list names key 5 of 2"), std::string::npos) << lines[0];
    // The light's own key list is empty, so it is checked against the body's list of three. That
    // list names key 2, past the light's single colour.
    EXPECT_NE(lines[1].find("Cloud #1/Light: the body's key list names key 2 of 1"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("Cloud #2/Normal"), std::string::npos) << lines[2];

    // Midnight, with a marker colour on the second cloud to see whether a frame touches it.
    country->AcceptMessage(Message("SetTime", "0"));
    country->clouds[1].colour = Color(1, 2, 3, 4);
    country->UpdateBase(0.0f);
    // Key 5 of 2 is clamped to the last set, whose one colour is (9, 9, 9).
    EXPECT_EQ(country->sky.current, std::vector<Color> { Color(9, 9, 9) }); // set 5 is the last set
    // The light keeps its one colour at both hours, whatever entry of the body's list the hour
    // picks.
    EXPECT_EQ(country->clouds[0].lightColour, Color(7, 7, 7, 7));
    EXPECT_EQ(country->clouds[1].colour, Color(1, 2, 3, 4)); // an empty list leaves the colour
    country->AcceptMessage(Message("SetTime", "0.5"));
    country->UpdateBase(0.0f);
    // At noon, the body shows key 2's colour.
    EXPECT_EQ(country->clouds[0].colour, Color(30, 30, 30));
    EXPECT_EQ(country->clouds[0].lightColour, Color(7, 7, 7, 7));
}

} // namespace
} // namespace Country
