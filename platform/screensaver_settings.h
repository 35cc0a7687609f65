#pragma once

#include <string>

namespace Platform {

// What the game's screensaver installation asks of the system: where the
// game was installed, the working folder, whether the launcher is there, and
// the desktop's screensaver settings that the installation writes.
class ScreensaverSettings {
public:
    virtual ~ScreensaverSettings() = default;

    // The folder recorded as "InstallPath" of the game's key; false when
    // there is none or the settings cannot be read.
    virtual bool ReadInstallPath(std::string& folder) = 0;
    // The working folder, whatever its length; empty when it cannot be read.
    virtual std::string CurrentDirectory() = 0;
    // Whether the file at the Linux path exists (a folder does not count);
    // when it does not, errorNumber says why (an errno value).
    virtual bool LauncherExists(const std::string& path, int& errorNumber) = 0;

    // The command the desktop runs as its screensaver; empty removes it.
    virtual bool SetScreensaverCommand(const std::string& command) = 0;
    virtual bool SetScreensaverActive(bool active) = 0;
    // Whether the user has a screensaver time-out of their own.
    virtual bool HasScreensaverTimeout() = 0;
    virtual bool SetScreensaverTimeout(int seconds) = 0;
};

// The settings of the user's registry file (platform/registry.h), under the
// names the desktop settings have on the system the game was made for: the
// command as "SCRNSAVE.EXE" of the section "boot", the switch as
// "ScreenSaveActive" ("1" or "0") and the time-out in seconds as
// "ScreenSaveTimeOut", both in the section "Control Panel\Desktop". Nothing
// registers the game with a desktop's own screensaver: the values are kept
// for the game and whoever reads the file.
class UserScreensaverSettings : public ScreensaverSettings {
public:
    bool ReadInstallPath(std::string& folder) override;
    std::string CurrentDirectory() override;
    bool LauncherExists(const std::string& path, int& errorNumber) override;
    bool SetScreensaverCommand(const std::string& command) override;
    bool SetScreensaverActive(bool active) override;
    bool HasScreensaverTimeout() override;
    bool SetScreensaverTimeout(int seconds) override;
};

inline constexpr const char* kBootSection = "boot";
inline constexpr const char* kScreensaverCommandValue = "SCRNSAVE.EXE";
inline constexpr const char* kDesktopKey = "Control Panel\\Desktop";
inline constexpr const char* kScreensaverActiveValue = "ScreenSaveActive";
inline constexpr const char* kScreensaverTimeoutValue = "ScreenSaveTimeOut";

} // namespace Platform
