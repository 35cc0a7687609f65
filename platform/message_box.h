#pragma once

#include <string>

namespace Platform {

enum class MessageBoxKind { Information, Warning, Error };

// Shows a message box with one OK button and no owner window, and returns when
// it is closed. Without a display (or when no box can be shown) the title and
// the text go to the error stream as one line, "title: text". A program shows
// boxes as windows only once it has chosen to (UseWindowMessageBoxes in
// platform/message_box_window.h); until then, and always in the console
// tools, which link no window library, every box is that line.
void ShowMessageBox(const std::string& text, const std::string& title, MessageBoxKind kind);

// Shows a box as a window and says whether it could.
using MessageBoxWindow = bool (*)(const std::string& text, const std::string& title, MessageBoxKind kind);

// Every later box tries `window` first; nullptr returns to the line alone.
void SetMessageBoxWindow(MessageBoxWindow window);

} // namespace Platform
