// The lightning bolts, the sweep of the field's cells and the rays of a
// filled sun sector, on the recording device over a field of the test's own.
#include "effects/field_effects.h"

#include "gui/message.h"
#include "tests/effects/text_effect_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace texteffecttest {
namespace {

using Platform::GfxBlendFactor;

// Power-of-two pictures, so that texture and picture coordinates agree.
const PictureSize kFieldPictures[] = {
    { "flash", 128, 32 },
    { "flash_ball", 16, 16 },
    { "DotJpg", 16, 16 },
};

// A field as these effects see it: the messages it was given, its count of
// running bolts, its cells' flip-in and its frame's opacity, and how often
// each was written.
class FakeField : public FieldEffectsLinks {
public:
    FakeField()
    {
        for (auto& column : appear) {
            for (int& cell : column) {
                cell = -1;
            }
        }
    }
    int& RunningFlashes() override { return flashes; }
    void TellField(const Message& message) override { messages.push_back(message.getPublisher()); }
    void SetCellAppear(int column, int row, int value) override
    {
        appear[column][row] = value;
        ++cellWrites;
    }
    void SetFrameAlpha(float alpha) override { frameAlpha = alpha; }

    int flashes = 0;
    std::vector<std::string> messages;
    int appear[11][11];
    int cellWrites = 0;
    float frameAlpha = -1.0f;
};

class FieldEffectsTest : public TextEffectTest {
protected:
    void LoadPictures(bool withPictures = true)
    {
        if (withPictures) {
            LoadFontsAndPictures({}, {}, { std::begin(kFieldPictures), std::end(kFieldPictures) });
        }
        log.Take();
    }

    // The lightning of the lightning bonus over n chips in a row, 40 points
    // apart, as the field links them.
    void StartLightning(int n)
    {
        for (int i = 1; i < n; ++i) {
            LowerEffectList.push_back(std::make_unique<Flash>(&field, (i - 1) * 40 + 20, 20, i * 40 + 20, 20, 1.0f,
                i * 0.08f, (n - i) * 0.08f + i * 0.1f));
        }
    }

