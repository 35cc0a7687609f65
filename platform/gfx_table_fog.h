#pragma once

// The device's linear fog is table fog: its factor follows the depth that
// the depth buffer gets (0 at the viewport's near depth, 1 at its far one),
// so a picture drawn at depth z in the 2D projection is fogged by
// (z + 100) / 200 in a window. OpenGL's fixed-function fog follows the
// distance from the eye instead, which in that projection is |z|: fish drawn
// at z -100..20 would all lie past the fog's end of 1 and show only its
// colour. TableFogInEyeSpace gives OpenGL the same fog: it moves the eye
// space far along z (and the projection back, so that nothing moves on the
// screen), where the eye distance grows with the depth, and turns the fog's
// start and end into distances there.

namespace Platform {

struct GfxEyeFog {
    // The world and projection matrices to send instead (the engine's
    // layout: row vectors, the translation in elements 12..14).
    float world[16];
    float projection[16];
    // OpenGL's linear fog range, as eye distances.
    float start;
    float end;
};

// `minZ`, `maxZ`: the viewport's depth range; `start`, `end`: the fog's
// range in depth. The projection is taken as an orthographic one (depth
// linear in the eye's z); a viewport of no depth range gives every picture
// the fog of the near depth.
GfxEyeFog TableFogInEyeSpace(const float* world, const float* projection, float minZ, float maxZ, float start,
    float end);

} // namespace Platform
