#include "engine/system/settings.h"

#include "engine/core/conversions.h"
#include "engine/system/paths.h"
#include "platform/file_system.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

// Stays at its defaults until LoadSettings copies into it. The references both functions return
// point here, so they see each later load.
Settings g_settings;

// The lines read by their position; later lines are read by their keys.
constexpr int kPositionalLines = 6;

// Tests ASCII ranges directly, so the result does not depend on the locale.
bool IsKeyCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Moves the working folder; empty when it moved, else why not.
std::string EnterFolder(const std::string& value)
{
    const std::string path = NativePath(value);
    std::error_code error;
    // The error_code overload does not throw. A missing or unreachable path gives a status that
    // reads as not existing, which the next test reports.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) {
        return "the folder \"" + value + "\" of line 1 is not there; the game runs in its own folder";
    }
    if (!std::filesystem::is_directory(status)) {
        return "\"" + value + "\" of line 1 is no folder; the game runs in its own folder";
    }
    if (!Platform::ChangeCurrentFolder(path)) {
        return "the folder \"" + value + "\" of line 1 cannot be entered (" + std::strerror(errno)
            + "); the game runs in its own folder";
    }
    return std::string();
}

} // namespace

bool ParseSettingsLine(const std::string& line, std::string& key, std::string& value)
{
    // Example: for "  splash = = 3" the leading blanks are skipped, the key is "splash", and the
    // value starts at "3" because the blanks and the second "=" after the first "=" are skipped
    // too.
    size_t keyStart = 0;
    while (keyStart < line.size() && !IsKeyCharacter(line[keyStart])) {
        ++keyStart;
    }
    if (keyStart == line.size()) {
        return false;
    }
    size_t keyEnd = keyStart;
    while (keyEnd < line.size() && IsKeyCharacter(line[keyEnd])) {
        ++keyEnd;
    }
    // A line that is only a key has no room for "=" and no value.
    if (keyEnd == line.size()) {
        return false;
    }
    const size_t equals = line.find('=', keyEnd);
    if (equals == std::string::npos) {
        return false;
    }
    const size_t valueStart = line.find_first_not_of(" =", equals + 1);
    if (valueStart == std::string::npos) {
        return false;
    }
    key = line.substr(keyStart, keyEnd - keyStart);
    value = line.substr(valueStart);
    return !value.empty();
}

const Settings& LoadSettings(const std::string& fileName)
{
    Settings settings;
    std::ifstream file(NativePath(fileName));
    // number counts every physical line, blank and refused ones included, so the positions are the
    // lines of the file.
    for (int number = 1; file; ++number) {
        std::string line;
        if (!std::getline(file, line)) {
            break;
        }
        // A file written on Windows ends its lines with CR LF.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::string key;
        std::string value;
        if (!ParseSettingsLine(line, key, value)) {
            continue;
        }
        switch (number) {
        case 1:
            if (key == "path") {
                settings.pathProblem = EnterFolder(value);
            }
            break;
        case 3:
            settings.splashCount = StringToInt(value);
            break;
        case 4:
            settings.convertedImages = StringToBoolFlag(value);
            break;
        case 6:
            settings.clearLog = StringToBoolFlag(value);
            break;
        default:
            // Lines 2 and 5 carry nothing the program uses.
            if (number > kPositionalLines && key == "DebugAccessCode") {
                settings.debugAccessCode = value;
            }
            break;
        }
    }
    // Copying only at the end means GetSettings keeps the earlier values until the whole file has
    // been read.
    g_settings = settings;
    return g_settings;
}

const Settings& GetSettings()
{
    return g_settings;
}
