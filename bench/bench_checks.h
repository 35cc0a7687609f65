#pragma once

// What every benchmark program shares about its own checks: a check that
// fails (a benchmark's SkipWithError) makes the program exit 1, so that the
// test suite, which runs each benchmark once, fails with it; and the short
// run the test suite asks for with AQN_BENCH_SHORT=1, in which the
// benchmarks run few frames, their checks as active as in a full run.
#include "bench/bench_short.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace benchcheck {

// The console's report, noting whether any benchmark reported an error.
class NotingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            m_failed = m_failed || run.error_occurred;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    bool Failed() const { return m_failed; }

private:
    bool m_failed = false;
};

// Runs the benchmarks the command line chose, with minimal times cut short
// in a short run; 1 when a check of one of them failed.
inline int RunSpecified(const char* program)
{
    NotingReporter reporter;
    if (benchmark::RunSpecifiedBenchmarks(&reporter) == 0) {
        std::fprintf(stderr, "%s: no benchmark ran\n", program);
        return 1;
    }
    if (reporter.Failed()) {
        std::fprintf(stderr, "%s: a benchmark's check failed\n", program);
        return 1;
    }
    return 0;
}

// Initialises the library with the command line; in a short run, a
// benchmark without a fixed number of iterations runs for a moment only.
inline bool Initialize(int* argc, char** argv)
{
    static char shortTime[] = "--benchmark_min_time=0.001";
    static std::vector<char*> arguments;
    if (Short()) {
        arguments.assign(argv, argv + *argc);
        // Before the program's own arguments, which may set it again.
        arguments.insert(arguments.begin() + 1, shortTime);
        arguments.push_back(nullptr);
        *argc += 1;
        argv = arguments.data();
    }
    benchmark::Initialize(argc, argv);
    return !benchmark::ReportUnrecognizedArguments(*argc, argv);
}

// A main of its own for the programs that need no preparation.
inline int Main(int argc, char** argv, const char* program)
{
    if (!Initialize(&argc, argv)) {
        return 1;
    }
    const int result = RunSpecified(program);
    benchmark::Shutdown();
    return result;
}

} // namespace benchcheck
