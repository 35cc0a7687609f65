#include "platform/gfx_draw_cuts.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

// Drivers place pixel edges to a fraction of a pixel (often 1/256) and take
// texture coordinates to a fraction of a texel: a pixel whose centre lies
// closer than this to an edge may fall on either side, and a sample may lie
// this far from where it is computed here.
constexpr double kPixelMargin = 1.0 / 64.0;
constexpr double kTexelMargin = 1.0 / 32.0;
// How far a texel coordinate computed here may lie from a texel centre and
// still be taken for one: the error of single-precision transforms of
// window coordinates, far below the filter's own fraction of a texel.
constexpr double kCentreMargin = 1.0 / 4096.0;

// One axis of a picture: pixel edges from `low` to `high` show texel
// coordinates from `sLow` to `sHigh`.
struct Axis {
    double low = 0;
    double high = 0;
    double sLow = 0;
    double sHigh = 0;
};

// Pixels [first, last).
struct Span {
    int first = 0;
    int last = 0;
    bool IsEmpty() const { return first >= last; }
};

// The pixels whose centres lie within the edges, widened (margin > 0) or
// narrowed (margin < 0), and inside the clip.
Span PixelsBetween(const Axis& axis, double margin, int clipFirst, int clipLast)
{
    Span span;
    span.first = std::max(clipFirst, static_cast<int>(std::ceil(axis.low - margin - 0.5)));
    span.last = std::min(clipLast, static_cast<int>(std::floor(axis.high + margin - 0.5)) + 1);
    return span;
}

int Address(long long texel, int size, GfxAddress address)
{
    if (address == GfxAddress::Clamp) {
        return static_cast<int>(std::min<long long>(std::max<long long>(texel, 0), size - 1));
    }
    const long long wrapped = texel % size;
    return static_cast<int>(wrapped < 0 ? wrapped + size : wrapped);
}

// The texels any filter may take for the pixel: those of a nearest sample
// and the two of a linear one, with the margin; point sampled, those of the
// nearest sample alone.
void FootprintOfSamples(double low, double high, bool pointSampled, long long& first, long long& last)
{
    const double reach = pointSampled ? 0.0 : 0.5;
    first = static_cast<long long>(std::floor(low - reach - kTexelMargin));
    last = static_cast<long long>(std::floor(high + reach + kTexelMargin));
}

void Footprint(const Axis& axis, int pixel, bool pointSampled, long long& first, long long& last)
{
    const double s = axis.sLow + (axis.sHigh - axis.sLow) * (pixel + 0.5 - axis.low) / (axis.high - axis.low);
    FootprintOfSamples(s, s, pointSampled, first, last);
}

// Whether the texels [first, last], addressed, lie all inside (every) or
// partly inside (any) the texels [low, high).
bool TexelsIn(long long first, long long last, int size, GfxAddress address, int low, int high, bool every)
{
    for (long long texel = first; texel <= last; ++texel) {
        const int at = Address(texel, size, address);
        const bool inside = at >= low && at < high;
        if (every && !inside) {
            return false;
        }
        if (!every && inside) {
            return true;
        }
    }
    return every;
}

// Whether the pixel's texels lie all inside (every) or partly inside (any)
// the texels [low, high).
bool Takes(
    const Axis& axis, int pixel, int size, GfxAddress address, bool pointSampled, int low, int high, bool every)
{
    long long first = 0;
    long long last = 0;
    Footprint(axis, pixel, pointSampled, first, last);
    return TexelsIn(first, last, size, address, low, high, every);
}

struct AxisCuts {
    Span shown;
    Span opaque;
};

