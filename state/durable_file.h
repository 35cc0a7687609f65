#pragma once

#include <functional>
#include <string>

namespace tinyxml2 {
class XMLElement;
}

// Files that hold a player's progress are replaced, never rewritten in
// place: a crash, a kill or a full disk during a write leaves either the
// old file or the new one, whole.

// A text turned into a safe part of a file name: letters, digits,
// blanks, "_" and "-" stay, every other byte becomes "_", so the text can
// never name another folder.
std::string SafeFileNamePart(const std::string& text);

// Writes the text to "<path>.tmp" in the same folder, flushes it to the
// disk and renames it over the path. On failure the old file is untouched
// and the error holds the reason.
bool WriteFileDurably(const std::string& path, const std::string& text, std::string& error);

// Whether a well-formed file's root element is one the caller wrote.
using XmlRootCheck = std::function<bool(const tinyxml2::XMLElement& root)>;

// As WriteFileDurably, but first keeps the file now at the path as
// "<path>.bak" when it is well-formed XML with a root element that isOwn
// accepts (any root without a check), so the backup is always the last good
// file. A failed backup is reported in backupError and does not stop the
// write.
bool ReplaceFileKeepingBackup(const std::string& path, const std::string& text, std::string& error,
    std::string& backupError, const XmlRootCheck& isOwn = nullptr);

// Renames the file to "<path>.<tag>-<date>-<time>" (with a counter when that
// name is taken) and returns the new path; empty on failure, with the error.
std::string SetFileAside(const std::string& path, const std::string& tag, std::string& error);
// The same name, but the file is copied there and stays where it is, so
// that it can be replaced by its successor in one rename afterwards.
std::string CopyFileAside(const std::string& path, const std::string& tag, std::string& error);

bool ReadWholeFile(const std::string& path, std::string& text);
