#pragma once

#include "tools/slicewright/file_steps.h"
#include "tools/slicewright/journal.h"

#include <functional>
#include <string>
#include <vector>

namespace Slicewright {

// New versions of files, written beside the files they replace and put in
// place together only when every one of them was written. Until then the old
// files stay as they were. The final step keeps every old file under its own
// name until its new version takes its place, and lists in a journal what it
// is about to do, so that a run that is killed part-way is put right by the
// next one (FinishJournal). No temporary file outlives this object unless the
// journal needs it.
class StagedFiles {
public:
    // Every file made here is named ".slicewright-<tag>-" and a unique rest.
    explicit StagedFiles(const std::string& tag);
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;
    ~StagedFiles();

    // Reserves an empty temporary file in the folder of `target` (the folder
    // of the file a link points to) for the new version and returns its
    // name; an empty name when that folder takes no new file. A file added
    // again, under any of its names, gets the temporary file it already has.
    std::string Add(const std::string& target);

    // Puts every new version in place, in the order added. Each keeps the
    // mode, owner and group of the file it replaces. A file that has other
    // names, or whose owner or group this user cannot give a new file, is
    // written in place, so that it keeps them. Before the first file is
    // replaced, the old ones are kept as backups and the journal `journal` is
    // written; it is removed once the last file (the level file) is in place.
    // `afterStep` is called with 0 once the journal is written, n once the
    // n-th file is in place and the count of files + 1 once the journal is
    // removed.
    // When a step fails, every file replaced so far gets its old content
    // back, `failed` is the name the failed file was added under and the
    // result is false; JournalLeft() tells whether even that failed, leaving
    // the journal to the next run. A signal that asks the run to stop ends it
    // with RunInterrupted between two steps.
    bool Commit(const std::string& journal, std::string& failed,
        const std::function<void(int)>& afterStep = std::function<void(int)>());

    bool JournalLeft() const { return m_journalLeft; }

private:
    struct Entry {
        std::string name; // as added
        JournalEntry file;
        bool backupMade = false;
        bool placed = false;
    };

    bool Prepare(Entry& entry);
    bool MakeBackup(Entry& entry);
    bool Place(Entry& entry);
    std::string NewName(const std::string& folder) const;
    std::vector<JournalEntry> JournalEntries() const;
    void RemoveAll();

    std::string m_prefix;
    std::vector<Entry> m_entries;
    bool m_journalLeft = false;
};

} // namespace Slicewright
