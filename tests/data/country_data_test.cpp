// The country backgrounds' sample data, read with the backgrounds' own
// readers: every country's section and schedule reads without a fault, and
// every picture, sample and track they name exists.
#include "tests/data/data_references.h"
#include "tests/data/sample_data_support.h"

#include "countries/ambient_sound.h"
#include "countries/background_file.h"
#include "countries/sun_glow.h"
#include "countries/super_country.h"
#include "engine/resources/resource_manager.h"

#include <tinyxml2.h>

#include <algorithm>
#include <string>
#include <vector>

namespace sampledata {
namespace {

const char* const kCountries[] = { "Rome", "Greece", "Troy", "Phoenicia", "Babylon", "EgyptNew", "Karfagen" };

class CountryDataTest : public DataFolderTest {
protected:
    void TearDown() override
    {
        Core::g_resourceManager.DestroyAll();
        DataFolderTest::TearDown();
    }
};

TEST_F(CountryDataTest, EveryCountryReadsWithoutAFaultAndNamesWhatExists)
{
    const DataReferences references = CollectReferences();
    // The start scripts read the shared pictures' file.
    ASSERT_EQ(std::count(references.resourceFiles.begin(), references.resourceFiles.end(), "Countries.xml"), 1);
    Core::g_resourceManager.LoadResource("Countries.xml");
    ASSERT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());
    for (const char* tag : kCountries) {
        SCOPED_TRACE(tag);
        tinyxml2::XMLDocument element;
        element.Parse(("<" + std::string(tag) + "/>").c_str());
        const Country::SuperCountry country("Background", element.RootElement());
        // Its sun glow, as the countries read it.
        tinyxml2::XMLDocument document;
        const tinyxml2::XMLElement* section = Country::LoadBackgroundSection(document, tag);
        const Country::DataPlace place(Country::kBackgroundsFile, tag);
        const Country::LightingKeys glow(place.Required(section, "SunGlow"), place.Below("SunGlow"));
        // A missing picture, section, element or attribute would each be a
        // line; so would a key list naming a colour set that is not there.
        EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());

        EXPECT_GE(country.sky.stops.size(), 2u);
        EXPECT_FALSE(country.sky.keyList.empty());
        EXPECT_FALSE(country.clouds.empty());
        EXPECT_FALSE(country.rainClouds.empty());
        EXPECT_GT(glow.curve.keys().size(), 2u);
        ASSERT_NE(country.skyLights.picture, nullptr);
        ASSERT_NE(glow.rays.rayPicture, nullptr);
        ASSERT_NE(glow.rays.flarePicture, nullptr);

        // A day sample, a night loop and a sample for any hour, each
        // declared by a sound list.
        std::vector<int> kinds;
        for (const Country::AmbientSound& sound : country.ambientSounds) {
            SCOPED_TRACE(sound.name);
            EXPECT_EQ((sound.loop ? references.tracks : references.samples).count(sound.name), 1u);
            kinds.push_back(sound.loop ? 10 + sound.hours : sound.hours);
        }
        EXPECT_EQ(kinds, (std::vector<int> { Country::kDayOnly, 10 + Country::kNightOnly, Country::kAnyHour }));
    }
}

} // namespace
} // namespace sampledata
