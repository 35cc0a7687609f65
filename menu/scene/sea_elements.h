#pragma once

#include "engine/core/value_types.h"
#include "menu/scene/fish_school.h"

#include <cstdint>
#include <memory>

namespace tinyxml2 {
class XMLElement;
}

class RectangleTexture;
class TooltipHelper;

// The small records the sea scenes are built from: sky clouds, the deep
// water, the bubbles of a dive, the altar slots' tooltips, the pulsing altar
// light and the stones that fish carry to the altar. Their scene reads,
// updates and draws them in its own order. A missing picture is logged by the
// resource manager and its record draws nothing.
namespace Menu {

struct AltarStone;

// A "Cloud" or "CloudBack" band of the sky, 128 points high, scrolling
// sideways; a "Cloud" may carry a storm band that slides in during a storm.
struct MenuCloud {
    // "texture", "textureStorm" (for "Cloud" only), "y", "x", "xStorm"
    // (default x), "v" varied by up to "vVariation" either way, child "Move",
    // "vStorm" (default the varied v), "stormTimer" (default 0).
    void Read(const tinyxml2::XMLElement& element);
    void Update(float dt);
    // t: how far the scene has moved away (0..1); s: the storm's strength.
    void Draw(float t, float s);

    RectangleTexture* texture = nullptr;
    RectangleTexture* stormTexture = nullptr;
    int y = 0;
    float x = 0.0f; // in 1/1024 of the texture's width
    float xStorm = 0.0f;
    float v = 0.0f;
    Point move;
    float vStorm = 0.0f;
    float stormTimer = 0.0f;
    uint8_t storm = 0; // set by the scene
};

// Three layers of a texture drifting over a rectangle and added to the
// screen, darkening and speeding up in a storm. The scene advances time by
// Speed every frame.
struct DeepWater {
    void Read(const tinyxml2::XMLElement& element);
    // The same without the storm's picture, for a water that has no storm.
    void ReadLayers(const tinyxml2::XMLElement& element);
    // s: the storm's strength; above 0 it sets the storm speed for good.
    void Draw(float s);
    // The water is drawn in kBands bands across, one above the other. Each
    // band's layers are drawn at the band's own time: `time` in steps
    // (DriftStep) of its fastest layer, band b a fraction b / kBands of a
    // step behind band 0's steps. The layers drift a few pixels a second; a
    // step of the whole water at once would draw most of the screen again in
    // one frame and none in the next few, where the bands' steps fall in
    // different frames and each draws again only its own band.
    static constexpr int kBands = 5;
    float DrawnTime(int band = 0) const;
    // Pixels a unit of time moves the fastest layer; 0 when none moves.
    float FastestPixels() const;

    float x = 0.0f;
    float y = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;
    RectangleTexture* texture = nullptr;
    RectangleTexture* stormTexture = nullptr;
    Color color;
    Color stormColor;
    float sX1 = 0.0f;
    float sY1 = 0.0f;
    float sX2 = 0.0f;
    float sY2 = 0.0f;
    float sX3 = 0.0f;
    float sY3 = 0.0f;
    float Scale = 0.0f;
    float alpha = 0.0f;
    float time = 0.0f;
    float Speed = 0.0f;
};

// A bubble that streams past while the scene scrolls between the surface and
// the altar, with a trail of fainter copies.
struct MenuBubble {
    // A new size and speed, somewhere below the screen (up) or above it.
    void Respawn(bool up);
    // delta: the change of the scene's scroll position this frame; the
    // bubble moves only with it, and comes back at the far edge once it has
    // left the screen in the scrolling direction.
    void Update(float dt, float delta);
    // With the bubble texture bound.
    void Draw(float stretch, int alpha);

    float size = 0.0f;
    float speed = 0.0f;
    float phase = 0.0f;
    float phaseSpeed = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// A scene makes this many bubbles.
constexpr int kMenuBubbleCount = 23;

// An altar slot's picture with a hint shown while the mouse is over its
// opaque pixels, and a light sweeping over the picture meanwhile.
struct SlotTooltip {
    SlotTooltip();
    ~SlotTooltip();
    SlotTooltip(SlotTooltip&&) noexcept;
    SlotTooltip& operator=(SlotTooltip&&) noexcept;

    // "Texture", the child "Position" as written and the hint of the text
    // id "Text" (empty when the table lacks it).
    void Read(const tinyxml2::XMLElement& element);
    void Update(float dt);
    void MouseMove(const Point& p);
    // The sweep only; the scene draws the hint itself (tooltip->Draw).
    void Draw();

    RectangleTexture* texture = nullptr;
    int x = 0;
    int y = 0;
    float sweep = 0.0f;
    std::unique_ptr<TooltipHelper> tooltip;
    Rect hitRect;
};

// The light over the altar in the menu view, pulsing once a cycle. Asked to
// hide, it fades out the short way and posts "LightHide", then keeps
// brightening and fading once a second, posting "LightHide" after each.
struct AltarLight {
    // "texId", "timeScale" (default 1), "x" and "y" of the element itself.
    void Read(const tinyxml2::XMLElement& element);
    void Update(float dt);
    void Draw();

    float alpha = 0.0f;
    float phase = 0.0f;
    float timeScale = 1.0f;
    uint8_t hiding = 0; // set and cleared by the scene
    RectangleTexture* texture = nullptr;
    Point position;
    // The way a hide runs: 0 not hiding yet, -1 back to phase 0 (once), then
    // +1, forward through whole cycles.
    int hideWay = 0;
};

// An altar stone that a fish school lifts off the altar, carries and lets
// drift away, in the opening cutscene.
struct CarriedStone {
    // The stone's pictures and places; "pauseStone", "posCenter", child
    // "posMove", and the element as a fish track for a tight school.
    void Read(const AltarStone& stone, const tinyxml2::XMLElement& element);
    void Update(float dt);
    void DrawSymbol();
    // The stone, then school layer 0 with the texture left bound.
    void Draw();

    RectangleTexture* stoneTexture = nullptr;
    RectangleTexture* symbolTexture = nullptr;
    Point stonePos;
    Point symbolPos;
    float t = 0.0f; // below 0 waiting, 0..1 lifting, 1..2 swimming and drifting
    int alpha = 255; // of the symbol while it fades
    float spin = 0.0f;
    float posCenter = 0.0f;
    Point posMove;
    FishSchool school;
    uint8_t fading = 0;
};

} // namespace Menu
