// Falling and refill: chips drop into emptied cells, new chips come from
// above, special chips leave at the bottom, and a fresh field loses its
// ready-made runs.
#include "match3/match3_board.h"

#include "match3/match3_game_state.h"

#include <algorithm>

namespace {

// Each chip that moves down in a column starts this much after the one below.
constexpr float kColumnStepDelay = 0.05f;
// A chip that has been falling for longer is left to finish its fall.
constexpr float kSettledFall = 0.1f;
constexpr float kBonusChipCooldown = 60.0f;
constexpr float kMoneyBagShare = 0.7f;

bool Emptying(const Match3Cell& cell)
{
    return cell.removalDelay > 0.0f;
}

} // namespace

void Match3Board::FallAndRefill()
{
    for (int column = 0; column < kFieldSize; ++column) {
        for (int row = 0; row < kFieldSize; ++row) {
            const Chip* chip = cells[column][row].chip.get();
            if (chip != nullptr) {
                const float top = static_cast<float>(chip->gridPos.y) + chip->offset.y + kCellSize;
                shared.columnSpawnY[column] = std::max(static_cast<float>(shared.columnTop[column]), top);
            }
        }
    }

    bool moved = false;
    for (int column = 0; column < kFieldSize; ++column) {
        float delay = 0.0f;
        for (int row = 0; row < kFieldSize; ++row) {
            Match3Cell& cell = cells[column][row];
            if (cell.state != CellPlayable || cell.chip || Emptying(cell)) {
                continue;
            }
            int stop = row + 1;
            while (stop < kFieldSize) {
                const Match3Cell& above = cells[column][stop];
                if (above.state == CellBlock || above.chip || Emptying(above)) {
                    break;
                }
                ++stop;
            }
            if (stop < kFieldSize) {
                Match3Cell& source = cells[column][stop];
                Chip* chip = source.chip.get();
                // Ice holds its chip, and so everything above it.
                if (!Emptying(source) && chip != nullptr && chip->cover < CoverIce &&
                    !(chip->state == Chip::Falling && chip->fallTime > kSettledFall)) {
                    cell.chip = std::move(source.chip);
                    chip->MoveTo(column, row, 0.0f, delay);
                    delay += kColumnStepDelay;
                    moved = true;
                }
                continue;
            }
            auto chip = std::make_unique<Chip>(shared, NewChipKind(), column, row);
            chip->alpha = 0.0f;
            chip->offset.y = shared.columnSpawnY[column] - static_cast<float>(chip->gridPos.y);
            shared.columnSpawnY[column] += kCellSize;
            chip->StartFall(0.0f, delay);
            cell.chip = std::move(chip);
            moved = true;
        }
    }
    // The match pass and the move check wait for a chip to land. When
    // nothing falls (the emptied cells lie under ice or a block) none will:
    // the refill asks for them itself, or a field left without a move
    // would never be reshuffled.
    if (!moved) {
        fieldChanged = true;
    }
    FindHint();
}

int Match3Board::NewChipKind()
{
    int kind = 0;
    if (shared.secondCampaign && ChooseBonusChip(kind)) {
        return kind;
    }
    if (shared.debrisCount < shared.debrisLimit && shared.random->Int(50) == 0) {
        return ChipDebris;
    }
    const int count = shared.KindCount();
    const int index = shared.random->Int(count);
    return shared.levelKinds[index >= 0 && index < count ? index : 0];
}

float Match3Board::BonusFactor(size_t index) const
{
    return index < bonusFactors.size() ? bonusFactors[index] : 1.0f;
}

bool Match3Board::ChooseBonusChip(int& kind)
{
    float chance = bonusChipChance;
    int held = 0;
    for (int bonus = 0; bonus < 4; ++bonus) {
        held += m_gameState.getBonusQirCount(bonus);
    }
    const int coins = m_gameState.GetActivePlayerCoins();
    if (coins < 1000) {
        if (held > 3) {
            chance *= BonusFactor(5);
        }
    } else if (coins < 4000) {
        chance *= BonusFactor(6);
    } else if (coins < 14000) {
        chance *= BonusFactor(7);
    } else {
        chance *= BonusFactor(8);
    }
    // Each bonus chip already placed in the level changes the chance of the
    // next; none placed (or fewer after pieces left the field) changes nothing.
    if (bonusChipSerial == 1) {
        chance *= BonusFactor(9);
    } else if (bonusChipSerial == 2) {
        chance *= BonusFactor(10);
    } else if (bonusChipSerial > 2) {
        chance *= BonusFactor(11);
    }
    if (bonusChipCooldown > 0.0f || !(chance > shared.random->Float(1.0f))) {
        return false;
    }
    if (shared.random->Float(1.0f) < kMoneyBagShare) {
        kind = ChipMoneyBag;
    } else {
        kind = ChipFlash - std::clamp(shared.random->Int(4), 0, 3);
    }
    ++bonusChipSerial;
    bonusChipCooldown = kBonusChipCooldown;
    return true;
}

