// Holds the single-instance guard for the tests: takes it, answers on its
// socket and reports "ready", then reports "front" for a request to come to
// the front and ends (or ends after half a minute without one).
//   instance_guard_probe <folder> <name> <report descriptor>
#include "platform/instance_guard.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: instance_guard_probe <folder> <name> <report descriptor>\n");
        return 1;
    }
    const int report = std::atoi(argv[3]);
    Platform::InstanceGuard guard(argv[2], argv[1]);
    if (guard.Acquire() != Platform::InstanceGuard::Result::First) {
        dprintf(report, "busy\n");
        return 2;
    }
    std::atomic<bool> asked { false };
    if (!guard.StartListening([&] {
            dprintf(report, "front\n");
            asked = true;
        })) {
        return 3;
    }
    dprintf(report, "ready\n");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!asked && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return asked ? 0 : 4;
}
