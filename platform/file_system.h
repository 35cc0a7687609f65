#pragma once

#include <string>

// The file-system calls the engine makes with Linux paths ("/" separators).
namespace Platform {

// The folder below which each user's application data lives:
// $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share.
// Empty when neither is known.
std::string UserDataHome();

// The same for each user's settings: $XDG_CONFIG_HOME when it is an absolute
// path, else $HOME/.config. Empty when neither is known.
std::string UserConfigHome();

// Creates one folder, readable by everyone and writable by its owner only
// (rwxr-xr-x before the umask). False when it was not created, which includes
// a folder that is already there.
bool MakeDirectory(const std::string& path);

// Why files cannot be made in the folder: the errno of the nearest folder
// on its path that exists and cannot be written, or ENOENT when every one
// that exists can be (the folder could not be made for another reason);
// blocking names that folder. 0 when the folder is there and writable.
int FolderWriteError(const std::string& folder, std::string& blocking);

bool ChangeCurrentFolder(const std::string& path);

// The current working folder without a trailing "/" (except for the root);
// empty when it cannot be read.
std::string CurrentFolder();

// True when the path can be opened for reading and is not a folder.
bool IsReadableFile(const std::string& path);

} // namespace Platform
