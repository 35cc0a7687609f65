#pragma once

#include "engine/core/spline.h"
#include "engine/core/value_types.h"
#include "gui/particle_effect_handle.h"

#include <memory>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

class FrameSequence;
class ParticleEffectGroup;

namespace Menu {

// The drawn size and depth layer of a swimming fish whose path rolled the
// size: above 0.9 layer 1 at that size; above 0.7 layer 2 at 0.8 of it;
// above 0.6 layer 2 at 0.7 of it; else layer 3 at 0.6 of it.
float SwimmingFishDepth(float rolledSize, int& layer);

// A large animated fish that crosses the screen again and again on random
// paths in one of four depth layers (1 in front to 4 at the back), blows
// bubbles in front, and turns away and speeds up from a click or a flash.
class SwimmingFish {
public:
    SwimmingFish();
    ~SwimmingFish();
    SwimmingFish(SwimmingFish&&) noexcept;
    SwimmingFish& operator=(SwimmingFish&&) noexcept;

    // The first path, at a random place on it.
    void Init();
    void Update(float dt);
    // Draws the fish when it is in the layer of the pass.
    void Draw(int pass);
    // A point on the fish starts its flash reaction.
    void HitTest(const Point& point);
    // The reaction to a flash at x: away from it, faster the nearer the
    // fish is to it in x and in depth.
    void LightFrom(int x);
    // The altar's flash at p: weaker than LightFrom, and half the fishes
    // turn whichever side the flash is on.
    void FlashFrom(const Point& p);

    int segment = 0;
    int layer = 3;
    float baseY = 0.0f; // the height band of its paths
    float t = 0.0f;
    float size = 0.5f;
    float frame = 0.0f; // animation phase 0..1
    float frameSpeed = 0.0f;
    float speed = 0.0f;
    float flash = 0.0f; // progress of a flash reaction 0..1
    float flashSpeed = 0.2f;
    float flashBoost = 0.0f;
    bool lit = false;
    bool turned = false; // swims its path backwards
    SplinePath<Vector3> path;
    Vector3 heading;
    Vector3 side;
    Color color;
    const FrameSequence* animation = nullptr; // the resource manager's
    ParticleEffectHandle bubble;
    Rect hitRect; // where it was last drawn

    ParticleEffectGroup& Effects() { return *m_effects; }

private:
    void NewPath();
    void EndBubble();

    // On the heap, so that the effect observer's links to it stay valid
    // while the fish moves within its owner's list.
    std::unique_ptr<ParticleEffectGroup> m_effects;
    // The bubbles of this path were started (they may have ended since).
    bool m_bubbleStarted = false;
};

// The swimming fishes of a scene section's "Fishes" element: its first
// "Fish" child gives "numOfFishes" fishes, each initialised with its own
// baseY in ["StartY", "EndY"). A count below 0 or above
// kMaxSwimmingFishes is brought into range, logged. The list is emptied
// first.
// Each swimming fish is a large animated sprite with its own bubbles; a
// hundred crowd any screen.
constexpr int kMaxSwimmingFishes = 100;
void ReadSwimmingFishes(const tinyxml2::XMLElement* fishes, std::vector<SwimmingFish>& list);

} // namespace Menu
