#include "platform/message_box.h"

#include <atomic>
#include <cstdio>

namespace Platform {
namespace {

// Set once at a program's start, read by whichever thread shows a box.
std::atomic<MessageBoxWindow> g_window { nullptr };

} // namespace

void SetMessageBoxWindow(MessageBoxWindow window)
{
    g_window.store(window);
}

void ShowMessageBox(const std::string& text, const std::string& title, MessageBoxKind kind)
{
    const MessageBoxWindow window = g_window.load();
    if (window && window(text, title, kind)) {
        return;
    }
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    std::fflush(stderr);
}

} // namespace Platform
