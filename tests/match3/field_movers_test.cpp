// The flights that take chips and pieces out of the field's cells: the swap
// bonus's two chips over a small board, and a collected artefact piece over
// an artefact of the test's own, on the recording device.
#include "match3/field_movers.h"

#include "artefacts/artefact_catalogue.h"
#include "artefacts/artefact_picture.h"
#include "artefacts/artefact_shared.h"
#include "effects/effect_observer.h"
#include "effects/game_effect.h"
#include "effects/particle_effect.h"
#include "effects/particle_manager.h"
#include "effects/reward_movers.h"
#include "engine/render/texture.h"
#include "engine/resources/strip_animation.h"
#include "gui/timed_action_queue.h"
#include "match3/match3_field.h"
#include "tests/engine/render/texture_test_support.h"
#include "tests/gui/controls/controls_test_support.h"
#include "tests/match3/field_test_support.h"
#include "tests/match3/match3_test_support.h"
#include "tests/support/log_lines.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// 36 frames of 10 x 10 in rows of six.
const char kSpinStrip[] = R"(<animation id="ChipAnim2_r" texture="#spin"><frames width="10" height="10" count="36" last="35"/></animation>)";

std::unique_ptr<StripAnimation> g_spinStrip;

// A flame that burns until it is told to end.
const char kFlameEffects[] = R"(<Effects>
<Effect name="ArtefactFlame1"><ParticleSystem numOfParticles="2" lifeInitial="0.3" emitterType="point"/></Effect>
</Effects>)";

const StripAnimation* FindSpinStrip(const std::string& id)
{
    return id == "ChipAnim2_r" ? g_spinStrip.get() : nullptr;
}

class FieldMoversTest : public controlstest::ControlsDrawFixture {
protected:
    void SetUp() override
    {
        ControlsDrawFixture::SetUp();
        field = std::make_unique<Match3>("GameField", nullptr);
        match3test::PrepareBoard(*field, random);
        field->fieldOrigin = Point(100, 50);
        tinyxml2::XMLDocument document;
        ASSERT_EQ(document.Parse(kFlameEffects), tinyxml2::XML_SUCCESS);
        prototypes.ReadEffects(document.RootElement());
        log.Take();
    }

    void TearDown() override
    {
        field->ReleaseResources();
        field.reset();
        delayedActions.Clear();
        ClearFieldEffects();
        g_spinStrip.reset();
        artefactCatalogue.Clear();
        ArtefactPicture::ResetSharedState();
        ControlsDrawFixture::TearDown();
    }

    // The upper list run until it is empty; the time it took.
    float RunUpperList(float seconds, float dt = 0.01f)
    {
        float t = 0.0f;
        for (; t < seconds && !GameEffectList.empty(); t += dt) {
            UpdateGameEffects(GameEffectList, dt);
        }
        return t;
    }

    // The level's artefact: piece 0 at (30, 40) of the whole picture, its
    // picture 40 x 40 and its small one 20 x 20, with one glow spot; piece 1
    // alike at (0, 0). Its pictures are loaded.
    void WithArtefact()
    {
        std::filesystem::create_directories("Art");
        for (const char* piece : { "Art/1", "Art/2" }) {
            texturetest::WriteFilledPng(std::string(piece) + ".png", 40, 40, 200, 100, 50, 255);
            texturetest::WriteFilledPng(std::string(piece) + "_small.png", 20, 20, 200, 100, 50, 255);
        }
        WriteWholeFile("Artefact.xml",
            "<Artefacts><Artefact idArtefact=\"Art\" path=\"Art/\" hasSmallElements=\"true\">"
            "<element x=\"30\" y=\"40\"><Points><Point x=\"5\" y=\"5\"/></Points></element>"
            "<element x=\"0\" y=\"0\"/></Artefact></Artefacts>");
        artefactCatalogue.Load();
        ASSERT_EQ(artefactCatalogue.GetCount(), 1);
        ArtefactPicture& artefact = artefactCatalogue.GetArtefactAt(0);
        artefact.LoadElementTextures();
        ASSERT_FLOAT_EQ(artefact.GetElement(0).smallScale, 0.5f);
        ArtefactShared::g_light = pictures.Add("#Light", 64, 64);
        Match3::artefactIndex = 0;
        log.Take();
    }

