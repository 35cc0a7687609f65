#pragma once

#include "artefacts/artefact_picture.h"

#include <deque>
#include <map>
#include <string>

// The one list of every artefact of the game, read from "Artefact.xml" when
// the start script calls "LoadArtefacts". Everything that shows an artefact
// asks it for the picture by id or by index and keeps a plain pointer to
// it: entries never move once they are in the list.
class ArtefactCatalogue {
public:
    ArtefactCatalogue();
    ~ArtefactCatalogue();
    ArtefactCatalogue(const ArtefactCatalogue&) = delete;
    ArtefactCatalogue& operator=(const ArtefactCatalogue&) = delete;

    static const char* const kFileName; // "Artefact.xml"

    // Appends every "Artefact" entry of the file in the working folder, in
    // file order, with indices counted from 0 in this call. An id already
    // known keeps its first index. A file that is missing or cannot be read
    // is logged and adds nothing.
    void Load();

    // The picture of an id. An id the catalogue does not know is entered
    // with index 0 and gives the first picture. With nothing loaded it gives
    // the stand-in of a missing artefact (no pieces, no pictures) and a log
    // line, and enters nothing.
    ArtefactPicture& GetArtefact(const std::string& id);
    // The picture at the index; outside the list, the stand-in and a log line.
    ArtefactPicture& GetArtefactAt(int index);
    void LoadSmallTexturesOf(const std::string& id);
    void ReleaseSmallTexturesOf(const std::string& id);

    int GetCount() const { return static_cast<int>(m_pictures.size()); }
    // The index an id maps to, or -1.
    int FindIndex(const std::string& id) const;
    // Forgets every entry; tests start from an empty catalogue with it.
    void Clear();

private:
    std::deque<ArtefactPicture> m_pictures;
    std::map<std::string, int> m_indexById;
};

extern ArtefactCatalogue artefactCatalogue;
