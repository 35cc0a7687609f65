/*
 * Starts another program and waits for it to end, turning its wait status into an exit code. It
 * also reads the running program's own path from /proc/self/exe. A child is started with
 * posix_spawn, moving into another working folder first when one is given. The path is read into a
 * buffer that grows until the link fits.
 */
#include "platform/process.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Platform {

std::optional<int> RunProcessAndWait(const std::string& program, const std::vector<std::string>& args,
    const std::string& folder)
{
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& arg : args) {
        // posix_spawn takes char* const[], hence the cast. The pointers stay valid only while the
        // strings in args live, which covers the spawn call.
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    // posix_spawn requires argv to end with a null pointer.
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        return std::nullopt;
    }
    if (!folder.empty() && posix_spawn_file_actions_addchdir_np(&actions, folder.c_str()) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return std::nullopt;
    }
    pid_t pid = 0;
    // glibc reports a failed chdir or exec in the child as the result here.
    const int started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) {
        return std::nullopt;
    }

    int status = 0;
    // A wait cut short by a signal is retried. Any other error returns nothing, and the child's
    // status is never collected.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return std::nullopt;
        }
    }
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    if (WIFSIGNALED(status)) {
        // For example, a child ended by SIGKILL (9) gives 137.
        return 128 + WTERMSIG(status);
    }
    return std::nullopt;
}

std::string OwnProgramPath()
{
    std::string path(256, '\0');
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0) {
            return std::string();
        }
        // readlink neither ends the text with a null nor reports a cut. A length equal to the
        // buffer may be cut off, so only a strictly shorter one is kept: 256 bytes returned means
        // another try with 512.
        if (static_cast<size_t>(length) < path.size()) {
            path.resize(static_cast<size_t>(length));
            return path;
        }
        // Cut off: try again with more room.
        path.resize(path.size() * 2);
    }
}

} // namespace Platform
