// A test country that draws every part the country backgrounds share: the
// sky's bands, the sun and the moon, the sun's glow, the clouds and the rain
// clouds, a water surface and a strip of mist, with three ambient sounds
// scheduled. BM_CountryFrame runs it at 12:00 and at 0:00, dry and in rain,
// and reports "update_us_per_frame" and "draw_us_per_frame" (the main
// thread's CPU time of each), and "allocations_per_frame", the heap
// allocations of its update and draw after the first frame (goal: 0).
//
// BM_SampleCountry runs the seven backgrounds of the sample data (their
// pictures, effects and scenery: Troy's 196 glints, Phoenicia's boats) the
// same way, at 12:00 and 0:00, dry and in full rain, after a first second
// in which they may take what they need (goals: an update below 0.3 ms, no
// allocation).
//
// Runs headless on SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise.
#include "bench/render/counting_new.h"
#include "bench/bench_short.h"
#include "bench/render/offscreen_bench.h"
#include "countries/babylon.h"
#include "countries/background_file.h"
#include "countries/egypt.h"
#include "countries/greece.h"
#include "countries/karfagen.h"
#include "countries/phoenicia.h"
#include "countries/rome.h"
#include "countries/troy.h"
#include "countries/elements/water_strips.h"
#include "countries/sun_glow.h"
#include "countries/super_country.h"
#include "effects/effect_observer.h"
#include "effects/particle_manager.h"
#include "effects/rain.h"
#include "gui/widget_services.h"
#include "engine/core/math_utils.h"
#include "engine/render/image_loader.h"
#include "engine/render/render_device.h"
#include "engine/resources/resource_manager.h"

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
// The frames of a sample country's first second in a short run.
constexpr int kShortFirstSecondFrames = 15;

const char kBackgrounds[] = R"(<Backgrounds><Bench>
<SunGlow><Key time="6" alpha="0.3"/><Key time="12" alpha="1"/><Key time="18" alpha="0.3"/></SunGlow>
<Sky height="420">
  <Keys>
    <Key><C r="18" g="22" b="52"/><C r="10" g="14" b="40"/><C r="6" g="8" b="28"/><C r="2" g="4" b="16"/></Key>
    <Key><C r="255" g="170" b="110"/><C r="236" g="140" b="120"/><C r="150" g="110" b="150"/><C r="60" g="70" b="130"/></Key>
    <Key><C r="200" g="225" b="250"/><C r="150" g="195" b="245"/><C r="100" g="160" b="235"/><C r="60" g="120" b="220"/></Key>
  </Keys>
  <KeyY><Key value="180"/><Key value="285"/><Key value="390"/><Key value="600"/></KeyY>
  <KeyList><KeyID value="0"/><KeyID value="0"/><KeyID value="1"/><KeyID value="2"/><KeyID value="2"/>
    <KeyID value="2"/><KeyID value="1"/><KeyID value="0"/><KeyID value="0"/></KeyList>
</Sky>
<Clouds>
  <Clouds>
    <Cloud x="0" y="240" v="4" vVariation="1" texture="Clouds" textureLight="CloudLight">
      <Normal><Keys><Key r="70" g="72" b="100" a="150"/><Key r="255" g="255" b="255" a="210"/></Keys>
        <KeyList><KeyID value="0"/><KeyID value="1"/><KeyID value="0"/></KeyList></Normal>
      <Light><Keys><Key r="40" g="40" b="70" a="0"/><Key r="255" g="240" b="210" a="90"/></Keys>
        <KeyList><KeyID value="0"/><KeyID value="1"/><KeyID value="0"/></KeyList></Light>
    </Cloud>
    <Cloud x="300" y="330" v="7" vVariation="0.5" texture="Clouds">
      <Normal><Keys><Key r="70" g="72" b="100" a="75"/><Key r="255" g="255" b="255" a="105"/></Keys>
        <KeyList><KeyID value="0"/><KeyID value="1"/><KeyID value="0"/></KeyList></Normal>
    </Cloud>
  </Clouds>
  <RainClouds>
    <Cloud x="0" y="220" v="10" vVariation="2" texture="Clouds">
      <Normal><Keys><Key r="40" g="42" b="50" a="255"/></Keys><KeyList><KeyID value="0"/><KeyID value="0"/></KeyList></Normal>
    </Cloud>
  </RainClouds>