    // The flame the field starts for a piece, from an effect manager and
    // observer of the test's own.
    ParticleEffectHandle StartFlame()
    {
        return flames.StartEffect("ArtefactFlame1");
    }

    // The observer's frames for the time: whatever was told to end dies out.
    void BurnOut(float seconds)
    {
        for (float t = 0.0f; t < seconds; t += 0.01f) {
            observer.Update(0.01f);
        }
    }

    // The lower list run until it is empty; the time it took.
    float RunLowerList(float seconds, float dt = 0.01f)
    {
        float t = 0.0f;
        for (; t < seconds && !LowerEffectList.empty(); t += dt) {
            UpdateGameEffects(LowerEffectList, dt);
            observer.Update(dt);
        }
        return t;
    }

    match3test::ScriptedRandom random;
    std::unique_ptr<Match3> field;
    LogLines log;
    ParticleManager prototypes;
    Core::EffectObserver observer { prototypes };
    ParticleEffectGroup flames { observer };
};

// --- The swap bonus --------------------------------------------------------------

TEST_F(FieldMoversTest, TwoSwapMoversEmptyBothCellsInFlightAndFillThemWithEachOthersKindAtTheEnd)
{
    match3test::BuildBoard(*field, { "0 1 2" });
    field->selectedChip = field->ChipAt(0, 0);
    field->pendingSwaps = 2;
    field->busy = true;
    GameEffectList.push_back(std::make_unique<SwapBonusSquareMover>(0, 0, 2, 0, field.get(), 1.0f));
    GameEffectList.push_back(std::make_unique<SwapBonusSquareMover>(2, 0, 0, 0, field.get(), 1.0f));
    EXPECT_EQ(field->ChipAt(0, 0), nullptr);
    EXPECT_EQ(field->ChipAt(2, 0), nullptr);
    EXPECT_EQ(field->selectedChip, nullptr) << "the selected chip flew off";

    RunUpperList(0.5f);
    EXPECT_EQ(field->ChipAt(0, 0), nullptr);
    EXPECT_EQ(field->ChipAt(2, 0), nullptr);
    EXPECT_EQ(field->pendingSwaps, 2);
    EXPECT_FALSE(field->fieldChanged);

    const float t = RunUpperList(5.0f);
    EXPECT_NEAR(t, 0.5f, 0.025f) << "one second at rate 1";
    const struct {
        int column;
        int kind;
    } cells[] = { { 0, 2 }, { 1, 1 }, { 2, 0 } };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.column);
        const Chip* chip = field->ChipAt(c.column, 0);
        ASSERT_NE(chip, nullptr);
        EXPECT_EQ(chip->kind, c.kind);
        EXPECT_EQ(chip->state, Chip::Idle);
        EXPECT_EQ(chip->GetPosition(), FPoint(static_cast<float>(c.column * kCellSize), 0.0f)) << "at rest";
    }
    EXPECT_TRUE(field->fieldChanged);
    // Each mover counted itself off; the last one frees the field.
    EXPECT_EQ(field->pendingSwaps, 0);
    EXPECT_FALSE(field->busy);
    EXPECT_TRUE(log.Take().empty()) << "the missing spin animation is no error of the mover's";
}

