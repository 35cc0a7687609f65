#include "platform/message_box_window.h"

#include "platform/message_box.h"

#include <SDL.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <iterator>
#include <mutex>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace Platform {
namespace {

bool HasDisplay()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && x11[0] != '\0') || (wayland && wayland[0] != '\0');
}

Uint32 SdlFlags(MessageBoxKind kind)
{
    switch (kind) {
    case MessageBoxKind::Warning:
        return SDL_MESSAGEBOX_WARNING;
    case MessageBoxKind::Error:
        return SDL_MESSAGEBOX_ERROR;
    case MessageBoxKind::Information:
        break;
    }
    return SDL_MESSAGEBOX_INFORMATION;
}

// SDL shows a box on X from a process it forks from the program, and waits
// for it. That process took the program's handling of SIGTERM with it (the
// handler only queues a quit, which nothing reads while the box is up) and
// outlived a program that was killed; the program, waiting, could not
// answer SIGTERM either. While a box is up, the process forked for it ends
// on SIGTERM as a process does by default and with the program that showed
// it, and tells the program who it is; a SIGTERM to the program ends the
// box, and is then handled as it would have been without one. So do SIGINT
// and SIGHUP, which the program handles as it handles SIGTERM.
const int kBoxEndingSignals[] = { SIGTERM, SIGINT, SIGHUP };
std::atomic<bool> g_boxShowing { false };
// The thread that shows the box: a fork from another thread makes no box.
pthread_t g_boxThread {};
pid_t g_boxProgram = 0;
// The box's process tells its number through this pipe, one for each fork.
int g_boxPipe[2] = { -1, -1 };
// A signal may come at any moment of the fork, before the box's process
// could tell who it is: the handler notes the signal before it looks for
// the box, and the program, once told, notes the box before it looks for a
// signal, so one of the two always sees the other and the box is ended.
std::atomic<pid_t> g_box { 0 };
std::atomic<int> g_signalDuringBox { 0 };
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
    "a signal handler may only touch lock-free atomics");

bool ForkMakesTheBox()
{
    return g_boxShowing.load() && pthread_equal(pthread_self(), g_boxThread);
}

void BeforeTheFork()
{
    if (ForkMakesTheBox() && pipe2(g_boxPipe, O_CLOEXEC) != 0) {
        g_boxPipe[0] = g_boxPipe[1] = -1;
    }
}

void InTheBoxProcess()
{
    if (!ForkMakesTheBox()) {
        return;
    }
    struct sigaction plain { };
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    for (int signal : kBoxEndingSignals) {
        sigaction(signal, &plain, nullptr);
    }
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The program may have ended before the request above took hold.
    if (getppid() != g_boxProgram) {
        _exit(1);
    }
    const pid_t self = getpid();
    if (g_boxPipe[1] < 0 || write(g_boxPipe[1], &self, sizeof(self)) != static_cast<ssize_t>(sizeof(self))) {
        // The program then cannot end the box on a signal; it still ends
        // with the program.
    }
}

// Waits until the box's process has told who it is (or ended, or was never
// made: the pipe then closes without a word).
void AfterTheForkInTheProgram()
{
    if (!ForkMakesTheBox()) {
        return;
    }
    const int savedErrno = errno;
    if (g_boxPipe[1] >= 0) {
        close(g_boxPipe[1]);
    }
    pid_t box = 0;
    ssize_t got = -1;
    if (g_boxPipe[0] >= 0) {
        do {
            got = read(g_boxPipe[0], &box, sizeof(box));
        } while (got < 0 && errno == EINTR);
        close(g_boxPipe[0]);
    }
    g_boxPipe[0] = g_boxPipe[1] = -1;
    if (got == static_cast<ssize_t>(sizeof(box)) && box > 0) {
        g_box.store(box);
        if (g_signalDuringBox.load() != 0) {
            kill(box, SIGKILL);
        }
    }
    errno = savedErrno;
}

void EndTheBox(int signal)
{
    const int savedErrno = errno;
    g_signalDuringBox.store(signal);
    const pid_t box = g_box.load();
    if (box > 0) {
        kill(box, SIGKILL);
    }
    errno = savedErrno;
}

bool ShowSdlMessageBox(const std::string& text, const std::string& title, MessageBoxKind kind)
{
    if (!HasDisplay()) {
        return false;
    }
    static std::once_flag registered;
    std::call_once(registered, [] { pthread_atfork(BeforeTheFork, AfterTheForkInTheProgram, InTheBoxProcess); });
    // One box at a time: the fork's hook and the signals are the process's.
    static std::mutex oneBox;
    std::lock_guard<std::mutex> hold(oneBox);

    g_box.store(0);
    g_signalDuringBox.store(0);
    g_boxProgram = getpid();
    g_boxThread = pthread_self();
    struct sigaction end { };
    end.sa_handler = EndTheBox;
    sigemptyset(&end.sa_mask);
    struct sigaction old[std::size(kBoxEndingSignals)] = {};
    for (size_t i = 0; i < std::size(kBoxEndingSignals); ++i) {
        sigaction(kBoxEndingSignals[i], &end, &old[i]);
    }
    g_boxShowing = true;

    const bool shown = SDL_ShowSimpleMessageBox(SdlFlags(kind), title.c_str(), text.c_str(), nullptr) == 0;

    // SDL has reaped the box: its number may be another process's now.
    g_box.store(0);
    g_boxShowing = false;
    for (size_t i = 0; i < std::size(kBoxEndingSignals); ++i) {
        sigaction(kBoxEndingSignals[i], &old[i], nullptr);
    }
    const int signal = g_signalDuringBox.load();
    if (signal != 0) {
        raise(signal);
        // A box ended by the signal was shown.
        return true;
    }
    return shown;
}

} // namespace

void UseWindowMessageBoxes()
{
    SetMessageBoxWindow(ShowSdlMessageBox);
}

} // namespace Platform
