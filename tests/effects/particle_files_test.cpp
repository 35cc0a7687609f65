// Reading effects files and particle-systems files: the entries made, the
// pictures asked for and the log lines written.
#include "tests/effects/particle_test_support.h"

#include "engine/render/texture.h"

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using particletest::OneSystem;

// Radians per degree (2π over 360), used to check angles read from the file.
constexpr float kOneDegree = 6.2831855f / 360.0f;

// Fixture helper: OnlyEmitter records a failure unless the named effect has exactly one emitter,
// and returns its first emitter.
class ParticleFilesTest : public particletest::ParticleTest {
protected:
    const ParticleEmitter& OnlyEmitter(const std::string& effect)
    {
        const ParticleEffect& e = manager.FindEffect(effect);
        EXPECT_EQ(e.emitters.size(), 1u) << effect;
        return e.emitters.front();
    }
};

// Each case reads one system with the given attributes and checks the emitter built from it; an
// empty string shows the defaults.
TEST_F(ParticleFilesTest, SystemAttributesAndTheirDefaults)
{
    struct Case {
        const char* attributes;
        std::function<void(const ParticleEmitter&)> check;
    };
    const Case cases[] = {
        {"", [](const ParticleEmitter& e) {
             // Defaults: 300 particles, additive blending, a point shape and 1 × 1 frames.
             EXPECT_EQ(e.GetParticleCount(), 300);
             EXPECT_TRUE(e.additive);
             EXPECT_EQ(e.emitterType, EmitterPoint);
             EXPECT_EQ(e.frameWidth, 1);
             EXPECT_EQ(e.frameHeight, 1);
             EXPECT_FALSE(e.isAnimation);
             EXPECT_FALSE(e.needStartDeadCounter);
             EXPECT_EQ(e.bornTime, 0.0f);
             EXPECT_EQ(e.lifeInitial, 0.0f);
             EXPECT_EQ(e.emitterAngle, 0.0f);
         }},
        {"numOfParticles='1000'", [](const ParticleEmitter& e) { EXPECT_EQ(e.GetParticleCount(), 300); }},
        {"numOfParticles='12'", [](const ParticleEmitter& e) { EXPECT_EQ(e.GetParticleCount(), 12); }},
        {"numOfParticles='-5'", [](const ParticleEmitter& e) { EXPECT_EQ(e.GetParticleCount(), 0); }},
        // Text that is no number keeps the default.
        {"numOfParticles='many' lifeInitial='long' frameWidth='wide'", [](const ParticleEmitter& e) {
             EXPECT_EQ(e.GetParticleCount(), 300);
             EXPECT_EQ(e.lifeInitial, 0.0f);
             EXPECT_EQ(e.frameWidth, 1);
         }},
        {"additive='false' isAnimation='1' linkedParticles='true' orientParticles='1' isVelocity='true' "
         "isEqual='true' isScaledNonproportional='true'",
         [](const ParticleEmitter& e) {
             EXPECT_FALSE(e.additive);
             EXPECT_TRUE(e.isAnimation && e.linkedParticles && e.orientParticles && e.isVelocity && e.isEqual
                         && e.isScaledNonproportional);
         }},
        {"emitterAngle='90' emitterRange='360' emitterOrientation='-45'", [](const ParticleEmitter& e) {
             EXPECT_FLOAT_EQ(e.emitterAngle, 90.0f * kOneDegree);
             // 360 degrees reads as a full turn, 2π.
             EXPECT_FLOAT_EQ(e.emitterRange, 6.2831855f);
             EXPECT_FLOAT_EQ(e.emitterOrientation, -45.0f * kOneDegree);
         }},
        {"emitterType='ellipse' ellipseRHor='30' ellipseRVert='20' ellipseThickness='4' lineLength='99'",
         [](const ParticleEmitter& e) {
             EXPECT_EQ(e.emitterType, EmitterEllipse);
             EXPECT_EQ(e.sizeA, 30.0f);
             EXPECT_EQ(e.sizeB, 20.0f);
             // An ellipse fills sizeA, sizeB and sizeC from its two radii and thickness;
             // lineLength does not apply to it.
             EXPECT_EQ(e.sizeC, 4.0f);
         }},
        {"emitterType='line' lineLength='50' rectWidth='9'", [](const ParticleEmitter& e) {
             EXPECT_EQ(e.emitterType, EmitterLine);
             EXPECT_EQ(e.sizeA, 50.0f);
             // A line uses only lineLength; rectWidth leaves sizeB at 0.
             EXPECT_EQ(e.sizeB, 0.0f);
         }},
        {"emitterType='rect' rectWidth='40' rectHeight='10'", [](const ParticleEmitter& e) {
             EXPECT_EQ(e.emitterType, EmitterRect);
             EXPECT_EQ(e.sizeA, 40.0f);
             EXPECT_EQ(e.sizeB, 10.0f);
         }},
        // Shape names are exact.
        {"emitterType='Ellipse' ellipseRHor='30'", [](const ParticleEmitter& e) {
             EXPECT_EQ(e.emitterType, EmitterPoint);
             EXPECT_EQ(e.sizeA, 0.0f);
         }},
        {"needStartDeadCounter='true' deadCountTime='0.5' bornTime='2'", [](const ParticleEmitter& e) {
             // needStartDeadCounter, deadCountTime and bornTime are read as given.
             EXPECT_TRUE(e.needStartDeadCounter);
             EXPECT_EQ(e.deadCountTime, 0.5f);
             EXPECT_EQ(e.bornTime, 2.0f);
         }},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        const std::string name = "E" + std::to_string(index++);
        ReadEffects(OneSystem(name, std::string("texture='spark.png' ") + c.attributes));
        c.check(OnlyEmitter(name));
    }
}

