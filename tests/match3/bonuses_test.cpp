// The bonuses on the match-3 field: slot presses, carrying and aiming, the
// Flash, the Bomb and Time at work, and the bonuses that fly back into their
// slots, on small boards of the headless field.
#include "effects/chip_destroyers.h"
#include "effects/field_effects.h"
#include "effects/game_effect.h"
#include "gui/message_manager.h"
#include "match3/time_effects.h"
#include "tests/match3/field_test_support.h"
#include "tests/support/log_lines.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using fieldtest::Count;
using fieldtest::g_samples;

// The pieces of destroyed chips waiting in the lower list (bursts of
// broken covers and of chips that vanish in place are left out).
std::vector<const SquareDestroyerD*> ChipPieces()
{
    std::vector<const SquareDestroyerD*> pieces;
    for (const auto& effect : LowerEffectList) {
        const auto* each = dynamic_cast<const SquareDestroyerD*>(effect.get());
        // Pieces whose sample is "IceBreak" or "ChipUnlock" come from broken covers, not destroyed
        // chips, and are skipped.
        if (each != nullptr && each->sample != "IceBreak" && each->sample != "ChipUnlock") {
            pieces.push_back(each);
        }
    }
    return pieces;
}

// Collects the Flash bolts in list order, which the Flash test matches against the order in which
// the chips break.
std::vector<const Flash*> Bolts()
{
    std::vector<const Flash*> bolts;
    for (const auto& effect : LowerEffectList) {
        if (const auto* bolt = dynamic_cast<const Flash*>(effect.get())) {
            bolts.push_back(bolt);
        }
    }
    return bolts;
}

// The centre of a cell in field pixels.
Point CellCentre(const Point& cell)
{
    // For example, cell (2,1) maps to (2 * kCellSize + 20, kCellSize + 20).
    return Point(cell.x * kCellSize + 20, cell.y * kCellSize + 20);
}

// Scans every cell of the grid, so it is true wherever the chip has moved to and false only once
// the chip has left the field.
bool OnField(const Match3& field, const Chip* chip)
{
    for (int c = 0; c < kFieldSize; ++c) {
        for (int r = 0; r < kFieldSize; ++r) {
            if (field.ChipAt(c, r) == chip) {
                return true;
            }
        }
    }
    return false;
}

// Returns the last TimeBonus in GameEffectList, or null if there is none.
const TimeBonus* LastTimeBonus()
{
    const TimeBonus* found = nullptr;
    for (const auto& effect : GameEffectList) {
        if (const auto* bonus = dynamic_cast<const TimeBonus*>(effect.get())) {
            found = bonus;
        }
    }
    return found;
}

class BonusesTest : public fieldtest::FieldTest {
protected:
    void TearDown() override
    {
        // The effect lists, strip textures and message queue are global, so they are cleared
        // before the base teardown to keep each test on its own.
        ClearFieldEffects();
        SquareDestroyerD::ForgetStripTextures();
        Core::MessageManager.Clear();
        FieldTest::TearDown();
    }

    // The centre of a bonus slot on the screen.
    Point SlotPoint(int index) const
    {
        const BonusSlot& slot = field->bonusSlots[index];
        return Point(slot.x + slot.size / 2, slot.y + slot.size / 2);
    }

    // Gives the slot uses, in the slot and in the player's stock.
    void Stock(int index, int count)
    {
        // Sets the slot and the player's stock together, so that using a bonus lowers both from
        // the same start.
        field->bonusSlots[index].count = count;
        gameInfo.setBonusCount(index, count);
    }

    void Press(const Point& p)
    {
        // A press is a down and an up at the same point; the slot and grid handlers react to each
        // half.
        field->MouseDown(p);
        field->MouseUp(p);
    }
};

// --- Flash -------------------------------------------------------------------

// Kind 0 six times, no run anywhere.
const std::vector<std::string> kSixZeros = { "0 1 2 0 1", "2 3 0 2 3", "1 0 1 3 0", "3 2 3 0 2" };

