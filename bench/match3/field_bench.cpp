// The match-3 field's frame on the sample level "Level_1_1": the board is
// full and its chips fall in from above the screen, land, match and refill,
// as at the start of every level. Microseconds of CPU per frame of 1/60 s,
// drawing excluded. Goal: at most 100 microseconds per frame.
//
// "SaveAndRestore": the sample level left in the middle ("SaveGame") and its
// saved field rebuilt into the cells. Goal: within 100 microseconds.
// "SaveAndContinue": the same as the scripts do it ("LoadGame", then the
// level loaded again, which also reads its entry from the level file).
#include "bench/bench_checks.h"
#include "engine/core/math_utils.h"
#include "gui/message.h"
#include "gui/timed_action_queue.h"
#include "match3/match3_field.h"
#include "state/game_info.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// The frames after which the level is loaded again, so that chips are
// always falling: the whole drop, landing and the first matches.
constexpr int kFramesPerDrop = 120;

void LoadSampleLevel(Match3& field)
{
    field.ReleaseResources();
    field.LoadMainLevel("Level_1_1");
    field.busy = false;
    field.paused = false;
    field.fieldChanged = true;
    // The chips move from the first frame on.
    field.fadeTimer = 0.0f;
    field.slideProgress = 0.0f;
    field.slideOffset = 0.0f;
}

// A field with the sample level loaded for a player of its own, without
// sounds or chip animations; null (and the benchmark skipped) when the level
// does not load.
std::unique_ptr<Match3> MakeSampleField(benchmark::State& state)
{
    SeedRandom(11);
    gameInfo.profiles.emplace("Bench", PlayerInfo("Bench"));
    gameInfo.activePlayerName = "Bench";
    gameInfo.ResetPlayerLookup();
    gameInfo.HintsEnabled() = false;
    Match3::levelFile = std::string(AQN_SAMPLE_DATA) + "/level.xml";
    auto field = std::make_unique<Match3>("GameField", nullptr);
    field->shared.findAnimation = nullptr;
    Match3FieldEffects::samplePlayer = nullptr;
    LoadSampleLevel(*field);
    if (!field->levelLoaded) {
        state.SkipWithError("the sample level did not load");
        return nullptr;
    }
    return field;
}

void BM_FieldUpdate(benchmark::State& state)
{
    auto field = MakeSampleField(state);
    if (field == nullptr) {
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        field->Update(1.0f / 60.0f);
        if (++frame == kFramesPerDrop) {
            state.PauseTiming();
            LoadSampleLevel(*field);
            frame = 0;
            state.ResumeTiming();
        }
    }
    field->ReleaseResources();
    delayedActions.Clear();
}
BENCHMARK(BM_FieldUpdate)->Unit(benchmark::kMicrosecond);

// Saves the running sample level, then brings it back with `bringBack`, which
// says whether the level stands again; stops with `failure` when it does not.
template <typename BringBack>
void SaveAndBringBack(benchmark::State& state, BringBack bringBack, const char* failure)
{
    auto field = MakeSampleField(state);
    if (field == nullptr) {
        return;
    }
    field->levelTimer.Reset(60.0f);
    for (auto _ : state) {
        field->AcceptMessage(Message("SaveGame"));
        if (!bringBack(*field)) {
            state.SkipWithError(failure);
            break;
        }
    }
    field->ReleaseResources();
    delayedActions.Clear();
}

void BM_SaveAndRestore(benchmark::State& state)
{
    SaveAndBringBack(
        state, [](Match3& field) { return field.RestoreField(field.ReadSavedFieldOfLevel()); },
        "the saved field was not rebuilt");
}
BENCHMARK(BM_SaveAndRestore)->Unit(benchmark::kMicrosecond);

void BM_SaveAndContinue(benchmark::State& state)
{
    SaveAndBringBack(
        state,
        [](Match3& field) {
            field.AcceptMessage(Message("LoadGame"));
            field.LoadMainLevel("Level_1_1");
            return field.levelLoaded;
        },
        "the saved level did not continue");
}
BENCHMARK(BM_SaveAndContinue)->Unit(benchmark::kMicrosecond);

// The save alone: the field's state and its 11 lines written into the record.
void BM_Save(benchmark::State& state)
{
    gameInfo.profiles.emplace("Bench", PlayerInfo("Bench"));
    gameInfo.activePlayerName = "Bench";
    gameInfo.ResetPlayerLookup();
    Match3::levelFile = std::string(AQN_SAMPLE_DATA) + "/level.xml";
    auto field = std::make_unique<Match3>("GameField", nullptr);
    field->shared.findAnimation = nullptr;
    Match3FieldEffects::samplePlayer = nullptr;
    LoadSampleLevel(*field);
    field->levelTimer.Reset(60.0f);
    for (auto _ : state) {
        field->AcceptMessage(Message("SaveGame"));
    }
    field->ReleaseResources();
    delayedActions.Clear();
}
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return benchcheck::Main(argc, argv, "bench_match3_field");
}
