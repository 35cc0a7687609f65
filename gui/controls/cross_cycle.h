#pragma once

#include "gui/widget.h"

#include <string>

namespace tinyxml2 {
class XMLElement;
}

class RectangleTexture;

// The pictures of the screen-change wipe: a background closing in from the
// screen's edges around a shrinking hole, and two rings (the cycles) that
// spin and zoom at the centre. Both widgets read nothing from their element
// but the name, take no press, and are driven by the message "SetTime" from
// the transition that owns them.

// The wipe of the cross-fade between layers (tag "CrossCycle"): its time
// goes 0 -> 1 -> 0 while the transition's runs 0 -> 2. It asks the
// application for the loading cross at every draw; in full screen the
// application draws the cross over the whole back buffer, in a window the
// widget draws it.
class CrossCycle : public Widget {
public:
    CrossCycle(const std::string& name, const tinyxml2::XMLElement* element);

    bool MouseDown(const Point& p) override;
    void Draw() override;
    // "SetTime": above 1 the time runs back (2 - t), clamped to 0..1.
    void AcceptMessage(const Message& message) override;

    float GetTime() const { return m_time; }

private:
    RectangleTexture* m_background = nullptr;
    RectangleTexture* m_wideBackground = nullptr;
    RectangleTexture* m_bigCycle = nullptr;
    RectangleTexture* m_middleCycle = nullptr;
    float m_time = 0.0f;
};

// The wipe that opens the game (tag "StartCrossCycle"): the background and
// the cycles fade in while its time goes to 1, then the background opens
// from the centre while the cycles grow and spin away up to time 2. It
// draws itself in every mode.
class StartCrossCycle : public Widget {
public:
    StartCrossCycle(const std::string& name, const tinyxml2::XMLElement* element);

    bool MouseDown(const Point& p) override;
    void Draw() override;
    // "SetTime": the time as it comes.
    void AcceptMessage(const Message& message) override;

    float GetTime() const { return m_time; }

private:
    RectangleTexture* m_background = nullptr;
    RectangleTexture* m_bigCycle = nullptr;
    RectangleTexture* m_middleCycle = nullptr;
    float m_time = 0.0f;
};
