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
// and the two of a linear one, with the margin.
void Footprint(const Axis& axis, int pixel, long long& first, long long& last)
{
    const double s = axis.sLow + (axis.sHigh - axis.sLow) * (pixel + 0.5 - axis.low) / (axis.high - axis.low);
    first = static_cast<long long>(std::floor(s - 0.5 - kTexelMargin));
    last = static_cast<long long>(std::floor(s + 0.5 + kTexelMargin));
}

// Whether the pixel's texels lie all inside (every) or partly inside (any)
// the texels [low, high).
bool Takes(const Axis& axis, int pixel, int size, GfxAddress address, int low, int high, bool every)
{
    long long first = 0;
    long long last = 0;
    Footprint(axis, pixel, first, last);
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

struct AxisCuts {
    Span shown;
    Span opaque;
};

AxisCuts CutAxis(const Axis& axis, int size, int shownLow, int shownHigh, int opaqueLow, int opaqueHigh,
    GfxAddress address, int clipFirst, int clipLast, bool hidesTransparent)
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
            if (Takes(axis, pixel, size, address, shownLow, shownHigh, false)) {
                cuts.shown.first = pixel;
                break;
            }
        }
        for (int pixel = touched.last - 1; pixel >= cuts.shown.first; --pixel) {
            if (Takes(axis, pixel, size, address, shownLow, shownHigh, false)) {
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
            if (!Takes(axis, pixel, size, address, opaqueLow, opaqueHigh, true)) {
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

// The largest rectangle of texels of alpha 255 within `within`: row by
// row, the opaque texels above each one in its column form a histogram
// whose largest rectangle a stack of rising columns finds.
GfxRect LargestOpaqueRectangle(const uint8_t* bgra, int width, const GfxRect& within)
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
    }
    return coverage;
}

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

bool SamplesTexelCentres(const UprightPicture& picture)
{
    return AxisOnTexelCentres(picture.left, picture.right, picture.sLeft, picture.sRight)
        && AxisOnTexelCentres(picture.bottom, picture.top, picture.tBottom, picture.tTop);
}

PictureCuts CutPicture(const UprightPicture& picture, const TexelCoverage& coverage, GfxAddress address,
    const GfxRect& clip, bool hidesTransparent)
{
    const AxisCuts across = CutAxis(Axis { picture.left, picture.right, picture.sLeft, picture.sRight },
        coverage.width, coverage.shown.x0, coverage.shown.x1, coverage.opaque.x0, coverage.opaque.x1, address,
        clip.x0, clip.x1, hidesTransparent);
    const AxisCuts up = CutAxis(Axis { picture.bottom, picture.top, picture.tBottom, picture.tTop },
        coverage.height, coverage.shown.y0, coverage.shown.y1, coverage.opaque.y0, coverage.opaque.y1, address,
        clip.y0, clip.y1, hidesTransparent);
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

} // namespace Platform
