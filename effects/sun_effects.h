#pragma once

// What the match-3 sun shows: the flare when its last sector fills, the
// ring and the rays of energy while it is full, and the rays that carry
// its energy to every chip the used sun destroys. All four live in the
// field's upper effect list and draw in screen coordinates around the sun
// at the bottom of the screen.

#include "effects/game_effect.h"
#include "effects/links.h"
#include "effects/spline_ribbon.h"
#include "engine/core/math_utils.h"
#include "engine/core/spline.h"
#include "engine/core/value_types.h"

#include <memory>
#include <string>
#include <vector>

class RectangleTexture;

// One ray of energy of the active sun or of the killer sun.
struct EnergyRay {
    float progress = 0.0f;
    float speed = 0.0f; // progress per second
    float delay = 0.0f; // seconds before the ray starts
    SplineRibbon ribbon;
    int column = 0; // the target cell (killer sun)
    int row = 0;
    int colorIndex = 0;
    bool hit = false;
    bool soundPending = true;
    bool hasHead = false;
    float headSize = 80.0f;
    float repeat = 1.0f;
    Color color;
    int drain = 0; // taken from the ray's sun sector when it ends
};

// The 18 rays around the full sun: sparks, long rays to the bonus slots,
// flickers and rings. It ends when its last ray has.
class ActiveSun : public GameEffect {
public:
    ActiveSun();

    void Update(float dt) override;
    bool IsFinished() override;
    void Draw() override;

    std::vector<EnergyRay> rays;
    RectangleTexture* energyTexture = nullptr; // null when missing
    RectangleTexture* energy2Texture = nullptr;
    RectangleTexture* ballTexture = nullptr;
    float bandWidth = 1.0f;
    float centerX = 503.0f;
    float centerY = 38.0f;

private:
    void AddRay(EnergyRay ray, float repeat, bool hasHead);
};

// One ray from the used sun to each target cell: it destroys the cell as
// its band passes the middle, lowers the sun's energy and drains the
// sector of its colour. At its end the chips fall and the sun is empty.
class KillerSun : public GameEffect {
public:
    // targets: (column, row) of each cell to destroy.
    KillerSun(const std::vector<Point>& targets, SunEffectsLinks* owner);

    void Update(float dt) override;
    bool IsFinished() override;
    void Draw() override;
    void OnFinish() override;

    // The colour of the rays by index, seven in all.
    static Color RayColor(int index);

    std::vector<EnergyRay> rays;
    RectangleTexture* energyTexture = nullptr; // null when missing
    RectangleTexture* energy2Texture = nullptr;
    RectangleTexture* ballTexture = nullptr;
    float bandWidth = 1.0f;
    float energyPerRay = 0.0f;
    SunEffectsLinks* owner;

private:
    void Hit(EnergyRay& ray);
};

// A glow of the burner: it shrinks from six times its size to nothing.
struct BurnerGlow {
    float startScale = 6.0f;
    float time = 0.0f;
};

// Ten glows 1/6 s apart over the sun as its last sector fills; each makes
// the sun pulse as it ends.
class SunBurner : public GameEffect {
public:
    SunBurner(float rate, SunEffectsLinks* owner);
    ~SunBurner() override;

    void Update(float dt) override;
    // Ends when the last glow has; `killed` is not looked at.
    bool IsFinished() override;
    void Draw() override;

    bool finished = false;
    // The burner's own picture, freed as it ends; null when it could not
    // be read.
    std::unique_ptr<RectangleTexture> texture;
    SunEffectsLinks* owner;
    std::vector<BurnerGlow> glows;

private:
    void ReleaseTexture();
};

// Eight layers of light that open over the full sun one after another,
// turn and fade, in five seconds.
class SunRing : public GameEffect {
public:
    SunRing(float rate, const Color& ringColor);

    void Update(float dt) override;
    bool IsFinished() override;
    void Draw() override;

    SplinePath<float> alphaPath;
    SplinePath<float> anglePath; // degrees
    SplinePath<float> scalePath;
    RectangleTexture* textures[8] = {}; // null when missing
    Color color;
    float spread;
};
