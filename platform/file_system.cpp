/*
 * Answers the engine's questions about the user's folders and files with POSIX calls: where
 * per-user data and settings belong, whether a folder can take files and what blocks it, the
 * current folder, and whether a path is a readable file. Each call stands alone, and none keeps
 * state between calls.
 */
#include "platform/file_system.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace Platform {

namespace {

// The base-directory rule: the variable when it holds an absolute path (a
// relative one is ignored), else the folder below $HOME.
std::string BaseDirectory(const char* variable, const char* belowHome)
{
    const char* set = std::getenv(variable);
    if (set && set[0] == '/') {
        return set;
    }
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') {
        std::string folder = home;
        if (folder.back() != '/') {
            folder += '/';
        }
        return folder + belowHome;
    }
    return std::string();
}

} // namespace

std::string UserDataHome()
{
    return BaseDirectory("XDG_DATA_HOME", ".local/share");
}

std::string UserConfigHome()
{
    return BaseDirectory("XDG_CONFIG_HOME", ".config");
}

bool MakeDirectory(const std::string& path)
{
    return mkdir(path.c_str(), 0755) == 0;
}

int FolderWriteError(const std::string& folder, std::string& blocking)
{
    std::string target = folder;
    // Trailing slashes are dropped, but a lone "/" is kept, so "/home/u/" and "/home/u" are
    // compared alike with the folders found further up.
    while (target.size() > 1 && target.back() == '/') {
        target.pop_back();
    }
    std::string at = target;
    blocking = target;
    // Climbs from the folder towards the root until a path exists: for "/a/b/c" with only "/a"
    // present, it stats "/a/b/c", then "/a/b", then "/a", and reports on "/a".
    while (!at.empty()) {
        struct stat info {};
        if (stat(at.c_str(), &info) == 0) {
            blocking = at;
            if (!S_ISDIR(info.st_mode)) {
                return ENOTDIR;
            }
            if (access(at.c_str(), W_OK | X_OK) != 0) {
                return errno;
            }
            // Here the nearest existing folder is writable but is not the folder asked about, so
            // the folder itself is missing: ENOENT.
            return at == target ? 0 : ENOENT;
        }
        const size_t slash = at.find_last_of('/');
        if (slash == std::string::npos) {
            break;
        }
        at = slash == 0 ? std::string("/") : at.substr(0, slash);
    }
    return ENOENT;
}

bool ChangeCurrentFolder(const std::string& path)
{
    return chdir(path.c_str()) == 0;
}

std::string CurrentFolder()
{
    std::vector<char> buffer(PATH_MAX);
    // getcwd fails with ERANGE while the buffer is too short, so the buffer doubles until the path
    // fits.
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) {
            return std::string();
        }
        buffer.resize(buffer.size() * 2);
    }
    return std::string(buffer.data());
}

bool IsReadableFile(const std::string& path)
{
    // Non-blocking, so that a named pipe answers at once instead of waiting
    // for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info { };
    const bool isFile = fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
    close(fd);
    return isFile;
}

} // namespace Platform