TEST_F(BonusesTest, AFlashStrikesEveryChipOfTheKindInTurnAndRefillsWhenTheLastBoltEnds)
{
    // The first string is the top row, here row 3, so kind 0 sits at (0,3), (3,3), (2,2), (1,1),
    // (4,1) and (3,0).
    Board(kSixZeros);
    // The chips gathered in column order are (1,1) (2,2) (3,0) (3,3) (4,1):
    // the first pick takes the last of them, the others keep their order.
    random.ints = { 4, 0, 0, 0, 0 };
    ASSERT_TRUE(field->UseBonus(BonusFlash, 0, 3));

    // The pressed cell comes first, followed by the picks made from the random values.
    const std::vector<Point> order = { Point(0, 3), Point(4, 1), Point(1, 1), Point(2, 2), Point(3, 0), Point(3, 3) };
    const std::vector<const SquareDestroyerD*> pieces = ChipPieces();
    ASSERT_EQ(pieces.size(), order.size());
    // Every one of the six cells empties at once, while each piece waits: the first for 0.48 s,
    // and each one after it 0.1 s longer.
    for (size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(field->ChipAt(order[i].x, order[i].y), nullptr);
        EXPECT_EQ(pieces[i]->x, order[i].x * kCellSize + 20);
        EXPECT_EQ(pieces[i]->y, order[i].y * kCellSize + 20);
        EXPECT_EQ(pieces[i]->sample, "Boom");
        EXPECT_NEAR(pieces[i]->time, -(0.48f + 0.1f * static_cast<float>(i)), 1e-5f);
    }
    // The last chip breaks at 6 x 0.08 + 5 x 0.1.
    EXPECT_NEAR(pieces.back()->time, -0.98f, 1e-5f);

    const std::vector<const Flash*> bolts = Bolts();
    ASSERT_EQ(bolts.size(), 5u);
    // Bolt i starts after 0.08 * (i + 1) s and runs from chip i to chip i + 1. The first bolt
    // starts at 0.08 and lasts 5 * 0.08 + 0.1 = 0.5 s, so it ends at 0.58, just as piece 1 breaks
    // (0.48 + 0.1).
    for (size_t i = 0; i < bolts.size(); ++i) {
        SCOPED_TRACE(i);
        const float step = static_cast<float>(i + 1);
        EXPECT_EQ(Point(bolts[i]->fromX, bolts[i]->fromY), CellCentre(order[i]));
        EXPECT_EQ(Point(bolts[i]->toX, bolts[i]->toY), CellCentre(order[i + 1]));
        EXPECT_NEAR(bolts[i]->time, -0.08f * step, 1e-5f);
        // Each bolt shines until the chip at its end breaks.
        EXPECT_NEAR(bolts[i]->duration, (6.0f - step) * 0.08f + step * 0.1f, 1e-5f);
    }
    // flashCount counts the bolts still running; the score target is still 0 when the bonus is
    // used.
    EXPECT_EQ(field->flashCount, 5);
    EXPECT_EQ(Count(g_samples, "FlashStart"), 1);
    EXPECT_EQ(Count(g_samples, "Flash"), 1);
    EXPECT_TRUE(field->busy);
    EXPECT_TRUE(field->timerRunning);
    EXPECT_EQ(field->scoreDisplay.target, 0.0f);

    // Nothing falls while the bolts run; the last one frees the field.
    Run(0.9f);
    // At 0.9 s the last bolt, which ends at 0.98 s, still holds the field, and the target's cell
    // stays empty.
    EXPECT_TRUE(field->busy);
    EXPECT_EQ(field->ChipAt(0, 3), nullptr);
    // 0.3 s more brings the time to 1.2 s, past the last bolt, so the field is freed, flashCount
    // falls to zero and every struck cell is filled again.
    Run(0.3f);
    EXPECT_FALSE(field->busy);
    EXPECT_EQ(field->flashCount, 0);
    for (const Point& cell : order) {
        EXPECT_NE(field->ChipAt(cell.x, cell.y), nullptr);
    }
}

TEST_F(BonusesTest, AFlashOnALockedChipBreaksTheLockWhenItsTurnComesAndLeavesTheChip)
{
    // Kind 1 is at (0,2), locked, and at (2,1) and (1,0).
    Board({ "1- 0 2", "0 2 1", "2 1 0" });
    Chip* locked = field->ChipAt(0, 2);
    ASSERT_TRUE(field->UseBonus(BonusFlash, 0, 2));
    // Three chips: the target's turn comes after 3 x 0.08 s.
    EXPECT_EQ(field->ChipAt(0, 2), locked);
    // The locked target is not marked matched, while the other two chips of its kind leave their
    // cells at once.
    EXPECT_FALSE(locked->matched);
    EXPECT_EQ(field->ChipAt(2, 1), nullptr);
    EXPECT_EQ(field->ChipAt(1, 0), nullptr);
    EXPECT_EQ(ChipPieces().size(), 2u);
    // After 0.2 s, which is before its 0.24 s turn, the lock still holds; after 0.3 s it is gone
    // and the chip stays in place.
    Run(0.2f);
    EXPECT_EQ(locked->cover, CoverLock);
    Run(0.1f);
    EXPECT_EQ(locked->cover, CoverNone);
    EXPECT_EQ(field->ChipAt(0, 2), locked);
}

TEST_F(BonusesTest, AFlashOnALoneChipLeavesTheFieldFreeAndRefilled)
{
    // Kind 4 appears only at (0,2), so there is no other chip to strike.
    Board({ "4 1 2", "0 2 1", "2 1 0" });
    ASSERT_TRUE(field->UseBonus(BonusFlash, 0, 2));
    EXPECT_FALSE(field->busy);
    EXPECT_TRUE(Bolts().empty());
    EXPECT_EQ(ChipPieces().size(), 1u);
    // With no bolts the field is not held: the emptied cell is filled at once by a falling chip.
    ASSERT_NE(field->ChipAt(0, 2), nullptr);
    EXPECT_EQ(field->ChipAt(0, 2)->state, Chip::Falling);
}

TEST_F(BonusesTest, AFlashNeedsAColourChipAndAQuietField)
{
    // M is debris at (0,2), L is a bonus chip at (1,2), and _ is the empty cell (1,1).
    Board({ "M L 2", "0 _ 1", "2 1 0" });
    struct Case {
        const char* what;
        Point cell;
        bool busy;
    };
    const Case cases[] = {
        { "debris", Point(0, 2), false },
        { "a bonus chip", Point(1, 2), false },
        { "an empty cell", Point(1, 1), false },
        { "outside the grid", Point(-1, 0), false },
        { "outside the field", Point(5, 0), false },
        { "a busy field", Point(0, 0), true },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // The last case aims at a plain colour chip and is refused only because the field is busy.
        field->busy = each.busy;
        EXPECT_FALSE(field->UseBonus(BonusFlash, each.cell.x, each.cell.y));
        // A refused Flash leaves no effect, no sound and the same busy flag.
        EXPECT_TRUE(LowerEffectList.empty());
        EXPECT_TRUE(g_samples.empty());
        EXPECT_EQ(field->busy, each.busy);
    }
    EXPECT_NE(field->ChipAt(0, 0), nullptr);
}

