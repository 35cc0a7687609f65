#include "platform/desktop_open.h"

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <system_error>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace Platform {

namespace {

void ReapWhenEnded(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

bool StartDetached(const std::string& program, const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);

    // A program that ignores SIGPIPE (the game does, window.h) would hand
    // that on to the child through the exec: the child starts with the
    // signal as a program expects it.
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) {
        return false;
    }
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    // glibc reports a failed exec in the child as the result here.
    const int started = posix_spawnp(&pid, program.c_str(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (started != 0) {
        return false;
    }
    try {
        std::thread(ReapWhenEnded, pid).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the child is reaped here instead, which waits.
        ReapWhenEnded(pid);
    }
    return true;
}

bool OpenWithDesktop(const std::string& target)
{
    return StartDetached("xdg-open", { "xdg-open", target });
}

} // namespace Platform
