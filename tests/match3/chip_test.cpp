/*
 * Exercises the match-3 chip: its appear delays, falls and bounces, swap and slide glides,
 * breaking and covers, selection, animation lookup, glints, debris counting, throws and hops. Each
 * test builds chips against the fixture's Match3Shared, which routes random draws to a
 * ScriptedRandom, effects to a RecordingEffects and animation lookups to FakeAnimation. Tests then
 * drive the chip through Update in fixed steps. They read its state, offset, alpha and the
 * recorded effects afterwards, so the order of calls in a test is the scenario being checked.
 */
#include "match3/chip.h"

#include "engine/resources/strip_animation.h"
#include "match3/match3_shared.h"
#include "tests/match3/match3_test_support.h"
#include "tests/support/log_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using match3test::RecordingEffects;
using match3test::ScriptedRandom;

// One strip shared by every lookup; colour chips must hold their own copies of it, never this
// object.
StripAnimation g_strip;
// Animation ids in the order chips asked for them; the fixture clears it so each test sees only
// its own lookups.
std::vector<std::string> g_lookedUp;

// Records every requested id and returns the same strip for any id, so a colour chip always finds
// both of its animations.
const StripAnimation* FakeAnimation(const std::string& id)
{
    g_lookedUp.push_back(id);
    return &g_strip;
}

// A power-of-two step adds up exactly in float, so loop times land on the expected bounds;
// tolerances below are small multiples of it.
constexpr float kFine = 1.0f / 512.0f;

class ChipTest : public ::testing::Test {
protected:
    // Seeds with a fixed value so the runs repeat, and wires the shared state to this fixture's
    // fakes before any chip is made.
    ChipTest()
    {
        SeedRandom(3);
        g_lookedUp.clear();
        shared.random = &random;
        shared.effects = &effects;
        shared.findAnimation = &FakeAnimation;
        // Every column gets top and spawn height 440, so a chip created falling starts at y 440
        // unless a test overrides its column.
        for (int column = 0; column < kFieldSize; ++column) {
            shared.columnTop[column] = 440;
            shared.columnSpawnY[column] = 440.0f;
        }
    }

    // Mode -1 gives no appear delay, so the chip starts at rest in its cell; tests rely on it
    // being Idle.
    std::unique_ptr<Chip> AtRest(int kind, int column, int row)
    {
        return Chip::Create(shared, kind, column, row, -1);
    }

    // Updates the chip for the time; the number of events it reported.
    static int Run(Chip& chip, float seconds, float dt = kFine)
    {
        int events = 0;
        // The half-step margin makes the loop run round(seconds / dt) steps: 0.125 s at 1/64 is
        // exactly 8 steps, and 0.2 s is 13 steps, or 0.203 s.
        for (float t = 0.0f; t < seconds - dt * 0.5f; t += dt) {
            events += chip.Update(dt) ? 1 : 0;
        }
        return events;
    }

    Match3Shared shared;
    RecordingEffects effects;
    ScriptedRandom random;
};

TEST_F(ChipTest, AppearDelayFollowsTheModeAndTheRow)
{
    struct Case {
        int mode;
        int column;
        int row;
        float delay;
    };
    // Mode 1 waits 0.3 s per column plus 0.05 s per row (3, 4 gives 1.1 s). Mode 2 is a flat 2.6
    // s. Mode 3 gives 2.1 s at row 0 whichever column. Mode 4 gives 0.9 s plus 0.05 s per row,
    // whatever the column. Any other mode gives 0.
    const Case cases[] = {
        { 1, 3, 4, 3 * 0.3f + 4 * 0.05f },
        { 2, 3, 4, 2.6f },
        { 3, 3, 0, 7 * 0.3f },
        { 3, 7, 0, 7 * 0.3f },
        { 4, 3, 0, 3 * 0.3f },
        { 4, 7, 2, 3 * 0.3f + 2 * 0.05f },
        { 0, 5, 5, 0.0f },
        { 5, 5, 5, 0.0f },
        { -1, 5, 5, 0.0f },
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Chip::AppearDelay(c.mode, c.column, c.row), c.delay, 1e-5f)
            << "mode " << c.mode << " at " << c.column << ", " << c.row;
    }
}

