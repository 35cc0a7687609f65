/*
 * Turns a screensaver host's command line into one action and carries it out through a
 * LauncherPlatform. LauncherMain joins the arguments into one text. ChooseLaunchMode tests it for
 * the configure, run, preview and password-change switches in that order. The chosen branch then
 * shows a message, starts the game, or paints MakePreviewPicture into the host's window. Starting
 * the game first settles the game folder from the registry value, the launcher's own path and its
 * working folder, and gives up quietly when none of them yields a folder.
 */
#include "screensaver/launcher.h"

#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/preview_window.h"
#include "platform/process.h"

#include <exception>

namespace Screensaver {
namespace {

const char* const kConfigureText = "This screensaver has no options that you can set";
const char* const kConfigureTitle = "Aquenor Qir Screensaver";
const char* const kWindowClass = "AqnQirScreensaverWindowClass";
const char* const kGameProgram = "aqn.dat";
const char* const kScreensaverSwitch = "-screensaver";

bool IsLead(char c)
{
    return c == '-' || c == '/';
}

// Matches the given lower-case letter or its upper-case form, so 'c' accepts both "c" and "C".
bool IsLetter(char c, char lower)
{
    return c == lower || c == lower - ('a' - 'A');
}

// "<lead><letter><blank or :><handle>", with one of the given lower-case letters.
bool SwitchWithHandle(const std::string& commandLine, const char* letters, uint32_t& handle)
{
    // At least four characters are needed: lead, letter, separator and one handle digit. "/p"
    // alone fails here, and so does "/p1234", because position 2 must be the separator.
    if (commandLine.size() < 4 || !IsLead(commandLine[0]) || (commandLine[2] != ' ' && commandLine[2] != ':')) {
        return false;
    }
    bool letterMatches = false;
    // The preview passes "pl", so this loop accepts either letter; a text with one letter checks
    // just that one.
    for (const char* letter = letters; *letter; ++letter) {
        letterMatches = letterMatches || IsLetter(commandLine[1], *letter);
    }
    // The handle text is everything after the separator, so "/p  1234" with two blanks fails
    // because the handle text starts with a blank.
    return letterMatches && ParseWindowHandle(commandLine.substr(3), handle);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The folder of a program's path; empty for an empty path, one that starts
// with a double quote, or one without a "/".
std::string FolderOfProgram(const std::string& path)
{
    // A program at the root such as "/x" also gives an empty folder, because the slash is at index
    // 0.
    if (path.empty() || path[0] == '"') {
        return std::string();
    }
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

} // namespace

bool ParseWindowHandle(const std::string& text, uint32_t& handle)
{
    if (text.empty() || !IsDigit(text[0])) {
        return false;
    }
    // The handle is written only on success; a failed parse leaves it as it was.
    uint32_t value = static_cast<uint32_t>(text[0] - '0');
    for (size_t i = 1; i < text.size(); ++i) {
        // A leading zero, or a tenth digit, fails the whole handle.
        if (!IsDigit(text[i]) || value == 0 || value >= 100000000) {
            return false;
        }
        value = value * 10 + static_cast<uint32_t>(text[i] - '0');
    }
    handle = value;
    return true;
}

bool IsConfigureSwitch(const std::string& commandLine, uint32_t& handle)
{
    // An empty command line counts as configure, and so does a bare "/c" or "-C"; both report
    // handle 0. "/c:123" goes on to the handle parse.
    if (commandLine.empty() || (commandLine.size() == 2 && IsLead(commandLine[0]) && IsLetter(commandLine[1], 'c'))) {
        handle = 0;
        return true;
    }
    return SwitchWithHandle(commandLine, "c", handle);
}

bool IsRunSwitch(const std::string& commandLine)
{
    // Only the first two characters are checked, so "/s 99" and "/start" both run.
    return commandLine.size() >= 2 && IsLead(commandLine[0]) && IsLetter(commandLine[1], 's');
}

bool IsPreviewSwitch(const std::string& commandLine, uint32_t& handle)
{
    return SwitchWithHandle(commandLine, "pl", handle);
}

bool IsPasswordSwitch(const std::string& commandLine, uint32_t& handle)
{
    return SwitchWithHandle(commandLine, "a", handle);
}

LaunchRequest ChooseLaunchMode(const std::string& commandLine)
{
    LaunchRequest request;
    // The order decides: an empty line is taken as configure before anything else. The handle
    // stays 0 for Run and Nothing, because failed tests never write it.
    if (IsConfigureSwitch(commandLine, request.handle)) {
        request.mode = LaunchMode::Configure;
    } else if (IsRunSwitch(commandLine)) {
        request.mode = LaunchMode::Run;
    } else if (IsPreviewSwitch(commandLine, request.handle)) {
        request.mode = LaunchMode::Preview;
    } else if (IsPasswordSwitch(commandLine, request.handle)) {
        request.mode = LaunchMode::PasswordChange;
    }
    return request;
}

std::string JoinCommandLine(const std::vector<std::string>& args)
{
    std::string commandLine;
    // Starting at 1 skips the program's name. With no arguments after it the text is empty, which
    // ChooseLaunchMode treats as configure.
    for (size_t i = 1; i < args.size(); ++i) {
        if (i > 1) {
            commandLine += ' ';
        }
        commandLine += args[i];
    }
    return commandLine;
}

std::string GetInstallPath(const Platform::RegistryValue& installPath, const std::vector<std::string>& args)
{
    switch (installPath.status) {
    case Platform::RegistryStatus::Unreadable:
        return std::string();
    case Platform::RegistryStatus::Found: {
        std::string folder = installPath.text;
        // Only one trailing slash is removed: "/games/x//" becomes "/games/x/". A Found value with
        // empty text gives an empty folder, which GameFolder turns into no folder.
        if (!folder.empty() && folder.back() == '/') {
            folder.pop_back();
        }
        return folder;
    }
    case Platform::RegistryStatus::Missing:
        break;
    }
    // A missing value falls back to the folder of args[0].
    return args.empty() ? std::string() : FolderOfProgram(args[0]);
}

std::string GameFolder(const Platform::RegistryValue& installPath, const std::vector<std::string>& args,
    const std::string& ownProgram, const std::string& workingFolder)
{
    std::string folder = GetInstallPath(installPath, args);
    if (folder.empty()) {
        return std::string();
    }
    if (installPath.status == Platform::RegistryStatus::Missing) {
        const std::string own = FolderOfProgram(ownProgram);
        if (!own.empty()) {
            folder = own;
        }
    }
    // The folder is non-empty here, so folder[0] exists; a path that starts with "/" is already
    // absolute.
    if (folder[0] == '/') {
        return folder;
    }
    // The game starts in its folder: a path relative to the launcher's
    // working folder would be looked up from there.
    if (workingFolder.empty()) {
        return std::string();
    }
    // Working folder "/home/u" with "games/x" gives "/home/u/games/x"; working folder "/" gives
    // "/games/x".
    return workingFolder.back() == '/' ? workingFolder + folder : workingFolder + "/" + folder;
}

void RunGame(const std::vector<std::string>& args, LauncherPlatform& platform)
{
    if (args.empty()) {
        return;
    }
    const std::string folder =
        GameFolder(platform.ReadInstallPath(), args, platform.OwnProgramPath(), platform.WorkingFolder());
    if (folder.empty()) {
        return;
    }
    const std::string program = folder + "/" + kGameProgram;
    // The program path is passed as its own first argument, followed by the switch. The game runs
    // in its folder, and the launcher blocks until it exits.
    platform.RunAndWait(program, {program, kScreensaverSwitch}, folder);
}

int LauncherMain(const std::vector<std::string>& args, LauncherPlatform& platform)
{
    // The try covers the whole run, including starting the game and drawing the preview.
    try {
        const LaunchRequest request = ChooseLaunchMode(JoinCommandLine(args));
        switch (request.mode) {
        case LaunchMode::Configure:
            platform.ShowMessage(kConfigureText, kConfigureTitle);
            break;
        case LaunchMode::Run:
            RunGame(args, platform);
            break;
        case LaunchMode::Preview:
            platform.ShowPreview(request.handle, MakePreviewPicture());
            break;
        // A password-change request is recognised but does nothing.
        case LaunchMode::PasswordChange:
        case LaunchMode::Nothing:
            break;
        }
    } catch (const std::exception&) {
        // Failures stay quiet: the host only ever sees exit code 0.
    }
    return 0;
}

void SystemLauncherPlatform::ShowMessage(const std::string& text, const std::string& title)
{
    Platform::ShowMessageBox(text, title, Platform::MessageBoxKind::Information);
}

Platform::RegistryValue SystemLauncherPlatform::ReadInstallPath()
{
    return Platform::RegistryFile::User().ReadString(Platform::kGameRegistryKey, Platform::kInstallPathValue);
}

std::string SystemLauncherPlatform::WorkingFolder()
{
    return Platform::CurrentFolder();
}

std::string SystemLauncherPlatform::OwnProgramPath()
{
    return Platform::OwnProgramPath();
}

void SystemLauncherPlatform::RunAndWait(const std::string& program, const std::vector<std::string>& args,
    const std::string& folder)
{
    Platform::RunProcessAndWait(program, args, folder);
}

void SystemLauncherPlatform::ShowPreview(uint32_t host, const PreviewPicture& picture)
{
    // The pixel pointer points into the caller's picture, so it is valid only for the length of
    // this call.
    Platform::ShowPreview(host, {picture.width, picture.height, picture.rgb.data()}, kWindowClass);
}

} // namespace Screensaver
