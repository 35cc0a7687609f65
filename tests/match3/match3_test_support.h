#pragma once

// A match-3 board built from a compact text, with recording fakes for
// everything it reaches: the effects and samples, the game state, the hooks
// of the field and a random source whose values a test can script.
//
// Board text: one string per row, the top row first and the bottom row
// (row 0) last; cells separated by blanks, column 0 first. Rows and columns
// not written are outside the field.
//   .   outside the field        #   block          _   empty playable cell
//   0..9, a..f   a chip of that colour kind, optionally followed by its
//                cover: - lock, + double lock, z ice, x double ice
//   M debris   L Flash   B Bomb   R Swaper   T Time   $ money bag
//   A<n> artefact piece n (kind -10 - n)
// Every chip is at rest.

#include "engine/core/math_utils.h"
#include "gui/timed_action_queue.h"
#include "match3/chip.h"
#include "match3/match3_board.h"
#include "match3/match3_game_state.h"
#include "match3/match3_shared.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace match3test {

// Gives the scripted values first, then the game's seeded generator.
class ScriptedRandom : public Match3Random {
public:
    int Int(int n) override { return ints.empty() ? RandomInt(n) : Take(ints); }
    float Float(float max) override { return floats.empty() ? RandomFloat(max) : Take(floats); }
    int Raw() override { return raws.empty() ? RandomRaw() : Take(raws); }

    std::deque<int> ints;
    std::deque<float> floats;
    std::deque<int> raws;

private:
    template <class T>
    static T Take(std::deque<T>& values)
    {
        const T value = values.front();
        values.pop_front();
        return value;
    }
};

struct PiecesRequest {
    int kind;
    Point at;
    std::string sample;
    float delay;
};

struct PointsRequest {
    std::string text;
    Point at;
    int chainCount;
};

class RecordingEffects : public Match3Effects {
public:
    void PlaySample(const std::string& name) override { samples.push_back(name); }
    void AddSquareDestroyerD(int kind, const Point& at, const std::string& sample, float delay) override
    {
        pieces.push_back(PiecesRequest { kind, at, sample, delay });
    }
    void AddSquareDestroyerMy(const Point& at) override { destroys.push_back(at); }
    void AddComboText(int picture, const Point& at) override
    {
        chainPictures.push_back(picture);
        chainPoints.push_back(at);
    }
    void AddScoreLevitation(const std::string& text, const Point& at, int chainCount, bool) override
    {
        points.push_back(PointsRequest { text, at, chainCount });
    }
    void AddNoMovesText(const Point& at) override { noMovesTexts.push_back(at); }

    std::vector<std::string> samples;
    std::vector<PiecesRequest> pieces;
    std::vector<Point> destroys;
    std::vector<int> chainPictures;
    std::vector<Point> chainPoints;
    std::vector<PointsRequest> points;
    std::vector<Point> noMovesTexts;
};

class RecordingGameState : public Match3GameState {
public:
    void AddNumMatches(int n) override { numMatches += n; }
    void AddSuperMatch() override { ++superMatches; }
    void setScore(int score) override { scores.push_back(score); }
    void AddTiles(int n) override { tiles += n; }
    void AddLocalTiles(int n) override { localTiles += n; }
    int getBonusQirCount(int kind) const override { return kind >= 0 && kind < 4 ? bonusQir[kind] : 0; }
    int GetActivePlayerCoins() const override { return coins; }

    int numMatches = 0;
    int superMatches = 0;
    std::vector<int> scores;
    int tiles = 0;
    int localTiles = 0;
    int bonusQir[4] = {};
    int coins = 0;
};

class RecordingBoard : public Match3Board {
public:
    using Match3Board::Match3Board;

    void TakeChipOffField(Chip& chip) override { takenOff.push_back(chip.kind); }
    void ChargeSun() override
    {
        sunCharges.push_back(pendingSunRuns.front());
        pendingSunRuns.pop_front();
    }
    bool IsTutorialSuppressed(const std::string& name) const override { return suppressed.count(name) != 0; }

    std::vector<int> takenOff;
    std::vector<int> sunCharges;
    std::set<std::string> suppressed;
};

