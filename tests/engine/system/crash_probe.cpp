// A program that fails on purpose, in the way its second argument names,
// after installing the crash report with its first argument as the data
// folder. The crash report tests run it and read what it left behind. Some
// ways fail where a report that allocated or opened streams would hang: with
// another thread holding the streams' lock, on a thread's overflowed stack,
// or with a dump file that blocks.
#include "engine/core/global_order.h"
#include "engine/system/crash_filter.h"
#include "engine/system/log.h"
#include "engine/system/paths.h"

#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

extern "C" {

// The failures are made where the sanitizers cannot see them coming, so that
// the crash report meets them as the plain program would.
__attribute__((noinline, no_sanitize("undefined"))) void AquenorProbeNullWrite()
{
    volatile int* volatile target = nullptr;
    *target = 1;
}

__attribute__((noinline, no_sanitize("undefined"))) int AquenorProbeDivide(volatile int a, volatile int b)
{
    return a / b;
}

__attribute__((noinline)) int AquenorProbeRecurse(int depth)
{
    volatile char pad[512];
    pad[0] = static_cast<char>(depth);
    if (depth == -1) {
        return 0;
    }
    return AquenorProbeRecurse(depth + 1) + pad[0];
}

__attribute__((noinline)) int AquenorProbeTruncatedMapping(const char* path)
{
    const int fd = open(path, O_RDWR | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || ftruncate(fd, 4096) != 0) {
        return 1;
    }
    void* page = mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0);
    if (page == MAP_FAILED || ftruncate(fd, 0) != 0) {
        return 1;
    }
    return *static_cast<volatile char*>(page);
}

__attribute__((noinline)) void AquenorProbeIllegal()
{
    __builtin_trap();
}

// Called through a pointer the compiler cannot see through, so that it does
// not know the call never returns, and followed by a store so that the call
// is not turned into a jump: the return address then stays inside the
// caller, and the call stack names it.
void (*volatile g_abort)() = &std::abort;
volatile int g_afterCall = 0;

__attribute__((noinline)) void AquenorProbeAbort()
{
    g_abort();
    g_afterCall = 1;
}

} // extern "C"

namespace {

[[noreturn]] void ThrowUncaught()
{
    throw std::runtime_error("nobody catches this");
}

void (*volatile g_throw)() = &ThrowUncaught;

} // namespace

extern "C" __attribute__((noinline)) void AquenorProbeThrow()
{
    g_throw();
    g_afterCall = 1;
}

namespace {

std::atomic<bool> g_streamsLocked { false };

// A stream whose writes never end: flushing every stream with it holds the
// C library's list of streams, which opening a file needs, for good.
ssize_t WriteForever(void*, const char*, size_t size)
{
    g_streamsLocked = true;
    for (;;) {
        pause();
    }
    return static_cast<ssize_t>(size);
}

void HoldTheStreamsLock()
{
    std::thread([] {
        Platform::ThreadCrashStack stack;
        cookie_io_functions_t io {};
        io.write = &WriteForever;
        FILE* stream = fopencookie(nullptr, "w", io);
        std::fputs("pending", stream);
        std::fflush(nullptr);
    }).detach();
    while (!g_streamsLocked) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// A stack overflow on a thread the program starts, which has its own
// signal stack as every such thread does.
[[noreturn]] void OverflowOnAThread()
{
    std::thread([] {
        Platform::ThreadCrashStack stack;
        AquenorProbeRecurse(0);
    }).detach();
    for (;;) {
        pause();
    }
}

} // namespace

namespace {

void PrintStart(void (*function)())
{
    std::printf("%" PRIxPTR "\n", reinterpret_cast<uintptr_t>(function));
    std::fflush(stdout);
}

} // namespace

// Destroyed after the program's ordered objects, all but the log, whose
// crash file is still open.
struct FailWhileEnding {
    bool armed = false;
    ~FailWhileEnding()
    {
        if (armed) {
            AquenorProbeNullWrite();
        }
    }
};
FailWhileEnding g_failWhileEnding __attribute__((init_priority(AQN_GLOBAL_PRIORITY(GlobalOrder::DataFolder) - 1)));

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: crash_probe <data folder/> <kind>\n");
        return 2;
    }
    // No core files from the failures made on purpose.
    rlimit noCore { 0, 0 };
    setrlimit(RLIMIT_CORE, &noCore);

    PathUtils::SetDataFolder(argv[1]);
    GetLog().Init(PathUtils::GetBaseFolder() + "Log\\log.htm", true);
    InstallCrashFilter();

    const std::string kind = argv[2];
    if (kind == "null-write") {
        PrintStart(&AquenorProbeNullWrite);
        AquenorProbeNullWrite();
    } else if (kind == "divide") {
        PrintStart(reinterpret_cast<void (*)()>(&AquenorProbeDivide));
        return AquenorProbeDivide(7, 0);
    } else if (kind == "stack") {
        return AquenorProbeRecurse(0);
    } else if (kind == "bus") {
        PrintStart(reinterpret_cast<void (*)()>(&AquenorProbeTruncatedMapping));
        return AquenorProbeTruncatedMapping((std::string(argv[1]) + "mapped").c_str());
    } else if (kind == "illegal") {
        PrintStart(&AquenorProbeIllegal);
        AquenorProbeIllegal();
    } else if (kind == "abort") {
        AquenorProbeAbort();
    } else if (kind == "terminate") {
        AquenorProbeThrow();
    } else if (kind == "streams-locked") {
        PrintStart(&AquenorProbeNullWrite);
        HoldTheStreamsLock();
        AquenorProbeNullWrite();
    } else if (kind == "thread-stack") {
        OverflowOnAThread();
    } else if (kind == "while-ending") {
        // Fails once the process has begun to end and the program's own
        // objects (the data folder's string among them) are destroyed.
        PrintStart(&AquenorProbeNullWrite);
        g_failWhileEnding.armed = true;
        return 0;
    } else if (kind == "dump-blocks") {
        // A pipe where the dump goes: opening it waits for a reader that
        // never comes.
        if (mkfifo((std::string(argv[1]) + "Log/crash.dmp").c_str(), 0600) != 0) {
            return 4;
        }
        AquenorProbeNullWrite();
    }
    return 3;
}