// --- Bomb --------------------------------------------------------------------

TEST_F(BonusesTest, ABombInTheCornerDestroysOnlyTheDiamondInsideTheGrid)
{
    Board({ "3 4 0 1 2", "1 2 3 4 0", "4 0 1 2 3", "2 3 4 0 1", "0 1 2 3 4" });
    Chip* outside = field->ChipAt(3, 0);
    Chip* beyond = field->ChipAt(1, 2);
    const int scoreBefore = gameInfo.getScore();
    // Around the corner (0,0), only six cells of the radius-two diamond are inside the grid.
    ASSERT_TRUE(field->UseBonus(BonusBomb, 0, 0));

    std::vector<Point> hit;
    for (const SquareDestroyerD* pieces : ChipPieces()) {
        // Bomb pieces have no sample and no delay: every chip breaks at once.
        EXPECT_EQ(pieces->sample, "");
        EXPECT_FLOAT_EQ(pieces->time, 0.0f);
        // Dividing by kCellSize drops the centre offset and gives back the piece's cell.
        hit.push_back(Point(pieces->x / kCellSize, pieces->y / kCellSize));
    }
    const std::vector<Point> diamond = { Point(0, 0), Point(0, 1), Point(0, 2), Point(1, 0), Point(1, 1), Point(2, 0) };
    EXPECT_EQ(hit, diamond);
    // The chips beyond the diamond stay; those above the holes drop into them.
    EXPECT_EQ(field->ChipAt(3, 0), outside);
    EXPECT_EQ(outside->state, Chip::Idle);
    EXPECT_EQ(field->ChipAt(1, 0), beyond);
    EXPECT_EQ(beyond->state, Chip::Falling);
    EXPECT_EQ(Count(g_samples, "Bomb"), 1);
    EXPECT_TRUE(field->timerRunning);
    // Using the bomb changes neither the score nor its displayed target.
    EXPECT_EQ(gameInfo.getScore(), scoreBefore);
    EXPECT_EQ(field->scoreDisplay.target, 0.0f);
}

TEST_F(BonusesTest, ABombBreaksOneCoverStepAndSparesSpecialChips)
{
    // Around (2,1), itself double-locked: a double-iced chip, a Flash chip,
    // a money bag, an artefact piece and debris; an iced chip above the
    // double ice.
    Board({ "0 1 2 3 4", "1 2z 3 4 0", "3 0x L 1 2", "2 $ 0+ A0 3", "4 1 M 2 0" });
    Chip* doubleIced = field->ChipAt(1, 2);
    Chip* iceAbove = field->ChipAt(1, 3);
    Chip* doubleLocked = field->ChipAt(2, 1);
    Chip* overHole = field->ChipAt(3, 3);
    const std::vector<Chip*> spared = { field->ChipAt(2, 2), field->ChipAt(1, 1), field->ChipAt(3, 1) };
    // Within the grid the diamond around (2,1) holds 12 cells. The six colour chips there with no
    // cover, plus the debris at (2,0), break, which makes 7 pieces.
    ASSERT_TRUE(field->UseBonus(BonusBomb, 2, 1));

    // The debris and the six colour chips without a cover went.
    EXPECT_EQ(ChipPieces().size(), 7u);
    // The only debris on the board was inside the diamond, so the count drops to zero.
    EXPECT_EQ(field->shared.debrisCount, 0);
    // Each cover loses one step: double ice becomes ice, and the double lock becomes a lock.
    EXPECT_EQ(doubleIced->cover, CoverIce);
    EXPECT_EQ(doubleLocked->cover, CoverLock);
    EXPECT_TRUE(OnField(*field, doubleLocked));
    for (Chip* chip : spared) {
        EXPECT_TRUE(OnField(*field, chip));
    }
    // Ice holds its chip and everything above it; the rest hop into the
    // holes.
    EXPECT_EQ(field->ChipAt(1, 2), doubleIced);
    EXPECT_EQ(doubleIced->state, Chip::Idle);
    EXPECT_EQ(field->ChipAt(1, 3), iceAbove);
    EXPECT_EQ(iceAbove->state, Chip::Idle);
    // (3,3) drops into the hole at (3,2), and the double-locked chip drops into the debris hole at
    // (2,0).
    EXPECT_EQ(overHole->state, Chip::Falling);
    EXPECT_EQ(doubleLocked->state, Chip::Falling);
}

TEST_F(BonusesTest, ABombNeedsAPlayableCell)
{
    // # at (2,1) is not a playable cell; x 4 lies beyond the three columns and -1 before them.
    Board({ "0 1 #", "1 2 0" });
    EXPECT_FALSE(field->UseBonus(BonusBomb, 2, 1));
    EXPECT_FALSE(field->UseBonus(BonusBomb, 4, 0));
    EXPECT_FALSE(field->UseBonus(BonusBomb, -1, 0));
    EXPECT_TRUE(LowerEffectList.empty());
    EXPECT_EQ(Count(g_samples, "Bomb"), 0);
    // After the three refusals the chip at (1,1) is still there.
    EXPECT_NE(field->ChipAt(1, 1), nullptr);
}

// --- Swaper ------------------------------------------------------------------