    FakeField field;
};

TEST_F(FieldEffectsTest, TheBoltsOfOneLightningSendOneFlashFinishAtTheLastOnesEnd)
{
    LoadPictures();
    const int n = 5;
    StartLightning(n);
    EXPECT_EQ(field.flashes, n - 1);
    const float dt = 0.01f;
    float t = 0.0f;
    float heardAt = -1.0f;
    while (!LowerEffectList.empty() && t < 5.0f) {
        UpdateGameEffects(LowerEffectList, dt);
        t += dt;
        if (!field.messages.empty() && heardAt < 0.0f) {
            heardAt = t;
        }
    }
    EXPECT_EQ(field.messages, std::vector<std::string> { "FlashFinish" });
    EXPECT_EQ(field.flashes, 0);
    // Bolt i shines until n x 0.08 + i x 0.1, when chip i breaks; the list
    // sees it finished at its next pass.
    EXPECT_NEAR(heardAt, n * 0.08f + (n - 1) * 0.1f + dt, 0.015f);
}

TEST_F(FieldEffectsTest, ClearedBoltsSendNothingAndTheNextLightningStillFinishes)
{
    LoadPictures();
    StartLightning(4);
    UpdateGameEffects(LowerEffectList, 0.1f);
    ClearFieldEffects();
    EXPECT_TRUE(field.messages.empty());
    // The field counts from 0 again when it lets its effects go.
    field.flashes = 0;
    StartLightning(3);
    for (int frame = 0; frame < 100 && !LowerEffectList.empty(); ++frame) {
        UpdateGameEffects(LowerEffectList, 0.02f);
    }
    EXPECT_EQ(field.messages, std::vector<std::string> { "FlashFinish" });

    // A bolt the field no longer counts tells it nothing.
    field.messages.clear();
    Flash stray(&field, 0, 0, 40, 0, 1.0f, 0.0f, 0.1f);
    field.flashes = 0;
    stray.OnFinish();
    EXPECT_TRUE(field.messages.empty());
    EXPECT_EQ(field.flashes, 0);
}

TEST_F(FieldEffectsTest, BoltIsTiledFromARandomStartAndItsEndsGlow)
{
    LoadPictures();
    // 300 points long, along x.
    Flash bolt(&field, 10, 20, 310, 20, 1.0f, 0.1f, 1.0f);
    bolt.Update(0.05f);
    bolt.Draw();
    EXPECT_TRUE(TakeDraws().empty()) << "nothing while it waits";

    bolt.Update(0.1f);
    // The glows were given visible sides.
    EXPECT_GE(bolt.ballSize1, Flash::kSmallestBall);
    EXPECT_LE(bolt.ballSize1, Flash::kLargestBall);
    EXPECT_GE(bolt.ballSize2, Flash::kSmallestBall);
    EXPECT_LE(bolt.ballSize2, Flash::kLargestBall);
    for (int frame = 0; frame < 3; ++frame) {
        bolt.Draw();
        const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
        const std::vector<FakeGfxRecord::Draw> tiles = WithTexture(draws, PictureHandle("flash"));
        ASSERT_GE(tiles.size(), 3u);
        ASSERT_LE(tiles.size(), 4u);
        // The tiles join end to end from 0 to the bolt's length, 128 points
        // per texture width, 32 thick, from the first point.
        float position = 0.0f;
        for (size_t i = 0; i < tiles.size(); ++i) {
            const FakeGfxRecord::Draw& tile = tiles[i];
            EXPECT_NEAR(MinOf(tile, &Platform::GfxVertex::x), position, 1e-3f);
            const float width = MaxOf(tile, &Platform::GfxVertex::x) - position;
            EXPECT_NEAR(width, (MaxOf(tile, &Platform::GfxVertex::u) - MinOf(tile, &Platform::GfxVertex::u)) * 128.0f,
                1e-2f);
            if (i > 0) {
                EXPECT_FLOAT_EQ(MinOf(tile, &Platform::GfxVertex::u), 0.0f);
            }
            if (i + 1 < tiles.size()) {
                EXPECT_FLOAT_EQ(MaxOf(tile, &Platform::GfxVertex::u), 1.0f);
            }
            EXPECT_FLOAT_EQ(MinOf(tile, &Platform::GfxVertex::y), -16.0f);
            EXPECT_FLOAT_EQ(MaxOf(tile, &Platform::GfxVertex::y), 16.0f);
            EXPECT_FLOAT_EQ(tile.world[12], 10.0f);
            EXPECT_FLOAT_EQ(tile.world[13], 20.0f);
            EXPECT_EQ(tile.destination, GfxBlendFactor::One);
            EXPECT_EQ(AlphaOf(tile), 191);
            position += width;
        }
        EXPECT_NEAR(position, 300.0f, 1e-2f);

        const std::vector<FakeGfxRecord::Draw> balls = WithTexture(draws, PictureHandle("flash_ball"));
        ASSERT_EQ(balls.size(), 2u);
        EXPECT_NEAR(MinOf(balls[0], &Platform::GfxVertex::x), 10 - bolt.ballSize1 / 2, 1e-3f);
        EXPECT_NEAR(MaxOf(balls[0], &Platform::GfxVertex::x) - MinOf(balls[0], &Platform::GfxVertex::x), bolt.ballSize1,
            1e-3f);
        EXPECT_NEAR(MinOf(balls[1], &Platform::GfxVertex::x), 310 - bolt.ballSize2 / 2, 1e-3f);
        EXPECT_EQ(balls[1].destination, GfxBlendFactor::One);
    }
    // Normal blending again afterwards.
    g_renderDevice.DrawRect(0, 0, 1, 1);
    EXPECT_EQ(TakeDraws().at(0).destination, GfxBlendFactor::InvSrcAlpha);
    EXPECT_EQ(g_renderDevice.GetAlphaStackDepth(), 1u);

    // Between two equal points only the glows show.
    Flash dot(&field, 50, 50, 50, 50, 1.0f, 0.0f, 1.0f);
    dot.Update(0.1f);
    dot.Draw();
    const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    EXPECT_TRUE(WithTexture(draws, PictureHandle("flash")).empty());
    EXPECT_EQ(WithTexture(draws, PictureHandle("flash_ball")).size(), 2u);
}

TEST_F(FieldEffectsTest, MissingBoltPicturesAreLoggedAndTheLightningStillEnds)
{
    LoadPictures(false);
    StartLightning(3);
    const std::vector<std::string> lines = log.Take();
    EXPECT_FALSE(lines.empty());
    for (int frame = 0; frame < 100 && !LowerEffectList.empty(); ++frame) {
        UpdateGameEffects(LowerEffectList, 0.02f);
        DrawFieldEffects(0.0f, 0.0f, nullptr);
    }
    EXPECT_TRUE(LowerEffectList.empty());
    EXPECT_EQ(field.messages, std::vector<std::string> { "FlashFinish" });
}

TEST_F(FieldEffectsTest, TheCellsSweepInAfterTheDelayAndOutAtTheEnd)
{
    struct Case {
        bool appearing;
        float delay;
        int end;
    } cases[] = { { true, 1.0f, 255 }, { false, 0.0f, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appearing);
        FakeField cells;
        FieldAppearance sweep(0.5f, &cells, c.appearing, c.delay);
        if (c.delay > 0.0f) {
            sweep.Update(0.5f);
            sweep.Update(0.49f);
            EXPECT_EQ(cells.cellWrites, 0);
            EXPECT_FLOAT_EQ(cells.frameAlpha, -1.0f);
            sweep.Update(0.02f);
        }
        // A quarter of the way: the leading cells half way, the last ones
        // only just started.
        while (sweep.progress < 0.25f) {
            sweep.Update(0.01f);
        }
        const int ramp = LerpClampedInt(c.appearing ? 0 : 510, c.appearing ? 510 : 0, sweep.progress);
        EXPECT_EQ(cells.appear[5][5], std::clamp(ramp, 0, 255));
        EXPECT_EQ(cells.appear[10][0], std::clamp(ramp, 0, 255));
        EXPECT_EQ(cells.appear[0][0], std::clamp(ramp - 115, 0, 255));
        EXPECT_EQ(cells.appear[3][5], std::clamp(ramp - 23, 0, 255));
        EXPECT_FALSE(sweep.IsFinished());
        while (!sweep.IsFinished()) {
            sweep.Update(0.3f);
        }
        // The last update writes the final values.
        for (const auto& column : cells.appear) {
            for (int cell : column) {
                EXPECT_EQ(cell, c.end);
            }
        }
        EXPECT_FLOAT_EQ(cells.frameAlpha, c.appearing ? 1.0f : 0.0f);
    }
    // The offsets stay within the ramp's second half.
    int largest = 0;
    for (int column = 0; column < 11; ++column) {
        for (int row = 0; row < 11; ++row) {
            largest = std::max(largest, FieldAppearance::CellOffset(column, row));
        }
    }
    EXPECT_EQ(largest, 115);
    // A killed sweep ends at once.
    FakeField cells;
    FieldAppearance killed(0.38f, &cells, false, 0.0f);
    killed.killed = true;
    EXPECT_TRUE(killed.IsFinished());
}

TEST_F(FieldEffectsTest, SectorRaysFanOutInTheirSectorsDirection)
{
    LoadPictures();
    for (int sector : { 0, 6 }) {
        SCOPED_TRACE(sector);
        NewSector rays(&field, 0.4f, Color(200, 100, 50), sector, 1.0f, 10);
        ASSERT_EQ(rays.rays.size(), 10u);
        rays.Draw();
        const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
        ASSERT_EQ(draws.size(), 10u);
        for (int i = 0; i < 10; ++i) {
            // Sector 0 starts at pi / 2.2 and each ray turns clockwise by a
            // tenth of the sector's 2 pi / 7.
            const float a = 3.14159265f / 2.2f - (i + 10.0f * sector) * 2.0f * 3.14159265f / 70.0f;
            EXPECT_NEAR(NewSector::RayDirection(i, 10, sector), a, 1e-5f);
            EXPECT_NEAR(draws[i].world[12], 502.0f + std::cos(a) * 20.0f, 1e-3f);
            EXPECT_NEAR(draws[i].world[13], 37.0f + std::sin(a) * 20.0f, 1e-3f);
            EXPECT_EQ(RgbOf(draws[i]), 0xc86432u);
            EXPECT_EQ(draws[i].destination, GfxBlendFactor::One);
        }
        // The rays grow to the middle of their life and shrink again.
        float largest = 0.0f;
        float t = 0.0f;
        while (!rays.IsFinished() && t < 5.0f) {
            rays.Update(0.05f);
            t += 0.05f;
            largest = std::max(largest, rays.glow);
        }
        EXPECT_NEAR(t, 2.5f, 0.06f);
        EXPECT_GT(largest, 0.99f);
        EXPECT_LT(rays.glow, 0.1f);
    }
}

TEST_F(FieldEffectsTest, RaysWithoutTheirPictureDrawNothingAndStillEnd)
{
    LoadPictures(false);
    NewSector rays(&field, 0.4f, Color(255, 0, 0), 2, 1.0f, 10);
    EXPECT_FALSE(log.Take().empty());
    for (int frame = 0; frame < 60; ++frame) {
        rays.Update(0.05f);
        rays.Draw();
    }
    EXPECT_TRUE(TakeDraws().empty());
    EXPECT_TRUE(rays.IsFinished());
}

} // namespace
} // namespace texteffecttest
