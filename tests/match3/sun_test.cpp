// The sun of the match-3 field: charging by big runs, the full sun, the
// press that releases the killer sun, the choice of its targets and the
// destruction of one target cell.
#include "effects/chip_destroyers.h"
#include "effects/game_effect.h"
#include "effects/sun_effects.h"
#include "engine/core/conversions.h"
#include "gui/timed_action_queue.h"
#include "match3/match3_layout.h"
#include "tests/match3/field_test_support.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace fieldtest;

// A field whose sun gains i / 100 for a run of i chips, halved by the
// level's loss factor, on a player with a statistics row and hints on.
class SunTest : public FieldTest {
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        gameInfo.HintsEnabled() = true;
        gameInfo.StartLevelRow();
        field->sunIncrements.clear();
        for (int i = 0; i < 16; ++i) {
            field->sunIncrements.push_back(static_cast<float>(i) / 100.0f);
        }
        field->bonusLevelLossFactor = 0.5f;
    }

    float SunStat() { return StringToFloat(gameInfo.GetLevelStatValue("Sun")); }

    int Queued(const std::string& name) const
    {
        int count = 0;
        for (const TutorialRequest& request : field->tutorialQueue) {
            count += request.name == name ? 1 : 0;
        }
        return count;
    }

    void Charge(const std::vector<int>& runs)
    {
        for (int run : runs) {
            field->pendingSunRuns.push_back(run);
            field->ChargeSun();
        }
    }

    // The targets of the killer sun that StartKillerSun just added.
    std::vector<Point> Targets() const
    {
        const auto* sun = GameEffectList.empty() ? nullptr : dynamic_cast<const KillerSun*>(GameEffectList.back().get());
        EXPECT_NE(sun, nullptr);
        std::vector<Point> targets;
        if (sun != nullptr) {
            for (const EnergyRay& ray : sun->rays) {
                targets.push_back(Point(ray.column, ray.row));
            }
        }
        return targets;
    }
};

// --- Charging ----------------------------------------------------------------

TEST_F(SunTest, BigRunsChargeTheSunTheirDelayAfterThePass)
{
    struct Case {
        const char* what;
        std::vector<std::string> board;
        float gain;
    };
    const Case cases[] = {
        { "a run of three", { "0 0 0 1", "2 3 2 3" }, 0.0f },
        { "a run of four", { "0 0 0 0", "2 3 2 3" }, 0.04f * 0.5f },
        { "runs of four and five of two kinds in one pass", { "0 0 0 0 3", "1 1 1 1 1" }, (0.04f + 0.05f) * 0.5f },
    };
    for (const Case& c : cases) {
        Board(c.board);
        field->sunEnergy.Reset(0.0f);
        gameInfo.SetLevelStatValue("Sun", "0");
        ASSERT_TRUE(field->FindMatches()) << c.what;
        delayedActions.Update(0.6f);
        EXPECT_FLOAT_EQ(field->sunEnergy.target, 0.0f) << c.what;
        delayedActions.Update(0.07f);
        EXPECT_FLOAT_EQ(field->sunEnergy.target, c.gain) << c.what;
        EXPECT_FLOAT_EQ(SunStat(), c.gain) << c.what;
        EXPECT_TRUE(field->pendingSunRuns.empty()) << c.what;
        delayedActions.Clear();
    }
}

TEST_F(SunTest, TheSunIsHeldAtExactlyOneAndTellsOnceThatItIsFull)
{
    // Two runs of four take 0.95 to 0.99; a run of eight would take it to
    // 1.03.
    field->sunEnergy.Reset(0.95f);
    Charge({ 4, 4 });
    EXPECT_FALSE(field->sunFull);
    EXPECT_EQ(Queued("TutorialFullSun"), 0);
    Charge({ 8 });
    EXPECT_EQ(field->sunEnergy.target, 1.0f);
    EXPECT_TRUE(field->sunFull);
    EXPECT_EQ(Queued("TutorialFullSun"), 1);
    EXPECT_FLOAT_EQ(SunStat(), 0.02f + 0.02f + 0.04f);

    // The full sun and the working sun take nothing more, though each run
    // is used up.
    Charge({ 6 });
    field->sunFull = false;
    field->killerSunRunning = true;
    Charge({ 6 });
    EXPECT_EQ(field->sunEnergy.target, 1.0f);
    EXPECT_EQ(Queued("TutorialFullSun"), 1);
    EXPECT_FLOAT_EQ(SunStat(), 0.02f + 0.02f + 0.04f);
    EXPECT_TRUE(field->pendingSunRuns.empty());
}

