#pragma once

// The background of the Troy levels: a walled town above a bay, boats that
// rock on the water with their reflections, flags waving over the walls,
// windows that light up in the evening, the sea, moonlight glittering on it
// after midnight, bands of mist, trees, lights and fires.

#include "countries/elements/boats.h"
#include "countries/elements/lights.h"
#include "countries/elements/moon_glint.h"
#include "countries/elements/plants.h"
#include "countries/elements/water_strips.h"
#include "countries/elements/waving_flag.h"
#include "countries/super_country.h"
#include "countries/sun_glow.h"

#include <memory>
#include <vector>

namespace Country {

class Troy : public SuperCountry {
public:
    // The lit-windows picture lies at these offsets on the screen.
    static constexpr int kWindowsX = 246;
    static constexpr int kWindowsY = 185;

    Troy(const std::string& name, const tinyxml2::XMLElement* element);

    // The background never takes the mouse.
    bool MouseDown(const Point&) override { return false; }
    void MouseDoubleClick(const Point&) override {}
    void MouseUp(const Point&) override {}
    void MouseMove(const Point&) override {}
    void Draw() override;
    void Update(float dt) override;

    void LoadTroy();
    // The glints' shared alpha for the hour: rising in the first hour after
    // midnight, falling from 4:18 to 4:48, else kept.
    void UpdateGlintAlpha(float hour);

    RectangleTexture* stars = nullptr;
    RectangleTexture* day = nullptr;
    RectangleTexture* night = nullptr;
    RectangleTexture* seaDay = nullptr;
    RectangleTexture* seaNight = nullptr;
    RectangleTexture* flagPoles = nullptr;
    std::vector<Strip> strips;
    std::vector<TroyBoat> boats;
    std::vector<MoonGlint> glints;
    int glintAlpha = 0;
    std::vector<WavingFlag> flags;
    std::vector<LightProjector> lights;
    std::vector<Tree> trees;
    std::vector<Flame> flames;
    std::vector<LitWindow> windows;
    WaterStrip water;
    bool hasWater = false;
    std::unique_ptr<LightingKeys> sunGlow;
};

// Troy's glints: 49 rows from the shore (y 0) down to the horizon (y -54),
// seven glints in each of the first seven rows thinning to one in each of
// the last seven, every glint of full size, each with the picture.
std::vector<MoonGlint> GenerateTroyGlints(RectangleTexture* picture);

} // namespace Country
