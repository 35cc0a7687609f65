/*
 * Checks the crash handler's helpers and dump writer. ExceptionCodeFor maps a signal, its si_code
 * and a stack-overflow flag to an exception code, and IsStackOverflow sets that flag from the
 * fault address and the stack pointer. WriteCrashDump writes a text dump and reports a DumpResult,
 * with the errno in an out parameter. The dump tests read the file back and look for fixed lines,
 * and the failure tests force open and write errors through paths whose errno is known.
 */
#include "platform/crash_handler.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

namespace Code = Platform::ExceptionCode;

TEST(ExceptionCodeTest, EachSignalHasTheCodeOfItsKind)
{
    struct Case {
        int signal;
        int signalCode;
        bool stackOverflow;
        uint32_t code;
    } cases[] = {
        { SIGSEGV, SEGV_MAPERR, false, Code::AccessViolation },
        { SIGSEGV, SEGV_ACCERR, false, Code::AccessViolation },
        { SIGSEGV, SEGV_MAPERR, true, Code::StackOverflow },
        { SIGBUS, BUS_ADRERR, false, Code::InPageError },
        { SIGBUS, BUS_ADRALN, false, Code::DatatypeMisalignment },
        { SIGFPE, FPE_INTDIV, false, Code::IntegerDivideByZero },
        { SIGFPE, FPE_INTOVF, false, Code::IntegerOverflow },
        { SIGFPE, FPE_FLTDIV, false, Code::FloatDivideByZero },
        { SIGFPE, FPE_FLTINV, false, Code::FloatInvalidOperation },
        { SIGILL, ILL_ILLOPN, false, Code::IllegalInstruction },
        { SIGABRT, 0, false, Code::FatalAppExit },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Platform::ExceptionCodeFor(c.signal, c.signalCode, c.stackOverflow), c.code)
            << c.signal << " " << c.signalCode;
    }
    // The code the log reports for an access violation.
    EXPECT_EQ(Code::AccessViolation, 3221225477u);
}

TEST(ExceptionCodeTest, StackOverflowIsAFaultNextToTheStackPointer)
{
    const uintptr_t sp = 0x7ffd12340000u;
    struct Case {
        uintptr_t fault;
        uintptr_t sp;
        bool overflow;
    } cases[] = {
        { sp - 8, sp, true },
        { sp, sp, true },
        { sp - 64 * 1024, sp, true },
        { sp - 64 * 1024 - 1, sp, false },
        { sp + 4096, sp, true },
        { 0, sp, false },
        { 0x10, sp, false },
        { sp - 8, 0, false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Platform::IsStackOverflow(c.fault, c.sp), c.overflow) << std::hex << c.fault << " " << c.sp;
    }
}

TEST(CrashDumpTest, WritesSignalRegistersAndCallStack)
{
    TempFolder folder;
    Platform::CrashInfo info;
    info.signal = SIGSEGV;
    info.signalCode = SEGV_MAPERR;
    info.address = 0x401A2B;
    info.faultAddress = 0;
    info.code = Code::AccessViolation;
    int error = -1;
    ASSERT_EQ(Platform::WriteCrashDump((folder / "crash.dmp").c_str(), info, &error), Platform::DumpResult::Created);

    const std::string dump = ReadWholeFile(folder / "crash.dmp");
    // An rfind starting at position 0 can only match at the start, so this checks the dump's
    // header line.
    EXPECT_EQ(dump.rfind("Aquenor crash dump 1\n", 0), 0u) << dump;
    // Addresses print as 16 uppercase hex digits, and a CrashInfo with no register context yields
    // "registers: none".
    for (const char* line : { "signal: 11 SIGSEGV\n", "signal code: 1\n", "exception code: 3221225477\n",
             "instruction: 0000000000401A2B\n", "fault address: 0000000000000000\n", "registers: none\n" }) {
        EXPECT_NE(dump.find(line), std::string::npos) << line << dump;
    }
    // The call stack has at least this test's own frame after its heading.
    const size_t stack = dump.find("backtrace:\n");
    ASSERT_NE(stack, std::string::npos);
    // The backtrace must name the test executable, which shows a real stack walk and not an empty
    // list.
    EXPECT_NE(dump.find("test_platform", stack), std::string::npos) << dump;
}

TEST(CrashDumpTest, ReportsWhyTheFileCouldNotBeOpened)
{
    TempFolder folder;
    Platform::CrashInfo info;
    struct Case {
        std::string path;
        int error;
    } cases[] = {
        { folder / "missing/crash.dmp", ENOENT },
        { folder.Path(), EISDIR },
    };
    for (const auto& c : cases) {
        int error = 0;
        EXPECT_EQ(Platform::WriteCrashDump(c.path.c_str(), info, &error), Platform::DumpResult::OpenFailed) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
    }
}

TEST(CrashDumpTest, ReportsAFailedWrite)
{
    Platform::CrashInfo info;
    int error = 0;
    // /dev/full opens but refuses every byte.
    ASSERT_EQ(Platform::WriteCrashDump("/dev/full", info, &error), Platform::DumpResult::WriteFailed);
    // Writes to /dev/full fail with ENOSPC, and the writer must pass that errno through.
    EXPECT_EQ(error, ENOSPC);
}

} // namespace
