#pragma once

#include "engine/core/spline.h"
#include "engine/core/value_types.h"

#include <vector>

namespace tinyxml2 {
class XMLElement;
}

namespace Menu {

// A hand-made track of a fish school: key positions and how far each fish's
// copy of a key may stray from it.
struct FishTrack {
    // A school is a swarm of small sprites over the screen; a few hundred
    // fill it, and every fish costs its path and a draw each frame.
    static constexpr int kMaxFishes = 500;

    SplinePath<Vector3> keys; // values only; each fish computes its gradients
    std::vector<Vector3> spreads; // one per key
    int numFishes = 120;
    float timeScale = 1.0f;
    float pause = 0.0f; // seconds before the school moves
};

// A "FishTrack" element: "numFishes", "timeScale" and "pause", and its "key"
// children ("x", "y", "z", "vx", "vy", "vz"); a key that lacks an attribute
// repeats the key before it (0 for the first). A count of fishes below 0 or
// above kMaxFishes is brought into range, logged. False, with a logged line,
// for a track of fewer than two keys, which no fish can follow.
bool ReadFishTrack(const tinyxml2::XMLElement* element, FishTrack& track);
// Every "FishTrack" child of the section that fishes can follow, in order;
// a section without one is logged.
void ReadFishTracks(const tinyxml2::XMLElement* section, std::vector<FishTrack>& tracks);
// A track chosen at random, or null for an empty list.
const FishTrack* ChooseFishTrack(const std::vector<FishTrack>& tracks);

// One fish of a school.
struct SchoolFish {
    float t = 0.0f; // on the current segment
    int segment = 0;
    float size = 1.3f;
    float wiggle = 0.0f; // tail phase 0..1
    float speedScale = 1.0f;
    int layer = 0; // depth layer 0..3 while swimming; kSchoolRunOver after
    float bob = 0.0f;
    Color color;
    Vector3 position; // bobbing included
    int lastSegment = 0;
    SplinePath<Vector3> path; // cycled

    // Advances along the path while the run lasts.
    void Update(float dt);
};

// The layer of a school fish whose run is over: neither updated nor drawn.
constexpr int kSchoolRunOver = 7;

// The depth layer of a school fish at depth z: 0 in front (above -20) to 3
// at the back (-150 and below).
int SchoolLayerOfDepth(float z);

// A shoal of small fishes that swims once along a track in perspective, then
// rests.
class FishSchool {
public:
    // Restarts the school on the track with the track's fish count: loose
    // (tight false) fishes spread far along the first segment, tight ones
    // start close together. A track that no fish can follow leaves no fish.
    void SetTrack(const FishTrack& track, bool tight);
    void Update(float dt);
    // Draws the fishes of one depth layer (0..3) with the texture the caller
    // bound, in a perspective view of the scene scrolled to sceneY. The
    // projection, the world matrix and the matrix mode are restored.
    void DrawLayer(int layer, float sceneY);

    std::vector<SchoolFish> fishes;
    float timeScale = 1.0f;
    float pause = 0.0f; // seconds left before the school moves
    float restTime = 0.0f; // counts up once the run is over
    int segmentCount = 0;
};

} // namespace Menu
