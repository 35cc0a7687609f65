/*
 * The guard installs a handler for three signals that only sets a flag, and puts the saved
 * handlers back when it ends. StopIfInterrupted reads the flag at the points its callers choose.
 */
#include "tools/slicewright/interruption.h"

namespace Slicewright {

namespace {

const int kSignals[3] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t g_interrupted = 0;

void MarkInterrupted(int)
{
    g_interrupted = 1;
}

} // namespace

InterruptionGuard::InterruptionGuard()
{
    // A new guard clears a mark left by an earlier one.
    g_interrupted = 0;
    struct sigaction action = {};
    action.sa_handler = MarkInterrupted;
    sigemptyset(&action.sa_mask);
    // Restarted calls keep a signal from turning into a failed write.
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i) {
        sigaction(kSignals[i], &action, &m_old[i]);
    }
}

InterruptionGuard::~InterruptionGuard()
{
    for (int i = 0; i < 3; ++i) {
        sigaction(kSignals[i], &m_old[i], nullptr);
    }
}

void StopIfInterrupted(const std::string& journal)
{
    if (g_interrupted != 0) {
        throw RunInterrupted{journal};
    }
}

} // namespace Slicewright
