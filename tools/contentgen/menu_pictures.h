#pragma once

// The pictures of the menu scenes: the swimming fishes' animations, the
// school's small fish, the caustic light, a blade of sea grass and the
// bubbles the fishes blow.

#include "tools/contentgen/image.h"

namespace ContentGen {

// The swimming fishes: kMenuFishKinds looks, each an animation of
// kMenuFishFrames pictures of 64 x 32 with the fish facing right, its tail
// on the left swinging up and down once over the frames.
constexpr int kMenuFishKinds = 6;
constexpr int kMenuFishFrames = 4;
Image DrawMenuFish(int kind, int frame);

// 32 x 16 small silvery fish facing right: the school's fish.
Image DrawSchoolFish();

// 128 x 128 opaque grey network of light that tiles without seams: bright
// where light gathers, black where it adds nothing.
Image DrawCaustic();

// 32 x 128 blade of sea grass rising from the middle of its bottom row,
// transparent round it; white-green, so the game's grey shading darkens it.
Image DrawSeaGrass();

// 32 x 128 tapering blade rising from the middle of its bottom row: its
// root and tip colours, how far and how often it bends as it rises, its
// half width at the root and how much of it the tip loses.
struct GrassBladeLook {
    Rgba root;
    Rgba tip;
    float bend;
    float bendRate;
    float rootWidth;
    float taper;
};
Image DrawGrassBlade(const GrassBladeLook& look);

// 16 x 16 bubble: a thin bright rim with a highlight, clear inside.
Image DrawBubble();

} // namespace ContentGen
