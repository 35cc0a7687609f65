/*
 * Installs the process's fatal-signal and std::terminate handlers and supplies the tools the crash
 * report writes with. OnSignal and OnTerminate both claim the g_crashing flag, arm an alarm, fill
 * a CrashInfo, call the stored callback and then end the process with a signal at its default
 * action. The installing thread's handler runs on g_altStack; other threads get a mapped stack
 * from ThreadCrashStack. FixedText, CrashFile, DumpWriter and WriteCrashDump build and write text
 * in fixed buffers with write(2), so the callback can use them inside the handler.
 */
#include "platform/crash_handler.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

namespace Platform {

namespace {

// Each of these is routed to OnSignal by InstallCrashHandler; other signals keep whatever action
// they had.
const int kFatalSignals[] = { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT };

// Frames of a stack overflow lie within this distance of the stack pointer.
constexpr uintptr_t kStackOverflowReach = 64 * 1024;

// Big enough for the report, which formats text and writes files, even with
// the sanitizers' larger frames.
constexpr size_t kAltStackSize = 256 * 1024;
// The alternate stack of the thread that calls InstallCrashHandler; being static, it exists before
// any failure and is never released.
alignas(16) char g_altStack[kAltStackSize];

// Atomic so that a handler on any thread reads it without a lock; when it is null nothing is
// reported and the process just ends.
std::atomic<CrashCallback> g_callback { nullptr };
// Set by the first handler to run; any later fatal signal or terminate, on this thread or another,
// finds it true and ends the process without a second report.
std::atomic<bool> g_crashing { false };

uintptr_t InstructionPointer(const ucontext_t* context)
{
#if defined(__x86_64__)
    return static_cast<uintptr_t>(context->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return static_cast<uintptr_t>(context->uc_mcontext.pc);
#else
    (void)context;
    // Unknown processors record no instruction address.
    return 0;
#endif
}

uintptr_t StackPointer(const ucontext_t* context)
{
#if defined(__x86_64__)
    return static_cast<uintptr_t>(context->uc_mcontext.gregs[REG_RSP]);
#elif defined(__aarch64__)
    return static_cast<uintptr_t>(context->uc_mcontext.sp);
#else
    (void)context;
    // Returning 0 makes IsStackOverflow answer false on these processors.
    return 0;
#endif
}

bool HasFaultAddress(int signal)
{
    // For these signals si_addr is the failing address; SIGABRT is not listed, so its faultAddress
    // stays 0.
    return signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL;
}

// Under the address sanitizer a call that does not return is preceded by
// bookkeeping that reads /proc/self/maps through the C library's streams,
// whose lock the failure may have left held: the handler's own functions go
// without it.
#define AQN_HANDLER_CODE __attribute__((no_sanitize("address")))

[[noreturn]] AQN_HANDLER_CODE void EndWithSignal(int signal)
{
    // Inside the handler the signal is blocked: unblock it so that it ends
    // the process with its default action right here.
    std::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    // Reached only if raise returns; the exit status then follows the shell's 128 plus signal
    // convention, 139 for SIGSEGV (11).
    _exit(128 + signal);
}

// Ends the process kWatchdogSeconds from now, whatever the report is doing
// then: SIGALRM's own action ends it.
void ArmWatchdog()
{
    struct sigaction action { };
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    // SIGALRM is reset to its default and unblocked in case the failing thread had caught, ignored
    // or blocked it, so the alarm below really ends the process.
    sigaction(SIGALRM, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGALRM);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    alarm(kWatchdogSeconds);
}

AQN_HANDLER_CODE void OnSignal(int signal, siginfo_t* info, void* rawContext)
{
    // exchange returns the old value: true means a report is already under way or itself failed,
    // so this signal ends the process without calling the callback again.
    if (g_crashing.exchange(true)) {
        EndWithSignal(signal);
    }
    ArmWatchdog();
    const auto* context = static_cast<const ucontext_t*>(rawContext);
    CrashInfo crash;
    crash.signal = signal;
    crash.signalCode = info ? info->si_code : 0;
    if (info && HasFaultAddress(signal)) {
        crash.faultAddress = reinterpret_cast<uintptr_t>(info->si_addr);
    }
    crash.context = rawContext;
    bool overflow = false;
    if (context) {
        crash.address = InstructionPointer(context);
        // A null access has fault address 0, far from any stack pointer, so it stays an access
        // violation.
        overflow = signal == SIGSEGV && IsStackOverflow(crash.faultAddress, StackPointer(context));
    }
    crash.code = ExceptionCodeFor(signal, crash.signalCode, overflow);
    // Only abort is marked non-continuable; hardware faults get flags 0.
    crash.flags = signal == SIGABRT ? kNonContinuable : 0;
    if (CrashCallback callback = g_callback.load()) {
        callback(crash);
    }
    EndWithSignal(signal);
}

[[noreturn]] AQN_HANDLER_CODE void OnTerminate()
{
    // The same single-report rule as OnSignal; a terminate during a report goes straight to
    // SIGABRT.
    if (!g_crashing.exchange(true)) {
        ArmWatchdog();
        CrashInfo crash;
        // There is no signal context here: the address recorded is OnTerminate's return address.
        // signal and context stay 0 and null, which WriteCrashDump prints as "none
        // (std::terminate)" and "registers: none".
        crash.address = reinterpret_cast<uintptr_t>(__builtin_return_address(0));
        crash.code = ExceptionCode::CppException;
        crash.flags = kNonContinuable;
        if (CrashCallback callback = g_callback.load()) {
            callback(crash);
        }
    }
    EndWithSignal(SIGABRT);
}

// Text output for the dump with write(2) only, which a signal handler may use.
class DumpWriter {
public:
    explicit DumpWriter(int fd)
        : m_fd(fd)
    {
    }

    void Text(const char* text) { Write(text, std::strlen(text)); }

    void Hex(uint64_t value)
    {
        // Sixteen digits with leading zeros, so every 64-bit value prints at one width: 0x1F gives
        // 000000000000001F.
        FixedText text;
        text.AddUnsigned(value, 16, 16);
        Write(text.Text(), text.Size());
    }

    void Decimal(int64_t value)
    {
        FixedText text;
        text.AddSigned(value);
        Write(text.Text(), text.Size());
    }

    void Register(const char* name, uint64_t value)
    {
        Text(name);
        Text(" ");
        Hex(value);
        Text("\n");
    }

    bool Ok() const { return m_error == 0; }
    int Error() const { return m_error; }
    // Only the first error is kept, so the reported errno is the one that stopped the output.
    void Fail(int error)
    {
        if (m_error == 0) {
            m_error = error;
        }
    }

private:
    void Write(const char* data, size_t size)
    {
        // Once m_error is set, every later call writes nothing, so a failing dump stops at the
        // first error instead of retrying each line.
        while (size > 0 && m_error == 0) {
            const ssize_t written = write(m_fd, data, size);
            if (written < 0) {
                if (errno != EINTR) {
                    m_error = errno;
                }
                // EINTR retries the same write; any other error ends the loop through m_error.
                continue;
            }
            data += written;
            size -= static_cast<size_t>(written);
        }
    }

    int m_fd;
    int m_error = 0;
};

const char* SignalName(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    case 0:
        // Signal 0 is what OnTerminate leaves in CrashInfo.
        return "none (std::terminate)";
    default:
        return "other";
    }
}

void WriteRegisters(DumpWriter& out, const ucontext_t* context)
{
    out.Text("registers:\n");
#if defined(__x86_64__)
    static const struct {
        const char* name;
        int index;
    } kRegisters[] = {
        { "RAX", REG_RAX },
        { "RBX", REG_RBX },
        { "RCX", REG_RCX },
        { "RDX", REG_RDX },
        { "RSI", REG_RSI },
        { "RDI", REG_RDI },
        { "RBP", REG_RBP },
        { "RSP", REG_RSP },
        { "R8", REG_R8 },
        { "R9", REG_R9 },
        { "R10", REG_R10 },
        { "R11", REG_R11 },
        { "R12", REG_R12 },
        { "R13", REG_R13 },
        { "R14", REG_R14 },
        { "R15", REG_R15 },
        { "RIP", REG_RIP },
        { "EFL", REG_EFL },
        { "ERR", REG_ERR },
        { "TRAPNO", REG_TRAPNO },
        { "CR2", REG_CR2 },
    };
    for (const auto& reg : kRegisters) {
        out.Register(reg.name, static_cast<uint64_t>(context->uc_mcontext.gregs[reg.index]));
    }
#elif defined(__aarch64__)
    static const char* const kNames[] = { "X0", "X1", "X2", "X3", "X4", "X5", "X6", "X7", "X8", "X9", "X10",
        "X11", "X12", "X13", "X14", "X15", "X16", "X17", "X18", "X19", "X20", "X21", "X22", "X23", "X24",
        "X25", "X26", "X27", "X28", "X29", "X30" };
    // X0 to X30 are regs[0] to regs[30], printed under the matching names of kNames.
    for (int i = 0; i < 31; ++i) {
        out.Register(kNames[i], context->uc_mcontext.regs[i]);
    }
    out.Register("SP", context->uc_mcontext.sp);
    out.Register("PC", context->uc_mcontext.pc);
    out.Register("PSTATE", context->uc_mcontext.pstate);
#else
    (void)context;
    out.Text("(not recorded on this processor)\n");
#endif
}

} // namespace

uint32_t ExceptionCodeFor(int signal, int signalCode, bool stackOverflow)
{
    switch (signal) {
    case SIGSEGV:
        return stackOverflow ? ExceptionCode::StackOverflow : ExceptionCode::AccessViolation;
    case SIGBUS:
        // BUS_ADRALN is a misaligned access; every other SIGBUS code is reported as an in-page
        // error.
        return signalCode == BUS_ADRALN ? ExceptionCode::DatatypeMisalignment : ExceptionCode::InPageError;
    case SIGILL:
        return ExceptionCode::IllegalInstruction;
    case SIGFPE:
        switch (signalCode) {
        case FPE_INTDIV:
            return ExceptionCode::IntegerDivideByZero;
        case FPE_INTOVF:
            return ExceptionCode::IntegerOverflow;
        case FPE_FLTDIV:
            return ExceptionCode::FloatDivideByZero;
        case FPE_FLTOVF:
            return ExceptionCode::FloatOverflow;
        case FPE_FLTUND:
            return ExceptionCode::FloatUnderflow;
        case FPE_FLTRES:
            return ExceptionCode::FloatInexactResult;
        default:
            // Any FPE code not listed above is reported as an invalid float operation.
            return ExceptionCode::FloatInvalidOperation;
        }
    case SIGABRT:
        return ExceptionCode::FatalAppExit;
    default:
        // A signal outside this switch is reported as an uncaught C++ exception.
        return ExceptionCode::CppException;
    }
}

bool IsStackOverflow(uintptr_t faultAddress, uintptr_t stackPointer)
{
    // 0 is what StackPointer gives on processors it does not know, so no overflow is claimed then.
    if (stackPointer == 0) {
        return false;
    }
    const uintptr_t distance
        = faultAddress > stackPointer ? faultAddress - stackPointer : stackPointer - faultAddress;
    return distance <= kStackOverflowReach;
}

void FixedText::Add(const char* text)
{
    // Stops one byte short of the buffer to keep room for the terminating zero; text beyond that
    // is dropped without notice.
    while (*text != '\0' && m_size + 1 < sizeof(m_text)) {
        m_text[m_size++] = *text++;
    }
    m_text[m_size] = '\0';
}

void FixedText::AddUnsigned(uint64_t value, unsigned base, int minimumDigits)
{
    if (base < 2 || base > 16) {
        return;
    }
    char digits[66];
    // Digits fill the buffer backwards from its end, least significant first.
    int at = sizeof(digits) - 1;
    digits[at] = '\0';
    int count = 0;
    do {
        digits[--at] = "0123456789ABCDEF"[value % base];
        value /= base;
        ++count;
    } while ((value != 0 || count < minimumDigits) && at > 0);
    Add(digits + at);
}

void FixedText::AddSigned(int64_t value)
{
    if (value < 0) {
        Add("-");
        // Negating in unsigned arithmetic also covers INT64_MIN, whose magnitude does not fit in
        // int64_t: 0 - 2^63 modulo 2^64 is 2^63.
        AddUnsigned(0 - static_cast<uint64_t>(value));
    } else {
        AddUnsigned(static_cast<uint64_t>(value));
    }
}

void FixedText::Replace(char from, char to)
{
    // Only the m_size bytes written are scanned, so the terminating zero is never replaced.
    for (size_t i = 0; i < m_size; ++i) {
        if (m_text[i] == from) {
            m_text[i] = to;
        }
    }
}

ThreadCrashStack::ThreadCrashStack()
{
    // On any failure m_stack stays null: the thread keeps whatever alternate stack it had, and the
    // destructor does nothing.
    void* memory = mmap(nullptr, kAltStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        return;
    }
    stack_t stack {};
    stack.ss_sp = memory;
    stack.ss_size = kAltStackSize;
    // sigaltstack acts on the calling thread alone, so the object must be created on the thread it
    // protects.
    if (sigaltstack(&stack, nullptr) != 0) {
        munmap(memory, kAltStackSize);
        return;
    }
    m_stack = memory;
}

ThreadCrashStack::~ThreadCrashStack()
{
    if (m_stack == nullptr) {
        return;
    }
    stack_t none {};
    none.ss_flags = SS_DISABLE;
    // The alternate stack is disabled before its memory is unmapped, so no signal is delivered
    // onto freed memory; this must run on the constructing thread.
    sigaltstack(&none, nullptr);
    munmap(m_stack, kAltStackSize);
}

CrashFile::~CrashFile()
{
    Close();
}

bool CrashFile::Open(const std::string& path)
{
    // Closing first means reopening with another path releases the old descriptor.
    Close();
    // O_APPEND puts each write at the current end of the file; O_CLOEXEC keeps the descriptor out
    // of programs the process starts.
    m_fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    return m_fd >= 0;
}

void CrashFile::Close()
{
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
}

void CrashFile::Write(const char* data, size_t size) const
{
    while (m_fd >= 0 && size > 0) {
        const ssize_t written = write(m_fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Any error other than EINTR abandons the rest of the data without notice.
            return;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
}

void InstallCrashHandler(CrashCallback callback)
{
    // Stored before the handlers go in, so a signal arriving during installation already finds it.
    g_callback.store(callback);

    // The first call of backtrace() loads the unwinder, which allocates; do
    // it now rather than inside a handler.
    void* warmUp[4];
    backtrace(warmUp, 4);

    stack_t stack {};
    stack.ss_sp = g_altStack;
    stack.ss_size = kAltStackSize;
    // This stack serves the calling thread only; other threads need a ThreadCrashStack of their
    // own.
    sigaltstack(&stack, nullptr);

    struct sigaction action { };
    action.sa_sigaction = OnSignal;
    // SA_ONSTACK runs the handler on the alternate stack, without which an overflowed stack would
    // fault again on the handler's own frame. The empty sa_mask leaves the other fatal signals
    // unblocked, so a second failure reaches the g_crashing check.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : kFatalSignals) {
        sigaction(signal, &action, nullptr);
    }
    std::set_terminate(OnTerminate);
}

DumpResult WriteCrashDump(const char* path, const CrashInfo& info, int* error)
{
    // O_TRUNC replaces any earlier dump at this path, unlike CrashFile, which appends.
    const int fd = open(path, O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) {
            *error = errno;
        }
        return DumpResult::OpenFailed;
    }
    DumpWriter out(fd);
    out.Text("Aquenor crash dump 1\n");
    out.Text("process: ");
    out.Decimal(getpid());
    out.Text("\nthread: ");
    out.Decimal(static_cast<int64_t>(syscall(SYS_gettid)));
    out.Text("\nsignal: ");
    out.Decimal(info.signal);
    out.Text(" ");
    out.Text(SignalName(info.signal));
    out.Text("\nsignal code: ");
    out.Decimal(info.signalCode);
    out.Text("\nexception code: ");
    out.Decimal(info.code);
    out.Text("\nexception flags: ");
    out.Decimal(info.flags);
    out.Text("\ninstruction: ");
    out.Hex(info.address);
    out.Text("\nfault address: ");
    out.Hex(info.faultAddress);
    out.Text("\n");
    if (info.context) {
        WriteRegisters(out, static_cast<const ucontext_t*>(info.context));
    } else {
        out.Text("registers: none\n");
    }
    out.Text("backtrace:\n");
    // The backtrace is skipped after a failed write; backtrace_symbols_fd writes straight to the
    // descriptor, so its own errors are not seen by out.
    if (out.Ok()) {
        void* frames[64];
        const int count = backtrace(frames, 64);
        backtrace_symbols_fd(frames, count, fd);
    }
    // A failed close counts as a write failure, since the data may not have reached the file.
    if (close(fd) != 0) {
        out.Fail(errno);
    }
    if (!out.Ok()) {
        if (error) {
            *error = out.Error();
        }
        // error receives the first errno seen; the file may hold a partial dump.
        return DumpResult::WriteFailed;
    }
    return DumpResult::Created;
}

} // namespace Platform
