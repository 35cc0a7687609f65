#pragma once

// Starting a program without waiting for it, and waiting for it with a time
// limit, so that a test never hangs on a child that does not end.

#include <chrono>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace TestSupport {

struct ProcessOptions {
    // Standard error goes to /dev/null.
    bool quietErrors = false;
    // Descriptors the child must not keep.
    std::vector<int> closeInChild;
    // The child's working folder; empty keeps ours.
    std::string folder;
    // Where standard output goes; empty keeps ours.
    std::string outputFile;
    // Where standard error goes; empty keeps ours (or /dev/null when quiet).
    std::string errorFile;
};

// The child's pid, or -1. A program named without a "/" is looked up in PATH.
inline pid_t StartProcess(const std::string& program, const std::vector<std::string>& args,
    const ProcessOptions& options = ProcessOptions())
{
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (options.quietErrors) {
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    if (!options.outputFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, options.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    if (!options.errorFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, 2, options.errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    for (int fd : options.closeInChild) {
        posix_spawn_file_actions_addclose(&actions, fd);
    }
    if (!options.folder.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, options.folder.c_str());
    }
    pid_t pid = -1;
    const int started = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return started == 0 ? pid : -1;
}

// The exit code (128 + signal when a signal ended it), or nothing when the
// child was still running at the limit; it is then killed.
inline std::optional<int> WaitWithLimit(pid_t pid, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            break;
        }
        if (done < 0 || std::chrono::steady_clock::now() >= deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    return 128 + WTERMSIG(status);
}

// One line, without its end, read from a descriptor (a pipe from a child);
// nothing when the line does not come within the limit.
inline std::optional<std::string> ReadLineFrom(int fd, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::string line;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd wait = { fd, POLLIN, 0 };
        if (poll(&wait, 1, 10) <= 0) {
            continue;
        }
        char c = 0;
        const ssize_t got = read(fd, &c, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return std::nullopt;
        }
        if (c == '\n') {
            return line;
        }
        line += c;
    }
    return std::nullopt;
}

// The processor time (user and system, all threads) a process has used so
// far, in seconds; 0 when it cannot be read.
inline double ProcessorSeconds(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t end = text.rfind(')');
    if (end == std::string::npos) {
        return 0.0;
    }
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    unsigned long long user = 0;
    unsigned long long system = 0;
    // Fields 14 and 15 of the line; the state is field 3.
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index == 14) {
            user = std::stoull(field);
        } else if (index == 15) {
            system = std::stoull(field);
        }
    }
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A child that is asked to end (and killed when it does not) when the test
// is done with it.
class ScopedChild {
public:
    explicit ScopedChild(pid_t pid = -1) : m_pid(pid) {}
    ~ScopedChild() { Stop(); }
    ScopedChild(const ScopedChild&) = delete;
    ScopedChild& operator=(const ScopedChild&) = delete;

    pid_t Pid() const { return m_pid; }
    // Its exit code; nothing when it still runs at the limit (it is then
    // killed).
    std::optional<int> Wait(std::chrono::milliseconds limit)
    {
        const std::optional<int> code = m_pid > 0 ? WaitWithLimit(m_pid, limit) : std::nullopt;
        m_pid = -1;
        return code;
    }
    void Stop()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            Wait(std::chrono::seconds(5));
        }
    }
    void Kill()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            Wait(std::chrono::seconds(5));
        }
    }

private:
    pid_t m_pid;
};

} // namespace TestSupport
