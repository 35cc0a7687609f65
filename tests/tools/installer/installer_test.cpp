/*
 * Runs the installer program as a child process with each argument list, then checks its exit code
 * and the InstallPath value under the game registry key. The temporary folder is the working
 * folder of each run, and each accepted path is expected back as an absolute path without "." or
 * ".." parts.
 */
#include "platform/process.h"
#include "platform/registry.h"

#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"
#include "tests/support/build_paths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Platform::RegistryStatus;

TEST(InstallerTest, RecordsTheInstallFolderAsAnAbsolutePath)
{
    TempFolder folder;
    ASSERT_TRUE(folder.Valid());
    EnvironmentGuard config("XDG_CONFIG_HOME", folder / "config");
    std::filesystem::create_directories(folder / "inst");
    const std::string base = folder.Path();
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* recorded; // after the temporary folder; null when the old value must stay
    } cases[] = {
        {{"inst/"}, 0, "/inst"},
        {{base + "/./x/../inst"}, 0, "/inst"},
        {{"."}, 0, ""},
        {{}, 1, nullptr},
        {{"missing"}, 1, nullptr},
        {{"inst", "extra"}, 1, nullptr},
    };
    for (const Case& c : cases) {
        const Platform::RegistryFile registry = Platform::RegistryFile::User();
        // Setting the value to "old" before each run lets a failing case show that it left the
        // value untouched.
        ASSERT_TRUE(registry.WriteString(Platform::kGameRegistryKey, "InstallPath", "old"));
        std::vector<std::string> args = {"aquenor-installer"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const std::string what = c.args.empty() ? "(no argument)" : c.args[0];
        EXPECT_EQ(Platform::RunProcessAndWait(TestPaths::InstallerProgram(), args, base), c.code) << what;
        const Platform::RegistryValue value = registry.ReadString(Platform::kGameRegistryKey, "InstallPath");
        EXPECT_EQ(value.status, RegistryStatus::Found) << what;
        // For example, "inst/" is expected as base + "/inst" with the trailing slash gone, and "."
        // is expected as base itself.
        EXPECT_EQ(value.text, c.recorded ? base + c.recorded : "old") << what;
    }
}

} // namespace
