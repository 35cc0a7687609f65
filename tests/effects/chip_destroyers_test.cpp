// The pieces of destroyed chips and covers and the burst over a chip that
// fades in place, on the recording device.
#include "effects/chip_destroyers.h"

#include "effects/particle_effect.h"
#include "effects/particle_manager.h"
#include "engine/resources/resource_manager.h"
#include "tests/effects/text_effect_test_support.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace texteffecttest {
namespace {

// Power-of-two pictures, so that texture and picture coordinates agree.
const PictureSize kStrips[] = {
    { "squarePieces", 256, 512 },
    { "squarePieces2", 256, 128 },
    { "chips", 160, 40 }, // texture 256 x 64: four frames of 40 x 40
};

// One animation on the chips strip, four 40 x 40 frames; the waiting colour chip of kind 3 draws
// its first frame from it, and when the chips picture is left out the resources refuse it as they
// are read.
const char kChipAnimations[] = R"(<Resources><Animations>
  <animation id="ChipAnim3_b" texture="#chips"><frames width="40" height="40" count="4" last="3"/></animation>
</Animations></Resources>)";

// Registers the two samples the effects play, so the recording player can report them, and drops
// the strips' remembered textures after every test.
class ChipDestroyersTest : public TextEffectTest {
protected:
    void SetUp() override
    {
        TextEffectTest::SetUp();
        samples.Add("Boom");
        samples.Add("IceBreak");
    }
    void TearDown() override
    {
        // Forgotten before the base tear-down, so that no later effect reuses a strip texture that
        // belonged to resources already gone.
        SquareDestroyerD::ForgetStripTextures();
        TextEffectTest::TearDown();
    }

    // Loads every strip picture except those whose id is in leftOut, then the chip animation, and
    // empties the log so each test sees only the lines its own effects write.
    void LoadStrips(const std::vector<std::string>& leftOut = {})
    {
        std::vector<PictureSize> pictures;
        // An id is kept when find runs off the end of leftOut; with the default empty list all
        // three pictures load.
        std::copy_if(std::begin(kStrips), std::end(kStrips), std::back_inserter(pictures),
            [&leftOut](const PictureSize& p) { return std::find(leftOut.begin(), leftOut.end(), p.id) == leftOut.end(); });
        LoadFontsAndPictures({}, {}, pictures);
        WriteWholeFile("animations.xml", kChipAnimations);
        Core::g_resourceManager.LoadResource("animations.xml");
        log.Take();
    }
};

