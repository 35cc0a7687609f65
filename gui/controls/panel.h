#pragma once

#include "gui/widget.h"
#include "gui/widget_services.h"

#include <memory>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

class RectangleTexture;

namespace GUI {

// A picture with small markers at listed points (tag "Panel") that posts
// (name, "press") for every press the layer offers it, without taking the
// press, so that it goes on to the widgets below. No hand cursor shows over
// it.
class Panel : public Widget {
public:
    // The attributes "freeze" (never dragged) and "static" (presses are not
    // taken), then the children in document order: "position", "texture"
    // ("name": a "#" resource id, else a picture file of the panel's own),
    // "input_mask" (a child "texture" whose "name" is a picture file read as
    // the hit mask), "posUnderButton" ("x", "y": a marker point) and
    // "texUnderButton" ("name": the markers' resource id).
    Panel(const std::string& name, const tinyxml2::XMLElement* element);
    ~Panel() override;

    bool MouseDown(const Point& p) override;
    // Only while visible: the picture, then the marker at every point.
    void Draw() override;

    RectangleTexture* GetTexture() const { return m_texture; }
    bool OwnsTexture() const { return m_texture != nullptr && m_texture == m_ownTexture.get(); }
    RectangleTexture* GetMarkerTexture() const { return m_markerTexture; }
    const std::vector<Point>& GetMarkerPoints() const { return m_markerPoints; }
    bool HasHitMask() const { return m_hitMask != nullptr; }

private:
    void ReadChild(const tinyxml2::XMLElement* child);
    void ReadTexture(const std::string& name);
    void ReadHitMask(const std::string& path);
    void ReleaseOwnTexture();

    // The resource manager's, or m_ownTexture; null without a picture.
    RectangleTexture* m_texture = nullptr;
    std::unique_ptr<RectangleTexture> m_ownTexture;
    RectangleTexture* m_markerTexture = nullptr;
    std::vector<Point> m_markerPoints;
    // The mask picture's pixels, which the hit mask views.
    std::unique_ptr<RectangleTexture> m_maskPicture;
    HitMask m_mask;
};

} // namespace GUI