TEST_F(BonusesTest, TheSwaperExchangesTwoChipsAnywhereOnTheField)
{
    // A move is left after the exchange, so no reshuffle follows it.
    Board({ "0 1 2 3", "2 3 0 1", "1 2 4 0", "4 4 1 2" });
    Stock(BonusSwaper, 1);
    Chip* corner = field->ChipAt(0, 3);
    // The press on the Swaper slot only picks the bonus up; the two chip picks that follow use it.
    field->MouseDown(SlotPoint(BonusSwaper));
    field->MouseUp(SlotPoint(BonusSwaper));

    // The first pick selects its chip; the bonus stays carried.
    field->MouseMove(At(0, 3));
    field->MouseDown(At(0, 3));
    field->MouseUp(At(0, 3));
    EXPECT_EQ(field->swaperFirstCell, Point(0, 3));
    EXPECT_EQ(field->selectedChip, corner);
    EXPECT_EQ(corner->state, Chip::Selected);
    EXPECT_TRUE(field->carryingBonus);
    EXPECT_EQ(field->bonusSlots[BonusSwaper].count, 1);

    field->MouseMove(At(3, 0));
    field->MouseDown(At(3, 0));
    field->MouseUp(At(3, 0));
    EXPECT_EQ(field->selectedChip, nullptr);
    // Each chip gets its own mover, so two swaps are pending; the slot and the stock lose their
    // use only at this second pick.
    EXPECT_EQ(field->pendingSwaps, 2);
    EXPECT_EQ(fieldtest::CountUpperEffects("SwapBonusSquareMover"), 2);
    EXPECT_TRUE(field->busy);
    EXPECT_TRUE(field->timerRunning);
    EXPECT_EQ(field->swaperFirstCell, Point(-1, -1));
    EXPECT_FALSE(field->carryingBonus);
    EXPECT_EQ(field->bonusSlots[BonusSwaper].count, 0);
    EXPECT_EQ(gameInfo.getBonusCount(BonusSwaper), 0);
    EXPECT_EQ(Count(g_samples, "ChipWrongMove"), 0);

    // Once the movers finish, the field is free, and the kinds at (0,3) and (3,0) have traded
    // places: 0 and 2.
    Run(3.0f);
    EXPECT_FALSE(field->busy);
    EXPECT_EQ(field->pendingSwaps, 0);
    ASSERT_NE(field->ChipAt(0, 3), nullptr);
    ASSERT_NE(field->ChipAt(3, 0), nullptr);
    EXPECT_EQ(field->ChipAt(0, 3)->kind, 2);
    EXPECT_EQ(field->ChipAt(3, 0)->kind, 0);
}

TEST_F(BonusesTest, TheSwaperRefusesWrongPicksAndCancelsOnTheSameCell)
{
    struct Case {
        const char* what;
        Point first;
        Point second; // (-1, -1): the first pick alone
        bool firstTaken;
    };
    // Kinds: (0,1) 0, (1,1) 1 locked, (2,1) debris, (0,0) 0, (1,0) 2 iced,
    // (2,0) 3, (3,0) the Time chip.
    const Case cases[] = {
        { "debris first", Point(2, 1), Point(-1, -1), false },
        { "a locked chip first", Point(1, 1), Point(-1, -1), false },
        { "a bonus chip first", Point(3, 0), Point(-1, -1), false },
        { "an empty cell first", Point(3, 1), Point(-1, -1), false },
        { "the same kind second", Point(0, 1), Point(0, 0), true },
        { "an iced chip second", Point(0, 1), Point(1, 0), true },
        { "debris second", Point(0, 1), Point(2, 1), true },
    };
    // The board is rebuilt and the first pick cleared for every case, so no case inherits
    // another's pick.
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        Board({ "0 1- M _", "0 2z 3 T" });
        g_samples.clear();
        field->swaperFirstCell = Point(-1, -1);
        // The first pick never completes a swap, so UseBonus reports false even when the pick is
        // kept.
        EXPECT_FALSE(field->UseBonus(BonusSwaper, each.first.x, each.first.y));
        EXPECT_EQ(field->swaperFirstCell, each.firstTaken ? each.first : Point(-1, -1));
        if (each.second != Point(-1, -1)) {
            EXPECT_FALSE(field->UseBonus(BonusSwaper, each.second.x, each.second.y));
            // A refused second pick keeps the first one, so another cell can still be tried.
            EXPECT_EQ(field->swaperFirstCell, each.first);
        }
        // Every case ends with exactly one wrong-move sound: either the first pick was refused, or
        // it was taken quietly and the second was refused.
        EXPECT_EQ(Count(g_samples, "ChipWrongMove"), 1);
        EXPECT_EQ(field->pendingSwaps, 0);
        EXPECT_FALSE(field->busy);
        EXPECT_TRUE(GameEffectList.empty());
    }

    // The same cell again cancels the pick quietly.
    Board({ "0 1 2", "2 0 1" });
    g_samples.clear();
    field->swaperFirstCell = Point(-1, -1);
    // The first call picks (1,1); the second call on the same cell clears the pick without a
    // sound.
    EXPECT_FALSE(field->UseBonus(BonusSwaper, 1, 1));
    EXPECT_FALSE(field->UseBonus(BonusSwaper, 1, 1));
    EXPECT_EQ(field->swaperFirstCell, Point(-1, -1));
    EXPECT_TRUE(g_samples.empty());
}

