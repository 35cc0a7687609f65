#pragma once

// Boats that rock on the water with their reflections: a boat bobs, drifts
// slowly sideways and rocks (wider while it rains); its reflection takes the
// same place and rocks the other way. Phoenicia's boats rock about the
// middle of their bottom edge and carry lights and parts that rock about
// their own pivots; Troy's rock about the middle of their pictures.

#include "countries/elements/lights.h"
#include "engine/core/value_types.h"

#include <vector>

class RectangleTexture;

namespace tinyxml2 {
class XMLElement;
}

namespace Country {

class DataPlace;

// Where a boat stands this frame and how far it leans (degrees).
struct BoatPlace {
    float x = 0.0f;
    float y = 0.0f;
    float angle = 0.0f;
};

// The place of a boat fixed at (x, y) with its phase: the lean of the
// amplitude (raised by the rain's share while it rains), the slow drift,
// and the bob (its height times cos(phase)).
BoatPlace PlaceBoat(int x, int y, float drift, float amp, float phase, float bob);

// A part of a Phoenician boat that rocks about its own pivot, with a light
// unless its "texture" is "no".
struct BoatRhea {
    void Update(float dt, float hour);
    void Draw(const Color& day) const;

    RectangleTexture* dayPicture = nullptr;
    RectangleTexture* nightPicture = nullptr;
    bool hasLight = false;
    LightProjector light;
    float amp = 0.0f;
    float phase = 0.0f;
    float timeScale = 0.0f;
    int x = 0; // in the boat's frame
    int y = 0;
    int pivotX = 0; // inside the picture
    int pivotY = 0;
};

struct Boat {
    void Update(float dt, float hour);
    BoatPlace Place() const;
    // The reflection, fainter by half the day's alpha.
    void DrawReflection(const Color& day) const;
    void Draw(const Color& day) const;

    RectangleTexture* dayPicture = nullptr;
    RectangleTexture* nightPicture = nullptr;
    RectangleTexture* mirrorPicture = nullptr;
    float drift = 0.0f;
    int x = 0;
    int y = 0;
    int mirrorX = 0; // the reflection's place relative to the boat
    int mirrorY = 0;
    std::vector<BoatRhea> rheas;
    bool hasLight = false;
    LightProjector light;
    float amp = 0.0f;
    float phase = 0.0f;
    float timeScale = 0.0f;
};

struct TroyBoat {
    void Update(float dt) { phase += timeScale * dt; }
    BoatPlace Place() const;
    // In opaque white: the reflection of a boat is as bright by day as at
    // night.
    void DrawReflection() const;
    void Draw(const Color& day) const;

    RectangleTexture* dayPicture = nullptr;
    RectangleTexture* nightPicture = nullptr;
    RectangleTexture* mirrorPicture = nullptr;
    float amp = 0.0f;
    float phase = 0.0f;
    float timeScale = 0.0f;
    float drift = 0.0f;
    int x = 0;
    int y = 0;
    int mirrorX = 0;
    int mirrorY = 0;
};

// Each "Boat" of the run that starts at `first` (the run of Phoenicia's
// boats goes on over any element after the first "Boat", as do a boat's
// parts after its first "Rhea"); a boat or a part without all its
// attributes is logged and left out.
std::vector<Boat> ReadBoats(const tinyxml2::XMLElement* first, const DataPlace& place);
std::vector<TroyBoat> ReadTroyBoats(const tinyxml2::XMLElement* first, const DataPlace& place);

} // namespace Country
