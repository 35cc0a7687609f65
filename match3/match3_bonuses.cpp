// The player's bonuses on the field: the slots along the bottom of the
// screen, a bonus carried over the field and aimed at a cell, what each bonus
// does there, and the bonuses that fly back into their slots.
#include "match3/match3_field.h"

#include "effects/field_effects.h"
#include "effects/game_effect.h"
#include "effects/particle_effect.h"
#include "engine/core/conversions.h"
#include "engine/sound/sound_system.h"
#include "engine/system/log.h"
#include "gui/controls/hint_window.h"
#include "gui/message_manager.h"
#include "match3/field_movers.h"
#include "state/game_info.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

const char kBonusesLogTitle[] = "Match-3 bonuses";

// A bomb reaches every cell this many steps away along the grid.
constexpr int kBombReach = 2;

// The lightning: each chip of the strike list waits this long per chip in the
// list, and this much longer than the chip before it.
constexpr float kStrikeWaitPerChip = 0.08f;
constexpr float kStrikeStep = 0.1f;

// Time in the main campaign is a share of the level's time; in the second
// campaign a smaller share, but never less than the floor.
constexpr float kTimeShare = 0.3f;
constexpr float kSecondCampaignTimeShare = 0.2f;
constexpr float kSecondCampaignTimeFloor = 20.0f;
// The receive glow of the Time slot calls for time while the timer's target
// is below this share of the level's time.
constexpr float kLowTimeShare = 0.15f;
constexpr float kTimeOutFade = 2.0f;

// Where each bonus chip's tutorial points (the slots' tops), by bonus index.
struct BonusTutorial {
    const char* text;
    float x;
    float y;
};
const BonusTutorial kBonusTutorials[kHeldBonusCount] = {
    { "TutorialTakeLight", 402.0f, 50.0f },
    { "TutorialTakeBomb", 308.0f, 50.0f },
    { "TutorialTakeSwaper", 666.0f, 50.0f },
    { "TutorialTakeTimeBonus", 572.0f, 50.0f },
};

bool IsHeldBonus(int index)
{
    return index >= 0 && index < kHeldBonusCount;
}

// The chip's drawn place rounded, moved to its centre.
Point ChipCentre(const Chip& chip)
{
    return RoundPoint(chip.GetPosition()) + Point(kCellSize / 2, kCellSize / 2);
}

} // namespace

bool BonusSlot::Contains(const Point& p) const
{
    return p.x >= x && p.x < x + size && p.y >= y && p.y < y + size;
}

bool BonusSlot::HitTest(const Point& p)
{
    if (!Contains(p) || count <= 0) {
        return false;
    }
    highlight = 2;
    return true;
}

void Match3::ClearSlotHighlight(BonusSlot& slot)
{
    if (slot.count > 0) {
        slot.highlight = 0;
    }
}

// --- Slots -------------------------------------------------------------------

bool Match3::BonusSlotsMouseDown(const Point& p)
{
    for (int i = 0; i < kHeldBonusCount; ++i) {
        BonusSlot& slot = bonusSlots[i];
        if (!slot.HitTest(p)) {
            // An empty slot of the second campaign offers the store.
            if (shared.secondCampaign && slot.Contains(p)) {
                Core::MessageManager.putMessage(Message("AddBonus", "press"));
            }
            continue;
        }
        if (slot.index == carriedBonus) {
            ReleaseSlot();
            PlayFieldSample("DropBonus");
            carriedBonus = -1;
            carryingBonus = false;
            ClearAimed();
            continue;
        }
        Deselect();
        ReleaseSlot();
        ClearAimed();
        slotFlashTime = 0.0f;
        carriedBonus = slot.index;
        if (slot.index == BonusTime) {
            // Time is never carried: it is used at once, unless one runs.
            if (!timeBonusRunning) {
                UseBonus(BonusTime, -1, -1);
                ClearSlotHighlight(slot);
                TakeSlotBonus(slot);
                PlayFieldSample("TakeBonus");
            }
            carryingBonus = false;
            ReleaseSlot();
            carriedBonus = -1;
            return true;
        }
        swaperFirstCell = Point(-1, -1);
        carryTime = 0.0f;
        carryingBonus = true;
        bonusTarget = Point(-1, -1);
        PlayFieldSample("TakeBonus");
        return true;
    }
    return false;
}

