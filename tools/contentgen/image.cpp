/*
 * Implements the colour helpers, the 8-bit picture, the float canvas, the distance shapes, the
 * noise and the random generator. Canvas::Draw samples each pixel centre inside the bounds and
 * turns the shape's distance into a coverage. Blend then composites the paint's colour source-over
 * onto the bytes read back through Get and writes them with Store, so each drawn layer rounds to 8
 * bits. Fill overwrites pixels instead of blending. Noise hashes integer lattice points with a
 * seed, so its values depend only on its arguments.
 */
#include "tools/contentgen/image.h"

#include "tools/contentgen/repeatable_math.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ContentGen {

Rgba Rgb(int r, int g, int b)
{
    // Dividing by 255 maps the channel ends exactly: 0 to 0.0 and 255 to 1.0.
    return Rgba { r / 255.0f, g / 255.0f, b / 255.0f, 1.0f };
}

Rgba WithAlpha(Rgba c, float a)
{
    c.a = a;
    return c;
}

float Clamp01(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

Rgba Mix(Rgba from, Rgba to, float t)
{
    // Clamping t keeps the result between the two colours; t = 1.5 gives `to`.
    t = Clamp01(t);
    return Rgba { from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
        from.a + (to.a - from.a) * t };
}

Rgba Shade(Rgba c, float k)
{
    // Each channel is clamped on its own, so 0.9 scaled by 1.2 stores 1.0 while the other channels
    // still scale.
    return Rgba { Clamp01(c.r * k), Clamp01(c.g * k), Clamp01(c.b * k), c.a };
}

Rgba Grey(Rgba c)
{
    // The three weights sum to 1, so white stays white and black stays black.
    const float y = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return Rgba { y, y, y, c.a };
}

Image::Image(int w, int h)
    : width(w)
    , height(h)
    , pixels(static_cast<size_t>(w) * h * 4, 0)
{
}

bool Image::IsOpaque() const
{
    // Starting at index 3 and stepping by 4 visits only the alpha bytes; a picture with no pixels
    // counts as opaque.
    for (size_t i = 3; i < pixels.size(); i += 4) {
        if (pixels[i] != 255) {
            return false;
        }
    }
    return true;
}

Image Image::MirroredHorizontally() const
{
    Image out(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Destination column x takes source column width - 1 - x; with width 80, column 0 gets
            // column 79.
            std::copy_n(At(width - 1 - x, y), 4, out.At(x, y));
        }
    }
    return out;
}

Image Image::Cropped(int x0, int y0, int w, int h) const
{
    Image out(w, h);
    for (int y = 0; y < h; ++y) {
        // Rows are contiguous, so each row of w pixels is one copy; At does no bounds check, so
        // the rectangle must lie inside the picture.
        std::copy_n(At(x0, y0 + y), static_cast<size_t>(w) * 4, out.At(0, y));
    }
    return out;
}

