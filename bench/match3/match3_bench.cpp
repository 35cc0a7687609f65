// The match-3 rules' searches on full boards: the match pass, the hint
// search, the move check and the refill, in microseconds per call, on square
// boards of 8 to 11 cells a side with 5 to 8 kinds. Goal: every search within
// 50 microseconds on the 8 x 8 to 10 x 10 boards.
//
// "seeded": a random board without runs from a fixed seed, as a level starts.
// "last": a board whose only move is the last pair each search looks at, so
// the hint search and the move check walk the whole board.
#include "bench/bench_checks.h"
#include "engine/core/math_utils.h"
#include "gui/timed_action_queue.h"
#include "match3/match3_board.h"
#include "match3/match3_game_state.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class QuietGameState : public Match3GameState {
public:
    void AddNumMatches(int) override {}
    void AddSuperMatch() override {}
    void setScore(int) override {}
    void AddTiles(int) override {}
    void AddLocalTiles(int) override {}
    int getBonusQirCount(int) const override { return 0; }
    int GetActivePlayerCoins() const override { return 0; }
};

// A board with its services, its playable square and its kinds.
struct Bench {
    Bench(int side, int kinds) : board(actions, gameState, effects), size(side)
    {
        board.shared.findAnimation = nullptr;
        std::vector<int> levelKinds;
        for (int k = 0; k < kinds; ++k) {
            levelKinds.push_back(k);
        }
        board.shared.SetLevelKinds(levelKinds);
    }

    int KindAt(int column, int row) const
    {
        const Chip* chip = board.ChipAt(column, row);
        return chip != nullptr ? chip->kind : -1;
    }

    void Place(int column, int row, int kind)
    {
        Match3Cell& cell = board.cells[column][row];
        cell.state = CellPlayable;
        cell.chip = Chip::Create(board.shared, kind, column, row, -1);
    }

    // Random kinds, each one that would make a run with the two chips to its
    // left or below drawn again.
    void FillSeeded(uint32_t seed)
    {
        board.ReleaseCells();
        SeedRandom(seed);
        for (int column = 0; column < size; ++column) {
            for (int row = 0; row < size; ++row) {
                int kind = 0;
                do {
                    kind = board.shared.levelKinds[RandomInt(board.shared.levelKindCount)];
                } while ((column >= 2 && KindAt(column - 1, row) == kind && KindAt(column - 2, row) == kind) ||
                    (row >= 2 && KindAt(column, row - 1) == kind && KindAt(column, row - 2) == kind));
                Place(column, row, kind);
            }
        }
        Finish();
    }

    // Kinds (column + 2 x row) mod 4 leave no move; then the top of the
    // right column gets the one move that the searches reach last.
    void FillLast()
    {
        board.ReleaseCells();
        for (int column = 0; column < size; ++column) {
            for (int row = 0; row < size; ++row) {
                Place(column, row, (column + 2 * row) % 4);
            }
        }
        const int top = size - 1;
        for (int row : { top - 3, top - 2, top }) {
            board.cells[top][row].chip->SetKind(4);
        }
        Finish();
    }

    void Fill(bool last)
    {
        if (last) {
            FillLast();
        } else {
            FillSeeded(12345);
        }
    }

    void Finish()
    {
        board.RecordColumnTops();
        board.busy = false;
    }

    TimedActionQueue actions;
    QuietGameState gameState;
    Match3Effects effects;
    Match3Board board;
    int size;
};

void Label(benchmark::State& state, const char* board)
{
    state.SetLabel(std::to_string(state.range(0)) + "x" + std::to_string(state.range(0)) + ", " +
        std::to_string(state.range(1)) + " kinds, " + board);
}

void BM_FindMatches(benchmark::State& state)
{
    Bench bench(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    bench.FillSeeded(12345);
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.board.FindMatches());
    }
    Label(state, "seeded");
}

void BM_FindHint(benchmark::State& state, bool last)
{
    Bench bench(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    bench.Fill(last);
    for (auto _ : state) {
        bench.board.FindHint();
        benchmark::DoNotOptimize(bench.board.hintMove);
    }
    if (bench.board.hintMove[0].x < 0) {
        state.SkipWithError("the board has no move");
    }
    Label(state, last ? "last" : "seeded");
}

void BM_CheckMovesOrReshuffle(benchmark::State& state, bool last)
{
    Bench bench(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    bench.Fill(last);
    for (auto _ : state) {
        bench.board.CheckMovesOrReshuffle();
    }
    if (bench.board.reshuffling) {
        state.SkipWithError("the board was reshuffled");
    }
    Label(state, last ? "last" : "seeded");
}

// A full board: the spawn heights, the walk over every column and the hint.
void BM_FallAndRefillFull(benchmark::State& state)
{
    Bench bench(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    bench.FillSeeded(12345);
    for (auto _ : state) {
        bench.board.FallAndRefill();
    }
    Label(state, "seeded, nothing to fill");
}

// The three bottom rows emptied: every chip above falls and three new chips
// per column are made.
void BM_FallAndRefillThreeRows(benchmark::State& state)
{
    Bench bench(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        bench.FillSeeded(12345);
        for (int column = 0; column < bench.size; ++column) {
            for (int row = 0; row < 3; ++row) {
                bench.board.cells[column][row].chip.reset();
            }
        }
        state.ResumeTiming();
        bench.board.FallAndRefill();
    }
    Label(state, "seeded, three rows emptied");
}

void Boards(benchmark::internal::Benchmark* b)
{
    for (int side = 8; side <= 11; ++side) {
        for (int kinds = 5; kinds <= 8; ++kinds) {
            b->Args({ side, kinds });
        }
    }
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_FindMatches)->Apply(Boards);
BENCHMARK_CAPTURE(BM_FindHint, seeded, false)->Apply(Boards);
BENCHMARK_CAPTURE(BM_FindHint, last, true)->Apply(Boards);
BENCHMARK_CAPTURE(BM_CheckMovesOrReshuffle, seeded, false)->Apply(Boards);
BENCHMARK_CAPTURE(BM_CheckMovesOrReshuffle, last, true)->Apply(Boards);
BENCHMARK(BM_FallAndRefillFull)->Apply(Boards);
BENCHMARK(BM_FallAndRefillThreeRows)->Apply(Boards);

} // namespace

int main(int argc, char** argv)
{
    return benchcheck::Main(argc, argv, "bench_match3");
}