TEST_F(ChipTest, ModeTwoChipStartsAboveTheScreenAndWaitsItsDelay)
{
    // A mode-2 chip starts 640 points up and invisible, then holds still for the whole 2.6 s delay
    // from the table above.
    auto chip = Chip::Create(shared, 2, 3, 4, 2);
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->state, Chip::Falling);
    EXPECT_FLOAT_EQ(chip->offset.y, 640.0f);
    EXPECT_FLOAT_EQ(chip->alpha, 0.0f);

    // 2.59 s stays just short of the delay, so the chip has not moved; the next 0.05 s crosses it.
    Run(*chip, 2.59f);
    EXPECT_FLOAT_EQ(chip->offset.y, 640.0f);
    Run(*chip, 0.05f);
    EXPECT_LT(chip->offset.y, 640.0f);
}

TEST_F(ChipTest, ChipsOfOneColumnStartFortyApartAndNeverOverlap)
{
    // Each chip created in the column takes the current spawn height and raises it by 40. Three
    // chips start at 440, 480 and 520 and leave the spawn height at 560.
    shared.columnSpawnY[2] = 440.0f;
    std::vector<std::unique_ptr<Chip>> chips;
    for (int row = 0; row < 3; ++row) {
        chips.push_back(Chip::Create(shared, 1, 2, row, 0));
    }
    EXPECT_FLOAT_EQ(shared.columnSpawnY[2], 560.0f);
    for (int row = 0; row < 3; ++row) {
        EXPECT_FLOAT_EQ(chips[static_cast<size_t>(row)]->GetPosition().y, 440.0f + 40.0f * static_cast<float>(row));
    }

    // At most 1000 steps, about 1.95 s, waiting for the top chip to come to rest.
    for (int frame = 0; frame < 1000 && chips[2]->state != Chip::Idle; ++frame) {
        for (auto& chip : chips) {
            chip->Update(kFine);
        }
        // The 40-point gap, a cell, must hold after every frame, less rounding, so chips of a
        // column never overlap while falling.
        for (size_t i = 1; i < chips.size(); ++i) {
            ASSERT_GE(chips[i]->GetPosition().y - chips[i - 1]->GetPosition().y, 40.0f - 1e-3f) << "frame " << frame;
        }
    }
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(chips[static_cast<size_t>(row)]->state, Chip::Idle);
        EXPECT_FLOAT_EQ(chips[static_cast<size_t>(row)]->GetPosition().y, 40.0f * static_cast<float>(row));
    }
}

