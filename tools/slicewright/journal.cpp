#include "tools/slicewright/journal.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <unistd.h>

namespace Slicewright {

const char* const kOwnFilePrefix = ".slicewright-";

namespace {

// Fields end with a zero byte: a file name may hold any other byte.
const char* const kHeader = "slicewright journal 1";
const char* const kEnd = "end";
constexpr size_t kFieldsPerEntry = 6;

void AddField(std::string& text, const std::string& field)
{
    text += field;
    text += '\0';
}

bool ReadNumber(const std::string& field, unsigned long long& value)
{
    if (field.empty() || field.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    errno = 0;
    value = std::strtoull(field.c_str(), nullptr, 10);
    return errno == 0;
}

// A backup or temporary file is one of the tool's own, beside its target: a
// damaged journal can then never make the tool rename or remove anything else.
bool IsOwnFileBeside(const std::string& name, const std::string& target)
{
    return FolderOf(name) == FolderOf(target) && FileNameOf(name).rfind(kOwnFilePrefix, 0) == 0;
}

bool ParseJournal(const std::string& text, std::vector<JournalEntry>& entries)
{
    std::vector<std::string> fields;
    std::string::size_type start = 0;
    for (std::string::size_type end; (end = text.find('\0', start)) != std::string::npos; start = end + 1) {
        fields.push_back(text.substr(start, end - start));
    }
    if (start != text.size() || fields.size() < 2 || fields.front() != kHeader || fields.back() != kEnd ||
        (fields.size() - 2) % kFieldsPerEntry != 0) {
        return false;
    }
    for (size_t i = 1; i + 1 < fields.size(); i += kFieldsPerEntry) {
        JournalEntry entry;
        unsigned long long device = 0;
        unsigned long long inode = 0;
        if (fields[i].size() != 1 || std::string("LCI").find(fields[i][0]) == std::string::npos ||
            !ReadNumber(fields[i + 1], device) || !ReadNumber(fields[i + 2], inode)) {
            return false;
        }
        entry.kind = fields[i][0];
        entry.replacement.device = static_cast<dev_t>(device);
        entry.replacement.inode = static_cast<ino_t>(inode);
        entry.target = fields[i + 3];
        entry.backup = fields[i + 4];
        entry.temporary = fields[i + 5];
        if (entry.target.empty() || !IsOwnFileBeside(entry.backup, entry.target) ||
            !IsOwnFileBeside(entry.temporary, entry.target)) {
            return false;
        }
        entries.push_back(entry);
    }
    return !entries.empty();
}

// The old file back under its name: the backup itself is renamed back where
// it is a whole file of its own, so that the target then is no longer the new
// version, whatever way this is stopped again.
bool PutBack(const JournalEntry& entry)
{
    FileIdentity backup;
    if (!IdentityOf(entry.backup, backup)) {
        // Put back by an earlier try (the backup goes only after that).
        return true;
    }
    FileIdentity now;
    const bool present = IdentityOf(entry.target, now);
    if (entry.kind == 'I' && present) {
        return CopyOver(entry.backup, entry.target);
    }
    if (present && now != entry.replacement) {
        // Never replaced: the backup is a second name of the same file, or a
        // copy of it.
        return true;
    }
    return rename(entry.backup.c_str(), entry.target.c_str()) == 0;
}

} // namespace

bool WriteJournal(const std::string& path, const std::string& scratch, const std::vector<JournalEntry>& entries)
{
    std::string text;
    AddField(text, kHeader);
    for (const JournalEntry& entry : entries) {
        AddField(text, std::string(1, entry.kind));
        AddField(text, std::to_string(static_cast<unsigned long long>(entry.replacement.device)));
        AddField(text, std::to_string(static_cast<unsigned long long>(entry.replacement.inode)));
        AddField(text, entry.target);
        AddField(text, entry.backup);
        AddField(text, entry.temporary);
    }
    AddField(text, kEnd);
    if (!WriteWholeFile(scratch, text) || rename(scratch.c_str(), path.c_str()) != 0) {
        unlink(scratch.c_str());
        return false;
    }
    SyncFolder(FolderOf(path));
    return true;
}

void SyncFoldersOf(const std::vector<JournalEntry>& entries)
{
    std::set<std::string> folders;
    for (const JournalEntry& entry : entries) {
        folders.insert(FolderOf(entry.target));
    }
    for (const std::string& folder : folders) {
        SyncFolder(folder);
    }
}

bool PutBackOldFiles(const std::string& journal, const std::vector<JournalEntry>& entries, std::string& error)
{
    for (const JournalEntry& entry : entries) {
        if (!PutBack(entry)) {
            error = entry.target;
            return false;
        }
    }
    SyncFoldersOf(entries);
    RemoveJournal(journal);
    RemoveBackupsAndTemporaries(entries);
    return true;
}

void RemoveJournal(const std::string& journal)
{
    unlink(journal.c_str());
    SyncFolder(FolderOf(journal));
}

void RemoveBackupsAndTemporaries(const std::vector<JournalEntry>& entries)
{
    for (const JournalEntry& entry : entries) {
        unlink(entry.backup.c_str());
        unlink(entry.temporary.c_str());
    }
}

JournalOutcome FinishJournal(const std::string& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (access(path.c_str(), F_OK) != 0 && errno == ENOENT) {
            return JournalOutcome::None;
        }
        error = "it cannot be read";
        return JournalOutcome::Failed;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<JournalEntry> entries;
    if (in.bad() || !ParseJournal(text, entries)) {
        error = "it is damaged";
        return JournalOutcome::Failed;
    }
    // A level file written in place cannot tell whether it was done; it is
    // then put back with the rest, which is as safe.
    const JournalEntry& level = entries.back();
    FileIdentity now;
    if (level.kind != 'I' && IdentityOf(level.target, now) && now == level.replacement) {
        RemoveJournal(path);
        RemoveBackupsAndTemporaries(entries);
        return JournalOutcome::Completed;
    }
    std::string failed;
    if (!PutBackOldFiles(path, entries, failed)) {
        error = "cannot put back `" + failed + "`";
        return JournalOutcome::Failed;
    }
    return JournalOutcome::PutBack;
}

} // namespace Slicewright
