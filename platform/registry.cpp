/*
 * Keeps string values in an INI file of "[section]" headers and "name=text" lines, loading the
 * whole file on every call. ReadString and WriteString both load the lines with LoadLines, then
 * scan them with SectionHeader and ValueLine, comparing names without regard to ASCII case.
 * WriteString first checks with Storable that the value will read back as written. It then edits
 * the lines in memory and hands them to WriteWhole, which writes a file beside the target and
 * renames it over it. Nothing is cached between calls.
 */
#include "platform/registry.h"

#include "platform/file_system.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Platform {
namespace {

// Only spaces and tabs are blanks; carriage returns are removed in LoadLines instead.
const char* const kBlanks = " \t";

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) {
        return std::string();
    }
    const size_t last = text.find_last_not_of(kBlanks);
    // For example, "  a b\t" gives first 2 and last 4, so the result is "a b".
    return text.substr(first, last - first + 1);
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        const unsigned char ca = static_cast<unsigned char>(a[i]);
        const unsigned char cb = static_cast<unsigned char>(b[i]);
        // Adding 32 maps 'A'..'Z' onto 'a'..'z'. Bytes outside that range, including every byte
        // above 127, must match exactly.
        const unsigned char la = (ca >= 'A' && ca <= 'Z') ? static_cast<unsigned char>(ca + 32) : ca;
        const unsigned char lb = (cb >= 'A' && cb <= 'Z') ? static_cast<unsigned char>(cb + 32) : cb;
        if (la != lb) {
            return false;
        }
    }
    return true;
}

// "[name]" with optional blanks around it and inside the brackets.
bool SectionHeader(const std::string& line, std::string& name)
{
    const std::string trimmed = Trim(line);
    if (trimmed.size() < 2 || trimmed.front() != '[' || trimmed.back() != ']') {
        return false;
    }
    name = Trim(trimmed.substr(1, trimmed.size() - 2));
    return true;
}

// "name=text"; comments and lines without "=" are not values.
bool ValueLine(const std::string& line, std::string& name, std::string& text)
{
    const std::string trimmed = Trim(line);
    // A line starting with '[' that is not a whole header, such as "[broken", is neither a header
    // nor a value.
    if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#' || trimmed[0] == '[') {
        return false;
    }
    // The search runs on the untrimmed line, stopping at the first '='. The text keeps its leading
    // blanks and any later '=': "a = b=c" gives name "a" and text " b=c".
    const size_t equals = line.find('=');
    if (equals == std::string::npos) {
        return false;
    }
    name = Trim(line.substr(0, equals));
    text = line.substr(equals + 1);
    return true;
}

// NoFile sets an absent file apart from one that exists but cannot be read. An absent file reads
// as a missing value and may be created by a write.
enum class LoadResult { Loaded, NoFile, Failed };

LoadResult LoadLines(const std::string& path, std::vector<std::string>& lines)
{
    lines.clear();
    if (path.empty()) {
        return LoadResult::Failed;
    }
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // Checked before the error code, so a missing file is told apart from other failures whatever
    // that code holds.
    if (status.type() == std::filesystem::file_type::not_found) {
        return LoadResult::NoFile;
    }
    if (error || status.type() == std::filesystem::file_type::directory) {
        return LoadResult::Failed;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return LoadResult::Failed;
    }
    std::string line;
    while (std::getline(in, line)) {
        // Drops the carriage return of CRLF lines so that names and texts match.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    // Reaching the end of the file sets eof and fail; only bad() marks a read that failed.
    return in.bad() ? LoadResult::Failed : LoadResult::Loaded;
}

bool HasLineBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

// Rejects what would read back differently or not at all. A key or name with outer blanks would be
// trimmed, and a name starting with ';', '#' or '[' would read as a comment or header. The text is
// only checked for line breaks, since everything after the first '=' is kept.
bool Storable(const std::string& key, const std::string& name, const std::string& text)
{
    if (key.empty() || name.empty() || Trim(key) != key || Trim(name) != name) {
        return false;
    }
    if (HasLineBreak(key) || HasLineBreak(name) || HasLineBreak(text)) {
        return false;
    }
    if (key.find_first_of("[]") != std::string::npos || name.find('=') != std::string::npos) {
        return false;
    }
    return name[0] != ';' && name[0] != '#' && name[0] != '[';
}

bool WriteWhole(const std::string& path, const std::vector<std::string>& lines)
{
    const std::filesystem::path target(path);
    std::error_code error;
    if (target.has_parent_path()) {
        std::filesystem::create_directories(target.parent_path(), error);
        if (error) {
            return false;
        }
    }
    // mkstemp replaces the Xs and creates the file in the target's folder. The rename therefore
    // stays on one file system and swaps the file in one step.
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        return false;
    }
    FILE* out = fdopen(fd, "wb");
    if (!out) {
        close(fd);
        unlink(temp.c_str());
        return false;
    }
    bool ok = true;
    for (const std::string& line : lines) {
        // After the first failed write, ok is false and the short-circuit skips the remaining
        // writes.
        ok = ok && std::fwrite(line.data(), 1, line.size(), out) == line.size() && std::fputc('\n', out) != EOF;
    }
    // The call comes before "&& ok", so flush, fsync and fclose always run and the stream is
    // always closed.
    ok = (std::fflush(out) == 0) && ok;
    ok = (fsync(fileno(out)) == 0) && ok;
    ok = (std::fclose(out) == 0) && ok;
    // On any failure the temporary file is removed and the old file stays as it was.
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    return true;
}

} // namespace

