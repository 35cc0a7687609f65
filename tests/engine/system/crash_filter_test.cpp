/*
 * Checks the crash report from two sides. In process, it calls the crash kind lookup, the filter
 * and the dump writer directly, with the log redirected into a temporary folder, and compares the
 * log's tail text exactly. Out of process, it spawns the probe program once per failure kind and
 * waits for it under a time limit. It then checks which signal ended it, the report at the end of
 * its log, and the dump's header, signal line, code and call stack. Each fixture test and each
 * probe run gets its own data folder, so logs and dumps from one case cannot satisfy another.
 */
#include "engine/system/crash_filter.h"

#include "engine/system/log.h"
#include "engine/system/paths.h"
#include "tests/support/temp_folder.h"
#include "tests/support/build_paths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

// The test's own environment is copied into the probe's, without the sanitizer option variables
// that RunProbe replaces.
extern char** environ;

namespace {

namespace Code = Platform::ExceptionCode;

// The HTML fragments the log writes around each line; expected texts are built from them, so they
// must match the log's formatting character for character.
const char kErrorTitle[] = "<B><Font Size = 1 Color = Red Face = Verdana>FATAL ERROR : </B></Font>";
const char kText[] = "<Font Size = 1 Color = Black Face = Verdana>";
const char kEnd[] = "</Font><BR>";

// A regular log line as written: the text between the black-font prefix and the closing tag.
std::string PlainLine(const std::string& text)
{
    return kText + text + kEnd;
}

// Only four codes get a name of their own; every other code, zero and the C++ exception code among
// them, falls back to the generic title.
TEST(CrashKindTest, NamesTheFourKindsAndCallsTheRestUnhandled)
{
    struct Case {
        uint32_t code;
        const char* kind;
    } cases[] = {
        { Code::AccessViolation, "Access violation!" },
        { Code::InPageError, "In page error!" },
        { Code::IntegerDivideByZero, "Divide by zero!" },
        { Code::StackOverflow, "Stack overflow!" },
        { Code::FloatDivideByZero, "Unhandled exception!" },
        { Code::IllegalInstruction, "Unhandled exception!" },
        { Code::FatalAppExit, "Unhandled exception!" },
        { Code::CppException, "Unhandled exception!" },
        { 0, "Unhandled exception!" },
    };
    for (const auto& c : cases) {
        // The hex code in the failure message tells which case failed.
        EXPECT_STREQ(CrashKind(c.code), c.kind) << std::hex << c.code;
    }
}

// Points the program's log and data folder into a fresh folder for one test.
class CrashReportTest : public ::testing::Test {
protected:
    // The old data folder is saved first so TearDown can restore it even if a later assertion
    // stops SetUp; the Log subfolder must exist before the log is opened inside it.
    void SetUp() override
    {
        m_oldDataFolder = PathUtils::GetDataFolder();
        ASSERT_EQ(mkdir((m_folder / "Log").c_str(), 0755), 0);
        // The trailing slash matters because paths under the data folder are built by plain
        // concatenation, as DumpPath shows.
        PathUtils::SetDataFolder(m_folder.Path() + "/");
        GetLog().Init(LogPath(), true);
    }
    void TearDown() override
    {
        // The log is reinitialized with no file before the data folder is restored, so later tests
        // do not keep writing into this test's folder.
        GetLog().Init("", false);
        PathUtils::SetDataFolder(m_oldDataFolder);
    }

    std::string LogPath() const { return m_folder / "Log/log.htm"; }
    // Must be spelled exactly as the filter logs it, since it is compared inside the expected log
    // text.
    std::string DumpPath() const { return m_folder.Path() + "/Log/crash.dmp"; }

