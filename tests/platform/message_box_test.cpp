/*
 * Checks where ShowMessageBox sends its text. Without a window function it writes "title: text"
 * and a newline to the error stream. A window function set with SetMessageBoxWindow takes the
 * line's place when it returns true, and the line is still written when it returns false.
 */
#include "platform/message_box.h"
#include "platform/message_box_window.h"

#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every test leaves the process as the console tools run: boxes as lines.
class MessageBoxTest : public testing::Test {
protected:
    void TearDown() override { Platform::SetMessageBoxWindow(nullptr); }
};

// File-level so the plain function below can record what it was given.
std::string ShownText;

bool WindowThatShows(const std::string& text, const std::string& title, Platform::MessageBoxKind)
{
    // Shows the argument order: ShowMessageBox takes the text before the title, and the window
    // gets them in the same order.
    ShownText = title + "|" + text;
    return true;
}

bool WindowThatFails(const std::string&, const std::string&, Platform::MessageBoxKind) { return false; }

TEST_F(MessageBoxTest, WithoutADisplayTheTextGoesToTheErrorStream)
{
    // Both display variables are unset, so even window boxes have nowhere to show.
    EnvironmentGuard x11("DISPLAY", std::nullopt);
    EnvironmentGuard wayland("WAYLAND_DISPLAY", std::nullopt);
    // As a console tool shows it, and as a program with windows does where
    // there is no display.
    for (const bool windows : { false, true }) {
        // The console case runs first, before window boxes are switched on.
        if (windows) {
            Platform::UseWindowMessageBoxes();
        }
        testing::internal::CaptureStderr();
        Platform::ShowMessageBox("Nothing to set", "Some Title", Platform::MessageBoxKind::Information);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Some Title: Nothing to set\n") << windows;
    }
}

TEST_F(MessageBoxTest, AWindowThatShowsTheBoxTakesItsPlace)
{
    ShownText.clear();
    Platform::SetMessageBoxWindow(WindowThatShows);
    testing::internal::CaptureStderr();
    Platform::ShowMessageBox("Nothing to set", "Some Title", Platform::MessageBoxKind::Error);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(ShownText, "Some Title|Nothing to set");
}

TEST_F(MessageBoxTest, AWindowThatFailsLeavesTheLine)
{
    Platform::SetMessageBoxWindow(WindowThatFails);
    testing::internal::CaptureStderr();
    Platform::ShowMessageBox("Nothing to set", "Some Title", Platform::MessageBoxKind::Warning);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Some Title: Nothing to set\n");
}

} // namespace