// The first update only starts the clock and plays the sample, so the pieces stay where the first
// draw put them until the second update.
TEST_F(ChipDestroyersTest, FirstUpdateOnlyStartsTheClockAndPlaysTheSample)
{
    LoadStrips();
    // Kind 2, centre (100, 60), no delay: eight pieces, each drawn as its own textured quad.
    SquareDestroyerD pieces(2, 100, 60, "Boom", 0.0f);
    ASSERT_EQ(pieces.pieces.size(), 8u);

    // The first draw shows the pieces around the centre, each its own
    // eighth of the strip, at whole-point offsets of at most 10.
    pieces.Draw();
    std::vector<FakeGfxRecord::Draw> draws = WithTexture(TakeDraws(), PictureHandle("squarePieces"));
    ASSERT_EQ(draws.size(), 8u);
    std::vector<std::pair<float, float>> start;
    for (size_t i = 0; i < draws.size(); ++i) {
        // world[12] and world[13] are the translation of the piece's matrix, its centre on the
        // screen.
        const float dx = draws[i].world[12] - 100.0f;
        const float dy = draws[i].world[13] - 60.0f;
        EXPECT_FLOAT_EQ(dx, std::trunc(dx));
        EXPECT_FLOAT_EQ(dy, std::trunc(dy));
        EXPECT_LE(std::hypot(dx, dy), 10.0f);
        EXPECT_GE(std::hypot(dx, dy), 9.0f - 1.5f);
        // Piece i covers u from i/8 to (i+1)/8; piece 3, for example, spans 0.375 to 0.5.
        EXPECT_NEAR(MinOf(draws[i], &Platform::GfxVertex::u), i * 0.125f, 1e-5f);
        EXPECT_NEAR(MaxOf(draws[i], &Platform::GfxVertex::u), i * 0.125f + 0.125f, 1e-5f);
        EXPECT_EQ(AlphaOf(draws[i]), 255);
        start.emplace_back(draws[i].world[12], draws[i].world[13]);
    }

    // A dt of 0.05 that only starts the clock: the sample plays here, yet the positions below must
    // match the first draw exactly.
    pieces.Update(0.05f);
    EXPECT_EQ(samples.TakePlayed(), controlstest::Lines { "Boom" });
    pieces.Draw();
    draws = WithTexture(TakeDraws(), PictureHandle("squarePieces"));
    ASSERT_EQ(draws.size(), 8u);
    for (size_t i = 0; i < draws.size(); ++i) {
        EXPECT_FLOAT_EQ(draws[i].world[12], start[i].first);
        EXPECT_FLOAT_EQ(draws[i].world[13], start[i].second);
    }

    // From the second update the pieces move: up at first, whatever their
    // side, since each starts rising at 150 points per second or more.
    pieces.Update(0.05f);
    EXPECT_TRUE(samples.TakePlayed().empty());
    pieces.Draw();
    draws = WithTexture(TakeDraws(), PictureHandle("squarePieces"));
    ASSERT_EQ(draws.size(), 8u);
    for (size_t i = 0; i < draws.size(); ++i) {
        // A larger world y means higher here, so every piece has risen on the second update.
        EXPECT_GT(draws[i].world[13], start[i].second);
    }
}

TEST_F(ChipDestroyersTest, PiecesFlyOneSecondAfterTheDelayAndFadeAfterAFifth)
{
    LoadStrips();
    const float delays[] = { 0.0f, 0.5f };
    for (float delay : delays) {
        SCOPED_TRACE(delay);
        SquareDestroyerD pieces(-2, 80, 80, "IceBreak", delay);
        const float dt = 0.01f;
        float t = 0.0f;
        int alphaAtMiddle = -1;
        // The five-second cap ends the loop even if the pieces never finish.
        while (!pieces.IsFinished() && t < 5.0f) {
            pieces.Update(dt);
            t += dt;
            // Progress is sampled once, within half a step of 0.6; with the fade running from 0.2
            // to 1, that is half way, so alpha is about 255 / 2 = 127.
            if (std::fabs(pieces.progress - 0.6f) < dt / 2) {
                TakeDraws();
                pieces.Draw();
                const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
                ASSERT_EQ(draws.size(), 8u);
                alphaAtMiddle = AlphaOf(draws[0]);
            }
        }
        // One update starts the clock, then a second of flight.
        EXPECT_NEAR(t, delay + 1.0f + dt, 0.025f);
        EXPECT_EQ(samples.TakePlayed(), controlstest::Lines { "IceBreak" });
        EXPECT_NEAR(alphaAtMiddle, 127, 3);
        // Done: nothing is drawn any more.
        TakeDraws();
        pieces.Draw();
        EXPECT_TRUE(TakeDraws().empty());
    }
}

