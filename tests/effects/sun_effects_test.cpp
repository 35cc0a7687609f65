// The sun's effects over a test field: the killer sun's hits, drains and
// end, the burner's pulses and picture, the ring's time, the active sun's
// rays, and all of them without their pictures.
#include "effects/sun_effects.h"

#include "effects/game_effect.h"
#include "engine/render/texture.h"
#include "tests/effects/text_effect_test_support.h"
#include "tests/engine/render/texture_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The field as the sun effects see it; it records what they do to it.
class TestSunField : public SunEffectsLinks {
public:
    void AddSunPulse(float amount) override { pulse += amount; }
    void CountLevelStat(const std::string& column) override { calls.push_back("stat " + column); }
    void SetKillerSunRunning(bool running) override { killerSunRunning = running; }
    void SetSunFull(bool full) override { sunFull = full; }
    void SetBusy(bool isBusy) override { busy = isBusy; }
    Point GetFieldOrigin() const override { return Point(100, 60); }
    ApproachValue& SunEnergy() override { return energy; }
    int GetSunSectorValue(int index) const override { return sectors.at(static_cast<size_t>(index)); }
    void SetSunSectorValue(int index, int value) override { sectors.at(static_cast<size_t>(index)) = value; }
    int GetSunSectorCount() const override { return static_cast<int>(sectors.size()); }
    void DestroyCell(int column, int row) override
    {
        calls.push_back("destroy " + std::to_string(column) + " " + std::to_string(row));
    }
    void FallAndRefill() override { calls.push_back("fall"); }
    void StartFieldEffect(const std::string& name, float x, float y) override
    {
        calls.push_back(name + " " + std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)));
    }
    void PlaySunSample(const std::string& name, float volumeFactor) override
    {
        calls.push_back("play " + name);
        EXPECT_GE(volumeFactor, 0.8f);
        EXPECT_LE(volumeFactor, 1.0f);
    }

    int Count(const std::string& call) const
    {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    float pulse = 1.0f;
    bool killerSunRunning = false;
    bool sunFull = true;
    bool busy = true;
    ApproachValue energy { 1.0f, 1.0f, 0.0f };
    std::vector<int> sectors = std::vector<int>(7, 255);
    std::vector<std::string> calls;
};

const texteffecttest::PictureSize kSunPictures[] = {
    { "Energy", 64, 16 }, { "Energy2", 64, 16 }, { "Energy3", 64, 16 }, { "flash_ball", 16, 16 },
    { "Sun_1", 64, 64 }, { "Sun_2", 64, 64 }, { "Sun_3", 64, 64 }, { "Sun_4", 64, 64 },
    { "Sun_5", 64, 64 }, { "Sun_6", 64, 64 }, { "Sun_7", 64, 64 }, { "Sun_8", 64, 64 },
};

class SunEffectsTest : public texteffecttest::TextEffectTest {
protected:
    void LoadSunPictures()
    {
        texteffecttest::LoadFontsAndPictures({}, {}, { std::begin(kSunPictures), std::end(kSunPictures) });
    }

    // Targets (k, 0) for k = 0 .. n - 1.
    static std::vector<Point> Targets(int n)
    {
        std::vector<Point> targets;
        for (int k = 0; k < n; ++k) {
            targets.emplace_back(k, 0);
        }
        return targets;
    }

    // Runs the upper list in steps until it is empty; false when it never empties.
    static bool RunList(float step, int maxSteps)
    {
        for (int i = 0; i < maxSteps && !GameEffectList.empty(); ++i) {
            UpdateGameEffects(GameEffectList, step);
        }
        return GameEffectList.empty();
    }

    TestSunField field;
};

