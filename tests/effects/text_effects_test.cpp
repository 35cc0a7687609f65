// The fixed text effects of the match-3 field on the recording device: the
// chain picture, the rising points, the counted coins and "Ready" and "Go",
// and what they do when a picture or font is missing.
#include "effects/text_effects.h"

#include "engine/sound/sound_system.h"
#include "tests/effects/text_effect_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace texteffecttest {
namespace {

using TextEffectsTest = TextEffectTest;

// Tolerance for coordinates, texture coordinates and world matrix entries compared as floats.
const float kNearEnough = 1e-4f;

// Additive draws add the source onto the screen; the normal blend uses InvSrcAlpha as its
// destination, as checked after the glare.
bool IsAdditive(const FakeGfxRecord::Draw& draw) { return draw.destination == Platform::GfxBlendFactor::One; }

// --- ComboText ------------------------------------------------------------------

TEST_F(TextEffectsTest, ChainPictureCastsAShadowOnlyWhenLargeEnough)
{
    LoadContent();
    RectangleTexture* chain = Core::g_resourceManager.GetTexture("#Chain1Tex");
    const Platform::GfxTexture handle = PictureHandle("Chain1Tex");
    // The sizes given match Chain1Tex's picture, 90 x 30.
    ComboText combo("", Point(200, 150), chain, 90, 30);
    EXPECT_EQ(combo.name, "ComboText");
    EXPECT_EQ(combo.rate, 0.45f);
    EXPECT_EQ(chain->GetFilter(), 1);
    struct Case {
        float p;
        bool shadow; // 0.8 x scale above 0.3
    } cases[] = { { 0.05f, false }, { 0.5f, true }, { 0.98f, false } };
    // Each progress is drawn on its own, and the TakeDraws before Draw drops the earlier frame.
    for (const Case& c : cases) {
        combo.progress = c.p;
        TakeDraws();
        combo.Draw();
        const std::vector<FakeGfxRecord::Draw> draws = WithTexture(TakeDraws(), handle);
        // With a shadow, the shadow comes first and the picture last, both with the picture's
        // texture.
        ASSERT_EQ(draws.size(), c.shadow ? 2u : 1u) << c.p;
        EXPECT_EQ(RgbOf(draws.back()), 0xffffffu) << c.p;
        // The picture's part of its power-of-two texture.
        EXPECT_NEAR(MaxOf(draws.back(), &Platform::GfxVertex::u), 90.0f / 128.0f, kNearEnough);
        // The texture is 32 high, so the picture's lower edge is at v = 30/32.
        EXPECT_NEAR(MaxOf(draws.back(), &Platform::GfxVertex::v), 30.0f / 32.0f, kNearEnough);
        // The picture is centred on its origin, so its left edge lies at half of 90; the placement
        // is in the world matrix.
        EXPECT_NEAR(MinOf(draws.back(), &Platform::GfxVertex::x), -45.0f, kNearEnough);
        if (c.shadow) {
            // The shadow is the same picture drawn in black.
            EXPECT_EQ(RgbOf(draws[0]), 0u);
            // s = 0.8, d = 0.5: 255 x 0.77 / 1.45.
            EXPECT_EQ(AlphaOf(draws[0]), 135);
        }
    }
}

// The turn's gradients stay as added: from 180 degrees it swings further
// before it comes upright (smoothed it would be 78.75 halfway).
TEST_F(TextEffectsTest, ChainPictureSwingsPastItsStartBeforeItStandsUpright)
{
    // No picture is needed, because only the angle spline is read.
    ComboText combo("", Point(0, 0), nullptr, 10, 10);
    EXPECT_NEAR(combo.angleSpline.getGlobalFrame(1.0f / 6.0f), 112.5f, 1e-3f);
    EXPECT_GT(combo.angleSpline.getGlobalFrame(0.05f), 180.0f);
    EXPECT_NEAR(combo.angleSpline.getGlobalFrame(0.5f), 0.0f, 1e-3f);
}

// --- ScoreLevitation ------------------------------------------------------------

TEST_F(TextEffectsTest, PointsRiseTwentyPointsAndGrowWithTheChain)
{
    LoadContent();
    // The points are told apart from the other draws by the glyph texture of the "scores" font.
    const Platform::GfxTexture font = FontHandle("scores");
    ScoreLevitation points("ab", Point(100, 100), 5, true);
    EXPECT_EQ(points.name, "ScoreLevitation");
    EXPECT_EQ(points.rate, 0.9f);
    std::vector<float> heights;
    for (float p : { 0.2f, 0.8f }) {
        points.progress = p;
        TakeDraws();
        points.Draw();
        const std::vector<FakeGfxRecord::Draw> draws = WithTexture(TakeDraws(), font);
        ASSERT_EQ(draws.size(), 1u) << p;
        // 255 x 0.5 gives 127.5, and the expected 127 drops the fraction.
        EXPECT_EQ(AlphaOf(draws[0]), 127) << p; // alpha 0.5
        // Printed at 0.4 + 0.08 x 5.
        EXPECT_NEAR(draws[0].world[0], 0.8f, kNearEnough) << p;
        // Elements 12 and 13 of the world matrix hold the x and y placement, as the coin checks
        // also read them. The rise is 20 points across the run, so progress 0.2 gives 4 and
        // progress 0.8 gives 16.
        heights.push_back(draws[0].world[13]);
    }
    // y + 4 at 0.2, y + 16 at 0.8.
    EXPECT_NEAR(heights[1] - heights[0], 12.0f, kNearEnough);

    // With 0 and false, the rate is 0.9 x 1.2 = 1.08, and the scale reaches 1.2 at three quarters
    // of the run.
    ScoreLevitation quick("ab", Point(100, 100), 0, false);
    EXPECT_NEAR(quick.rate, 1.08f, kNearEnough);
    EXPECT_NEAR(quick.scaleSpline.getGlobalFrame(0.75f), 1.2f, kNearEnough);
}

// --- MoneyScoreText -------------------------------------------------------------

TEST_F(TextEffectsTest, CoinsAreCentredWithTheirPlusAndNumber)
{
    LoadContent();
    MoneyScoreText money("ab", Point(760, 124), Point(0, 0), 0.0f, 2.0f / 3.0f);
    // The money text reports the base name and is told apart by its kind.
    EXPECT_EQ(money.name, "LetterText");
    EXPECT_EQ(money.kind, 10);
    money.progress = 0.6f; // scale 1, no stretch or turn, 30 points up
    TakeDraws();
    money.Draw();
    const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    // The group moved left by 32/2 + 18/2 + 15.
    const std::vector<FakeGfxRecord::Draw> coins = WithTexture(draws, PictureHandle("Match3Coin"));
    ASSERT_EQ(coins.size(), 1u);
    // The x placement is 760 - (16 + 9 + 15) = 720.
    EXPECT_NEAR(coins[0].world[12], 720.0f, kNearEnough);
    // The y placement is 124 + 30 points up = 154.
    EXPECT_NEAR(coins[0].world[13], 154.0f, kNearEnough);
    EXPECT_NEAR(MinOf(coins[0], &Platform::GfxVertex::x), 15.0f, kNearEnough);
    EXPECT_NEAR(MinOf(coins[0], &Platform::GfxVertex::y), -18.0f, kNearEnough);
    const std::vector<FakeGfxRecord::Draw> number = WithTexture(draws, FontHandle("ActiveFont"));
    ASSERT_FALSE(number.empty());
    // The number is drawn last in the group with the ActiveFont glyphs, so the final such draw is
    // checked.
    EXPECT_NEAR(number.back().world[12], 767.0f, kNearEnough);
}

// --- GoText ---------------------------------------------------------------------

struct Shown {
    // -1 means "never seen", since every recorded time is at least 0.01.
    float first = -1.0f;
    float last = -1.0f;
};

TEST_F(TextEffectsTest, ReadyAndGoShowInTurnAndEachFadesTheMusicIn)
{
    LoadContent();
    gameInfo.SetCurrentGameType("Match3");
    // The track name depends on the game type, so it is set first. The track is added only if
    // missing and then stopped, so that a move to fading in can be seen.
    const std::string track = gameInfo.GetGameTrackName("");
    if (Sound::g_soundSystem.FindTrack(track) == nullptr) {
        Sound::g_soundSystem.AddTrack(track, "Common", "none.ogg", false, true, false, 1.0f);
    }
    Sound::g_soundSystem.FindTrack(track)->state = Sound::kTrackStopped;

    // Ready and Go go into the program's global effect list, which UpdateGameEffects and
    // DrawGameEffects walk. Ready appears 2.5 s in and Go 4.5 s in.
    GameEffectList.push_back(std::make_unique<GoText>(
        -2.5f, Core::g_resourceManager.GetTexture("#ReadyText"), 500, 300, "Ready"));
    GameEffectList.push_back(std::make_unique<GoText>(
        -4.5f, Core::g_resourceManager.GetTexture("#GoText"), 500, 300, "Go"));
    const Platform::GfxTexture ready = PictureHandle("ReadyText");
    const Platform::GfxTexture go = PictureHandle("GoText");
    Shown readyShown;
    Shown goShown;
    std::vector<std::pair<float, std::string>> played;
    std::vector<float> fadeIns;
    const float dt = 0.01f;
    // 700 steps of 0.01 s cover 7 s, past Go's last frame at about 6.17 s.
    for (int step = 1; step <= 700; ++step) {
        // `t` is the time after this step's update.
        const float t = static_cast<float>(step) * dt;
        UpdateGameEffects(GameEffectList, dt);
        TakeDraws();
        DrawGameEffects(GameEffectList);
        const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
        for (auto [texture, shown] : { std::make_pair(ready, &readyShown), std::make_pair(go, &goShown) }) {
            if (!WithTexture(draws, texture).empty()) {
                // `first` keeps the earliest frame with that texture, and `last` moves on each
                // time.
                shown->first = shown->first < 0.0f ? t : shown->first;
                shown->last = t;
            }
        }
        for (const std::string& name : samples.TakePlayed()) {
            played.emplace_back(t, name);
        }
        if (Sound::g_soundSystem.FindTrack(track)->state == Sound::kTrackFadingIn) {
            fadeIns.push_back(t);
            // The track is stopped again after each fade-in, so every frame after it is not
            // counted and the second GoText's fade-in shows as a new entry.
            Sound::g_soundSystem.FindTrack(track)->state = Sound::kTrackStopped;
        }
    }
    // Within two or three frames of 0.01 s: the delay runs out in one
    // update, the sample sounds at the next.
    EXPECT_NEAR(readyShown.first, 2.5f, 0.025f);
    // Each picture stays about 1.67 s: 4.17 - 2.5.
    EXPECT_NEAR(readyShown.last, 4.17f, 0.025f);
    EXPECT_NEAR(goShown.first, 4.5f, 0.025f);
    EXPECT_NEAR(goShown.last, 6.17f, 0.025f);
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].second, "Ready");
    EXPECT_NEAR(played[0].first, 2.5f, 0.025f);
    EXPECT_EQ(played[1].second, "Go");
    EXPECT_NEAR(played[1].first, 4.5f, 0.025f);
    ASSERT_EQ(fadeIns.size(), 2u);
    // The music fades in when each text is last shown, once for Ready and once for Go.
    EXPECT_NEAR(fadeIns[0], 4.17f, 0.025f);
    EXPECT_NEAR(fadeIns[1], 6.17f, 0.025f);
    // Finished effects have left the global list by the end of the run.
    EXPECT_TRUE(GameEffectList.empty());
}

