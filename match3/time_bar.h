#pragma once

// The remaining time of a match-3 level as a column of liquid at the right
// edge of the screen: tinted from red (nearly empty) to green, with a bright
// edge and a glint on top, and bubbles that rise in it and burst into small
// splashes at its surface.

#include "effects/effect_observer.h"
#include "engine/core/value_types.h"

#include <map>
#include <vector>

class RectangleTexture;

struct TimeBarBubble {
    float x = 0.0f;
    float y = 0.0f;
    float age = 0.0f;
    float speed = 0.0f; // points per second
    float growth = 0.0f;
    float lifetime = 0.0f;
    bool popped = false; // it reached the liquid's surface
    bool dead = false; // it lived out its lifetime below the surface
};

class TimeBar {
public:
    // The splashes run on the observer given (the program's unless a test
    // has its own).
    explicit TimeBar(Core::EffectObserver& observer = Core::effectObserver);
    ~TimeBar();
    TimeBar(const TimeBar&) = delete;
    TimeBar& operator=(const TimeBar&) = delete;

    // dt: the field's scaled frame time.
    void Update(float dt);
    // fill: the part of the level's time that is left, 0..1. A bubble above
    // the liquid is marked popped here and bursts at the next update.
    void Draw(float fill);
    // New bubbles get the factor; those already rising get an absolute
    // speed between 1 and the factor, so they nearly stop.
    void SetBubbleSpeed(float factor);
    // No bubbles and no splashes.
    void Clear();

    // The tint of the liquid at a height in points above the bar's bottom.
    Color ColourAt(float height) const;

    std::map<int, Color> colourKeys;
    RectangleTexture* bubbleTexture;
    RectangleTexture* fillTexture;
    RectangleTexture* edgeTexture;
    RectangleTexture* glintTexture;
    std::vector<TimeBarBubble> bubbles;
    ParticleEffectGroup splashes;
    ParticleEffectHandle lastSplash;
    float spawnTimer = 0.0f; // seconds since the last new bubble
    float spawnInterval; // seconds until the next one
    float maxInterval = 0.9f;
    float speedFactor = 0.5f;

private:
    void AddBubble();
    void Splash(const TimeBarBubble& bubble);
    void DrawLiquid(float h, int width, int height) const;
    void DrawBubble(TimeBarBubble& bubble, float top) const;
};

// The part of the level's time that is left for the bar: the shown time
// over the level's time, within 0..1; 0 for a level without time (a field
// drawn before its first level).
float TimeBarFill(float shownTime, float timeToLevel);

// The bar as the field draws it: filled by the shown time, then the fitting
// (when found) over its bottom.
void DrawTimeBarPanel(TimeBar& bar, float shownTime, float timeToLevel, const RectangleTexture* timeFixTexture);
