#pragma once

// A textured strip along a smooth path of varying width, lit by a bright
// band that runs along it: the sun's energy rays, the altar's light trails
// and the menus' decorations. The caller adds control points, builds the
// strip once, binds a texture and moves the band every frame.

#include "engine/core/spline.h"
#include "engine/core/value_types.h"
#include "engine/render/vertex_buffer.h"

#include <glm/vec3.hpp>

// A plain value: copies and assignments copy the paths and the vertices, so
// records holding a ribbon can live in sequences.
class SplineRibbon {
public:
    // Appends a control point; width is the half-width of the strip there
    // (a negative one pinches the strip to a line).
    void AddPoint(float x, float y, float width);
    // Builds the strip of n segments along the points. With fewer than two
    // points or no segment there is nothing to draw.
    void Build(int n);

    // The band: every vertex white (or the colour's red, green and blue)
    // with the band's alpha at its place along the ribbon.
    void SetBandAlpha(float newProgress);
    void SetProgress(float newProgress, const Color& color);
    // Every vertex in the colour, its alpha included, with no band; the
    // progress still moves the texture.
    void SetColor(float newProgress, const Color& color);

    // The strip with the texture the caller has bound, its texture scrolled
    // by the progress and repeated along the ribbon.
    void Draw();

    // The point of the path at the front edge of the band; z is 1 once the
    // band has left the ribbon, else 0.
    glm::vec3 GetHeadPoint() const;

    SplinePath<float> pathX;
    SplinePath<float> pathY;
    SplinePath<float> pathWidth;
    VertexBuffer strip;
    float progress = 0.0f;
    float scroll = -16.0f;  // texture scroll per unit of progress
    float repeat = 6.0f;    // how often the texture repeats along the ribbon
    float bandWidth = 0.25f; // half the band, in lengths of the ribbon
    int segments = 0;

private:
    // Colours both vertices of every point with the rgb and the band's alpha.
    void ColorBand(uint32_t rgb);
};