bool Match3Board::DropOutBottom()
{
    bool left = false;
    for (int column = 0; column < kFieldSize; ++column) {
        for (int row = 0; row < kFieldSize; ++row) {
            Match3Cell& cell = cells[column][row];
            if (cell.state == CellOutside) {
                continue;
            }
            if (cell.state == CellBlock || !cell.chip || !cell.chip->IsStable()) {
                break;
            }
            Chip& chip = *cell.chip;
            if (chip.kind <= ChipFlash) {
                if (&chip == selectedChip) {
                    chip.Select(false);
                    selectedChip = nullptr;
                }
                TakeChipOffField(chip);
                cell.chip.reset();
            } else if (chip.kind == ChipDebris) {
                chip.ThrowOut();
                dyingChips.push_back(std::move(cell.chip));
            } else {
                break;
            }
            cell.removalDelay = kRemovalDelay;
            left = true;
        }
    }
    return left;
}

int Match3Board::FindKindIndex(int kind) const
{
    const int count = shared.KindCount();
    for (int i = 0; i < count; ++i) {
        if (shared.levelKinds[i] == kind) {
            return i;
        }
    }
    return -1;
}

void Match3Board::BreakInitialRun(Point first, Point step, int length, int kind)
{
    // Across the run: left and right of a column run, below and above a row run.
    const Point across(step.y, step.x);
    const int count = shared.KindCount();
    const int start = FindKindIndex(kind) + 1;
    for (int position = 1; position < length; position += 2) {
        const int column = first.x + step.x * position;
        const int row = first.y + step.y * position;
        Chip* chip = ChipAt(column, row);
        if (chip == nullptr) {
            continue;
        }
        const Chip* sideA = ChipAt(column - across.x, row - across.y);
        const Chip* sideB = ChipAt(column + across.x, row + across.y);
        // The walk ends at the run's own kind; when every candidate is taken
        // by a neighbour (a level of fewer than three kinds) the chip keeps it.
        int chosen = kind;
        for (int i = 0; i < count; ++i) {
            const int candidate = shared.levelKinds[(start + i) % count];
            if ((sideA != nullptr && sideA->kind == candidate) || (sideB != nullptr && sideB->kind == candidate)) {
                continue;
            }
            chosen = candidate;
            break;
        }
        if (chosen != chip->kind) {
            chip->SetKind(chosen);
        }
    }
}

void Match3Board::RemoveInitialRuns()
{
    // Columns first, then rows; the walk goes one past the edge so that the
    // last run ends there.
    const Point passes[2] = { Point(0, 1), Point(1, 0) };
    for (const Point& step : passes) {
        for (int line = 0; line < kFieldSize; ++line) {
            int runKind = -1;
            int runLength = 0;
            Point runStart;
            for (int position = 0; position <= kFieldSize; ++position) {
                const int column = step.x != 0 ? position : line;
                const int row = step.x != 0 ? line : position;
                const Match3Cell* cell = CellAt(column, row);
                const Chip* chip = cell != nullptr && cell->state == CellPlayable ? cell->chip.get() : nullptr;
                const int kind = chip != nullptr && IsColourKind(chip->kind) ? chip->kind : -1;
                if (kind >= 0 && kind == runKind) {
                    ++runLength;
                    continue;
                }
                if (runLength >= 3) {
                    BreakInitialRun(runStart, step, runLength, runKind);
                }
                runKind = kind;
                runLength = kind >= 0 ? 1 : 0;
                runStart = Point(column, row);
            }
        }
    }
}

void Match3Board::HopAboveHoles()
{
    for (auto& column : cells) {
        bool holeBelow = false;
        for (Match3Cell& cell : column) {
            if (cell.state == CellBlock) {
                holeBelow = false;
            } else if (cell.state == CellPlayable && !cell.chip) {
                holeBelow = true;
            } else if (cell.chip && holeBelow) {
                if (cell.chip->cover < CoverIce) {
                    cell.chip->Hop();
                } else {
                    holeBelow = false;
                }
            }
        }
    }
}
