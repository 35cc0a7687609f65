#include "platform/end_requests.h"

#include <atomic>
#include <csignal>

namespace Platform {

namespace {

const int kEndSignals[] = { SIGTERM, SIGINT, SIGHUP };

// Written by the handlers on whichever thread takes the signal.
std::atomic<int> g_requests { 0 };
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch lock-free atomics");

void NoteEndRequest(int)
{
    g_requests.fetch_add(1);
}

} // namespace

void CatchEndRequests()
{
    struct sigaction note { };
    note.sa_handler = NoteEndRequest;
    sigemptyset(&note.sa_mask);
    // Calls the signal interrupts go on: the request is read where the
    // program takes its messages.
    note.sa_flags = SA_RESTART;
    for (int signal : kEndSignals) {
        sigaction(signal, &note, nullptr);
    }
}

bool TakeEndRequest()
{
    int requests = g_requests.load();
    while (requests > 0) {
        if (g_requests.compare_exchange_weak(requests, requests - 1)) {
            return true;
        }
    }
    return false;
}

} // namespace Platform
