#pragma once

// What every country background shares: the time of day with its sky, sun,
// moon and clouds, the day colour that lays day pictures over night
// pictures, the ambient sounds of its schedule, the stage music, and the
// messages of the screen scripts. Each country derives from it, calls
// UpdateBase first in its Update and draws the shared parts in its own order.

#include "countries/ambient_sound.h"
#include "countries/clouds.h"
#include "countries/sky.h"
#include "gui/widget.h"

#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

namespace Sound {
class SoundSystemImpl;
}

namespace Country {

class DayClock;

// The music track of a stage (1..7); empty for any other number.
std::string StageTrack(int stage);

class SuperCountry : public Widget {
public:
    // The country's name is the element's tag; its background section and
    // schedule are read at once.
    SuperCountry(const std::string& name, const tinyxml2::XMLElement* element);

    // Each country draws and updates in its own way.
    void Draw() override {}
    void Update(float) override {}
    void AcceptMessage(const Message& message) override;

    // Reads the country's section of "backgrounds.xml" (the sky, the clouds
    // and the rain clouds) and its ambient schedule countryName + ".txt".
    void LoadBackground(const std::string& name);
    // The shared work of a frame, before the country's own.
    void UpdateBase(float dt);
    void UpdateDayColour();
    const Color& GetDayColour() const { return dayColour; }

    // Every cloud with its keyed alpha.
    void DrawClouds();
    // Every rain cloud with the alpha (clamped to 0..255).
    void DrawRainClouds(float alpha);

    // The weather's reduction of the night light and the sun rays: the rain's
    // intensity while it is enabled, else 0.
    static float RainReduction();

    // Where the sounds and the real time come from; the program's sound
    // system and the system clock unless a test says otherwise.
    void SetSoundSystem(Sound::SoundSystemImpl* sound) { m_sound = sound; }
    void SetClock(DayClock* clock) { m_clock = clock; }

    SkyLights skyLights;
    SkyGradient sky;
    std::vector<CloudRecord> clouds;
    std::vector<CloudRecord> rainClouds;
    Color dayColour;
    // The fraction of the day, 0 at midnight.
    float time = 0.0f;
    std::vector<AmbientSound> ambientSounds;
    std::string countryName;

private:
    void SwitchAmbientSounds(int state);
    void ReadSchedule();

    Sound::SoundSystemImpl* m_sound;
    DayClock* m_clock;
};

} // namespace Country