TEST_F(BonusesTest, TheSwapersFirstChipTakenByACascadeRefusesTheSecondPick)
{
    Board({ "0 1 2", "2 0 1" });
    ASSERT_FALSE(field->UseBonus(BonusSwaper, 0, 1));
    // A run elsewhere took the first chip away.
    field->selectedChip = nullptr;
    field->cells[0][1].chip.reset();
    // With its first chip gone, the second pick is refused with the wrong-move sound, and the chip
    // at (2,1) is left alone.
    EXPECT_FALSE(field->UseBonus(BonusSwaper, 2, 1));
    EXPECT_EQ(Count(g_samples, "ChipWrongMove"), 1);
    EXPECT_FALSE(field->busy);
    EXPECT_TRUE(GameEffectList.empty());
    EXPECT_NE(field->ChipAt(2, 1), nullptr);
}

TEST_F(BonusesTest, ABombAfterASwaperPickLeavesNoSelectionBehind)
{
    Board({ "0 1 2 3", "2 3 0 1", "1 2 3 4" });
    Stock(BonusSwaper, 1);
    Stock(BonusBomb, 1);
    Press(SlotPoint(BonusSwaper));
    field->MouseMove(At(1, 1));
    Press(At(1, 1));
    ASSERT_EQ(field->selectedChip, field->ChipAt(1, 1));

    // Taking the bomb lets the picked chip go; the bomb then destroys it.
    Press(SlotPoint(BonusBomb));
    // Taking another bonus clears the Swaper's selected chip, so the bomb finds no selection to
    // leave behind.
    EXPECT_EQ(field->selectedChip, nullptr);
    EXPECT_EQ(field->carriedBonus, BonusBomb);
    field->MouseMove(At(1, 1));
    Press(At(1, 1));
    EXPECT_EQ(Count(g_samples, "Bomb"), 1);
    EXPECT_EQ(field->selectedChip, nullptr);
    // The field goes on with its frames and presses.
    Run(1.0f);
    Press(At(2, 2));
    Run(0.5f);
    // No swap was completed, so the Swaper keeps its use; the bomb's use is spent.
    EXPECT_EQ(field->bonusSlots[BonusSwaper].count, 1);
    EXPECT_EQ(field->bonusSlots[BonusBomb].count, 0);
}

// --- Time --------------------------------------------------------------------

TEST_F(BonusesTest, TimeAddsItsShareOfTheLevelsTimeAtOnce)
{
    struct Case {
        const char* what;
        bool second;
        float timeToLevel;
        float added;
    };
    const Case cases[] = {
        { "main campaign", false, 60.0f, 18.0f },
        { "second campaign, raised to 20 s", true, 60.0f, 20.0f },
        { "second campaign, a fifth", true, 150.0f, 30.0f },
    };
    // In the second campaign a fifth of timeToLevel is added, with at least 20 s: 60 / 5 = 12 is
    // raised to 20, and 150 / 5 = 30. The main campaign's case adds 18 s to 60.
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        Board(fieldtest::kStillBoard);
        field->shared.secondCampaign = each.second;
        Player().currentGameType = each.second ? "BonusMatch3" : "Match3";
        field->timeToLevel = each.timeToLevel;
        // The effect copies the timer target of 5 s at the moment it is created.
        field->levelTimer.Reset(0.0f);
        field->levelTimer.SetTarget(5.0f);
        field->timeBonusRunning = false;
        field->bonusSlots[BonusTime].count = 2;
        gameInfo.setBonusCount(BonusTime, 2);
        gameInfo.setBonusQirCount(BonusTime, 2);
        GameEffectList.clear();
        g_samples.clear();

        // Time is used on the press over its slot itself, with no carry and no release over the
        // grid.
        EXPECT_TRUE(field->MouseDown(SlotPoint(BonusTime)));
        const TimeBonus* bonus = LastTimeBonus();
        ASSERT_NE(bonus, nullptr);
        EXPECT_FLOAT_EQ(bonus->seconds, each.added);
        EXPECT_FLOAT_EQ(bonus->shownTarget, 5.0f);
        EXPECT_TRUE(field->timeBonusRunning);
        EXPECT_EQ(Count(g_samples, "TimeBonus"), 1);
        EXPECT_EQ(Count(g_samples, "TakeBonus"), 1);
        // Time is never carried, and its use is taken from the right stock.
        EXPECT_FALSE(field->carryingBonus);
        EXPECT_EQ(field->carriedBonus, -1);
        EXPECT_EQ(field->bonusSlots[BonusTime].count, 1);
        // The main campaign lowers bonusCount, and the second campaign lowers the other stock
        // instead.
        EXPECT_EQ(gameInfo.getBonusCount(BonusTime), each.second ? 2 : 1);
        EXPECT_EQ(gameInfo.getBonusQirCount(BonusTime), each.second ? 1 : 2);

        // A second press while it runs is neither used nor consumed.
        field->MouseUp(SlotPoint(BonusTime));
        // While the first TimeBonus runs, the press is still taken but adds no effect and spends
        // nothing.
        EXPECT_TRUE(field->MouseDown(SlotPoint(BonusTime)));
        EXPECT_EQ(fieldtest::CountUpperEffects("TimeBonus"), 1);
        EXPECT_EQ(field->bonusSlots[BonusTime].count, 1);
        EXPECT_EQ(Count(g_samples, "TimeBonus"), 1);
        field->MouseUp(SlotPoint(BonusTime));
    }
}

