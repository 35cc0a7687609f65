#pragma once

#include <csignal>
#include <string>

namespace Slicewright {

// Ends a run that was asked to stop. `journal` names the journal a stop in
// the final step leaves for the next run; empty when nothing was changed.
struct RunInterrupted {
    std::string journal;
};

// While it lives, SIGINT, SIGTERM and SIGHUP only mark the run as asked to
// stop; the run looks at the mark between its steps, so that it removes what
// it made and leaves no file half changed. The old handlers come back when
// it ends.
class InterruptionGuard {
public:
    InterruptionGuard();
    ~InterruptionGuard();
    InterruptionGuard(const InterruptionGuard&) = delete;
    InterruptionGuard& operator=(const InterruptionGuard&) = delete;

private:
    struct sigaction m_old[3];
};

// Throws RunInterrupted{journal} once one of the signals has come.
void StopIfInterrupted(const std::string& journal = std::string());

} // namespace Slicewright
