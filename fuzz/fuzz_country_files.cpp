// Feeds arbitrary bytes to the country backgrounds' readers: once as an
// ambient schedule, and, when they parse as XML, as "backgrounds.xml" whose
// root's children are country sections. Whatever the data, the readers and
// the hour-keyed colours must stay inside their lists.
#include "countries/ambient_sound.h"
#include "countries/background_file.h"
#include "countries/clouds.h"
#include "countries/elements/water_strips.h"
#include "countries/sky.h"
#include "countries/sun_glow.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <sstream>
#include <string>

// Copies the bytes into a string, because both the schedule reader and the XML parser take text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t bytes)
{
    const std::string text(reinterpret_cast<const char*>(data), bytes);
    std::istringstream schedule(text);
    for (const Country::AmbientSound& sound : Country::ReadAmbientSchedule(schedule, "Fuzz.txt")) {
        // The reader must never give back a sound with an empty name.
        if (sound.name.empty()) {
            std::abort();
        }
    }

    tinyxml2::XMLDocument document;
    // Bytes that are not XML, or a document with no root, end the run after the schedule pass.
    if (document.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS || document.RootElement() == nullptr) {
        return 0;
    }
    // Hours below 0, at and past 24, and just before 24 probe the ends of each hour-keyed lookup.
    const float hours[] = { -1.0f, 0.0f, 4.5f, 12.0f, 23.99f, 24.0f, 30.0f };
    for (const tinyxml2::XMLElement* section = document.RootElement()->FirstChildElement(); section != nullptr;
         section = section->NextSiblingElement()) {
        // place and place.Below tell each reader the file, section and element it reads.
        const Country::DataPlace place(Country::kBackgroundsFile, section->Name());
        Country::SkyGradient sky;
        sky.Read(section->FirstChildElement("Sky"), place.Below("Sky"));
        Country::LightingKeys glow(section->FirstChildElement("SunGlow"), place.Below("SunGlow"));
        const tinyxml2::XMLElement* clouds = section->FirstChildElement("Clouds");
        // The cloud list sits in a "Clouds" element inside the section's "Clouds". When there is
        // no outer one, the reader gets null.
        std::vector<Country::CloudRecord> cloudList
            = Country::ReadClouds(clouds != nullptr ? clouds->FirstChildElement("Clouds") : nullptr, place);
        std::vector<Country::WaterStrip> water = Country::ReadWaterList(section->FirstChildElement("Water"), place);
        std::vector<Country::Strip> strips = Country::ReadStripList(section->FirstChildElement("Strips"), place);
        for (const float hour : hours) {
            sky.Evaluate(hour);
            // The evaluated colours may be no longer than the longest key set.
            size_t longest = 0;
            for (const std::vector<Color>& set : sky.keys) {
                longest = set.size() > longest ? set.size() : longest;
            }
            if (sky.current.size() > longest) {
                std::abort();
            }
            glow.Evaluate(hour);
            // Written as a negated range so that NaN also aborts.
            if (!(glow.alpha >= 0.0f && glow.alpha <= 1.0f)) {
                std::abort();
            }
            for (Country::CloudRecord& cloud : cloudList) {
                cloud.UpdateColours(hour);
            }
            for (Country::WaterStrip& surface : water) {
                // The time step is fixed at 0.1; only the hour changes between calls.
                surface.Update(0.1f, hour);
            }
            for (Country::Strip& strip : strips) {
                strip.Update(0.1f, hour);
            }
        }
    }
    return 0;
}
