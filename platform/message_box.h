#pragma once

#include <string>

namespace Platform {

enum class MessageBoxKind { Information, Warning, Error };

// Shows a message box with one OK button and no owner window, and returns when
// it is closed. Without a display (or when no box can be shown) the title and
// the text go to the error stream as one line, "title: text".
void ShowMessageBox(const std::string& text, const std::string& title, MessageBoxKind kind);

} // namespace Platform
