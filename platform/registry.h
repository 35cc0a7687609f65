#pragma once

#include <string>

namespace Platform {

// The registry values that the programs read and write live in one INI file
// per user: "$XDG_CONFIG_HOME/Quorvane Entertainment/Aquenor Qir/registry.ini"
// ($XDG_CONFIG_HOME falls back to ~/.config). A registry key under the current
// user is a section named by its path, "[Software\Quorvane Entertainment\Aquenor Qir]",
// and a string value is a line "name=text". Key paths and value names compare
// without regard to case, as in the registry. The text is everything after the
// first "=" exactly as written (a trailing carriage return aside), so a folder
// name survives a round trip unchanged. Lines starting with ";" or "#" are comments.

// The key of the game and its value holding the install folder; read by the
// screensaver launcher and by the game's screensaver installation, written by
// the install step.
inline constexpr const char* kGameRegistryKey = "Software\\Quorvane Entertainment\\Aquenor Qir";
inline constexpr const char* kInstallPathValue = "InstallPath";

enum class RegistryStatus {
    Found,      // the value exists
    Missing,    // no file, no such key or no such value
    Unreadable, // the file exists but cannot be read
};

struct RegistryValue {
    RegistryStatus status = RegistryStatus::Missing;
    std::string text; // the value's text when found
};

class RegistryFile {
public:
    explicit RegistryFile(std::string path);

    // The user's file; its path is empty when neither XDG_CONFIG_HOME nor
    // HOME names a folder, and then nothing can be read or written.
    static RegistryFile User();

    const std::string& Path() const { return m_path; }

    RegistryValue ReadString(const std::string& key, const std::string& name) const;

    // Sets one value and keeps every other line of the file. The file is
    // replaced in one step (written beside it, then renamed), so a failed write
    // leaves the old file whole. False when the file cannot be written, or when
    // the key, name or text cannot be stored in the file's lines (a line break,
    // an "=" in the name, brackets in the key, an empty name or key).
    bool WriteString(const std::string& key, const std::string& name, const std::string& text) const;

private:
    std::string m_path;
};

} // namespace Platform