TEST_F(ChipTest, FallHitsAtTheFreeFallTimeAndRestsAfterAFifthSpeedBounce)
{
    auto chip = AtRest(1, 5, 4);
    // Moving from row 4 to row 0 keeps the drawn place, so the offset becomes 4 cells of 40, that
    // is 160.
    chip->MoveTo(5, 0, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(chip->offset.y, 160.0f);
    EXPECT_FALSE(chip->IsStable());

    float impact = -1.0f;
    float rest = -1.0f;
    int events = 0;
    int knocks = 0;
    // The knock flag is cleared whenever it is seen, so knocks counts how often the landing raised
    // it.
    for (float t = kFine; t < 2.0f && rest < 0.0f; t += kFine) {
        events += chip->Update(kFine) ? 1 : 0;
        if (shared.knockPending) {
            ++knocks;
            shared.knockPending = false;
        }
        // At first contact the chip already counts as stable but stays Falling while it bounces.
        if (impact < 0.0f && chip->landed) {
            impact = t;
            EXPECT_TRUE(chip->IsStable());
            EXPECT_EQ(chip->state, Chip::Falling);
        }
        if (chip->state == Chip::Idle) {
            rest = t;
        }
    }
    // 160 points under 800 points/s² take sqrt(160 / 400) s; the bounce
    // starts at a fifth of the speed reached and lasts 0.4 of that time.
    const float fall = std::sqrt(0.4f);
    // Worked out, the hit comes at 0.632 s. The bounce up and back at a fifth of 506 points/s
    // takes 0.253 s, so the chip rests at 0.885 s.
    EXPECT_NEAR(impact, fall, 2 * kFine);
    EXPECT_NEAR(rest, fall * 1.4f, 3 * kFine);
    // Update reports true exactly twice over the fall and the bounce.
    EXPECT_EQ(events, 2);
    EXPECT_EQ(knocks, 1);
    EXPECT_FLOAT_EQ(chip->offset.y, 0.0f);
}

TEST_F(ChipTest, NewChipIsInvisibleAboveItsColumnAndOpaqueInsideIt)
{
    shared.columnTop[0] = 120;
    shared.columnSpawnY[0] = 300.0f;
    // With top 120 and spawn 300, the chip enters its column partway down the fall.
    auto chip = Chip::Create(shared, 1, 0, 0, 0);
    bool wasHidden = false;
    bool wasShown = false;
    for (int frame = 0; frame < 2000 && chip->state == Chip::Falling; ++frame) {
        chip->Update(kFine);
        // gridPos plus offset is the cell corner; adding half a 40-point cell gives the centre.
        const float centre = static_cast<float>(chip->gridPos.y) + chip->offset.y + 20.0f;
        // Alpha is exactly 0 while the centre is at 120 or more, before the chip has shown. Once
        // shown it stays at full alpha, switched rather than faded.
        if (!wasShown && centre >= 120.0f) {
            ASSERT_FLOAT_EQ(chip->alpha, 0.0f) << "centre " << centre;
            wasHidden = true;
        } else {
            ASSERT_GE(chip->alpha, 1.0f) << "centre " << centre;
            wasShown = true;
        }
    }
    EXPECT_TRUE(wasHidden);
    EXPECT_TRUE(wasShown);
}

TEST_F(ChipTest, MoveToContinuesAFallFromWhereTheChipIs)
{
    // The chip starts at 400 aiming for row 3, y 120. After 0.3 s it is retargeted to row 1
    // mid-fall.
    shared.columnSpawnY[1] = 400.0f;
    auto chip = Chip::Create(shared, 1, 1, 3, 0);
    Run(*chip, 0.3f);
    const FPoint before = chip->GetPosition();
    const float fallTime = chip->fallTime;

    // Retargeting moves gridPos to the new cell and rebases the offset, so the drawn place, fall
    // time and landed flag carry over.
    chip->MoveTo(1, 1, 0.0f, 0.0f);
    EXPECT_EQ(chip->state, Chip::Falling);
    EXPECT_EQ(chip->gridPos, Point(40, 40));
    EXPECT_FLOAT_EQ(chip->GetPosition().y, before.y);
    EXPECT_FLOAT_EQ(chip->fallTime, fallTime);
    EXPECT_FALSE(chip->landed);

    Run(*chip, 2.0f);
    EXPECT_EQ(chip->state, Chip::Idle);
    EXPECT_FLOAT_EQ(chip->GetPosition().y, 40.0f);
}

TEST_F(ChipTest, SwapGlideGoesOutAndComesBackInPointFourSeconds)
{
    // The four neighbours of cell (2, 2): right, left, below and above.
    const Point partners[] = { Point(3, 2), Point(1, 2), Point(2, 3), Point(2, 1) };
    for (const Point& partner : partners) {
        auto chip = AtRest(1, 2, 2);
        chip->SwapToward(partner.x, partner.y);
        EXPECT_EQ(chip->state, Chip::SwappingToward);

        // 13 steps of 1/64 s carry the chip out to the partner's cell, a 40-point offset, with no
        // event and the state now Returning.
        EXPECT_EQ(Run(*chip, 0.2f, 1.0f / 64.0f), 0);
        EXPECT_EQ(chip->state, Chip::Returning) << partner.x << ", " << partner.y;
        EXPECT_FLOAT_EQ(chip->offset.x, static_cast<float>((partner.x - 2) * 40));
        EXPECT_FLOAT_EQ(chip->offset.y, static_cast<float>((partner.y - 2) * 40));

        // The same time brings it back to its own corner (80, 80), with one event on arrival.
        EXPECT_EQ(Run(*chip, 0.2f, 1.0f / 64.0f), 1);
        EXPECT_EQ(chip->state, Chip::Idle);
        EXPECT_EQ(chip->GetPosition(), FPoint(80.0f, 80.0f));
    }
}

TEST_F(ChipTest, SlideToGlidesFromTheOldPlaceToTheNewCell)
{
    auto chip = AtRest(1, 2, 2);
    // Only a selected chip is slid. SlideTo moves gridPos to (80, 120) at once but leaves the
    // drawn place at (80, 80).
    ASSERT_TRUE(chip->Select(true));
    chip->SlideTo(2, 3);
    EXPECT_EQ(chip->state, Chip::Returning);
    EXPECT_EQ(chip->gridPos, Point(80, 120));
    EXPECT_EQ(chip->GetPosition(), FPoint(80.0f, 80.0f));

    // 200 points per second.
    EXPECT_EQ(Run(*chip, 0.125f, 1.0f / 64.0f), 0);
    // After 8 steps, 0.125 s at 200 points/s, the chip is 25 points along, at y 105.
    EXPECT_FLOAT_EQ(chip->GetPosition().y, 105.0f);
    // The last 15 points need 0.075 s; 6 steps give 0.094 s, so it arrives and reports once.
    EXPECT_EQ(Run(*chip, 0.09375f, 1.0f / 64.0f), 1);
    EXPECT_EQ(chip->state, Chip::Idle);
    EXPECT_EQ(chip->GetCell(), Point(2, 3));
}

TEST_F(ChipTest, ReduceCoverTakesOneStep)
{
    // Each pair is a starting cover and the cover one reduction leaves; the return value equals
    // the new cover.
    const int expected[][2] = { { 0, 0 }, { 1, 0 }, { 2, 1 }, { 3, 0 }, { 4, 3 } };
    for (const auto& step : expected) {
        auto chip = AtRest(1, 0, 0);
        chip->SetCover(step[0]);
        EXPECT_EQ(chip->ReduceCover(), step[1]) << "cover " << step[0];
        EXPECT_EQ(chip->cover, step[1]);
    }
}

TEST_F(ChipTest, SpecialChipsAreNotBrokenAndDebrisAsksToBeRemoved)
{
    // -12 is outside the named kinds. Break returns true only for debris, and none of these kinds
    // changes state or emits effects.
    const int kinds[] = { ChipDebris, ChipFlash, ChipBomb, ChipSwaper, ChipTime, ChipMoneyBag, ChipFirstPiece, -12 };
    for (int kind : kinds) {
        auto chip = AtRest(kind, 4, 4);
        EXPECT_EQ(chip->Break(false, 0.0f, 0, 0, false), kind == ChipDebris) << "kind " << kind;
        EXPECT_EQ(chip->Break(true, 0.0f, 0, 0, true), kind == ChipDebris) << "kind " << kind;
        EXPECT_EQ(chip->state, Chip::Idle);
    }
    EXPECT_TRUE(effects.pieces.empty());
    EXPECT_TRUE(effects.destroys.empty());
}

TEST_F(ChipTest, UncoveredChipVanishesInPlace)
{
    // The destroy effect is placed at the cell centre: cell (3, 1) is corner (120, 40), plus 20 on
    // each axis.
    auto chip = AtRest(2, 3, 1);
    EXPECT_TRUE(chip->Break(false, 0.0f, 0, 0, false));
    EXPECT_EQ(chip->state, Chip::Vanishing);
    ASSERT_EQ(effects.destroys.size(), 1u);
    EXPECT_EQ(effects.destroys[0], Point(140, 60));

    // The vanish lasts 0.5 s: still vanishing at 0.49 s and dead by 0.51 s.
    Run(*chip, 0.49f);
    EXPECT_EQ(chip->state, Chip::Vanishing);
    Run(*chip, 0.02f);
    EXPECT_EQ(chip->state, Chip::Dead);
}

TEST_F(ChipTest, ChipFliesToTheSunAfterItsDelayAndFadesAtTheEnd)
{
    auto chip = AtRest(2, 3, 1);
    // Both scripted floats are drawn by Break when it sends the chip to the sun.
    random.floats = { 15.0f, 5.0f };
    EXPECT_TRUE(chip->Break(true, 0.2f, 420, -200, false));
    EXPECT_EQ(chip->state, Chip::FlyingToSun);
    // The timer starts at minus the delay and counts up through it before the flight moves.
    EXPECT_FLOAT_EQ(chip->timer, -0.2f);
    EXPECT_FLOAT_EQ(chip->spin, -50.0f);
    // The path has three keys on each axis; the end keys are the target (420, -200) moved 5 points
    // outward on each axis.
    ASSERT_EQ(chip->flightX.keys().size(), 3u);
    EXPECT_FLOAT_EQ(chip->flightX.keys()[1].value, 120.0f);
    EXPECT_FLOAT_EQ(chip->flightX.keys()[2].value, 425.0f);
    EXPECT_FLOAT_EQ(chip->flightY.keys()[1].value, 80.0f);
    EXPECT_FLOAT_EQ(chip->flightY.keys()[2].value, -205.0f);
    EXPECT_EQ(chip->animCurrent, chip->animActive.get());

    // 0.2 s of delay, then progress 1.5 per second up to 1.
    Run(*chip, 0.2f + 0.8f / 1.5f + 0.01f);
    EXPECT_EQ(chip->state, Chip::FlyingToSun);
    EXPECT_LT(chip->alpha, 1.0f);
    // The rest of the progress kills the chip and plays SunAdd once; further updates play nothing
    // more.
    Run(*chip, 0.2f / 1.5f);
    EXPECT_EQ(chip->state, Chip::Dead);
    EXPECT_EQ(effects.samples, std::vector<std::string>({ "SunAdd" }));
    Run(*chip, 0.1f);
    EXPECT_EQ(effects.samples.size(), 1u);
}

TEST_F(ChipTest, BreakingACoverTakesOneStepWithItsPiecesAndKeepsTheChip)
{
    struct Case {
        int cover;
        int left;
        int piecesKind;
        const char* sample;
    };
    // Locks break with piece kind -3 and ChipUnlock, ice with kind -2 and IceBreak. A double cover
    // drops to its single form.
    const Case cases[] = {
        { CoverLock, CoverNone, -3, "ChipUnlock" },
        { CoverDoubleLock, CoverLock, -3, "ChipUnlock" },
        { CoverIce, CoverNone, -2, "IceBreak" },
        { CoverDoubleIce, CoverIce, -2, "IceBreak" },
    };
    for (const Case& c : cases) {
        effects.pieces.clear();
        auto chip = AtRest(2, 1, 2);
        chip->SetCover(c.cover);
        EXPECT_FALSE(chip->Break(true, 0.25f, 0, 0, false)) << "cover " << c.cover;
        EXPECT_EQ(chip->cover, c.left);
        EXPECT_EQ(chip->state, Chip::Idle);
        ASSERT_EQ(effects.pieces.size(), 1u);
        EXPECT_EQ(effects.pieces[0].kind, c.piecesKind);
        EXPECT_EQ(effects.pieces[0].sample, c.sample);
        // (60, 100) is the centre of cell (1, 2): corner (40, 80) plus 20.
        EXPECT_EQ(effects.pieces[0].at, Point(60, 100));
        EXPECT_FLOAT_EQ(effects.pieces[0].delay, 0.25f);
    }
    EXPECT_TRUE(effects.destroys.empty());
}

TEST_F(ChipTest, DelayedCoverBreakTakesItsStepAfterTheDelay)
{
    auto chip = AtRest(2, 1, 2);
    chip->SetCover(CoverDoubleLock);
    // With the last argument true, the pieces are emitted at once, but the cover only drops when
    // the delay runs out.
    EXPECT_FALSE(chip->Break(false, 0.3f, 0, 0, true));
    EXPECT_EQ(chip->cover, CoverDoubleLock);
    EXPECT_EQ(effects.pieces.size(), 1u);

    EXPECT_EQ(Run(*chip, 0.29f), 0);
    EXPECT_EQ(chip->cover, CoverDoubleLock);
    // Update returns true on the frame the delayed step lands, and later frames take no further
    // step.
    EXPECT_EQ(Run(*chip, 0.02f), 1);
    EXPECT_EQ(chip->cover, CoverLock);
    EXPECT_EQ(Run(*chip, 0.5f), 0);
    EXPECT_EQ(chip->cover, CoverLock);
}

TEST_F(ChipTest, SelectTakesOnlyUncoveredChipsAtRest)
{
    struct Case {
        const char* what;
        int cover;
        int state;
        bool on;
        bool result;
        int stateAfter;
    };
    // Selecting needs an uncovered Idle chip. Deselecting needs a Selected one. Selecting an
    // already selected chip or deselecting an idle one returns false and changes nothing.
    const Case cases[] = {
        { "idle", CoverNone, Chip::Idle, true, true, Chip::Selected },
        { "locked", CoverLock, Chip::Idle, true, false, Chip::Idle },
        { "iced", CoverIce, Chip::Idle, true, false, Chip::Idle },
        { "falling", CoverNone, Chip::Falling, true, false, Chip::Falling },
        { "returning", CoverNone, Chip::Returning, true, false, Chip::Returning },
        { "selected, off", CoverNone, Chip::Selected, false, true, Chip::Idle },
        { "selected, on", CoverNone, Chip::Selected, true, false, Chip::Selected },
        { "idle, off", CoverNone, Chip::Idle, false, false, Chip::Idle },
    };
    for (const Case& c : cases) {
        auto chip = AtRest(2, 1, 2);
        chip->SetCover(c.cover);
        chip->state = c.state;
        EXPECT_EQ(chip->Select(c.on), c.result) << c.what;
        EXPECT_EQ(chip->state, c.stateAfter) << c.what;
        EXPECT_EQ(chip->IsSelectable(), c.cover == CoverNone && (c.stateAfter == Chip::Idle || c.stateAfter == Chip::Selected))
            << c.what;
    }
}

TEST_F(ChipTest, ColourChipsCopyTheirTwoAnimationsAndSpecialChipsHaveNone)
{
    // Kind 3 looks up its "_r" then its "_b" animation. It keeps separate copies for the active
    // and the resting strip, and shows the resting one until selected.
    Chip colour(shared, 3, 0, 0);
    EXPECT_EQ(g_lookedUp, std::vector<std::string>({ "ChipAnim3_r", "ChipAnim3_b" }));
    ASSERT_NE(colour.animActive, nullptr);
    ASSERT_NE(colour.animBase, nullptr);
    EXPECT_NE(colour.animActive.get(), &g_strip);
    EXPECT_NE(colour.animActive, colour.animBase);
    EXPECT_EQ(colour.animCurrent, colour.animBase.get());
    ASSERT_TRUE(colour.Select(true));
    EXPECT_EQ(colour.animCurrent, colour.animActive.get());

    g_lookedUp.clear();
    // Changing the kind reloads both animations and returns to the resting strip.
    colour.SetKind(12);
    EXPECT_EQ(g_lookedUp, std::vector<std::string>({ "ChipAnim12_r", "ChipAnim12_b" }));
    EXPECT_EQ(colour.animCurrent, colour.animBase.get());

    g_lookedUp.clear();
    // Special kinds look nothing up, draw no animation and ignore covers. Turning a covered chip
    // into one clears its cover.
    Chip bomb(shared, ChipBomb, 0, 0);
    EXPECT_TRUE(g_lookedUp.empty());
    EXPECT_EQ(bomb.animCurrent, nullptr);
    bomb.SetCover(CoverLock);
    EXPECT_EQ(bomb.cover, CoverNone);

    colour.SetCover(CoverIce);
    colour.SetKind(ChipTime);
    EXPECT_EQ(colour.cover, CoverNone);
}

TEST_F(ChipTest, GlintRestartsTheRestingAnimationAfterItsDelay)
{
    auto chip = AtRest(3, 0, 0);
    ASSERT_FALSE(chip->animBase->GetFrames().IsPlaying());
    // The glint waits its delay on the timer, then restarts the resting strip; a zero delay starts
    // it at once.
    chip->StartGlint(0.3f);
    Run(*chip, 0.29f);
    EXPECT_FALSE(chip->animBase->GetFrames().IsPlaying());
    Run(*chip, 0.02f);
    EXPECT_TRUE(chip->animBase->GetFrames().IsPlaying());

    auto now = AtRest(3, 0, 0);
    now->StartGlint(0.0f);
    EXPECT_TRUE(now->animBase->GetFrames().IsPlaying());

    // Only a colour chip at rest glints.
    auto falling = AtRest(3, 0, 0);
    // A falling chip ignores both glint calls, leaving the strip stopped and the timer at 0;
    // debris ignores glints too.
    falling->StartFall(0.0f, 0.0f);
    falling->StartGlint(0.0f);
    falling->StartGlint(0.3f);
    EXPECT_FALSE(falling->animBase->GetFrames().IsPlaying());
    EXPECT_FLOAT_EQ(falling->timer, 0.0f);
    auto debris = AtRest(ChipDebris, 0, 0);
    debris->StartGlint(0.3f);
    EXPECT_FLOAT_EQ(debris->timer, 0.0f);
}

TEST_F(ChipTest, MissingAnimationIsLoggedByTheLookupAndDrawsNothing)
{
    LogLines log;
    // The real lookup returns no strip for an unknown id and logs the id. The chip then has no
    // animations but still selects, breaks and updates.
    shared.findAnimation = &FindChipAnimation;
    Chip chip(shared, 3, 0, 0);
    EXPECT_EQ(chip.animCurrent, nullptr);
    EXPECT_EQ(chip.animActive, nullptr);
    EXPECT_TRUE(log.Holds("ChipAnim3_r"));
    // Without animations the chip still selects, flies and updates.
    EXPECT_TRUE(chip.Select(true));
    chip.Update(0.1f);
    EXPECT_TRUE(chip.Break(true, 0.0f, 0, 0, false));
    chip.Update(0.1f);
}

TEST_F(ChipTest, DebrisCountFollowsTheLiveDebris)
{
    // Only debris chips add to the count, and destroying one takes it off again; dropping a colour
    // chip leaves it unchanged.
    auto first = AtRest(ChipDebris, 0, 0);
    auto second = AtRest(ChipDebris, 1, 0);
    auto colour = AtRest(1, 2, 0);
    EXPECT_EQ(shared.debrisCount, 2);
    second.reset();
    colour.reset();
    EXPECT_EQ(shared.debrisCount, 1);
}

TEST_F(ChipTest, ThrownOutChipFadesAndDiesBelowTheScreen)
{
    auto chip = AtRest(ChipDebris, 2, 0);
    // The scripted float is drawn by ThrowOut.
    random.floats = { 30.0f };
    chip->ThrowOut();
    EXPECT_EQ(chip->state, Chip::ThrownOut);
    EXPECT_FLOAT_EQ(chip->spin, -70.0f);

    float previousAlpha = 1.0f;
    float death = -1.0f;
    // Alpha may only fall while the chip drops, up to the moment it dies.
    for (float t = kFine; t < 3.0f && death < 0.0f; t += kFine) {
        chip->Update(kFine);
        ASSERT_LE(chip->alpha, previousAlpha);
        previousAlpha = chip->alpha;
        if (chip->state == Chip::Dead) {
            death = t;
        }
    }
    // Dead once 540 points below its cell: sqrt(540 / 400) s.
    EXPECT_NEAR(death, std::sqrt(1.35f), 2 * kFine);
    EXPECT_FLOAT_EQ(chip->alpha, 0.0f);
}

TEST_F(ChipTest, HopJumpsInPlaceAndLandsAgain)
{
    auto chip = AtRest(1, 2, 3);
    // The peak matches a launch at 150 points/s against 800 points/s²: 150² / 1600 = 14.06 points.
    // The chip then lands back at (80, 120).
    chip->Hop();
    EXPECT_EQ(chip->state, Chip::Falling);
    float peak = 0.0f;
    for (int frame = 0; frame < 2000 && chip->state == Chip::Falling; ++frame) {
        chip->Update(kFine);
        peak = std::max(peak, chip->offset.y);
    }
    EXPECT_NEAR(peak, 150.0f * 150.0f / 1600.0f, 0.1f);
    EXPECT_EQ(chip->GetPosition(), FPoint(80.0f, 120.0f));
}

TEST_F(ChipTest, CellOfAChipAndChipsOutsideTheGrid)
{
    // Column 10 is accepted, but column 11, column -1 and row 11 all make Create return nullptr.
    // CreateRandom also rejects row -1 and the cell (11, 10).
    EXPECT_EQ(AtRest(1, 3, 7)->GetCell(), Point(3, 7));
    EXPECT_EQ(Chip::Create(shared, 1, 11, 0, -1), nullptr);
    EXPECT_EQ(Chip::Create(shared, 1, -1, 0, 1), nullptr);
    EXPECT_EQ(Chip::Create(shared, 1, 0, 11, 0), nullptr);
    EXPECT_EQ(Chip::CreateRandom(shared, 0, -1, 0), nullptr);
    EXPECT_EQ(Chip::CreateRandom(shared, 11, 10, 2), nullptr);
    // A chip sent outside the grid never reads a column table.
    auto chip = AtRest(1, 10, 0);
    // Column 12 is off the grid; with alpha zeroed the chip still falls and comes to rest within a
    // second.
    chip->MoveTo(12, 0, 0.0f, 0.0f);
    chip->alpha = 0.0f;
    Run(*chip, 1.0f);
    EXPECT_EQ(chip->state, Chip::Idle);
}

} // namespace
