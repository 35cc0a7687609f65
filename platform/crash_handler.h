#pragma once

#include <cstdint>
#include <cstddef>
#include <string>

// The last resort for a failing process: a handler for the fatal signals
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT), run on a stack of its own so
// that it works after a stack overflow too, and for std::terminate. It
// describes the failure in the exception codes the game's crash report
// names, calls the game's report and then ends the process with the original
// signal (std::terminate ends it with SIGABRT).
//
// The failure may strike while the allocator or the C library's streams hold
// a lock, in this thread or another: the report therefore allocates nothing
// and uses no stream, only write(2) on files opened beforehand. Should it
// hang all the same, a watchdog ends the process kWatchdogSeconds after the
// failure.
namespace Platform {

// The exception codes a failure is reported with.
namespace ExceptionCode {
constexpr uint32_t AccessViolation = 0xC0000005;
constexpr uint32_t InPageError = 0xC0000006;
constexpr uint32_t IllegalInstruction = 0xC000001D;
constexpr uint32_t FloatDivideByZero = 0xC000008E;
constexpr uint32_t FloatInexactResult = 0xC000008F;
constexpr uint32_t FloatInvalidOperation = 0xC0000090;
constexpr uint32_t FloatOverflow = 0xC0000091;
constexpr uint32_t FloatUnderflow = 0xC0000093;
constexpr uint32_t IntegerDivideByZero = 0xC0000094;
constexpr uint32_t IntegerOverflow = 0xC0000095;
constexpr uint32_t StackOverflow = 0xC00000FD;
constexpr uint32_t DatatypeMisalignment = 0x80000002;
constexpr uint32_t FatalAppExit = 0x40000015;
constexpr uint32_t CppException = 0xE06D7363; // an exception nothing caught
} // namespace ExceptionCode

// The exception flag of a failure the program raised itself (abort, an
// uncaught exception): it cannot be continued.
constexpr uint32_t kNonContinuable = 1;

struct CrashInfo {
    int signal = 0; // 0 for std::terminate
    int signalCode = 0; // si_code of the signal
    uintptr_t faultAddress = 0; // the memory address that failed, where the signal has one
    uintptr_t address = 0; // the instruction that failed
    uint32_t code = 0; // one of ExceptionCode
    uint32_t flags = 0;
    const void* context = nullptr; // the signal's ucontext_t; none for std::terminate
};

// The exception code of a signal; stackOverflow marks a SIGSEGV that hit the
// end of the stack.
uint32_t ExceptionCodeFor(int signal, int signalCode, bool stackOverflow);

// A segmentation fault this close to the stack pointer is the stack running
// into its guard page: nothing else faults right next to it.
bool IsStackOverflow(uintptr_t faultAddress, uintptr_t stackPointer);

// How long the report may take before the process is ended without it.
constexpr unsigned kWatchdogSeconds = 3;

using CrashCallback = void (*)(const CrashInfo&);

// Installs the handlers for the calling thread's stack and the whole process.
// The callback runs once, for the first failure; a failure inside it ends the
// process at once.
void InstallCrashHandler(CrashCallback callback);

// Gives the calling thread an alternate signal stack of its own while it
// lives, so that a stack overflow on that thread still reaches the report.
// Every thread the program starts holds one for its whole run.
class ThreadCrashStack {
public:
    ThreadCrashStack();
    ~ThreadCrashStack();
    ThreadCrashStack(const ThreadCrashStack&) = delete;
    ThreadCrashStack& operator=(const ThreadCrashStack&) = delete;

private:
    void* m_stack = nullptr;
};

// Text made in place, with no allocation, for the report: a signal handler
// may use it. What does not fit is cut off.
class FixedText {
public:
    void Add(const char* text);
    // In the base (2 to 16, upper-case digits), with leading zeros up to
    // the number of digits.
    void AddUnsigned(uint64_t value, unsigned base = 10, int minimumDigits = 1);
    void AddSigned(int64_t value);
    void Replace(char from, char to);
    // Always ends with a zero.
    const char* Text() const { return m_text; }
    size_t Size() const { return m_size; }

private:
    char m_text[4096] = {};
    size_t m_size = 0;
};

// A file kept open for appending, written with write(2) alone, which a
// signal handler may still do.
class CrashFile {
public:
    CrashFile() = default;
    ~CrashFile();
    CrashFile(const CrashFile&) = delete;
    CrashFile& operator=(const CrashFile&) = delete;

    // Opens (creating it) the file for appending; what was open is closed.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    // Writes all of it, or as much as the file takes.
    void Write(const char* data, size_t size) const;

private:
    int m_fd = -1;
};

enum class DumpResult { Created, OpenFailed, WriteFailed };

// Writes the crash dump: a text file with the signal, the registers and the
// call stack. error receives errno when the result is not Created. Safe to
// call from the signal handler.
DumpResult WriteCrashDump(const char* path, const CrashInfo& info, int* error);

} // namespace Platform