// Sets a cell from its board text token.
inline void PlaceToken(Match3Board& board, const std::string& token, int column, int row)
{
    Match3Cell& cell = *board.CellAt(column, row);
    if (token == ".") {
        return;
    }
    if (token == "#") {
        cell.state = CellBlock;
        return;
    }
    cell.state = CellPlayable;
    if (token == "_") {
        return;
    }
    int kind = 0;
    size_t next = 1;
    switch (token[0]) {
    case 'M': kind = ChipDebris; break;
    case 'L': kind = ChipFlash; break;
    case 'B': kind = ChipBomb; break;
    case 'R': kind = ChipSwaper; break;
    case 'T': kind = ChipTime; break;
    case '$': kind = ChipMoneyBag; break;
    case 'A': kind = ChipFirstPiece - std::stoi(token.substr(1)); next = token.size(); break;
    default: kind = std::stoi(token.substr(0, 1), nullptr, 16); break;
    }
    cell.chip = Chip::Create(board.shared, kind, column, row, -1);
    if (next < token.size()) {
        const char cover = token[next];
        cell.chip->SetCover(cover == '-' ? CoverLock : cover == '+' ? CoverDoubleLock : cover == 'z' ? CoverIce : CoverDoubleIce);
    }
}

// A board with a seeded generator behind the scripted values, no chip
// animations and the level kinds 0 to 4.
inline void PrepareBoard(Match3Board& board, ScriptedRandom& random)
{
    SeedRandom(7);
    board.shared.random = &random;
    board.shared.findAnimation = nullptr;
    board.shared.SetLevelKinds({ 0, 1, 2, 3, 4 });
}

// Lays the board text out on an empty board; the field is ready to play.
inline void BuildBoard(Match3Board& board, const std::vector<std::string>& rows)
{
    const int height = static_cast<int>(rows.size());
    for (int i = 0; i < height; ++i) {
        std::istringstream tokens(rows[static_cast<size_t>(i)]);
        std::string token;
        int column = 0;
        while (tokens >> token) {
            PlaceToken(board, token, column, height - 1 - i);
            ++column;
        }
    }
    board.RecordColumnTops();
    board.busy = false;
}

// The token of a cell as a board text writes it (a chip of any state).
inline std::string TokenOf(const Match3Board& board, int column, int row)
{
    const Match3Cell& cell = *board.CellAt(column, row);
    if (cell.state == CellOutside) {
        return ".";
    }
    if (cell.state == CellBlock) {
        return "#";
    }
    if (!cell.chip) {
        return "_";
    }
    const Chip& chip = *cell.chip;
    std::string token;
    switch (chip.kind) {
    case ChipDebris: return "M";
    case ChipFlash: return "L";
    case ChipBomb: return "B";
    case ChipSwaper: return "R";
    case ChipTime: return "T";
    case ChipMoneyBag: return "$";
    default: break;
    }
    if (chip.kind <= ChipFirstPiece) {
        return "A" + std::to_string(ChipFirstPiece - chip.kind);
    }
    const char* digits = "0123456789abcdef";
    token = chip.kind >= 0 && chip.kind < 16 ? std::string(1, digits[chip.kind]) : "?";
    const char* covers[] = { "", "-", "+", "z", "x" };
    if (chip.cover > 0 && chip.cover <= 4) {
        token += covers[chip.cover];
    }
    return token;
}

class BoardTest : public ::testing::Test {
protected:
    BoardTest() : board(actions, gameState, effects) { PrepareBoard(board, random); }

    // Lays the board text out; the field is ready to play.
    void Build(const std::vector<std::string>& rows) { BuildBoard(board, rows); }

    // The board as text, rows top first, for the lowest `height` rows and
    // `width` columns.
    std::vector<std::string> Rows(int width, int height) const
    {
        std::vector<std::string> rows;
        for (int row = height - 1; row >= 0; --row) {
            std::string line;
            for (int column = 0; column < width; ++column) {
                line += (column == 0 ? "" : " ") + TokenOf(board, column, row);
            }
            rows.push_back(line);
        }
        return rows;
    }

    // Runs the field's frames for the time, with the delayed actions after
    // the field as the frame loop does.
    void Run(float seconds, float dt = 1.0f / 64.0f)
    {
        for (float t = 0.0f; t < seconds - dt * 0.5f; t += dt) {
            board.Step(dt);
            actions.Update(dt);
        }
    }

    // Only the chips' motion, without the rules.
    void MoveChips(float seconds, float dt = 1.0f / 64.0f)
    {
        for (float t = 0.0f; t < seconds - dt * 0.5f; t += dt) {
            board.UpdateChips(dt);
        }
    }

    Chip& At(int column, int row)
    {
        Chip* chip = board.ChipAt(column, row);
        EXPECT_NE(chip, nullptr) << "no chip at " << column << ", " << row;
        return *chip;
    }

    TimedActionQueue actions;
    RecordingEffects effects;
    RecordingGameState gameState;
    ScriptedRandom random;
    RecordingBoard board;
};

} // namespace match3test
