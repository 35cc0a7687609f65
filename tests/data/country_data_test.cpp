// The country backgrounds' sample data, read with the backgrounds' own
// readers: every country's section and schedule reads without a fault, and
// every picture, sample and track they name exists.
#include "tests/data/data_references.h"
#include "tests/data/sample_data_support.h"

#include "countries/ambient_sound.h"
#include "countries/babylon.h"
#include "countries/background_file.h"
#include "countries/egypt.h"
#include "countries/greece.h"
#include "countries/karfagen.h"
#include "countries/phoenicia.h"
#include "countries/rome.h"
#include "countries/troy.h"
#include "countries/sun_glow.h"
#include "countries/super_country.h"
#include "effects/effect_observer.h"
#include "effects/particle_manager.h"
#include "engine/render/image_loader.h"
#include "engine/render/render_device.h"
#include "engine/resources/resource_manager.h"
#include "tests/engine/render/fake_gfx_device.h"
#include "game/factory_types.h"
#include "gui/factories.h"
#include "gui/widget_services.h"

#include <tinyxml2.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace sampledata {
namespace {

// Each tag names both the country's section in the backgrounds file and the element the country
// widget is built from.
const char* const kCountries[] = { "Rome", "Greece", "Troy", "Phoenicia", "Babylon", "EgyptNew", "Karfagen" };

class CountryDataTest : public DataFolderTest {
protected:
    // Resources loaded by a test stay in the global resource manager; destroying them before the
    // base teardown keeps them out of the next test.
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
    // Any error line from the shared file stops the test before any country is built.
    ASSERT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());
    for (const char* tag : kCountries) {
        // Every expectation in this iteration is tagged with the country, so a failure says which
        // one.
        SCOPED_TRACE(tag);
        tinyxml2::XMLDocument element;
        // The element has no attributes or children; the country is built from its tag name alone.
        element.Parse(("<" + std::string(tag) + "/>").c_str());
        const Country::SuperCountry country("Background", element.RootElement());
        // Its sun glow, as the countries read it.
        tinyxml2::XMLDocument document;
        // The document must outlive section, which points into it.
        const tinyxml2::XMLElement* section = Country::LoadBackgroundSection(document, tag);
        const Country::DataPlace place(Country::kBackgroundsFile, tag);
        // The glow is read from the country's own SunGlow part of the backgrounds file, the way
        // the countries read it, so any fault in it shows up among the error lines checked next.
        const Country::LightingKeys glow(place.Required(section, "SunGlow"), place.Below("SunGlow"));
        // A missing picture, section, element or attribute would each be a
        // line; so would a key list naming a colour set that is not there.
        EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());

        // Every sky has at least two colour stops and a key list, and both kinds of clouds are
        // present.
        EXPECT_GE(country.sky.stops.size(), 2u);
        EXPECT_FALSE(country.sky.keyList.empty());
        EXPECT_FALSE(country.clouds.empty());
        EXPECT_FALSE(country.rainClouds.empty());
        EXPECT_GT(glow.curve.keys().size(), 2u);
        // ASSERT here: a null picture ends the test rather than letting later checks continue.
        ASSERT_NE(country.skyLights.picture, nullptr);
        ASSERT_NE(glow.rays.rayPicture, nullptr);
        ASSERT_NE(glow.rays.flarePicture, nullptr);

        // A day sample, a night loop and a sample for any hour, each
        // declared by a sound list.
        std::vector<int> kinds;
        for (const Country::AmbientSound& sound : country.ambientSounds) {
            SCOPED_TRACE(sound.name);
            // A loop is looked up among the tracks and a one-shot among the samples, and its name
            // must be declared exactly once there.
            EXPECT_EQ((sound.loop ? references.tracks : references.samples).count(sound.name), 1u);
            // Adding 10 to a loop's hours keeps a loop and a one-shot with the same hours apart. A
            // night loop, for example, gives 10 + kNightOnly.
            kinds.push_back(sound.loop ? 10 + sound.hours : sound.hours);
        }
        // The comparison is ordered and exact: the day sample, then the night loop, then the
        // any-hour sample, and no other sounds.
        EXPECT_EQ(kinds, (std::vector<int> { Country::kDayOnly, 10 + Country::kNightOnly, Country::kAnyHour }));
    }
}