TEST_F(SunTest, RunsLongerThanTheTableGainItsLastEntry)
{
    Charge({ 16, 40 });
    EXPECT_FLOAT_EQ(field->sunEnergy.target, 2.0f * 0.15f * 0.5f);
}

TEST_F(SunTest, TheTakeSunTutorialWaitsForTheSecondLevelOfEachCampaign)
{
    struct Case {
        bool second;
        int stage;
        int bonusStage;
        int bonusLevel;
        int queued;
    };
    const Case cases[] = {
        { false, 1, 2, 2, 0 },
        { false, 2, 1, 1, 1 },
        { true, 2, 1, 1, 0 },
        { true, 1, 1, 2, 1 },
        { true, 1, 2, 1, 1 },
    };
    for (const Case& c : cases) {
        field->tutorialQueue.clear();
        field->shared.secondCampaign = c.second;
        Player().stage = c.stage;
        Player().bonusStage = c.bonusStage;
        Player().bonusLevel = c.bonusLevel;
        if (c.stage == 1) {
            ASSERT_EQ(gameInfo.getRound(), 1);
        }
        Charge({ 4 });
        EXPECT_EQ(Queued("TutorialTakeSun"), c.queued) << c.second << c.stage << c.bonusStage << c.bonusLevel;
    }
    ASSERT_FALSE(field->tutorialQueue.empty());
    const TutorialRequest request = field->tutorialQueue.back();
    EXPECT_EQ(request.x, 504.0f);
    EXPECT_EQ(request.y, 84.0f);
    EXPECT_EQ(request.mode, 2);

    // Once the window has shown it, it is not asked for again.
    field->tutorialQueue.clear();
    Player().shownHints.insert("TutorialTakeSun");
    Charge({ 4 });
    EXPECT_TRUE(field->tutorialQueue.empty());
}

// --- The press -----------------------------------------------------------------

TEST_F(SunTest, APressOnTheFullSunAndItsReleaseStartTheKillerSun)
{
    Board(kStillBoard);
    Player().sunEnergy = 1.0f;
    field->sunEnergy.Reset(1.0f);
    const Point sun = Match3Layout::sunPosition;

    // Not full, busy, or 40 points away: the press is not the sun's.
    field->busy = true;
    field->sunFull = true;
    field->MouseDown(sun);
    field->busy = false;
    field->sunFull = false;
    field->MouseDown(sun);
    field->sunFull = true;
    field->MouseDown(sun + Point(40, 0));
    EXPECT_FALSE(field->sunClicked);

    field->MouseDown(sun + Point(30, -26));
    EXPECT_TRUE(field->sunClicked);
    field->timerRunning = false;
    field->chainCount = 3;
    field->MouseUp(sun);
    EXPECT_FALSE(field->sunClicked);
    EXPECT_EQ(Player().sunEnergy, 0.0f);
    EXPECT_EQ(Count(g_samples, "SunStart"), 1);
    EXPECT_TRUE(field->busy);
    EXPECT_TRUE(field->timerRunning);
    EXPECT_EQ(field->chainCount, 0);
    EXPECT_EQ(CountUpperEffects("KillerSun"), 1);
    EXPECT_TRUE(field->killerSunRunning);
    EXPECT_FALSE(field->sunFull);
    // The board has 12 colour chips: every one is a target.
    EXPECT_EQ(Targets().size(), 12u);
}

// --- Targets ----------------------------------------------------------------------

// Columns 4..10 hold 21 colour chips for the random draws; the raw values
// below take the 14 cells of their two lowest rows, column by column, with
// a draw on an empty cell, one on a cell taken already and one whose value
// wraps (32767 mod 11 = 9) between them.
const std::vector<int> kDraws = { 2, 0, 4, 0, 4, 0, 4, 1, 5, 0, 5, 1, 6, 0, 6, 1, 7, 0, 7, 1, 8, 0, 8, 1,
    32767, 0, 9, 1, 10, 0, 10, 1 };

std::vector<Point> DrawnCells()
{
    std::vector<Point> cells;
    for (int column = 4; column <= 10; ++column) {
        cells.push_back(Point(column, 0));
        cells.push_back(Point(column, 1));
    }
    return cells;
}