TEST_F(BonusesTest, TimeInTheSecondCampaignStopsTheReceiveGlowOnceTheTimerIsSafe)
{
    Board(fieldtest::kStillBoard);
    field->shared.secondCampaign = true;
    field->timeToLevel = 200.0f;
    struct Case {
        float target;
        float glowAfter;
    };
    // 40 s are added; the glow stops when the target reaches 30 s.
    const Case cases[] = { { 0.0f, -1.0f }, { -15.0f, 0.5f } };
    // 200 / 5 = 40 s are added: from 0 the target reaches 40, over 30, so the glow stops at -1;
    // from -15 it reaches only 25, so the glow stays at 0.5.
    for (const Case& each : cases) {
        SCOPED_TRACE(each.target);
        field->receiveFlashTime = 0.5f;
        field->levelTimer.target = each.target;
        field->busy = false;
        EXPECT_FALSE(field->UseBonus(BonusTime, -1, -1));
        EXPECT_FLOAT_EQ(field->receiveFlashTime, each.glowAfter);
    }
}

// --- Slots, carrying and aiming ---------------------------------------------

TEST_F(BonusesTest, PressingSlotsTakesDropsAndExchangesTheCarriedBonus)
{
    Board(fieldtest::kStillBoard);
    Stock(BonusFlash, 1);
    Stock(BonusBomb, 2);
    // A press inside the grid selects a chip, which taking a bonus must clear.
    field->MouseDown(field->fieldOrigin + Point(20, 20));
    ASSERT_NE(field->selectedChip, nullptr);

    EXPECT_TRUE(field->MouseDown(SlotPoint(BonusFlash)));
    EXPECT_EQ(field->selectedChip, nullptr);
    EXPECT_TRUE(field->carryingBonus);
    EXPECT_EQ(field->carriedBonus, BonusFlash);
    // Highlight 2 marks the slot being carried, and taking the bonus restarts the slot flash at 0.
    EXPECT_EQ(field->bonusSlots[BonusFlash].highlight, 2);
    EXPECT_FLOAT_EQ(field->slotFlashTime, 0.0f);
    EXPECT_EQ(Count(g_samples, "TakeBonus"), 1);
    field->MouseUp(SlotPoint(BonusFlash));
    // Still carried: the release was not over the grid.
    EXPECT_TRUE(field->carryingBonus);

    // Another slot: the Flash goes back, the Bomb is taken.
    EXPECT_TRUE(field->MouseDown(SlotPoint(BonusBomb)));
    EXPECT_EQ(field->carriedBonus, BonusBomb);
    EXPECT_EQ(field->bonusSlots[BonusFlash].highlight, 0);
    EXPECT_EQ(field->bonusSlots[BonusBomb].highlight, 2);
    field->MouseUp(SlotPoint(BonusBomb));

    // The carried bonus's own slot: dropped back.
    field->MouseDown(SlotPoint(BonusBomb));
    EXPECT_EQ(Count(g_samples, "DropBonus"), 1);
    EXPECT_FALSE(field->carryingBonus);
    EXPECT_EQ(field->carriedBonus, -1);
    EXPECT_EQ(field->bonusSlots[BonusBomb].highlight, 0);
    field->MouseUp(SlotPoint(BonusBomb));
    // Nothing was used.
    EXPECT_EQ(field->bonusSlots[BonusFlash].count, 1);
    EXPECT_EQ(field->bonusSlots[BonusBomb].count, 2);
    EXPECT_EQ(gameInfo.getBonusCount(BonusBomb), 2);
}

TEST_F(BonusesTest, AnEmptySlotOffersTheStoreOnlyInTheSecondCampaign)
{
    Board(fieldtest::kStillBoard);
    Stock(BonusSwaper, 0);
    for (const bool second : { false, true }) {
        SCOPED_TRACE(second);
        Core::MessageManager.Clear();
        field->shared.secondCampaign = second;
        field->MouseDown(SlotPoint(BonusSwaper));
        EXPECT_FALSE(field->carryingBonus);
        EXPECT_EQ(field->bonusSlots[BonusSwaper].highlight, 0);
        bool offered = false;
        // Drains the whole message queue, looking for an "AddBonus" press among everything posted.
        while (!Core::MessageManager.IsEmpty()) {
            offered = offered || Core::MessageManager.TakeNewest().is("AddBonus", "press");
        }
        EXPECT_EQ(offered, second);
        field->MouseUp(SlotPoint(BonusSwaper));
    }
}

