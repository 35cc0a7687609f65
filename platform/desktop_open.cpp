#include "platform/desktop_open.h"

#include <cerrno>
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

    pid_t pid = 0;
    // glibc reports a failed exec in the child as the result here.
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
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