// Reading a system rolls every particle from the prototypes at once, so ages, lives and parameters
// are already spread before the effect starts.
TEST_F(ParticleFilesTest, ParticlesAreRolledFromThePrototypesWhenRead)
{
    ReadEffects(OneSystem("E", "texture='spark.png' numOfParticles='50' lifeInitial='2' lifeVariation='0.5' "
                               "startTime='3'",
                          "<Param name='size' initial='10' variation='2'/>"
                          "<Param name='angle' initial='180'/><Param name='spin' d='90'/>"));
    const ParticleEmitter& e = OnlyEmitter("E");
    // angle converts degrees to radians by π/180, while size keeps a scale of 1.
    EXPECT_FLOAT_EQ(e.prototypes.angle.scale, 0.017453292f);
    EXPECT_FLOAT_EQ(e.prototypes.size.scale, 1.0f);
    bool sizesDiffer = false;
    for (const Particle& p : e.particles) {
        // startTime 3 gives ages in (−3, 0].
        EXPECT_GT(p.age, -3.0f);
        EXPECT_LE(p.age, 0.0f);
        // lifeInitial 2 with lifeVariation 0.5 gives lives in [1.5, 2.5).
        EXPECT_GE(p.life, 1.5f);
        EXPECT_LT(p.life, 2.5f);
        // size 10 with variation 2 gives values in [8, 12).
        EXPECT_GE(p.params.size.value, 8.0f);
        EXPECT_LT(p.params.size.value, 12.0f);
        sizesDiffer = sizesDiffer || p.params.size.value != e.particles[0].params.size.value;
        // Degrees in the file, radians rolled (a range without a spread
        // lies up to a thousandth below its value).
        EXPECT_NEAR(p.params.angle.value, 3.14159265f, 0.0011f);
        // spin d = 90 degrees is read as a rate of π/2.
        EXPECT_NEAR(p.params.spin.rate, 3.14159265f / 2.0f, 0.0011f);
        // initial keeps the unrolled value from the file.
        EXPECT_EQ(p.params.size.initial, 10.0f);
    }
    EXPECT_TRUE(sizesDiffer);
}

