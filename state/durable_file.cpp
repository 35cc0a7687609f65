/*
 * Writes files so that a crash, a kill or a full disk leaves either the old content or the new
 * content whole. The text goes to a sibling ".tmp" file, which is flushed with fsync, closed and
 * then renamed over the target; the folder is flushed afterwards so the rename survives too.
 * ReplaceFileKeepingBackup first copies the current file to ".bak" by the same route, but only
 * when it parses as XML with a root element the caller's check accepts. SetFileAside and
 * CopyFileAside move or copy a file to a time-stamped name beside it.
 */
#include "state/durable_file.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads errno, so it must be called straight after the failing call, before anything else can
// change errno.
std::string ErrnoText(const std::string& what, const std::string& path)
{
    return what + " " + path + ": " + std::strerror(errno);
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    // "a/b.xml" gives "a" and "b.xml" gives ".". "/b.xml" gives "/", because substr(0, 0) would be
    // empty.
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        // write may take fewer bytes than asked, so the loop resumes at done; empty text writes
        // nothing and returns true.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            // A signal that interrupts the write is retried rather than reported.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The rename itself must reach the disk too, or a power cut can bring the
// old name back.
void SyncFolder(const std::string& path)
{
    // Opening the folder itself is what lets fsync flush its entries; a folder that cannot be
    // opened is skipped, so this flush is best effort.
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool PathExists(const std::string& path)
{
    struct stat info;
    // lstat, so a dangling symbolic link still counts as a taken name.
    return ::lstat(path.c_str(), &info) == 0;
}

// "<path>.<tag>-<date>-<time>", with a counter when that name is taken.
std::string FreeAsideName(const std::string& path, const std::string& tag)
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);

    const std::string base = path + "." + tag + "-" + stamp;
    std::string target = base;
    // Tries base, then base-1, base-2 and so on, until no entry has the name.
    for (int n = 1; PathExists(target); ++n) {
        target = base + "-" + std::to_string(n);
    }
    return target;
}

} // namespace

std::string SafeFileNamePart(const std::string& text)
{
    std::string safe = text;
    for (char& c : safe) {
        // For example "../x" becomes "___x", since neither "." nor "/" is kept.
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == ' ' || c == '_' || c == '-';
        if (!keep) {
            c = '_';
        }
    }
    return safe;
}

bool ReadWholeFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream content;
    // Copies the whole stream, including binary bytes; an empty file gives empty text and true.
    content << in.rdbuf();
    if (in.bad()) {
        return false;
    }
    text = content.str();
    return true;
}

bool WriteFileDurably(const std::string& path, const std::string& text, std::string& error)
{
    // The temporary file sits in the same folder, so the rename stays on one file system. O_TRUNC
    // empties any leftover ".tmp" from an earlier run.
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = ErrnoText("cannot create", temp);
        return false;
    }
    if (!WriteAll(fd, text)) {
        error = ErrnoText("cannot write", temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    // Flushing before the rename ensures the path never names a file whose data has not reached
    // the disk.
    if (::fsync(fd) != 0) {
        error = ErrnoText("cannot flush", temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        error = ErrnoText("cannot close", temp);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = ErrnoText("cannot rename over", path);
        ::unlink(temp.c_str());
        return false;
    }
    // The result of the folder flush is not checked, so success is reported once the rename is
    // done.
    SyncFolder(path);
    return true;
}

bool ReplaceFileKeepingBackup(const std::string& path, const std::string& text, std::string& error,
    std::string& backupError, const XmlRootCheck& isOwn)
{
    std::string old;
    // Without a readable file there is no backup. A file that does not parse or is refused keeps
    // the earlier ".bak".
    if (ReadWholeFile(path, old)) {
        tinyxml2::XMLDocument check;
        if (check.Parse(old.data(), old.size()) == tinyxml2::XML_SUCCESS && check.RootElement() != nullptr
            && (!isOwn || isOwn(*check.RootElement()))) {
            // The result is ignored; only backupError records a failure, and the main write goes
            // ahead.
            WriteFileDurably(path + ".bak", old, backupError);
        }
    }
    return WriteFileDurably(path, text, error);
}

std::string SetFileAside(const std::string& path, const std::string& tag, std::string& error)
{
    const std::string target = FreeAsideName(path, tag);
    if (::rename(path.c_str(), target.c_str()) != 0) {
        error = ErrnoText("cannot rename", path);
        return std::string();
    }
    SyncFolder(path);
    return target;
}

std::string CopyFileAside(const std::string& path, const std::string& tag, std::string& error)
{
    std::string text;
    if (!ReadWholeFile(path, text)) {
        error = ErrnoText("cannot read", path);
        return std::string();
    }
    const std::string target = FreeAsideName(path, tag);
    // The copy goes through its own ".tmp" and rename, so a partial copy never carries the aside
    // name.
    if (!WriteFileDurably(target, text, error)) {
        return std::string();
    }
    return target;
}