AxisCuts CutAxis(const Axis& axis, int size, int shownLow, int shownHigh, int opaqueLow, int opaqueHigh,
    GfxAddress address, bool pointSampled, int clipFirst, int clipLast, bool hidesTransparent)
{
    AxisCuts cuts;
    const Span touched = PixelsBetween(axis, kPixelMargin, clipFirst, clipLast);
    const Span covered = PixelsBetween(axis, -kPixelMargin, clipFirst, clipLast);
    if (touched.IsEmpty()) {
        return cuts;
    }
    if (size <= 0) {
        cuts.shown = touched;
        return cuts;
    }
    // The hull of the pixels that may show: every pixel takes some texel,
    // so with every texel shown it is all the touched pixels; otherwise
    // the first and last pixel that take a shown texel, looked for from
    // either end (most pictures show nearly all of their texels).
    const bool everyTexel = shownLow <= 0 && shownHigh >= size;
    if (!hidesTransparent || everyTexel) {
        cuts.shown = touched;
    } else {
        cuts.shown = Span { touched.last, touched.first };
        for (int pixel = touched.first; pixel < touched.last; ++pixel) {
            if (Takes(axis, pixel, size, address, pointSampled, shownLow, shownHigh, false)) {
                cuts.shown.first = pixel;
                break;
            }
        }
        for (int pixel = touched.last - 1; pixel >= cuts.shown.first; --pixel) {
            if (Takes(axis, pixel, size, address, pointSampled, shownLow, shownHigh, false)) {
                cuts.shown.last = pixel + 1;
                break;
            }
        }
    }
    // The longest run of covered pixels that take opaque texels alone: all
    // of them when every texel is opaque.
    if (opaqueLow <= 0 && opaqueHigh >= size) {
        if (!covered.IsEmpty()) {
            cuts.opaque = covered;
        }
    } else if (opaqueLow < opaqueHigh) {
        Span run { covered.first, covered.first };
        for (int pixel = covered.first; pixel < covered.last; ++pixel) {
            if (!Takes(axis, pixel, size, address, pointSampled, opaqueLow, opaqueHigh, true)) {
                run = Span { pixel + 1, pixel + 1 };
                continue;
            }
            run.last = pixel + 1;
            if (run.last - run.first > cuts.opaque.last - cuts.opaque.first) {
                cuts.opaque = run;
            }
        }
    }
    return cuts;
}

// p (x, y, z, 1) times the row-vector matrix.
void Transform(const float* m, const double (&p)[4], double (&out)[4])
{
    for (int column = 0; column < 4; ++column) {
        out[column] = p[0] * m[column] + p[1] * m[4 + column] + p[2] * m[8 + column] + p[3] * m[12 + column];
    }
}

// Pixel centres p + 0.5 between the edges fall on texel centres of the
// axis: the texel coordinate runs one texel a pixel, up or down, drifting
// less than the margin across the picture.
bool AxisOnTexelCentres(double low, double high, double sLow, double sHigh)
{
    const double step = sHigh >= sLow ? 1.0 : -1.0;
    if (!(std::fabs((sHigh - sLow) - step * (high - low)) <= kCentreMargin)) {
        return false;
    }
    // The texel coordinate of the centre of pixel 0, less the half texel
    // of a texel centre: whole when every centre is one.
    const double offset = sLow + step * (0.5 - low) - 0.5;
    return std::fabs(offset - std::round(offset)) <= kCentreMargin;
}

} // namespace

GfxRect GfxRect::Intersect(const GfxRect& o) const
{
    return GfxRect { std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1) };
}

bool GfxRect::Contains(const GfxRect& o) const
{
    return o.IsEmpty() || (o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1);
}

std::vector<GfxRect> Subtract(const GfxRect& outer, const GfxRect& inner)
{
    std::vector<GfxRect> parts;
    Subtract(outer, inner, parts);
    return parts;
}

void Subtract(const GfxRect& outer, const GfxRect& inner, std::vector<GfxRect>& parts)
{
    const GfxRect cut = outer.Intersect(inner);
    if (outer.IsEmpty()) {
        return;
    }
    if (cut.IsEmpty()) {
        parts.push_back(outer);
        return;
    }
    const GfxRect candidates[4] = {
        { outer.x0, outer.y0, outer.x1, cut.y0 }, // below
        { outer.x0, cut.y1, outer.x1, outer.y1 }, // above
        { outer.x0, cut.y0, cut.x0, cut.y1 },     // left
        { cut.x1, cut.y0, outer.x1, cut.y1 },     // right
    };
    for (const GfxRect& part : candidates) {
        if (!part.IsEmpty()) {
            parts.push_back(part);
        }
    }
}

