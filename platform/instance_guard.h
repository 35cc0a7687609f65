#pragma once

// Makes sure that one copy of the game runs per user. The first copy holds a
// lock file; later copies find it taken and, over a local socket beside it,
// ask the first copy to bring its window to the front.
//
// Both files lie in a folder only the user can write: $XDG_RUNTIME_DIR, or
// else a folder of the user's own under /tmp.

#include <functional>
#include <string>
#include <thread>

namespace Platform {

class InstanceGuard {
public:
    // name: the base name of the lock and socket files. folder: where they
    // lie; empty for the user's runtime folder.
    explicit InstanceGuard(const std::string& name, const std::string& folder = std::string());
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;

    enum class Result { First, AnotherRuns };
    // Takes the lock. A lock that cannot be made at all (no folder) does not
    // keep the game from running: the answer is then First.
    Result Acquire();

    // Whether another copy answers on the socket (this copy never listens
    // before StartListening).
    bool IsAnotherAnswering() const;
    // Asks the copy that answers to bring its window to the front; false
    // when none answers.
    bool AskAnotherToComeToFront() const;

    // Answers requests from now on: each calls onRequest on a thread of the
    // guard's own. Only the copy that holds the lock listens.
    bool StartListening(std::function<void()> onRequest);

    const std::string& GetLockPath() const { return m_lockPath; }
    const std::string& GetSocketPath() const { return m_socketPath; }

private:
    void Listen();
    void StopListening();

    std::string m_lockPath;
    std::string m_socketPath;
    int m_lockFd = -1;
    bool m_holdsLock = false;
    int m_listenFd = -1;
    int m_stopPipe[2] = { -1, -1 };
    std::function<void()> m_onRequest;
    std::thread m_listener;
};

// The folder the guard uses by default: $XDG_RUNTIME_DIR when it is an
// absolute path, else /tmp/<name>-<user id>, made with mode 0700 and used
// only when it belongs to the user and no one else can write it. Empty when
// neither can be had.
std::string DefaultInstanceFolder(const std::string& name);

} // namespace Platform
