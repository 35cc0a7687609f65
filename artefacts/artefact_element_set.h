#pragma once

#include "engine/core/value_types.h"

#include <string>
#include <vector>

class ArtefactPicture;
class RectangleTexture;

// The pieces of one artefact while it is assembled: which were found, which
// flash in their place after being found (for 1.5 s of the set's clock),
// and how far each flew apart when a crystal breaks up. Element numbers
// outside the artefact's pieces are ignored.
class ArtefactElementSet {
public:
    struct Element {
        bool collected = false;
        bool justPlaced = false;
        float placedAt = 0.0f;
        float scatterStart = 0.0f;
        float scatterEnd = 0.0f;
        float scatterProgress = 0.0f;
        float scatterSpin = 0.0f;
        int effect = 0;
    };

    // A null picture gives a set of no pieces.
    explicit ArtefactElementSet(ArtefactPicture* picture);

    bool IsValid(int i) const { return i >= 0 && i < GetCount(); }
    bool IsCollected(int i) const { return IsValid(i) && m_elements[static_cast<size_t>(i)].collected; }
    void SetCollected(int i, bool collected);
    void MarkPlaced(int i);
    void ClearFlags(int i);
    void Update(float dt);
    bool AllCollected() const;
    bool AnyJustPlaced() const;
    // 0 at the placing, 1 when the flash ends.
    float PlacedProgress(int i) const;
    bool AllScattered() const;
    float GetTime() const { return m_time; }

    Element& At(int i) { return m_elements[static_cast<size_t>(i)]; }
    const Element& At(int i) const { return m_elements[static_cast<size_t>(i)]; }

    // --- The picture's --------------------------------------------------------
    ArtefactPicture* GetPicture() const { return m_picture; }
    int GetCount() const { return static_cast<int>(m_elements.size()); }
    Point GetPosition(int i) const;
    Point GetCentre(int i) const;
    RectangleTexture* GetBigTexture(int i) const;
    std::string GetId() const;
    Point GetBigShift() const;
    std::string GetDescription() const;
    void LoadTextures();
    void ReleaseTextures();

    static constexpr float kHoldTime = 1.5f;

private:
    ArtefactPicture* m_picture;
    std::vector<Element> m_elements;
    float m_time = 0.0f;
};
