/*
 * Keeps the screensaver settings in the user's registry file. Each call opens RegistryFile::User()
 * anew and reads or writes a single value, so the file is read again on every call. The launcher
 * check asks the file system directly, and the working folder comes from CurrentFolder.
 */
#include "platform/screensaver_settings.h"

#include "platform/file_system.h"
#include "platform/registry.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>

namespace Platform {

bool UserScreensaverSettings::ReadInstallPath(std::string& folder)
{
    // An unreadable file counts as one without the value.
    const RegistryValue value = RegistryFile::User().ReadString(kGameRegistryKey, kInstallPathValue);
    // A missing value and an unreadable file both give false and leave folder unchanged.
    if (value.status != RegistryStatus::Found) {
        return false;
    }
    folder = value.text;
    return true;
}

std::string UserScreensaverSettings::CurrentDirectory()
{
    return CurrentFolder();
}

bool UserScreensaverSettings::LauncherExists(const std::string& path, int& errorNumber)
{
    struct stat info { };
    if (stat(path.c_str(), &info) != 0) {
        // errno is saved at once, before any other call can change it.
        errorNumber = errno;
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        // A folder at the path is reported as EISDIR.
        errorNumber = EISDIR;
        return false;
    }
    errorNumber = 0;
    return true;
}

bool UserScreensaverSettings::SetScreensaverCommand(const std::string& command)
{
    return RegistryFile::User().WriteString(kBootSection, kScreensaverCommandValue, command);
}

bool UserScreensaverSettings::SetScreensaverActive(bool active)
{
    return RegistryFile::User().WriteString(kDesktopKey, kScreensaverActiveValue, active ? "1" : "0");
}

bool UserScreensaverSettings::HasScreensaverTimeout()
{
    // Only whether the value is there counts; its text is not parsed.
    return RegistryFile::User().ReadString(kDesktopKey, kScreensaverTimeoutValue).status == RegistryStatus::Found;
}

bool UserScreensaverSettings::SetScreensaverTimeout(int seconds)
{
    return RegistryFile::User().WriteString(kDesktopKey, kScreensaverTimeoutValue, std::to_string(seconds));
}

} // namespace Platform
