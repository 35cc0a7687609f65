#include "tools/slicewright/staged_files.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace Slicewright {

namespace {

// The file a link points to, so that the link keeps pointing at the new
// version; the path as given when it does not resolve.
std::string ResolvedPath(const std::string& target)
{
    std::string path = target;
    if (char* resolved = realpath(target.c_str(), nullptr)) {
        path = resolved;
        std::free(resolved);
    }
    return path;
}

std::string FolderOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Creates an empty file with a fresh name in `folder`; empty on failure.
std::string CreateTemporary(const std::string& folder)
{
    std::string pattern = folder + "/.slicewright-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        return std::string();
    }
    if (close(fd) != 0) {
        unlink(pattern.c_str());
        return std::string();
    }
    return pattern;
}

} // namespace

StagedFiles::~StagedFiles()
{
    RemoveAll();
}

void StagedFiles::RemoveAll()
{
    for (const Entry& entry : m_entries) {
        unlink(entry.temporary.c_str());
        unlink(entry.backup.c_str());
    }
    m_entries.clear();
}

std::string StagedFiles::Add(const std::string& target)
{
    Entry entry;
    entry.name = target;
    entry.target = ResolvedPath(target);
    for (const Entry& staged : m_entries) {
        if (staged.target == entry.target) {
            return staged.temporary;
        }
    }
    const std::string folder = FolderOf(entry.target);
    entry.temporary = CreateTemporary(folder);
    if (entry.temporary.empty()) {
        return std::string();
    }
    entry.backup = CreateTemporary(folder);
    if (entry.backup.empty()) {
        unlink(entry.temporary.c_str());
        return std::string();
    }
    m_entries.push_back(entry);
    return entry.temporary;
}

bool StagedFiles::Commit(std::string& failed)
{
    size_t done = 0;
    bool ok = true;
    for (; done < m_entries.size(); ++done) {
        const Entry& entry = m_entries[done];
        struct stat old;
        if (stat(entry.target.c_str(), &old) == 0 && chmod(entry.temporary.c_str(), old.st_mode & 07777) != 0) {
            ok = false;
        }
        if (ok && rename(entry.target.c_str(), entry.backup.c_str()) != 0) {
            ok = false;
        }
        if (ok && rename(entry.temporary.c_str(), entry.target.c_str()) != 0) {
            rename(entry.backup.c_str(), entry.target.c_str());
            ok = false;
        }
        if (!ok) {
            failed = m_entries[done].name;
            break;
        }
    }
    if (!ok) {
        while (done > 0) {
            --done;
            rename(m_entries[done].backup.c_str(), m_entries[done].target.c_str());
        }
    }
    RemoveAll();
    return ok;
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
