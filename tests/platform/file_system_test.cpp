/*
 * Checks, case by case, how the user's data and config folders follow from XDG_DATA_HOME,
 * XDG_CONFIG_HOME and HOME.
 */
#include "platform/file_system.h"

#include "tests/support/environment_guard.h"

#include <gtest/gtest.h>

namespace {

TEST(UserFoldersTest, DataAndConfigHomesFollowTheBaseDirectoryRules)
{
    EnvironmentGuard dataHome("XDG_DATA_HOME");
    EnvironmentGuard configHome("XDG_CONFIG_HOME");
    EnvironmentGuard home("HOME");
    // The same variable value is given to both XDG variables.
    struct Case {
        const char* xdgHome;
        const char* home;
        const char* data;
        const char* config;
    } cases[] = {
        { "/srv/data", "/home/ann", "/srv/data", "/srv/data" },
        { "relative/data", "/home/ann", "/home/ann/.local/share", "/home/ann/.config" },
        { "", "/home/ann/", "/home/ann/.local/share", "/home/ann/.config" },
        { nullptr, "/home/ann", "/home/ann/.local/share", "/home/ann/.config" },
        { nullptr, "", "", "" },
        { nullptr, nullptr, "", "" },
    };
    // An XDG value is used only when absolute; a relative or empty one falls back to HOME, so
    // "/home/ann/" gives "/home/ann/.local/share" with no doubled slash, and an empty or unset
    // HOME gives "".
    for (const auto& c : cases) {
        dataHome.Set(c.xdgHome);
        configHome.Set(c.xdgHome);
        home.Set(c.home);
        // Names the case in failure messages, with "(unset)" for null.
        const std::string label = std::string(c.xdgHome ? c.xdgHome : "(unset)") + " " + (c.home ? c.home : "(unset)");
        EXPECT_EQ(Platform::UserDataHome(), c.data) << label;
        EXPECT_EQ(Platform::UserConfigHome(), c.config) << label;
    }
}

} // namespace