// Adds the trunk's day and night pictures and those of every leaf. A palm with no leaves fails the
// expectation but still contributes its trunk.
void AddPalmPictures(const Country::Palm& palm, std::vector<RectangleTexture*>& pictures)
{
    pictures.insert(pictures.end(), { palm.trunk.dayPicture, palm.trunk.nightPicture });
    EXPECT_FALSE(palm.leaves.empty());
    for (const Country::PalmLeaf& leaf : palm.leaves) {
        pictures.insert(pictures.end(), { leaf.dayPicture, leaf.nightPicture });
    }
}

// Adds two pictures per flag. Null pointers are added too, so the check over all pictures catches
// them.
void AddFlagPictures(const std::vector<Country::WavingFlag>& flags, std::vector<RectangleTexture*>& pictures)
{
    EXPECT_FALSE(flags.empty());
    for (const Country::WavingFlag& flag : flags) {
        pictures.insert(pictures.end(), { flag.dayPicture, flag.nightPicture });
    }
}

// With a drawing device and decode buffers, so that the effects' pictures
// load.
class CountryLayerTest : public CountryDataTest {
protected:
    void SetUp() override
    {
        CountryDataTest::SetUp();
        // The drawing device has to exist before any picture loads; if it cannot be created, the
        // test stops here.
        ASSERT_TRUE(g_renderDevice.Create(std::make_unique<PixelFreeGfxDevice>(m_device), 1));
        // The buffers stay set for the test's life and are swapped for empty ones in TearDown.
        ImageLoader::SetDecodeBuffers(m_buffers.View());
    }
    void TearDown() override
    {
        // Resources and particles are freed, and the texture is unbound, while the device still
        // exists. Only then is the device released and the decode buffers reset.
        Core::g_resourceManager.DestroyAll();
        particleManager.Clear();
        g_renderDevice.SetTexture(0);
        g_renderDevice.Release();
        ImageLoader::SetDecodeBuffers(DecodeBuffers());
        CountryDataTest::TearDown();
    }

private:
    // The fake device is built with a reference to this record, and the device is released in
    // TearDown before the record is destroyed.
    FakeGfxRecord m_device;
    OwnedDecodeBuffers m_buffers;
};