TEST_F(SunEffectsTest, OneRayDestroysItsCellDrainsItsSectorAndEmptiesTheSun)
{
    LoadSunPictures();
    GameEffectList.push_back(std::make_unique<KillerSun>(std::vector<Point> { Point(3, 4) }, &field));
    EXPECT_TRUE(field.killerSunRunning);
    EXPECT_FALSE(field.sunFull);
    EXPECT_EQ(field.Count("stat SunU"), 1);
    auto* sun = static_cast<KillerSun*>(GameEffectList.back().get());
    EXPECT_FLOAT_EQ(sun->energyPerRay, 1.2f);
    ASSERT_EQ(sun->rays.size(), 1u);
    EXPECT_EQ(sun->rays[0].drain, 255);
    EXPECT_EQ(sun->rays[0].ribbon.strip.GetVertices().size(), 102u);

    field.sectors[1] = 40;
    ASSERT_TRUE(RunList(0.02f, 1000));
    EXPECT_EQ(field.Count("destroy 3 4"), 1);
    // The cell's centre: origin (100, 60) + (3 x 40 + 20, 4 x 40 + 20).
    EXPECT_EQ(field.Count("SunExplode 240 240"), 1);
    EXPECT_EQ(field.Count("play SunRay"), 1);
    EXPECT_EQ(field.Count("play SunChipDestroy"), 1);
    // 1.0 - 1.2 is held at 0.
    EXPECT_EQ(field.energy.target, 0.0f);
    // The end: the chips fall once, every sector is empty, the field is free.
    EXPECT_EQ(field.Count("fall"), 1);
    EXPECT_EQ(field.sectors, std::vector<int>(7, 0));
    EXPECT_FALSE(field.busy);
    EXPECT_FALSE(field.killerSunRunning);
}

TEST_F(SunEffectsTest, RaysOfOneColourShareTheirSector)
{
    // Eight rays: rays 0 and 7 have the first colour.
    KillerSun sun(Targets(8), &field);
    std::vector<int> drains;
    for (const EnergyRay& ray : sun.rays) {
        drains.push_back(ray.drain);
    }
    EXPECT_EQ(drains, (std::vector<int> { 127, 255, 255, 255, 255, 255, 255, 127 }));
    EXPECT_EQ(sun.rays[7].colorIndex, 0);
    EXPECT_EQ(sun.rays[7].color.g, KillerSun::RayColor(0).g);
    EXPECT_FLOAT_EQ(sun.energyPerRay, 0.15f);
    while (!sun.IsFinished()) {
        sun.Update(0.05f);
    }
    // 255 - 2 x 127 is left in the first sector until the end empties it.
    EXPECT_EQ(field.sectors[0], 1);
    for (int i = 1; i < 7; ++i) {
        EXPECT_EQ(field.sectors[static_cast<size_t>(i)], 0);
    }
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(field.Count("destroy " + std::to_string(k) + " 0"), 1) << k;
    }
    EXPECT_NEAR(field.energy.target, 0.0f, 1e-6f);
    EXPECT_EQ(field.Count("fall"), 0);
    sun.OnFinish();
    EXPECT_EQ(field.sectors, std::vector<int>(7, 0));
    EXPECT_EQ(field.Count("fall"), 1);
}

TEST_F(SunEffectsTest, ARayThatEndsInOneStepStillHitsItsTargetOnce)
{
    KillerSun sun({ Point(2, 5) }, &field);
    sun.rays[0].delay = 0.0f;
    sun.Update(50.0f);
    EXPECT_TRUE(sun.IsFinished());
    EXPECT_EQ(field.Count("destroy 2 5"), 1);
    EXPECT_EQ(field.sectors[0], 0);
    EXPECT_EQ(field.energy.target, 0.0f);
}

TEST_F(SunEffectsTest, AKillerSunWithoutTargetsEndsAtOnceAndStillFinishes)
{
    GameEffectList.push_back(std::make_unique<KillerSun>(std::vector<Point> {}, &field));
    EXPECT_TRUE(field.killerSunRunning);
    UpdateGameEffects(GameEffectList, 0.01f);
    EXPECT_TRUE(GameEffectList.empty());
    EXPECT_EQ(field.Count("fall"), 1);
    EXPECT_FALSE(field.killerSunRunning);
    EXPECT_FALSE(field.busy);
    EXPECT_EQ(field.energy.target, 1.0f);
}

