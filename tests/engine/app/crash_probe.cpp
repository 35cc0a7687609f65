// A program that fails on purpose, in the way its second argument names,
// after installing the crash report with its first argument as the data
// folder. The crash report tests run it and read what it left behind.
#include "engine/app/crash_filter.h"
#include "engine/app/log.h"
#include "engine/app/paths.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/resource.h>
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

void PrintStart(void (*function)())
{
    std::printf("%" PRIxPTR "\n", reinterpret_cast<uintptr_t>(function));
    std::fflush(stdout);
}

} // namespace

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
    }
    return 3;
}
