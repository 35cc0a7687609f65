#pragma once

#include <cstddef>
#include <map>
#include <string>

// The size of one picture as the size cache keeps it.
struct GfxFileInfo {
    int width = 0;
    int height = 0;
    int origWidth = 0;
    int origHeight = 0;
    int components = 0; // bytes per pixel
    bool alphaChannel = false;
};

// Picture sizes by file name, so that layouts learn a picture's size without
// opening it. Keys are the names exactly as callers pass them ("a\b.png" and
// "a/b.png" are two keys). Kept in "GfxFileInfo.xml": read at every start and
// written back by a developer's run, so later runs open fewer files.
class ImageSizeCache {
public:
    static const char* const kFileName; // "GfxFileInfo.xml"

    // Empties the cache, then reads the file. A missing or unreadable file
    // leaves the cache empty (false). Entries without a file name are
    // skipped; a name already read keeps its first entry.
    bool Load(const std::string& file);
    // Writes every entry in ascending order of its name, replacing the file.
    bool Save(const std::string& file) const;

    const GfxFileInfo* Find(const std::string& fileName) const;
    // A name already present keeps its entry.
    void Insert(const std::string& fileName, const GfxFileInfo& info);
    void Clear() { m_entries.clear(); }
    size_t Size() const { return m_entries.size(); }

private:
    std::map<std::string, GfxFileInfo> m_entries;
};

// The process-wide cache that the size probe reads and fills.
extern ImageSizeCache g_imageSizeCache;