TEST_F(SunEffectsTest, TheBurnersTenGlowsPulseTheSunAndFreeItsPicture)
{
    std::filesystem::create_directories("textures/Particles");
    texturetest::WriteFilledPng("textures/Particles/loadglow.png", 32, 32, 255, 255, 255, 255);
    auto burner = std::make_unique<SunBurner>(0.5f, &field);
    ASSERT_NE(burner->texture, nullptr);
    const size_t liveTextures = record.textures.size();
    SunBurner* seen = burner.get();
    GameEffectList.push_back(std::move(burner));
    // The first glow ends after 2/3 s, each next one 1/6 s later.
    UpdateGameEffects(GameEffectList, 0.7f);
    EXPECT_NEAR(field.pulse, 1.09f, 1e-5f);
    EXPECT_FALSE(seen->finished);
    g_renderDevice.SetBlendMode(0);
    TakeDraws();
    seen->Draw();
    const std::vector<FakeGfxRecord::Draw> glowDraws = TakeDraws();
    EXPECT_FALSE(glowDraws.empty());
    for (const FakeGfxRecord::Draw& draw : glowDraws) {
        EXPECT_EQ(draw.destination, Platform::GfxBlendFactor::One);
    }
    ASSERT_TRUE(RunList(0.05f, 200));
    EXPECT_NEAR(field.pulse, 1.9f, 1e-4f);
    EXPECT_EQ(record.textures.size(), liveTextures - 1);

    // Cleared before its end: the destructor lets the picture go.
    GameEffectList.push_back(std::make_unique<SunBurner>(0.5f, &field));
    EXPECT_EQ(record.textures.size(), liveTextures);
    ClearFieldEffects();
    EXPECT_EQ(record.textures.size(), liveTextures - 1);
}

TEST_F(SunEffectsTest, TheRingLastsFiveSecondsOfFieldTime)
{
    LoadSunPictures();
    SunRing ring(0.2f, Color(100, 150, 0, 255));
    EXPECT_GE(ring.spread, 0.8f);
    EXPECT_LT(ring.spread, 1.2f);
    ring.Update(0.5f);
    TakeDraws();
    ring.Draw();
    // The first layers are open, in the ring's colour, added to the screen.
    const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    ASSERT_GE(draws.size(), 2u);
    for (const FakeGfxRecord::Draw& draw : draws) {
        EXPECT_EQ(RgbOf(draw), 0x649600u);
        EXPECT_LE(AlphaOf(draw), 130);
        EXPECT_EQ(draw.destination, Platform::GfxBlendFactor::One);
    }
    EXPECT_EQ(g_renderDevice.GetCurrentColor(), 0xffffffffu);
    ring.Update(4.4f);
    EXPECT_FALSE(ring.IsFinished());
    ring.Update(0.1f);
    EXPECT_TRUE(ring.IsFinished());
}

TEST_F(SunEffectsTest, TheActiveSunHasEighteenRaysAndEnds)
{
    LoadSunPictures();
    ActiveSun sun;
    ASSERT_EQ(sun.rays.size(), 18u);
    int heads = 0;
    for (const EnergyRay& ray : sun.rays) {
        heads += ray.hasHead ? 1 : 0;
        EXPECT_EQ(ray.ribbon.segments, 50);
        EXPECT_EQ(ray.ribbon.bandWidth, 1.0f);
    }
    EXPECT_EQ(heads, 5);
    // Both passes draw every ray once it has started, the second added.
    sun.Update(6.0f);
    sun.Update(0.01f);
    TakeDraws();
    sun.Draw();
    const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    const auto isStrip = [](const FakeGfxRecord::Draw& d) { return d.vertices.size() == 102u; };
    const std::vector<FakeGfxRecord::Draw> first = WithTexture(draws, PictureHandle("Energy"));
    const std::vector<FakeGfxRecord::Draw> second = WithTexture(draws, PictureHandle("Energy2"));
    EXPECT_EQ(std::count_if(first.begin(), first.end(), isStrip), 18);
    EXPECT_EQ(std::count_if(second.begin(), second.end(), isStrip), 18);
    for (const FakeGfxRecord::Draw& draw : second) {
        EXPECT_EQ(draw.destination, Platform::GfxBlendFactor::One);
    }
    // The second pass leaves the scroll and repeat of the next first pass.
    EXPECT_EQ(sun.rays[0].ribbon.scroll, 2.0f);
    EXPECT_EQ(sun.rays[0].ribbon.repeat, 1.5f);
    float seconds = 6.01f;
    while (!sun.IsFinished() && seconds < 20.0f) {
        sun.Update(0.05f);
        seconds += 0.05f;
    }
    EXPECT_TRUE(sun.IsFinished());
    EXPECT_LT(seconds, 8.0f);
}

