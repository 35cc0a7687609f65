#pragma once

// A program started by a test, with its standard output read line by line,
// a time limit on every wait, and a kill when the test ends early (or dies).

#include <chrono>
#include <csignal>
#include <cstring>
#include <optional>
#include <poll.h>
#include <sys/prctl.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

class SpawnedProgram {
public:
    // env: extra "NAME=value" entries that replace the same names of this
    // process's environment. The program runs in folder when it is given.
    SpawnedProgram(const std::string& program, const std::vector<std::string>& args,
        const std::vector<std::string>& env = {}, const std::string& folder = std::string())
    {
        int out[2];
        if (pipe(out) != 0) {
            return;
        }
        std::vector<std::string> argStrings = args;
        argStrings.insert(argStrings.begin(), program);
        std::vector<char*> argv;
        for (std::string& a : argStrings) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);

        std::vector<std::string> envStrings;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            bool replaced = false;
            for (const std::string& extra : env) {
                const std::string name = extra.substr(0, extra.find('=') + 1);
                replaced = replaced || entry.compare(0, name.size(), name) == 0;
            }
            if (!replaced) {
                envStrings.push_back(entry);
            }
        }
        envStrings.insert(envStrings.end(), env.begin(), env.end());
        std::vector<char*> envp;
        for (std::string& e : envStrings) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);

        // The child dies with the test, even when the test is killed.
        const pid_t parent = getpid();
        m_pid = fork();
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) {
                _exit(127);
            }
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            if (!folder.empty() && chdir(folder.c_str()) != 0) {
                _exit(127);
            }
            execve(program.c_str(), argv.data(), envp.data());
            _exit(127);
        }
        close(out[1]);
        m_out = out[0];
    }

    ~SpawnedProgram()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0) {
            close(m_out);
        }
    }

    SpawnedProgram(const SpawnedProgram&) = delete;
    SpawnedProgram& operator=(const SpawnedProgram&) = delete;

    bool Started() const { return m_pid > 0; }

    // The next line of its output without the line end; nothing when the
    // output ends or the time runs out first.
    std::optional<std::string> ReadLine(std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            const size_t end = m_buffer.find('\n');
            if (end != std::string::npos) {
                std::string line = m_buffer.substr(0, end);
                m_buffer.erase(0, end + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || m_out < 0) {
                return std::nullopt;
            }
            pollfd wait = { m_out, POLLIN, 0 };
            if (poll(&wait, 1, static_cast<int>(left.count())) <= 0) {
                continue;
            }
            char chunk[256];
            const ssize_t got = read(m_out, chunk, sizeof(chunk));
            if (got <= 0) {
                return std::nullopt;
            }
            m_buffer.append(chunk, static_cast<size_t>(got));
        }
    }

    // The exit code (128 + the signal when one ended it), or nothing when it
    // still runs at the limit.
    std::optional<int> Wait(std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (m_pid > 0) {
            int status = 0;
            const pid_t done = waitpid(m_pid, &status, WNOHANG);
            if (done == m_pid) {
                m_pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (done < 0 || std::chrono::steady_clock::now() >= deadline) {
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return std::nullopt;
    }

    // Asks it to end, and ends it when it does not within the limit.
    void Stop(std::chrono::milliseconds limit = std::chrono::seconds(5))
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            if (!Wait(limit)) {
                Kill();
            }
        }
    }

    void Kill()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_buffer;
};
