#pragma once

#include "engine/core/value_types.h"
#include "match3/chip.h"
#include "match3/match3_shared.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

class Match3GameState;
class TimedActionQueue;

enum CellState {
    CellOutside = 0,
    CellPlayable = 1,
    CellBlock = 2,
};

// An emptied cell waits this long, in seconds, before chips drop into it.
constexpr float kRemovalDelay = 0.1f;

// One cell of the grid. A playable cell owns at most one chip.
struct Match3Cell {
    int state = CellOutside;
    std::unique_ptr<Chip> chip;
    // The cover of the chip that a reshuffle took away, given to its
    // replacement; -1: the cell gets no new chip.
    int resetCover = 0;
    // The background's flip-in, 0..255.
    int appear = 255;
    // Seconds until an emptied cell may be refilled; > 0: still emptying.
    float removalDelay = 0.0f;
};

// A tutorial text waiting to be shown: the point its arrow shows and where
// the window goes (0 left of it, 1 right of it, 2 above it).
struct TutorialRequest {
    std::string name;
    float x = 0.0f;
    float y = 0.0f;
    int mode = 0;
};

// The rules of a match-3 level without a device, a window or scripts: the
// grid and its chips, falling and refill, the swap, the match pass and its
// score, the move search and the reshuffle. The field widget is built on it
// and keeps every operation's name; it reaches the game state, the effects
// and samples, and the delayed actions through the objects it passes in, and
// fills the hooks below.
//
// Delayed steps (the reshuffle's refill, the sun's charge) run from the
// action queue with this board as their value: whoever ends the board
// clears the queue first, as the field does when it releases its level.
class Match3Board {
public:
    Match3Board(TimedActionQueue& actions, Match3GameState& gameState, Match3Effects& effects);
    virtual ~Match3Board();
    Match3Board(const Match3Board&) = delete;
    Match3Board& operator=(const Match3Board&) = delete;

    // The cell, or null outside the grid.
    Match3Cell* CellAt(int column, int row);
    const Match3Cell* CellAt(int column, int row) const;
    // The chip of a cell, null for an empty cell or outside the grid.
    Chip* ChipAt(int column, int row) const;
    // Records each column's top edge from the cells that are part of the
    // field; a column's next new chip starts there until a refill says
    // otherwise.
    void RecordColumnTops();
    // Empties the grid: every chip, dying ones too, is deleted and every
    // cell is outside the field again.
    void ReleaseCells();

    // Falling and refill.
    void FallAndRefill();
    bool DropOutBottom();
    void RemoveInitialRuns();
    void HopAboveHoles();
    int FindKindIndex(int kind) const;

    // Swapping and matching.
    bool Swap(int column1, int row1, int column2, int row2);
    bool FindMatches();
    bool CanMatchAt(int column, int row) const;
    void AddScore(int points);

    // The move search and the reshuffle.
    bool WouldMatch(int column1, int row1, int column2, int row2) const;
    void FindHint();
    void CheckMovesOrReshuffle();
    void Reshuffle();
    void RefillAfterReshuffle();

    // The rules' part of the field's frame, each step with the field's
    // scaled frame time; Step runs them all in the frame's order.
    void CountDownBonusChipCooldown(float s);
    void UpdateChips(float s);
    void UpdateDyingChips(float s);
    void UpdateRules(float s);
    void PlayKnock();
    void Step(float s);

    // Hooks of the field. A special chip that reached the bottom leaves the
    // field here before it is deleted.
    virtual void TakeChipOffField(Chip& chip);
    // 666 ms after a run of four or more: the oldest of pendingSunRuns
    // charges the sun. Here it is only taken from the queue.
    virtual void ChargeSun();
    // Whether the tutorial window has shown the text before, or hints are
    // off. Here nothing is suppressed.
    virtual bool IsTutorialSuppressed(const std::string& name) const;

    // Declared first: the chips below count their debris in it while they
    // are deleted.
    Match3Shared shared;
    Match3Cell cells[kFieldSize][kFieldSize];
    Chip* selectedChip = nullptr;
    std::vector<std::unique_ptr<Chip>> dyingChips;
    // The screen point of the grid's bottom-left corner.
    Point fieldOrigin;
    int chainCount = 0;
    int moveCount = 0;
    int wrongMoves = 0;
    bool timerRunning = false;
    bool busy = true;
    bool levelOver = false;
    bool levelEnding = false;
    bool reshuffling = false;
    bool fieldChanged = false;
    bool frozenForTutorial = false;
    bool hintPlayed = false;
    float idleTime = 0.0f;
    // The two cells of the move the hint shows; (-1, -1) each when none.
    Point hintMove[2] = { Point(-1, -1), Point(-1, -1) };
    std::deque<TutorialRequest> tutorialQueue;
    std::deque<int> pendingSunRuns;
    ApproachValue scoreDisplay { 0.0f, 50.0f, 100.0f };
    // Second campaign: the bonus chips of the refill.
    float bonusChipChance = 0.0f;
    int bonusChipSerial = 0;
    float bonusChipCooldown = 0.0f;
    std::vector<float> bonusFactors;

private:
    // The kind of a new chip of the refill: now and then a bonus chip in
    // the second campaign, debris, or a kind of the level.
    int NewChipKind();
    bool ChooseBonusChip(int& kind);
    // The bonus factor of an index; a factor the data does not give changes
    // nothing.
    float BonusFactor(size_t index) const;
    // Changes the chips of the initial run that starts at first, steps
    // along it and has length chips, away from the kind.
    void BreakInitialRun(Point first, Point step, int length, int kind);
    // Counts the chips of the kind beside the cell along the axis, skipping
    // the other cell of the swap.
    int CountAlong(int column, int row, Point axis, int kind, Point skip) const;
    bool Forms(int column, int row, int kind, Point skip) const;
    void TakeChip(Match3Cell& cell, float& flightDelay, int count);

    static void RefillAfterReshuffleAction(void* board);
    static void EndReshuffleAction(void* board);
    static void ChargeSunAction(void* board);

    TimedActionQueue& m_actions;
    Match3GameState& m_gameState;
    Match3Effects& m_effects;
};
