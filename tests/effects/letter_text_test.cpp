// The animated letter text: the curves of its kinds, the word revealed
// letter by letter, its sample and its two passes on the recording device.
#include "effects/letter_text.h"

#include "engine/render/rich_text.h"
#include "tests/effects/text_effect_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace texteffecttest {
namespace {

using LetterTextTest = TextEffectTest;

// Tolerance for the world-matrix entries compared in the drawing tests.
const float kNear = 1e-4f;

// The enum values index the splines array in ValueOf, so their order must match it.
enum Curve { Scale, Alpha, Stretch, Angle, OffsetX, OffsetY };

float ValueOf(const LetterText& text, Curve curve, float p)
{
    // Picks the spline for the chosen curve and samples it at progress p.
    const SplinePath<float>* splines[] = { &text.scaleSpline, &text.alphaSpline, &text.stretchSpline,
        &text.angleSpline, &text.offsetXSpline, &text.offsetYSpline };
    return splines[curve]->getGlobalFrame(p);
}

// Values of each kind at chosen progress: at keys, past the end, and between
// keys where the gradients decide the value.
TEST_F(LetterTextTest, KindsFollowTheirCurves)
{
    struct Case {
        int kind;
        Curve curve;
        float p;
        float expected;
    } cases[] = {
        { 1, Scale, 0.0f, 0.5f }, { 1, Scale, 0.5f, 1.0f }, { 1, Alpha, 0.2f, 1.0f }, { 1, Alpha, 1.0f, 0.0f },
        { 2, Alpha, 1.0f / 3.0f, 1.0f }, { 2, Alpha, 2.0f / 3.0f, 0.8f }, { 2, Stretch, 0.0f, 1.2f },
        { 2, Stretch, 1.0f, 1.5f },
        { 6, Scale, 0.0f, 1.5f }, { 6, Scale, 0.75f, 1.03f }, { 6, Stretch, 1.0f, 1.3f },
        // The collected pieces' count grows to five times its size and fades.
        { 8, Scale, 0.6f, 1.1f }, { 8, Scale, 0.8f, 2.0f }, { 8, Scale, 1.0f, 5.0f }, { 8, Alpha, 0.75f, 1.0f },
        { 8, Alpha, 1.0f, 0.0f },
        { 9, Scale, 0.0f, 0.44f }, { 9, Angle, 0.0f, 40.0f }, { 9, Stretch, 0.2f, 1.1f },
        { 10, Scale, 0.4f, 0.9f }, { 10, Stretch, 0.0f, 0.3f },
        // Kind 10 smooths its offsets: halfway between 0 and 50 lies 25
        // (18.75 with the gradients left as added).
        { 10, OffsetY, 0.5f, 25.0f },
        { 11, Scale, 0.25f, 1.05f }, { 11, Alpha, 5.0f / 6.0f, 1.0f }, { 11, Alpha, 1.0f, 0.0f },
        // Beyond the last key the value is the last key's.
        { 1, Scale, 1.5f, 0.5f },
    };
    for (const Case& c : cases) {
        // A fresh text for every case, so each SetKind builds its curves on a default letter and
        // not on the previous case's kind.
        LetterText text("x", Point(0, 0), Point(0, 0), 0.0f, 1.0f);
        text.SetKind(c.kind);
        EXPECT_EQ(text.kind, c.kind);
        EXPECT_NEAR(ValueOf(text, c.curve, c.p), c.expected, 1e-3f)
            << "kind " << c.kind << ", curve " << c.curve << " at " << c.p;
    }
}

// Kind 9 leaves its offsets' gradients as added: between the last two keys
// (0 and X) the value is 0.375 X; smoothed it would be 0.4375 X. Its turn is
// smoothed.
TEST_F(LetterTextTest, EndWordLettersKeepTheirOffsetGradientsAsAdded)
{
    LetterText text("x", Point(0, 0), Point(0, 0), 0.0f, 1.0f);
    text.SetKind(9);
    // Reads the target of the last offset key, as stored in each key's first element. The expected
    // mid values are then scaled from it, so no hard-coded distance is needed.
    const float lastX = text.offsetXSpline.keys().back().first;
    const float lastY = text.offsetYSpline.keys().back().first;
    // A target near zero would make 0.375 X and 0.4375 X indistinguishable within the 0.01
    // tolerance.
    ASSERT_GT(std::fabs(lastX), 1.0f);
    EXPECT_NEAR(ValueOf(text, OffsetX, 0.9f), 0.375f * lastX, 0.01f);
    EXPECT_NEAR(ValueOf(text, OffsetY, 0.9f), 0.375f * lastY, 0.01f);
    EXPECT_EQ(text.angleSpline.keys().front().second, -40.0f);
}

TEST_F(LetterTextTest, EndWordLettersFlyApartDifferently)
{
    // Two letters of the same kind must end at different turns and offsets. Each end value must
    // stay within [-70, 70), [-700, 700) and [-500, 500).
    LetterText first("a", Point(0, 0), Point(0, 0), 0.0f, 1.0f);
    LetterText second("b", Point(0, 0), Point(0, 0), 0.0f, 1.0f);
    first.SetKind(9);
    second.SetKind(9);
    for (const LetterText* text : { &first, &second }) {
        EXPECT_GE(ValueOf(*text, Angle, 1.0f), -70.0f);
        EXPECT_LT(ValueOf(*text, Angle, 1.0f), 70.0f);
        EXPECT_GE(ValueOf(*text, OffsetX, 1.0f), -700.0f);
        EXPECT_LT(ValueOf(*text, OffsetX, 1.0f), 700.0f);
        EXPECT_GE(ValueOf(*text, OffsetY, 1.0f), -500.0f);
        EXPECT_LT(ValueOf(*text, OffsetY, 1.0f), 500.0f);
    }
    EXPECT_NE(ValueOf(first, Angle, 1.0f), ValueOf(second, Angle, 1.0f));
    EXPECT_NE(ValueOf(first, OffsetX, 1.0f), ValueOf(second, OffsetX, 1.0f));
    EXPECT_NE(ValueOf(first, OffsetY, 1.0f), ValueOf(second, OffsetY, 1.0f));
}

TEST_F(LetterTextTest, ProgressStartsAtStartTimeTimesRateAndEndsAtOne)
{
    // Progress starts at -2 x 0.25 = -0.5. Update(5.9) adds 5.9 x 0.25 = 1.475, giving 0.975,
    // which is not finished. Update(0.2) adds 0.05, giving 1.025, which is finished.
    LetterText text("x", Point(0, 0), Point(0, 0), -2.0f, 0.25f);
    EXPECT_EQ(text.progress, -0.5f);
    EXPECT_EQ(text.name, "LetterText");
    EXPECT_EQ(text.kind, 1);
    EXPECT_EQ(text.font, "TextInPanel17");
    text.Update(5.9f);
    EXPECT_FALSE(text.IsFinished());
    text.Update(0.2f);
    EXPECT_TRUE(text.IsFinished());
    LetterText killed("x", Point(0, 0), Point(0, 0), 0.0f, 0.25f);
    // A killed letter counts as finished at once, whatever its progress.
    killed.killed = true;
    EXPECT_TRUE(killed.IsFinished());
}

// --- The word in letters --------------------------------------------------------

struct Letter {
    std::string text;
    int x;
    // k is recovered by dividing the start progress by 0.08 x 0.25 and rounding, as done below.
    int k; // from the start progress
};

// Checks that each effect is a LetterText with the end word's shared settings: position (490,
// 300), font LevelComplete, kind 9 and rate 0.25. It gathers each letter's text, x offset and
// start step. Any effect of another type fails the test and is skipped.
std::vector<Letter> LettersOf(const GameEffectSequence& list)
{
    std::vector<Letter> letters;
    for (const auto& effect : list) {
        const auto* letter = dynamic_cast<const LetterText*>(effect.get());
        EXPECT_NE(letter, nullptr);
        if (letter == nullptr) {
            continue;
        }
        EXPECT_EQ(letter->position, Point(490, 300));
        EXPECT_EQ(letter->printPoint.y, 0);
        EXPECT_EQ(letter->font, "LevelComplete");
        EXPECT_EQ(letter->kind, 9);
        EXPECT_EQ(letter->rate, 0.25f);
        letters.push_back({ letter->text, letter->printPoint.x,
            static_cast<int>(std::lround(-letter->progress / (0.08f * 0.25f))) });
    }
    return letters;
}

TEST_F(LetterTextTest, WordLettersAreMadeFromTheMiddleOutwards)
{
    LoadContent();
    g_renderDevice.BindFont("LevelComplete");
    // The glyph widths of the content's LevelComplete font, which the x formula below uses.
    ASSERT_EQ(g_renderDevice.GetTextWidth("a"), 8);
    ASSERT_EQ(g_renderDevice.GetTextWidth("b"), 10);
    ASSERT_EQ(g_renderDevice.GetTextWidth("W"), 16);
    ASSERT_EQ(g_renderDevice.GetTextWidth("!"), 4);

    // x_k = 3k - W/2 - w_k/2 + (width of the first k + 1 characters).
    struct Case {
        const char* word;
        std::vector<Letter> expected; // in the order made
    } cases[] = {
        { "W", { { "W", 0, 0 } } },
        { "ab", { { "a", -5, 0 }, { "b", 7, 1 } } },
        // W = 46: the letters 1, 0, then 2, 3, 4.
        { "abW!a", { { "b", -7, 1 }, { "a", -19, 0 }, { "W", 9, 2 }, { "!", 22, 3 }, { "a", 31, 4 } } },
        { "", {} },
    };
    for (const Case& c : cases) {
        GameEffectSequence list;
        // The empty sound name makes silent letters. The case for "" expects no letters at all.
        ShowWordInLetters(list, c.word, "");
        const std::vector<Letter> letters = LettersOf(list);
        ASSERT_EQ(letters.size(), c.expected.size()) << c.word;
        for (size_t i = 0; i < letters.size(); ++i) {
            EXPECT_EQ(letters[i].text, c.expected[i].text) << c.word << " #" << i;
            EXPECT_EQ(letters[i].x, c.expected[i].x) << c.word << " #" << i;
            EXPECT_EQ(letters[i].k, c.expected[i].k) << c.word << " #" << i;
        }
    }
}

// --- Samples --------------------------------------------------------------------

TEST_F(LetterTextTest, SamplePlaysOnceAtTheFirstUpdateAfterTheStart)
{
    struct Case {
        float startTime;
        int updatesBeforePlay; // updates of 0.1 s that stay silent
    } cases[] = { { 0.0f, 0 }, { -0.25f, 2 }, { -0.85f, 8 } };
    for (const Case& c : cases) {
        LetterText text("x", Point(0, 0), Point(0, 0), c.startTime, 0.5f);
        text.SetSound("Ready");
        for (int k = 0; k < c.updatesBeforePlay; ++k) {
            text.Update(0.1f);
            // Drawing between the updates must not play the sample either.
            text.Draw();
        }
        // TakePlayed hands over what was played since the last call, so every check sees only new
        // samples.
        EXPECT_TRUE(samples.TakePlayed().empty()) << c.startTime;
        text.Update(0.1f);
        EXPECT_EQ(samples.TakePlayed(), controlstest::Lines { "Ready" }) << c.startTime;
        // Five more updates stay silent: the sample plays only once.
        for (int k = 0; k < 5; ++k) {
            text.Update(0.1f);
        }
        EXPECT_TRUE(samples.TakePlayed().empty()) << c.startTime;
    }
}

TEST_F(LetterTextTest, EveryLetterOfTheEndWordPlaysItsSampleAsItStarts)
{
    LoadContent();
    GameEffectSequence list;
    ShowWordInLetters(list, "abWab", "LevelComplete");
    std::vector<float> playedAt;
    const float dt = 0.01f;
    // Sixty steps of 0.01 s cover 0.6 s, well past the last letter's start at 4 x 0.08 = 0.32 s.
    for (int step = 1; step <= 60; ++step) {
        for (auto& effect : list) {
            effect->Update(dt);
        }
        // Each sample played during a step is stamped with that step's time. Two starts in one
        // step would give two equal stamps.
        for (size_t k = samples.TakePlayed().size(); k > 0; --k) {
            playedAt.push_back(static_cast<float>(step) * dt);
        }
    }
    ASSERT_EQ(playedAt.size(), 5u);
    EXPECT_NEAR(playedAt[0], dt, 1e-4f);
    for (size_t k = 1; k < playedAt.size(); ++k) {
        // Successive letters play 0.08 s apart, within one step of 0.01 s.
        EXPECT_NEAR(playedAt[k] - playedAt[k - 1], 0.08f, dt + 1e-4f) << k;
    }

    GameEffectSequence silent;
    ShowWordInLetters(silent, "abWab", "");
    for (auto& effect : silent) {
        // With an empty sound name no letter plays, even after a whole second.
        effect->Update(1.0f);
    }
    EXPECT_TRUE(samples.TakePlayed().empty());
}

TEST_F(LetterTextTest, AnUnknownSamplePlaysNothing)
{
    LetterText text("x", Point(0, 0), Point(0, 0), 0.0f, 0.5f);
    text.SetSound("NoSuchSample");
    text.Update(0.1f);
    EXPECT_TRUE(samples.TakePlayed().empty());
    // An unknown name plays nothing and does not stay pending.
    EXPECT_FALSE(text.pendingSound);
}

// --- Drawing --------------------------------------------------------------------

TEST_F(LetterTextTest, ShadowLiesBelowLargerAndFainterThanTheText)
{
    LoadContent();
    const Platform::GfxTexture font = FontHandle("ActiveFont");
    LetterText text("ab", Point(300, 200), Point(0, 0), 0.0f, 1.0f);
    text.SetFont("ActiveFont");
    text.progress = 0.5f; // kind 1: scale 1, alpha 1, no stretch
    TakeDraws();
    text.Draw();
    // Only the draws with the font's texture. The shadow comes first and the main text after it.
    const std::vector<FakeGfxRecord::Draw> draws = WithTexture(TakeDraws(), font);
    ASSERT_EQ(draws.size(), 2u);
    const FakeGfxRecord::Draw& shadow = draws[0];
    const FakeGfxRecord::Draw& main = draws[1];
    EXPECT_EQ(RgbOf(shadow), 0u);
    // The shadow is black with alpha 255 / 2.2 = 115.9, truncated to 115.
    EXPECT_EQ(AlphaOf(shadow), static_cast<int>(255 / 2.2f));
    EXPECT_EQ(RgbOf(main), 0xffffffu);
    EXPECT_EQ(AlphaOf(main), 255);
    // The text centred on the position: half its width (18) to the left and
    // half its line (20) down. The shadow (1 + 5) x 2 points lower and 1.2
    // times larger, its centring scaled with it.
    EXPECT_NEAR(main.world[12], 300.0f - 9.0f, kNear);
    EXPECT_NEAR(main.world[13], 200.0f - 10.0f, kNear);
    EXPECT_NEAR(main.world[0], 1.0f, kNear);
    EXPECT_NEAR(shadow.world[12], 300.0f - 1.2f * 9.0f, 1e-3f);
    // 200 - 12 - 1.2 x 10 = 176.
    EXPECT_NEAR(shadow.world[13], 200.0f - 12.0f - 1.2f * 10.0f, 1e-3f);
    EXPECT_NEAR(shadow.world[0], 1.2f, kNear);
    // Draw pops every world matrix it pushed.
    EXPECT_EQ(g_renderDevice.GetMatrixStackDepth(RenderDevice::World), 0u);

    text.DisableShadow();
    text.Draw();
    // Without the shadow only the main text is drawn.
    EXPECT_EQ(WithTexture(TakeDraws(), font).size(), 1u);
}

TEST_F(LetterTextTest, DrawsNothingOutsideItsRun)
{
    LoadContent();
    LetterText text("ab", Point(300, 200), Point(0, 0), 0.0f, 1.0f);
    text.SetFont("ActiveFont");
    TakeDraws();
    // Progress just outside [0, 1] draws nothing.
    for (float p : { -0.01f, 1.01f }) {
        text.progress = p;
        text.Draw();
        EXPECT_TRUE(TakeDraws().empty()) << p;
    }
}

TEST_F(LetterTextTest, AnAttachedRichTextIsPrintedInItsOwnFonts)
{
    LoadContent();
    // Registers a block font under ActiveFont in the text system's fonts, which the rich text is
    // printed with.
    texts.text.fonts.Add("ActiveFont", texttest::BlockFont(20, 8, 4));
    auto rich = std::make_shared<RichText>("ab ab", "ActiveFont", 200, 0.7f);
    ASSERT_FALSE(rich->GetLines().empty());
    LetterText text("W!", Point(125, 345), Point(0, 0), 0.0f, 0.3f);
    text.SetKind(11);
    text.SetFont("scores");
    text.DisableShadow();
    text.AttachObject(rich);
    rich.reset(); // the effect keeps it alive
    text.progress = 0.5f;
    TakeDraws();
    text.Draw();
    const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    // The attached text's font is used and the effect's own "scores" font is not, so the
    // attachment replaces the letter's own text.
    EXPECT_FALSE(WithTexture(draws, FontHandle("ActiveFont")).empty());
    EXPECT_TRUE(WithTexture(draws, FontHandle("scores")).empty());
}

} // namespace
} // namespace texteffecttest