// The stage layers' backgrounds as the layers file builds them: the seven
// countries read their scenery without a fault, every picture they draw is
// declared, every effect they start is loaded, and their stages have music.
TEST_F(CountryLayerTest, TheStageLayersBuildTheirCountriesWithAllTheyName)
{
    const DataReferences references = CollectReferences();
    Core::g_resourceManager.LoadResource("Countries.xml");
    // Every particle file the data names is loaded before any effect file.
    for (const std::string& file : references.particleFiles) {
        particleManager.LoadParticles(file);
    }
    for (const std::string& file : references.effectFiles) {
        particleManager.LoadEffects(file);
    }
    // Registers the widget types, so widgetFactory can build a country from its tag.
    RegisterFactoryTypes();
    // Widgets start their effects through this maker; it is cleared again after the loop.
    GUI::SetWidgetEffectGroupMaker(&MakeParticleEffectGroup);
    tinyxml2::XMLDocument layers;
    ASSERT_EQ(layers.LoadFile("Layers.xml"), tinyxml2::XML_SUCCESS);
    const struct {
        int stage;
        const char* tag;
    } stages[] = { { 1, "Rome" }, { 2, "Greece" }, { 3, "Troy" }, { 4, "Phoenicia" }, { 5, "Babylon" },
        { 6, "EgyptNew" }, { 7, "Karfagen" } };
    for (const auto& stage : stages) {
        SCOPED_TRACE(stage.tag);
        const std::string name = "StageLayer_" + std::to_string(stage.stage);
        const tinyxml2::XMLElement* layer = layers.RootElement()->FirstChildElement("Layer");
        // Walks the Layer children until one has the wanted name attribute; layer is null when
        // none matches.
        while (layer != nullptr && name != layer->Attribute("name")) {
            layer = layer->NextSiblingElement("Layer");
        }
        ASSERT_NE(layer, nullptr);
        const tinyxml2::XMLElement* controls = layer->FirstChildElement("Controls");
        ASSERT_NE(controls, nullptr);
        ASSERT_NE(controls->FirstChildElement("GameField"), nullptr) << "every stage plays its levels";
        const tinyxml2::XMLElement* background = controls->FirstChildElement(stage.tag);
        ASSERT_NE(background, nullptr);
        EXPECT_STREQ(background->Attribute("name"), "Background");
        // The factory builds the background from its element as the layer would, and unique_ptr
        // owns the result.
        std::unique_ptr<Widget> widget(widgetFactory.Create(background));
        // The factory returns a plain Widget, so the cast both proves the type and gives access to
        // the country's fields.
        auto* country = dynamic_cast<Country::SuperCountry*>(widget.get());
        ASSERT_NE(country, nullptr);
        EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());
        // StageTrack turns the stage number into its music name, which must be declared exactly
        // once among the tracks.
        EXPECT_EQ(references.tracks.count(Country::StageTrack(stage.stage)), 1u);

        // What each draws and starts, by its own fields.
        std::vector<RectangleTexture*> pictures;
        std::vector<std::string> effects;
        std::vector<Country::LightProjector> lights;
        std::vector<Country::Flame> flames;
        std::vector<Country::SwayingTree> swaying;
        std::vector<Country::Tree> trees;
        // Each branch collects its country's own pictures and effect names. The shared lists
        // (lights, flames, swaying trees, trees) are turned into pictures and effects after the
        // chain.
        if (auto* rome = dynamic_cast<Country::Rome*>(country)) {
            pictures = { rome->stars, rome->day, rome->night, rome->fountainNight, rome->fountainDay,
                rome->flowersNight, rome->flowersDay, rome->torchHolder, rome->tableNight, rome->tableDay,
                rome->oneFlowerNight, rome->oneFlowerDay };
            pictures.insert(pictures.end(), std::begin(rome->dayLeafPictures), std::end(rome->dayLeafPictures));
            pictures.insert(pictures.end(), std::begin(rome->nightLeafPictures), std::end(rome->nightLeafPictures));
            effects = { "RomeWaterFall", "RomeWaterFall2", "RomeFlame", "RomeFlame2" };
            lights = rome->lights;
            flames = rome->flames;
            swaying = rome->cypresses;
            swaying.insert(swaying.end(), rome->backCypresses.begin(), rome->backCypresses.end());
            trees = rome->trees;
            EXPECT_FALSE(rome->strips.empty());
            EXPECT_FALSE(rome->backCypresses.empty());
        } else if (auto* greece = dynamic_cast<Country::Greece*>(country)) {
            pictures = { greece->stars, greece->day, greece->night, greece->sea, greece->backTempleDay,
                greece->backTempleNight, greece->leftTempleDay, greece->leftTempleNight, greece->vase1Day,
                greece->vase1Night, greece->vase2Day, greece->vase2Night, greece->vase2NightIntro,
                greece->vase1NightIntro, greece->backDay, greece->backNight, greece->glints.at(0).picture };
            effects = { "GreeceFlame", "GreeceFlame2" };
            lights = greece->backLights;
            lights.insert(lights.end(), greece->frontLights.begin(), greece->frontLights.end());
            swaying = greece->cypresses;
            EXPECT_FALSE(greece->frontLights.empty());
            EXPECT_EQ(greece->water.size(), 1u);
            EXPECT_FALSE(greece->strips.empty());
        } else if (auto* karfagen = dynamic_cast<Country::Karfagen*>(country)) {
            // ASSERT here: the dish pictures below are read only when the country has a dish.
            ASSERT_TRUE(karfagen->hasDish);
            pictures = { karfagen->stars, karfagen->day, karfagen->night, karfagen->shade.picture,
                karfagen->dish.dayPicture, karfagen->dish.nightPicture, karfagen->dish.shadePicture };
            lights = karfagen->lights;
            flames = karfagen->flames;
            trees = karfagen->backTrees;
            trees.insert(trees.end(), karfagen->frontTrees.begin(), karfagen->frontTrees.end());
            EXPECT_FALSE(karfagen->frontTrees.empty());
        } else if (auto* troy = dynamic_cast<Country::Troy*>(country)) {
            pictures = { troy->stars, troy->day, troy->night, troy->seaDay, troy->seaNight, troy->flagPoles,
                troy->glints.at(0).picture, troy->windows.at(0).picture, troy->water.picture };
            for (const Country::TroyBoat& boat : troy->boats) {
                pictures.insert(pictures.end(), { boat.dayPicture, boat.nightPicture, boat.mirrorPicture });
            }
            AddFlagPictures(troy->flags, pictures);
            lights = troy->lights;
            flames = troy->flames;
            trees = troy->trees;
            EXPECT_FALSE(troy->boats.empty());
            EXPECT_FALSE(troy->strips.empty());
            EXPECT_TRUE(troy->hasWater);
        } else if (auto* phoenicia = dynamic_cast<Country::Phoenicia*>(country)) {
            pictures = { phoenicia->historyBackground, phoenicia->stars, phoenicia->day, phoenicia->night,
                phoenicia->seaDay, phoenicia->seaNight, phoenicia->bankDay, phoenicia->bankDayReflection,
                phoenicia->bankNightReflection, phoenicia->bankNight, phoenicia->townDay, phoenicia->townNight,
                phoenicia->glints.at(0).picture, phoenicia->water.picture, phoenicia->lamp.dayPicture,
                phoenicia->lamp.nightPicture, phoenicia->sail.dayPicture, phoenicia->sail.nightPicture,
                phoenicia->sail.glowPicture };
            // Front and back boats both add three pictures each, the boat's light if it has one,
            // and two pictures plus an optional light for each rhea.
            for (const std::vector<Country::Boat>* list : { &phoenicia->boats, &phoenicia->backBoats }) {
                EXPECT_FALSE(list->empty());
                for (const Country::Boat& boat : *list) {
                    pictures.insert(pictures.end(), { boat.dayPicture, boat.nightPicture, boat.mirrorPicture });
                    if (boat.hasLight) {
                        lights.push_back(boat.light);
                    }
                    for (const Country::BoatRhea& rhea : boat.rheas) {
                        pictures.insert(pictures.end(), { rhea.dayPicture, rhea.nightPicture });
                        if (rhea.hasLight) {
                            lights.push_back(rhea.light);
                        }
                    }
                }
            }
            // Each of the four light lists must be non-empty, and all of them join lights.
            for (const auto* list : { &phoenicia->lights, &phoenicia->backLights, &phoenicia->lamp.lights,
                     &phoenicia->lamp.backLights }) {
                EXPECT_FALSE(list->empty());
                lights.insert(lights.end(), list->begin(), list->end());
            }
            effects = { "Lamp" };
            EXPECT_TRUE(phoenicia->hasLamp && phoenicia->hasSail && phoenicia->hasWater);
        } else if (auto* babylon = dynamic_cast<Country::Babylon*>(country)) {
            pictures = { babylon->stars, babylon->day, babylon->night, babylon->stairsDay, babylon->stairsNight,
                babylon->riverNight, babylon->riverDay, babylon->poolNight, babylon->poolDay,
                babylon->poolReflectionDay, babylon->poolReflectionNight, babylon->riverReflection,
                babylon->grassDay, babylon->grassNight, babylon->wall1, babylon->wall2, babylon->wall1Day,
                babylon->wall2Day, babylon->patch, babylon->glints.at(0).picture };
            ASSERT_TRUE(babylon->hasPalm);
            AddPalmPictures(babylon->palm, pictures);
            effects = { "GreeceFlame", "GreeceFlame2" };
            lights = babylon->backLights;
            lights.insert(lights.end(), babylon->frontLights.begin(), babylon->frontLights.end());
            swaying = babylon->cypresses;
            swaying.insert(swaying.end(), babylon->backCypresses.begin(), babylon->backCypresses.end());
            trees = babylon->backTrees;
            trees.insert(trees.end(), babylon->frontTrees.begin(), babylon->frontTrees.end());
            // One expectation covers five lists; any empty one fails it without saying which.
            EXPECT_FALSE(babylon->frontLights.empty() || babylon->frontTrees.empty() || babylon->backCypresses.empty()
                || babylon->water.empty() || babylon->strips.empty());
        } else if (auto* egypt = dynamic_cast<Country::EgyptNew*>(country)) {
            pictures = { egypt->stars, egypt->day, egypt->night, egypt->backDay, egypt->backNight, egypt->bowl1Day,
                egypt->bowl1Night, egypt->bowl2Day, egypt->bowl2Night };
            ASSERT_TRUE(egypt->hasPalm);
            AddPalmPictures(egypt->palm, pictures);
            AddFlagPictures(egypt->flags, pictures);
            // At least one flag must be drawn from a single picture.
            EXPECT_TRUE(std::any_of(egypt->flags.begin(), egypt->flags.end(),
                [](const Country::WavingFlag& flag) { return flag.onePicture; }));
            effects = { "Egypt2Flame2", "CarfagenFlame", "EgyptStorm" };
            lights = egypt->frontLights;
            lights.insert(lights.end(), egypt->backLights.begin(), egypt->backLights.end());
            flames = egypt->flames;
            trees = egypt->backTrees;
            trees.insert(trees.end(), egypt->frontTrees.begin(), egypt->frontTrees.end());
            EXPECT_FALSE(egypt->backLights.empty() || egypt->frontTrees.empty());
        }
        // Checked after all branches, so every country must end up with at least one light.
        EXPECT_FALSE(lights.empty());
        for (const Country::LightProjector& light : lights) {
            pictures.push_back(light.picture);
        }
        for (const Country::Flame& flame : flames) {
            effects.push_back(flame.effectName);
        }
        for (const Country::SwayingTree& tree : swaying) {
            pictures.insert(pictures.end(), { tree.dayPicture, tree.nightPicture });
        }
        for (const Country::Tree& tree : trees) {
            pictures.insert(pictures.end(), { tree.dayPicture, tree.nightPicture });
            if (tree.hasShadow) {
                pictures.push_back(tree.shadowPicture);
            }
        }
        // Checked by index because the list holds no names; the index follows the order the
        // pictures were added above.
        for (size_t i = 0; i < pictures.size(); ++i) {
            EXPECT_NE(pictures[i], nullptr) << "picture " << i;
        }
        for (const std::string& effect : effects) {
            // Each effect has to be both loaded into the particle manager and named in the data's
            // references.
            EXPECT_TRUE(particleManager.HasEffect(effect)) << effect;
            EXPECT_EQ(references.effects.count(effect), 1u) << effect;
        }
        // Destroying the widget inside the loop puts any error lines from its teardown under this
        // country's trace.
        widget.reset();
        EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());
    }
    // Clears the effect group maker so that later tests do not start widget effects, then removes
    // the finished effects left in the global observer.
    GUI::SetWidgetEffectGroupMaker(nullptr);
    Core::effectObserver.RemoveFinished();
}

} // namespace
} // namespace sampledata
