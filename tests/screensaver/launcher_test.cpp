/*
 * Tests the screensaver launcher's logic without touching the real system. The arguments are
 * joined into one command line, ChooseLaunchMode turns it into a mode and window handle, and
 * LauncherMain acts on the mode through a LauncherPlatform. In run mode, the game folder comes
 * from the registry's install path, or else from the launcher's own folder. That folder is made
 * absolute against the working folder, and the game's aqn.dat is started there with
 * "-screensaver". FakePlatform stands in for the system and records each request as a line of
 * text, so a test compares the whole list of calls. The preview picture's size and content are
 * checked on their own.
 */
#include "screensaver/launcher.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Platform::RegistryStatus;
using Platform::RegistryValue;
using Screensaver::LaunchMode;

// A handle is one to nine decimal digits with no sign, blank, hex prefix or leading zero; "0"
// alone is the one exception. Nine digits cap it at 999999999, which fits in uint32_t.
TEST(WindowHandleTest, ReadsOneToNineDecimalDigits)
{
    struct Case {
        const char* text;
        bool ok;
        uint32_t handle;
    } cases[] = {
        {"1234", true, 1234},
        {"0", true, 0},
        {"7", true, 7},
        {"999999999", true, 999999999},
        {"100000000", true, 100000000},
        {"1000000000", false, 0}, // ten digits
        {"9999999999", false, 0},
        {"00", false, 0},
        {"0123", false, 0},
        {"", false, 0},
        {"+12", false, 0},
        {"-12", false, 0},
        {" 12", false, 0},
        {"12 ", false, 0},
        {"12a", false, 0},
        {"0x1f", false, 0},
    };
    for (const Case& c : cases) {
        // Preset to 4242, so a failed parse that still wrote the handle would show.
        uint32_t handle = 4242;
        EXPECT_EQ(Screensaver::ParseWindowHandle(c.text, handle), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(handle, c.ok ? c.handle : 4242u) << '"' << c.text << "\": written only on success";
    }
}

TEST(SwitchGrammarTest, TheFirstMatchingSwitchDecides)
{
    // A switch is a slash or dash, then a letter in either case. c, or an empty line, configures;
    // s runs whatever follows; p or l previews; a asks for a password change. A handle follows
    // after one colon or one blank and must parse by itself. A trailing or doubled blank, an empty
    // handle or an extra letter therefore yields Nothing. Run never reads a handle, hence 0 for
    // "-s 1234". A leading blank, a backslash or a missing prefix gives Nothing.
    struct Case {
        const char* commandLine;
        LaunchMode mode;
        uint32_t handle;
    } cases[] = {
        // configure, also with a handle that is read and not used
        {"", LaunchMode::Configure, 0},
        {"/c", LaunchMode::Configure, 0},
        {"-C", LaunchMode::Configure, 0},
        {"/c:1234", LaunchMode::Configure, 1234},
        {"/c 1234", LaunchMode::Configure, 1234},
        {"/c ", LaunchMode::Nothing, 0},
        {"/c:", LaunchMode::Nothing, 0},
        {"/cx", LaunchMode::Nothing, 0},
        {"/c 12x", LaunchMode::Nothing, 0},
        {"/config", LaunchMode::Nothing, 0},
        // run: anything may follow the letter
        {"/s", LaunchMode::Run, 0},
        {"/S", LaunchMode::Run, 0},
        {"-s 1234", LaunchMode::Run, 0},
        {"/save", LaunchMode::Run, 0},
        {"-s:x y", LaunchMode::Run, 0},
        // preview with a handle
        {"/p 1234", LaunchMode::Preview, 1234},
        {"/P:1234", LaunchMode::Preview, 1234},
        {"/l 1234", LaunchMode::Preview, 1234},
        {"-L:1234", LaunchMode::Preview, 1234},
        {"/p 0", LaunchMode::Preview, 0},
        {"/p 999999999", LaunchMode::Preview, 999999999},
        {"/p 1234 ", LaunchMode::Nothing, 0},
        {"/p +1234", LaunchMode::Nothing, 0},
        {"/p 00", LaunchMode::Nothing, 0},
        {"/p 1234567890", LaunchMode::Nothing, 0},
        {"/p  1234", LaunchMode::Nothing, 0},
        {"/p", LaunchMode::Nothing, 0},
        {"/p=1234", LaunchMode::Nothing, 0},
        // password change
        {"/a 1234", LaunchMode::PasswordChange, 1234},
        {"-A:5", LaunchMode::PasswordChange, 5},
        {"/a", LaunchMode::Nothing, 0},
        // nothing
        {"/x", LaunchMode::Nothing, 0},
        {"-", LaunchMode::Nothing, 0},
        {"/", LaunchMode::Nothing, 0},
        {"s", LaunchMode::Nothing, 0},
        {" /s", LaunchMode::Nothing, 0},
        {"\\s", LaunchMode::Nothing, 0},
        {"p 1234", LaunchMode::Nothing, 0},
    };
    for (const Case& c : cases) {
        const Screensaver::LaunchRequest request = Screensaver::ChooseLaunchMode(c.commandLine);
        EXPECT_EQ(request.mode, c.mode) << '"' << c.commandLine << '"';
        EXPECT_EQ(request.handle, c.handle) << '"' << c.commandLine << '"';
    }
}

// args[0] is the program and is skipped. The rest are joined with one blank each, empty arguments
// included, so "/p", "", "1" becomes "/p  1" with two blanks, which ChooseLaunchMode turns into
// Nothing. No arguments at all give "".
TEST(SwitchGrammarTest, TheArgumentsAreJoinedWithSingleBlanks)
{
    struct Case {
        std::vector<std::string> args;
        const char* commandLine;
    } cases[] = {
        {{"launcher", "/p", "1234"}, "/p 1234"},
        {{"launcher", "/p:1234"}, "/p:1234"},
        {{"launcher", "/s"}, "/s"},
        {{"launcher"}, ""},
        {{"launcher", ""}, ""},
        {{"launcher", "/p", "", "1"}, "/p  1"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Screensaver::JoinCommandLine(c.args), c.commandLine) << c.commandLine;
    }
}

// Found removes one trailing slash, so "/" gives "" and "/opt/aqn//" keeps one. An empty or
// Unreadable value gives "" with no fallback. Only Missing falls back to the folder part of
// args[0]. "./launcher" gives "." and "/launcher" gives "", since the root leaves nothing. A path
// without a slash, one starting with a quote, and an empty or absent one all give "".
TEST(InstallPathTest, RegistryValueElseTheLaunchersOwnFolder)
{
    const RegistryStatus found = RegistryStatus::Found;
    const RegistryStatus missing = RegistryStatus::Missing;
    struct Case {
        const char* what;
        RegistryStatus status;
        const char* text;
        std::vector<std::string> args;
        const char* folder;
    } cases[] = {
        {"value", found, "/opt/aqn", {"/x/launcher"}, "/opt/aqn"},
        {"one trailing slash removed", found, "/opt/aqn/", {"/x/launcher"}, "/opt/aqn"},
        {"only one removed", found, "/opt/aqn//", {"/x/launcher"}, "/opt/aqn/"},
        {"empty value, no fallback", found, "", {"/x/launcher"}, ""},
        {"a lone slash leaves nothing", found, "/", {"/x/launcher"}, ""},
        {"unreadable registry, no fallback", RegistryStatus::Unreadable, "", {"/x/launcher"}, ""},
        {"missing: own folder", missing, "", {"/home/p/aqn/launcher", "/s"}, "/home/p/aqn"},
        {"missing: relative own path", missing, "", {"./launcher"}, "."},
        {"missing: own path at the root", missing, "", {"/launcher"}, ""},
        {"missing: no folder in own path", missing, "", {"launcher"}, ""},
        {"missing: quoted own path", missing, "", {"\"/x/launcher\""}, ""},
        {"missing: empty own path", missing, "", {""}, ""},
        {"missing: no arguments", missing, "", {}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Screensaver::GetInstallPath(RegistryValue {c.status, c.text}, c.args), c.folder) << c.what;
    }
}

// A relative folder is joined to the working folder without a doubled slash, so "aqn" from "/" is
// "/aqn". It is "" when the working folder is unknown. On Missing, the folder of ownProgram wins
// over args[0], so a link in /usr/bin still yields /opt/aqn. With ownProgram empty, the args[0]
// folder is taken against the working folder. An args[0] with no folder, or one with a quote,
// yields "" even when ownProgram is known.
TEST(InstallPathTest, TheGameFolderIsAbsolute)
{
    const RegistryStatus found = RegistryStatus::Found;
    const RegistryStatus missing = RegistryStatus::Missing;
    struct Case {
        const char* what;
        RegistryStatus status;
        const char* text;
        std::vector<std::string> args;
        const char* ownProgram;
        const char* workingFolder;
        const char* folder;
    } cases[] = {
        {"absolute value", found, "/opt/aqn/", {"/x/launcher"}, "/x/launcher", "/home/p", "/opt/aqn"},
        {"relative value", found, "games/aqn q/", {"/x/launcher"}, "/x/launcher", "/home/p", "/home/p/games/aqn q"},
        {"relative value from the root", found, "aqn", {"/x/launcher"}, "", "/", "/aqn"},
        {"relative value, working folder unknown", found, "aqn", {"/x/launcher"}, "", "", ""},
        {"empty value", found, "", {"/x/launcher"}, "/x/launcher", "/home/p", ""},
        // The launcher's own folder is where its program really lies.
        {"relative own path", missing, "", {"ss/inst/launcher"}, "/home/p/ss/inst/launcher", "/home/p",
            "/home/p/ss/inst"},
        {"linked own path", missing, "", {"/usr/bin/launcher"}, "/opt/aqn/launcher", "/home/p", "/opt/aqn"},
        {"own program unknown", missing, "", {"ss/inst/launcher"}, "", "/home/p", "/home/p/ss/inst"},
        {"own path without a folder: no fallback", missing, "", {"launcher"}, "/opt/aqn/launcher", "/home/p", ""},
        {"quoted own path: no fallback", missing, "", {"\"ss/launcher\""}, "/opt/aqn/launcher", "/home/p", ""},
        {"unreadable registry", RegistryStatus::Unreadable, "", {"/x/launcher"}, "/x/launcher", "/home/p", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Screensaver::GameFolder(RegistryValue {c.status, c.text}, c.args, c.ownProgram, c.workingFolder),
            c.folder)
            << c.what;
    }
}

// Records what the launcher asks of the system, one line per request.
class FakePlatform : public Screensaver::LauncherPlatform {
public:
    // Keeps the registry value that ReadInstallPath hands back unchanged on every call.
    explicit FakePlatform(RegistryValue installPath)
        : m_installPath(std::move(installPath))
    {
    }

    void ShowMessage(const std::string& text, const std::string& title) override
    {
        calls.push_back("message [" + title + "] " + text);
    }
    RegistryValue ReadInstallPath() override { return m_installPath; }
    std::string WorkingFolder() override { return "/work"; }
    // The own program path is empty, so a Missing install path falls back to the folder in
    // args[0], taken against "/work".
    std::string OwnProgramPath() override { return std::string(); }
    // Logs the program, the folder and each argument in brackets, so an argument holding blanks or
    // quotes stays visible as one.
    void RunAndWait(const std::string& program, const std::vector<std::string>& args,
        const std::string& folder) override
    {
        std::string line = "run " + program + " in " + folder + " with";
        for (const std::string& arg : args) {
            line += " [" + arg + "]";
        }
        calls.push_back(line);
    }
    void ShowPreview(uint32_t host, const Screensaver::PreviewPicture& picture) override
    {
        calls.push_back("preview " + std::to_string(host) + " " + std::to_string(picture.width) + "x"
            + std::to_string(picture.height));
    }

    // Requests in the order made; an empty list means the launcher asked nothing of the system.
    std::vector<std::string> calls;

private:
    RegistryValue m_installPath;
};

TEST(LauncherMainTest, EachSwitchRunsItsMode)
{
    // The install path holds a blank and a quote and ends in a slash. The slash is dropped and the
    // rest passes unchanged into the program, the folder and the first argument.
    const RegistryValue installed = {RegistryStatus::Found, "/games/aqn q\"r/"};
    const RegistryValue notInstalled = {RegistryStatus::Missing, ""};
    // A bare command line, or "/c" with a handle, only shows this no-options message under the
    // screensaver's title.
    const std::string box = "message [Aquenor Qir Screensaver] This screensaver has no options that you can set";
    struct Case {
        std::vector<std::string> args;
        RegistryValue installPath;
        std::vector<std::string> calls;
    } cases[] = {
        {{"/usr/bin/launcher"}, installed, {box}},
        {{"/usr/bin/launcher", "/c:77"}, installed, {box}},
        {{"/usr/bin/launcher", "/s"}, installed,
            {"run /games/aqn q\"r/aqn.dat in /games/aqn q\"r with [/games/aqn q\"r/aqn.dat] [-screensaver]"}},
        {{"/home/p/aqn/launcher", "-S"}, notInstalled,
            {"run /home/p/aqn/aqn.dat in /home/p/aqn with [/home/p/aqn/aqn.dat] [-screensaver]"}},
        {{"launcher", "/s"}, notInstalled, {}},
        {{"/usr/bin/launcher", "/s"}, {RegistryStatus::Found, "aqn"},
            {"run /work/aqn/aqn.dat in /work/aqn with [/work/aqn/aqn.dat] [-screensaver]"}},
        {{"/usr/bin/launcher", "/s"}, {RegistryStatus::Found, ""}, {}},
        {{"/usr/bin/launcher", "/p", "1234"}, installed, {"preview 1234 152x112"}},
        {{"/usr/bin/launcher", "/l:0"}, installed, {"preview 0 152x112"}},
        {{"/usr/bin/launcher", "/a", "1234"}, installed, {}},
        {{"/usr/bin/launcher", "/x"}, installed, {}},
        {{"/usr/bin/launcher", "/p", "12x"}, installed, {}},
    };
    // A launcher named without a folder while uninstalled starts nothing, and so does an empty
    // found value. "aqn" resolves under "/work". "/a" with a handle and a malformed preview record
    // no call. LauncherMain returns 0 in every case.
    for (const Case& c : cases) {
        FakePlatform platform(c.installPath);
        EXPECT_EQ(Screensaver::LauncherMain(c.args, platform), 0) << Screensaver::JoinCommandLine(c.args);
        EXPECT_EQ(platform.calls, c.calls) << Screensaver::JoinCommandLine(c.args);
    }
}

TEST(PreviewPictureTest, IsAFullPictureOfTheGivenSize)
{
    // The picture is 152 by 112 pixels, three bytes per pixel, stored row by row.
    const Screensaver::PreviewPicture picture = Screensaver::MakePreviewPicture();
    ASSERT_EQ(picture.width, 152);
    ASSERT_EQ(picture.height, 112);
    ASSERT_EQ(picture.rgb.size(), 152u * 112u * 3u);
    // A preview must show a scene, not a blank: many colours, a sky above that
    // differs from the sea below.
    std::set<uint32_t> colours;
    for (size_t i = 0; i < picture.rgb.size(); i += 3) {
        // Packs each pixel's red, green and blue into one 24-bit key, so the set counts distinct
        // colours.
        colours.insert(picture.rgb[i] << 16 | picture.rgb[i + 1] << 8 | picture.rgb[i + 2]);
    }
    EXPECT_GT(colours.size(), 100u);
    const auto at = [&](int x, int y) {
        // Pixel (x, y) starts at byte (y * 152 + x) * 3. The picture must differ between (10, 5)
        // near the top and (10, 105) near the bottom.
        const size_t i = (static_cast<size_t>(y) * 152 + x) * 3;
        return std::vector<int>{picture.rgb[i], picture.rgb[i + 1], picture.rgb[i + 2]};
    };
    EXPECT_NE(at(10, 5), at(10, 105));
}

} // namespace
