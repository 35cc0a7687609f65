/*
 * Builds the test scaffolding for the country backgrounds: XML fragments that make up a
 * backgrounds file, and fixtures that set up a recording render device and audio output, fake
 * pictures and looping particle effects, then read the recorded draws back as picture names.
 * Section wraps scenery fragments in a copy of the shared Rome template, and BackgroundsFile wraps
 * the sections in the root element that SetUpScene writes to backgrounds.xml. CountryTest::SetUp
 * saves the global game and rain settings and pins them to fixed values, and TearDown restores
 * them before it releases the render device. SetUpScene fills the name maps that DrawnPictures
 * needs, so it must run before any draw is read back.
 */
#include "tests/countries/country_test_support.h"

#include "effects/effect_observer.h"
#include "effects/particle_manager.h"
#include "effects/rain.h"
#include "gui/widget_services.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/resources/resource_manager.h"
#include "state/game_info.h"

#include <tinyxml2.h>

#include <algorithm>

namespace countrytest {

// Shared sky, sun glow, cloud and rain-cloud data that every section is built from, so each
// country's scenery sits on the same sky.
const char kRomeSection[] = R"(<Rome>
  <SunGlow><Key time="6" alpha="0.2"/><Key time="12" alpha="1"/><Key time="0" alpha="0.9"/><Key time="24" alpha="0.9"/></SunGlow>
  <Sky height="420">
    <Keys>
      <Key><C r="10" g="10" b="40"/><Low r="0" g="0" b="20"/><C r="0" g="0" b="0"/></Key>
      <Key><C r="120" g="180" b="250"/><C r="40" g="90" b="200" a="128"/><C r="200" g="220"/></Key>
    </Keys>
    <KeyY><Key value="180"/><Key value="400"/><Key value="600"/></KeyY>
    <KeyList><KeyID value="0"/><KeyID value="1"/><KeyID value="0"/></KeyList>
  </Sky>
  <Clouds>
    <Clouds>
      <Cloud x="10" y="420" v="4" vVariation="1" texture="Cloud1" textureLight="CloudLight">
        <Normal>
          <Keys><Key r="255" g="255" b="255" a="200"/><Key r="90" g="90" b="120" a="150"/></Keys>
          <KeyList><KeyID value="1"/><KeyID value="0"/><KeyID value="1"/></KeyList>
        </Normal>
        <Light>
          <Keys><Key r="255" g="200" b="100" a="10"/><Key r="40" g="40" b="80" a="20"/></Keys>
          <KeyList><KeyID value="0"/></KeyList>
        </Light>
      </Cloud>
      <Cloud x="0" y="380" v="-2" vVariation="0" texture="Cloud2">
        <Normal>
          <Keys><Key r="200" g="200" b="200" a="100"/></Keys>
          <KeyList><KeyID value="0"/><KeyID value="0"/></KeyList>
        </Normal>
      </Cloud>
    </Clouds>
    <RainClouds>
      <Cloud x="0" y="300" v="8" vVariation="0" texture="Cloud2" textureLight="CloudLight">
        <Normal>
          <Keys><Key r="60" g="60" b="70" a="90"/></Keys>
          <KeyList><KeyID value="0"/><KeyID value="0"/></KeyList>
        </Normal>
        <Light>
          <Keys><Key r="30" g="30" b="30" a="77"/></Keys>
          <KeyList><KeyID value="0"/><KeyID value="0"/></KeyList>
        </Light>
      </Cloud>
    </RainClouds>
  </Clouds>
</Rome>)";

std::string BackgroundsFile(const std::string& sections)
{
    return "<?xml version=\"1.0\"?>\n<Backgrounds>\n" + sections + "\n</Backgrounds>\n";
}

// Renames the template's tag and puts the scenery just before the closing tag. For example,
// Section("Greece", "<Water/>") gives "<Greece>...clouds...<Water/></Greece>", and empty scenery
// leaves only the sky, clouds and glow.
std::string Section(const std::string& tag, const std::string& scenery)
{
    std::string section = kRomeSection;
    // 6 and 7 are the lengths of "<Rome>" and "</Rome>". Each occurs once in the template.
    section.replace(section.find("<Rome>"), 6, "<" + tag + ">");
    section.replace(section.find("</Rome>"), 7, scenery + "</" + tag + ">");
    return section;
}

// A texture written as "#" plus an id refers to a loaded picture, so glow must be one of the ids
// given to SetUpScene.
std::string LightList(const std::string& glow)
{
    return "<LightMasks><LightMask texture=\"#" + glow
        + "\" timeScale=\"1\" timeStart=\"20\" timeEnd=\"6\" alphaMin=\"40\" alphaMax=\"200\">"
          "<Position x=\"10\" y=\"20\"/></LightMask></LightMasks>";
}

