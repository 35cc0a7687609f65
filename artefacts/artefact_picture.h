#pragma once

#include "engine/core/spline.h"
#include "engine/core/value_types.h"
#include "engine/render/texture.h"

#include <memory>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

// One piece of an artefact.
struct ArtefactElement {
    // Small picture width over big picture width with small elements, else 0.
    float smallScale = 0.0f;
    // Where the piece lies inside the whole picture.
    Point position;
    // Unique over every element read since the start (or since
    // ArtefactPicture::ResetSharedState); it keeps the glow of different
    // pieces out of step.
    int serial = 0;
    // The glow spots, relative to `position`.
    std::vector<Point> points;
    // "<n>_small.png" and "<n>.png" of the artefact's folder.
    RectangleTexture smallTexture;
    RectangleTexture bigTexture;
    // The centre of the piece relative to `position`, and of its small picture.
    Point centre;
    Point smallCentre;
};

// One artefact: where its picture files lie, its id, its pieces with their
// positions, centres and glow spots, the optional small (panel) pictures and
// the random colour curves that make its pieces glow. It reads itself from
// an "Artefact" entry of "Artefact.xml", loads and releases its pictures in
// groups on demand, and draws single pieces, their glow and the two
// animations of pieces coming together.
//
// Reading looks up picture sizes only (the size cache or the files'
// headers); pixels are read by the group loaders, and every upload drops
// the CPU copy. Copies share the picture objects.
class ArtefactPicture {
public:
    // An empty description with the catalogue index and fresh glow curves.
    explicit ArtefactPicture(int index);
    // The stand-in for an artefact that does not exist: no pieces, no
    // pictures, no files, draws nothing.
    static ArtefactPicture& Missing();

    void ReadXml(const tinyxml2::XMLElement& element);

    // --- Picture groups -------------------------------------------------
    // The full and substr pictures. A second load, or a release of what is
    // not loaded, does nothing.
    void LoadTextures();
    void ReleaseTextures();
    bool AreTexturesLoaded() const { return m_texturesLoaded; }
    // Every piece's big picture, and its small one with small elements.
    void LoadElementTextures();
    void ReleaseElementTextures();
    // "small.png" with a hit mask and, unless the artefact belongs to the
    // altar preparation, "smallSubstr.png". Callers ask
    // AreSmallTexturesLoaded first; loading again replaces the pictures.
    void LoadSmallTextures();
    void ReleaseSmallTextures();
    bool AreSmallTexturesLoaded() const { return m_smallTexturesLoaded; }
    // The full picture again and, with a substr list, its two list pictures.
    // The group keeps no mark: every call loads, every release releases.
    void LoadListTextures();
    void ReleaseListTextures();

    // --- What was read --------------------------------------------------
    int GetIndex() const { return m_index; }
    const std::string& GetId() const { return m_id; }
    const std::string& GetPath() const { return m_path; }
    Point GetCentre() const { return m_centre; }
    Point GetBigShift() const { return m_bigShift; }
    void SetBigShift(const Point& shift) { m_bigShift = shift; }
    Point GetSmallSubstrShift() const { return m_smallSubstrShift; }
    bool HasSmallElements() const { return m_hasSmallElements; }
    bool IsPrepareLevel() const { return m_isPrepareLevel; }
    bool IsSubstrList() const { return m_isSubstrList; }
    // Null until created: full and substr by reading (never for the altar
    // preparation), the others by their group loaders.
    RectangleTexture* GetFullTexture() const { return m_fullTexture.get(); }
    RectangleTexture* GetSubstrTexture() const { return m_substrTexture.get(); }
    RectangleTexture* GetSmallTexture() const { return m_smallTexture.get(); }
    RectangleTexture* GetSmallSubstrTexture() const { return m_smallSubstrTexture.get(); }
    RectangleTexture* GetListTexture() const { return m_listTexture.get(); }
    RectangleTexture* GetListActiveTexture() const { return m_listActiveTexture.get(); }
    int GetElementCount() const { return static_cast<int>(m_elements.size()); }
    // i from 0 to GetElementCount() - 1.
    ArtefactElement& GetElement(int i) { return m_elements[static_cast<size_t>(i)]; }
    const ArtefactElement& GetElement(int i) const { return m_elements[static_cast<size_t>(i)]; }
    // The text "<id>-Desc" of the text table; empty when there is none.
    std::string GetDescriptionText() const;

    // --- Glow colours ---------------------------------------------------
    // The colour curves at a phase in [0, 1): alpha, red, green, blue.
    enum GlowChannel { GlowAlpha, GlowRed, GlowGreen, GlowBlue, GlowChannels };
    float GetGlow(GlowChannel channel, float phase) const;
    const SplinePath<float>& GetGlowCurve(GlowChannel channel) const { return m_glow[channel]; }

    // --- Drawing (the caller sets up the transform) ----------------------
    // The substr picture at (0, 0), if there is one.
    void DrawSubstr() const;
    void DrawSmallElementAt(int i, int x, int y) const;
    // The small picture of piece i at its own place in the picture plus the
    // offset.
    void DrawSmallElement(int i, const Point& offset) const;
    void DrawElementAt(int i, const Point& p) const;
    // At origin + the piece's position.
    void DrawElement(int i, const Point& origin) const;
    // The glowing spots of piece i around (x, y), added to the screen; t
    // moves them and their colours, size scales them.
    void DrawElementGlow(int i, int x, int y, float t, float alphaScale, float size) const;
    // A completed artefact: the pieces push out, glow and settle back until
    // t = 1; from then the full picture shows and the pieces fade out by
    // t = 1.3. The glow is drawn at the pieces' own positions, the pieces at
    // origin + position.
    void DrawElements(float t, const Point& origin) const;
    // The pieces settling while an artefact is assembled (t from 0 to 1).
    void DrawElementsAssembling(float t, const Point& origin) const;

    // The element serial counter and the glow picture are shared by every
    // picture; tests start from a clean state with this.
    static void ResetSharedState();

private:
    struct MissingTag {};
    explicit ArtefactPicture(MissingTag);

    void BuildGlowCurves();
    // The unit vector from the full picture's centre to piece i's centre;
    // (0, 0) when they coincide.
    FPoint PushDirection(int i) const;
    // One piece of either animation: pushed out by `push` along its
    // direction, glowing with `glowTime` and `glowSize`, turned by `angle`
    // degrees about the middle of its picture, at `alpha`.
    void DrawMovingElement(int i, const Point& origin, float push, float glowTime, float glowSize, float angle,
        float alpha) const;
    void LoadFull();

    std::vector<ArtefactElement> m_elements;
    std::shared_ptr<RectangleTexture> m_fullTexture;
    std::shared_ptr<RectangleTexture> m_smallTexture;
    std::shared_ptr<RectangleTexture> m_substrTexture;
    std::shared_ptr<RectangleTexture> m_smallSubstrTexture;
    std::shared_ptr<RectangleTexture> m_listTexture;
    std::shared_ptr<RectangleTexture> m_listActiveTexture;
    bool m_texturesLoaded = false;
    bool m_elementTexturesLoaded = false;
    bool m_smallTexturesLoaded = false;
    bool m_isSubstrList = false;
    // False for the stand-in of a missing artefact, which has no files.
    bool m_hasFiles = true;
    std::string m_path;
    SplinePath<float> m_glow[GlowChannels];
    int m_index = 0;
    std::string m_id;
    Point m_centre = Point(-13, -13);
    Point m_bigShift;
    Point m_smallSubstrShift;
    bool m_hasSmallElements = false;
    bool m_isPrepareLevel = true;
};