    TempFolder m_folder;
    std::string m_oldDataFolder;
};

// A hand-made SIGFPE crash is passed straight to the filter; no real signal is raised.
TEST_F(CrashReportTest, LogsKindAddressFlagsAndCodeThenTheDump)
{
    Platform::CrashInfo info;
    info.signal = SIGFPE;
    info.address = 0x4012ABCD;
    info.flags = 0;
    info.code = Code::IntegerDivideByZero;
    CrashFilter(info);

    const std::string log = ReadWholeFile(LogPath());
    // The address 0x4012ABCD is logged as 16 zero-padded uppercase hex digits, 000000004012ABCD,
    // while flags and code appear in decimal.
    const std::string expected = std::string(kErrorTitle) + kText + "Divide by zero!" + kEnd
        + PlainLine("Exception information") + PlainLine("Exception adress : 000000004012ABCD")
        + PlainLine("Exception flags : 0") + PlainLine("Exception code : 3221225620")
        + PlainLine("Minidump has been created: " + DumpPath());
    // Only the log's tail is compared: the report must be the last thing written, and whatever
    // came before it is ignored.
    ASSERT_GE(log.size(), expected.size());
    EXPECT_EQ(log.substr(log.size() - expected.size()), expected);
    // The dump is text and names the signal by both number and name.
    EXPECT_NE(ReadWholeFile(DumpPath()).find("signal: 8 SIGFPE"), std::string::npos);
}

// A directory at the dump's path makes opening it as a file fail; the logged line then carries the
// error number of that failure.
TEST_F(CrashReportTest, LogsWhenTheDumpCannotBeWritten)
{
    // A folder where the dump should go: the file cannot be created.
    ASSERT_EQ(mkdir(DumpPath().c_str(), 0755), 0);
    Platform::CrashInfo info;
    // A default CrashInfo is enough, since only the failure result and its log line are checked.
    EXPECT_FALSE(WriteMinidump(info));
    const std::string log = ReadWholeFile(LogPath());
    const std::string expected = PlainLine("Minidump hasn't created: " + DumpPath() + ". Error: 21");
    ASSERT_GE(log.size(), expected.size());
    EXPECT_EQ(log.substr(log.size() - expected.size()), expected);
}

// status holds the raw waitpid status, or -1 when the spawn failed. output is the probe's stdout,
// which holds the failing function's start address in hex for the kinds that print it.
struct ProbeRun {
    int status = 0;
    std::string output;
    bool hung = false; // killed by the test
    double seconds = 0.0;
};

// Runs the probe with the sanitizers told to leave the fatal signals to the
// program's own handler.
ProbeRun RunProbe(const std::string& dataFolder, const std::string& kind)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        // Inherited sanitizer options are dropped rather than merged, so the probe sees only the
        // values set below.
        if (text.rfind("ASAN_OPTIONS=", 0) != 0 && text.rfind("UBSAN_OPTIONS=", 0) != 0) {
            environment.push_back(text);
        }
    }
    // These stop the sanitizers from handling the fatal signals themselves, so that the program's
    // own filter runs. Leak detection is off because the probe ends without cleaning up.
    environment.push_back("ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:"
                          "handle_abort=0:allow_user_segv_handler=1:use_sigaltstack=0:detect_leaks=0");
    environment.push_back("UBSAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:"
                          "handle_abort=0");
    // envp and argv point into local strings, which must stay alive until posix_spawn has
    // returned.
    std::vector<char*> envp;
    for (std::string& text : environment) {
        envp.push_back(text.data());
    }
    envp.push_back(nullptr);

    std::string program = TestPaths::CrashProbe();
    std::string folderArg = dataFolder;
    std::string kindArg = kind;
    char* argv[] = { program.data(), folderArg.data(), kindArg.data(), nullptr };

    // The probe's stdout goes to a file in its data folder and is read only after the process has
    // ended.
    const std::string outputPath = dataFolder + "probe-output.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // This file action replaces descriptor 1 in the child only; the test's own stdout is
    // untouched.
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    ProbeRun run;
    const auto start = std::chrono::steady_clock::now();
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) {
        ADD_FAILURE() << "cannot start " << program;
        run.status = -1;
    } else {
        // A report that hangs must not hang the test: the probe is killed
        // well after its watchdog should have ended it.
        const auto limit = start + std::chrono::seconds(Platform::kWatchdogSeconds + 15);
        // Polling with WNOHANG every 10 ms lets the limit be checked; waitpid returns 0 while the
        // child still runs.
        while (waitpid(pid, &run.status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > limit) {
                kill(pid, SIGKILL);
                // The blocking wait after SIGKILL reaps the child and fills in status.
                waitpid(pid, &run.status, 0);
                run.hung = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // The time from spawn to reap, used by the watchdog test to show that the process lived about
    // as long as the watchdog period.
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    run.output = ReadWholeFile(outputPath);
    return run;
}

TEST(CrashProbeTest, AFatalFailureIsLoggedDumpedAndEndsTheProcess)
{
    struct Case {
        const char* kind;
        int signal; // the process dies of it
        const char* title; // the kind in the log
        uint32_t code;
        int flags;
        const char* signalLine; // in the dump
        const char* function; // in the dump's call stack
        bool addressInFunction; // the logged address lies in that function
    } cases[] = {
        { "null-write", SIGSEGV, "Access violation!", 3221225477u, 0, "signal: 11 SIGSEGV",
            "AquenorProbeNullWrite", true },
        { "divide", SIGFPE, "Divide by zero!", 3221225620u, 0, "signal: 8 SIGFPE", "AquenorProbeDivide",
            true },
        { "stack", SIGSEGV, "Stack overflow!", 3221225725u, 0, "signal: 11 SIGSEGV", "AquenorProbeRecurse",
            false },
        { "bus", SIGBUS, "In page error!", 3221225478u, 0, "signal: 7 SIGBUS", "AquenorProbeTruncatedMapping",
            true },
        { "illegal", SIGILL, "Unhandled exception!", 3221225501u, 0, "signal: 4 SIGILL",
            "AquenorProbeIllegal", true },
        { "abort", SIGABRT, "Unhandled exception!", 1073741845u, 1, "signal: 6 SIGABRT", "AquenorProbeAbort",
            false },
        { "terminate", SIGABRT, "Unhandled exception!", 3765269347u, 1, "signal: 0 none", "AquenorProbeThrow",
            false },
        // Another thread holds the lock of the C library's streams, which
        // opening a file with a stream would wait for.
        { "streams-locked", SIGSEGV, "Access violation!", 3221225477u, 0, "signal: 11 SIGSEGV",
            "AquenorProbeNullWrite", true },
        // While the process ends, after the program's objects are gone.
        { "while-ending", SIGSEGV, "Access violation!", 3221225477u, 0, "signal: 11 SIGSEGV",
            "AquenorProbeNullWrite", true },
        // The stack of a thread the program started ran out.
        { "thread-stack", SIGSEGV, "Stack overflow!", 3221225725u, 0, "signal: 11 SIGSEGV", "AquenorProbeRecurse",
            false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // A fresh folder per case, so a log or dump left by one case cannot pass the next.
        TempFolder folder;
        ASSERT_EQ(mkdir((folder / "Log").c_str(), 0755), 0);
        const std::string dataFolder = folder.Path() + "/";
        const ProbeRun run = RunProbe(dataFolder, c.kind);

        ASSERT_FALSE(run.hung) << "the report hung";
        // The probe must die of a signal; its plain exits (2, 3 or 4) all fail here.
        ASSERT_TRUE(WIFSIGNALED(run.status)) << "status " << run.status;
        // Not SIGALRM: the report finished before its watchdog.
        EXPECT_EQ(WTERMSIG(run.status), c.signal);

        const std::string log = ReadWholeFile(folder / "Log/log.htm");
        const std::string dumpPath = dataFolder + "Log/crash.dmp";
        // The log ends with the report; the address is the only part not
        // known in advance.
        const std::string before = std::string(kErrorTitle) + kText + c.title + kEnd
            + PlainLine("Exception information") + kText + "Exception adress : ";
        const std::string after = kEnd + PlainLine("Exception flags : " + std::to_string(c.flags))
            + PlainLine("Exception code : " + std::to_string(c.code))
            + PlainLine("Minidump has been created: " + dumpPath);
        // find locates the start of the report. The address is then taken as exactly 16
        // characters, and everything after it must equal after, so nothing may follow the report.
        const size_t at = log.find(before);
        ASSERT_NE(at, std::string::npos) << log;
        const std::string address = log.substr(at + before.size(), 16);
        EXPECT_EQ(address.find_first_not_of("0123456789ABCDEF"), std::string::npos) << log;
        EXPECT_EQ(log.substr(at + before.size() + 16), after);

        if (c.addressInFunction) {
            // The probe printed the failing function's start in hex. The fault address must lie
            // within 1024 bytes after it: with a start of 401000, an address of 401023 passes.
            const uintptr_t value = std::stoull(address, nullptr, 16);
            const uintptr_t start = std::stoull(run.output, nullptr, 16);
            EXPECT_GE(value, start);
            EXPECT_LT(value, start + 1024);
        }

        const std::string dump = ReadWholeFile(dumpPath);
        // rfind at position 0 works as a starts-with check on the dump's header line.
        EXPECT_EQ(dump.rfind("Aquenor crash dump 1\n", 0), 0u) << dump;
        EXPECT_NE(dump.find(c.signalLine), std::string::npos) << dump;
        EXPECT_NE(dump.find("exception code: " + std::to_string(c.code) + "\n"), std::string::npos) << dump;
#if defined(__x86_64__)
        // The terminate case has no signal frame (its line reads signal: 0 none), so no register
        // line is expected for it; the RIP check applies on x86-64 only.
        if (std::string(c.kind) != "terminate") {
            EXPECT_NE(dump.find("\nRIP "), std::string::npos) << dump;
        }
#endif
        const size_t stack = dump.find("backtrace:\n");
        ASSERT_NE(stack, std::string::npos) << dump;
        // The function name is searched only after the backtrace header, so the name appearing
        // elsewhere in the dump does not count.
        EXPECT_NE(dump.find(c.function, stack), std::string::npos) << dump;
    }
}

// The probe puts a pipe where the dump goes, so the report blocks while opening it. The process
// must then die of SIGALRM from the watchdog, not from the test's own SIGKILL.
TEST(CrashProbeTest, AReportThatCannotFinishIsEndedByTheWatchdog)
{
    TempFolder folder;
    ASSERT_EQ(mkdir((folder / "Log").c_str(), 0755), 0);
    const ProbeRun run = RunProbe(folder.Path() + "/", "dump-blocks");
    ASSERT_FALSE(run.hung) << "the watchdog did not end the process";
    ASSERT_TRUE(WIFSIGNALED(run.status)) << "status " << run.status;
    EXPECT_EQ(WTERMSIG(run.status), SIGALRM);
    // At least the watchdog period, less half a second of slack, must pass before the process
    // dies.
    EXPECT_GE(run.seconds, Platform::kWatchdogSeconds - 0.5);
    // Every line written before the dump is in the log; the dump's own line
    // never came.
    const std::string log = ReadWholeFile(folder / "Log/log.htm");
    const std::string before = std::string(kErrorTitle) + kText + "Access violation!" + kEnd
        + PlainLine("Exception information") + kText + "Exception adress : ";
    const size_t at = log.find(before);
    ASSERT_NE(at, std::string::npos) << log;
    // after ends at the code line: the dump's success line must be absent and nothing else may
    // follow, while the 16-character address is skipped.
    const std::string after = kEnd + PlainLine("Exception flags : 0") + PlainLine("Exception code : 3221225477");
    EXPECT_EQ(log.substr(at + before.size() + 16), after);
}

} // namespace
