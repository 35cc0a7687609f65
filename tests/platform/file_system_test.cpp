#include "platform/file_system.h"

#include "tests/support/environment_guard.h"

#include <gtest/gtest.h>

namespace {

TEST(UserDataHomeTest, FollowsTheBaseDirectoryRules)
{
    EnvironmentGuard dataHome("XDG_DATA_HOME");
    EnvironmentGuard home("HOME");
    struct Case {
        const char* dataHome;
        const char* home;
        const char* expected;
    } cases[] = {
        { "/srv/data", "/home/ann", "/srv/data" },
        { "relative/data", "/home/ann", "/home/ann/.local/share" },
        { "", "/home/ann/", "/home/ann/.local/share" },
        { nullptr, "/home/ann", "/home/ann/.local/share" },
        { nullptr, "", "" },
        { nullptr, nullptr, "" },
    };
    for (const auto& c : cases) {
        dataHome.Set(c.dataHome);
        home.Set(c.home);
        EXPECT_EQ(Platform::UserDataHome(), c.expected)
            << (c.dataHome ? c.dataHome : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

} // namespace
