#pragma once

// The catalogue of the artefacts the levels award, read from "Artefact.xml"
// when a script asks for it. It holds its place among the program's
// process-wide objects, empty and not loaded, until the artefacts are built.
class ArtefactCatalogue {
public:
    ArtefactCatalogue();
    ~ArtefactCatalogue();
    ArtefactCatalogue(const ArtefactCatalogue&) = delete;
    ArtefactCatalogue& operator=(const ArtefactCatalogue&) = delete;

    bool IsLoaded() const { return m_loaded; }

private:
    bool m_loaded = false;
};

extern ArtefactCatalogue artefactCatalogue;
