#pragma once

#include "effects/spline_ribbon.h"
#include "engine/core/value_types.h"
#include "gui/particle_effect_handle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

class ParticleEffectGroup;
class RectangleTexture;

// The upper view of the old menu scene: a coastal town whose pictures glide
// and grow as the scene scrolls away, with glinting waves, rocking boats and
// waving flags; yellow rays in the sky; bright strips of light over the
// water. The scene passes the scroll fraction a (0 in the menu view, 1 when
// the view has scrolled away) and the storm colour, white with the storm's
// darkness as its alpha byte s.
namespace Menu {

// A glint on the water that swells, travels and fades, then rests a moment.
struct TownWave {
    // "tex", "alpha", "timeScale", "h", "w", "sea" ("true" or "1"), child
    // "Position" (y from the top).
    void Read(const tinyxml2::XMLElement& element);
    void Update(float dt);
    void Draw();
    // The pulse's alpha 0..255: it swings from the file's alpha up past 255,
    // where it is capped.
    float DrawnAlpha() const;

    RectangleTexture* texture = nullptr;
    float alpha = 0.0f;
    Point position;
    float phase = 0.0f;
    float timeScale = 0.0f;
    float h = 0.0f;
    float w = 0.0f;
    float pause = 0.0f;
    bool sea = false;
};

// A flag on its pole: the picture cut into 15 bands across its width that
// wave like the water grass turned on its side.
struct TownFlag {
    // "tex", "amp1", "amp2", "Shade", "timeScale", child "Position" as
    // written.
    void Read(const tinyxml2::XMLElement& element);
    void Update(float dt) { phase += timeScale * dt; }
    // Every corner in the tint times its band's shade.
    void Draw(const Color& tint);

    RectangleTexture* texture = nullptr;
    float amp1 = 0.0f;
    float amp2 = 0.0f;
    float shade = 0.0f;
    float phase = 0.0f;
    float timeScale = 0.0f;
    Point position;
};

// A boat rocking to and fro between two points, now one way, now the other,
// with its reflection, and the splash of its bow when it has a splash name.
struct TownBoat {
    TownBoat();
    ~TownBoat();
    TownBoat(TownBoat&&) noexcept;
    TownBoat& operator=(TownBoat&&) noexcept;

    // "texDay", "texMirror", "amp", "StartTime", "speed", "timeScale",
    // "volnaName", children "PosStart", "PosEnd", "PositionMirror",
    // "PosVolna", all as written.
    void Read(const tinyxml2::XMLElement& element);
    void Update(float dt);
    // f: the storm's darkness 0..1, which rocks the boat harder and greys it;
    // the boat's own draw also rocks it faster.
    void Draw(float f);
    void DrawMirror(float f);

    RectangleTexture* dayPicture = nullptr;
    RectangleTexture* mirrorPicture = nullptr;
    float amp = 0.0f; // rocking, in degrees
    float phase = 0.0f;
    float timeScale = 0.0f;
    float speed = 0.0f; // passes per unit of phase
    Point start;
    Point end;
    Point mirrorOffset;
    FPoint current;
    uint8_t flipped = 0;
    std::string splashName;
    Point splashPosition;
    ParticleEffectHandle splash;
    ParticleEffectHandle steady;
    uint8_t armed = 0;

    ParticleEffectGroup& Effects() { return *m_effects; }

private:
    float RockAmplitude(float f) const;
    ParticleEffectHandle StartEffect(const std::string& name, float x, float y);

    // On the heap: the effect observer links to the group.
    std::unique_ptr<ParticleEffectGroup> m_effects;
    bool m_steadyStarted = false;
};

// A picture of the town with its mirror image, storm look, waves, boats,
// flags and effects, moved by "Move" and scaled by "ScaleX" and "ScaleY"
// about its horizontal centre as the scene scrolls away.
struct TownPlaneItem {
    TownPlaneItem();
    ~TownPlaneItem();
    TownPlaneItem(TownPlaneItem&&) noexcept;
    TownPlaneItem& operator=(TownPlaneItem&&) noexcept;

    // "tex", "texStorm", "texMiracle", "ScaleX" and "ScaleY" (1 without
    // them), children "PositionStart" (y from the top), "Move", "Volna",
    // "VolnaStorm", "Boat" (up to the first without "amp"), "Flags" and
    // "Effects" ("name", child "position").
    void Read(const tinyxml2::XMLElement& element);
    void Update(float dt);
    // The mirror picture and the boats' reflections, faded by the storm.
    void DrawFirstLayer(float a, const Color& stormColor);
    // The picture, its storm look, the waves, the boats, the effects and the
    // flags.
    void DrawSecondLayer(float a, bool stormMode, const Color& stormColor);

    RectangleTexture* picture = nullptr;
    RectangleTexture* stormPicture = nullptr;
    RectangleTexture* mirrorPicture = nullptr;
    Point position;
    Point move;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    std::vector<TownWave> waves;
    std::vector<TownWave> stormWaves;
    std::vector<TownBoat> boats;
    std::vector<TownFlag> flags;
    std::vector<std::string> effectNames;
    std::vector<Point> effectPositions;
    bool effectsStarted = false;

    ParticleEffectGroup& Effects() { return *m_effects; }

private:
    void PushScrollTransform(float a) const;

    std::unique_ptr<ParticleEffectGroup> m_effects;
};

// Every child of a "TownPlane" element as an item, in order.
void ReadTownPlane(const tinyxml2::XMLElement& townPlane, std::vector<TownPlaneItem>& items);

// Fifteen yellow rays fanning over the sky, swaying and breathing.
struct SkyRays {
    static constexpr int kCount = 15;

    // The rays' feet: evenly from x 300 to 800, 680 to 719 high.
    void Build();
    // time: the scene's clock; darkness: the storm's 0..1, which dims the
    // rays outside the plain menu mode.
    void Draw(float time, float darkness, bool plainMode);
    // Ray k's alpha at the time.
    static int RayAlpha(int k, float time, float darkness, bool plainMode);

    Point points[kCount];
    RectangleTexture* texture = nullptr; // "#FonRay"
};

// A strip of light over the water: a ribbon drawn twice, scrolling and
// bobbing, its colour cycling between two colours, or dark blue when it was
// read during the intro.
struct MenuStrip {
    // "Texture", "Scale1", "Scale2", "Speed1", "Speed2", "alpha", "ySpeed",
    // children "ColorsMin", "ColorsMax" and "Keys" (each child's "x", "y",
    // "Height"); the ribbon has 50 sections. plainMode: the scene is in its
    // plain menu mode, else the strip stays dark blue.
    void Read(const tinyxml2::XMLElement& element, bool plainMode);
    void Update(float dt) { time += dt; }
    void Draw();
    // Back to cycling colours.
    void ClearFixedColor() { fixedColor = Color(0, 0, 0, 0); }
    // The colour of both passes now.
    Color CurrentColor() const;

    float time = 0.0f;
    RectangleTexture* texture = nullptr;
    SplineRibbon ribbon;
    Color minColor;
    Color maxColor;
    Color fixedColor = Color(0, 0, 0, 0);
    float scale1 = 0.0f;
    float scale2 = 0.0f;
    float speed1 = 0.0f;
    float speed2 = 0.0f;
    float alpha = 0.0f;
    float ySpeed = 0.0f;
};

// Every "Strip" of a "Strips" element, in order.
void ReadMenuStrips(const tinyxml2::XMLElement& strips, bool plainMode, std::vector<MenuStrip>& list);

} // namespace Menu