TEST_F(SunTest, TheKillerSunTakesTheColourChipUnderASpecialChipInEachColumn)
{
    struct Case {
        const char* what;
        // Column 0 from the bottom; "_" is an empty cell.
        std::vector<std::string> column;
        bool second;
        std::vector<float> chances;
        size_t chancesLeft;
        std::vector<int> rows;
    };
    const Case cases[] = {
        { "colour, debris, bonus", { "0", "M", "L" }, false, {}, 0, { 0, 1 } },
        { "bonus, colour", { "B", "1", "_" }, false, {}, 0, {} },
        { "iced colour, money bag, piece", { "2x", "$", "A0" }, false, {}, 0, { 0 } },
        { "colour, empty, time chip", { "3", "_", "T" }, false, {}, 0, { 0 } },
        { "colour, colour, swap chip: the nearer", { "3", "4", "R" }, false, {}, 0, { 1 } },
        { "second campaign, taken", { "0", "L", "1" }, true, { 0.7f }, 0, { 0 } },
        { "second campaign, just missed", { "0", "L", "1" }, true, { 0.5f }, 0, {} },
        { "second campaign, a miss forgets the chip", { "0", "L", "B" }, true, { 0.3f, 0.9f }, 1, {} },
    };
    for (const Case& c : cases) {
        std::vector<std::string> rows;
        for (int row = 2; row >= 0; --row) {
            rows.push_back(c.column[static_cast<size_t>(row)] + " _ _ _ 0 1 2 3 4 0 1");
        }
        Board(rows);
        ClearFieldEffects();
        field->shared.secondCampaign = c.second;
        random.floats.assign(c.chances.begin(), c.chances.end());
        random.raws.assign(kDraws.begin(), kDraws.end());
        field->StartKillerSun();

        std::vector<Point> expected;
        for (int row : c.rows) {
            expected.push_back(Point(0, row));
        }
        for (const Point& cell : DrawnCells()) {
            expected.push_back(cell);
        }
        EXPECT_EQ(Targets(), expected) << c.what;
        EXPECT_EQ(random.floats.size(), c.chancesLeft) << c.what;
        EXPECT_TRUE(random.raws.empty()) << c.what;
    }
}

TEST_F(SunTest, TheKillerSunTakesOnePieceOfDebrisAndNoEmptyingCell)
{
    Board({ "M 0 1 2 3 4 0 1 2 3 4", "1 M 3 4 0 1 2 3 4 0 1" });
    // The first colour chip of the draws is emptying after a run.
    field->cells[2][0].removalDelay = 0.05f;
    random.ints = { 1 };
    random.raws = { 2, 0, 2, 1, 3, 0, 3, 1, 4, 0, 4, 1, 5, 0, 5, 1, 6, 0, 6, 1, 7, 0, 7, 1, 8, 0, 8, 1, 9, 0 };
    field->StartKillerSun();
    const std::vector<Point> targets = Targets();
    // The debris in column 0 comes first in column order, so entry 1 is
    // column 1's.
    EXPECT_EQ(std::count(targets.begin(), targets.end(), Point(1, 0)), 1);
    EXPECT_EQ(std::count(targets.begin(), targets.end(), Point(0, 1)), 0);
    EXPECT_EQ(std::count(targets.begin(), targets.end(), Point(2, 0)), 0);
    EXPECT_EQ(targets.size(), 15u);
    EXPECT_TRUE(random.raws.empty());
}

TEST_F(SunTest, TheKillerSunTakesFourteenRandomColourChipsOrAllThereAre)
{
    // A full board: 14 different colour chips of the generator's draws.
    std::vector<std::string> full(kFieldSize, "0 1 2 3 4 0 1 2 3 4 0");
    Board(full);
    SeedRandom(11);
    field->StartKillerSun();
    std::vector<Point> targets = Targets();
    std::set<int> cells;
    for (const Point& target : targets) {
        cells.insert(target.x * kFieldSize + target.y);
    }
    EXPECT_EQ(targets.size(), 14u);
    EXPECT_EQ(cells.size(), 14u);

    // Eight colour chips, one behind a lock, and a piece of debris: all
    // nine, and no drawing, which could never end.
    ClearFieldEffects();
    Board({ "0 1 2 3 4", "0- 1 L 3 #", "_ _ _ M _" });
    random.raws = { 0 };
    field->StartKillerSun();
    targets = Targets();
    EXPECT_EQ(targets.size(), 9u);
    EXPECT_EQ(random.raws.size(), 1u);
}

