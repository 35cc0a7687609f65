#pragma once

// The altar level's closing show and its seal animation: the amulet that
// rises over the altar once every artefact is placed and lights a sector for
// each crystal flash that reaches it, the flashes that fly from the altar
// stones along their tracks, and the seals that the scripts' "mult" presses
// one after another.

#include "effects/effect_observer.h"
#include "effects/spline_ribbon.h"
#include "engine/core/spline.h"
#include "engine/core/value_types.h"
#include "menu/scene/key_track.h"

#include <string>
#include <vector>

class RectangleTexture;

namespace tinyxml2 {
class XMLElement;
}

// A picture lit on the amulet by the flashes of one track.
struct AmuletSector {
    RectangleTexture* texture = nullptr; // null when missing
    Point position; // from the amulet's centre
    float alpha = 0.0f;
    bool lit = false;
};

// The amulet over the altar: hidden (0), rising and turning in (1, one
// second), charging while the flashes light its sectors (2, time 3 at 0.87
// per second) and complete (3), when it glows, plays "SunComplete" and opens
// the finish window.
class Amulet {
public:
    enum State { Hidden = 0, Appearing = 1, Charging = 2, Complete = 3 };

    // element: the level's "Amulet" ("Texture", "TextureShade" and its
    // "Sectors"); fewer than seven sectors are logged. Null reads as an
    // amulet without pictures or sectors.
    explicit Amulet(const tinyxml2::XMLElement* element);

    // Hidden again: time 0, scale 1, its effects killed, every sector unlit
    // and clear.
    void Reset();
    void Start();
    void Update(float dt);
    void Draw();
    // Lights the sector of a track; a track without a sector lights nothing.
    void LightSector(int index);

    int state = Hidden;
    float time = 0.0f;
    RectangleTexture* texture = nullptr;
    RectangleTexture* shadeTexture = nullptr;
    std::vector<AmuletSector> sectors;
    SplinePath<float> scalePath;
    SplinePath<float> turnPath; // degrees
    float scale = 1.0f;
    ParticleEffectGroup effects;
    ParticleEffectHandle glow;
};

// A flash of energy from an altar stone to the amulet: one ray along the
// stone's track with a flickering ball at its head, drawn like the sun's
// rays. As the ray's band passes 1.2 the flash asks once for its "Boom".
class CrystalFlash {
public:
    struct Ray {
        SplineRibbon ribbon;
        float progress = 0.0f;
        float speed = 0.0f;
        float delay = 0.0f;
        float headSize = 80.0f;
        bool boomed = false;
    };

    // A track of fewer than two keys gives a flash without a ray, which is
    // over at once and silent.
    CrystalFlash(const Menu::KeyTrack& track, int trackIndex);

    // True once every ray has ended.
    bool Update(float dt);
    void Draw();
    // Whether the last draw asked for the "Boom"; asking clears it.
    bool TakeBoom();
    int GetTrackIndex() const { return m_trackIndex; }
    bool IsEmpty() const { return m_rays.empty(); }
    const std::vector<Ray>& GetRays() const { return m_rays; }
    // (2 x band width + 1) x progress: where the band's front edge is.
    float BandHead(const Ray& ray) const { return (2.0f * m_bandWidth + 1.0f) * ray.progress; }

private:
    std::vector<Ray> m_rays;
    float m_bandWidth = 1.0f;
    Color m_color;
    int m_trackIndex;
    RectangleTexture* m_ball = nullptr;
    RectangleTexture* m_energy3 = nullptr;
    RectangleTexture* m_energy2 = nullptr;
    bool m_boom = false;
};

// One seal of the mult: it shows after its delay, brightens at 100 x its
// time scale per second to 255, flares additively up to 425 and rests at
// 510; while blinking a glint runs over it now and then.
struct PressRecord {
    // element: one "Press" of the section "Mult".
    explicit PressRecord(const tinyxml2::XMLElement* element);

    void Update(float dt);
    void Draw() const;
    void StartBlink();
    void StopBlink();
    // The middle of the seal's picture.
    Point Centre() const;

    RectangleTexture* texture = nullptr;
    Point position; // the picture's lower-left corner, y from the bottom
    Point effectOffset;
    float brightness = -100.0f;
    Color color;
    float blink = 2.0f;
    bool blinking = false;
    std::string effectName;
    float pause = 0.0f;
    float pressDelay = 0.0f;
    float timeScale = 0.0f;
    std::vector<int> emitterNumbers;
};
