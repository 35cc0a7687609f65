#pragma once

#include "gui/widget.h"

#include <string>

namespace tinyxml2 {
class XMLElement;
}

class RectangleTexture;

namespace GUI {

// A horizontal track with a handle (tag "Slider"), whose place the scripts
// receive as a percentage in the integer parameter of its messages: (name,
// "", percentage) when a press on the track moves the handle and at every
// move of a drag, (name, "up", percentage) when a drag ends.
class Slider : public Widget {
public:
    // The children in document order: "position", "manipulatorOffset" (the
    // handle's offset from the child element's "x", "y") and "state"
    // ("inactive", "active", "manipulator"). The inactive picture gives the
    // range, its width less twice the margin, and puts the handle at its end.
    // The margin, the attribute "move", is read as each child is, so a
    // slider without children keeps a margin of 0.
    Slider(const std::string& name, const tinyxml2::XMLElement* element);

    // On the handle a drag begins; on the track the handle jumps there.
    // Either clicks; anywhere else nothing happens.
    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    // The track, its filled part up to the handle, and the handle.
    void Draw() override;
    // "SetPos" with a percentage: moves the handle and posts nothing.
    void AcceptMessage(const Message& message) override;
    // "GetPos": the name with the rounded percentage.
    Message QueryState(const Message& message) override;

    // The handle's place in points along the track, 0 .. range.
    int GetHandlePosition() const { return m_handlePosition; }
    int GetRange() const { return m_range; }
    int GetMargin() const { return m_margin; }
    Point GetHandleOffset() const { return m_handleOffset; }
    // Percentages of the handle's place: truncated as messages carry them,
    // rounded as "GetPos" answers; 0 on a track of no length.
    int GetPercentage() const;
    int GetRoundedPercentage() const;

private:
    void ReadChild(const tinyxml2::XMLElement* child);
    Rect TrackRect() const;
    Rect HandleRect() const;
    void Post(const char* data) const;

    int m_handlePosition = 0;
    int m_positionAtPress = 0;
    int m_range = 0;
    int m_margin = 0;
    Point m_handleOffset { 0, 0 };
    // The resource manager's; null without a picture.
    RectangleTexture* m_activeTexture = nullptr;
    RectangleTexture* m_inactiveTexture = nullptr;
    RectangleTexture* m_handleTexture = nullptr;
    Rect m_handleRect;
};

} // namespace GUI