void Match3::ReleaseSlot()
{
    if (carriedBonus == -1) {
        return;
    }
    if (!IsHeldBonus(carriedBonus)) {
        LogError(kBonusesLogTitle, "no slot holds the carried bonus " + ToString(carriedBonus) + "; it is dropped");
    } else {
        ClearSlotHighlight(bonusSlots[carriedBonus]);
    }
    carriedBonus = -1;
}

void Match3::TakeSlotBonus(BonusSlot& slot)
{
    if (slot.count > 0) {
        --slot.count;
    }
    const int index = slot.index;
    if (!IsHeldBonus(index)) {
        return;
    }
    const int count = std::max(slot.count, 0);
    // The slots of a second-campaign level show the second-campaign stock,
    // whichever screen started it, so that stock is the one lowered.
    if (!shared.secondCampaign) {
        info.setBonusCount(index, count);
        return;
    }
    info.setBonusQirCount(index, count);
    if (info.GetCurrentGameType() == "BonusMatch3"
        && info.getBonusQirCount(index) < info.getBonusQirBeforeStageCount(index)) {
        info.setBonusQirBeforeStageCount(index, info.getBonusQirCount(index));
    }
}

// --- Carrying and aiming ---------------------------------------------------

void Match3::ReturnCarriedBonus()
{
    carryingBonus = false;
    ReleaseSlot();
    ClearAimed();
}

void Match3::AimCarriedBonus(const Point& p)
{
    AimBonus(p);
}

void Match3::AimBonus(const Point& p)
{
    const Point cell = CellUnder(p);
    if (cell == bonusTarget) {
        return;
    }
    bonusTarget = cell;
    ClearAimed();
    if (IsCellTargetable(cell.x, cell.y)) {
        MarkBonusArea(cell.x, cell.y);
    }
}

bool Match3::IsCellTargetable(int column, int row) const
{
    const Match3Cell* cell = CellAt(column, row);
    return cell != nullptr && cell->state == CellPlayable && cell->chip != nullptr;
}

void Match3::MarkBonusArea(int column, int row)
{
    if (carriedBonus == BonusFlash) {
        const Chip* target = ChipAt(column, row);
        if (target == nullptr) {
            return;
        }
        const int kind = target->kind;
        for (auto& line : cells) {
            for (Match3Cell& cell : line) {
                if (cell.state == CellPlayable && cell.chip && cell.chip->kind == kind) {
                    cell.chip->aimed = true;
                }
            }
        }
    } else if (carriedBonus == BonusBomb) {
        for (int dc = -kBombReach; dc <= kBombReach; ++dc) {
            for (int dr = -kBombReach; dr <= kBombReach; ++dr) {
                if (std::abs(dc) + std::abs(dr) > kBombReach) {
                    continue;
                }
                Match3Cell* cell = CellAt(column + dc, row + dr);
                if (cell != nullptr && cell->state == CellPlayable && cell->chip) {
                    cell->chip->aimed = true;
                }
            }
        }
    }
}

void Match3::ClearAimed()
{
    for (auto& line : cells) {
        for (Match3Cell& cell : line) {
            if (cell.state == CellPlayable && cell.chip) {
                cell.chip->aimed = false;
            }
        }
    }
}

void Match3::UseCarriedBonus()
{
    if (!InField(bonusTarget.x, bonusTarget.y)) {
        return;
    }
    if (!UseBonus(carriedBonus, bonusTarget.x, bonusTarget.y)) {
        // The bonus stays carried: the Swaper needs a second cell, and a
        // refused target can be replaced.
        return;
    }
    chainCount = 0;
    ClearAimed();
    if (IsHeldBonus(carriedBonus)) {
        BonusSlot& slot = bonusSlots[carriedBonus];
        ClearSlotHighlight(slot);
        TakeSlotBonus(slot);
    }
    carriedBonus = -1;
    carryingBonus = false;
}

// --- Using a bonus -----------------------------------------------------------

bool Match3::UseBonus(int index, int column, int row)
{
    if (busy) {
        return false;
    }
    switch (index) {
    case BonusTime:
        return UseTimeBonus();
    case BonusSwaper:
        return UseSwaper(column, row);
    case BonusBomb:
        return UseBomb(column, row);
    case BonusFlash:
        return UseFlash(column, row);
    case kBonusMoneyBag:
        return false;
    default:
        LogError(kBonusesLogTitle, "there is no bonus " + ToString(index) + " to use; ignored");
        return false;
    }
}

