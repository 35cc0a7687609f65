// Swapping and matching: the player's swap, the match pass with its score,
// chains and effects, and the chips it takes.
#include "match3/match3_board.h"

#include "engine/core/math_utils.h"
#include "gui/timed_action_queue.h"
#include "match3/match3_game_state.h"
#include "match3/match3_layout.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The chips of one kind leave for the sun one after another.
constexpr float kFlightStep = 0.1f;
constexpr int kSunChargeDelayMs = 666;

// What one match pass took of one colour kind.
struct KindTally {
    int count = 0;
    int columnSum = 0;
    int rowSum = 0;
};

// The cells one match pass takes, in the order it found them.
struct TakenCells {
    void Add(int column, int row) { cells[count++] = Point(column, row); }

    Point cells[kFieldSize * kFieldSize];
    int count = 0;
};

} // namespace

bool Match3Board::Swap(int column1, int row1, int column2, int row2)
{
    chainCount = 0;
    timerRunning = true;
    if (selectedChip != nullptr) {
        selectedChip->Select(false);
        selectedChip = nullptr;
    }
    Chip* first = ChipAt(column1, row1);
    Chip* second = ChipAt(column2, row2);
    if (first == nullptr || second == nullptr || !first->IsSelectable() || !second->IsSelectable()) {
        return false;
    }
    const bool neighbours = std::abs(column1 - column2) + std::abs(row1 - row2) == 1;
    if (neighbours && WouldMatch(column1, row1, column2, row2)) {
        first->SlideTo(column2, row2);
        second->SlideTo(column1, row1);
        cells[column1][row1].chip.swap(cells[column2][row2].chip);
        ++moveCount;
        m_effects.PlaySample("ChipMove");
        wrongMoves = 0;
        return true;
    }
    if (neighbours) {
        first->SwapToward(column2, row2);
        second->SwapToward(column1, row1);
        m_effects.PlaySample("ChipWrongMove");
    }
    ++wrongMoves;
    // The count starts again only once the hint has actually been queued.
    if (wrongMoves >= 3 && !IsTutorialSuppressed("TutorialMatch3")) {
        tutorialQueue.push_back(TutorialRequest { "TutorialMatch3", 0.0f, 0.0f, 2 });
        wrongMoves = 0;
    }
    return false;
}

bool Match3Board::CanMatchAt(int column, int row) const
{
    if (!InField(column, row)) {
        return false;
    }
    for (int r = row; r < kFieldSize; ++r) {
        const Chip* chip = cells[column][r].chip.get();
        if (chip == nullptr || !chip->IsStable()) {
            return false;
        }
        const Chip* above = r + 1 < kFieldSize ? cells[column][r + 1].chip.get() : nullptr;
        if (above == nullptr || above->kind != chip->kind) {
            return true;
        }
    }
    return true;
}

void Match3Board::AddScore(int points)
{
    scoreDisplay.SetTarget(std::min(scoreDisplay.target + static_cast<float>(points), kMostScore));
    if (!shared.secondCampaign) {
        m_gameState.setScore(Round(scoreDisplay.target));
    }
}

