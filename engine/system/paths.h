#pragma once

#include <string>

// Paths are byte strings in which both "\" and "/" separate folders. The data
// files name their paths with "\"; NativePath turns them into Linux paths at
// the moment a file is opened, created or tested, while the text as written
// stays the key wherever paths are stored or compared.
std::string NativePath(const std::string& path);

// True when the file can be opened for reading; false for a folder.
bool FileExists(const std::string& path);

// The path without one trailing "\" or "/".
std::string StripTrailingSlash(const std::string& path);

namespace PathUtils {

// The working folder, ending with "/".
std::string GetCurrentFolder();

// The folder below which everything the program writes lies: the data folder
// when it is set, else the current folder.
std::string GetBaseFolder();

// Creates the folder and every missing folder above it. Failures (a folder
// that exists, a prefix that cannot be made) are ignored.
void CreateDirectories(const std::string& path);

// The last component of the path, trailing separators ignored.
std::string GetFileName(const std::string& path);

// The data folder: empty until start-up sets it; when set it ends with a
// separator.
const std::string& GetDataFolder();
void SetDataFolder(const std::string& folder);

// The data folder as last set, in plain storage that outlives every object
// of the program, for a crash report that may come while the process ends;
// empty when unset or too long to keep.
const char* DataFolderText();

// Creates the data folder "Quorvane Entertainment/Aquenor Qir/" below the
// user's data home, with its "Log" folder, and makes it the data folder. With
// no data home the current folder takes its place. Returns the base folder.
std::string SetUpDataFolder();

} // namespace PathUtils
