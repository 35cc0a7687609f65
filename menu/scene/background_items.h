#pragma once

#include "effects/effect_observer.h"
#include "effects/particle_effect.h"
#include "engine/core/spline.h"
#include "engine/core/value_types.h"
#include "gui/particle_effect_handle.h"

#include <memory>

namespace tinyxml2 {
class XMLElement;
}

class FrameSequence;
class RectangleTexture;

namespace Menu {

// One small animated decoration of a widget's background, made from an
// "Item" element. Pictures and animations belong to the resource manager; a
// missing one is logged there and its item draws nothing.
class BackgroundItem {
public:
    virtual ~BackgroundItem() = default;
    virtual void Draw() = 0;
    virtual void Update(float dt) = 0;

    // From the element's integer "x" and "y" (0 when missing).
    float x = 0.0f;
    float y = 0.0f;

protected:
    explicit BackgroundItem(const tinyxml2::XMLElement& element);
};

// The item of an "Item" element by its "type", compared exactly with
// "texture", "effect", "flyEffect", "caustic", "grass", "fish" and
// "alphaTexture"; none (and no log line) for another type or none.
std::unique_ptr<BackgroundItem> CreateBackgroundItem(const tinyxml2::XMLElement& element);

// "texture": a still picture ("texId").
class BackgroundTexture : public BackgroundItem {
public:
    explicit BackgroundTexture(const tinyxml2::XMLElement& element);
    void Draw() override;
    void Update(float) override {}

    const RectangleTexture* texture = nullptr;
};

// "alphaTexture": the picture added to the screen, pulsing between dark and
// full brightness.
class BackgroundDynamicTexture : public BackgroundTexture {
public:
    explicit BackgroundDynamicTexture(const tinyxml2::XMLElement& element);
    void Draw() override;
    void Update(float dt) override;

    float time = 0.0f;
    float timeScale = 1.0f;
};

// (cos(1.13 t) cos(0.73 t) + 1) / 2: full at time 0.
float PulseBrightness(float time);

// "effect": a particle effect ("effId") standing at the item's place.
class BackgroundEffect : public BackgroundItem {
public:
    explicit BackgroundEffect(const tinyxml2::XMLElement& element);
    void Draw() override;
    void Update(float dt) override;

    ParticleEffect effect;
};

// "flyEffect": the effect wandering on a looping course round the item's
// place, brought back onto the screen from one side at a time.
class BackgroundFlyEffect : public BackgroundEffect {
public:
    explicit BackgroundFlyEffect(const tinyxml2::XMLElement& element);
    void Update(float dt) override;

    float timeScale = 1.0f;
    float phase = 0.0f;
    float flyX = 0.0f;
    float flyY = 0.0f;
    float speedX = 1.0f;
    float speedY = 1.0f;
};

// "caustic": the rippling light of "#BoxListCaustic" over a box ("width",
// "height"), three layers of it drifting apart and added to the screen.
class BackgroundCaustic : public BackgroundItem {
public:
    explicit BackgroundCaustic(const tinyxml2::XMLElement& element);
    void Draw() override;
    void Update(float dt) override;

    float left = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float top = 0.0f;
    // The pattern's scale comes from the width alone.
    float uMin = 0.0f;
    float uMax = 0.0f;
    float vMin = 0.0f;
    float vMax = 0.0f;
    RectangleTexture* texture = nullptr;
    float alpha = 0.0f;
    float phase = 0.0f;
    float timeScale = 0.0f;
};

// "grass": a blade of grass ("texId") swaying in 24 bands from its root up,
// shaded in bands of grey.
class BackgroundGrass : public BackgroundItem {
public:
    explicit BackgroundGrass(const tinyxml2::XMLElement& element);
    void Draw() override;
    void Update(float dt) override;

    RectangleTexture* texture = nullptr;
    float amp1 = 0.0f;
    float amp2 = 0.0f;
    float phase = 0.0f;
    float timeScale = 0.0f;
    float Shade = 0.0f;
    float scale = 0.0f;
    bool flip = false; // mirrored left to right
};

// "fish": a fish crossing the screen on random paths in a height band
// ("startY", "endY"), fogged by its size, the bigger ones blowing bubbles.
class BackgroundFish : public BackgroundItem {
public:
    explicit BackgroundFish(const tinyxml2::XMLElement& element);
    ~BackgroundFish() override;
    void Draw() override;
    void Update(float dt) override;

    int segment = 0;
    float baseY = 0.0f;
    float t = 0.0f;
    float size = 0.4f;
    float framePhase = 0.0f;
    float frameSpeed = 0.0f;
    float speed = 0.0f;
    SplinePath<Vector3> track;
    Vector3 forward;
    Vector3 side;
    ParticleEffectHandle bubble;
    ParticleEffectGroup effects;
    Color color;
    const FrameSequence* frames = nullptr; // the resource manager's

private:
    void NewPath();

    bool m_bubbleStarted = false; // this path's bubbles were started
};

} // namespace Menu
