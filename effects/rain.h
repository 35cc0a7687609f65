#pragma once

#include "effects/effect_observer.h"
#include "engine/core/spline.h"
#include "engine/core/value_types.h"
#include "gui/particle_effect_handle.h"

#include <memory>
#include <string>
#include <vector>

class RectangleTexture;
class VertexBuffer;

// Set while the country cutscene plays its intro, which brings a storm of
// its own.
extern bool MultIntroRunning;

// What the weather asks of the rest of the game: the storm strength of the
// current level, where the player is, and the thunder. The program's own
// answers come from the game state and the sound system; tests give theirs.
class RainLinks {
public:
    virtual ~RainLinks() = default;
    // The "rainVolume" of the current level: 0 calm, 1 and 2 rain, 3 storms
    // with lightning.
    virtual int GetStormStrength() = 0;
    virtual int GetStage() = 0;
    virtual int GetRound() = 0;
    virtual void PlaySampleScaled(const std::string& name, float scale) = 0;
};

// The weather of the country backgrounds and the old menu scene: long calm
// spells alternating with storms, in which scrolling rain covers the screen,
// splashes spring up at fixed points of the scenery, and in strong storms
// lightning flashes and thunder follows. The backgrounds update it every
// frame, read its intensity to darken their own layers, and draw it at
// fixed places of their draw.
class Rain {
public:
    Rain();
    ~Rain();
    Rain(const Rain&) = delete;
    Rain& operator=(const Rain&) = delete;

    // Sets the weather up: the rain picture (loaded once), the bolt
    // picture, the layers, the first flash, the splash points of
    // "CountryRain.xml" (appended), and the "Rain" and "RainNoise" effects.
    // The storm phase is kept.
    void InitPlaneRain();
    // Restarts the storm cycle with a calm spell.
    void ResetLightning();
    // The next update begins a storm spell.
    void StartStorm();
    void Update(float dt);

    // The bolt among the scenery, the rain layers with the splashes near the
    // end, the flash last.
    void DrawBolt();
    void DrawRain();
    void DrawFlash();

    // The flash's brightness now, 0..255.
    int GetFlashBrightness() const;
    // Null for the program's game state and sound.
    void SetLinks(RainLinks* links) { m_links = links; }

    struct Layer {
        float fallPhase = 0.0f;
        float driftPhase = 0.0f;
        float fallSpeed = 0.0f;
        float driftSpeed = 0.0f;
    };

    // Written by the screensaver and the menus as well.
    bool enabled = false;
    bool frozen = false;
    float phase = 0.0f;
    float rate = 0.0f;
    bool stormHalf = false;
    float intensity = 0.0f;
    float intensityCap = 0.0f;
    float lastDrawnIntensity = 0.0f;
    // The splashes and the rain's own effects.
    ParticleEffectGroup splashGroup;
    ParticleEffectHandle rainEffect;
    ParticleEffectHandle rainNoiseEffect;
    float splashClock = 0.0f;
    bool drawnSinceUpdate = false;
    // One list a stage, for stages 1..7.
    std::vector<std::vector<Point>> rainPoints;
    Layer layers[2];
    float flashTimer = 0.0f;
    float nextFlash = 0.0f;
    float flashDuration = 0.0f;
    bool flashActive = false;
    SplinePath<float> flashCurve;
    int boltX = 0;
    int boltY = 0;
    int boltYMin = 0;
    int boltYMax = 0;
    float thunderTimer = 0.0f;
    float thunderDelay = 0.0f;
    bool thunderPending = false;
    std::unique_ptr<RectangleTexture> rainTexture;
    RectangleTexture* boltTexture = nullptr;

private:
    RainLinks& Links();
    int StormStrength();
    void AdvanceStorm(float dt);
    void SpawnSplashes(float dt);
    void StartFlash();

    RainLinks* m_links = nullptr;
};

extern Rain rain;
// The quads of the falling rain.
extern VertexBuffer g_rainVertexBuffer;