TEST_F(FieldMoversTest, TheSwappedChipSpinsOnceThroughItsThirtySixFramesOnTheWay)
{
    pictures.Add("#spin", 64, 64);
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse(kSpinStrip), tinyxml2::XML_SUCCESS);
    g_spinStrip = StripAnimation::CreateFromXml(*document.RootElement(), "ChipAnim2_r",
        [this](const std::string& id) { return pictures.Get(id); });
    ASSERT_NE(g_spinStrip, nullptr);
    field->shared.findAnimation = &FindSpinStrip;
    match3test::BuildBoard(*field, { "0 1 2" });

    SwapBonusSquareMover mover(2, 0, 0, 0, field.get(), 1.0f);
    ASSERT_NE(mover.animation, nullptr);
    const struct {
        float t;
        int frame;
        float degrees;
    } cases[] = { { 0.0f, 0, 0.0f }, { 0.25f, 9, 90.0f }, { 0.5f, 18, 180.0f }, { 0.99f, 35, 356.4f } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        mover.progress = c.t;
        record.draws.clear();
        mover.Draw();
        ASSERT_EQ(record.draws.size(), 1u);
        const FakeGfxRecord::Draw& draw = record.draws[0];
        EXPECT_EQ(draw.texture, Handle(*pictures.Get("#spin")));
        EXPECT_EQ(mover.animation->GetFrames().GetCurrentFrame(), c.frame);
        const float radians = c.degrees * 3.14159265f / 180.0f;
        EXPECT_NEAR(draw.world[0], std::cos(radians), 1e-4f);
        EXPECT_NEAR(draw.world[1], std::sin(radians), 1e-4f);
    }
    // Screen points: from the chip's cell to the target, each at its centre;
    // halfway is halfway.
    const struct {
        float t;
        float x;
    } places[] = { { 0.0f, 100.0f + 80.0f + 20.0f }, { 0.5f, 100.0f + 40.0f + 20.0f }, { 1.0f, 100.0f + 20.0f } };
    for (const auto& p : places) {
        SCOPED_TRACE(p.t);
        mover.progress = p.t;
        record.draws.clear();
        mover.Draw();
        ASSERT_EQ(record.draws.size(), 1u);
        EXPECT_NEAR(record.draws[0].world[12], p.x, 1e-3f);
        EXPECT_NEAR(record.draws[0].world[13], 50.0f + 20.0f, 1e-3f);
    }
}

TEST_F(FieldMoversTest, ASwapFromAnEmptyCellOrOutOfTheGridMovesNothingButStillEndsTheSwap)
{
    match3test::BuildBoard(*field, { "0 _ 2" });
    field->pendingSwaps = 2;
    field->busy = true;
    GameEffectList.push_back(std::make_unique<SwapBonusSquareMover>(1, 0, 0, 0, field.get(), 1.0f));
    GameEffectList.push_back(std::make_unique<SwapBonusSquareMover>(2, 0, 11, 0, field.get(), 1.0f));
    EXPECT_EQ(log.Take().size(), 2u);
    EXPECT_NE(field->ChipAt(2, 0), nullptr) << "a chip with nowhere to go stays";
    record.draws.clear();
    DrawGameEffects(GameEffectList);
    EXPECT_TRUE(record.draws.empty());

    RunUpperList(5.0f);
    EXPECT_EQ(field->ChipAt(0, 0)->kind, 0);
    EXPECT_EQ(field->ChipAt(1, 0), nullptr);
    EXPECT_EQ(field->ChipAt(2, 0)->kind, 2);
    EXPECT_EQ(field->pendingSwaps, 0);
    EXPECT_FALSE(field->busy);
}

// --- Artefact pieces -----------------------------------------------------------------

