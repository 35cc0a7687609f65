#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace Slicewright {

// New versions of files, written beside the files they replace and put in
// place together only when every one of them was written. Until then, and
// whenever putting them in place fails, the old files stay as they were, and
// no temporary file outlives this object.
class StagedFiles {
public:
    StagedFiles() = default;
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;
    ~StagedFiles();

    // Reserves an empty temporary file in the folder of `target` (the folder
    // of the file a link points to) for the new version and returns its
    // name; an empty name when that folder takes no new file. A file added
    // again, under any of its names, gets the temporary file it already has.
    std::string Add(const std::string& target);

    // Gives every temporary file the permission bits of its target and puts
    // it in place of the target, in the order added. When one fails, the
    // targets already replaced get their old files back, `failed` is the
    // name that target was added under, and the result is false.
    bool Commit(std::string& failed);

private:
    struct Entry {
        std::string name;   // as added
        std::string target; // the file it names
        std::string temporary;
        std::string backup; // where the old file waits while the new one moves in
    };

    void RemoveAll();

    std::vector<Entry> m_entries;
};

// Flushes a file written with stdio to the disk and closes it; false when
// any write, the flush or the close failed. The file is closed either way.
bool FinishFile(std::FILE* file);

// Writes `bytes` as the whole content of the file `name`; false when any
// step fails.
bool WriteWholeFile(const std::string& name, const std::string& bytes);

} // namespace Slicewright
