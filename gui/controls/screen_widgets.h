#pragma once

#include "engine/render/texture.h"
#include "gui/controller.h"
#include "gui/widget.h"

#include <string>

namespace tinyxml2 {
class XMLElement;
}

class RectangleTexture;

// Reserves the four frame pictures of a playing field, "#RamkaLeft",
// "#RamkaRight", "#RamkaDown" and "#RamkaUp" (tag "GameFrame"); it draws
// nothing itself. "setScale" sets its scale.
class GameFrame : public Widget {
public:
    // Reads nothing but the name from the element.
    GameFrame(const std::string& name, const tinyxml2::XMLElement* element);

    void Draw() override;
    // "setScale": the data as a number, 0 when it is none.
    void AcceptMessage(const Message& message) override;

    float GetScale() const { return m_scale; }
    // 0 left, 1 right, 2 bottom, 3 top; null for a picture that is missing.
    RectangleTexture* GetPicture(int side) const { return m_pictures[side]; }

private:
    float m_scale = 1.0f;
    RectangleTexture* m_pictures[4] = {};
};

// A rectangle of one colour (tag "SolidRect"). In full screen it covers the
// whole back buffer, margins included, so that changing its colour (as the
// transitions do with their black screen) fades the whole screen; it tells
// the application so, which then leaves the side strips out.
class SolidRect : public Widget {
public:
    // The element's "color" and "rectangle" children, a later one replacing
    // an earlier; never dragged, never pressed.
    SolidRect(const std::string& name, const tinyxml2::XMLElement* element);

    void Draw() override;
};

// Moves the water's phase on; part of its Water, in the kernel for the
// whole run.
class WaterMover : public IController {
public:
    void Update(float dt) override;
    bool IsFinished() override { return false; }

    // 0..1.
    float GetPhase() const { return m_phase; }
    void SetPhase(float phase) { m_phase = phase; }

private:
    float m_phase = 0.0f;
};

// A moving water surface: the tiling picture "textures\Map\water.jpg" added
// to the screen three times with drifting texture coordinates (tag
// "Water"). All motion lives in the texture matrix, so a frame allocates
// nothing.
class Water : public Widget {
public:
    // Starts its mover, loads and uploads the picture, then reads what
    // SolidRect reads over the rectangle (40, 0, 600, 600).
    Water(const std::string& name, const tinyxml2::XMLElement* element);
    // Takes the mover out of the kernel and releases the picture.
    ~Water() override;

    void Draw() override;

    WaterMover& GetMover() { return m_mover; }
    const Texture& GetTexture() const { return m_texture; }

private:
    Texture m_texture;
    WaterMover m_mover;
};