TEST_F(FieldMoversTest, APieceFliesToItsPlaceInTheArtefactThenGlowsThereWithoutItsFlame)
{
    WithArtefact();
    samples.Add("FallenArtefact");
    auto flying = std::make_unique<ArtefactMover>(60.0f, 80.0f, 200.0f, 300.0f, 0, StartFlame());
    ArtefactMover* mover = flying.get();
    EXPECT_EQ(mover->target, FPoint(230.0f, 340.0f)) << "the origin plus the piece's place";
    EXPECT_EQ(samples.TakePlayed(), controlstest::Lines { "FallenArtefact" });
    ASSERT_TRUE(mover->flame.IsRunning());
    EXPECT_FLOAT_EQ(mover->flame.Get()->posX, 60.0f);
    EXPECT_FLOAT_EQ(mover->flame.Get()->posY, 80.0f);
    LowerEffectList.push_back(std::move(flying));

    float flight = 0.0f;
    for (; mover->phase == ArtefactMover::kFlying && flight < 10.0f; flight += 0.01f) {
        UpdateGameEffects(LowerEffectList, 0.01f);
        observer.Update(0.01f);
    }
    EXPECT_NEAR(flight, 1.0f / (0.65f * 0.5f), 0.025f);
    EXPECT_FALSE(mover->flame.IsRunning()) << "dropped";
    EXPECT_FLOAT_EQ(mover->rate, 1.55f);
    BurnOut(2.0f);
    EXPECT_EQ(flames.GetCount(), 0u) << "told to end, it died out";

    const float glow = RunLowerList(10.0f);
    EXPECT_NEAR(glow, 1.0f / (1.55f * 0.5f), 0.025f);
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(FieldMoversTest, TheFlyingPieceCastsAShadowAndTheGlowingOneFlaresInPlace)
{
    WithArtefact();
    const Platform::GfxTexture small = Handle(artefactCatalogue.GetArtefactAt(0).GetElement(0).smallTexture);
    const Platform::GfxTexture light = Handle(*ArtefactShared::g_light);
    ArtefactMover mover(60.0f, 80.0f, 200.0f, 300.0f, 0, StartFlame());

    // At the start: the shadow (black, half opaque) and the piece, both at
    // the small-to-big ratio of the piece, with the glow between them.
    record.draws.clear();
    mover.Draw();
    ASSERT_EQ(record.draws.size(), 3u);
    const FakeGfxRecord::Draw& shadow = record.draws[0];
    const FakeGfxRecord::Draw& spot = record.draws[1];
    const FakeGfxRecord::Draw& piece = record.draws[2];
    EXPECT_EQ(shadow.texture, small);
    EXPECT_EQ(spot.texture, light);
    EXPECT_EQ(piece.texture, small);
    EXPECT_EQ(shadow.vertices.at(0).color, 0x80000000u);
    EXPECT_EQ(piece.vertices.at(0).color, 0xffffffffu);
    for (const FakeGfxRecord::Draw* draw : { &shadow, &piece }) {
        EXPECT_FLOAT_EQ(draw->world[0], 0.5f);
        EXPECT_FLOAT_EQ(draw->world[12], 60.0f);
        EXPECT_FLOAT_EQ(draw->world[13], 80.0f);
    }
    // Glow size 3 at the start, times the spot's own 0.3 and the scale.
    EXPECT_NEAR(spot.world[0], 3.0f * 0.3f * 0.5f, 1e-4f);
    // The flame sits on the middle of the small picture.
    EXPECT_FLOAT_EQ(mover.flame.Get()->posX, 60.0f + 10.0f);
    EXPECT_FLOAT_EQ(mover.flame.Get()->posY, 80.0f + 10.0f);

    // Halfway through the glow: no shadow, the piece at its place at its
    // own size, the glow at its largest.
    mover.progress = 1.0f;
    ASSERT_FALSE(mover.IsFinished());
    mover.progress = 0.5f;
    record.draws.clear();
    mover.Draw();
    ASSERT_EQ(record.draws.size(), 2u);
    EXPECT_EQ(record.draws[0].texture, light);
    EXPECT_NEAR(record.draws[0].world[0], 3.2f * 0.3f, 1e-4f);
    EXPECT_EQ(record.draws[1].texture, small);
    EXPECT_FLOAT_EQ(record.draws[1].world[0], 1.0f);
    EXPECT_FLOAT_EQ(record.draws[1].world[12], 230.0f);
    EXPECT_FLOAT_EQ(record.draws[1].world[13], 340.0f);
    EXPECT_EQ(record.draws[1].vertices.at(0).color, 0xffffffffu);
}

TEST_F(FieldMoversTest, AKilledPieceEndsItsFlameAndAPieceTheArtefactLacksStillRunsItsTimeUnseen)
{
    WithArtefact();
    LowerEffectList.push_back(std::make_unique<ArtefactMover>(60.0f, 80.0f, 200.0f, 300.0f, 1, StartFlame()));
    RunLowerList(0.5f);
    LowerEffectList[0]->killed = true;
    RunLowerList(0.02f);
    EXPECT_TRUE(LowerEffectList.empty());
    BurnOut(2.0f);
    EXPECT_EQ(flames.GetCount(), 0u);

    // A flame that died before its mover, and a piece past the artefact's
    // two: logged, drawn nowhere, over in the usual time.
    ParticleEffectHandle gone = StartFlame();
    flames.KillAll();
    BurnOut(0.02f);
    ASSERT_FALSE(gone.IsRunning());
    LowerEffectList.push_back(std::make_unique<ArtefactMover>(60.0f, 80.0f, 200.0f, 300.0f, 5, gone));
    EXPECT_EQ(log.Take().size(), 1u);
    const auto* lost = static_cast<const ArtefactMover*>(LowerEffectList[0].get());
    EXPECT_EQ(lost->target, FPoint(200.0f, 300.0f));
    record.draws.clear();
    DrawFieldEffects(0.0f, 0.0f, nullptr);
    EXPECT_TRUE(record.draws.empty());
    EXPECT_NEAR(RunLowerList(10.0f), 1.0f / 0.325f + 1.0f / 0.775f, 0.05f);
}

// --- The field as the rewards' owner ------------------------------------------------

// The field of a loaded level, whose statistics row is open.
class RewardOwnerTest : public fieldtest::FieldTest {
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        Load({ "111", "111" });
        // Without the level's intro: its words would stay in the lists.
        ClearFieldEffects();
        Board(fieldtest::kStillBoard);
    }
};

