/*
 * Keeps the data folder twice: as a std::string and as a fixed char copy for code that runs after
 * destructors. Before the file system sees a path, its backslashes become forward slashes.
 * SetUpDataFolder places the folder under the user's data home, or in the current folder when
 * there is none. It then creates the Log folder and records the folder it settled on.
 */
#include "engine/system/paths.h"

#include "engine/core/global_order.h"
#include "platform/file_system.h"

#include <algorithm>
#include <cstring>

namespace {

std::string g_dataFolder AQN_GLOBAL(DataFolder);
// A copy that no destructor takes away.
char g_dataFolderText[4096];

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

} // namespace

std::string NativePath(const std::string& path)
{
    std::string native = path;
    // Only backslashes change: "sound\x.ogg" becomes "sound/x.ogg".
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

bool FileExists(const std::string& path)
{
    return Platform::IsReadableFile(NativePath(path));
}

// Only one separator is removed: "a//" becomes "a/".
std::string StripTrailingSlash(const std::string& path)
{
    if (!path.empty() && IsSeparator(path.back())) {
        return path.substr(0, path.size() - 1);
    }
    return path;
}

namespace PathUtils {

std::string GetCurrentFolder()
{
    std::string folder = Platform::CurrentFolder();
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

std::string GetBaseFolder()
{
    return g_dataFolder.empty() ? GetCurrentFolder() : g_dataFolder;
}

void CreateDirectories(const std::string& path)
{
    const std::string native = NativePath(path);
    // Example: "/a/b/Log" skips the slash at 0, makes "/a" and then "/a/b", and the last call
    // makes "/a/b/Log".
    for (size_t at = native.find('/'); at != std::string::npos; at = native.find('/', at + 1)) {
        if (at > 0) {
            Platform::MakeDirectory(native.substr(0, at));
        }
    }
    Platform::MakeDirectory(native);
}

std::string GetFileName(const std::string& path)
{
    size_t end = path.size();
    // Trailing separators are skipped first, so "a/b/" gives "b". A path made only of separators
    // gives "".
    while (end > 0 && IsSeparator(path[end - 1])) {
        --end;
    }
    size_t start = end;
    while (start > 0 && !IsSeparator(path[start - 1])) {
        --start;
    }
    return path.substr(start, end - start);
}

const std::string& GetDataFolder()
{
    return g_dataFolder;
}

void SetDataFolder(const std::string& folder)
{
    g_dataFolder = folder;
    // A folder of 4096 bytes or more leaves the char copy empty, which the crash dump path treats
    // as no data folder.
    const bool fits = folder.size() < sizeof(g_dataFolderText);
    std::memcpy(g_dataFolderText, folder.c_str(), fits ? folder.size() + 1 : 1);
    if (!fits) {
        g_dataFolderText[0] = '\0';
    }
}

const char* DataFolderText()
{
    return g_dataFolderText;
}

std::string SetUpDataFolder()
{
    const std::string home = Platform::UserDataHome();
    if (!home.empty()) {
        // The appended part ends in "/", so the base folder ends in a slash just as
        // GetCurrentFolder's does.
        SetDataFolder(StripTrailingSlash(home) + "/Quorvane Entertainment/Aquenor Qir/");
    }
    const std::string base = GetBaseFolder();
    // Makes the data folder itself too, with every missing folder above it.
    CreateDirectories(base + "Log");
    // Setting it again records the current folder when there is no data home.
    SetDataFolder(base);
    return base;
}

} // namespace PathUtils