</Clouds>
<Water><Water x="0" y="0" Width="800" Height="150" tex="#Water" sX1="0.02" sY1="0.01" sX2="-0.015" sY2="0.02"
  sX3="0.01" sY3="-0.02" Scale="3" Speed="1"/></Water>
<Strips><Strip Texture="#Mist" Scale1="2" Scale2="3" Speed1="0.2" Speed2="-0.1" alpha="120" ySpeed="8">
  <Keys><Key x="0" y="200" Height="30"/><Key x="300" y="230" Height="40"/><Key x="600" y="210" Height="30"/>
    <Key x="800" y="220" Height="30"/></Keys>
  <ColorsMin><Color r="60" g="60" b="90"/><Color r="200" g="150" b="130"/><Color r="230" g="220" b="210"/>
    <Color r="255" g="255" b="255"/></ColorsMin>
  <ColorsMax><Color r="90" g="90" b="120"/><Color r="230" g="180" b="160"/><Color r="250" g="240" b="230"/>
    <Color r="255" g="255" b="255"/></ColorsMax>
</Strip></Strips>
</Bench></Backgrounds>)";

const char kSchedule[] = "[Birds]\npause=2/4\nvolume=0.5\npan=-1/1\ntype=1\n"
                         "[NightWind]\nloop=true\nplaytime=5/8\npause=2/3\ntype=2\n"
                         "[Leaves]\npause=1/2\ntype=0\n";

// The shared parts in the order a country might draw them, with its own
// glow, water and strip.
class BenchCountry : public Country::SuperCountry {
public:
    BenchCountry(const std::string& name, const tinyxml2::XMLElement* element)
        : SuperCountry(name, element)
        , m_glow(nullptr, Country::DataPlace(Country::kBackgroundsFile, "Bench"))
    {
        tinyxml2::XMLDocument document;
        const tinyxml2::XMLElement* section = Country::LoadBackgroundSection(document, "Bench");
        const Country::DataPlace place(Country::kBackgroundsFile, "Bench");
        m_glow = Country::LightingKeys(section->FirstChildElement("SunGlow"), place);
        m_water = Country::ReadWaterList(section->FirstChildElement("Water"), place);
        m_strips = Country::ReadStripList(section->FirstChildElement("Strips"), place);
    }

    void Update(float dt) override
    {
        UpdateBase(dt);
        const float hour = time * 24.0f;
        m_glow.Evaluate(hour);
        const FPoint sun = skyLights.GetSunPosition();
        m_glow.SetPosition(sun.x, sun.y);
        m_glow.rays.Update(dt);
        for (Country::WaterStrip& water : m_water) {
            water.Update(dt, hour);
        }
        for (Country::Strip& strip : m_strips) {
            strip.Update(dt, hour);
        }
    }

    void Draw() override
    {
        sky.Draw();
        skyLights.Draw();
        m_glow.Draw(RainReduction());
        DrawClouds();
        DrawRainClouds(RainReduction() * 255.0f);
        for (const Country::WaterStrip& water : m_water) {
            water.Draw();
        }
        for (Country::Strip& strip : m_strips) {
            strip.Draw();
        }
    }

private:
    Country::LightingKeys m_glow;
    std::vector<Country::WaterStrip> m_water;
    std::vector<Country::Strip> m_strips;
};