namespace {

// Pictures whose opaque texels' bounds are smaller are not searched for
// a rectangle of opaque texels inside: they would cover too little.
constexpr long long kSearchedOpaqueTexels = 4096;

// The largest rectangle of texels of alpha 255 within `within`, but for
// those of the `found` rectangles: row by row, the opaque texels above each
// one in its column form a histogram whose largest rectangle a stack of
// rising columns finds.
GfxRect LargestOpaqueRectangle(
    const uint8_t* bgra, int width, const GfxRect& within, const GfxRect* found = nullptr, int foundCount = 0)
{
    const int columns = within.x1 - within.x0;
    // Kept from picture to picture: a texture filled again in the middle of
    // play (a country's sky at its hour) then allocates nothing.
    thread_local std::vector<int> heights;
    thread_local std::vector<int> rising;
    heights.assign(static_cast<size_t>(columns) + 1, 0);
    rising.resize(heights.size());
    // Through plain pointers: this runs for every texel of every large
    // picture a texture is filled with.
    int* const height = heights.data();
    int* const stack = rising.data();
    GfxRect best;
    int bestArea = 0;
    for (int y = within.y0; y < within.y1; ++y) {
        const uint8_t* row = bgra + (static_cast<size_t>(y) * width + within.x0) * 4 + 3;
        for (int c = 0; c < columns; ++c) {
            height[c] = row[static_cast<size_t>(c) * 4] == 0xff ? height[c] + 1 : 0;
        }
        for (int k = 0; k < foundCount; ++k) {
            const GfxRect& taken = found[k];
            if (y >= taken.y0 && y < taken.y1) {
                const int first = std::max(taken.x0, within.x0) - within.x0;
                const int last = std::min(taken.x1, within.x1) - within.x0;
                for (int c = first; c < last; ++c) {
                    height[c] = 0;
                }
            }
        }
        // The column past the end, of height 0, ends every rectangle.
        int top = 0;
        for (int c = 0; c <= columns; ++c) {
            while (top > 0 && height[stack[top - 1]] >= height[c]) {
                const int h = height[stack[--top]];
                const int left = top == 0 ? 0 : stack[top - 1] + 1;
                if (h * (c - left) > bestArea) {
                    bestArea = h * (c - left);
                    best = GfxRect { within.x0 + left, y + 1 - h, within.x0 + c, y + 1 };
                }
            }
            stack[top++] = c;
        }
    }
    return best;
}

// Textures smaller than this on either side are drawn whole or by their
// single rectangles: their cells would spare too little.
constexpr int kLeastCelledSide = 2 * kCellTexels;

// Each cell of the texture classed by the alphas of its texels and its ring,
// which takes the texels across the texture's edge both as clamped (the
// edge's own) and as wrapped (the far edge's), so that one class holds for
// either addressing: first the least and most alpha of each row's stretch
// of every column of cells, then of the rows of each cell.
void MeasureCells(const uint8_t* bgra, int width, int height, TexelCoverage& coverage)
{
    const int columns = (width + kCellTexels - 1) / kCellTexels;
    const int rows = (height + kCellTexels - 1) / kCellTexels;
    std::vector<uint8_t> least(static_cast<size_t>(columns) * height);
    std::vector<uint8_t> most(least.size());
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = bgra + static_cast<size_t>(y) * width * 4 + 3;
        uint8_t* rowLeast = &least[static_cast<size_t>(y) * columns];
        uint8_t* rowMost = &most[static_cast<size_t>(y) * columns];
        for (int c = 0; c < columns; ++c) {
            const int first = c * kCellTexels;
            const int end = std::min(width, first + kCellTexels);
            uint8_t low = 0xff;
            uint8_t high = 0;
            // Through a plain pointer: this runs for every texel of every
            // large picture a texture is filled with.
            for (const uint8_t* a = row + static_cast<size_t>(first) * 4; a < row + static_cast<size_t>(end) * 4;
                 a += 4) {
                low = std::min(low, *a);
                high = std::max(high, *a);
            }
            for (int k = 1; k <= kCellRing; ++k) {
                for (const int x : { first - k, end - 1 + k }) {
                    const uint8_t a = row[static_cast<size_t>(Address(x, width, GfxAddress::Wrap)) * 4];
                    low = std::min(low, a);
                    high = std::max(high, a);
                }
            }
            rowLeast[c] = low;
            rowMost[c] = high;
        }
    }
    coverage.cellColumns = columns;
    coverage.cellRows = rows;
    coverage.cells.assign(static_cast<size_t>(columns) * rows, CellShows::Part);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            uint8_t low = 0xff;
            uint8_t high = 0;
            const int first = r * kCellTexels;
            const int end = std::min(height, first + kCellTexels);
            for (int y = first - kCellRing; y < end + kCellRing; ++y) {
                const size_t at = static_cast<size_t>(Address(y, height, GfxAddress::Wrap)) * columns + c;
                low = std::min(low, least[at]);
                high = std::max(high, most[at]);
            }
            CellShows& cell = coverage.cells[static_cast<size_t>(r) * columns + c];
            cell = high == 0 ? CellShows::Nothing : low == 0xff ? CellShows::Opaque : CellShows::Part;
        }
    }
}

} // namespace

