#pragma once

class GameInfo;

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

// The rules' view of the game state: every call goes to the active
// player's record through the game state's accessor of the same name.
class PlayerMatch3State : public Match3GameState {
public:
    explicit PlayerMatch3State(GameInfo& info) : m_info(info) {}

    void AddNumMatches(int n) override;
    void AddSuperMatch() override;
    void setScore(int score) override;
    void AddTiles(int n) override;
    void AddLocalTiles(int n) override;
    int getBonusQirCount(int kind) const override;
    int GetActivePlayerCoins() const override;

private:
    GameInfo& m_info;
};