// state.range(0): the hour; state.range(1): rain (1) or dry (0).
void BM_CountryFrame(benchmark::State& state)
{
    // The weather as the country reads it; the rain's own work is measured
    // by bench_burning_rain.
    rain.enabled = state.range(1) != 0;
    rain.intensity = state.range(1) != 0 ? 0.8f : 0.0f;

    tinyxml2::XMLDocument element;
    element.Parse("<Bench/>");
    BenchCountry country("Background", element.RootElement());
    country.AcceptMessage(Message("SetTime", std::to_string(static_cast<float>(state.range(0)) / 24.0f)));
    country.AcceptMessage(Message("SoundOn", "1"));
    // The first frame may take what it needs.
    country.Update(kFrameTime);
    DrawBenchFrame([&] { country.Draw(); });

    double updateSeconds = 0.0;
    double drawSeconds = 0.0;
    long allocations = 0;
    for (auto _ : state) {
        const long before = benchalloc::Count();
        const double start = BenchThreadCpuSeconds();
        country.Update(kFrameTime);
        const double updated = BenchThreadCpuSeconds();
        allocations += benchalloc::Count() - before;
        DrawBenchFrame([&] {
            const long drawBefore = benchalloc::Count();
            const double drawStart = BenchThreadCpuSeconds();
            country.Draw();
            drawSeconds += BenchThreadCpuSeconds() - drawStart;
            allocations += benchalloc::Count() - drawBefore;
        });
        updateSeconds += updated - start;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["update_us_per_frame"] = updateSeconds / frames * 1e6;
    state.counters["draw_us_per_frame"] = drawSeconds / frames * 1e6;
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / frames;
    if (allocations != 0) {
        state.SkipWithError("the country allocated on the heap after its first frame");
    }
    rain.enabled = false;
    rain.intensity = 0.0f;
}

BENCHMARK(BM_CountryFrame)
    ->ArgNames({ "hour", "rain" })
    ->Args({ 12, 0 })
    ->Args({ 12, 1 })
    ->Args({ 0, 0 })
    ->Args({ 0, 1 })
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(benchcheck::Iterations(1200));

// The sample data's countries, built in Prepare from the sample data folder.
constexpr int kSampleCountryCount = 7;
std::unique_ptr<Country::SuperCountry> g_countries[kSampleCountryCount];
// In the order of the stages.
const char* const kSampleCountries[kSampleCountryCount] = { "Rome", "Greece", "Troy", "Phoenicia", "Babylon",
    "EgyptNew", "Karfagen" };

template <class Background>
std::unique_ptr<Country::SuperCountry> MakeCountry(const tinyxml2::XMLElement* element)
{
    return std::make_unique<Background>("Background", element);
}

// state.range(0): the country; (1): the hour; (2): full rain (1) or dry.
void BM_SampleCountry(benchmark::State& state)
{
    Country::SuperCountry& country = *g_countries[state.range(0)];
    state.SetLabel(kSampleCountries[state.range(0)]);
    const bool raining = state.range(2) != 0;
    // Full rain that stays: the storm's phase frozen at its height, no flash.
    rain.enabled = raining;
    rain.frozen = true;
    rain.stormHalf = true;
    rain.intensityCap = 1.0f;
    rain.phase = 0.5f;
    rain.intensity = raining ? 1.0f : 0.0f;
    rain.nextFlash = 1e9f;
    country.AcceptMessage(Message("SetTime", std::to_string(static_cast<float>(state.range(1)) / 24.0f)));
    // The first second: effects start, lists settle. A short run takes it
    // in fewer, longer frames; the frames measured are as long as ever.
    const int firstFrames = benchcheck::Short() ? kShortFirstSecondFrames : 60;
    const float firstFrameTime = 1.0f / static_cast<float>(firstFrames);
    for (int frame = 0; frame < firstFrames; ++frame) {
        country.Update(firstFrameTime);
        Core::effectObserver.Update(firstFrameTime);
        DrawBenchFrame([&] { country.DrawTree(); });
    }
    double updateSeconds = 0.0;
    double drawSeconds = 0.0;
    long allocations = 0;
    for (auto _ : state) {
        const long before = benchalloc::Count();
        const double start = BenchThreadCpuSeconds();
        country.Update(kFrameTime);
        updateSeconds += BenchThreadCpuSeconds() - start;
        allocations += benchalloc::Count() - before;
        // The particles as the kernel moves them, not the country's work.
        Core::effectObserver.Update(kFrameTime);
        DrawBenchFrame([&] {
            const long drawBefore = benchalloc::Count();
            const double drawStart = BenchThreadCpuSeconds();
            country.DrawTree();
            drawSeconds += BenchThreadCpuSeconds() - drawStart;
            allocations += benchalloc::Count() - drawBefore;
        });
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["update_us_per_frame"] = updateSeconds / frames * 1e6;
    state.counters["draw_us_per_frame"] = drawSeconds / frames * 1e6;
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / frames;
    if (allocations != 0) {
        state.SkipWithError("the country allocated on the heap after its first second");
    }
    rain.enabled = false;
    rain.frozen = false;
    rain.intensity = 0.0f;
}

BENCHMARK(BM_SampleCountry)
    ->ArgNames({ "country", "hour", "rain" })
    ->ArgsProduct({ { 0, 1, 2, 3, 4, 5, 6 }, { 12, 0 }, { 0, 1 } })
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(benchcheck::Iterations(600));

// The seven countries of the sample data, with their pictures uploaded and
// their effects loaded; the working folder is the scratch folder again
// afterwards.
bool PrepareSampleCountries()
{
    const std::filesystem::path scratch = std::filesystem::current_path();
    std::error_code failed;
    std::filesystem::current_path(AQN_DATA_DIR, failed);
    if (failed) {
        std::fprintf(stderr, "bench_countries: no sample data in %s\n", AQN_DATA_DIR);
        return false;
    }
    Core::g_resourceManager.LoadResource("Countries.xml");
    Core::g_resourceManager.UploadResourceGroup("Countries");
    for (int stage = 1; stage <= kSampleCountryCount; ++stage) {
        Core::g_resourceManager.UploadResourceGroup("StageLayer_" + std::to_string(stage));
    }
    particleManager.LoadParticles("Particles.xml");
    particleManager.LoadEffects("Particles.xml");
    particleManager.LoadEffects("Effects.xml");
    particleManager.LoadEffects("CountryEffects.xml");
    GUI::SetWidgetEffectGroupMaker(&MakeParticleEffectGroup);
    using Maker = std::unique_ptr<Country::SuperCountry> (*)(const tinyxml2::XMLElement*);
    const Maker makers[kSampleCountryCount] = { &MakeCountry<Country::Rome>, &MakeCountry<Country::Greece>,
        &MakeCountry<Country::Troy>, &MakeCountry<Country::Phoenicia>, &MakeCountry<Country::Babylon>,
        &MakeCountry<Country::EgyptNew>, &MakeCountry<Country::Karfagen> };
    for (int i = 0; i < kSampleCountryCount; ++i) {
        tinyxml2::XMLDocument element;
        element.Parse((std::string("<") + kSampleCountries[i] + " name='Background'/>").c_str());
        g_countries[i] = makers[i](element.RootElement());
    }
    std::filesystem::current_path(scratch);
    return true;
}

// A soft disc, a ray or a band, white with an alpha shape.
void WritePicture(const std::string& path, int width, int height)
{
    WriteBenchTga(path, width, height, [width, height](int x, int y, uint8_t* bgra) {
        const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(width) - 0.5f;
        const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(height) - 0.5f;
        bgra[0] = bgra[1] = bgra[2] = 255;
        bgra[3] = dx * dx + dy * dy < 0.25f ? 180 : 0;
    });
}

bool Prepare(OwnedDecodeBuffers& buffers)
{
    ImageLoader::SetDecodeBuffers(buffers.View());
    struct Picture {
        const char* id;
        int width;
        int height;
    };
    const Picture pictures[] = { { "Lightings", 512, 256 }, { "NewSunRay", 128, 32 }, { "NewSunGlow", 64, 64 },
        { "Clouds", 1024, 256 }, { "CloudLight", 512, 128 }, { "Water", 256, 256 }, { "Mist", 128, 32 } };
    std::string resources = "<Resources><Textures2D>";
    for (const Picture& picture : pictures) {
        WritePicture(std::string(picture.id) + ".tga", picture.width, picture.height);
        resources += std::string("<texture2D id='") + picture.id + "' path='" + picture.id + ".tga'/>";
    }
    resources += "</Textures2D></Resources>";
    std::ofstream("resources.xml") << resources;
    std::ofstream("backgrounds.xml") << kBackgrounds;
    std::ofstream("Bench.txt") << kSchedule;
    Core::g_resourceManager.SetSoundSystem(nullptr);
    Core::g_resourceManager.LoadResource("resources.xml");
    Core::g_resourceManager.UploadResourceGroup("Common");
    for (const Picture& picture : pictures) {
        if (Core::g_resourceManager.GetTexture(std::string("#") + picture.id) == nullptr) {
            std::fprintf(stderr, "bench_countries: the picture %s did not load\n", picture.id);
            return false;
        }
    }
    return PrepareSampleCountries();
}

} // namespace

int main(int argc, char** argv)
{
    SeedRandom(1);
    return RunWidgetBench(argc, argv, "bench_countries", Prepare, [] {
        for (auto& country : g_countries) {
            country.reset();
        }
        GUI::SetWidgetEffectGroupMaker(nullptr);
        particleManager.Clear();
        Core::g_resourceManager.DestroyAll();
        ImageLoader::SetDecodeBuffers(DecodeBuffers());
    });
}