TEST_F(TextEffectsTest, GoTextRunsOutEvenWhenKilled)
{
    // With zero delay and no picture, killing does not end the effect at once. One update of 1 s
    // plays no sample and moves progress only to 0.6, and the effect is still not finished.
    GoText go(0.0f, nullptr, 0, 0, "");
    EXPECT_EQ(go.name, "GoText");
    go.killed = true;
    EXPECT_FALSE(go.IsFinished());
    go.Update(1.0f);
    EXPECT_TRUE(samples.TakePlayed().empty());
    EXPECT_NEAR(go.progress, 0.6f, kNearEnough);
    EXPECT_FALSE(go.IsFinished());
}

// At progress 0.5 the band's brightest edge is strip 12's right edge (x = 26
// of a picture 60 wide); strips 5 to 21 are lit, each added twice.
TEST_F(TextEffectsTest, GlareSweepsAcrossInThirtyStrips)
{
    LoadContent();
    const Platform::GfxTexture handle = PictureHandle("GoText");
    GoText go(0.0f, Core::g_resourceManager.GetTexture("#GoText"), 500, 300, "");
    go.progress = 0.5f;
    TakeDraws();
    go.Draw();
    std::vector<FakeGfxRecord::Draw> glare;
    for (const FakeGfxRecord::Draw& draw : WithTexture(TakeDraws(), handle)) {
        if (IsAdditive(draw)) {
            glare.push_back(draw);
        }
    }
    // 34 = strips 5 to 21, which is 17 strips, each added twice.
    ASSERT_EQ(glare.size(), 34u);
    float brightestX = -1.0f;
    int brightest = -1;
    for (const FakeGfxRecord::Draw& strip : glare) {
        // Each strip is 2 wide: 60 / 30.
        EXPECT_NEAR(MaxOf(strip, &Platform::GfxVertex::x) - MinOf(strip, &Platform::GfxVertex::x), 2.0f, kNearEnough);
        for (const Platform::GfxVertex& v : strip.vertices) {
            if (static_cast<int>(v.color >> 24) > brightest) {
                brightest = static_cast<int>(v.color >> 24);
                brightestX = v.x;
            }
        }
    }
    EXPECT_EQ(brightest, 255);
    EXPECT_NEAR(brightestX, 26.0f, kNearEnough);
    // After the glare, the blend is back to normal.
    EXPECT_EQ(record.destination, Platform::GfxBlendFactor::InvSrcAlpha);

    go.progress = 0.0f; // the band lies left of the picture
    go.Draw();
    // At progress 0, no draw is additive.
    for (const FakeGfxRecord::Draw& draw : TakeDraws()) {
        EXPECT_FALSE(IsAdditive(draw));
    }
}

