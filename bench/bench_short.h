#pragma once

// The short run of a benchmark, which the test suite asks for with
// AQN_BENCH_SHORT=1: few frames, the benchmark's own checks as active as in
// a full run.
#include <algorithm>
#include <cstdlib>

namespace benchcheck {

// Whether the run is the test suite's short one.
inline bool Short()
{
    const char* value = std::getenv("AQN_BENCH_SHORT");
    return value != nullptr && value[0] != '\0' && value[0] != '0';
}

// A count of frames (or iterations) of a full run, or a twentieth of it (at
// least `least`) in a short one.
inline int Iterations(int full, int least = 1)
{
    return Short() ? std::max(least, full / 20) : full;
}

} // namespace benchcheck
