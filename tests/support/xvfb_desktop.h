#pragma once

// A private X desktop for tests that need real windows: an Xvfb server on a
// display number it picks itself, optionally with the openbox window manager
// (full-screen windows need one). Both end with the object.

#include "tests/support/child_process.h"
#include "tests/support/environment_guard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

class XvfbDesktop {
public:
    static constexpr const char* kServer = "/usr/bin/Xvfb";
    static constexpr const char* kWindowManager = "/usr/bin/openbox";

    // Why a desktop cannot be had here; empty when it can.
    static std::string Missing(bool withWindowManager)
    {
        if (access(kServer, X_OK) != 0) {
            return "Xvfb is not installed (scripts/install-deps.sh installs it)";
        }
        if (withWindowManager && access(kWindowManager, X_OK) != 0) {
            return "openbox is not installed (scripts/install-deps.sh installs it)";
        }
        return std::string();
    }

    // Starts the server with one screen of the given size. Started() tells
    // whether it came up.
    XvfbDesktop(int width, int height, bool withWindowManager)
    {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        // The server picks a free display number itself and reports it.
        TestSupport::ProcessOptions options;
        options.quietErrors = true;
        options.closeInChild = { fds[0] };
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        m_server = std::make_unique<TestSupport::ScopedChild>(TestSupport::StartProcess(kServer,
            { "Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp", "-screen", "0", screen }, options));
        close(fds[1]);
        const auto number = TestSupport::ReadLineFrom(fds[0], std::chrono::seconds(20));
        close(fds[0]);
        if (!number || number->empty()) {
            return;
        }
        m_name = ":" + *number;
        m_display = XOpenDisplay(m_name.c_str());
        if (m_display == nullptr) {
            return;
        }
        if (withWindowManager) {
            EnvironmentGuard display("DISPLAY");
            display.Set(m_name.c_str());
            TestSupport::ProcessOptions quiet;
            quiet.quietErrors = true;
            m_windowManager = std::make_unique<TestSupport::ScopedChild>(
                TestSupport::StartProcess(kWindowManager, { "openbox", "--sm-disable" }, quiet));
            if (!WaitForWindowManager()) {
                return;
            }
        }
        m_started = true;
    }

    ~XvfbDesktop()
    {
        if (m_display != nullptr) {
            XCloseDisplay(m_display);
        }
        m_windowManager.reset();
        m_server.reset();
    }

    XvfbDesktop(const XvfbDesktop&) = delete;
    XvfbDesktop& operator=(const XvfbDesktop&) = delete;

    bool Started() const { return m_started; }
    // ":<number>", for DISPLAY.
    const std::string& Name() const { return m_name; }
    // The test's own connection.
    Display* GetDisplay() const { return m_display; }

private:
    // The window manager announces itself on the root window.
    bool WaitForWindowManager()
    {
        const Atom check = XInternAtom(m_display, "_NET_SUPPORTING_WM_CHECK", False);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            Atom type = None;
            int format = 0;
            unsigned long count = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            const int status = XGetWindowProperty(m_display, DefaultRootWindow(m_display), check, 0, 1, False,
                XA_WINDOW, &type, &format, &count, &after, &data);
            if (data != nullptr) {
                XFree(data);
            }
            if (status == Success && type == XA_WINDOW && count == 1) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    std::unique_ptr<TestSupport::ScopedChild> m_server;
    std::unique_ptr<TestSupport::ScopedChild> m_windowManager;
    std::string m_name;
    Display* m_display = nullptr;
    bool m_started = false;
};

// The client window of the window manager whose title is the given one;
// None when there is none.
inline Window FindClientWindowNamed(Display* display, const char* title)
{
    const Atom clientList = XInternAtom(display, "_NET_CLIENT_LIST", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    Window found = None;
    if (XGetWindowProperty(display, DefaultRootWindow(display), clientList, 0, 1024, False, XA_WINDOW, &type,
            &format, &count, &after, &data) == Success &&
        data != nullptr) {
        const Window* windows = reinterpret_cast<const Window*>(data);
        for (unsigned long i = 0; i < count && found == None; ++i) {
            char* name = nullptr;
            if (XFetchName(display, windows[i], &name) && name != nullptr) {
                if (std::string(name) == title) {
                    found = windows[i];
                }
                XFree(name);
            }
        }
    }
    if (data != nullptr) {
        XFree(data);
    }
    return found;
}

// What the window manager sends when the close box is pressed.
inline void AskWindowToClose(Display* display, Window window)
{
    XEvent event;
    std::memset(&event, 0, sizeof(event));
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
}