// --- Missing pictures and fonts -------------------------------------------------

TEST_F(TextEffectsTest, MissingPicturesAndFontsAreLoggedAndTheEffectsStillRun)
{
    // Two pictures and two fonts are left out; the other fonts and pictures still load.
    LoadContent({ "ReadyText", "Match3Coin", "Chain1Tex", "ActiveFont", "scores" });
    std::vector<std::unique_ptr<GameEffect>> effects;
    effects.push_back(std::make_unique<GoText>(0.0f, Core::g_resourceManager.GetTexture("#ReadyText"), 500, 300,
        "Ready"));
    effects.push_back(std::make_unique<ComboText>("", Point(0, 0), Core::g_resourceManager.GetTexture("#Chain1Tex"),
        90, 30));
    effects.push_back(std::make_unique<ScoreLevitation>("+15", Point(0, 0), 2, true));
    effects.push_back(std::make_unique<MoneyScoreText>("7", Point(760, 100), Point(0, 0), 0.0f, 2.0f / 3.0f));
    // Each missing picture is logged once, when its effect is built.
    const std::vector<std::string> logged = log.Take();
    EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                  [](const std::string& line) { return line.find("ReadyText") != std::string::npos; }),
        1);
    EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                  [](const std::string& line) { return line.find("Match3Coin") != std::string::npos; }),
        1);
    // 400 steps of 0.01 s give 4 s, enough for all four effects to end.
    for (int step = 0; step < 400; ++step) {
        for (auto& effect : effects) {
            effect->Update(0.01f);
            effect->Draw();
        }
    }
    // Ready's sample still sounds without its picture, and it is the only sample played.
    EXPECT_EQ(samples.TakePlayed(), controlstest::Lines { "Ready" });
    for (auto& effect : effects) {
        EXPECT_TRUE(effect->IsFinished()) << effect->name;
    }
    // The missing "scores" font is logged while drawing, not at construction.
    const std::vector<std::string> later = log.Take();
    EXPECT_TRUE(std::any_of(later.begin(), later.end(),
        [](const std::string& line) { return line.find("scores") != std::string::npos; }));
}

} // namespace
} // namespace texteffecttest
