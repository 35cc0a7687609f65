#pragma once

// The drawing toolkit of the content generator: 8-bit pictures as files hold
// them, a float canvas to paint on, shapes given as signed distance functions
// and a repeatable noise for stone-like surfaces.

#include <cstdint>
#include <functional>
#include <vector>

namespace ContentGen {

// A colour with straight (not premultiplied) alpha, each channel 0..1.
struct Rgba {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

// Opaque colour from 0..255 channels.
Rgba Rgb(int r, int g, int b);
Rgba WithAlpha(Rgba c, float a);
// Linear mix of every channel, t clamped to 0..1.
Rgba Mix(Rgba from, Rgba to, float t);
// Colour channels multiplied by k (clamped), alpha kept.
Rgba Shade(Rgba c, float k);
Rgba Grey(Rgba c);

float Clamp01(float v);

// A picture as files store it: rows top row first, 4 bytes a pixel in the
// order red, green, blue, alpha (straight alpha).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    Image() = default;
    Image(int w, int h);
    uint8_t* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    bool IsOpaque() const;
    Image MirroredHorizontally() const;
    Image Cropped(int x, int y, int w, int h) const;
};

// A signed distance: negative inside the shape, in pixels. Pixel (x, y)
// covers [x, x + 1) × [y, y + 1), y growing downwards.
using Shape = std::function<float(float x, float y)>;
// The colour painted at a point.
using Paint = std::function<Rgba(float x, float y)>;

struct Box {
    float x0, y0, x1, y1;
};

// A painting surface over an 8-bit picture; starts fully transparent.
// Drawing composites in float and stores straight alpha.
class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return m_image.width; }
    int Height() const { return m_image.height; }

    // Paints every pixel with the colour of `paint` at its centre, replacing
    // what was there.
    void Fill(const Paint& paint);
    // Paints `paint` over the canvas where `shape` covers it, with one pixel
    // of smoothing along the edge. Only pixels inside `bounds` are visited.
    void Draw(const Shape& shape, const Paint& paint, Box bounds);
    void Draw(const Shape& shape, const Paint& paint);
    void Draw(const Shape& shape, Rgba colour, Box bounds);
    // Source-over of one colour with the given coverage.
    void Blend(int x, int y, Rgba colour, float coverage);
    Rgba Get(int x, int y) const;

    // Hands over the picture, leaving the canvas empty. Fully transparent
    // pixels take the colour `matte`, so that filtering at the edge of a
    // shape does not pull in black.
    Image TakeImage(Rgba matte = Rgba {});

private:
    Image m_image;
};

// Signed distance functions.
Shape Circle(float cx, float cy, float radius);
Shape RoundedRect(float x0, float y0, float x1, float y1, float radius);
Shape Capsule(float ax, float ay, float bx, float by, float radius);
struct Point2 {
    float x, y;
};
Shape Polygon(std::vector<Point2> points);
Shape Grow(Shape shape, float by); // outward by `by` pixels
// The shape grown `scale` times, the corner of its square moved to (x, y).
Shape Scaled(Shape shape, float scale, float x, float y);
Shape Union(Shape a, Shape b);
Shape Subtract(Shape from, Shape cut);
Box BoundsOf(const std::vector<Point2>& points, float margin);

// Smooth value noise in 0..1, the same for the same seed on every run.
float ValueNoise(float x, float y, uint32_t seed);
// Several octaves of value noise, 0..1.
float FractalNoise(float x, float y, int octaves, uint32_t seed);

// A small repeatable random generator, so output never depends on the C
// library's generator or on global state.
class Random {
public:
    explicit Random(uint32_t seed)
        : m_state(seed ? seed : 1u)
    {
    }
    uint32_t Next();
    float Uniform(); // 0..1
    float Range(float lo, float hi);

private:
    uint32_t m_state;
};

} // namespace ContentGen