TexelCoverage MeasureTexels(const uint8_t* bgra, int width, int height, bool hasAlpha)
{
    TexelCoverage coverage;
    coverage.width = std::max(width, 0);
    coverage.height = std::max(height, 0);
    const GfxRect all { 0, 0, coverage.width, coverage.height };
    coverage.shown = all;
    if (!hasAlpha) {
        coverage.opaque = all;
        return coverage;
    }
    if (bgra == nullptr || all.IsEmpty()) {
        return coverage;
    }
    auto alpha = [bgra, width](int x, int y) { return bgra[(static_cast<size_t>(y) * width + x) * 4 + 3]; };
    GfxRect shown { width, height, 0, 0 };
    GfxRect full { width, height, 0, 0 };
    for (int y = 0; y < height; ++y) {
        const uint8_t* a = bgra + static_cast<size_t>(y) * width * 4 + 3;
        for (int x = 0; x < width; ++x, a += 4) {
            if (*a != 0) {
                shown.x0 = std::min(shown.x0, x);
                shown.y0 = std::min(shown.y0, y);
                shown.x1 = std::max(shown.x1, x + 1);
                shown.y1 = std::max(shown.y1, y + 1);
                if (*a == 0xff) {
                    full.x0 = std::min(full.x0, x);
                    full.y0 = std::min(full.y0, y);
                    full.x1 = std::max(full.x1, x + 1);
                    full.y1 = std::max(full.y1, y + 1);
                }
            }
        }
    }
    coverage.shown = shown.IsEmpty() ? GfxRect() : shown;
    if (width >= kLeastCelledSide && height >= kLeastCelledSide && !shown.IsEmpty()) {
        MeasureCells(bgra, width, height, coverage);
    }
    // The opaque texels' bounds count when nothing inside them is see-through.
    bool holed = false;
    for (int y = full.y0; y < full.y1 && !holed; ++y) {
        for (int x = full.x0; x < full.x1 && !holed; ++x) {
            holed = alpha(x, y) != 0xff;
        }
    }
    if (!holed) {
        coverage.opaque = full.IsEmpty() ? GfxRect() : full;
        return coverage;
    }
    // A large picture with a window or soft notches in it (a panel round a
    // picture, a frame) still covers much: the largest rectangle of its
    // opaque texels.
    if (full.Area() >= kSearchedOpaqueTexels) {
        coverage.opaque = LargestOpaqueRectangle(bgra, width, full);
        // Its other opaque parts, as long as each found covers as much as a
        // picture worth searching.
        GfxRect found[1 + TexelCoverage::kMostOpaqueParts] = { coverage.opaque };
        int count = coverage.opaque.IsEmpty() ? 0 : 1;
        while (count > 0 && count <= TexelCoverage::kMostOpaqueParts) {
            const GfxRect next = LargestOpaqueRectangle(bgra, width, full, found, count);
            if (next.Area() < kSearchedOpaqueTexels) {
                break;
            }
            found[count++] = next;
            coverage.moreOpaque[coverage.moreOpaqueCount++] = next;
        }
    }
    return coverage;
}

namespace {

// The four vertices on the window (pixels, y from the bottom) and their
// texel coordinates; false when any lies outside the depth range or they
// are not all at one depth from the eye (their texels would then not run
// linearly across the window).
bool OnWindow(const GfxVertex (&v)[4], const float* world, const float* projection, const float* texture,
    int viewportX, int viewportY, int viewportWidth, int viewportHeight, double (&windowX)[4],
    double (&windowY)[4], double (&s)[4], double (&t)[4])
{
    double w = 0;
    for (int k = 0; k < 4; ++k) {
        const double p[4] = { v[k].x, v[k].y, v[k].z, 1.0 };
        double inWorld[4];
        double clip[4];
        Transform(world, p, inWorld);
        Transform(projection, inWorld, clip);
        // Nearer than the near plane or beyond the far one (depth runs 0..1
        // in the device's clip space), the driver clips it away.
        if (!(clip[3] > 0.0) || (k > 0 && clip[3] != w) || clip[2] < 0.0 || clip[2] > clip[3]) {
            return false;
        }
        w = clip[3];
        windowX[k] = viewportX + (clip[0] / w + 1.0) * 0.5 * viewportWidth;
        windowY[k] = viewportY + (clip[1] / w + 1.0) * 0.5 * viewportHeight;
        const double u = v[k].u;
        const double vv = v[k].v;
        s[k] = texture != nullptr ? texture[0] * u + texture[4] * vv + texture[8] : u;
        t[k] = texture != nullptr ? texture[1] * u + texture[5] * vv + texture[9] : vv;
    }
    return true;
}

} // namespace

