/*
 * Starts the slicewright program as a child process in a given working folder, then returns its
 * exit code and everything it wrote to standard output and standard error. RunSlicewrightProgram
 * builds argv and the environment, opens two pipes and forks. The child changes folder, redirects
 * output, applies the size limit, optionally switches to nobody and execs. The parent drains both
 * pipes through ReadAll and then reaps the child.
 */
#include "tests/tools/slicewright/program_runner.h"

#include "tests/support/temp_folder.h"
#include "tests/support/build_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Used as both the user id and the group id when the run drops root.
constexpr uid_t kNobody = 65534;

// Both pipes are read together, so a child that fills one pipe while the other is idle cannot
// block the run. The function returns once both pipes are retired, or when poll fails with
// anything other than EINTR.
void ReadAll(int outFd, int errFd, std::string& out, std::string& err)
{
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* targets[2] = {&out, &err};
    int open = 2;
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                targets[i]->append(buffer, size_t(n));
            } else if (n == 0 || errno != EINTR) {
                // poll skips a negative descriptor; end of file and any read error other than
                // EINTR both retire the pipe.
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

} // namespace

ProgramResult RunSlicewrightProgram(const std::vector<std::string>& args, const ProgramOptions& options)
{
    ProgramResult result;
    // The switch of user is only tried as root, because setuid to another user fails otherwise.
    const bool dropToNobody = options.unprivileged && geteuid() == 0;
    // The build folder may lie where nobody cannot reach: run a copy.
    TempFolder programFolder;
    std::string program = TestPaths::SlicewrightProgram();
    if (dropToNobody) {
        const std::string copy = programFolder / "slicewright";
        std::error_code error;
        std::filesystem::copy_file(program, copy, error);
        // Mode 0755 on the copy, its folder and the working folder lets nobody enter them and run
        // the program.
        if (error || chmod(programFolder.Path().c_str(), 0755) != 0 || chmod(copy.c_str(), 0755) != 0 ||
            chmod(options.folder.c_str(), 0755) != 0) {
            ADD_FAILURE() << "cannot prepare the run as nobody";
            return result;
        }
        program = copy;
    }
    std::vector<std::string> argStrings = {program};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argStrings) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    // The leak checker's suppression file may not be readable for nobody.
    std::vector<std::string> envStrings;
    for (char** e = environ; *e != nullptr; ++e) {
        if (!(dropToNobody && std::strncmp(*e, "LSAN_OPTIONS=", 13) == 0)) {
            envStrings.emplace_back(*e);
        }
    }
    std::vector<char*> envp;
    for (std::string& e : envStrings) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);

    int outPipe[2];
    int errPipe[2];
    // O_CLOEXEC closes the spare pipe ends at exec; descriptors 1 and 2 made by dup2 lack the
    // flag, so only they reach the program.
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe";
        return result;
    }
    const pid_t child = fork();
    if (child == 0) {
        // Only calls that are safe between fork and exec.
        if (chdir(options.folder.c_str()) != 0 || dup2(outPipe[1], 1) < 0 || dup2(errPipe[1], 2) < 0) {
            // Exit codes 127, 126 and 125 mark failures in the child before the program starts;
            // the caller receives them as exitCode.
            _exit(127);
        }
        // A signal set to be ignored stays ignored across execve, so the program itself writes
        // under this limit.
        if (options.fileSizeLimit > 0) {
            const rlimit limit = {rlim_t(options.fileSizeLimit), rlim_t(options.fileSizeLimit)};
            signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails instead of ending the program
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        // Groups are dropped before the user, because after setuid the process can no longer
        // change them.
        if (dropToNobody && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            _exit(126);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(125);
    }
    // The parent must close its own write ends, or ReadAll would never see end of file.
    close(outPipe[1]);
    close(errPipe[1]);
    ReadAll(outPipe[0], errPipe[0], result.out, result.err);
    close(outPipe[0]);
    close(errPipe[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A run ended by a signal maps to 128 plus the signal's number, for example 137 for SIGKILL
    // (9).
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}