// The night texture is the crown name with "Night" added. "Crown" needs both "Crown" and
// "CrownNight" loaded.
std::string TreeList(const std::string& crown, int x)
{
    return "<Tree><Tree textureDay=\"#" + crown + "\" textureNight=\"#" + crown
        + "Night\" amplitudeAngle=\"2\" amplitudeX=\"1\" amplitudeY=\"1\" timeScale=\"0.2\"><Position x=\""
        + std::to_string(x) + "\" y=\"100\"/><CenterRotate x=\"15\" y=\"0\"/></Tree></Tree>";
}

const char kCypresses[] = R"(<Cypress>
    <Cypress texDay="#TrunkDay" texNight="#Trunk" veter="1" x="10" y="500" alfa="4" nStep="3" timeScale="0.5"/>
    <CypressBack>
      <Cypress texDay="#BackTrunkDay" texNight="#BackTrunk" veter="1" x="60" y="500" alfa="4" nStep="3" timeScale="0.5"/>
    </CypressBack>
  </Cypress>)";

// The flame names the effect "Brazier", which has to be passed to LoadLoopingEffects or it cannot
// start.
std::string BrazierFlames(const std::string& glow)
{
    return "<Flames><Flame startTime=\"18\" duration=\"8\" effect=\"Brazier\" x=\"30\" y=\"40\"><LightMask texture=\"#"
        + glow + "\" timeScale=\"1\" alphaMin=\"10\" alphaMax=\"20\"><Position x=\"1\" y=\"2\"/></LightMask>"
                 "</Flame></Flames>";
}

// The strip's colour keys are empty elements, so they take whatever defaults the reader gives.
std::string MistStrip(const std::string& texture)
{
    return "<Strips><Strip Texture=\"#" + texture
        + R"(" Scale1="1" Scale2="1" Speed1="1" Speed2="1" alpha="100" ySpeed="0">
      <Keys><Key x="0" y="100" Height="5"/><Key x="800" y="100" Height="5"/></Keys>
      <ColorsMin><Color/><Color/><Color/><Color/></ColorsMin>
      <ColorsMax><Color/><Color/><Color/><Color/></ColorsMax>
    </Strip></Strips>)";
}

namespace {

// Textures are the next powers of two.
const texteffecttest::PictureSize kCountryPictures[] = {
    { "Lightings", 64, 32 },
    { "NewSunRay", 16, 8 },
    { "NewSunGlow", 8, 8 },
    { "Cloud1", 300, 100 }, // 512 x 128
    { "Cloud2", 200, 64 }, // 256 x 64
    { "CloudLight", 32, 16 },
    { "Water", 20, 20 }, // 32 x 32
    { "Mist", 16, 8 },
};

} // namespace

void CountryTest::SetUp()
{
    // A fixed seed makes randomly built scenery, such as leaves and start phases, the same on
    // every run.
    SeedRandom(7);
    // On failure ASSERT_TRUE returns from SetUp, so nothing after it runs.
    ASSERT_TRUE(g_renderDevice.Create(std::make_unique<FakeGfxDevice>(record), 1));
    g_renderDevice.SetBlendMode(kNormalBlending);
    auto output = std::make_unique<RecordingAudioOutput>();
    out = output.get();
    sound = std::make_unique<Sound::SoundSystemImpl>(std::move(output));
    sound->Init(nullptr);
    for (const char* track : { "Match3_1", "Match3_2", "Match3_3", "ISpy_1", "ISpy_2", "Wind" }) {
        sound->AddTrack(track, "Common", std::string(track) + ".ogg", false, true, false, 1.0f);
    }
    sound->AddSample("Birds", "birds.wav", 4, 1.0f, -1.0f, 0.0f, -101);
    // Drops what setup sent to the audio output, so tests see only their own output.
    out->Take();

    // The globals are saved before being overwritten so TearDown can put them back. Pinning them
    // keeps one test's settings from leaking into the next.
    m_preview = gameInfo.getPreviewSSMode();
    m_timeMode = gameInfo.ssOptions.timeMode;
    m_dev = gameInfo.dev;
    m_drift = gameInfo.cloudDriftFactor;
    m_rainEnabled = rain.enabled;
    m_rainIntensity = rain.intensity;
    gameInfo.setPreviewSSMode(false);
    gameInfo.dev = false;
    gameInfo.cloudDriftFactor = 1.0f;
    rain.enabled = false;
    rain.intensity = 0.0f;
    // The flames start their effects on the country widget.
    GUI::SetWidgetEffectGroupMaker(&MakeParticleEffectGroup);
}