RegistryFile::RegistryFile(std::string path)
    : m_path(std::move(path))
{
}

// An empty path makes LoadLines fail on every call, so reads report Unreadable and writes return
// false.
RegistryFile RegistryFile::User()
{
    const std::string base = UserConfigHome();
    if (base.empty()) {
        return RegistryFile(std::string());
    }
    return RegistryFile(base + "/Quorvane Entertainment/Aquenor Qir/registry.ini");
}

RegistryValue RegistryFile::ReadString(const std::string& key, const std::string& name) const
{
    std::vector<std::string> lines;
    switch (LoadLines(m_path, lines)) {
    case LoadResult::NoFile:
        return {RegistryStatus::Missing, std::string()};
    case LoadResult::Failed:
        return {RegistryStatus::Unreadable, std::string()};
    case LoadResult::Loaded:
        break;
    }
    // A matching header turns inKey on and any other header turns it off, so every section with
    // the key's name is searched. The first matching value wins.
    bool inKey = false;
    for (const std::string& line : lines) {
        std::string section;
        if (SectionHeader(line, section)) {
            inKey = EqualNoCase(section, key);
            continue;
        }
        std::string valueName;
        std::string text;
        if (inKey && ValueLine(line, valueName, text) && EqualNoCase(valueName, name)) {
            return {RegistryStatus::Found, text};
        }
    }
    return {RegistryStatus::Missing, std::string()};
}

bool RegistryFile::WriteString(const std::string& key, const std::string& name, const std::string& text) const
{
    if (!Storable(key, name, text)) {
        return false;
    }
    std::vector<std::string> lines;
    // NoFile leaves lines empty and goes on, so the file is created.
    if (LoadLines(m_path, lines) == LoadResult::Failed) {
        return false; // never replace a file that could not be read
    }
    const std::string newLine = name + "=" + text;

    bool inKey = false;
    bool keyFound = false;
    // The value goes after the last non-blank line of the section. With "[k]", "a=1", "", "[m]",
    // insertAt ends at 2, so the new line lands before the blank line that separates the sections.
    size_t insertAt = lines.size(); // after the last non-blank line of the key
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string section;
        if (SectionHeader(lines[i], section)) {
            if (inKey) {
                // Later sections of the same name are left as they are.
                break; // the first matching key ends here
            }
            inKey = EqualNoCase(section, key);
            if (inKey) {
                keyFound = true;
                insertAt = i + 1;
            }
            continue;
        }
        if (!inKey) {
            continue;
        }
        std::string valueName;
        std::string oldText;
        if (ValueLine(lines[i], valueName, oldText) && EqualNoCase(valueName, name)) {
            // The whole line is replaced, so the name takes the caller's spelling.
            lines[i] = newLine;
            return WriteWhole(m_path, lines);
        }
        if (!Trim(lines[i]).empty()) {
            insertAt = i + 1;
        }
    }
    if (keyFound) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), newLine);
    } else {
        // A blank line separates the new section from the lines before it.
        if (!lines.empty() && !Trim(lines.back()).empty()) {
            lines.push_back(std::string());
        }
        lines.push_back("[" + key + "]");
        lines.push_back(newLine);
    }
    return WriteWhole(m_path, lines);
}

} // namespace Platform