bool FindUprightPicture(const GfxVertex (&v)[4], const float* world, const float* projection,
    const float* texture, int viewportX, int viewportY, int viewportWidth, int viewportHeight, int width,
    int height, UprightPicture& picture)
{
    // Lower-left, lower-right, upper-left, upper-right, as the device's
    // rectangles are laid out.
    if (!(v[0].x == v[2].x && v[1].x == v[3].x && v[0].y == v[1].y && v[2].y == v[3].y && v[0].z == v[1].z
            && v[0].z == v[2].z && v[0].z == v[3].z)) {
        return false;
    }
    double windowX[4];
    double windowY[4];
    double s[4];
    double t[4];
    if (!OnWindow(v, world, projection, texture, viewportX, viewportY, viewportWidth, viewportHeight, windowX,
            windowY, s, t)) {
        return false;
    }
    // Upright on the window, s changing only across and t only up.
    if (!(windowX[0] == windowX[2] && windowX[1] == windowX[3] && windowY[0] == windowY[1]
            && windowY[2] == windowY[3] && s[0] == s[2] && s[1] == s[3] && t[0] == t[1] && t[2] == t[3])
        || windowX[0] == windowX[1] || windowY[0] == windowY[2]) {
        return false;
    }
    picture.left = windowX[0];
    picture.right = windowX[1];
    picture.sLeft = s[0] * width;
    picture.sRight = s[1] * width;
    if (picture.left > picture.right) {
        std::swap(picture.left, picture.right);
        std::swap(picture.sLeft, picture.sRight);
    }
    picture.bottom = windowY[0];
    picture.top = windowY[2];
    picture.tBottom = t[0] * height;
    picture.tTop = t[2] * height;
    if (picture.bottom > picture.top) {
        std::swap(picture.bottom, picture.top);
        std::swap(picture.tBottom, picture.tTop);
    }
    return true;
}

bool FindLevelQuad(const GfxVertex (&v)[4], const float* world, const float* projection, const float* texture,
    int viewportX, int viewportY, int viewportWidth, int viewportHeight, int width, int height, LevelQuad& quad)
{
    if (!(v[0].y == v[1].y && v[2].y == v[3].y && v[0].z == v[1].z && v[2].z == v[3].z)) {
        return false;
    }
    double s[4];
    double t[4];
    if (!OnWindow(v, world, projection, texture, viewportX, viewportY, viewportWidth, viewportHeight, quad.x,
            quad.y, s, t)) {
        return false;
    }
    // Level edges apart, both running the same way: the strip's two
    // triangles then make the convex quad between them.
    const double lower = quad.x[1] - quad.x[0];
    const double upper = quad.x[3] - quad.x[2];
    if (!(quad.y[0] == quad.y[1] && quad.y[2] == quad.y[3] && quad.y[0] != quad.y[2])
        || !((lower > 0 && upper > 0) || (lower < 0 && upper < 0))) {
        return false;
    }
    for (int k = 0; k < 4; ++k) {
        quad.s[k] = s[k] * width;
        quad.t[k] = t[k] * height;
    }
    return true;
}

