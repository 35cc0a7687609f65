#pragma once

#include "platform/registry.h"
#include "screensaver/preview_picture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Screensaver {

// The switches a screensaver host passes. Each begins with "-" or "/" at the
// first position, then a letter in either case; a window handle follows a blank
// or ":" and is a decimal number of one to nine digits without a leading zero
// ("0" alone is a handle). Nothing is trimmed.
bool ParseWindowHandle(const std::string& text, uint32_t& handle);
bool IsConfigureSwitch(const std::string& commandLine, uint32_t& handle); // handle 0 when none is given
bool IsRunSwitch(const std::string& commandLine);
bool IsPreviewSwitch(const std::string& commandLine, uint32_t& handle);
bool IsPasswordSwitch(const std::string& commandLine, uint32_t& handle);

enum class LaunchMode { Configure, Run, Preview, PasswordChange, Nothing };

struct LaunchRequest {
    LaunchMode mode = LaunchMode::Nothing;
    uint32_t handle = 0;
};

// Tests the switches in their order (configure, run, preview, password change);
// the first that matches decides.
LaunchRequest ChooseLaunchMode(const std::string& commandLine);

// The command line as one text: the arguments after the program's name, joined
// with single blanks, so "/p" "1234" reads as "/p 1234".
std::string JoinCommandLine(const std::vector<std::string>& args);

// The game's install folder: the registry value without one trailing "/", or,
// when the value is missing, the folder of the launcher's own path (args[0]).
// Empty when the registry cannot be read, the value is empty, or the own path
// is empty, starts with a double quote or has no "/".
std::string GetInstallPath(const Platform::RegistryValue& installPath, const std::vector<std::string>& args);

// The folder the game is started from, as an absolute path: the install
// folder of GetInstallPath, except that the launcher's own folder is taken
// from `ownProgram` (its real path) when that is known, since args[0] may be
// relative or name a link; a relative folder is taken from `workingFolder`,
// the launcher's own working folder. Empty when there is no install folder,
// or when it is relative and the working folder is unknown.
std::string GameFolder(const Platform::RegistryValue& installPath, const std::vector<std::string>& args,
    const std::string& ownProgram, const std::string& workingFolder);

// What the launcher needs of the system; tests replace it.
class LauncherPlatform {
public:
    virtual ~LauncherPlatform() = default;
    virtual void ShowMessage(const std::string& text, const std::string& title) = 0;
    virtual Platform::RegistryValue ReadInstallPath() = 0;
    // The launcher's working folder, and the real path of its program; empty
    // when unknown.
    virtual std::string WorkingFolder() = 0;
    virtual std::string OwnProgramPath() = 0;
    virtual void RunAndWait(const std::string& program, const std::vector<std::string>& args,
        const std::string& folder) = 0;
    virtual void ShowPreview(uint32_t host, const PreviewPicture& picture) = 0;
};

class SystemLauncherPlatform : public LauncherPlatform {
public:
    void ShowMessage(const std::string& text, const std::string& title) override;
    Platform::RegistryValue ReadInstallPath() override;
    std::string WorkingFolder() override;
    std::string OwnProgramPath() override;
    void RunAndWait(const std::string& program, const std::vector<std::string>& args,
        const std::string& folder) override;
    void ShowPreview(uint32_t host, const PreviewPicture& picture) override;
};

// Starts "aqn.dat" from the install folder with "-screensaver" and waits for it.
void RunGame(const std::vector<std::string>& args, LauncherPlatform& platform);

// The whole run of the launcher for its argument vector (argv, own name
// first); the result, the exit code, is always 0.
int LauncherMain(const std::vector<std::string>& args, LauncherPlatform& platform);

} // namespace Screensaver