// Key times and settings as read: keys without times are spread evenly over the life, and a key
// without an attribute takes it from the key before it.
TEST_F(ParticleFilesTest, SplineKeys)
{
    struct Key {
        float time;
        float initial;
        float variation;
        bool offset;
    };
    struct Case {
        const char* label;
        const char* spline;
        std::vector<Key> keys;
    };
    const Case cases[] = {
        {"evenly spread", "<key initial='1'/><key initial='2'/><key initial='3'/>",
         {{0.0f, 1, 0, false}, {0.5f, 2, 0, false}, {1.0f, 3, 0, false}}},
        {"one key ends the life", "<key initial='7'/>", {{1.0f, 7, 0, false}}},
        {"times of their own, inherited when left out",
         "<key time='0' initial='5' variation='1'/><key time='0.3' initial='6'/><key variation='2' offset='true'/>",
         {{0.0f, 5, 1, false}, {0.3f, 6, 1, false}, {0.3f, 6, 2, true}}},
        {"a time after a first key without one is not read",
         "<key initial='1'/><key time='0.9' initial='2'/>", {{0.0f, 1, 0, false}, {1.0f, 2, 0, false}}},
        {"no keys, no spline", "", {}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string name = "E" + std::to_string(index++);
        ReadEffects(OneSystem(name, "texture='spark.png' numOfParticles='1'",
                              std::string("<Param name='alpha' initial='50'><spline>") + c.spline
                                  + "</spline></Param>"));
        const ParticleParameter& alpha = OnlyEmitter(name).prototypes.alpha;
        // hasSpline is set only when at least one key is read.
        EXPECT_EQ(alpha.hasSpline, !c.keys.empty());
        ASSERT_EQ(alpha.keys.size(), c.keys.size());
        ASSERT_EQ(alpha.spline.keys().size(), c.keys.size());
        for (size_t i = 0; i < c.keys.size(); ++i) {
            EXPECT_FLOAT_EQ(alpha.keys[i].time, c.keys[i].time) << "key " << i;
            EXPECT_EQ(alpha.keys[i].initial, c.keys[i].initial) << "key " << i;
            EXPECT_EQ(alpha.keys[i].variation, c.keys[i].variation) << "key " << i;
            EXPECT_EQ(alpha.keys[i].offset, c.keys[i].offset) << "key " << i;
            EXPECT_FLOAT_EQ(alpha.spline.keys()[i].time, c.keys[i].time) << "key " << i;
            // The spline's keys mirror the keys' times and rolled values.
            EXPECT_FLOAT_EQ(alpha.spline.keys()[i].value, alpha.keys[i].value) << "key " << i;
        }
        if (!c.keys.empty()) {
            // The parameter starts at the first key's rolled value.
            EXPECT_FLOAT_EQ(alpha.value, alpha.keys[0].value);
        }
    }
    // An offset key adds to the key before it: 6 ± 1 plus 6 ± 2.
    const float offsetKey = manager.FindEffect("E2").emitters[0].prototypes.alpha.keys[2].value;
    EXPECT_GE(offsetKey, 9.0f);
    EXPECT_LT(offsetKey, 15.0f);
}

// A second Param of the same name is read over the first: its plain values replace the earlier
// ones, while its keys are added after the earlier keys.
TEST_F(ParticleFilesTest, TwoParamsOfOneNameAreBothRead)
{
    ReadEffects(OneSystem("E", "texture='spark.png' numOfParticles='1'",
                          "<Param name='size' initial='4' d='3'><spline><key initial='1'/><key initial='2'/></spline></Param>"
                          "<Param name='size' initial='9'><spline><key initial='5'/></spline></Param>"));
    const ParticleParameter& size = OnlyEmitter("E").prototypes.size;
    EXPECT_EQ(size.initial, 9.0f);
    // d is not given again, so it goes back to 0, not the first Param's 3.
    EXPECT_EQ(size.d, 0.0f);
    EXPECT_TRUE(size.hasSpline);
    // Two keys from the first Param and one from the second make 3.
    ASSERT_EQ(size.keys.size(), 3u);
    EXPECT_EQ(size.keys[2].initial, 5.0f);
    EXPECT_EQ(size.spline.keys().size(), 3u);
}

// Picture names are looked up under the particle folder, and each distinct path is requested from
// the cache once, whether it loads or not.
TEST_F(ParticleFilesTest, PicturePathsAreAskedOnceEachWithTheParticleFolderInFront)
{
    WritePicture("spark.png", 32, 32);
    ReadEffects("<Effects><Effect name='A'>"
                "<ParticleSystem texture='spark.png'/>"
                "<ParticleSystem texture='spark.png'/>"
                "<ParticleSystem texture='textures\\Particles\\spark.png'/>"
                "<ParticleSystem texture='Textures\\flame.png'/>"
                "<ParticleSystem texture='missing.png'/>"
                "<ParticleSystem texture='missing.png'/>"
                "</Effect></Effects>");
    ParticleTextureCache& cache = manager.GetTextureCache();
    // Three distinct paths: spark (given two ways), flame and missing.
    EXPECT_EQ(cache.GetCount(), 3u);
    EXPECT_TRUE(cache.Contains("textures\\Particles\\spark.png"));
    // A name beginning with a different folder, Textures\, still gets the particle folder put in
    // front.
    EXPECT_TRUE(cache.Contains("textures\\Particles\\Textures\\flame.png"));
    EXPECT_TRUE(cache.Contains("textures\\Particles\\missing.png"));

    const std::vector<ParticleEmitter>& emitters = manager.FindEffect("A").emitters;
    ASSERT_EQ(emitters.size(), 6u);
    EXPECT_EQ(emitters[0].texture, emitters[1].texture);
    // A name that already starts with the particle folder is the same entry as the short name.
    EXPECT_EQ(emitters[0].texture, emitters[2].texture);
    EXPECT_EQ(emitters[0].texture->GetTextureWidth(), 32);
    EXPECT_EQ(emitters[0].texture->GetFilter(), 1);
    EXPECT_EQ(emitters[4].texture, emitters[5].texture);
    // Pictures that fail to load still share one texture object, with a width of 0.
    EXPECT_EQ(emitters[4].texture->GetTextureWidth(), 0);

    // Each picture that does not load is reported once.
    int flameLines = 0;
    int missingLines = 0;
    for (const std::string& line : log.Take()) {
        flameLines += line.find("flame.png") != std::string::npos;
        missingLines += line.find("missing.png") != std::string::npos;
    }
    EXPECT_EQ(flameLines, 1);
    EXPECT_EQ(missingLines, 1);
}

// Particle-systems files skip a system without a name; effects files skip an effect without a
// name; a repeated effect name is logged once.
TEST_F(ParticleFilesTest, ElementsWithoutANameAreSkippedAndRepeatedNamesLogged)
{
    ReadParticles("<Systems>"
                  "<ParticleSystem texture='a.png' numOfParticles='3'/>"
                  "<ParticleSystem name='S' texture='a.png' numOfParticles='3' lifeInitial='2'/>"
                  "<ParticleSystem name='S' texture='a.png' numOfParticles='5'/>"
                  "</Systems>");
    // The loader's lines for the picture that is not there are cleared before the effects are
    // read.
    log.Take(); // the loader's lines of the missing picture
    ReadEffects("<Effects>"
                "<Effect><ParticleSystem texture='a.png'/></Effect>"
                "<Effect name='E'><ParticleSystem texture='a.png' numOfParticles='1'/></Effect>"
                "<Effect name='E'><ParticleSystem texture='a.png' numOfParticles='2' needStartDeadCounter='1'/>"
                "</Effect></Effects>");
    EXPECT_EQ(manager.GetSystemCount(), 1u);
    EXPECT_EQ(manager.GetEffectCount(), 1u);
    // The second system is read over the first.
    const ParticleEmitter& system = manager.FindSystem("S");
    // Only what the second system sets replaces the first: its count of 5, while lifeInitial 2
    // stays from the first.
    EXPECT_EQ(system.GetParticleCount(), 5);
    EXPECT_EQ(system.lifeInitial, 2.0f);
    // The second effect adds its emitters to the first.
    const ParticleEffect& effect = manager.FindEffect("E");
    ASSERT_EQ(effect.emitters.size(), 2u);
    EXPECT_EQ(effect.emitters[0].GetParticleCount(), 1);
    EXPECT_EQ(effect.emitters[1].GetParticleCount(), 2);
    EXPECT_EQ(effect.name, "E");
    // The added emitter ends by itself, yet the effect still loops because its first emitter does.
    EXPECT_FALSE(effect.noLoop);
    EXPECT_EQ(log.Take(), std::vector<std::string>({
                              "Ошибка загрузки эффектов : Эффект E уже существует",
                          }));
    // Looking up a system that exists writes no log line.
    manager.FindSystem("S");
    EXPECT_TRUE(log.Take().empty());
}

// A repeated system name is logged as the last line of the read.
TEST_F(ParticleFilesTest, RepeatedSystemNameIsLogged)
{
    ReadParticles("<Systems><ParticleSystem name='S' texture='textures\\a.png'/>"
                  "<ParticleSystem name='S' texture='textures\\a.png'/></Systems>");
    std::vector<std::string> lines = log.Take();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Ошибка загрузки систем частиц : Система частиц S уже существует");
}

// A later run in the same process reads the same files into an empty
// manager: nothing read before stays, and nothing is said to exist already.
TEST_F(ParticleFilesTest, ClearingLetsEverySystemEffectAndPictureGo)
{
    // The picture is written once and is read again after Clear.
    WritePicture("spark.png", 32, 32);
    // Reads one system file and one effects file that use the same picture.
    const auto readAll = [this] {
        ReadParticles("<Systems><ParticleSystem name='S' texture='spark.png'/></Systems>");
        ReadEffects("<Effects><Effect name='E'><ParticleSystem texture='spark.png'/></Effect></Effects>");
    };
    readAll();
    ASSERT_EQ(manager.GetTextureCache().GetCount(), 1u);
    log.Take();

    manager.Clear();
    EXPECT_FALSE(manager.HasSystem("S"));
    EXPECT_FALSE(manager.HasEffect("E"));
    EXPECT_EQ(manager.GetSystemCount(), 0u);
    EXPECT_EQ(manager.GetEffectCount(), 0u);
    // Clear also empties the picture cache.
    EXPECT_EQ(manager.GetTextureCache().GetCount(), 0u);

    readAll();
    // Nothing is reported as already there, and the picture loads again without an error.
    EXPECT_EQ(log.Take(), std::vector<std::string> {});
    EXPECT_EQ(manager.GetSystemCount(), 1u);
    EXPECT_EQ(manager.GetEffectCount(), 1u);
    ASSERT_EQ(manager.FindEffect("E").emitters.size(), 1u);
    // The reloaded picture has its width again.
    EXPECT_EQ(manager.FindEffect("E").emitters[0].texture->GetTextureWidth(), 32);
}

// An effects file with a ParticleSystem directly under its root refers to library systems by name,
// and each emitter copies its named system before its own attributes apply.
TEST_F(ParticleFilesTest, SystemsByReference)
{
    ReadParticles("<Root>"
                  "<ParticleSystem name='Sparks' texture='textures\\spark.png' numOfParticles='7' lifeInitial='3'>"
                  "<Param name='size' initial='6'/></ParticleSystem>"
                  "<Effect name='NotASystemFile'/>"
                  "</Root>");
    // A particle-systems file makes no effects, even when it holds an Effect element.
    EXPECT_EQ(manager.GetEffectCount(), 0u);
    log.Take();
    // The root's own system makes the file one of references; the loader
    // of effects passes over that system.
    ReadEffects("<Root>"
                "<ParticleSystem name='RootOnly' texture='textures\\root.png'/>"
                "<Effect name='Ref'>"
                "<ParticleSystem name='Sparks' bornTime='0.5' needStartDeadCounter='true' deadCountTime='1'/>"
                "<ParticleSystem name='Unknown'/>"
                "<ParticleSystem bornTime='4'/>"
                "</Effect></Root>");
    EXPECT_FALSE(manager.HasSystem("RootOnly"));
    // The root-level system is neither kept nor asks for its picture.
    EXPECT_FALSE(manager.GetTextureCache().Contains("textures\\root.png"));
    const ParticleEffect& effect = manager.FindEffect("Ref");
    ASSERT_EQ(effect.emitters.size(), 3u);
    const ParticleEmitter& sparks = effect.emitters[0];
    EXPECT_EQ(sparks.GetParticleCount(), 7);
    EXPECT_EQ(sparks.lifeInitial, 3.0f);
    EXPECT_EQ(sparks.prototypes.size.initial, 6.0f);
    // Attributes on the reference replace those of the copied system.
    EXPECT_EQ(sparks.bornTime, 0.5f);
    EXPECT_TRUE(sparks.needStartDeadCounter);
    EXPECT_EQ(sparks.deadCountTime, 1.0f);
    // The copy shares the library system's texture.
    EXPECT_EQ(sparks.texture, manager.FindSystem("Sparks").texture);
    // An unknown name is logged and gives an emitter with no particles.
    EXPECT_EQ(effect.emitters[1].GetParticleCount(), 0);
    EXPECT_EQ(effect.emitters[2].GetParticleCount(), 0);
    // A nameless system in a reference file has no particles but keeps its own bornTime.
    EXPECT_EQ(effect.emitters[2].bornTime, 4.0f);
    EXPECT_FALSE(effect.noLoop);
    EXPECT_EQ(log.Take(), std::vector<std::string>({
                              "Ошибка ParticleSystem : Система частиц Unknown не найдена",
                          }));
    // The miss left an empty entry behind.
    EXPECT_TRUE(manager.HasSystem("Unknown"));
}

// noLoop is set for an effect with no systems and for one whose systems all count down by
// themselves.
TEST_F(ParticleFilesTest, AnEffectWithoutSystemsEndsByItself)
{
    ReadEffects("<Effects><Effect name='Empty'/><Effect name='Ends'>"
                "<ParticleSystem texture='a.png' needStartDeadCounter='true'/>"
                "<ParticleSystem texture='a.png' needStartDeadCounter='true'/></Effect></Effects>");
    EXPECT_TRUE(manager.FindEffect("Empty").noLoop);
    EXPECT_FALSE(manager.FindEffect("Empty").IsLooping());
    EXPECT_TRUE(manager.FindEffect("Ends").noLoop);
}

// Asking for a missing effect logs it once and adds an empty entry, so the same reference comes
// back later without another line.
TEST_F(ParticleFilesTest, AMissingEffectIsLoggedAndLeftAsAnEmptyEntry)
{
    ParticleEffect& missing = manager.FindEffect("Nowhere");
    EXPECT_TRUE(missing.emitters.empty());
    EXPECT_TRUE(manager.HasEffect("Nowhere"));
    EXPECT_EQ(log.Take(), std::vector<std::string>({"Ошибка ParticleSystem : Эффект Nowhere не найден"}));
    EXPECT_EQ(&manager.FindEffect("Nowhere"), &missing);
    EXPECT_TRUE(log.Take().empty());
}

// Frame sides below 1 are read as 1, and each is logged with the value it replaced.
TEST_F(ParticleFilesTest, FrameSidesBelowOnePixelAreReadAsOne)
{
    ReadEffects(OneSystem("E", "texture='a.png' isAnimation='true' frameWidth='0' frameHeight='-3'"));
    const ParticleEmitter& e = OnlyEmitter("E");
    EXPECT_EQ(e.frameWidth, 1);
    EXPECT_EQ(e.frameHeight, 1);
    std::vector<std::string> sideLines;
    for (const std::string& line : log.Take()) {
        if (line.find("below 1 pixel") != std::string::npos) {
            sideLines.push_back(line);
        }
    }
    EXPECT_EQ(sideLines, std::vector<std::string>({
                             "Particle system : \"frameWidth\" 0 is below 1 pixel; 1 is used",
                             "Particle system : \"frameHeight\" -3 is below 1 pixel; 1 is used",
                         }));
}

TEST_F(ParticleFilesTest, FilesThatDoNotLoad)
{
    // The stream is a temporary, so the unclosed XML is written and closed when the statement
    // ends.
    std::ofstream("broken.xml") << "<Effects><Effect name='A'>";
    struct Case {
        const char* file;
        bool effects;
        std::vector<std::string> lines;
    };
    // A missing or broken effects file is logged with its name; the particle-systems loader writes
    // nothing for either.
    const Case cases[] = {
        {"absent.xml", true, {"Effects file load error : absent.xml"}},
        {"broken.xml", true, {"Effects file load error : broken.xml"}},
        {"absent.xml", false, {}},
        {"broken.xml", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.effects) {
            manager.LoadEffects(c.file);
        } else {
            manager.LoadParticles(c.file);
        }
        EXPECT_EQ(log.Take(), c.lines);
    }
    // Neither failure leaves any entry behind.
    EXPECT_EQ(manager.GetEffectCount(), 0u);
    EXPECT_EQ(manager.GetSystemCount(), 0u);
}

// Paths with backslashes open the files written with forward slashes, and the reference file's
// root-level system is passed over without a log line.
TEST_F(ParticleFilesTest, FilesLoadByTheirPathsWithBackslashes)
{
    WritePicture("spark.png", 16, 16);
    std::filesystem::create_directories("effects");
    std::ofstream("effects/systems.xml") << "<S><ParticleSystem name='Sys' texture='spark.png'/></S>";
    std::ofstream("effects/fx.xml") << "<E><ParticleSystem/><Effect name='Fx'><ParticleSystem name='Sys'/></Effect></E>";
    manager.LoadParticles("effects\\systems.xml");
    manager.LoadEffects("effects\\fx.xml");
    ASSERT_TRUE(manager.HasEffect("Fx"));
    ASSERT_EQ(manager.FindEffect("Fx").emitters.size(), 1u);
    // The system reached through the reference loads its 16-pixel picture.
    EXPECT_EQ(manager.FindEffect("Fx").emitters[0].texture->GetTextureWidth(), 16);
    EXPECT_TRUE(log.Take().empty());
}

} // namespace