TEST_F(RewardOwnerTest, CollectedBonusesFlyFromTheFieldIntoItsSlotsAndCountTheLevelsStatistics)
{
    BonusSlot& slot = field->bonusSlots[1];
    const int before = slot.count;
    slot.inFlight = 1;
    auto chip = std::make_unique<BonusMover>(glm::vec3(140.0f, 180.0f, 0.0f),
        glm::vec3(static_cast<float>(slot.x), static_cast<float>(slot.y), 0.0f), 1, 0.35f, field.get());
    // The flame is the field's, placed in field coordinates.
    ASSERT_NE(chip->flame.Get(), nullptr);
    EXPECT_FLOAT_EQ(chip->flame.Get()->posX, 40.0f);
    EXPECT_FLOAT_EQ(chip->flame.Get()->posY, 80.0f);
    GameEffectList.push_back(std::move(chip));
    GameEffectList.push_back(
        std::make_unique<MoneyBagMover>(glm::vec3(180.0f, 180.0f, 0.0f), glm::vec3(120.0f, 280.0f, 0.0f), 0.35f, field.get()));
    EXPECT_EQ(field->effects.GetCount(), 2u);
    EXPECT_EQ(gameInfo.GetLevelStatValue("gB"), "1");
    EXPECT_EQ(gameInfo.GetLevelStatValue("gC"), "1");

    Run(2.5f);
    EXPECT_EQ(slot.count, before);
    Run(0.5f);
    EXPECT_TRUE(GameEffectList.empty());
    EXPECT_EQ(slot.count, before + 1) << "the chip arrived in its slot";
    EXPECT_EQ(slot.inFlight, 0);
}

} // namespace
