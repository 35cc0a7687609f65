#pragma once

#include "gui/widget.h"

#include <string>

namespace tinyxml2 {
class XMLElement;
}

class RectangleTexture;

namespace GUI {

// One picture of the resource manager (tag "StaticTexture").
class StaticTexture : public Widget {
public:
    // The first "position" (also the position ResetPosition returns to) and
    // the first "texture" with its "id".
    StaticTexture(const std::string& name, const tinyxml2::XMLElement* element);

    // Its bottom-left corner at the position.
    void Draw() override;

    RectangleTexture* GetTexture() const { return m_texture; }

protected:
    // The resource manager's; null when the id is unknown.
    RectangleTexture* m_texture = nullptr;
};

// A picture over which a bright diagonal band of light sweeps now and then
// (tag "StaticTextureWithBlick"). Its phase counts the pause up to 0 while
// negative, then sweeps the band from 0 to 1.
class StaticTextureWithBlick : public StaticTexture {
public:
    // What StaticTexture reads, and the first "params" with "interval" (the
    // pause in seconds between two sweeps) and "timeScale" (sweeps a second).
    StaticTextureWithBlick(const std::string& name, const tinyxml2::XMLElement* element);

    void Draw() override;
    // Advances only while the widget is visible.
    void Update(float dt) override;
    // "Reset": the band goes and sweeps again after one second.
    void AcceptMessage(const Message& message) override;

    float GetPhase() const { return m_phase; }
    float GetInterval() const { return m_interval; }
    float GetTimeScale() const { return m_timeScale; }

private:
    // After construction and "Reset" the pause is one second, whatever the
    // interval.
    static constexpr float kRestartPhase = -1.0f;

    float m_phase = kRestartPhase;
    float m_interval = 1.0f;
    float m_timeScale = 1.0f;
};

} // namespace GUI
