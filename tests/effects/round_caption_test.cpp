// The round caption on the recording device: its letters and their timing,
// when it finishes, its sparks and its glow.
#include "effects/round_caption.h"

#include "effects/particle_manager.h"
#include "tests/effects/text_effect_test_support.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <string>
#include <vector>

namespace texteffecttest {
namespace {

// A spark that runs until it is killed, so that the observer keeps every
// one the caption made.
const char kSparkEffects[] = R"(<Effects><Effect name="OneWildDot">
  <ParticleSystem numOfParticles="1" lifeInitial="1" startTime="0.1" emitterType="point"/>
</Effect></Effects>)";

class RoundCaptionTest : public TextEffectTest {
protected:
    void SetUp() override
    {
        TextEffectTest::SetUp();
        tinyxml2::XMLDocument document;
        ASSERT_EQ(document.Parse(kSparkEffects), tinyxml2::XML_SUCCESS);
        sparks.ReadEffects(document.RootElement());
        gameInfo.setNumber(7);
    }

    // Updates and draws the caption for `seconds` in steps of dt; the number
    // of letters printed by the letter pass at each frame.
    std::vector<int> Run(RoundCaption& caption, float seconds, float dt)
    {
        std::vector<int> printed;
        const Platform::GfxTexture font = FontHandle(kCaptionFont);
        for (float t = 0.0f; t < seconds - dt / 2.0f; t += dt) {
            caption.Update(dt);
            observer.Update(dt);
            TakeDraws();
            caption.Draw();
            int letters = 0;
            for (const FakeGfxRecord::Draw& draw : WithTexture(TakeDraws(), font)) {
                letters += RgbOf(draw) == 0xffffffu ? 1 : 0;
            }
            printed.push_back(letters);
        }
        return printed;
    }