// The key points of a ray's ribbon: (x, y, width) each.
std::vector<std::array<float, 3>> KeysOf(const EnergyRay& ray)
{
    std::vector<std::array<float, 3>> keys;
    for (size_t i = 0; i < ray.ribbon.pathX.keys().size(); ++i) {
        keys.push_back({ ray.ribbon.pathX.keys()[i].first, ray.ribbon.pathY.keys()[i].first,
            ray.ribbon.pathWidth.keys()[i].first });
    }
    return keys;
}

// The long rays leave the sun on its rim and end near one of the four bonus
// slots, through the middle points of their kind; the sparks end about 27 points
// from the centre; the rings zigzag between radii 40 and 30, pinched at both.
TEST_F(SunEffectsTest, TheActiveSunsRaysRunFromTheSunToTheBonusSlots)
{
    LoadSunPictures();
    struct Kind {
        std::vector<std::array<float, 3>> middles;
        float endX;
        float jitter;
    };
    const Kind kinds[4] = {
        { { { 550, 64, 7 }, { 609, 56, 5 } }, 670, 10 },
        { { { 551, 78, 5 } }, 577, 10 },
        { { { 435, 70, 5 } }, 406, 10 },
        { { { 450, 65, 7 }, { 390, 75, 5 } }, 309, 15 },
    };
    const float cx = 503.0f;
    const float cy = 38.0f;
    std::set<int> kindsSeen;
    for (int sample = 0; sample < 40; ++sample) {
        ActiveSun sun;
        ASSERT_EQ(sun.rays.size(), 18u);
        for (size_t r = 0; r < sun.rays.size(); ++r) {
            SCOPED_TRACE("ray " + std::to_string(r));
            const std::vector<std::array<float, 3>> keys = KeysOf(sun.rays[r]);
            ASSERT_FALSE(keys.empty());
            if (r < 4) {
                ASSERT_EQ(keys.size(), 4u);
                EXPECT_EQ(keys[0], (std::array<float, 3> { cx, cy, 5.0f }));
                // x and y each take an angle of their own within 10 degrees
                // of the pair's heading: about 27 points out.
                EXPECT_LE(std::abs(keys[3][0] - cx), 27.0f);
                EXPECT_LE(std::abs(keys[3][1] - cy), 27.0f);
                EXPECT_GT(std::hypot(keys[3][0] - cx, keys[3][1] - cy), 21.5f);
                EXPECT_LT(std::hypot(keys[3][0] - cx, keys[3][1] - cy), 31.5f);
                EXPECT_EQ(keys[3][2], 0.0f);
                EXPECT_FALSE(sun.rays[r].hasHead);
            } else if (r < 9) {
                ASSERT_TRUE(sun.rays[r].hasHead);
                EXPECT_EQ(sun.rays[r].repeat, 10.0f);
                const std::array<float, 3>& last = keys.back();
                const Kind* kind = nullptr;
                int index = 0;
                for (int k = 0; k < 4; ++k) {
                    if (kinds[k].middles.size() + 2 == keys.size() && std::abs(last[0] - kinds[k].endX) <= 25.01f) {
                        kind = &kinds[k];
                        index = k;
                    }
                }
                ASSERT_NE(kind, nullptr) << "no kind ends at " << last[0];
                kindsSeen.insert(index);
                // The end: 25 points from (X, 27), above it.
                EXPECT_NEAR(std::hypot(last[0] - kind->endX, last[1] - 27.0f), 25.0f, 0.01f);
                EXPECT_GE(last[1], 27.0f - 0.01f);
                EXPECT_EQ(last[2], 0.0f);
                // The start: on the sun's rim, right of it for the slots on
                // the right, left of it for those on the left.
                const float dx = (keys[0][0] - cx) / 40.0f;
                const float dy = (keys[0][1] - cy) / 35.0f;
                EXPECT_NEAR(dx * dx + dy * dy, 1.0f, 0.001f);
                EXPECT_GE(keys[0][1], cy - 0.01f);
                EXPECT_EQ(keys[0][0] >= cx - 0.01f, index < 2) << "kind " << index;
                EXPECT_EQ(keys[0][2], 5.0f);
                for (size_t m = 0; m < kind->middles.size(); ++m) {
                    EXPECT_LE(std::abs(keys[m + 1][0] - kind->middles[m][0]), kind->jitter);
                    EXPECT_LE(std::abs(keys[m + 1][1] - kind->middles[m][1]), kind->jitter);
                    EXPECT_EQ(keys[m + 1][2], kind->middles[m][2]);
                }
            } else if (r < 14) {
                ASSERT_EQ(keys.size(), 3u);
                for (const auto& key : keys) {
                    EXPECT_LE(std::abs(key[0] - cx), 3.0f);
                    EXPECT_LE(std::abs(key[1] - cy), 3.0f);
                }
                EXPECT_EQ(keys[1][2], 10.0f);
            } else {
                // Seven zigzags of three points each.
                ASSERT_EQ(keys.size(), 21u);
                const float radii[3] = { 40.0f, 35.0f, 30.0f };
                const float widths[3] = { -1.0f, 10.0f, -1.0f };
                for (size_t k = 0; k < keys.size(); ++k) {
                    EXPECT_NEAR(std::hypot(keys[k][0] - cx, keys[k][1] - cy), radii[k % 3], 0.01f);
                    EXPECT_EQ(keys[k][2], widths[k % 3]);
                }
            }
        }
    }
    // Forty suns send rays to every slot.
    EXPECT_EQ(kindsSeen.size(), 4u);
}