namespace {

// A value that runs linearly over a triangle of the window, as the driver
// interpolates it: at (x, y) it is a + bx * (x - x0) + by * (y - y0).
struct Linear {
    double x0 = 0;
    double y0 = 0;
    double a = 0;
    double bx = 0;
    double by = 0;
    double At(double x, double y) const { return a + bx * (x - x0) + by * (y - y0); }
};

// The value of the triangle's corners i, j and k; false for a triangle with
// no area.
bool LinearOver(const LevelQuad& quad, const double (&value)[4], int i, int j, int k, Linear& linear)
{
    const double ax = quad.x[j] - quad.x[i];
    const double ay = quad.y[j] - quad.y[i];
    const double bx = quad.x[k] - quad.x[i];
    const double by = quad.y[k] - quad.y[i];
    const double det = ax * by - bx * ay;
    if (!(std::fabs(det) > 1e-9)) {
        return false;
    }
    const double dj = value[j] - value[i];
    const double dk = value[k] - value[i];
    linear = Linear { quad.x[i], quad.y[i], value[i], (dj * by - dk * ay) / det, (dk * ax - dj * bx) / det };
    return true;
}

// Whether every texel a filter may take for samples from `low` to `high`
// lies, addressed, in [opaqueLow, opaqueHigh).
bool TakesOnlyTexelsIn(
    double low, double high, int size, GfxAddress address, bool pointSampled, int opaqueLow, int opaqueHigh)
{
    if (opaqueLow <= 0 && opaqueHigh >= size) {
        return true;
    }
    long long first = 0;
    long long last = 0;
    FootprintOfSamples(low, high, pointSampled, first, last);
    return last - first < size && TexelsIn(first, last, size, address, opaqueLow, opaqueHigh, true);
}

} // namespace

GfxRect OpaquePixelsOfLevelQuad(const LevelQuad& quad, const TexelCoverage& coverage, GfxAddress address,
    const GfxRect& clip, bool pointSampled)
{
    if (coverage.width <= 0 || coverage.height <= 0 || coverage.opaque.IsEmpty()) {
        return GfxRect();
    }
    // The largest upright rectangle inside: between the level edges, and
    // between the inner ends of the slanting sides.
    const double left = std::max(std::min(quad.x[0], quad.x[1]), std::min(quad.x[2], quad.x[3]));
    const double right = std::min(std::max(quad.x[0], quad.x[1]), std::max(quad.x[2], quad.x[3]));
    const double bottom = std::min(quad.y[0], quad.y[2]);
    const double top = std::max(quad.y[0], quad.y[2]);
    const Span across = PixelsBetween(Axis { left, right, 0, 0 }, -kPixelMargin, clip.x0, clip.x1);
    const Span up = PixelsBetween(Axis { bottom, top, 0, 0 }, -kPixelMargin, clip.y0, clip.y1);
    if (across.IsEmpty() || up.IsEmpty()) {
        return GfxRect();
    }
    // The strip's triangles: the lower-left, lower-right and upper-left
    // corners, and the upper-left, lower-right and upper-right ones, on
    // either side of the diagonal from the lower-right corner to the
    // upper-left one.
    Linear s[2];
    Linear t[2];
    if (!LinearOver(quad, quad.s, 0, 1, 2, s[0]) || !LinearOver(quad, quad.s, 2, 1, 3, s[1])
        || !LinearOver(quad, quad.t, 0, 1, 2, t[0]) || !LinearOver(quad, quad.t, 2, 1, 3, t[1])) {
        return GfxRect();
    }
    // Pixels taken off each side, across and up, until the samples take
    // opaque texels alone: a sheet's paper ends at its sides, where a filter
    // also takes the texels beyond.
    constexpr int kShrinks[][2] = { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 }, { 2, 0 }, { 2, 2 }, { 3, 3 } };
    for (const auto& shrink : kShrinks) {
        const GfxRect rect { across.first + shrink[0], up.first + shrink[1], across.last - shrink[0],
            up.last - shrink[1] };
        if (rect.IsEmpty()) {
            break;
        }
        // The samples of each triangle lie in the rectangle of pixel
        // centres on its side of the diagonal: between the values at the
        // corners there and where the diagonal crosses the rectangle.
        const double xs[4] = { rect.x0 + 0.5, rect.x1 - 0.5, rect.x1 - 0.5, rect.x0 + 0.5 };
        const double ys[4] = { rect.y0 + 0.5, rect.y0 + 0.5, rect.y1 - 0.5, rect.y1 - 0.5 };
        const auto side = [&quad](double x, double y) {
            return (quad.x[2] - quad.x[1]) * (y - quad.y[1]) - (quad.y[2] - quad.y[1]) * (x - quad.x[1]);
        };
        const double sides[2] = { side(quad.x[0], quad.y[0]), side(quad.x[3], quad.y[3]) };
        double sLow = HUGE_VAL;
        double sHigh = -HUGE_VAL;
        double tLow = HUGE_VAL;
        double tHigh = -HUGE_VAL;
        const auto take = [&](int k, double x, double y) {
            sLow = std::min(sLow, s[k].At(x, y));
            sHigh = std::max(sHigh, s[k].At(x, y));
            tLow = std::min(tLow, t[k].At(x, y));
            tHigh = std::max(tHigh, t[k].At(x, y));
        };
        for (int c = 0; c < 4; ++c) {
            const double here = side(xs[c], ys[c]);
            for (int k = 0; k < 2; ++k) {
                if (here * sides[k] >= 0) {
                    take(k, xs[c], ys[c]);
                }
            }
            const int n = (c + 1) % 4;
            const double next = side(xs[n], ys[n]);
            if ((here < 0 && next > 0) || (here > 0 && next < 0)) {
                const double f = here / (here - next);
                const double x = xs[c] + (xs[n] - xs[c]) * f;
                const double y = ys[c] + (ys[n] - ys[c]) * f;
                take(0, x, y);
                take(1, x, y);
            }
        }
        if (TakesOnlyTexelsIn(sLow, sHigh, coverage.width, address, pointSampled, coverage.opaque.x0,
                coverage.opaque.x1)
            && TakesOnlyTexelsIn(tLow, tHigh, coverage.height, address, pointSampled, coverage.opaque.y0,
                coverage.opaque.y1)) {
            return rect;
        }
    }
    return GfxRect();
}