namespace {

uint8_t ToByte(float v)
{
    // lround rounds to nearest: 0.5 gives 127.5, stored as 128.
    return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

void Store(uint8_t* p, Rgba c)
{
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

} // namespace

Canvas::Canvas(int width, int height)
    : m_image(width, height)
{
}

void Canvas::Fill(const Paint& paint)
{
    for (int y = 0; y < m_image.height; ++y) {
        for (int x = 0; x < m_image.width; ++x) {
            Store(m_image.At(x, y), paint(x + 0.5f, y + 0.5f));
        }
    }
}

void Canvas::Blend(int x, int y, Rgba c, float coverage)
{
    if (x < 0 || y < 0 || x >= m_image.width || y >= m_image.height) {
        return;
    }
    // The effective alpha is the colour's alpha times the coverage; when it is zero the pixel is
    // left untouched, which also keeps `out` below from being zero.
    const float a = Clamp01(c.a * coverage);
    if (a <= 0.0f) {
        return;
    }
    const Rgba d = Get(x, y);
    // Straight-alpha source-over: the destination counts with its alpha times what the source lets
    // through, colours are weighted by these and divided by the total alpha. Example: a = 0.5 over
    // an opaque pixel gives under = 0.5 and out = 1, an even mix.
    const float under = d.a * (1.0f - a);
    const float out = a + under;
    Store(m_image.At(x, y),
        Rgba { (c.r * a + d.r * under) / out, (c.g * a + d.g * under) / out, (c.b * a + d.b * under) / out,
            out });
}

void Canvas::Draw(const Shape& shape, const Paint& paint, Box bounds)
{
    // Bounds are floored and ceiled outward so partly covered edge pixels are visited, then
    // clipped to the canvas.
    const int x0 = std::max(0, static_cast<int>(std::floor(bounds.x0)));
    const int y0 = std::max(0, static_cast<int>(std::floor(bounds.y0)));
    const int x1 = std::min(m_image.width, static_cast<int>(std::ceil(bounds.x1)));
    const int y1 = std::min(m_image.height, static_cast<int>(std::ceil(bounds.y1)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float px = x + 0.5f;
            const float py = y + 0.5f;
            // A centre on the edge gets coverage 0.5, one half a pixel inside gets 1 and one half
            // a pixel outside gets 0, a one-pixel ramp.
            const float coverage = Clamp01(0.5f - shape(px, py));
            if (coverage > 0.0f) {
                Blend(x, y, paint(px, py), coverage);
            }
        }
    }
}

void Canvas::Draw(const Shape& shape, const Paint& paint)
{
    Draw(shape, paint,
        Box { 0.0f, 0.0f, static_cast<float>(m_image.width), static_cast<float>(m_image.height) });
}

void Canvas::Draw(const Shape& shape, Rgba colour, Box bounds)
{
    Draw(
        shape, [colour](float, float) { return colour; }, bounds);
}

Rgba Canvas::Get(int x, int y) const
{
    const uint8_t* p = m_image.At(x, y);
    return Rgba { p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f };
}

Image Canvas::TakeImage(Rgba matte)
{
    Image out = std::move(m_image);
    // The moved-from member is reset to an empty picture, so the canvas has size 0 afterwards.
    m_image = Image();
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            uint8_t* p = out.At(x, y);
            // Only alpha exactly 0 takes the matte; partly transparent pixels keep their painted
            // colour.
            if (p[3] == 0) {
                Store(p, WithAlpha(matte, 0.0f));
            }
        }
    }
    return out;
}

Shape Circle(float cx, float cy, float radius)
{
    return [=](float x, float y) { return Hypot(x - cx, y - cy) - radius; };
}

Shape RoundedRect(float x0, float y0, float x1, float y1, float radius)
{
    // The half extents shrink by the radius; q is how far the point lies beyond that inner box on
    // each axis. Example: box 0..10, radius 2, point (5, 5): hx = 3, qx = qy = -3, outside 0, so
    // -3 - 2 = -5, five pixels inside.
    const float cx = (x0 + x1) * 0.5f;
    const float cy = (y0 + y1) * 0.5f;
    const float hx = (x1 - x0) * 0.5f - radius;
    const float hy = (y1 - y0) * 0.5f - radius;
    return [=](float x, float y) {
        const float qx = std::fabs(x - cx) - hx;
        const float qy = std::fabs(y - cy) - hy;
        const float outside = Hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

Shape Capsule(float ax, float ay, float bx, float by, float radius)
{
    return [=](float x, float y) {
        const float ex = bx - ax;
        const float ey = by - ay;
        const float wx = x - ax;
        const float wy = y - ay;
        // t projects the point onto the segment, clamped to its ends, so the distance is to the
        // nearest point of the segment.
        const float t = Clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
        return Hypot(wx - ex * t, wy - ey * t) - radius;
    };
}

Shape Polygon(std::vector<Point2> points)
{
    return [pts = std::move(points)](float x, float y) {
        const size_t n = pts.size();
        // The loop pairs each vertex i with the one before it, j starting at the last vertex, so
        // the closing edge is included.
        float best = (x - pts[0].x) * (x - pts[0].x) + (y - pts[0].y) * (y - pts[0].y);
        bool inside = false;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const float ex = pts[j].x - pts[i].x;
            const float ey = pts[j].y - pts[i].y;
            const float wx = x - pts[i].x;
            const float wy = y - pts[i].y;
            const float t = Clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
            const float dx = wx - ex * t;
            const float dy = wy - ey * t;
            best = std::min(best, dx * dx + dy * dy);
            // Crossing test of a ray towards +x.
            const bool c1 = y >= pts[i].y;
            const bool c2 = y < pts[j].y;
            const bool c3 = ex * wy > ey * wx;
            // Each edge straddling the point's row with its crossing on the point's +x side flips
            // the parity; an odd count means inside.
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) {
                inside = !inside;
            }
        }
        // Squared distances are compared and the single square root is taken at the end.
        const float d = std::sqrt(best);
        return inside ? -d : d;
    };
}

