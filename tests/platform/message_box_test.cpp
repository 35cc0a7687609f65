#include "platform/message_box.h"

#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageBoxTest, WithoutADisplayTheTextGoesToTheErrorStream)
{
    EnvironmentGuard x11("DISPLAY", std::nullopt);
    EnvironmentGuard wayland("WAYLAND_DISPLAY", std::nullopt);
    testing::internal::CaptureStderr();
    Platform::ShowMessageBox("Nothing to set", "Some Title", Platform::MessageBoxKind::Information);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Some Title: Nothing to set\n");
}

} // namespace