TEST_F(BonusesTest, ACarriedBombMarksItsDiamondAndIsUsedWhereItIsReleased)
{
    Board({ "0 1 2 3 4", "1 2 3 4 0", "3 4 0 1 2", "2 3 4 0 1", "4 0 1 2 3" });
    Stock(BonusBomb, 1);
    field->MouseDown(SlotPoint(BonusBomb));
    field->MouseUp(SlotPoint(BonusBomb));

    // The 5-pixel offset keeps the pointer inside cell (2,2).
    field->MouseMove(field->fieldOrigin + Point(2 * kCellSize + 5, 2 * kCellSize + 5));
    EXPECT_EQ(field->bonusTarget, Point(2, 2));
    int aimed = 0;
    for (int c = 0; c < 5; ++c) {
        for (int r = 0; r < 5; ++r) {
            // Marked cells are those within Manhattan distance 2 of (2,2): 1 + 3 + 5 + 3 + 1 = 13
            // on this 5 by 5 board.
            const bool inside = std::abs(c - 2) + std::abs(r - 2) <= 2;
            EXPECT_EQ(field->ChipAt(c, r)->aimed, inside) << c << "," << r;
            aimed += inside ? 1 : 0;
        }
    }
    EXPECT_EQ(aimed, 13);
    // Off the grid: nothing is marked.
    field->MouseMove(Point(20, 300));
    EXPECT_FALSE(field->ChipAt(2, 2)->aimed);

    // This point lies in cell (1,0), where the bomb is released.
    const Point cell = field->fieldOrigin + Point(kCellSize + 5, 5);
    field->MouseMove(cell);
    field->MouseDown(cell);
    field->MouseUp(cell);
    EXPECT_EQ(Count(g_samples, "Bomb"), 1);
    EXPECT_FALSE(field->carryingBonus);
    EXPECT_EQ(field->carriedBonus, -1);
    EXPECT_EQ(field->bonusSlots[BonusBomb].count, 0);
    EXPECT_EQ(gameInfo.getBonusCount(BonusBomb), 0);
    // After the bomb is used, none of the chips left on the field is marked.
    for (int c = 0; c < 5; ++c) {
        for (int r = 0; r < 5; ++r) {
            if (field->ChipAt(c, r) != nullptr) {
                EXPECT_FALSE(field->ChipAt(c, r)->aimed);
            }
        }
    }
}

TEST_F(BonusesTest, ACarriedFlashMarksItsKindStaysOnARefusedCellAndGoesBackOffTheGrid)
{
    // Kind 0 is at (0,2), (2,1) and (1,0); (1,1) holds kind 2 and is not marked.
    Board({ "0 M 2", "1 2 0", "2 0 1" });
    Stock(BonusFlash, 1);
    field->MouseDown(SlotPoint(BonusFlash));
    field->MouseUp(SlotPoint(BonusFlash));
    field->MouseMove(At(0, 2));
    EXPECT_TRUE(field->ChipAt(0, 2)->aimed);
    EXPECT_TRUE(field->ChipAt(2, 1)->aimed);
    EXPECT_TRUE(field->ChipAt(1, 0)->aimed);
    EXPECT_FALSE(field->ChipAt(1, 1)->aimed);

    // Released over debris: refused, still carried.
    field->MouseMove(At(1, 2));
    field->MouseDown(At(1, 2));
    field->MouseUp(At(1, 2));
    EXPECT_TRUE(field->carryingBonus);
    EXPECT_EQ(field->bonusSlots[BonusFlash].count, 1);
    EXPECT_TRUE(LowerEffectList.empty());

    // A press off the grid puts it back.
    field->MouseMove(At(0, 2));
    // A press off the grid drops the carried bonus back, clears its marks and spends nothing.
    field->MouseDown(Point(20, 300));
    EXPECT_FALSE(field->carryingBonus);
    EXPECT_EQ(field->carriedBonus, -1);
    EXPECT_EQ(field->bonusSlots[BonusFlash].highlight, 0);
    EXPECT_FALSE(field->ChipAt(0, 2)->aimed);
    field->MouseUp(Point(20, 300));
    EXPECT_EQ(field->bonusSlots[BonusFlash].count, 1);
    EXPECT_EQ(gameInfo.getBonusCount(BonusFlash), 1);
}

TEST_F(BonusesTest, TakingASlotsBonusLowersTheStockOfTheRunningCampaign)
{
    struct Case {
        const char* gameType;
        bool second;
        int main;
        int qir;
        int qirBefore;
    };
    // Slot and stocks start at 3, the before-stage stock at 3.
    const Case cases[] = {
        { "Match3", false, 2, 3, 3 },
        { "BonusMatch3", true, 3, 2, 2 },
        // The level list plays second-campaign levels: their stock is
        // lowered, never the main campaign's.
        { "LevelList", true, 3, 2, 3 },
    };
    // The slot always goes from 3 to 2. Match3 lowers only the main stock, BonusMatch3 lowers both
    // second-campaign stocks, and LevelList lowers only the stock that is not kept before the
    // stage.
    for (const Case& each : cases) {
        SCOPED_TRACE(each.gameType);
        Player().currentGameType = each.gameType;
        field->shared.secondCampaign = each.second;
        gameInfo.setBonusCount(BonusBomb, 3);
        gameInfo.setBonusQirCount(BonusBomb, 3);
        gameInfo.setBonusQirBeforeStageCount(BonusBomb, 3);
        field->bonusSlots[BonusBomb].count = 3;
        field->TakeSlotBonus(field->bonusSlots[BonusBomb]);
        EXPECT_EQ(field->bonusSlots[BonusBomb].count, 2);
        EXPECT_EQ(gameInfo.getBonusCount(BonusBomb), each.main);
        EXPECT_EQ(gameInfo.getBonusQirCount(BonusBomb), each.qir);
        EXPECT_EQ(gameInfo.getBonusQirBeforeStageCount(BonusBomb), each.qirBefore);
    }
    // An empty slot stays empty.
    Player().currentGameType = "Match3";
    field->shared.secondCampaign = false;
    field->bonusSlots[BonusBomb].count = 0;
    field->TakeSlotBonus(field->bonusSlots[BonusBomb]);
    EXPECT_EQ(field->bonusSlots[BonusBomb].count, 0);
    EXPECT_EQ(gameInfo.getBonusCount(BonusBomb), 0);
}

// --- Bonuses that arrive -----------------------------------------------------