// Chip kind k takes the sixteenth of squarePieces from (15 - k)/16 to (16 - k)/16, so kind 5 spans
// 10/16 to 11/16; cover kind -k takes the quarter of squarePieces2 from (k - 1)/4 to k/4.
TEST_F(ChipDestroyersTest, EachKindTakesItsRowOfTheStrips)
{
    LoadStrips();
    struct Case {
        int kind;
        const char* strip;
        float v0;
        float v1;
    } cases[] = {
        { 0, "squarePieces", 15.0f / 16.0f, 1.0f },
        { 5, "squarePieces", 10.0f / 16.0f, 11.0f / 16.0f },
        { 15, "squarePieces", 0.0f, 1.0f / 16.0f },
        { -1, "squarePieces2", 0.0f, 0.25f },
        { -2, "squarePieces2", 0.25f, 0.5f },
        { -3, "squarePieces2", 0.5f, 0.75f },
        { -4, "squarePieces2", 0.75f, 1.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SquareDestroyerD pieces(c.kind, 100, 100, "", 0.0f);
        pieces.Draw();
        const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
        ASSERT_EQ(draws.size(), 8u);
        for (const FakeGfxRecord::Draw& draw : draws) {
            EXPECT_EQ(draw.texture, PictureHandle(c.strip));
            EXPECT_NEAR(MinOf(draw, &Platform::GfxVertex::v), c.v0, 1e-5f);
            EXPECT_NEAR(MaxOf(draw, &Platform::GfxVertex::v), c.v1, 1e-5f);
        }
        // Covers burst wider than chips.
        const float radius = std::hypot(draws[0].world[12] - 100.0f, draws[0].world[13] - 100.0f);
        EXPECT_GT(radius, c.kind < 0 ? 15.0f : 8.0f);
        EXPECT_LE(radius, c.kind < 0 ? 17.0f : 10.0f);
    }
    // A kind with no row draws nothing but still runs its time.
    SquareDestroyerD stray(-7, 100, 100, "", 0.0f);
    stray.Draw();
    EXPECT_TRUE(TakeDraws().empty());
    // 60 updates of 0.02 make 1.2 s, beyond the one second of flight.
    for (int i = 0; i < 60; ++i) {
        stray.Update(0.02f);
    }
    EXPECT_TRUE(stray.IsFinished());
}

TEST_F(ChipDestroyersTest, WhileWaitingAColourChipShowsItsFirstFrameAndACoverNothing)
{
    LoadStrips();
    // A delayed colour chip keeps an animation to show while it waits; the cover and the undelayed
    // chip below have none.
    SquareDestroyerD chip(3, 100, 60, "Boom", 0.3f);
    ASSERT_NE(chip.animation, nullptr);
    SquareDestroyerD lock(-3, 100, 60, "ChipUnlock", 0.3f);
    EXPECT_EQ(lock.animation, nullptr);
    // A chip broken at once never shows its animation.
    SquareDestroyerD now(3, 100, 60, "", 0.0f);
    EXPECT_EQ(now.animation, nullptr);

    // Two updates of 0.1 make 0.2 s, still short of the 0.3 s delay, so only the waiting frame is
    // drawn.
    for (int frame = 0; frame < 2; ++frame) {
        chip.Update(0.1f);
        lock.Update(0.1f);
        chip.Draw();
        std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].texture, PictureHandle("chips"));
        // Frame 0 of four in a 256-wide texture, centred on the chip.
        EXPECT_FLOAT_EQ(MinOf(draws[0], &Platform::GfxVertex::x), 80.0f);
        EXPECT_FLOAT_EQ(MinOf(draws[0], &Platform::GfxVertex::y), 40.0f);
        EXPECT_FLOAT_EQ(MinOf(draws[0], &Platform::GfxVertex::u), 0.0f);
        EXPECT_NEAR(MaxOf(draws[0], &Platform::GfxVertex::u), 40.0f / 256.0f, 1e-5f);
        lock.Draw();
        EXPECT_TRUE(TakeDraws().empty());
    }
    EXPECT_TRUE(samples.TakePlayed().empty());
    // 0.2 + 0.15 = 0.35 s passes the delay: the sample plays and the eight pieces replace the
    // frame.
    chip.Update(0.15f);
    EXPECT_EQ(samples.TakePlayed(), controlstest::Lines { "Boom" });
    chip.Draw();
    const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    ASSERT_EQ(draws.size(), 8u);
    EXPECT_EQ(draws[0].texture, PictureHandle("squarePieces"));
}

