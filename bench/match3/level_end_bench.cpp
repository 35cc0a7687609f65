// What a match-3 level's end runs every frame: the music dip under the
// jingle. One case: a controller's step as the kernel makes it, with the
// watch list emptied once per kernel update (every second step), on a
// playing track, so every step reaches the sound system. Goal: within 1
// microsecond per kernel pass.
#include "bench/bench_checks.h"
#include "engine/sound/sound_system.h"
#include "gui/debug_values.h"
#include "match3/music_volume_controller.h"

#include <benchmark/benchmark.h>

namespace {

void BM_MusicVolumeControllerPass(benchmark::State& state)
{
    const char* track = "GameTrack";
    Sound::g_soundSystem.AddTrack(track, "Common", "GameTrack.ogg", false, true, false, 1.0f);
    Sound::g_soundSystem.FindTrack(track)->playing = true;
    MusicVolumeController controller(track, 5.0f, -2.0f, 1.0f);
    bool firstPass = true;
    for (auto _ : state) {
        if (firstPass) {
            ClearDebugValues();
        }
        firstPass = !firstPass;
        controller.Update(1.0f / 120.0f);
        // Round and round the dip, as a fresh controller would run it.
        if (controller.progress >= 1.0f) {
            controller.progress = 0.0f;
        }
        benchmark::DoNotOptimize(controller.progress);
    }
    Sound::g_soundSystem.FindTrack(track)->playing = false;
}
BENCHMARK(BM_MusicVolumeControllerPass)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return benchcheck::Main(argc, argv, "bench_match3_level_end");
}
