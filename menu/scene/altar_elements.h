#pragma once

#include "effects/spline_ribbon.h"
#include "engine/core/spline.h"
#include "engine/core/value_types.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

class RectangleTexture;

// The records of the underwater altar views: light masks, rays, the seven
// stones, the crystal flashes from a lit stone to the altar, water grass and
// swaying trees. The owning scene reads them from its section, decides what
// turns them on, and updates and draws them in its order. A missing picture
// is logged by the resource manager and its record draws nothing.
namespace Menu {

struct KeyTrack;

// A "LightMask": a picture whose brightness flickers along a random track,
// faded in and out by its on flag.
struct MenuLightMask {
    // "alphaMin", "alphaMax" (0..255), "timeScale", "texture", child
    // "Position" (y from the top).
    void Read(const tinyxml2::XMLElement& element);
    void Update(float dt);
    void Draw();
    // The track's alpha at the phase, 0..255.
    int TrackAlpha() const;

    float level = 1.0f;
    SplinePath<float> alphaTrack;
    Point position;
    float phase = 0.0f;
    float timeScale = 0.0f;
    uint8_t on = 1;
    RectangleTexture* texture = nullptr;
};

// A ray of light from the altar, swaying and breathing, faded in and out by
// its on flag at its speed.
struct AltarRay {
    // "angle", children "PositionStart", "PositionEnd" and "Color".
    void Read(const tinyxml2::XMLElement& element);
    // Speed 0 keeps the ray's speed.
    void SwitchOn(float newSpeed);
    void SwitchOff(float newSpeed);
    void Update(float dt);
    void Draw();
    // The alpha the ray is drawn with at its time and level.
    int DrawnAlpha() const;

    Point start;
    Point end; // kept, not drawn
    float angle = 0.0f;
    float time = 0.0f;
    float level = 0.0f;
    uint8_t on = 0;
    Color color;
    RectangleTexture* texture = nullptr;
    float speed = 0.3f;
};

// The answers of AltarStone::Hover.
enum StoneHover { StoneEntered = 1, StoneLeft = 2, StoneNotOver = 3, StoneStillOver = 4 };

// One of the seven altar stones: its picture with a glow, its symbol, and
// what the paper scroll shows for it; hovering it plays its music track.
struct AltarStone {
    void Read(const tinyxml2::XMLElement& element);
    // The stone and its glow; sets the hit rectangle.
    void Draw();
    void DrawSymbol();
    // mouseTaken: an earlier stone has the mouse this frame.
    int Hover(const Point& p, bool mouseTaken);
    // Fades the symbol; true once, when it has faded out.
    bool FadeSymbol(float dt);
    // clamp((light - 0.5) * 0.6, 0, 1).
    float GlowAlpha() const;

    RectangleTexture* texture = nullptr;
    RectangleTexture* symbol = nullptr;
    RectangleTexture* scrollPicture = nullptr;
    std::string text; // formatted-text id for the paper
    Rect hitRect;
    uint8_t hovered = 0;
    float symbolAlpha = 255.0f;
    uint8_t symbolFading = 0;
    float light = 1.0f;
    Point position;
    Point symbolPosition;
    int number = 0;
    std::string sound; // a music track
    uint8_t symbolVisible = 1;

private:
    void FadeSound(bool in);

    bool m_soundMissingSaid = false;
};

// A scene's stones, from its "Stone" container: the first "Stone" child and
// every element after it, whatever its name. The maps take a list index to
// its "Number" and back; the scene sorts the stones itself.
struct AltarStones {
    void Read(const tinyxml2::XMLElement& container);

    std::vector<AltarStone> stones;
    std::map<int, int> numberOfIndex;
    std::map<int, int> indexOfNumber;
};

// One of the two ribbons of a crystal flash.
struct FlashRibbon {
    SplineRibbon ribbon;
    float progress = 0.0f;
    float speed = 0.0f;
    float delay = 0.0f;
    float sparkSize = 80.0f;
    Color color;
};

// Energy running from a lit stone along its key-stone track to a target,
// in two ribbons with a spark at each head.
class CrystalFlash {
public:
    // A track without keys makes no flash: no ribbons, finished at once and
    // silent.
    CrystalFlash(const KeyTrack& track, const Point& target, int owner, float sizeFactor = 1.0f);

    void Update(float dt);
    // ownerFilter: the stone whose flashes are drawn; -1 draws every flash.
    void Draw(int ownerFilter);
    // The scene removes a flash with no ribbons left.
    bool HasRibbons() const { return !ribbons.empty(); }

    std::vector<FlashRibbon> ribbons;
    RectangleTexture* ball = nullptr;
    RectangleTexture* energy3 = nullptr;
    RectangleTexture* energy2 = nullptr;
    Color color;
    int owner = 0;
    float sizeFactor = 1.0f;
    bool finished = false;
};

// A picture cut into bands that sway, as the water grass and the flags are
// drawn: edge 0 runs from (0, 0) to (cross, 0), edge i is band i's far edge
// i steps along, every edge bent by waves and shifted by the lean. The
// shades are the factors of a band's two sides: shade - (1 - shade) x wave
// x weight, clamped to 0..1.
struct SwayShape {
    int bands = 24; // at most kMaxSwayBands
    float step = 0.0f; // band length
    float cross = 0.0f; // width across the bands
    float amp1 = 0.0f;
    float amp2 = 0.0f;
    float lean = 0.0f; // added to the shift at every band
    float shade = 1.0f;
    // The three first bands sway sideways by i over this (grass 30, flag 3).
    float firstSidewaysDivisor = 30.0f;
};

constexpr int kMaxSwayBands = 24;

struct SwayStrip {
    struct Edge {
        float xL = 0.0f;
        float yL = 0.0f;
        float xR = 0.0f;
        float yR = 0.0f;
    };
    Edge edges[kMaxSwayBands + 1];
    float leftShade[kMaxSwayBands + 1] = {}; // per band from 1
    float rightShade[kMaxSwayBands + 1] = {};
};

void BuildSwayStrip(const SwayShape& shape, float phase, SwayStrip& strip);

// A blade of water grass cut into 24 bands that sway, shaded as they lean.
struct WaterGrass {
    // "tex", "amp1", "amp2", "timeScale", "Shade", child "Position"
    // (y from the top, as 599 - y).
    void Read(const tinyxml2::XMLElement& element);
    void StartFlash() { lit = 1; }
    void Update(float dt);
    void Draw();

    RectangleTexture* texture = nullptr;
    float amp1 = 0.0f;
    float amp2 = 0.0f;
    float phase = 0.0f;
    float timeScale = 0.0f;
    float shade = 0.0f;
    float flash = 0.0f;
    uint8_t lit = 0;
    Point position;
};

// Every "WaterGrass" child of a container, in order.
void ReadWaterGrasses(const tinyxml2::XMLElement& container, std::vector<WaterGrass>& grasses);

// A tree swaying about a point of its picture.
struct MenuTree {
    // "texture", "amplitudeAngle", "amplitudeX", "amplitudeY", "timeScale",
    // children "Position" and "CenterRotate".
    void Read(const tinyxml2::XMLElement& element);
    void Update(float dt);
    void Draw();

    RectangleTexture* texture = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    Point center;
    float amplitudeAngle = 0.0f;
    float amplitudeX = 0.0f;
    float amplitudeY = 0.0f;
    float phase = 0.0f;
    float timeScale = 0.0f;
};

// The trees of a "Tree" container: its first "Tree" child and every element
// after it.
void ReadMenuTrees(const tinyxml2::XMLElement& container, std::vector<MenuTree>& trees);

} // namespace Menu