bool SamplesTexelCentres(const UprightPicture& picture)
{
    return AxisOnTexelCentres(picture.left, picture.right, picture.sLeft, picture.sRight)
        && AxisOnTexelCentres(picture.bottom, picture.top, picture.tBottom, picture.tTop);
}

PictureCuts CutPicture(const UprightPicture& picture, const TexelCoverage& coverage, GfxAddress address,
    const GfxRect& clip, bool hidesTransparent, bool pointSampled)
{
    const AxisCuts across = CutAxis(Axis { picture.left, picture.right, picture.sLeft, picture.sRight },
        coverage.width, coverage.shown.x0, coverage.shown.x1, coverage.opaque.x0, coverage.opaque.x1, address,
        pointSampled, clip.x0, clip.x1, hidesTransparent);
    const AxisCuts up = CutAxis(Axis { picture.bottom, picture.top, picture.tBottom, picture.tTop },
        coverage.height, coverage.shown.y0, coverage.shown.y1, coverage.opaque.y0, coverage.opaque.y1, address,
        pointSampled, clip.y0, clip.y1, hidesTransparent);
    PictureCuts cuts;
    cuts.shown = GfxRect { across.shown.first, up.shown.first, across.shown.last, up.shown.last };
    cuts.opaque = GfxRect { across.opaque.first, up.opaque.first, across.opaque.last, up.opaque.last };
    if (cuts.shown.IsEmpty()) {
        cuts.shown = GfxRect();
    }
    if (cuts.opaque.IsEmpty()) {
        cuts.opaque = GfxRect();
    }
    return cuts;
}

namespace {

// The most texels a pixel may step over for the ring to hold a sample
// placed off by the driver's rounding of pixel edges.
constexpr double kMostTexelsPerPixel = 16.0;
// Spans of cells along an axis a picture usually has at most.
constexpr size_t kReservedSpans = 512;

// Pixels [first, last) of one axis whose samples fall in one cell, and
// whether every one of them lies wholly inside the picture.
struct CellSpan {
    int first = 0;
    int last = 0;
    int cell = 0;
    bool covered = false;
};

// The touched pixels of an axis in runs of one cell each (samples beyond
// the texture take the cells of the texels the addressing takes), split
// where the covered pixels begin and end.
void SpansOfCells(const Axis& axis, int size, int cells, GfxAddress address, const Span& touched,
    const Span& covered, std::vector<CellSpan>& spans)
{
    spans.clear();
    const double scale = (axis.sHigh - axis.sLow) / (axis.high - axis.low);
    for (int pixel = touched.first; pixel < touched.last; ++pixel) {
        const double s = axis.sLow + scale * (pixel + 0.5 - axis.low);
        const int texel = Address(static_cast<long long>(std::floor(s)), size, address);
        const int cell = std::min(cells - 1, texel / kCellTexels);
        const bool inside = pixel >= covered.first && pixel < covered.last;
        if (!spans.empty() && spans.back().cell == cell && spans.back().covered == inside) {
            spans.back().last = pixel + 1;
        } else {
            spans.push_back(CellSpan { pixel, pixel + 1, cell, inside });
        }
    }
}

enum class PixelsKind : uint8_t { Unchanged, Opaque, Rest };

// A rectangle of the row of cells just made, which the next row may join.
struct OpenRect {
    std::vector<GfxRect>* list = nullptr;
    size_t index = 0;
};

} // namespace

