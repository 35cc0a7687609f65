#pragma once

// The plants of the country backgrounds: swaying trees (cypresses, the
// trunks of palms) bent along a chain of segments, palms with leaves
// rocking on the trunk's top, and trees that sway and rock as a whole with
// an optional shadow. Each has a day and a night picture; the day picture is
// laid over the night picture in the background's day colour. While it
// rains, the plants sway faster and wider in proportion to the rain.

#include "engine/core/value_types.h"

#include <vector>

class RectangleTexture;

namespace tinyxml2 {
class XMLElement;
}

namespace Country {

class DataPlace;

// Where a trunk's picture was drawn: the centre of its top in screen
// points and its bend in degrees.
struct DrawnTrunk {
    FPoint top;
    float bend = 0.0f;
};

struct SwayingTree {
    void Update(float dt) { phase += speed * dt; }
    // Sets speed, and bend and the top as they are at `phase`; the picture
    // is drawn at DrawnPhase(), where it gives its top and bend for the
    // palm's leaves.
    DrawnTrunk Draw(const Color& day);
    // The phase its picture is drawn at: `phase` in steps (DriftStep) that
    // move its top no more than kDriftStepPixels, even in the heaviest rain
    // (as a Tree's). A trunk sways a few pixels a second; drawn at every
    // frame's phase, each frame would draw it all again for a small
    // fraction of a pixel.
    float DrawnPhase() const;

    RectangleTexture* dayPicture = nullptr; // the resource manager's; null when missing
    RectangleTexture* nightPicture = nullptr;
    float wind = 0.0f; // degrees of constant bend
    float x = 0.0f;
    float y = 0.0f;
    float sway = 0.0f;
    int segments = 1;
    float speed = 0.0f;
    float timeScale = 0.0f;
    bool upright = true;
    float topX = 0.0f;
    float topY = 0.0f;
    float phase = 0.0f;
    float bend = 0.0f;
};

struct PalmLeaf {
    RectangleTexture* dayPicture = nullptr;
    RectangleTexture* nightPicture = nullptr;
    Point pivot;
    float phase = 0.0f;
    float timeScale = 0.0f;
    float angle = 0.0f;
};

struct Palm {
    void Update(float dt);
    void Draw(const Color& day);

    SwayingTree trunk;
    std::vector<PalmLeaf> leaves;
};

struct Tree {
    void Update(float dt) { phase += timeScale * dt * 5.0f; }
    void Draw(const Color& day) const;
    // The phase it is drawn at: `phase` in steps (DriftStep) that move no
    // pixel of it further than kDriftStepPixels, even in the heaviest rain;
    // a tree sways a few pixels a second. Its state keeps `phase`.
    float DrawnPhase() const;

    RectangleTexture* dayPicture = nullptr;
    RectangleTexture* nightPicture = nullptr;
    RectangleTexture* shadowPicture = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    int pivotX = 0;
    int pivotY = 0;
    float shadowX = 0.0f;
    float shadowY = 0.0f;
    int shadowPivotX = 0;
    int shadowPivotY = 0;
    bool hasShadow = false;
    float amplitudeAngle = 0.0f;
    float amplitudeX = 0.0f;
    float amplitudeY = 0.0f;
    float phase = 0.0f;
    float timeScale = 0.0f;
};

// The chain of segments of a swaying tree's picture from (sx, sy), bent by
// `bend` degrees over its n segments, in one colour; hanging down when not
// upright. Gives the centre of the top of the upright chain, relative to
// the start's origin.
FPoint DrawBentTrunk(const RectangleTexture& picture, float sx, float sy, int segments, float bend,
    const Color& colour, bool upright);
// The same centre of the top, with nothing drawn.
FPoint BentTrunkTop(const RectangleTexture& picture, float sx, float sy, int segments, float bend);

// Each element of the sibling run that starts at `first` (elements of
// first's tag) becomes a swaying tree; one without all its attributes is
// logged and left out.
std::vector<SwayingTree> ReadSwayingTrees(const tinyxml2::XMLElement* first, const DataPlace& place);
// Every element of the run from `first` overwrites the one palm: the last
// counts. False when none was read.
bool ReadPalm(const tinyxml2::XMLElement* first, const DataPlace& place, Palm& palm);
// The list emptied, then every "Tree" child of the element.
void ReadTrees(const tinyxml2::XMLElement* element, const DataPlace& place, std::vector<Tree>& trees);

template <class Plant>
void UpdatePlants(std::vector<Plant>& plants, float dt)
{
    for (Plant& plant : plants) {
        plant.Update(dt);
    }
}

template <class Plant>
void DrawPlants(std::vector<Plant>& plants, const Color& day)
{
    for (Plant& plant : plants) {
        plant.Draw(day);
    }
}

} // namespace Country
