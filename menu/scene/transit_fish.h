#pragma once

#include "engine/core/spline.h"
#include "engine/core/value_types.h"

class FrameSequence;

namespace Menu {

// A fish that drifts past while a scene scrolls between its views, moving
// with the scroll a little faster than the scene the nearer it is.
class TransitFish {
public:
    // The first path, at a random place on it; the size is scaled by `scale`.
    void Init(float scale);
    // Moves the fish; true when it is to be removed: its path is used up, or
    // the scroll carried it off the screen.
    bool Update(float dt, float sceneDelta, float swing);
    // Draws the fish, with motion-blur copies while the scene scrolls.
    void Draw(float scrollSpeed);

    int segment = 0;
    float baseY = 0.0f; // the height band of its path
    float t = 0.0f;
    float size = 0.5f;
    float frame = 0.0f; // animation phase 0..1
    float frameSpeed = 0.0f;
    float speed = 0.0f;
    float offsetY = 0.0f; // how far the scrolling has carried it
    SplinePath<Vector3> path;
    Vector3 heading;
    Vector3 side;
    Color color;
    const FrameSequence* animation = nullptr; // the resource manager's
};

} // namespace Menu