TEST_F(BonusesTest, AnArrivedBonusFillsItsSlotAndShowsItsTutorialOnce)
{
    Board(fieldtest::kStillBoard);
    gameInfo.HintsEnabled() = true;
    field->bonusSlots[BonusBomb].count = 0;
    // An arrival moves one bonus from in flight into the slot: from 2 in flight and 0 held to 1
    // and 1.
    field->bonusSlots[BonusBomb].inFlight = 2;
    field->ReceiveBonus(BonusBomb);
    EXPECT_EQ(field->bonusSlots[BonusBomb].count, 1);
    EXPECT_EQ(field->bonusSlots[BonusBomb].inFlight, 1);
    // With hints on and this hint not yet shown, one request is queued at (308, 50) in mode 0.
    ASSERT_EQ(field->tutorialQueue.size(), 1u);
    const TutorialRequest& request = field->tutorialQueue.front();
    EXPECT_EQ(request.name, "TutorialTakeBomb");
    EXPECT_FLOAT_EQ(request.x, 308.0f);
    EXPECT_FLOAT_EQ(request.y, 50.0f);
    EXPECT_EQ(request.mode, 0);

    // Once shown, later bombs bring no tutorial.
    field->tutorialQueue.clear();
    // Marking the hint as shown in the player's shownHints stops later requests; the second bomb
    // takes the last one out of flight.
    Player().shownHints.insert("TutorialTakeBomb");
    field->ReceiveBonus(BonusBomb);
    EXPECT_EQ(field->bonusSlots[BonusBomb].count, 2);
    EXPECT_EQ(field->bonusSlots[BonusBomb].inFlight, 0);
    EXPECT_TRUE(field->tutorialQueue.empty());

    // Each bonus has its own text and arrow; the money bag fills no slot
    // and shows nothing.
    const std::pair<int, TutorialRequest> others[] = {
        { BonusFlash, { "TutorialTakeLight", 402.0f, 50.0f, 0 } },
        { BonusSwaper, { "TutorialTakeSwaper", 666.0f, 50.0f, 0 } },
        { BonusTime, { "TutorialTakeTimeBonus", 572.0f, 50.0f, 0 } },
    };
    // Each request is appended at the back of the queue; x differs per bonus, while y is 50 for
    // all of them.
    for (const auto& each : others) {
        field->ReceiveBonus(each.first);
        ASSERT_FALSE(field->tutorialQueue.empty());
        EXPECT_EQ(field->tutorialQueue.back().name, each.second.name);
        EXPECT_FLOAT_EQ(field->tutorialQueue.back().x, each.second.x);
    }
    field->tutorialQueue.clear();
    field->ReceiveBonus(kBonusMoneyBag);
    EXPECT_TRUE(field->tutorialQueue.empty());
}

TEST_F(BonusesTest, AnArrivedTimeRestartsTheGlowOfItsEmptySlot)
{
    struct Case {
        int count;
        float glowBefore;
        float glowAfter;
    };
    // An empty slot with a glow of 0.7 restarts it at 0; a slot that already holds one keeps 0.7;
    // a stopped glow of -1 stays stopped. Each arrival adds exactly one.
    const Case cases[] = { { 0, 0.7f, 0.0f }, { 1, 0.7f, 0.7f }, { 0, -1.0f, -1.0f } };
    for (const Case& each : cases) {
        field->bonusSlots[BonusTime].count = each.count;
        field->receiveFlashTime = each.glowBefore;
        field->ReceiveBonus(BonusTime);
        EXPECT_FLOAT_EQ(field->receiveFlashTime, each.glowAfter);
        EXPECT_EQ(field->bonusSlots[BonusTime].count, each.count + 1);
    }
}

// --- Bad input ---------------------------------------------------------------

TEST_F(BonusesTest, BadBonusIndicesAreLoggedAndChangeNothing)
{
    Board(fieldtest::kStillBoard);
    LogLines log;
    // Releasing with nothing carried is the normal first press: silent.
    field->ReleaseSlot();
    EXPECT_TRUE(log.Take().empty());

    // Each bad index gives one log line from UseBonus and one from ReceiveBonus, and nothing else.
    for (const int index : { -1, 5, 42 }) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(field->UseBonus(index, 0, 0));
        field->ReceiveBonus(index);
        EXPECT_EQ(log.Take().size(), 2u);
    }
    field->ShowBonusTutorial(7);
    EXPECT_EQ(log.Take().size(), 1u);
    // An invalid carried index is logged on release and reset to -1.
    field->carriedBonus = 9;
    field->ReleaseSlot();
    EXPECT_EQ(field->carriedBonus, -1);
    EXPECT_EQ(log.Take().size(), 1u);
    // No slot gained a use from any of the bad calls.
    for (const BonusSlot& slot : field->bonusSlots) {
        EXPECT_EQ(slot.count, 0);
    }
    EXPECT_TRUE(LowerEffectList.empty());
    EXPECT_NE(field->ChipAt(0, 0), nullptr);
}

TEST_F(BonusesTest, ANegativeStockShowsAnEmptySlotThatNoPressTakes)
{
    Board(fieldtest::kStillBoard);
    Stock(BonusBomb, -3);
    // With a negative count the slot's own centre fails the hit test, so the press carries
    // nothing.
    EXPECT_FALSE(field->bonusSlots[BonusBomb].HitTest(SlotPoint(BonusBomb)));
    field->MouseDown(SlotPoint(BonusBomb));
    EXPECT_FALSE(field->carryingBonus);
    // One that arrives makes one use.
    field->ReceiveBonus(BonusBomb);
    EXPECT_EQ(field->bonusSlots[BonusBomb].count, 1);
}

} // namespace
