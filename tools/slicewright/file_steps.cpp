#include "tools/slicewright/file_steps.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Slicewright {

namespace {

bool WriteAll(int fd, const char* bytes, size_t size)
{
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Copies everything `from` holds to `to` and flushes it to the disk; `to`
// is cut to the length copied, so a longer old content leaves nothing behind.
bool CopyContent(int from, int to)
{
    char buffer[65536];
    off_t copied = 0;
    for (;;) {
        const ssize_t got = read(from, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (got == 0) {
            break;
        }
        if (!WriteAll(to, buffer, static_cast<size_t>(got))) {
            return false;
        }
        copied += got;
    }
    return ftruncate(to, copied) == 0 && fsync(to) == 0;
}

// Copies the whole of `source` into the file open as `to` (-1 when it could
// not be opened) and closes it.
bool CopyInto(const std::string& source, int to)
{
    if (to < 0) {
        return false;
    }
    const int from = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    bool ok = from >= 0 && CopyContent(from, to);
    ok = close(to) == 0 && ok;
    if (from >= 0) {
        close(from);
    }
    return ok;
}

} // namespace

bool IdentityOf(const std::string& path, FileIdentity& identity)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        return false;
    }
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    return true;
}

std::string ResolvedPath(const std::string& path)
{
    std::string resolved = path;
    if (char* real = realpath(path.c_str(), nullptr)) {
        resolved = real;
        std::free(real);
    }
    return resolved;
}

std::string FolderOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FileNameOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void SyncFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

bool CopyOver(const std::string& source, const std::string& target)
{
    // Not truncated first: the new content reuses the old one's blocks, so a
    // full disk has the best chance to take it.
    return CopyInto(source, open(target.c_str(), O_WRONLY | O_CLOEXEC));
}

bool CopyToNew(const std::string& source, const std::string& copy)
{
    const int to = open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (to < 0) {
        return false;
    }
    if (!CopyInto(source, to)) {
        unlink(copy.c_str());
        return false;
    }
    return true;
}

bool FinishFile(std::FILE* file)
{
    bool ok = std::fflush(file) == 0 && !std::ferror(file);
    ok = ok && fsync(fileno(file)) == 0;
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

bool WriteWholeFile(const std::string& name, const std::string& bytes)
{
    std::FILE* file = std::fopen(name.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return FinishFile(file) && written;
}

} // namespace Slicewright
