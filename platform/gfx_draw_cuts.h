#pragma once

// Which pixels of a picture drawn as an upright rectangle can change the
// screen, and which of them it writes opaque, so that the graphics device can
// leave the rest out: the transparent margins of a padded picture (the alpha
// test, or blending by the source alpha, throws those fragments away) and
// the blending of opaque texels (blending a fragment of alpha 255 with the
// normal factors writes the fragment as it is).
//
// Every answer is conservative: a pixel is called opaque only when every
// texel that any filter may take for it is opaque, and called hidden only
// when no such texel shows, with a margin for the driver's rounding of
// pixel edges and texture coordinates.

#include "platform/gfx_device.h"

#include <cstdint>
#include <vector>

namespace Platform {

// The pixels of the rectangles, each counted once for each it lies in.
long long AreaOf(const std::vector<GfxRect>& rects);

// The parts of `outer` outside `inner`: at most four rectangles.
std::vector<GfxRect> Subtract(const GfxRect& outer, const GfxRect& inner);
// The same parts added to the end of `parts`, which a caller may keep from
// frame to frame so that cutting allocates nothing.
void Subtract(const GfxRect& outer, const GfxRect& inner, std::vector<GfxRect>& parts);

// What the texels that a pixel may take show, for a pixel whose sample
// falls in a cell of a texture: nothing (all of alpha 0), all opaque, or
// some of either.
enum class CellShows : uint8_t { Nothing, Part, Opaque };

// Cells are squares of this many texels a side, and each is classed with a
// ring of this many texels round it: a filter takes at most the texel on
// either side of a sample, and a driver may put the sample a little off.
constexpr int kCellTexels = 32;
constexpr int kCellRing = 2;

// Where a picture's texels are opaque and where they show at all. Rows count
// as the picture is stored (bottom row first).
struct TexelCoverage {
    int width = 0;
    int height = 0;
    // Every texel inside has alpha 255; empty when no such rectangle is known.
    GfxRect opaque;
    // Further rectangles of texels of alpha 255 beside `opaque`, apart from
    // it and from each other, largest first: the other opaque parts of a
    // large picture that holds several (a frame's side panel and its bar
    // under a window onto the scene).
    static constexpr int kMostOpaqueParts = 3;
    GfxRect moreOpaque[kMostOpaqueParts];
    int moreOpaqueCount = 0;
    // Every texel outside has alpha 0.
    GfxRect shown;
    // A large texture with see-through texels in cells, row by row, each
    // classed with its ring; none otherwise.
    int cellColumns = 0;
    int cellRows = 0;
    std::vector<CellShows> cells;

    bool AllOpaque() const { return opaque == GfxRect { 0, 0, width, height }; }
};

// B, G, R, A texels; a texture without alpha is opaque whatever its fourth
// bytes hold. Unknown texels (null) count as neither opaque nor hidden.
TexelCoverage MeasureTexels(const uint8_t* bgra, int width, int height, bool hasAlpha);

// A picture drawn as an upright rectangle on the window: its pixel edges
// (window pixels, y from the bottom) and the texel coordinates (texture
// coordinate times the texture's side) at those edges, which the driver
// interpolates linearly in between.
struct UprightPicture {
    double left = 0;
    double right = 0;
    double bottom = 0;
    double top = 0;
    double sLeft = 0;
    double sRight = 0;
    double tBottom = 0;
    double tTop = 0;
};

// Whether four vertices of a triangle strip, through the world, projection
// and texture transforms (row vectors, the device's layout) and the
// viewport (window pixels, its lower-left corner at viewportX, viewportY),
// are an upright rectangle within the depth range, whose texture coordinate
// s changes only across it and t only up it. The texture's sides are width
// and height.
bool FindUprightPicture(const GfxVertex (&vertices)[4], const float* world, const float* projection,
    const float* texture, int viewportX, int viewportY, int viewportWidth, int viewportHeight, int width,
    int height, UprightPicture& picture);

// A quad of a triangle strip whose lower and upper edges lie level on the
// window while its sides may slant (a band of a rolled sheet, which widens
// towards the middle of the roll): its corners in window pixels (y from the
// bottom) in the strip's order (lower-left, lower-right, upper-left,
// upper-right) and the texel coordinates at them.
struct LevelQuad {
    double x[4] = {};
    double y[4] = {};
    double s[4] = {};
    double t[4] = {};
};

// Whether four vertices of a triangle strip, through the transforms and the
// viewport as FindUprightPicture takes them, make such a quad, convex and
// within the depth range.
bool FindLevelQuad(const GfxVertex (&vertices)[4], const float* world, const float* projection,
    const float* texture, int viewportX, int viewportY, int viewportWidth, int viewportHeight, int width,
    int height, LevelQuad& quad);

// A rectangle of pixels inside the quad and the clip rectangle whose every
// sample takes opaque texels of the coverage alone (its largest opaque
// rectangle), with any filter (the nearest texel alone when `pointSampled`):
// each of the strip's two triangles maps the window to texels linearly, so
// the samples of a rectangle lie between those at its corners. Shrunk by a
// pixel or a few where the edges' samples reach beyond the opaque texels;
// empty when none is found.
GfxRect OpaquePixelsOfLevelQuad(const LevelQuad& quad, const TexelCoverage& coverage, GfxAddress address,
    const GfxRect& clip, bool pointSampled);

// Whether every pixel centre of the picture falls on a texel centre: drawn
// one texel to a pixel (or mirrored), at whole texels from the pixel grid. A
// linear filter then takes each pixel's texel alone, as a point sample does,
// and costs a software renderer several times as much.
bool SamplesTexelCentres(const UprightPicture& picture);

// What a drawn picture does to the window's pixels.
struct PictureCuts {
    // The pixels it may change at all (its rectangle, less the pixels that
    // take only fully transparent texels when `hidesTransparent`).
    GfxRect shown;
    // The pixels it surely covers with texels that are all opaque.
    GfxRect opaque;
};

// The cuts of a picture of the texture's coverage, sampled with the address
// mode (any filter, or the nearest texel alone when `pointSampled`), inside
// the clip rectangle (window pixels).
// hidesTransparent: fragments of alpha 0 change nothing (alpha test, or
// blending by the source alpha).
PictureCuts CutPicture(const UprightPicture& picture, const TexelCoverage& coverage, GfxAddress address,
    const GfxRect& clip, bool hidesTransparent, bool pointSampled = false);

// The pixels of a picture sampled with the addressing (any filter) inside
// the clip rectangle, by the cells their samples fall in: the pixels
// it surely writes with opaque texels alone (only when `mayWriteOpaque`) in
// `opaque`, and in `rest` the others that may change the window (all the
// others unless `hidesTransparent`). Disjoint rectangles, merged where
// neighbouring cells are alike. False, and both empty, when the coverage
// has no cells or the picture shrinks its texture too much for the ring.
bool CutPictureInCells(const UprightPicture& picture, const TexelCoverage& coverage, GfxAddress address,
    const GfxRect& clip, bool hidesTransparent, bool mayWriteOpaque, std::vector<GfxRect>& opaque,
    std::vector<GfxRect>& rest);

} // namespace Platform