bool Match3::UseTimeBonus()
{
    PlayFieldSample("TimeBonus");
    float added = timeToLevel * kTimeShare;
    if (shared.secondCampaign) {
        added = std::max(timeToLevel * kSecondCampaignTimeShare, kSecondCampaignTimeFloor);
        if (levelTimer.target + added >= timeToLevel * kLowTimeShare) {
            receiveFlashTime = -1.0f;
        }
    }
    GameEffectList.push_back(std::make_unique<TimeBonus>(added, levelTimer.target, this));
    timeBonusRunning = true;
    Sound::g_soundSystem.FadeOutTrack("TimeOut", kTimeOutFade);
    // The caller takes the bonus out of its slot itself.
    return false;
}

bool Match3::UseSwaper(int column, int row)
{
    // Only a colour chip at rest in its cell, without a cover, can be moved.
    auto movable = [this](const Point& at) -> Chip* {
        const Match3Cell* cell = CellAt(at.x, at.y);
        if (cell == nullptr || cell->state != CellPlayable || cell->removalDelay > 0.0f || !cell->chip) {
            return nullptr;
        }
        Chip* chip = cell->chip.get();
        return IsColourKind(chip->kind) && chip->cover == CoverNone ? chip : nullptr;
    };
    const Point picked(column, row);
    if (swaperFirstCell == Point(-1, -1)) {
        if (Chip* chip = movable(picked)) {
            // A chip picked before and let go stays selected no longer.
            if (selectedChip != nullptr && selectedChip != chip) {
                selectedChip->Select(false);
            }
            swaperFirstCell = picked;
            selectedChip = chip;
            chip->Select(true);
            return false;
        }
    } else if (picked == swaperFirstCell) {
        swaperFirstCell = Point(-1, -1);
        return false;
    } else {
        // The first chip must still be there: a cascade may have taken it.
        Chip* first = movable(swaperFirstCell);
        Chip* second = movable(picked);
        if (first != nullptr && second != nullptr && first->kind != second->kind) {
            first->Select(false);
            second->Select(false);
            selectedChip = nullptr;
            pendingSwaps = 2;
            GameEffectList.push_back(std::make_unique<SwapBonusSquareMover>(
                swaperFirstCell.x, swaperFirstCell.y, picked.x, picked.y, this, 1.0f));
            GameEffectList.push_back(std::make_unique<SwapBonusSquareMover>(
                picked.x, picked.y, swaperFirstCell.x, swaperFirstCell.y, this, 1.0f));
            busy = true;
            swaperFirstCell = Point(-1, -1);
            timerRunning = true;
            return true;
        }
    }
    PlayFieldSample("ChipWrongMove");
    return false;
}

bool Match3::UseBomb(int column, int row)
{
    const Match3Cell* target = CellAt(column, row);
    if (target == nullptr || target->state != CellPlayable) {
        return false;
    }
    for (int dc = -kBombReach; dc <= kBombReach; ++dc) {
        for (int dr = -kBombReach; dr <= kBombReach; ++dr) {
            if (std::abs(dc) + std::abs(dr) > kBombReach) {
                continue;
            }
            Match3Cell* cell = CellAt(column + dc, row + dr);
            if (cell == nullptr || cell->state != CellPlayable || cell->removalDelay > 0.0f || !cell->chip) {
                continue;
            }
            Chip& chip = *cell->chip;
            // Covers lose one step at once; bonus chips, money bags and
            // pieces answer false and stay.
            if (!chip.Break(false, 0.0f, 0, 0, true)) {
                continue;
            }
            fieldEffects.AddSquareDestroyerD(chip.kind, ChipCentre(chip), "", 0.0f);
            if (selectedChip == &chip) {
                selectedChip = nullptr;
            }
            cell->chip.reset();
        }
    }
    if (ParticleEffect* blast = effects.StartEffect("BombExplode").Get()) {
        blast->posX = static_cast<float>(column * kCellSize + kCellSize / 2);
        blast->posY = static_cast<float>(row * kCellSize + kCellSize / 2);
        blast->Reset();
    }
    PlayFieldSample("Bomb");
    HopAboveHoles();
    FallAndRefill();
    timerRunning = true;
    return true;
}

