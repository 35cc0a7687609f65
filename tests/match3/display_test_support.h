#pragma once

// Surroundings for the tests of what the match-3 screen shows outside the
// field: the recording drawing device, pictures of known sizes and a font of
// known widths in the program's resource manager, an effect observer of the
// test's own with the effects the displays start, and a field that the time
// effects work on.
#include "effects/effect_observer.h"
#include "effects/particle_manager.h"
#include "engine/core/value_types.h"
#include "engine/render/render_device.h"
#include "match3/time_bar.h"
#include "match3/time_effects.h"
#include "state/game_info.h"
#include "tests/effects/text_effect_test_support.h"
#include "tests/engine/render/fake_gfx_device.h"
#include "tests/engine/render/texture_test_support.h"
#include "tests/support/log_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace displaytest {

// texttest::WriteBlockFont: every character but the space advances 10,
// lines are 16 high.
const char kCounterFont[] = "ActiveFont";
const char kScoreFont[] = "ScoreBig";
const int kGlyphAdvance = 10;

using texteffecttest::PictureSize;
// Textures are the next powers of two.
const PictureSize kPictures[] = {
    { "BombSmallIcon", 30, 28 }, // 32 x 32
    { "LightningSmallIcon", 20, 30 }, // 32 x 32
    { "HourglassSmallIcon", 24, 40 }, // 32 x 64
    { "SwapSmallIcon", 40, 30 }, // 64 x 32
    { "Time", 10, 300 }, // 16 x 512
    { "Bubble", 8, 8 },
    { "TimeSrez", 20, 6 }, // 32 x 8
    { "TimeSrezBlick", 12, 30 }, // 16 x 32
    { "TimeFix", 40, 20 }, // 64 x 32
};

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the font and the pictures, leaving out those named, and loads
    // and uploads them through the program's resource manager.
    void LoadContent(const std::vector<std::string>& leftOut = {});

    static Platform::GfxTexture PictureHandle(const std::string& id) { return texteffecttest::LoadedPictureHandle(id); }
    Platform::GfxTexture FontHandle() const;
    // The draws since the last call, forgotten.
    std::vector<FakeGfxRecord::Draw> TakeDraws() { return m_draws.Take(); }
    static std::vector<FakeGfxRecord::Draw> WithTexture(
        const std::vector<FakeGfxRecord::Draw>& draws, Platform::GfxTexture texture)
    {
        return texteffecttest::DrawsWithTexture(draws, texture);
    }
    static int AlphaOf(const FakeGfxRecord::Draw& draw) { return static_cast<int>(draw.vertices.at(0).color >> 24); }
    static uint32_t RgbOf(const FakeGfxRecord::Draw& draw) { return draw.vertices.at(0).color & 0xffffffu; }
    static uint32_t RgbOf(const Color& c) { return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b; }
    static int GlyphsOf(const FakeGfxRecord::Draw& draw) { return draw.vertexCount / 6; }
    // The world transform's translation and uniform scale of a draw.
    static float MoveX(const FakeGfxRecord::Draw& draw) { return draw.world[12]; }
    static float MoveY(const FakeGfxRecord::Draw& draw) { return draw.world[13]; }
    static float ScaleOf(const FakeGfxRecord::Draw& draw) { return draw.world[0]; }
    static float MinX(const FakeGfxRecord::Draw& draw);
    static float MinY(const FakeGfxRecord::Draw& draw);
    static float MaxU(const FakeGfxRecord::Draw& draw);
    static float MaxV(const FakeGfxRecord::Draw& draw);

    FakeGfxRecord record;
    texturetest::PictureWorkspace workspace;
    LogLines log;

private:
    texteffecttest::DrawTaker m_draws { record };
};

// The splashes, the Time bonus's flame and a spare effect, each running
// until it is finished or killed.
const char kDisplayEffects[] = R"(<Effects>
<Effect name="TimeSplash"><ParticleSystem numOfParticles="1" lifeInitial="1" startTime="0.1" emitterType="point"/></Effect>
<Effect name="ArtefactFlame4"><ParticleSystem numOfParticles="1" lifeInitial="1" startTime="0.1" emitterType="point"/></Effect>
</Effects>)";

// A field as the time effects see it, with the tracks it was asked to play.
class FakeTimeOwner : public TimeEffectsLinks {
public:
    explicit FakeTimeOwner(Core::EffectObserver& observer) : bar(observer), sunEffects(observer) {}

    ApproachValue& GetLevelTimer() override { return timer; }
    float GetTimeToLevel() const override { return timeToLevel; }
    TimeBar& GetTimeBar() override { return bar; }
    ParticleEffectGroup& GetSunEffects() override { return sunEffects; }
    void SetTimeBonusRunning(bool running) override { timeBonusRunning = running; }
    bool IsSecondCampaign() const override { return secondCampaign; }
    GameInfo& GetGameInfo() override { return info; }
    void PlayTrack(const std::string& name, bool loop) override
    {
        tracks.push_back("play " + name + (loop ? " looped" : ""));
    }
    void StopTrack(const std::string& name) override { tracks.push_back("stop " + name); }

    ApproachValue timer { 0.0f, 200.0f, 0.0f };
    float timeToLevel = 100.0f;
    TimeBar bar;
    ParticleEffectGroup sunEffects;
    bool timeBonusRunning = true;
    bool secondCampaign = false;
    GameInfo info;
    std::vector<std::string> tracks;
};

// The display fixture with an observer that knows the displays' effects.
class TimeDisplayTest : public DisplayTest {
protected:
    void SetUp() override;

    ParticleManager prototypes;
    Core::EffectObserver observer { prototypes };
};

} // namespace displaytest
