#pragma once

#include <cstdio>
#include <string>
#include <sys/types.h>

namespace Slicewright {

// Which file a name stands for: the names of one file share it, and a file
// keeps it when it is renamed.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;

    bool operator==(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }
};

// False when there is no file under `path`.
bool IdentityOf(const std::string& path, FileIdentity& identity);

// The file a symbolic link points to, so that the link keeps pointing at the
// new version; the path as given when it does not resolve.
std::string ResolvedPath(const std::string& path);

// The folder of a path ("." for a bare name) and the name in it.
std::string FolderOf(const std::string& path);
std::string FileNameOf(const std::string& path);

// Writes the folder's list of names to the disk, so that a name made or
// removed in it is there after a power cut as well.
void SyncFolder(const std::string& folder);

// Writes the content of `source` into the file `target` in place: the file
// keeps its identity, and with it its other names, its owner and its mode.
// False when any step fails; the target may then hold part of the content.
bool CopyOver(const std::string& source, const std::string& target);

// Makes the file `copy`, which must not exist yet, with the content of
// `source`, readable and writable by its owner only. False (and no `copy`)
// when any step fails.
bool CopyToNew(const std::string& source, const std::string& copy);

// Flushes a file written with stdio to the disk and closes it; false when
// any write, the flush or the close failed. The file is closed either way.
bool FinishFile(std::FILE* file);

// Writes `bytes` as the whole content of the file `name`; false when any
// step fails.
bool WriteWholeFile(const std::string& name, const std::string& bytes);

} // namespace Slicewright