// --- Destroying a cell --------------------------------------------------------------

TEST_F(SunTest, ADestroyedCellLosesOneCoverStepOrItsChipWithoutPoints)
{
    struct Case {
        const char* token;
        const char* after;
        // The pieces that fly, and where: none when sample is null.
        const char* sample;
        Point at;
    };
    // The chip is drawn 0.4 right of and 2.6 below its cell.
    const Case cases[] = {
        { "2-", "2", "ChipUnlock", Point(20, 20) },
        { "2+", "2-", "ChipUnlock", Point(20, 20) },
        { "2z", "2", "IceBreak", Point(20, 20) },
        { "2x", "2z", "IceBreak", Point(20, 20) },
        { "2", "_", "", Point(20, 17) },
        { "M", "_", "", Point(20, 17) },
        { "_", "_", nullptr, Point() },
    };
    for (const Case& c : cases) {
        Board({ std::string(c.token) + " 1" });
        const int debris = field->shared.debrisCount;
        field->scoreDisplay.Reset(0.0f);
        ClearFieldEffects();
        Chip* chip = field->ChipAt(0, 0);
        if (chip != nullptr) {
            field->selectedChip = chip;
            chip->offset = FPoint(0.4f, -2.6f);
        }
        field->DestroyCell(0, 0);
        EXPECT_EQ(match3test::TokenOf(*field, 0, 0), c.after) << c.token;
        EXPECT_EQ(field->cells[0][0].removalDelay, 0.0f) << c.token;
        EXPECT_EQ(field->scoreDisplay.target, 0.0f) << c.token;
        EXPECT_EQ(field->shared.debrisCount, debris - (c.token[0] == 'M' ? 1 : 0)) << c.token;
        EXPECT_EQ(field->selectedChip, field->ChipAt(0, 0)) << c.token;
        if (c.sample == nullptr) {
            EXPECT_TRUE(LowerEffectList.empty());
            continue;
        }
        ASSERT_EQ(LowerEffectList.size(), 1u) << c.token;
        const auto* pieces = dynamic_cast<const SquareDestroyerD*>(LowerEffectList[0].get());
        ASSERT_NE(pieces, nullptr) << c.token;
        EXPECT_EQ(Point(pieces->x, pieces->y), c.at) << c.token;
        EXPECT_EQ(pieces->sample, c.sample) << c.token;
        EXPECT_EQ(pieces->time, 0.0f) << c.token;
    }
    // Outside the grid, nothing happens.
    field->DestroyCell(-1, 0);
    field->DestroyCell(0, kFieldSize);
    ClearFieldEffects();
    SquareDestroyerD::ForgetStripTextures();
}

TEST_F(SunTest, TheKillerSunRunsToItsEndAndLeavesTheLockedChipInPlace)
{
    Board({ "0 1 2 3", "2 3 0 1", "2- 1 2 3" });
    field->sunFull = true;
    field->sunEnergy.Reset(1.0f);
    // The board's own chips carry a mark that the refill's new chips lack.
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 3; ++row) {
            field->ChipAt(column, row)->bonusSerial = 77;
        }
    }
    const Chip* locked = field->ChipAt(0, 0);
    field->StartKillerSun();
    ASSERT_EQ(Targets().size(), 12u);
    for (int frame = 0; frame < 600 && !GameEffectList.empty(); ++frame) {
        field->Update(1.0f / 30.0f);
    }
    EXPECT_TRUE(GameEffectList.empty());
    EXPECT_FALSE(field->killerSunRunning);
    EXPECT_FALSE(field->busy);
    EXPECT_EQ(field->ChipAt(0, 0), locked);
    EXPECT_EQ(match3test::TokenOf(*field, 0, 0), "2");
    int left = 0;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 3; ++row) {
            const Chip* chip = field->ChipAt(column, row);
            left += chip != nullptr && chip->bonusSerial == 77 ? 1 : 0;
        }
    }
    EXPECT_EQ(left, 1);
    EXPECT_EQ(field->sunEnergy.target, 0.0f);

    // Empty again: the next big run charges it.
    Charge({ 4 });
    EXPECT_FLOAT_EQ(field->sunEnergy.target, 0.02f);
    ClearFieldEffects();
    SquareDestroyerD::ForgetStripTextures();
}

} // namespace
