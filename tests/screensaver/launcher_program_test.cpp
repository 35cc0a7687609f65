// The launcher program itself, run as the screensaver host would run it, with
// a stand-in "aqn.dat" that records how it was started.
#include "platform/process.h"
#include "platform/registry.h"

#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"
#include "tests/support/build_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {


// Writes "started" with its folder, name and arguments, stays a moment, and
// then writes "ended": a launcher that does not wait returns before "ended".
const char* const kStandIn = "#!/bin/sh\n"
                             "{ pwd -P; printf '%s\\n' \"$0\" \"$#\" \"$@\"; } > started\n"
                             "sleep 0.3\n"
                             "echo done > ended\n";

class LauncherProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.Valid());
        // As the system names it, with no link on the way, like the paths
        // the launcher and the game see.
        base = std::filesystem::canonical(folder.Path()).string();
        // The install folder's name holds a blank and quotes: it must reach
        // the game as one argument and one folder.
        installFolder = base + "/install \"aqn\" dir";
        ownFolder = base + "/own";
        PlaceStandIn(installFolder);
        PlaceStandIn(ownFolder);
        launcher = PlaceLauncher(ownFolder);
    }

    // A copy of the launcher program in `where`: its own folder.
    static std::string PlaceLauncher(const std::string& where)
    {
        const std::string copy = where + "/aquenor-screensaver";
        std::filesystem::copy_file(TestPaths::LauncherProgram(), copy);
        return copy;
    }

    static void PlaceStandIn(const std::string& where)
    {
        WriteWholeFile(where + "/aqn.dat", kStandIn);
        chmod((where + "/aqn.dat").c_str(), 0755);
    }

    void SetInstallPath(const std::string& text)
    {
        ASSERT_TRUE(Platform::RegistryFile::User().WriteString(Platform::kGameRegistryKey, "InstallPath", text));
    }

    // Started in the test's folder as `program` (relative to that folder, or
    // absolute), which is also its own name.
    std::optional<int> RunLauncher(const std::vector<std::string>& switches, const std::string& program)
    {
        std::vector<std::string> args = {program};
        args.insert(args.end(), switches.begin(), switches.end());
        return Platform::RunProcessAndWait(program, args, base);
    }

    std::optional<int> RunLauncher(const std::vector<std::string>& switches) { return RunLauncher(switches, launcher); }

    // What the stand-in in `where` recorded: folder, own name, argument count, arguments.
    static std::string Expected(const std::string& where)
    {
        const std::string real = std::filesystem::canonical(where).string();
        return real + "\n" + where + "/aqn.dat\n1\n-screensaver\n";
    }

    TempFolder folder;
    EnvironmentGuard config {"XDG_CONFIG_HOME", folder / "config"};
    std::string base;
    std::string installFolder;
    std::string ownFolder;
    std::string launcher;
};

TEST_F(LauncherProgramTest, RunStartsTheGameFromTheRegisteredFolderAndWaits)
{
    SetInstallPath(installFolder + "/");
    ASSERT_EQ(RunLauncher({"/s"}), 0);
    EXPECT_EQ(ReadWholeFile(installFolder + "/started"), Expected(installFolder));
    EXPECT_EQ(ReadWholeFile(installFolder + "/ended"), "done\n") << "the launcher returned before the game ended";
    EXPECT_FALSE(std::filesystem::exists(ownFolder + "/started"));
}

