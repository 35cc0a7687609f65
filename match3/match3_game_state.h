#pragma once

// What the match-3 rules read and change in the active player's record.
// The field gives the game state's own accessors; tests give a recording
// fake.
class Match3GameState {
public:
    virtual ~Match3GameState() = default;

    virtual void AddNumMatches(int n) = 0;
    virtual void AddSuperMatch() = 0;
    virtual void setScore(int score) = 0;
    virtual void AddTiles(int n) = 0;
    virtual void AddLocalTiles(int n) = 0;
    // The second campaign's stock of a bonus kind (0..3).
    virtual int getBonusQirCount(int kind) const = 0;
    virtual int GetActivePlayerCoins() const = 0;
};