bool Match3Board::FindMatches()
{
    TakenCells taken;
    KindTally tally[kColourKindCount];

    // A run of three or more of one colour kind takes each of its chips once,
    // whichever pass finds it first.
    auto endRun = [&](int kind, int length, Point start, Point step) {
        if (length <= 2 || !IsColourKind(kind)) {
            return;
        }
        for (int i = 0; i < length; ++i) {
            const int column = start.x + step.x * i;
            const int row = start.y + step.y * i;
            Chip& chip = *cells[column][row].chip;
            if (chip.matched) {
                continue;
            }
            chip.matched = true;
            taken.Add(column, row);
            tally[kind].count += 1;
            tally[kind].columnSum += column;
            tally[kind].rowSum += row;
        }
    };

    // Vertical pass: a chip joins only when it and its own kind stacked on it
    // are at rest, so a run waits for a chip still falling onto it. Each
    // chip's mark of the last pass is cleared here.
    // Horizontal pass: a chip joins when it is at rest itself.
    const Point passes[2] = { Point(0, 1), Point(1, 0) };
    for (const Point& step : passes) {
        const bool vertical = step.y != 0;
        for (int line = 0; line < kFieldSize; ++line) {
            int runKind = -1;
            int runLength = 0;
            Point runStart;
            for (int position = 0; position <= kFieldSize; ++position) {
                const int column = vertical ? line : position;
                const int row = vertical ? position : line;
                Chip* chip = nullptr;
                if (position < kFieldSize && cells[column][row].state == CellPlayable) {
                    chip = cells[column][row].chip.get();
                }
                if (chip == nullptr) {
                    endRun(runKind, runLength, runStart, step);
                    runKind = -1;
                    runLength = 0;
                    continue;
                }
                if (vertical) {
                    chip->matched = false;
                }
                const bool ready = vertical ? CanMatchAt(column, row) : chip->IsStable();
                if (ready && chip->kind == runKind) {
                    ++runLength;
                    continue;
                }
                endRun(runKind, runLength, runStart, step);
                if (ready) {
                    runKind = chip->kind;
                    runLength = 1;
                    runStart = Point(column, row);
                } else {
                    runKind = -1;
                    runLength = 0;
                }
            }
        }
    }

    if (taken.count == 0) {
        return false;
    }
    ++chainCount;

    Point centres[kColourKindCount];
    int kinds = 0;
    Point centreSum;
    for (int kind = 0; kind < kColourKindCount; ++kind) {
        const KindTally& t = tally[kind];
        if (t.count == 0) {
            continue;
        }
        centres[kind] = Point(t.columnSum * kCellSize / t.count + 20, t.rowSum * kCellSize / t.count + 20);
        m_gameState.AddNumMatches(1);
        centreSum = centreSum + centres[kind];
        ++kinds;
    }
    const Point combo((centreSum.x / kinds + 156) / 2, (centreSum.y / kinds + 156) / 2);

    if (chainCount == 5 || chainCount == 9 || chainCount == 12) {
        const int picture = chainCount == 5 ? 0 : (chainCount == 9 ? 1 : 2);
        m_effects.AddComboText(picture, combo);
        m_effects.PlaySample("Chain" + std::to_string(picture + 1));
    }

    bool anyBig = false;
    for (int kind = 0; kind < kColourKindCount; ++kind) {
        const int u = tally[kind].count;
        if (u == 0) {
            continue;
        }
        const bool big = u > 3;
        if (u >= 7) {
            m_gameState.AddSuperMatch();
        }
        const int points = u * (u - 2) * 5;
        m_effects.AddScoreLevitation("+" + std::to_string(points), centres[kind], chainCount, true);
        AddScore(points);
        if (big) {
            anyBig = true;
            pendingSunRuns.push_back(u);
            m_actions.AddCallback(&Match3Board::ChargeSunAction, this, kSunChargeDelayMs);
        }
    }
    m_effects.PlaySample(anyBig ? "ChipToSun" : "Match" + std::to_string(chainCount <= 10 ? chainCount : 10));

    float flightDelay[kColourKindCount] = {};
    for (int i = 0; i < taken.count; ++i) {
        Match3Cell& cell = cells[taken.cells[i].x][taken.cells[i].y];
        const int kind = cell.chip->kind;
        TakeChip(cell, flightDelay[kind], tally[kind].count);
    }
    return true;
}

void Match3Board::TakeChip(Match3Cell& cell, float& flightDelay, int count)
{
    Chip& chip = *cell.chip;
    if (&chip == selectedChip) {
        chip.Select(false);
        selectedChip = nullptr;
    }
    const bool big = count > 3;
    const Point target = Match3Layout::sunPosition - fieldOrigin;
    // A covered chip loses one step of its cover and stays.
    if (chip.Break(big, flightDelay, target.x, target.y, false)) {
        dyingChips.push_back(std::move(cell.chip));
        cell.removalDelay = kRemovalDelay;
    }
    if (big) {
        flightDelay += kFlightStep;
    }
}
