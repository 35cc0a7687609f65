/*
 * Keeps one running copy per user with an exclusive flock on a lock file, and lets later copies
 * reach that copy over a Unix stream socket beside it. The constructor only builds the two paths;
 * Acquire takes the lock, and only the holder may StartListening. Listening binds the socket and
 * runs Listen on its own thread, which waits on the socket and on a stop pipe together.
 * StopListening, which the destructor also calls, writes to that pipe, joins the thread, then
 * closes everything and removes the socket file; closing the lock descriptor last lets the next
 * copy become first.
 */
#include "platform/instance_guard.h"

#include "platform/crash_handler.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace Platform {

namespace {

constexpr char kRequest[] = "front\n";
// A client that says nothing within this time is dropped, so that no one can
// hold the listener.
constexpr int kClientTimeoutMs = 1000;

bool FillAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    // sun_path must also hold the terminating NUL, so a path filling it exactly is refused; an
    // empty path is refused too.
    if (path.empty() || path.size() >= sizeof(address.sun_path)) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// A connected socket, or -1.
int Connect(const std::string& path)
{
    sockaddr_un address;
    if (!FillAddress(path, address)) {
        return -1;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool IsPrivateFolder(const std::string& path)
{
    struct stat info;
    // lstat does not follow a link, so a symlink planted at the path fails the directory test; the
    // folder must also be the user's own, with no group or other write bit.
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
        (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

std::string DefaultInstanceFolder(const std::string& name)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') {
        return runtime;
    }
    const std::string folder = "/tmp/" + name + "-" + std::to_string(getuid());
    // The result is ignored: a folder that already exists is accepted only if the check below
    // passes.
    mkdir(folder.c_str(), 0700);
    return IsPrivateFolder(folder) ? folder : std::string();
}

InstanceGuard::InstanceGuard(const std::string& name, const std::string& folder)
{
    // With no usable folder both paths stay empty, so Acquire answers First without a lock and
    // Connect fails at once.
    std::string base = folder.empty() ? DefaultInstanceFolder(name) : folder;
    if (!base.empty()) {
        if (base.back() != '/') {
            base += '/';
        }
        m_lockPath = base + name + ".lock";
        m_socketPath = base + name + ".sock";
    }
}

InstanceGuard::~InstanceGuard()
{
    StopListening();
    if (m_lockFd >= 0) {
        close(m_lockFd); // releases the lock
    }
}

InstanceGuard::Result InstanceGuard::Acquire()
{
    if (m_holdsLock) {
        return Result::First;
    }
    if (m_lockFd < 0 && !m_lockPath.empty()) {
        // O_NOFOLLOW refuses a symlink at the lock path; the descriptor is kept and reused across
        // calls.
        m_lockFd = open(m_lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    }
    if (m_lockFd < 0) {
        return Result::First;
    }
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting; any other error
    // still lets this copy run.
    if (flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
        return errno == EWOULDBLOCK ? Result::AnotherRuns : Result::First;
    }
    m_holdsLock = true;
    return Result::First;
}

bool InstanceGuard::IsAnotherAnswering() const
{
    // A copy that listens would only reach itself.
    if (m_listenFd >= 0) {
        return false;
    }
    const int fd = Connect(m_socketPath);
    if (fd < 0) {
        return false;
    }
    close(fd);
    return true;
}

bool InstanceGuard::AskAnotherToComeToFront() const
{
    if (m_listenFd >= 0) {
        return false;
    }
    const int fd = Connect(m_socketPath);
    if (fd < 0) {
        return false;
    }
    const size_t length = sizeof(kRequest) - 1;
    // MSG_NOSIGNAL turns a peer that has gone into an error rather than SIGPIPE; a short send
    // counts as failure.
    const bool sent = send(fd, kRequest, length, MSG_NOSIGNAL) == static_cast<ssize_t>(length);
    close(fd);
    return sent;
}

bool InstanceGuard::StartListening(std::function<void()> onRequest)
{
    if (!m_holdsLock || m_listenFd >= 0) {
        return false;
    }
    sockaddr_un address;
    if (!FillAddress(m_socketPath, address)) {
        return false;
    }
    // The lock is ours, so a socket file left here belongs to a copy that
    // has ended.
    unlink(m_socketPath.c_str());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 || listen(fd, 4) != 0 ||
        pipe2(m_stopPipe, O_CLOEXEC) != 0) {
        close(fd);
        return false;
    }
    m_listenFd = fd;
    m_onRequest = std::move(onRequest);
    // The thread uses this object, so StopListening joins it before the members it reads are
    // closed.
    m_listener = std::thread([this] {
        ThreadCrashStack crashStack;
        Listen();
    });
    return true;
}

void InstanceGuard::Listen()
{
    for (;;) {
        pollfd waits[2] = { { m_listenFd, POLLIN, 0 }, { m_stopPipe[0], POLLIN, 0 } };
        // -1 waits with no time limit; only a connection or the stop pipe wakes the loop.
        if (poll(waits, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        // Any event on the stop pipe, data or hang-up, ends the thread before another client is
        // accepted.
        if (waits[1].revents != 0) {
            return;
        }
        if ((waits[0].revents & POLLIN) == 0) {
            continue;
        }
        const int client = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            continue;
        }
        // Exactly the request's six bytes are read; each wait for more ends after
        // kClientTimeoutMs, or on a close or error.
        char buffer[sizeof(kRequest)] = {};
        size_t got = 0;
        while (got < sizeof(kRequest) - 1) {
            pollfd wait = { client, POLLIN, 0 };
            if (poll(&wait, 1, kClientTimeoutMs) <= 0) {
                break;
            }
            const ssize_t n = recv(client, buffer + got, sizeof(kRequest) - 1 - got, 0);
            if (n <= 0) {
                break;
            }
            got += static_cast<size_t>(n);
        }
        close(client);
        // Bytes after the first six are never read, so a longer message that starts with the
        // request still counts; the callback runs on this thread after the client is closed.
        if (got == sizeof(kRequest) - 1 && std::memcmp(buffer, kRequest, got) == 0 && m_onRequest) {
            m_onRequest();
        }
    }
}

void InstanceGuard::StopListening()
{
    if (m_listenFd < 0) {
        return;
    }
    const char stop = 1;
    // One byte makes the pipe readable and wakes the poll; its result has no use.
    ssize_t ignored = write(m_stopPipe[1], &stop, 1);
    (void)ignored;
    if (m_listener.joinable()) {
        m_listener.join();
    }
    close(m_listenFd);
    m_listenFd = -1;
    close(m_stopPipe[0]);
    close(m_stopPipe[1]);
    m_stopPipe[0] = m_stopPipe[1] = -1;
    // Leaves no socket file for a later copy to find answering.
    unlink(m_socketPath.c_str());
}

} // namespace Platform
