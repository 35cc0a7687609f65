#pragma once

#include "tools/slicewright/file_steps.h"

#include <string>
#include <vector>

namespace Slicewright {

// Every file the tool makes beside a picture or a level file starts with
// this, followed by the tag of its level and "-".
extern const char* const kOwnFilePrefix;

// One file that the final step of a run replaces, as its journal lists it.
struct JournalEntry {
    // How the new version takes the place of the old one:
    // 'L' it is renamed over it, and the old file waits under a second name
    //     (a hard link, `backup`);
    // 'C' it is renamed over it, and `backup` is a copy of the old file;
    // 'I' it is written into the file in place (so the file keeps its other
    //     names, its owner and group), and `backup` is a copy of the old
    //     content.
    char kind = 'L';
    std::string target; // the file replaced, its links resolved
    std::string backup;
    std::string temporary; // the new version before it takes its place
    // The new version ('L' and 'C'): the target is this file once replaced.
    FileIdentity replacement;
};

// Writes the list to `path` through the temporary file `scratch` in the same
// folder, so that the journal is whole or not there at all.
bool WriteJournal(const std::string& path, const std::string& scratch, const std::vector<JournalEntry>& entries);

// Puts the old content back into every file of the list that was replaced,
// then removes the journal, the backups and the temporary files. False (and
// `error` names the file) when a file cannot be put back; the journal then
// stays for the next try.
bool PutBackOldFiles(const std::string& journal, const std::vector<JournalEntry>& entries, std::string& error);

// Writes the lists of names of the folders of every entry to the disk.
void SyncFoldersOf(const std::vector<JournalEntry>& entries);

// The run is complete: the journal goes first, then the backups and what is
// left of the temporary files.
void RemoveJournal(const std::string& journal);
void RemoveBackupsAndTemporaries(const std::vector<JournalEntry>& entries);

enum class JournalOutcome {
    None,      // there is no journal
    PutBack,   // every replaced file got its old content back
    Completed, // every file had been replaced; only the journal and backups were left to remove
    Failed,    // `error` says what; the journal stays
};

// Finishes the journal an earlier run left at `path` when it stopped in its
// final step. The level file is the last entry and is replaced last, so
// when it holds its new version every file does, and the run is completed;
// otherwise every file is put back as it was before that run.
JournalOutcome FinishJournal(const std::string& path, std::string& error);

} // namespace Slicewright