    ParticleManager sparks;
    Core::EffectObserver observer { sparks };
};

TEST_F(RoundCaptionTest, LettersOfTheRoundTextSkipBlanksButKeepTheirIndex)
{
    LoadContent();
    RoundCaption caption(observer);
    EXPECT_EQ(caption.GetPosition(), Point(500, 250));
    EXPECT_EQ(caption.GetText(), "Round 7");
    texts.AddString("Round", "ab");
    caption.Start(0.8f, 1.0f);
    ASSERT_EQ(caption.GetText(), "ab 7");
    const std::vector<RoundCaptionLetter>& letters = caption.GetLetters();
    ASSERT_EQ(letters.size(), 3u);
    // Every glyph 10 wide, a space 2 less the font's own: "ab 7" is measured
    // by the font, and the letter after the blank keeps index 3.
    g_renderDevice.BindFont(kCaptionFont);
    const int half = g_renderDevice.GetTextWidth("ab 7") / 2;
    const int before7 = g_renderDevice.GetTextWidth("ab ");
    struct Expected {
        const char* glyph;
        float placeX;
        float appear;
        float exit;
        int fromX; // the fly-in's centre: q of its index
    } expected[] = {
        { "a", static_cast<float>(-half), -1.0f, -1.0f, -50 },
        { "b", static_cast<float>(10 - half), -1.05f, -1.08f, -45 },
        { "7", static_cast<float>(before7 - half), -1.15f, -1.0f, -35 },
    };
    for (size_t i = 0; i < letters.size(); ++i) {
        const RoundCaptionLetter& letter = letters[i];
        EXPECT_EQ(letter.glyph, expected[i].glyph) << i;
        EXPECT_EQ(letter.placeX, expected[i].placeX) << i;
        EXPECT_EQ(letter.placeY, 16.0f) << i;
        EXPECT_NEAR(letter.appear, expected[i].appear, 1e-5f) << i;
        EXPECT_NEAR(letter.exit, expected[i].exit, 1e-5f) << i;
        EXPECT_LE(letter.vanish, letter.exit - 0.5f) << i;
        EXPECT_GT(letter.vanish, letter.exit - 0.8f) << i;
        EXPECT_GE(letter.startOffset.x, expected[i].fromX - 5) << i;
        EXPECT_LT(letter.startOffset.x, expected[i].fromX + 5) << i;
        EXPECT_GE(letter.startOffset.y, -30) << i;
        EXPECT_LT(letter.startOffset.y, 30) << i;
        EXPECT_EQ(letter.glyphWidth, 10) << i;
        EXPECT_EQ(letter.lineHeight, 16) << i;
        EXPECT_EQ(letter.bindsFont, i == 0) << i;
        EXPECT_GE(letter.startAlpha, 0.0f) << i;
        EXPECT_LT(letter.startAlpha, 0.5f) << i;
        EXPECT_FALSE(letter.vanishing) << i;
    }
}

// At speed 0.8 and delay 1.0 the first letter shows after 1.25 s and the
// letter of index i 0.0625 i s later; the letter after the blank (index 3)
// 0.1875 s after the first.
TEST_F(RoundCaptionTest, LettersAppearOneAfterAnother)
{
    LoadContent();
    texts.AddString("Round", "ab");
    RoundCaption caption(observer);
    caption.Start(0.8f, 1.0f);
    const float dt = 0.005f;
    const std::vector<int> printed = Run(caption, 1.6f, dt);
    auto firstFrameWith = [&printed, dt](int letters) {
        for (size_t k = 0; k < printed.size(); ++k) {
            if (printed[k] >= letters) {
                return static_cast<float>(k + 1) * dt;
            }
        }
        return -1.0f;
    };
    EXPECT_NEAR(firstFrameWith(1), 1.25f, dt + 1e-4f);
    EXPECT_NEAR(firstFrameWith(2), 1.3125f, dt + 1e-4f);
    EXPECT_NEAR(firstFrameWith(3), 1.4375f, dt + 1e-4f);
}

TEST_F(RoundCaptionTest, FinishesOnlyAtADrawAfterEveryLetterVanished)
{
    LoadContent();
    RoundCaption caption(observer);
    caption.Start(1.0f, 0.5f);
    EXPECT_FALSE(caption.IsFinished());
    // Updated, never drawn: it never finishes.
    for (int k = 0; k < 1000; ++k) {
        caption.Update(0.01f);
    }
    EXPECT_FALSE(caption.IsFinished());
    caption.Draw();
    EXPECT_TRUE(caption.IsFinished());
    // Started again, it runs again.
    caption.Start(1.0f, 0.5f);
    EXPECT_FALSE(caption.IsFinished());
}

// While one letter has not started vanishing the caption is not finished,
// whatever the others do.
TEST_F(RoundCaptionTest, OneLetterStillStandingKeepsItRunning)
{
    LoadContent();
    texts.AddString("Round", "abcdefghijklmnop");
    RoundCaption caption(observer);
    caption.Start(1.0f, 0.0f);
    bool sawSomeVanishing = false;
    for (int k = 0; k < 400; ++k) {
        caption.Update(0.01f);
        caption.Draw();
        const std::vector<RoundCaptionLetter>& letters = caption.GetLetters();
        bool all = true;
        bool any = false;
        for (const RoundCaptionLetter& letter : letters) {
            all = all && letter.vanishing && letter.vanish >= 0.55f;
            any = any || letter.vanishing;
        }
        sawSomeVanishing = sawSomeVanishing || (any && !all);
        EXPECT_EQ(caption.IsFinished(), all) << k;
        if (all) {
            break;
        }
    }
    EXPECT_TRUE(sawSomeVanishing);
    EXPECT_TRUE(caption.IsFinished());
}

TEST_F(RoundCaptionTest, EachLetterLeavesAtMostOneSparkAndTheSparksGoWithTheCaption)
{
    LoadContent();
    texts.AddString("Round", "abcdefghijklmnop");
    {
        RoundCaption caption(observer);
        caption.Start(1.0f, 0.5f);
        int expected = 0;
        for (const RoundCaptionLetter& letter : caption.GetLetters()) {
            expected += letter.dotDone ? 0 : 1;
        }
        ASSERT_GT(expected, 0);
        ASSERT_LT(expected, static_cast<int>(caption.GetLetters().size()));
        Run(caption, 6.0f, 0.01f);
        ASSERT_TRUE(caption.IsFinished());
        EXPECT_EQ(static_cast<int>(observer.GetEntries().size()), expected);
        EXPECT_EQ(caption.GetSparks().GetCount(), static_cast<size_t>(expected));
        for (const RoundCaptionLetter& letter : caption.GetLetters()) {
            EXPECT_TRUE(letter.dotDone);
        }
        for (const EffectObserverEntry& entry : observer.GetEntries()) {
            EXPECT_EQ(entry.name, "OneWildDot");
        }
    }
    EXPECT_TRUE(observer.GetEntries().empty());
}

TEST_F(RoundCaptionTest, GlowIsAddedOverVanishingLettersAndBlendingIsNormalAfterwards)
{
    LoadContent();
    const Platform::GfxTexture light = PictureHandle("Light");
    RoundCaption caption(observer);
    caption.Start(1.0f, 0.0f);
    bool glowed = false;
    for (int k = 0; k < 600 && !caption.IsFinished(); ++k) {
        caption.Update(0.01f);
        TakeDraws();
        caption.Draw();
        for (const FakeGfxRecord::Draw& draw : WithTexture(TakeDraws(), light)) {
            EXPECT_EQ(draw.destination, Platform::GfxBlendFactor::One);
            glowed = true;
        }
        EXPECT_EQ(record.destination, Platform::GfxBlendFactor::InvSrcAlpha);
    }
    EXPECT_TRUE(glowed);
    EXPECT_TRUE(caption.IsFinished());
}

// Without its font, its glow picture and the spark's effect the caption is
// logged and still runs to its end.
TEST_F(RoundCaptionTest, MissingFontGlowAndSparkAreLoggedAndItStillFinishes)
{
    LoadContent({ kCaptionFont, "Light" });
    texts.AddString("Round", "abcdefghijklmnop");
    ParticleManager empty;
    Core::EffectObserver bare(empty);
    RoundCaption caption(bare);
    caption.Start(1.0f, 0.5f);
    int sparks = 0;
    for (const RoundCaptionLetter& letter : caption.GetLetters()) {
        sparks += letter.dotDone ? 0 : 1;
    }
    ASSERT_GT(sparks, 1);
    for (int k = 0; k < 600 && !caption.IsFinished(); ++k) {
        caption.Update(0.01f);
        bare.Update(0.01f);
        caption.Draw();
    }
    EXPECT_TRUE(caption.IsFinished());
    const std::vector<std::string> logged = log.Take();
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(),
        [](const std::string& line) { return line.find("Light") != std::string::npos; }));
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(),
        [](const std::string& line) { return line.find(kCaptionFont) != std::string::npos; }));
    // Several letters asked for the spark; its lookup said once that it is
    // missing.
    EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                  [](const std::string& line) { return line.find("OneWildDot") != std::string::npos; }),
        1);
}

} // namespace
} // namespace texteffecttest
