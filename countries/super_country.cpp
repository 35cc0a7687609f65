/*
 * Holds what every country background shares and drives it each frame. The constructor names the
 * country from the element's tag, then reads its sky, its clouds and its ambient schedule.
 * UpdateBase advances the day fraction in preview mode and evaluates the sky and lights at that
 * hour. It then drifts and recolours the clouds, updates the ambient sounds and recomputes the day
 * colour last. AcceptMessage reacts to the screen scripts: stage music on or off, ambient sounds
 * on or off, a set time, and a debug reload of the schedule.
 */
#include "countries/super_country.h"

#include "countries/background_file.h"
#include "countries/day_clock.h"
#include "effects/rain.h"
#include "engine/core/conversions.h"
#include "engine/render/render_device.h"
#include "engine/sound/sound_system.h"
#include "engine/system/log.h"
#include "state/game_info.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

namespace Country {

namespace {

constexpr float kStageMusicFade = 0.5f;
// Fast time runs a day in 50 seconds.
constexpr float kFastDayPerSecond = 0.02f;
// The developer key that reads the ambient schedule again: "u".
constexpr int kReloadSoundsKey = 117;

const Color kNightLight(0, 0, 100);
const Color kDawnLight(255, 30, 20);
const Color kDuskLight(255, 25, 20);

} // namespace

// Stages 1 and 6 share a track, as do 2 and 7. The empty string is how callers recognise a stage
// with no music.
std::string StageTrack(int stage)
{
    switch (stage) {
    case 1:
    case 6:
        return "Match3_1";
    case 2:
    case 7:
        return "Match3_2";
    case 3:
        return "Match3_3";
    case 4:
        return "ISpy_1";
    case 5:
        return "ISpy_2";
    default:
        return std::string();
    }
}

SuperCountry::SuperCountry(const std::string& name, const tinyxml2::XMLElement* element)
    : Widget(name)
    , m_sound(&Sound::g_soundSystem)
    , m_clock(&SystemDayClock())
{
    if (element != nullptr) {
        // With no element, countryName stays empty.
        countryName = element->Name();
    }
    skyLights.LoadPicture();
    LoadBackground(countryName);
}

void SuperCountry::LoadBackground(const std::string& name)
{
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* section = LoadBackgroundSection(document, name);
    if (section != nullptr) {
        const DataPlace place(kBackgroundsFile, name);
        // Only a sky that reads fully sets the lights' sky height and horizon; a sky 200 high puts
        // horizonY at 400.
        if (sky.Read(place.Required(section, "Sky"), place.Below("Sky"))) {
            skyLights.skyHeight = static_cast<float>(sky.height);
            skyLights.horizonY = 600.0f - static_cast<float>(sky.height);
        }
        sky.Evaluate(time * 24.0f);
        const tinyxml2::XMLElement* cloudSection = place.Required(section, "Clouds");
        if (cloudSection != nullptr) {
            const DataPlace cloudPlace = place.Below("Clouds");
            clouds = ReadClouds(cloudPlace.Required(cloudSection, "Clouds"), cloudPlace.Below("Clouds"));
            rainClouds = ReadClouds(cloudPlace.Required(cloudSection, "RainClouds"), cloudPlace.Below("RainClouds"));
        }
    }
    // The schedule is read even when the country has no background section.
    ReadSchedule();
}

void SuperCountry::ReadSchedule()
{
    ambientSounds = ReadAmbientScheduleFile(countryName + ".txt");
}

void SuperCountry::SwitchAmbientSounds(int state)
{
    // Each sound is given the same state along with the sound system in use, which SetSoundSystem
    // may have replaced.
    for (AmbientSound& sound : ambientSounds) {
        sound.SetState(state, *m_sound);
    }
}

void SuperCountry::AcceptMessage(const Message& message)
{
    const std::string& publisher = message.getPublisher();
    if (publisher == "SoundOn" || publisher == "SoundOff") {
        const bool on = publisher == "SoundOn";
        // The message data is the stage number. An unknown stage logs an error and plays nothing,
        // but the ambient sounds are still switched.
        const std::string track = StageTrack(StringToInt(message.getData()));
        if (track.empty()) {
            LogError("Country background",
                countryName + ": \"" + publisher + "\" for stage \"" + message.getData() + "\", which has no music");
        } else if (on) {
            m_sound->FadeInTrack(track, kStageMusicFade, true);
        } else {
            m_sound->FadeOutTrack(track, kStageMusicFade);
        }
        SwitchAmbientSounds(on ? kAmbientOn : kAmbientOff);
    } else if (publisher == "SetTime") {
        // Times of 1 or more wrap, so 1.25 becomes 0.25; values below 1, negative ones included,
        // are kept as given.
        float t = StringToFloat(message.getData());
        if (t >= 1.0f) {
            t = std::fmod(t, 1.0f);
        }
        time = t;
    } else if (publisher == "FonSoundOn") {
        SwitchAmbientSounds(kAmbientOn);
    } else if (publisher == "FonSoundOff") {
        SwitchAmbientSounds(kAmbientOff);
    } else if (publisher == "KeyPress") {
        if (gameInfo.IsDebugMode() && StringToInt(message.getData()) == kReloadSoundsKey) {
            // The current sounds are switched off before the schedule is replaced, and the newly
            // read ones are then switched on.
            SwitchAmbientSounds(kAmbientOff);
            m_sound->Reload();
            ReadSchedule();
            SwitchAmbientSounds(kAmbientOn);
        }
    }
    // "FonVolumeInc", "FonVolumeDec" and every other message change nothing.
}

float SuperCountry::RainReduction()
{
    return rain.enabled ? rain.intensity : 0.0f;
}

void SuperCountry::UpdateBase(float dt)
{
    // Outside preview mode, time changes only through SetTime messages.
    if (gameInfo.getPreviewSSMode()) {
        if (gameInfo.IsSSFastTime()) {
            // At 0.02 a second, a dt of 0.5 advances the day by 0.01, which is 14.4 minutes.
            time += dt * kFastDayPerSecond;
        } else {
            time = LocalDayFraction(*m_clock);
        }
        // A time just past 1 wraps back by one day, so 1.01 becomes 0.01.
        if (time > 1.0f) {
            time -= 1.0f;
        }
    }
    const float hour = time * 24.0f;
    sky.Evaluate(hour);
    skyLights.Evaluate(hour, RainReduction());
    // Both lists drift alike: each cloud moves by its own speed times dt times the game's drift
    // factor.
    const float drift = dt * gameInfo.cloudDriftFactor;
    for (std::vector<CloudRecord>* list : { &clouds, &rainClouds }) {
        for (CloudRecord& cloud : *list) {
            cloud.x += cloud.speed * drift;
            cloud.UpdateColours(hour);
        }
    }
    for (AmbientSound& sound : ambientSounds) {
        sound.Update(dt, hour, *m_sound);
    }
    // Called last, so the day colour uses the same time as everything above.
    UpdateDayColour();
}

void SuperCountry::UpdateDayColour()
{
    const float h = time * 24.0f;
    uint8_t alpha = 0;
    // Alpha is 0 at night. It rises from 4:00 to 8:00 (halfway at 6:00), stays full until 17:00,
    // and falls back to 0 by 20:00.
    if (h >= 4.0f && h < 8.0f) {
        alpha = LerpByte(0, 255, (h - 4.0f) * 0.25f);
    } else if (h >= 8.0f && h < 17.0f) {
        alpha = 255;
    } else if (h >= 17.0f && h < 20.0f) {
        alpha = LerpByte(255, 0, (h - 17.0f) / 3.0f);
    }
    Color light = kNightLight;
    // The tint is the night light until 3:00 and reaches the dawn light by 5:00. It becomes white
    // by 10:00, stays white until 14:00, reaches the dusk light by 19:00, and is back to the night
    // light by 20:00.
    if (h >= 3.0f && h < 5.0f) {
        light = LerpColor(kNightLight, kDawnLight, (h - 3.0f) * 0.5f);
    } else if (h >= 5.0f && h < 10.0f) {
        light = LerpColor(kDawnLight, Color::White(), (h - 5.0f) / 5.0f);
    } else if (h >= 10.0f && h < 14.0f) {
        light = Color::White();
    } else if (h >= 14.0f && h < 19.0f) {
        light = LerpColor(Color::White(), kDuskLight, (h - 14.0f) / 5.0f);
    } else if (h >= 19.0f && h < 20.0f) {
        light = LerpColor(kDuskLight, kNightLight, h - 19.0f);
    }
    dayColour = Color(light.r, light.g, light.b, alpha);
}

void SuperCountry::DrawClouds()
{
    for (CloudRecord& cloud : clouds) {
        cloud.Draw(kKeyedCloudAlpha);
    }
    // The device colour is reset to white afterwards, so whatever the clouds left does not tint
    // later drawing.
    g_renderDevice.SetColor(Color::White());
}

void SuperCountry::DrawRainClouds(float alpha)
{
    // Clamped once here rather than per cloud: 300 gives 255 and -10 gives 0.
    const float clamped = std::min(255.0f, std::max(0.0f, alpha));
    for (CloudRecord& cloud : rainClouds) {
        cloud.Draw(clamped);
    }
    g_renderDevice.SetColor(Color::White());
}

} // namespace Country