void CountryTest::TearDown()
{
    gameInfo.setPreviewSSMode(m_preview);
    gameInfo.ssOptions.timeMode = m_timeMode;
    gameInfo.dev = m_dev;
    gameInfo.cloudDriftFactor = m_drift;
    rain.enabled = m_rainEnabled;
    rain.intensity = m_rainIntensity;
    GUI::SetWidgetEffectGroupMaker(nullptr);
    // Effects and particles are cleared before resources are destroyed and the device is released.
    Core::effectObserver.RemoveFinished();
    particleManager.Clear();
    Core::g_resourceManager.DestroyAll();
    g_renderDevice.ClearFonts();
    g_renderDevice.SetTexture(0);
    g_renderDevice.Release();
}

void CountryTest::LoadLoopingEffects(const std::vector<std::string>& names)
{
    std::string xml = "<Effects>";
    for (const std::string& name : names) {
        // Every effect gets the same two-particle system, so the effects differ only by name.
        xml += "<Effect name='" + name + "'><ParticleSystem numOfParticles='2' lifeInitial='0.5'/></Effect>";
    }
    xml += "</Effects>";
    tinyxml2::XMLDocument document;
    document.Parse(xml.c_str());
    particleManager.ReadEffects(document.RootElement());
}

void CountryTest::LoadPictures(
    const std::vector<std::string>& leftOut, const std::vector<texteffecttest::PictureSize>& extra)
{
    // Extra pictures come first, then the default country pictures that are not left out.
    std::vector<texteffecttest::PictureSize> pictures = extra;
    for (const texteffecttest::PictureSize& picture : kCountryPictures) {
        if (std::find(leftOut.begin(), leftOut.end(), picture.id) == leftOut.end()) {
            pictures.push_back(picture);
        }
    }
    texteffecttest::LoadFontsAndPictures({}, {}, pictures);
    // Discards the log lines from loading, so tests that count logged faults see only their own.
    log.Take();
}

std::unique_ptr<Country::SuperCountry> CountryTest::MakeCountry(const std::string& tag)
{
    tinyxml2::XMLDocument document;
    // The country is built from an empty element named by the tag. Its scenery comes from
    // backgrounds.xml, not from this element.
    document.Parse(("<" + tag + " name=\"Background\"/>").c_str());
    auto country = std::make_unique<Country::SuperCountry>("Background", document.RootElement());
    country->SetSoundSystem(sound.get());
    country->SetClock(&clock);
    return country;
}

void SceneTest::SetUpScene(const std::vector<std::string>& pictureIds, const std::vector<std::string>& effects,
    const std::string& sections)
{
    std::vector<texteffecttest::PictureSize> pictures;
    for (const std::string& id : pictureIds) {
        // Every scene picture is 16 by 12, so names, not sizes, tell pictures apart.
        pictures.push_back({ id.c_str(), 16, 12 });
    }
    LoadPictures({}, pictures);
    LoadLoopingEffects(effects);
    WriteWholeFile("backgrounds.xml", BackgroundsFile(sections));
    for (const std::string& id : pictureIds) {
        // m_names is keyed by the handle DrawnPictures looks each draw's texture up by. m_pictures
        // maps the loaded "#" texture to the same id.
        m_names[PictureHandle(id)] = id;
        m_pictures[Core::g_resourceManager.GetTexture("#" + id)] = id;
    }
    // Clears what loading and writing logged before any country is made.
    log.Take();
}

std::vector<std::string> SceneTest::DrawnPictures()
{
    std::vector<std::string> names;
    for (const FakeGfxRecord::Draw& draw : TakeDraws()) {
        const auto found = m_names.find(draw.texture);
        // Draws whose texture has no name are skipped. A name equal to the one just before it is
        // dropped, so a picture drawn as several quads in a row counts once.
        if (found != m_names.end() && (names.empty() || names.back() != found->second)) {
            names.push_back(found->second);
        }
    }
    return names;
}

std::vector<std::string> SceneTest::DrawnAt(Country::SuperCountry& country, float hour)
{
    SetHour(country, hour);
    country.Update(0.0f);
    // Draws recorded earlier are thrown away, so only this Draw is read. The Update of zero
    // seconds applies the hour without advancing time.
    TakeDraws();
    country.Draw();
    return DrawnPictures();
}

std::vector<std::string> SceneTest::Join(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const std::vector<std::string>& part : parts) {
        for (const std::string& name : part) {
            // Drops a name repeated from the one just before it, even across parts, to match
            // DrawnPictures. Join({{"BackTrunk"}, {"BackTrunk"}}) gives one "BackTrunk", as a
            // midnight draw of both trunks does.
            if (all.empty() || all.back() != name) {
                all.push_back(name);
            }
        }
    }
    return all;
}

} // namespace countrytest