TEST_F(ChipDestroyersTest, MissingPicturesAreLoggedOnceAndThePiecesStillRunTheirTime)
{
    // Both the piece strip and the chip texture are left out, so neither can be found.
    LoadStrips({ "squarePieces", "chips" });
    SquareDestroyerD first(3, 100, 60, "Boom", 0.2f);
    SquareDestroyerD second(4, 100, 60, "", 0.0f);
    std::vector<std::string> lines = log.Take();
    // The strip is looked up by the first effect only; the chip animation
    // that lost its texture is refused when the resources are read.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                  [](const std::string& line) { return line.find("squarePieces") != std::string::npos; }),
        1);
    EXPECT_TRUE(log.Take().empty());
    // 80 updates of 0.02 make 1.6 s, past 0.2 s of delay plus one second of flight.
    for (int i = 0; i < 80; ++i) {
        first.Update(0.02f);
        second.Update(0.02f);
        first.Draw();
        second.Draw();
    }
    const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    // Without their strip, every recorded draw carries texture handle 0.
    EXPECT_TRUE(WithTexture(draws, 0).size() == draws.size());
    EXPECT_TRUE(first.IsFinished());
    EXPECT_TRUE(second.IsFinished());
    // Only the first effect names a sample; the second has an empty one.
    EXPECT_EQ(samples.TakePlayed(), controlstest::Lines { "Boom" });
}

TEST_F(ChipDestroyersTest, TheStripsGoWithTheResourcesAndTheNextRunFetchesItsOwn)
{
    LoadStrips();
    SquareDestroyerD first(2, 100, 60, "", 0.0f);
    ASSERT_NE(first.texture, nullptr);
    // Frees every resource, the strip included, before the pictures are loaded again.
    Core::g_resourceManager.DestroyAll();
    LoadStrips();
    SquareDestroyerD again(2, 100, 60, "", 0.0f);
    // The new effect must hold the texture of the reloaded resources, not one looked up before
    // DestroyAll.
    EXPECT_EQ(again.texture, Core::g_resourceManager.GetTexture("#squarePieces")) << "not the freed strip";
}

// A burst whose particles live once, one second of effect time.
const char kBurst[] = R"(<Effects><Effect name="ChipDestroy">
  <ParticleSystem numOfParticles="4" lifeInitial="1" needStartDeadCounter="true" deadCountTime="0"/>
</Effect></Effects>)";

// The burst's particles live one second of effect time and are counted once dead, so the vanishing
// chip ends a while after it starts rather than at once.
TEST_F(ChipDestroyersTest, VanishingChipEndsWhenItsBurstHasDiedOut)
{
    ParticleManager prototypes;
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse(kBurst), tinyxml2::XML_SUCCESS);
    prototypes.ReadEffects(document.RootElement());

    // The burst is a copy of the ChipDestroy prototype placed at the chip's point.
    SquareDestroyerMy burst(120, 40, prototypes);
    EXPECT_FLOAT_EQ(burst.effect->posX, 120.0f);
    EXPECT_FLOAT_EQ(burst.effect->posY, 40.0f);
    float t = 0.0f;
    while (!burst.IsFinished() && t < 10.0f) {
        burst.Update(0.02f);
        t += 0.02f;
    }
    // Finishing after 0.5 s shows the burst ran its particles' life; the upper bound shows it did
    // not reach the ten-second cap.
    EXPECT_GT(t, 0.5f);
    EXPECT_LT(t, 10.0f);

    // Without a prototype of that name: logged, and over at once.
    ParticleManager empty;
    // The empty manager holds no ChipDestroy prototype, so the construction logs a line and the
    // effect ends at its first update.
    SquareDestroyerMy missing(0, 0, empty);
    EXPECT_FALSE(log.Take().empty());
    missing.Update(0.02f);
    EXPECT_TRUE(missing.IsFinished());
}

} // namespace
} // namespace texteffecttest