TEST_F(LauncherProgramTest, WithoutTheValueTheGameStartsFromTheLaunchersFolder)
{
    struct Case {
        const char* what;
        const char* registry; // the file's content, or null for no file
    } cases[] = {
        {"no registry file", nullptr},
        {"the key without the value", "[Software\\Quorvane Entertainment\\Aquenor Qir]\nOther=1\n"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(ownFolder + "/started");
        std::filesystem::remove(ownFolder + "/ended");
        const std::string registry = Platform::RegistryFile::User().Path();
        std::filesystem::remove(registry);
        if (c.registry) {
            WriteWholeFile(registry, c.registry);
        }
        ASSERT_EQ(RunLauncher({"-S", "1234"}), 0) << c.what;
        EXPECT_EQ(ReadWholeFile(ownFolder + "/started"), Expected(ownFolder)) << c.what;
        EXPECT_EQ(ReadWholeFile(ownFolder + "/ended"), "done\n") << c.what;
        EXPECT_FALSE(std::filesystem::exists(installFolder + "/started")) << c.what;
    }
}

// A relative "InstallPath", and a launcher started by a relative name or
// through a link, start the game from the folder those names mean where the
// launcher was started, not from somewhere below the game's folder.
TEST_F(LauncherProgramTest, RelativePathsAreTakenFromWhereTheLauncherRuns)
{
    const std::string relativeInstall = base + "/rel inst";
    const std::string placed = base + "/ss/inst";
    PlaceStandIn(relativeInstall);
    PlaceStandIn(placed);
    PlaceLauncher(placed);
    // Beside the link lies a game that must not start.
    PlaceStandIn(base + "/links");
    std::filesystem::create_symlink("../ss/inst/aquenor-screensaver", base + "/links/aquenor-screensaver");
    struct Case {
        const char* what;
        const char* installPath; // null: no value
        std::string program;
        std::string gameFolder;
    } cases[] = {
        {"relative install path", "rel inst/", launcher, relativeInstall},
        {"relative own name", nullptr, "ss/inst/aquenor-screensaver", placed},
        {"own name through a link", nullptr, "links/aquenor-screensaver", placed},
    };
    for (const Case& c : cases) {
        for (const std::string& where : {relativeInstall, placed, base + "/links", ownFolder}) {
            std::filesystem::remove(where + "/started");
            std::filesystem::remove(where + "/ended");
        }
        std::filesystem::remove(Platform::RegistryFile::User().Path());
        if (c.installPath != nullptr) {
            SetInstallPath(c.installPath);
        }
        ASSERT_EQ(RunLauncher({"/s"}, c.program), 0) << c.what;
        EXPECT_EQ(ReadWholeFile(c.gameFolder + "/started"), Expected(c.gameFolder)) << c.what;
        EXPECT_EQ(ReadWholeFile(c.gameFolder + "/ended"), "done\n") << c.what;
        EXPECT_FALSE(std::filesystem::exists(base + "/links/started")) << c.what;
        EXPECT_FALSE(std::filesystem::exists(ownFolder + "/started")) << c.what;
    }
}

TEST_F(LauncherProgramTest, EndsWithCodeZeroWhenNothingCanStart)
{
    struct Case {
        const char* what;
        std::string installPath;
    } cases[] = {
        {"empty value", ""},
        {"folder without the game", folder / "empty"},
        {"folder that does not exist", folder / "nowhere"},
    };
    std::filesystem::create_directories(folder / "empty");
    for (const Case& c : cases) {
        SetInstallPath(c.installPath);
        EXPECT_EQ(RunLauncher({"/s"}), 0) << c.what;
        EXPECT_FALSE(std::filesystem::exists(ownFolder + "/started")) << c.what << ": no fallback";
        EXPECT_FALSE(std::filesystem::exists(installFolder + "/started")) << c.what;
    }
}

TEST_F(LauncherProgramTest, OtherSwitchesStartNothing)
{
    SetInstallPath(installFolder);
    EnvironmentGuard noX11("DISPLAY", std::nullopt);
    EnvironmentGuard noWayland("WAYLAND_DISPLAY", std::nullopt);
    const std::vector<std::vector<std::string>> switchSets = {
        {"/a", "1234"}, {"/x"}, {"/p", "1234"}, {"/p", "00"}, {"/c"}, {"-"}};
    for (const std::vector<std::string>& switches : switchSets) {
        EXPECT_EQ(RunLauncher(switches), 0) << switches[0];
        EXPECT_FALSE(std::filesystem::exists(installFolder + "/started")) << switches[0];
    }
}

} // namespace