TEST_F(SunEffectsTest, MissingPicturesAreLoggedAndTheSunStillWorks)
{
    ActiveSun active;
    KillerSun killer({ Point(1, 1) }, &field);
    SunRing ring(0.2f, Color());
    SunBurner burner(0.5f, &field);
    const std::string logged = log.Text();
    for (const char* id : { "Energy2", "Energy3", "flash_ball", "Sun_1", "Sun_8", "loadglow.png" }) {
        EXPECT_NE(logged.find(id), std::string::npos) << id;
    }
    for (int frame = 0; frame < 400; ++frame) {
        active.Update(0.05f);
        killer.Update(0.05f);
        ring.Update(0.05f);
        burner.Update(0.05f);
        active.Draw();
        killer.Draw();
        ring.Draw();
        burner.Draw();
    }
    EXPECT_TRUE(active.IsFinished());
    EXPECT_TRUE(killer.IsFinished());
    EXPECT_TRUE(ring.IsFinished());
    EXPECT_TRUE(burner.IsFinished());
    EXPECT_EQ(field.Count("destroy 1 1"), 1);
    EXPECT_EQ(field.sectors[0], 0);
    EXPECT_NEAR(field.pulse, 1.9f, 1e-4f);
    // Nothing was drawn with a picture that is not there, nor with another.
    EXPECT_TRUE(record.draws.empty());
}

} // namespace
