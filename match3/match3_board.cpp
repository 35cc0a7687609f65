/*
 * Runs a board's cell lookups, grid setup and teardown, and its per-frame rules. Step calls the
 * frame's steps in a fixed order: the bonus cooldown, live chips, dying chips, the match and
 * refill pass, then the knock sample. fieldChanged links them: chip updates and the reshuffle's
 * end set it, and UpdateRules reads it and clears it. The static actions let the timed queue call
 * back into the board it was given as a void pointer.
 */
#include "match3/match3_board.h"

#include "gui/timed_action_queue.h"
#include "match3/match3_game_state.h"

Match3Board::Match3Board(TimedActionQueue& actions, Match3GameState& gameState, Match3Effects& effects)
    : m_actions(actions), m_gameState(gameState), m_effects(effects)
{
    // Chips reach samples and effects through shared, so it holds the address of the effects
    // object passed in.
    shared.effects = &m_effects;
}

Match3Board::~Match3Board() = default;

Match3Cell* Match3Board::CellAt(int column, int row)
{
    return InField(column, row) ? &cells[column][row] : nullptr;
}

const Match3Cell* Match3Board::CellAt(int column, int row) const
{
    return InField(column, row) ? &cells[column][row] : nullptr;
}

Chip* Match3Board::ChipAt(int column, int row) const
{
    const Match3Cell* cell = CellAt(column, row);
    return cell != nullptr ? cell->chip.get() : nullptr;
}

void Match3Board::RecordColumnTops()
{
    for (int column = 0; column < kFieldSize; ++column) {
        // top becomes the edge above the highest cell that is part of the field, gaps below
        // included: a column whose top such cell is row 8 gets 9 * kCellSize, and a column with no
        // such cell gets 0.
        int top = 0;
        for (int row = 0; row < kFieldSize; ++row) {
            if (cells[column][row].state != CellOutside) {
                top = (row + 1) * kCellSize;
            }
        }
        shared.columnTop[column] = top;
        // Until the first refill measures the chips, new chips start at the
        // top edge rather than below it.
        shared.columnSpawnY[column] = static_cast<float>(top);
    }
}

void Match3Board::ReleaseCells()
{
    // Cleared first, because it points at a chip that is about to be deleted.
    selectedChip = nullptr;
    dyingChips.clear();
    for (auto& column : cells) {
        for (Match3Cell& cell : column) {
            // A default cell deletes its chip and is CellOutside again.
            cell = Match3Cell();
        }
    }
    // No chip is left, so no debris either.
    shared.debrisCount = 0;
}

void Match3Board::CountDownBonusChipCooldown(float s)
{
    if (shared.secondCampaign && bonusChipCooldown > 0.0f) {
        bonusChipCooldown -= s;
    }
}

void Match3Board::UpdateChips(float s)
{
    for (auto& column : cells) {
        for (Match3Cell& cell : column) {
            if (cell.chip && cell.chip->Update(s)) {
                fieldChanged = true;
                if (cell.chip.get() == selectedChip) {
                    selectedChip = nullptr;
                }
            }
        }
    }
}

void Match3Board::UpdateDyingChips(float s)
{
    // i moves on only past a chip that is kept; erasing shifts the next chip into slot i.
    for (size_t i = 0; i < dyingChips.size();) {
        Chip& chip = *dyingChips[i];
        chip.Update(s);
        if (chip.state != Chip::Dead) {
            ++i;
            continue;
        }
        // Only dead chips of kind 0 or more count as tiles.
        if (chip.kind >= 0) {
            m_gameState.AddTiles(1);
            if (shared.secondCampaign) {
                m_gameState.AddLocalTiles(1);
            }
        }
        if (&chip == selectedChip) {
            selectedChip = nullptr;
        }
        dyingChips.erase(dyingChips.begin() + static_cast<long>(i));
    }
}

void Match3Board::UpdateRules(float s)
{
    // While busy, nothing below runs; EndReshuffleAction clears busy and marks the field changed
    // so the pass runs again.
    if (busy) {
        return;
    }
    if (!levelEnding && fieldChanged) {
        const bool matched = FindMatches();
        DropOutBottom();
        if (matched && !IsTutorialSuppressed("TutorialPieces")) {
            tutorialQueue.push_back(TutorialRequest { "TutorialPieces", 0.0f, 0.0f, 0 });
        }
    }
    if (busy || frozenForTutorial) {
        return;
    }
    bool emptied = false;
    bool waiting = false;
    for (auto& column : cells) {
        for (Match3Cell& cell : column) {
            // Example: a 0.1 s delay with 0.06 s frames is 0.04 and waiting after one frame, then
            // reaches zero and counts as emptied after the next.
            if (cell.removalDelay > 0.0f) {
                cell.removalDelay -= s;
                if (cell.removalDelay <= 0.0f) {
                    cell.removalDelay = 0.0f;
                    emptied = true;
                } else {
                    waiting = true;
                }
            }
        }
    }
    if (emptied || fieldChanged) {
        FallAndRefill();
    }
    // The move search waits until no cell is still emptying.
    if (fieldChanged && !waiting) {
        CheckMovesOrReshuffle();
    }
    // A return above leaves the flag set, so the pass runs on a later frame.
    fieldChanged = false;
}

void Match3Board::PlayKnock()
{
    // However many chips asked for a knock this frame, one sample plays.
    if (shared.knockPending) {
        m_effects.PlaySample("ChipKnock");
        shared.knockPending = false;
    }
}

void Match3Board::Step(float s)
{
    CountDownBonusChipCooldown(s);
    UpdateChips(s);
    UpdateDyingChips(s);
    UpdateRules(s);
    PlayKnock();
}

void Match3Board::TakeChipOffField(Chip&) {}

void Match3Board::ChargeSun()
{
    // The base board drops the oldest pending run without charging anything.
    if (!pendingSunRuns.empty()) {
        pendingSunRuns.pop_front();
    }
}

bool Match3Board::IsTutorialSuppressed(const std::string&) const
{
    return false;
}

void Match3Board::RefillAfterReshuffleAction(void* board)
{
    static_cast<Match3Board*>(board)->RefillAfterReshuffle();
}

void Match3Board::EndReshuffleAction(void* board)
{
    Match3Board& self = *static_cast<Match3Board*>(board);
    self.busy = false;
    self.fieldChanged = true;
}

void Match3Board::ChargeSunAction(void* board)
{
    static_cast<Match3Board*>(board)->ChargeSun();
}