bool CutPictureInCells(const UprightPicture& picture, const TexelCoverage& coverage, GfxAddress address,
    const GfxRect& clip, bool hidesTransparent, bool mayWriteOpaque, std::vector<GfxRect>& opaque,
    std::vector<GfxRect>& rest)
{
    opaque.clear();
    rest.clear();
    const Axis across { picture.left, picture.right, picture.sLeft, picture.sRight };
    const Axis up { picture.bottom, picture.top, picture.tBottom, picture.tTop };
    if (coverage.cells.empty() || !(across.high > across.low) || !(up.high > up.low)
        || !(std::fabs(across.sHigh - across.sLow) <= kMostTexelsPerPixel * (across.high - across.low))
        || !(std::fabs(up.sHigh - up.sLow) <= kMostTexelsPerPixel * (up.high - up.low))) {
        return false;
    }
    // Kept from picture to picture: the device cuts pictures every frame;
    // room for any picture at once, so that only the first grows them.
    thread_local std::vector<CellSpan> columns;
    thread_local std::vector<CellSpan> rows;
    thread_local std::vector<OpenRect> below;
    thread_local std::vector<OpenRect> here;
    for (std::vector<CellSpan>* spans : { &columns, &rows }) {
        spans->reserve(kReservedSpans);
    }
    for (std::vector<OpenRect>* open : { &below, &here }) {
        open->reserve(kReservedSpans);
    }
    SpansOfCells(across, coverage.width, coverage.cellColumns, address,
        PixelsBetween(across, kPixelMargin, clip.x0, clip.x1), PixelsBetween(across, -kPixelMargin, clip.x0, clip.x1),
        columns);
    SpansOfCells(up, coverage.height, coverage.cellRows, address, PixelsBetween(up, kPixelMargin, clip.y0, clip.y1),
        PixelsBetween(up, -kPixelMargin, clip.y0, clip.y1), rows);
    auto kindOf = [&](const CellSpan& row, const CellSpan& column) {
        const CellShows shows = coverage.cells[static_cast<size_t>(row.cell) * coverage.cellColumns + column.cell];
        if (shows == CellShows::Nothing && hidesTransparent) {
            return PixelsKind::Unchanged;
        }
        const bool covered = row.covered && column.covered;
        return shows == CellShows::Opaque && mayWriteOpaque && covered ? PixelsKind::Opaque : PixelsKind::Rest;
    };
    below.clear();
    // Each row of cells in stretches of one kind, each stretch joined to
    // the rectangle of the row below when it has the same ends and kind.
    for (const CellSpan& row : rows) {
        here.clear();
        for (size_t start = 0, end = 0; start < columns.size(); start = end) {
            const PixelsKind kind = kindOf(row, columns[start]);
            for (end = start + 1; end < columns.size() && kindOf(row, columns[end]) == kind; ++end) {
            }
            if (kind == PixelsKind::Unchanged) {
                continue;
            }
            std::vector<GfxRect>& into = kind == PixelsKind::Opaque ? opaque : rest;
            const int x0 = columns[start].first;
            const int x1 = columns[end - 1].last;
            const auto joins = std::find_if(below.begin(), below.end(), [&](const OpenRect& open) {
                const GfxRect& rect = (*open.list)[open.index];
                return open.list == &into && rect.x0 == x0 && rect.x1 == x1 && rect.y1 == row.first;
            });
            if (joins != below.end()) {
                (*joins->list)[joins->index].y1 = row.last;
                here.push_back(*joins);
            } else {
                into.push_back(GfxRect { x0, row.first, x1, row.last });
                here.push_back(OpenRect { &into, into.size() - 1 });
            }
        }
        below.swap(here);
    }
    return true;
}

long long AreaOf(const std::vector<GfxRect>& rects)
{
    long long area = 0;
    for (const GfxRect& rect : rects) {
        area += rect.Area();
    }
    return area;
}

} // namespace Platform
