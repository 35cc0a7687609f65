// The move search: whether a swap makes a run, the hint, the check that a
// move is left and the reshuffle when none is.
#include "match3/match3_board.h"

#include "gui/timed_action_queue.h"

namespace {

// The refill is scheduled when this much time has passed, which matches kVanishTime, so new chips
// come in as the old ones finish vanishing.
constexpr int kReshuffleRefillMs = 500;
constexpr int kReshuffleEndMs = 1000;
constexpr float kVanishTime = 0.5f;
// Where the "no moves" caption shows on the screen.
const Point kNoMovesTextAt(502, 315);

} // namespace

// Counts the chips of the kind that lie next to the cell in a straight line on both sides along
// the axis, not counting the cell itself. Each side stops at the first cell that is not playable,
// is empty, holds another kind, or is the skip cell. For example, with axis (1,0) and matching
// chips at column-1, column+1 and column+2, the result is 3.
int Match3Board::CountAlong(int column, int row, Point axis, int kind, Point skip) const
{
    int count = 0;
    for (int direction = -1; direction <= 1; direction += 2) {
        int c = column + axis.x * direction;
        int r = row + axis.y * direction;
        while (InField(c, r) && Point(c, r) != skip) {
            const Match3Cell& cell = cells[c][r];
            if (cell.state != CellPlayable || !cell.chip || cell.chip->kind != kind) {
                break;
            }
            ++count;
            c += axis.x * direction;
            r += axis.y * direction;
        }
    }
    return count;
}

// Two matching neighbours plus the chip placed at the cell make a run of three, in either
// direction.
bool Match3Board::Forms(int column, int row, int kind, Point skip) const
{
    return CountAlong(column, row, Point(1, 0), kind, skip) >= 2 ||
        CountAlong(column, row, Point(0, 1), kind, skip) >= 2;
}

// Tests both halves of the swap: the second chip's kind at the first cell, and the first chip's
// kind at the second cell. The other cell of the swap is passed as skip, because after the swap it
// holds the moved chip and not its old one.
bool Match3Board::WouldMatch(int column1, int row1, int column2, int row2) const
{
    if (!InField(column1, row1) || !InField(column2, row2)) {
        return false;
    }
    // Covers and motion do not matter here: only the kinds that would stand
    // side by side after the swap.
    const Chip* first = cells[column1][row1].chip.get();
    const Chip* second = cells[column2][row2].chip.get();
    const Point a(column1, row1);
    const Point b(column2, row2);
    // Only colour kinds can make a run, so a swap with a special chip or debris on one side is
    // judged by the other side alone.
    if (second != nullptr && IsColourKind(second->kind) && Forms(column1, row1, second->kind, b)) {
        return true;
    }
    return first != nullptr && IsColourKind(first->kind) && Forms(column2, row2, first->kind, a);
}

void Match3Board::FindHint()
{
    // Whenever this runs, the idle time restarts and the old hint is cleared. If no move is found,
    // both ends stay at (-1, -1).
    idleTime = 0.0f;
    hintMove[0] = Point(-1, -1);
    hintMove[1] = Point(-1, -1);
    auto qualifies = [this](int column1, int row1, int column2, int row2) {
        const Chip* first = cells[column1][row1].chip.get();
        const Chip* second = cells[column2][row2].chip.get();
        return first != nullptr && second != nullptr && first->cover == CoverNone &&
            second->cover == CoverNone && WouldMatch(column1, row1, column2, row2);
    };
    // Lowest row first, leftmost first; horizontal moves before vertical ones.
    for (int row = 0; row < kFieldSize; ++row) {
        for (int column = 0; column + 1 < kFieldSize; ++column) {
            if (qualifies(column, row, column + 1, row)) {
                hintMove[0] = Point(column, row);
                hintMove[1] = Point(column + 1, row);
                return;
            }
        }
    }
    for (int row = 0; row + 1 < kFieldSize; ++row) {
        for (int column = 0; column < kFieldSize; ++column) {
            if (qualifies(column, row, column, row + 1)) {
                hintMove[0] = Point(column, row);
                hintMove[1] = Point(column, row + 1);
                return;
            }
        }
    }
}

void Match3Board::CheckMovesOrReshuffle()
{
    if (reshuffling) {
        return;
    }
    auto movable = [this](int column, int row) {
        const Match3Cell* cell = CellAt(column, row);
        // The null test also turns away the right or upper neighbour of a cell on the edge.
        return cell != nullptr && cell->state == CellPlayable && cell->chip && cell->chip->cover == CoverNone;
    };
    // Each pair of adjacent cells is tried once, from its left or lower member, by looking at that
    // cell's right and upper neighbour.
    for (int column = 0; column < kFieldSize; ++column) {
        for (int row = 0; row < kFieldSize; ++row) {
            if (!movable(column, row) || !IsColourKind(cells[column][row].chip->kind)) {
                continue;
            }
            // The field is still moving: it is checked again once it settles.
            if (!cells[column][row].chip->IsStable()) {
                // Returning here leaves the reshuffle undecided while chips still move. A later
                // call, made once the field has settled, checks again.
                return;
            }
            if ((movable(column + 1, row) && WouldMatch(column, row, column + 1, row)) ||
                (movable(column, row + 1) && WouldMatch(column, row, column, row + 1))) {
                return;
            }
        }
    }
    // The selected chip may be about to vanish, so the selection is dropped before the reshuffle
    // starts.
    if (selectedChip != nullptr) {
        selectedChip->Select(false);
        selectedChip = nullptr;
    }
    Reshuffle();
}

void Match3Board::Reshuffle()
{
    busy = true;
    m_effects.AddNoMovesText(kNoMovesTextAt - fieldOrigin);
    // While this flag is set, CheckMovesOrReshuffle does nothing. Only RefillAfterReshuffle clears
    // it.
    reshuffling = true;
    // Colour chips make way for new ones under the same covers; special
    // chips and debris stay where they are.
    for (auto& column : cells) {
        for (Match3Cell& cell : column) {
            if (cell.state == CellPlayable && cell.chip && IsColourKind(cell.chip->kind)) {
                cell.chip->state = Chip::Vanishing;
                cell.chip->timer = kVanishTime;
                cell.resetCover = cell.chip->cover;
                dyingChips.push_back(std::move(cell.chip));
            } else {
                // A reset cover of -1 tells RefillAfterReshuffle to leave this cell as it is.
                cell.resetCover = -1;
            }
        }
    }
    // Both callbacks are queued from this call: the refill at 500 and the end of the reshuffle at
    // 1000.
    m_actions.AddCallback(&Match3Board::RefillAfterReshuffleAction, this, kReshuffleRefillMs);
    m_actions.AddCallback(&Match3Board::EndReshuffleAction, this, kReshuffleEndMs);
}

void Match3Board::RefillAfterReshuffle()
{
    for (int column = 0; column < kFieldSize; ++column) {
        for (int row = 0; row < kFieldSize; ++row) {
            Match3Cell& cell = cells[column][row];
            // Only a playable cell that gave up a colour chip and is still empty gets a new chip,
            // under the cover it had before.
            if (cell.state != CellPlayable || cell.resetCover == -1 || cell.chip) {
                continue;
            }
            cell.chip = Chip::CreateRandom(shared, column, row, 0);
            cell.chip->SetCover(cell.resetCover);
        }
    }
    // The new random chips may already stand in runs, and those are broken before play goes on.
    RemoveInitialRuns();
    reshuffling = false;
}
