#pragma once

#include "effects/effect_observer.h"
#include "engine/core/spline.h"
#include "engine/core/value_types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

class ArtefactPicture;
class RectangleTexture;

// The scene records of the country map: the flag, the countries' markers,
// names and covers, the boats, the waves, the crystals of the opening and
// the artefacts flying into the panel. The map reads, updates and draws them
// in its own order. A missing picture is logged by the resource manager and
// draws nothing.
namespace Menu {

// The flag that stands on the player's level point, waving in 24 strips.
struct MapFlag {
    // "timeScale", "amp1", "amp2", "tex", "texDrevko", "Shade", the points of
    // the child "key" (one country start point each) and child "Position2".
    void Read(const tinyxml2::XMLElement& element);
    // The pole at (x, y), the cloth beside it at the phase.
    void Draw(float x, float y) const;

    RectangleTexture* cloth = nullptr;
    RectangleTexture* pole = nullptr;
    float amp1 = 0.0f;
    float amp2 = 0.0f;
    float shade = 0.0f;
    float phase = 0.0f;
    float timeScale = 0.0f;
    std::vector<Point> startPoints;
    Point clothOffset;
};

// A country's marker, its level points in path order and the descriptions
// of its levels (text j describes the level that follows point j - 1).
struct MapCountryFishka {
    // "name", "nameSmall", "nameISpy", child "position", the children
    // "positionSmall" and the "Text" of each child "Texts".
    void Read(const tinyxml2::XMLElement& element);
    // Drawn with the marker's alpha a, the unreached looks of an ordinary and
    // a hidden-object point (null: every point reached) and the index of the
    // point the flag stands on (-1: none of the country reached).
    void Draw(float a, RectangleTexture* unreached, RectangleTexture* unreachedISpy, int pointIndex) const;
    // The hidden-object points of a country of n points: n / 2 - 1 and n - 1.
    bool IsISpyPoint(int i) const;
    // Sets the flash flag with its clock at the start of the band.
    void StartFlash();
    // A running flash moves its band for 2 s, then ends.
    void Update(float dt);

    RectangleTexture* marker = nullptr;
    // The plate under every country's marker, looked up once when read.
    RectangleTexture* background = nullptr;
    RectangleTexture* reached = nullptr;
    RectangleTexture* reachedISpy = nullptr;
    Point position;
    std::vector<Point> points;
    std::vector<std::string> texts;
    uint8_t flash = 0;
    float flashClock = -1.0f;
};

// A country's name on the map, drawn in the active or the inactive font and
// bouncing while it activates.
struct MapCountryText {
    enum State {
        Active = 0,
        Inactive = 1,
        Activating = 2,
        Deactivating = 3,
    };

    // Child "position" and the text of the id in "Country".
    void Read(const tinyxml2::XMLElement& element);
    // Inactive on an active text starts its deactivation; activating starts
    // at alpha 0 and deactivating at 1; the others keep the alpha.
    void SetState(int newState);
    void Update(float dt);
    void Draw() const;

    std::string name;
    Point position;
    float alpha = 0.0f;
    int state = Inactive;
};

// The cover over a country not reached yet, and where its opening effect
// plays.
struct MapCountryNoActive {
    enum State {
        Shown = 0,
        Hidden = 1,
        FadingIn = 2,
        FadingOut = 3,
    };

    // "Texture", children "Position" and "PositionEffect".
    void Read(const tinyxml2::XMLElement& element);
    void Update(float dt);
    void Draw() const;

    RectangleTexture* texture = nullptr;
    Point position;
    Point effectPosition;
    float alpha = 0.0f;
    int state = Hidden;
};

// A boat rocking on the sea.
struct MapBoat {
    // "timeScale", "amp", "tex", child "Position" with y turned (599 - y).
    void Read(const tinyxml2::XMLElement& element);
    void Draw() const;

    RectangleTexture* texture = nullptr;
    FPoint position;
    float amp = 0.0f;
    float phase = 0.0f;
    float timeScale = 0.0f;
};

// A wave that washes back and forth and brightens as it comes.
struct MapVolna {
    // "tex", "timeScale", "alpha", "h", "w", child "Position" with y turned
    // (600 - y).
    void Read(const tinyxml2::XMLElement& element);
    void Draw() const;

    RectangleTexture* texture = nullptr;
    FPoint position;
    float alpha = 0.0f;
    float phase = 0.0f;
    float timeScale = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
};

// A crystal of the opening sequence, swinging from its start through the
// centre of the map to a country's start point with a flame behind it.
struct MapCrystal {
    // "tex", children "posCenter" and "posStart"; index i waits i pauses.
    MapCrystal(const tinyxml2::XMLElement& element, int index, float pause, const Point& target);
    ~MapCrystal();
    MapCrystal(const MapCrystal&) = delete;
    MapCrystal& operator=(const MapCrystal&) = delete;

    enum Report {
        Nothing = 0,
        NearlyThere = 1, // the first frame past 0.8
        Arrived = 2,     // once its flame has been finished
    };
    Report Update(float dt);
    void Draw();
    // The value of a curve at the progress: segment by segment, the last
    // key's value at the end.
    static float Evaluate(const SplinePath<float>& curve, float progress);

    RectangleTexture* texture = nullptr;
    SplinePath<float> xCurve;
    SplinePath<float> yCurve;
    SplinePath<float> fadeCurve;
    float progress = 0.0f;
    float speed = 0.4f;
    float delay = 0.0f;
    FPoint position;
    ParticleEffectGroup flameGroup;
    ParticleEffectHandle flame;
    bool flameStarted = false;
    bool nearlyReported = false;
    bool arrived = false;
};

// An artefact flying into its cell of the map's panel: its small picture
// fades in over the cell.
struct MapArtefactFlight {
    const RectangleTexture* picture = nullptr;
    Point position;
    std::string artefactId;
    float progress = -0.7f;
    ParticleEffectHandle effect;

    void Draw() const;
};

} // namespace Menu