bool Match3::UseFlash(int column, int row)
{
    Match3Cell* targetCell = CellAt(column, row);
    if (targetCell == nullptr || !targetCell->chip || !IsColourKind(targetCell->chip->kind)) {
        return false;
    }
    const int kind = targetCell->chip->kind;

    // A struck chip without a cover leaves its cell at once and is held here
    // until its pieces are started; a covered one stays and loses a step.
    struct Strike {
        Chip* chip;
        std::unique_ptr<Chip> owned;
    };
    auto takeFrom = [](Match3Cell& cell) {
        Chip* chip = cell.chip.get();
        return chip->cover == CoverNone ? Strike { chip, std::move(cell.chip) } : Strike { chip, nullptr };
    };
    std::vector<Strike> strikes;
    strikes.push_back(takeFrom(*targetCell));
    std::vector<Strike> gathered;
    for (int c = 0; c < kFieldSize; ++c) {
        for (int r = 0; r < kFieldSize; ++r) {
            Match3Cell& cell = cells[c][r];
            if ((c == column && r == row) || cell.state != CellPlayable || cell.removalDelay > 0.0f || !cell.chip
                || cell.chip->kind != kind) {
                continue;
            }
            gathered.push_back(takeFrom(cell));
        }
    }
    while (!gathered.empty()) {
        const int remaining = static_cast<int>(gathered.size());
        const int pick = std::min(std::max(shared.random->Int(remaining), 0), remaining - 1);
        strikes.push_back(std::move(gathered[static_cast<size_t>(pick)]));
        gathered.erase(gathered.begin() + pick);
    }

    const int n = static_cast<int>(strikes.size());
    for (int i = 0; i < n; ++i) {
        Chip& chip = *strikes[static_cast<size_t>(i)].chip;
        const float delay = static_cast<float>(n) * kStrikeWaitPerChip + static_cast<float>(i) * kStrikeStep;
        if (chip.Break(false, delay, 0, 0, true)) {
            fieldEffects.AddSquareDestroyerD(chip.kind, ChipCentre(chip), "Boom", delay);
            chip.matched = false;
        } else {
            chip.matched = true;
        }
    }
    for (int i = 1; i < n; ++i) {
        const Point from = ChipCentre(*strikes[static_cast<size_t>(i - 1)].chip);
        const Point to = ChipCentre(*strikes[static_cast<size_t>(i)].chip);
        const float duration
            = static_cast<float>(n - i) * kStrikeWaitPerChip + static_cast<float>(i) * kStrikeStep;
        LowerEffectList.push_back(std::make_unique<Flash>(
            this, from.x, from.y, to.x, to.y, 1.0f, static_cast<float>(i) * kStrikeWaitPerChip, duration));
    }
    for (Strike& strike : strikes) {
        if (strike.owned) {
            if (selectedChip == strike.chip) {
                selectedChip = nullptr;
            }
            strike.owned.reset();
        } else {
            strike.chip->matched = false;
        }
    }
    PlayFieldSample("FlashStart");
    PlayFieldSample("Flash");
    timerRunning = true;
    if (n == 1) {
        // No bolt runs, so no "FlashFinish" will come: the field refills now.
        FallAndRefill();
        busy = false;
        reshuffling = false;
        return true;
    }
    busy = true;
    return true;
}

// --- Bonuses that arrive -----------------------------------------------------

void Match3::ReceiveBonus(int index)
{
    if (index < 0 || index > kBonusMoneyBag) {
        LogError(kBonusesLogTitle, "a bonus " + ToString(index) + " arrived, which no slot takes; ignored");
        return;
    }
    if (IsHeldBonus(index)) {
        BonusSlot& slot = bonusSlots[index];
        if (index == BonusTime && slot.count <= 0 && receiveFlashTime > 0.0f) {
            // The empty Time slot glows again for its new use.
            receiveFlashTime = 0.0f;
        }
        slot.count = std::max(slot.count, 0) + 1;
        slot.inFlight = std::max(slot.inFlight - 1, 0);
    }
    ShowBonusTutorial(-3 - index);
}

void Match3::ShowBonusTutorial(int kind)
{
    if (kind == ChipMoneyBag) {
        return;
    }
    const int index = -3 - kind;
    if (!IsHeldBonus(index)) {
        LogError(kBonusesLogTitle, "no bonus chip has the kind " + ToString(kind) + "; no tutorial");
        return;
    }
    const BonusTutorial& tutorial = kBonusTutorials[index];
    if (!IsTutorialSuppressed(tutorial.text)) {
        tutorialQueue.push_back(TutorialRequest { tutorial.text, tutorial.x, tutorial.y, 0 });
    }
}
