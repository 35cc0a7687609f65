#include "platform/gfx_table_fog.h"

#include <cmath>
#include <cstring>

namespace Platform {

namespace {

// How far the eye space is moved: far beyond any depth a picture is drawn
// at, so that the eye distance is the moved z for every one of them, and
// far enough that a driver measuring the distance from the eye as a radius
// still gets nearly the moved z.
constexpr float kEyeShift = 100000.0f;

// For a viewport without depth range: the fog's range, in eye distance,
// over which the whole scene's few hundred points of depth change nothing
// that shows.
constexpr float kFlatRange = 1.0e7f;

} // namespace

GfxEyeFog TableFogInEyeSpace(const float* world, const float* projection, float minZ, float maxZ, float start,
    float end)
{
    GfxEyeFog fog {};
    std::memcpy(fog.world, world, sizeof(fog.world));
    std::memcpy(fog.projection, projection, sizeof(fog.projection));
    // World: then move by kEyeShift along z (each output's z gains
    // kEyeShift times its w).
    for (int row = 0; row < 4; ++row) {
        fog.world[row * 4 + 2] += kEyeShift * fog.world[row * 4 + 3];
    }
    // Projection: first move back, which takes kEyeShift times the z row
    // from the w row.
    for (int column = 0; column < 4; ++column) {
        fog.projection[12 + column] -= kEyeShift * projection[8 + column];
    }
    // The depth is a + b z of the eye's z, so of the moved z c = z +
    // kEyeShift: depth = a + b (c - kEyeShift).
    const float range = maxZ - minZ;
    const float b = range * projection[10];
    const float a = minZ + range * projection[14];
    if (std::fabs(b) < 1.0e-9f) {
        // Every picture lies at depth a: a factor that does not change with
        // c over the scene.
        const float span = end - start;
        const float factor = span != 0.0f ? (end - a) / span : 1.0f;
        fog.end = kEyeShift + factor * kFlatRange;
        fog.start = fog.end - kFlatRange;
        return fog;
    }
    // (end - depth) / (end - start) = (E - c) / (E - S) with
    // E = (end - a) / b + kEyeShift and S = (start - a) / b + kEyeShift.
    fog.end = (end - a) / b + kEyeShift;
    fog.start = (start - a) / b + kEyeShift;
    return fog;
}

} // namespace Platform