Shape Grow(Shape shape, float by)
{
    // Subtracting moves the zero contour outward by `by`; a negative value shrinks the shape.
    return [s = std::move(shape), by](float x, float y) { return s(x, y) - by; };
}

Shape Scaled(Shape shape, float scale, float x, float y)
{
    // The point is mapped back into the original shape's space and the distance scaled up again so
    // it stays in output pixels; with scale 2 at (10, 10), point (30, 30) samples the original at
    // (10, 10).
    return [s = std::move(shape), scale, x, y](float px, float py) { return scale * s((px - x) / scale, (py - y) / scale); };
}

Shape Union(Shape a, Shape b)
{
    // The smaller distance marks a point inside either shape; Subtract keeps `from` only where the
    // point is outside `cut`.
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Shape Subtract(Shape from, Shape cut)
{
    return
        [f = std::move(from), c = std::move(cut)](float x, float y) { return std::max(f(x, y), -c(x, y)); };
}

Box BoundsOf(const std::vector<Point2>& points, float margin)
{
    // Reads points[0], so the list needs at least one point.
    Box b { points[0].x, points[0].y, points[0].x, points[0].y };
    for (const Point2& p : points) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return Box { b.x0 - margin, b.y0 - margin, b.x1 + margin, b.y1 + margin };
}

namespace {

uint32_t Hash(int32_t x, int32_t y, uint32_t seed)
{
    // Unsigned arithmetic wraps, so negative coordinates hash like any others.
    uint32_t h = seed * 0x9E3779B1u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float Lattice(int32_t x, int32_t y, uint32_t seed)
{
    // The top 24 bits times 2^-24 give a value in [0, 1).
    return (Hash(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

} // namespace

float ValueNoise(float x, float y, uint32_t seed)
{
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    // Flooring before the cast sends negative coordinates to the lower lattice point: -0.3 gives
    // -1, not 0.
    const int32_t ix = static_cast<int32_t>(fx);
    const int32_t iy = static_cast<int32_t>(fy);
    float tx = x - fx;
    float ty = y - fy;
    // The smoothstep 3t² - 2t³ has zero slope at lattice points, so neighbouring cells join
    // without creases.
    tx = tx * tx * (3.0f - 2.0f * tx);
    ty = ty * ty * (3.0f - 2.0f * ty);
    const float a = Lattice(ix, iy, seed);
    const float b = Lattice(ix + 1, iy, seed);
    const float c = Lattice(ix, iy + 1, seed);
    const float d = Lattice(ix + 1, iy + 1, seed);
    const float top = a + (b - a) * tx;
    const float bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float FractalNoise(float x, float y, int octaves, uint32_t seed)
{
    float sum = 0.0f;
    float weight = 0.5f;
    float total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        // Each octave gets its own seed, a 2.03 times finer scale and half the weight; dividing by
        // the total weight keeps the sum in 0..1. Three octaves weigh 0.5, 0.25 and 0.125, total
        // 0.875.
        sum += ValueNoise(x, y, seed + static_cast<uint32_t>(i) * 101u) * weight;
        total += weight;
        x *= 2.03f;
        y *= 2.03f;
        weight *= 0.5f;
    }
    return sum / total;
}

uint32_t Random::Next()
{
    // xorshift32
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    // These shifts never turn a nonzero state into zero, and the constructor maps seed 0 to 1, so
    // the sequence cannot stick at zero.
    return m_state;
}

float Random::Uniform()
{
    // The same 24-bit scaling as Lattice gives [0, 1), so Range never returns hi itself.
    return (Next() >> 8) * (1.0f / 16777216.0f);
}

float Random::Range(float lo, float hi)
{
    return lo + (hi - lo) * Uniform();
}

} // namespace ContentGen
