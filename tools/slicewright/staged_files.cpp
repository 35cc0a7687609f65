#include "tools/slicewright/staged_files.h"

#include "tools/slicewright/interruption.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace Slicewright {

StagedFiles::StagedFiles(const std::string& tag) : m_prefix(std::string(kOwnFilePrefix) + tag + "-")
{
}

StagedFiles::~StagedFiles()
{
    RemoveAll();
}

void StagedFiles::RemoveAll()
{
    for (const Entry& entry : m_entries) {
        if (!entry.placed) {
            unlink(entry.file.temporary.c_str());
        }
        // Once the journal is written, only it may let its backups go.
        if (entry.backupMade && !m_journalLeft) {
            unlink(entry.file.backup.c_str());
        }
    }
    m_entries.clear();
}

std::string StagedFiles::NewName(const std::string& folder) const
{
    std::string pattern = folder + "/" + m_prefix + "XXXXXX";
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

std::string StagedFiles::Add(const std::string& target)
{
    Entry entry;
    entry.name = target;
    entry.file.target = ResolvedPath(target);
    FileIdentity identity;
    const bool exists = IdentityOf(entry.file.target, identity);
    for (const Entry& staged : m_entries) {
        FileIdentity stagedIdentity;
        if (staged.file.target == entry.file.target ||
            (exists && IdentityOf(staged.file.target, stagedIdentity) && stagedIdentity == identity)) {
            return staged.file.temporary;
        }
    }
    entry.file.temporary = NewName(FolderOf(entry.file.target));
    if (entry.file.temporary.empty()) {
        return std::string();
    }
    // Beside its new version: both names are the tool's own.
    entry.file.backup = entry.file.temporary + "-old";
    m_entries.push_back(entry);
    return entry.file.temporary;
}

bool StagedFiles::Prepare(Entry& entry)
{
    JournalEntry& file = entry.file;
    struct stat old;
    if (stat(file.target.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) {
        return false;
    }
    // Renaming a new file over one name would part it from its other names.
    if (old.st_nlink > 1) {
        file.kind = 'I';
        return true;
    }
    // The owner first: a change of owner clears the set-id bits of the mode.
    if (chown(file.temporary.c_str(), old.st_uid, old.st_gid) != 0) {
        if (errno != EPERM) {
            return false;
        }
        // Owned by someone else, or by a group this user is not in: the file
        // itself takes the new content and so keeps them.
        file.kind = 'I';
        return true;
    }
    file.kind = 'L';
    return chmod(file.temporary.c_str(), old.st_mode & 07777) == 0 && IdentityOf(file.temporary, file.replacement);
}

bool StagedFiles::MakeBackup(Entry& entry)
{
    JournalEntry& file = entry.file;
    if (file.kind == 'L') {
        if (link(file.target.c_str(), file.backup.c_str()) == 0) {
            entry.backupMade = true;
            return true;
        }
        // A file system without hard links: a copy keeps the old content.
        file.kind = 'C';
    }
    if (!CopyToNew(file.target, file.backup)) {
        return false;
    }
    entry.backupMade = true;
    if (file.kind == 'C') {
        // It goes back by a rename, so it must look like the old file.
        struct stat old;
        return stat(file.target.c_str(), &old) == 0 && chown(file.backup.c_str(), old.st_uid, old.st_gid) == 0 &&
            chmod(file.backup.c_str(), old.st_mode & 07777) == 0;
    }
    return true;
}

bool StagedFiles::Place(Entry& entry)
{
    const JournalEntry& file = entry.file;
    if (file.kind == 'I') {
        if (!CopyOver(file.temporary, file.target)) {
            return false;
        }
        unlink(file.temporary.c_str());
    } else if (rename(file.temporary.c_str(), file.target.c_str()) != 0) {
        return false;
    }
    entry.placed = true;
    return true;
}

std::vector<JournalEntry> StagedFiles::JournalEntries() const
{
    std::vector<JournalEntry> entries;
    for (const Entry& entry : m_entries) {
        entries.push_back(entry.file);
    }
    return entries;
}

bool StagedFiles::Commit(const std::string& journal, std::string& failed, const std::function<void(int)>& afterStep)
{
    const auto step = [&afterStep](size_t n) {
        if (afterStep) {
            afterStep(static_cast<int>(n));
        }
    };
    const auto fail = [this, &failed](const Entry& entry) {
        failed = entry.name;
        RemoveAll();
        return false;
    };
    if (m_entries.empty()) {
        return true;
    }
    for (Entry& entry : m_entries) {
        if (!Prepare(entry)) {
            return fail(entry);
        }
    }
    for (Entry& entry : m_entries) {
        if (!MakeBackup(entry)) {
            return fail(entry);
        }
        StopIfInterrupted();
    }
    const std::vector<JournalEntry> entries = JournalEntries();
    // The backups' names are on the disk before the journal that lists them.
    SyncFoldersOf(entries);
    const std::string scratch = NewName(FolderOf(journal));
    if (scratch.empty() || !WriteJournal(journal, scratch, entries)) {
        return fail(m_entries.back());
    }
    m_journalLeft = true;
    step(0);
    StopIfInterrupted(journal);

    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (!Place(m_entries[i])) {
            std::string ignored;
            m_journalLeft = !PutBackOldFiles(journal, entries, ignored);
            return fail(m_entries[i]);
        }
        step(i + 1);
        // Once the last file is in place, finishing is quicker than leaving
        // the journal to the next run.
        if (i + 1 < m_entries.size()) {
            StopIfInterrupted(journal);
        }
    }
    SyncFoldersOf(entries);
    RemoveJournal(journal);
    m_journalLeft = false;
    step(m_entries.size() + 1);
    RemoveBackupsAndTemporaries(entries);
    m_entries.clear();
    return true;
}

} // namespace Slicewright
