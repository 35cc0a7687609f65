// The field's bonuses on a full 11 x 11 board of five kinds without a run:
// a lightning on a chip (every chip of its kind struck, the bolts and pieces
// made), a bomb in the middle (13 cells broken, the chips above hopping and
// falling, the refill), and a carried lightning aimed at a new cell (the
// marks cleared and every chip of the kind marked), and the killer sun
// started (its targets chosen: the colour chips under four special chips,
// one of two pieces of debris and fourteen drawn at random; its effect
// made, and dropped again within the timing). Microseconds of CPU per call;
// the board is laid out again outside the timing.
// Goals: the lightning, the bomb and the killer sun within 50 microseconds
// each, the aim within 5.
#include "bench/bench_checks.h"
#include "effects/game_effect.h"
#include "engine/core/math_utils.h"
#include "gui/timed_action_queue.h"
#include "match3/chip.h"
#include "match3/match3_field.h"
#include "state/game_info.h"
#include "state/player_info.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kKinds = 5;

// Every cell playable and holding a chip at rest; neighbours along a row or
// a column never share a kind.
void FillBoard(Match3& field)
{
    field.ReleaseCells();
    for (int column = 0; column < kFieldSize; ++column) {
        for (int row = 0; row < kFieldSize; ++row) {
            Match3Cell& cell = field.cells[column][row];
            cell.state = CellPlayable;
            cell.chip = Chip::Create(field.shared, (column + 2 * row) % kKinds, column, row, -1);
        }
    }
    field.RecordColumnTops();
    field.busy = false;
    field.selectedChip = nullptr;
    ClearFieldEffects();
}

std::unique_ptr<Match3> MakeField()
{
    SeedRandom(5);
    gameInfo.profiles.emplace("Bench", PlayerInfo("Bench"));
    gameInfo.activePlayerName = "Bench";
    gameInfo.ResetPlayerLookup();
    gameInfo.HintsEnabled() = false;
    auto field = std::make_unique<Match3>("GameField", nullptr);
    field->shared.findAnimation = nullptr;
    field->shared.SetLevelKinds({ 0, 1, 2, 3, 4 });
    field->fieldOrigin = Point(180, 100);
    Match3FieldEffects::samplePlayer = nullptr;
    FillBoard(*field);
    return field;
}

void Finish(Match3& field)
{
    ClearFieldEffects();
    field.ReleaseResources();
    delayedActions.Clear();
}

void UseOnFullBoard(benchmark::State& state, int bonus)
{
    auto field = MakeField();
    for (auto _ : state) {
        if (!field->UseBonus(bonus, 5, 5)) {
            state.SkipWithError("the bonus was refused");
            break;
        }
        state.PauseTiming();
        FillBoard(*field);
        state.ResumeTiming();
    }
    Finish(*field);
}

void BM_Flash(benchmark::State& state)
{
    UseOnFullBoard(state, BonusFlash);
}
BENCHMARK(BM_Flash)->Unit(benchmark::kMicrosecond);

void BM_Bomb(benchmark::State& state)
{
    UseOnFullBoard(state, BonusBomb);
}
BENCHMARK(BM_Bomb)->Unit(benchmark::kMicrosecond);

void BM_AimFlash(benchmark::State& state)
{
    auto field = MakeField();
    field->carriedBonus = BonusFlash;
    field->carryingBonus = true;
    const Point cells[2] = { field->fieldOrigin + Point(5 * kCellSize + 20, 5 * kCellSize + 20),
        field->fieldOrigin + Point(6 * kCellSize + 20, 5 * kCellSize + 20) };
    int next = 0;
    for (auto _ : state) {
        field->AimBonus(cells[next]);
        next = 1 - next;
    }
    Finish(*field);
}
BENCHMARK(BM_AimFlash)->Unit(benchmark::kMicrosecond);

void BM_KillerSun(benchmark::State& state)
{
    auto field = MakeField();
    // Four special chips in the middle row and two pieces of debris.
    for (int column = 0; column < kFieldSize; column += 3) {
        field->cells[column][5].chip = Chip::Create(field->shared, ChipFlash - column % 4, column, 5, -1);
    }
    field->cells[2][8].chip = Chip::Create(field->shared, ChipDebris, 2, 8, -1);
    field->cells[7][8].chip = Chip::Create(field->shared, ChipDebris, 7, 8, -1);
    for (auto _ : state) {
        field->StartKillerSun();
        ClearFieldEffects();
        field->busy = false;
    }
    Finish(*field);
}
BENCHMARK(BM_KillerSun)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return benchcheck::Main(argc, argv, "bench_match3_bonuses");
}
