#pragma once

#include "engine/core/value_types.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class ISpyResources;
class RectangleTexture;

namespace tinyxml2 {
class XMLElement;
}

// One "picture" of a hidden-object level file: a texture placed on the
// logical screen about its centre, turned, scaled, tinted and faded, with the
// attributes the level reads (the picture's flags and id, and the "attributes"
// child: artefact elements, click regions).
class ISpyPicture {
public:
    // A "picture" element. Null, with a log line naming `source`, when its
    // "objectId" is missing or its "textureId" names no texture of the level;
    // any other missing or bad attribute is logged and read as 0 position and
    // angle, zoom 1, alpha 255, white, and "false" for the two flags.
    static std::unique_ptr<ISpyPicture> Read(const tinyxml2::XMLElement& element, const ISpyResources& resources,
        const std::string& artPrefix, const std::string& source);

    bool HasAttribute(const std::string& name) const { return m_attributes.count(name) != 0; }
    // Empty for an attribute the picture does not have.
    const std::string& GetAttribute(const std::string& name) const;
    const std::map<std::string, std::string>& GetAttributes() const { return m_attributes; }

    // The pivot, at first the centre the file gives.
    FPoint GetCentre() const { return FPoint(m_x, m_y); }
    // The lower-left corner of the texture drawn unturned and unscaled.
    FPoint GetCorner() const { return FPoint(m_left, m_bottom); }
    float GetAngle() const { return m_angle; }
    float GetXZoom() const { return m_xZoom; }
    float GetYZoom() const { return m_yZoom; }
    const Color& GetColor() const { return m_color; }
    float GetAlpha() const { return m_alpha; }
    void SetAlpha(float alpha) { m_alpha = alpha; }
    RectangleTexture* GetTexture() const { return m_texture; }

    // In place; highlight tints it pure green.
    void Draw(bool highlight) const;
    // With the lower-left corner at `corner`, the scale in place of the zooms,
    // `extraAngle` degrees more and the colour in place of the picture's own.
    void DrawTransformed(bool highlight, const FPoint& corner, float scaleX, float scaleY, float extraAngle,
        const Color& color) const;
    // The highlight band swept over the picture in place (unturned and
    // unscaled), added to the screen: t from 0 to 1; kind 2 passes once
    // from beyond the left edge to beyond the right, any other kind goes
    // across and back.
    void DrawSweep(float t, int kind) const;
    // Whether the picture has a pixel that is not fully transparent under
    // the screen point. A picture with a zoom of 0 is never hit.
    bool HitTest(const Point& p) const;
    // False when no point within `reach` of p along either axis can hit:
    // a quick test that spares the full one for points far away.
    bool MayHitNear(const Point& p, int reach) const;
    // Makes the point of the texture (from its lower-left corner) the pivot
    // of turning and scaling; the picture stays where it is on screen.
    void SetPivot(const Point& q);

private:
    ISpyPicture() = default;
    // The screen point in texture coordinates, not yet rounded.
    FPoint ToLocal(float px, float py) const;

    RectangleTexture* m_texture = nullptr;
    float m_xZoom = 1.0f;
    float m_yZoom = 1.0f;
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_angle = 0.0f;
    float m_left = 0.0f;
    float m_bottom = 0.0f;
    float m_alpha = 1.0f;
    std::map<std::string, std::string> m_attributes;
    Color m_color;
    // The turn undone by the hit test, kept with the angle, which never
    // changes after reading.
    float m_cos = 1.0f;
    float m_sin = 0.0f;
};

// The pictures of the level file's "objects" in file order, which is the
// default drawing order.
class ISpyPictureList {
public:
    // A null element gives no pictures.
    ISpyPictureList(const tinyxml2::XMLElement* objects, const ISpyResources& resources,
        const std::string& source = "level file");
    ISpyPictureList(const ISpyPictureList&) = delete;
    ISpyPictureList& operator=(const ISpyPictureList&) = delete;

    int GetCount() const { return static_cast<int>(m_pictures.size()); }
    ISpyPicture* Get(int index) const { return m_pictures[static_cast<size_t>(index)].get(); }
    const std::string& GetArtPrefix() const { return m_artPrefix; }

private:
    std::vector<std::unique_ptr<ISpyPicture>> m_pictures;
    std::string m_artPrefix;
};

// The artefact element an object id names by itself: "a", digits N, "e",
// digits M and nothing else gives artefact prefix + (N + 4) and element
// M - 1, as decimal texts. False for any other id.
bool DeriveArtefactElement(const std::string& objectId, const std::string& prefix, std::string& artefact,
    std::string& element);

// The nearest whole point, halves away from zero; coordinates beyond what
// an int holds are held at its ends.
Point RoundToScreen(const FPoint& p);

// A tint written as one character of any kind and six hexadecimal digits;
// false for any other text.
bool ParseTint(const std::string& text, Color& color);
