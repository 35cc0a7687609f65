// Holds the single-instance guard for the tests: takes it, answers on its
// socket and prints "ready", then prints "front" for each request to come to
// the front and ends after the first one (or after half a minute).
//   instance_guard_probe <folder> <name>
#include "platform/instance_guard.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: instance_guard_probe <folder> <name>\n");
        return 1;
    }
    Platform::InstanceGuard guard(argv[2], argv[1]);
    if (guard.Acquire() != Platform::InstanceGuard::Result::First) {
        std::printf("busy\n");
        return 2;
    }
    std::atomic<bool> asked { false };
    if (!guard.StartListening([&asked] {
            std::printf("front\n");
            std::fflush(stdout);
            asked = true;
        })) {
        return 3;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!asked && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return asked ? 0 : 4;
}
