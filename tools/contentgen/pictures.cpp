#include "tools/contentgen/pictures.h"

#include "tools/contentgen/artefacts.h"
#include "tools/contentgen/paint.h"
#include "tools/contentgen/repeatable_math.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace ContentGen {

// A shape whose edge is smoothed over `width` pixels instead of one, for soft
// shadows and glows.
Shape Soft(Shape shape, float width)
{
    return [s = std::move(shape), width](float x, float y) { return s(x, y) / width; };
}

Box Whole(const Canvas& canvas)
{
    return Box { 0.0f, 0.0f, static_cast<float>(canvas.Width()), static_cast<float>(canvas.Height()) };
}

// A star of `points` points between two radii, turned by `turn` radians.
Shape Star(float cx, float cy, int points, float outer, float inner, float turn)
{
    std::vector<Point2> corners;
    for (int i = 0; i < 2 * points; ++i) {
        const float a = turn + i * kPi / points;
        const float r = (i % 2 == 0) ? outer : inner;
        corners.push_back({ cx + r * Cos(a), cy + r * Sin(a) });
    }
    return Polygon(corners);
}

float Stone(float x, float y, uint32_t seed)
{
    const float cloud = FractalNoise(x / 64.0f, y / 64.0f, 4, seed);
    const float vein = std::fabs(Sin(x * 0.021f + y * 0.034f + cloud * 7.0f));
    return Clamp01(cloud * 0.8f + 0.2f * std::sqrt(std::sqrt(vein)));
}

void DrawTitlePlaque(Canvas& canvas, const Box& box, uint32_t seed)
{
    const Box all = Whole(canvas);
    canvas.Draw(Soft(RoundedRect(box.x0, box.y0, box.x1, box.y1, 8.0f), 3.0f), WithAlpha(kInk, 0.45f), all);
    canvas.Draw(RoundedRect(box.x0 + 2.0f, box.y0 + 2.0f, box.x1 - 2.0f, box.y1 - 2.0f, 7.0f),
        [seed](float x, float y) { return Shade(Rgb(232, 214, 174), 0.9f + 0.12f * Stone(x * 1.5f, y * 1.5f, seed)); },
        all);
}

namespace {

// --- Cursors ------------------------------------------------------------------

void DrawOutlined(Canvas& canvas, const Shape& shape, Rgba fill)
{
    const Box all = Whole(canvas);
    canvas.Draw(Grow(shape, 0.8f), kInk, all);
    canvas.Draw(shape, fill, all);
}

void DrawHand(Canvas& canvas, float dx, float dy, Rgba skin)
{
    auto capsule = [&](float ax, float ay, float bx, float by, float r) {
        return Capsule(ax + dx, ay + dy, bx + dx, by + dy, r);
    };
    DrawOutlined(
        canvas, RoundedRect(11.0f + dx, 26.0f + dy, 23.5f + dx, 31.0f + dy, 1.5f), Rgb(120, 170, 225));
    DrawOutlined(canvas, RoundedRect(9.9f + dx, 12.0f + dy, 25.5f + dx, 27.0f + dy, 4.0f), skin);
    DrawOutlined(canvas, capsule(24.0f, 14.5f, 24.0f, 18.0f, 1.9f), skin);
    DrawOutlined(canvas, capsule(20.6f, 12.6f, 20.6f, 16.5f, 2.1f), skin);
    DrawOutlined(canvas, capsule(16.6f, 11.8f, 16.6f, 16.0f, 2.2f), skin);
    DrawOutlined(canvas, capsule(10.5f, 20.0f, 6.2f, 15.0f, 2.4f), skin);
    // The pointing finger: its tip is the top of the picture's ink.
    DrawOutlined(canvas, capsule(12.5f, 2.6f, 12.5f, 14.0f, 2.6f), skin);
}

} // namespace

Image DrawCursor(CursorState state)
{
    Canvas canvas(32, 32);
    const Box all = Whole(canvas);
    switch (state) {
    case CursorState::Normal: {
        // The arrow's tip sits on the centre of pixel (1, 1).
        const std::vector<Point2> arrow { { 1.5f, 1.5f }, { 1.5f, 21.5f }, { 6.5f, 17.0f }, { 10.0f, 25.5f },
            { 13.5f, 24.0f }, { 10.0f, 16.0f }, { 16.5f, 16.0f } };
        std::vector<Point2> shadow = arrow;
        for (Point2& p : shadow) {
            p.x += 1.5f;
            p.y += 1.5f;
        }
        canvas.Draw(Soft(Polygon(shadow), 1.5f), WithAlpha(kInk, 0.35f), all);
        DrawOutlined(canvas, Polygon(arrow), Rgb(250, 250, 250));
        break;
    }
    case CursorState::Active:
        DrawHand(canvas, 0.0f, 0.0f, Rgb(252, 252, 248));
        break;
    case CursorState::Pressed:
        // One pixel right and a little more than one down, so that the
        // fingertip's top row is row 1.
        DrawHand(canvas, 1.0f, 1.4f, Rgb(214, 214, 206));
        break;
    }
    return canvas.TakeImage(kInk);
}

// --- Wide-screen sides --------------------------------------------------------
//
// The game places a side picture so that its last 13 columns overlap the edge
// of the play area; those columns get a shadowed rim.

namespace {

constexpr int kSideWidth = 170;
constexpr int kSideHeight = 600;
constexpr int kSideOverlap = 13;

// Paints the stone `s`, light and trim of a strip whose play-area edge is the
// column `edge` (exclusive) and whose outer side is at 0.
Rgba SideColour(SideColours colours, float s, float x, float y, float edge, float height)
{
    Rgba c = Mix(colours.dark, colours.light, 0.15f + 0.75f * s);
    c = Shade(c, 1.15f - 0.5f * (y / height));
    const float fromEdge = edge - x;
    if (fromEdge < kSideOverlap) {
        c = Shade(c, 0.45f + 0.55f * (fromEdge / kSideOverlap));
    }
    const float trim = fromEdge - (kSideOverlap + 4.0f);
    if (trim >= 0.0f && trim < 3.0f) {
        c = Mix(kGold, kGoldDark, trim / 3.0f);
    } else if (trim >= 3.0f && trim < 4.0f) {
        c = Shade(c, 0.5f);
    }
    return c;
}

void DrawDiamonds(Canvas& canvas, float cx, float top, float spacing, float size)
{
    for (float cy = top; cy < canvas.Height(); cy += spacing) {
        const std::vector<Point2> d { { cx, cy - size }, { cx + size * 0.6f, cy }, { cx, cy + size },
            { cx - size * 0.6f, cy } };
        canvas.Draw(Grow(Polygon(d), 1.0f), kGoldDark, BoundsOf(d, 3.0f));
        canvas.Draw(
            Polygon(d),
            [cy, size](
                float, float y) { return Mix(Rgb(255, 230, 150), kGold, (y - cy + size) / (2 * size)); },
            BoundsOf(d, 2.0f));
    }
}

// Every side strip shows the same stone in its own colours.
const std::vector<float>& SideStone()
{
    static const std::vector<float> stone = [] {
        std::vector<float> s(static_cast<size_t>(kSideWidth) * kSideHeight);
        for (int y = 0; y < kSideHeight; ++y) {
            for (int x = 0; x < kSideWidth; ++x) {
                s[static_cast<size_t>(y) * kSideWidth + x] = Stone(x + 0.5f, y + 0.5f, 17u);
            }
        }
        return s;
    }();
    return stone;
}

} // namespace

Image DrawSidePicture(SideColours colours, bool left)
{
    const std::vector<float>& stone = SideStone();
    Canvas canvas(kSideWidth, kSideHeight);
    canvas.Fill([&](float x, float y) {
        const float s = stone[static_cast<size_t>(y) * kSideWidth + static_cast<size_t>(x)];
        return SideColour(colours, s, x, y, static_cast<float>(kSideWidth), kSideHeight);
    });
    DrawDiamonds(canvas, 78.0f, 37.5f, 75.0f, 9.0f);
    Image image = canvas.TakeImage();
    return left ? image : image.MirroredHorizontally();
}

Image DrawLoadingSide(bool left)
{
    // The loading screen stretches these across the whole height; the left one
    // must be clear from column 173 on and the right one up to column 560, the
    // columns that land on the play area.
    const SideColours colours { Rgb(46, 28, 18), Rgb(150, 104, 64) };
    const int width = left ? 200 : 768;
    constexpr int kHeight = 1024;
    constexpr float kFade = 13.0f;
    Canvas canvas(width, kHeight);
    canvas.Fill([&](float x, float y) {
        if (left) {
            const float alpha = Clamp01((173.0f - x) / kFade);
            if (alpha <= 0.0f) {
                return Rgba {};
            }
            return WithAlpha(SideColour(colours, Stone(x, y, 29u), x, y, 173.0f, kHeight), alpha);
        }
        const float alpha = Clamp01((x - 560.0f) / kFade);
        if (alpha <= 0.0f) {
            return Rgba {};
        }
        // Measured from the outer side, which is on the right here.
        const float fromOuter = width - x;
        return WithAlpha(
            SideColour(colours, Stone(fromOuter, y, 29u), fromOuter, y, width - 560.0f, kHeight), alpha);
    });
    return canvas.TakeImage(colours.dark);
}

Image DrawSideCommon()
{
    const SideColours colours { Rgb(40, 42, 48), Rgb(150, 150, 156) };
    Canvas canvas(256, 1024);
    canvas.Fill(
        [&](float x, float y) { return SideColour(colours, Stone(x, y, 41u), x, y, 256.0f, 1024.0f); });
    return canvas.TakeImage();
}

// --- Loading cross ------------------------------------------------------------

Image DrawCrossBackground(int width, int height)
{
    const float cx = width * 0.5f;
    const float cy = height * 0.5f;
    const Rgba dark = Rgb(18, 22, 34);
    const Rgba light = Rgb(92, 102, 128);
    Canvas canvas(width, height);
    canvas.Fill([&](float x, float y) {
        // Noise coordinates relative to the centre, so every width shows the
        // same stone in its middle.
        const float rx = x - cx;
        const float ry = y - cy;
        const float r = Hypot(rx, ry);
        const float angle = Atan2(ry, rx);
        const float s = Stone(rx + 4096.0f, ry + 4096.0f, 53u);
        Rgba c = Mix(dark, light, 0.1f + 0.7f * s);
        c = Shade(c, 0.88f + 0.12f * Cos(12.0f * angle));
        c = Shade(c, 0.85f + 0.15f * Sin(r * 0.09f));
        const float groove = std::fabs(std::fmod(r, 60.0f) - 30.0f);
        if (groove < 1.5f) {
            c = Mix(c, kGold, 0.5f * (1.0f - groove / 1.5f));
        }
        return c;
    });
    return canvas.TakeImage();
}

// A bevelled golden ring lit from the top left.
Paint GoldLit(float cx, float cy, float mid)
{
    return [=](float x, float y) {
        const float dx = x - cx;
        const float dy = y - cy;
        const float r = Hypot(dx, dy) + 1e-3f;
        const float outward = r > mid ? 1.0f : -1.0f;
        const float light = (-dx - dy) / (r * std::sqrt(2.0f)) * outward;
        return Mix(kGoldDark, Rgb(255, 236, 160), 0.55f + 0.45f * light);
    };
}

Image DrawCrossBigCycle()
{
    Canvas canvas(256, 256);
    const float c = 128.0f;
    Shape ring = Subtract(Circle(c, c, 122.0f), Circle(c, c, 94.0f));
    for (int i = 0; i < 12; ++i) {
        const float a = i * 2.0f * kPi / 12.0f;
        ring = Subtract(ring, Circle(c + 108.0f * Cos(a), c + 108.0f * Sin(a), 6.0f));
    }
    const Box all = Whole(canvas);
    canvas.Draw(Grow(ring, 1.5f), kGoldDark, all);
    canvas.Draw(ring, GoldLit(c, c, 108.0f), all);
    return canvas.TakeImage(kGoldDark);
}

Image DrawCrossMiddleCycle()
{
    Canvas canvas(128, 128);
    const float c = 64.0f;
    std::vector<Point2> star;
    for (int i = 0; i < 16; ++i) {
        const float a = i * 2.0f * kPi / 16.0f - kPi / 2.0f;
        const float r = (i % 2 == 0) ? 44.0f : 20.0f;
        star.push_back({ c + r * Cos(a), c + r * Sin(a) });
    }
    const Shape ring = Subtract(Circle(c, c, 60.0f), Circle(c, c, 50.0f));
    const Shape shape = Union(ring, Polygon(star));
    const Box all = Whole(canvas);
    canvas.Draw(Grow(shape, 1.5f), kGoldDark, all);
    canvas.Draw(shape, GoldLit(c, c, 30.0f), all);
    canvas.Draw(Circle(c, c, 7.0f), Rgb(255, 245, 210), all);
    return canvas.TakeImage(kGoldDark);
}

// --- Opening wipe -------------------------------------------------------------

namespace {

const Rgba kTurquoise = Rgb(40, 170, 170);

// A ring lit like the gold ones but in turquoise enamel.
Paint TurquoiseLit(float cx, float cy)
{
    return [=](float x, float y) {
        const float dx = x - cx;
        const float dy = y - cy;
        const float r = Hypot(dx, dy) + 1e-3f;
        return Mix(Rgb(10, 70, 80), Rgb(170, 250, 240), 0.5f + 0.5f * (-dx - dy) / (r * std::sqrt(2.0f)));
    };
}

} // namespace

Image DrawStartCrossBackground()
{
    const float cx = 400.0f;
    const float cy = 367.0f;
    const Rgba dark = Rgb(70, 44, 22);
    const Rgba light = Rgb(214, 170, 110);
    Canvas canvas(800, 600);
    canvas.Fill([&](float x, float y) {
        const float rx = x - cx;
        const float ry = y - cy;
        const float r = Hypot(rx, ry);
        const float s = Stone(x, y, 71u);
        Rgba c = Mix(dark, light, 0.15f + 0.6f * s);
        c = Shade(c, 0.8f + 0.2f * Cos(16.0f * Atan2(ry, rx)));
        c = Shade(c, 1.1f - 0.35f * Clamp01(r / 520.0f));
        const float groove = std::fabs(std::fmod(r, 48.0f) - 24.0f);
        if (groove < 1.2f) {
            c = Mix(c, kTurquoise, 0.45f * (1.0f - groove / 1.2f));
        }
        return c;
    });
    return canvas.TakeImage();
}

Image DrawStartCrossBigCycle()
{
    Canvas canvas(256, 256);
    const float c = 128.0f;
    const Box all = Whole(canvas);
    const Shape ring = Subtract(Union(Circle(c, c, 112.0f), Star(c, c, 8, 124.0f, 104.0f, 0.0f)), Circle(c, c, 88.0f));
    canvas.Draw(Grow(ring, 1.5f), kGoldDark, all);
    canvas.Draw(ring, GoldLit(c, c, 100.0f), all);
    for (int i = 0; i < 8; ++i) {
        const float a = (i + 0.5f) * 2.0f * kPi / 8.0f;
        const float x = c + 100.0f * Cos(a);
        const float y = c + 100.0f * Sin(a);
        canvas.Draw(Circle(x, y, 6.0f), TurquoiseLit(x, y), all);
    }
    return canvas.TakeImage(kGoldDark);
}

Image DrawStartCrossMiddleCycle()
{
    Canvas canvas(128, 128);
    const float c = 64.0f;
    const Box all = Whole(canvas);
    const Shape shape = Union(Subtract(Circle(c, c, 58.0f), Circle(c, c, 49.0f)), Star(c, c, 8, 46.0f, 18.0f, -kPi / 2.0f));
    canvas.Draw(Grow(shape, 1.5f), kGoldDark, all);
    canvas.Draw(shape, GoldLit(c, c, 30.0f), all);
    canvas.Draw(Circle(c, c, 10.0f), TurquoiseLit(c, c), all);
    return canvas.TakeImage(kGoldDark);
}

// --- Frame and water ----------------------------------------------------------

Image DrawFrameSide(int width, int height)
{
    const bool upright = height > width;
    const float across = static_cast<float>(upright ? width : height);
    Canvas canvas(width, height);
    canvas.Fill([&](float x, float y) {
        const float d = (upright ? x : y) / across; // 0..1 across the bar
        const float along = upright ? y : x;
        Rgba c = Mix(Rgb(255, 236, 160), Rgb(150, 100, 30), std::fabs(d - 0.35f) / 0.65f);
        c = Shade(c, 0.9f + 0.1f * Sin(along * 0.25f));
        if (d < 0.08f || d > 0.92f) {
            c = kGoldDark;
        }
        return c;
    });
    return canvas.TakeImage();
}

Image DrawWater()
{
    constexpr int kSize = 256;
    // Waves of whole numbers of periods across the picture, so that it
    // tiles: (periods across, periods down, phase, weight).
    const float waves[][4] = {
        { 3.0f, 2.0f, 0.0f, 0.22f }, { -2.0f, 5.0f, 1.3f, 0.16f }, { 7.0f, -3.0f, 0.7f, 0.10f },
        { 11.0f, 9.0f, 2.1f, 0.06f }, { -13.0f, 4.0f, 4.0f, 0.05f },
    };
    const Rgba deep = Rgb(10, 40, 90);
    const Rgba shallow = Rgb(60, 150, 200);
    Canvas canvas(kSize, kSize);
    canvas.Fill([&](float x, float y) {
        const float u = 2.0f * kPi * x / kSize;
        const float v = 2.0f * kPi * y / kSize;
        float w = 0.5f;
        float ridge = 0.0f;
        for (const auto& wave : waves) {
            const float s = Sin(wave[0] * u + wave[1] * v + wave[2]);
            w += wave[3] * s;
            ridge += wave[3] * (1.0f - std::fabs(s));
        }
        Rgba c = Mix(deep, shallow, Clamp01(w));
        // Bright lines where the crests of several waves meet.
        return Mix(c, Rgb(210, 240, 255), Clamp01((ridge - 0.45f) * 4.0f));
    });
    return canvas.TakeImage();
}

// --- Buttons and panels -------------------------------------------------------

Image DrawButton(ButtonState state, int width, int height)
{
    Canvas canvas(width, height);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const Box all = Whole(canvas);
    Rgba top = Rgb(72, 132, 192);
    Rgba bottom = Rgb(20, 50, 100);
    Rgba border = kGold;
    float dy = 0.0f;
    bool gloss = true;
    switch (state) {
    case ButtonState::Normal:
        break;
    case ButtonState::Active:
        top = Rgb(112, 178, 238);
        bottom = Rgb(36, 86, 150);
        border = Rgb(255, 218, 112);
        break;
    case ButtonState::Pressed:
        std::swap(top, bottom);
        border = Rgb(186, 138, 52);
        dy = 1.5f;
        gloss = false;
        break;
    case ButtonState::Deactive:
        top = Grey(top);
        bottom = Grey(bottom);
        border = Grey(border);
        break;
    }
    // A 200 x 60 button keeps its corners and gloss; smaller ones shrink them.
    const float k = std::min(1.0f, h / 60.0f);
    const float x0 = 4.0f;
    const float x1 = w - 4.0f;
    const float y0 = 4.0f * k + dy;
    const float y1 = h - 8.0f * k + dy;
    canvas.Draw(Soft(RoundedRect(x0, y0 + 3.0f * k, x1, y1 + 3.0f * k, 14.0f * k), 3.0f), WithAlpha(kInk, 0.45f), all);
    if (state == ButtonState::Active) {
        canvas.Draw(Soft(RoundedRect(x0 - 1.0f, y0 - 1.0f, x1 + 1.0f, y1 + 1.0f, 15.0f * k), 3.0f),
            WithAlpha(Rgb(255, 230, 140), 0.6f), all);
    }
    const Shape body = RoundedRect(x0 + 2.5f, y0 + 2.5f, x1 - 2.5f, y1 - 2.5f, 12.0f * k);
    canvas.Draw(
        Grow(body, 2.5f),
        [&](float, float y) { return Mix(border, Shade(border, 0.55f), (y - y0) / (y1 - y0)); }, all);
    canvas.Draw(
        body, [&](float, float y) { return Mix(top, bottom, (y - y0) / (y1 - y0)); }, all);
    if (gloss) {
        const float cx = (x0 + x1) * 0.5f;
        const Shape ellipse = [=](float x, float y) {
            const float ex = (x - cx) / (w * 0.43f);
            const float ey = (y - (y0 + 8.0f * k)) / (16.0f * k);
            return (std::sqrt(ex * ex + ey * ey) - 1.0f) * 16.0f * k;
        };
        const Shape shine = [body, ellipse](float x, float y) { return std::max(body(x, y), ellipse(x, y)); };
        canvas.Draw(
            shine,
            [&](float, float y) { return WithAlpha(Rgb(255, 255, 255), 0.35f * (1.0f - (y - y0) / (24.0f * k))); },
            all);
    }
    return canvas.TakeImage(Shade(border, 0.55f));
}

Image DrawListBox(int width, int height, int rowStep, int firstLine)
{
    Canvas canvas(width, height);
    const Box all = Whole(canvas);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    canvas.Draw(Soft(RoundedRect(6.0f, 9.0f, w - 1.0f, h - 1.0f, 16.0f), 4.0f), WithAlpha(kInk, 0.45f), all);
    const Shape box = RoundedRect(2.0f, 2.0f, w - 6.0f, h - 7.0f, 14.0f);
    canvas.Draw(Grow(box, 1.5f), kGoldDark, all);
    canvas.Draw(Subtract(box, Grow(box, -3.0f)), [&](float, float y) { return Mix(kGold, kGoldDark, y / h); }, all);
    canvas.Draw(Grow(box, -3.0f), [&](float x, float y) {
        return WithAlpha(Mix(Rgb(30, 44, 86), Rgb(12, 18, 44), 0.5f * y / h + 0.2f * x / w), 0.82f);
    }, all);
    // A faint line between the rows.
    for (float y = static_cast<float>(firstLine); y < h - 20.0f; y += static_cast<float>(rowStep)) {
        canvas.Draw(RoundedRect(24.0f, y - 0.5f, w - 28.0f, y + 0.5f, 0.5f), WithAlpha(kGold, 0.3f), all);
    }
    return canvas.TakeImage(kGoldDark);
}

namespace {

// The panel's wooden frame, gold-edged parchment and corner studs over the
// whole canvas.
void PaintPanel(Canvas& canvas)
{
    const Box all = Whole(canvas);
    const float w = static_cast<float>(canvas.Width());
    const float h = static_cast<float>(canvas.Height());
    canvas.Draw(Soft(RoundedRect(6.0f, 10.0f, w - 2.0f, h - 1.0f, 20.0f), 4.0f), WithAlpha(kInk, 0.5f), all);
    const Shape frame = RoundedRect(3.0f, 3.0f, w - 7.0f, h - 9.0f, 18.0f);
    const Shape inner = RoundedRect(15.0f, 15.0f, w - 19.0f, h - 21.0f, 8.0f);
    canvas.Draw(Grow(frame, 1.0f), kGoldDark, all);
    canvas.Draw(
        frame,
        [&](float x, float y) {
            const float s = Stone(x * 2.0f, y * 2.0f, 61u);
            return Mix(Rgb(92, 58, 30), Rgb(176, 124, 70), 0.25f + 0.6f * s - 0.2f * (y / h));
        },
        all);
    canvas.Draw(
        Grow(inner, 2.0f), [&](float, float y) { return Mix(kGold, kGoldDark, y / h); }, all);
    canvas.Draw(
        inner,
        [&](float x, float y) {
            const float s = FractalNoise(x / 24.0f, y / 24.0f, 3, 67u);
            return Shade(Mix(Rgb(240, 222, 180), Rgb(206, 180, 132), y / h), 0.92f + 0.12f * s);
        },
        all);
    const float corners[4][2]
        = { { 11.0f, 11.0f }, { w - 15.0f, 11.0f }, { 11.0f, h - 17.0f }, { w - 15.0f, h - 17.0f } };
    for (const auto& p : corners) {
        canvas.Draw(Circle(p[0], p[1], 4.5f), kGoldDark, all);
        canvas.Draw(Circle(p[0], p[1], 3.5f), GoldLit(p[0], p[1], 10.0f), all);
    }
}

// A gold coin round (cx, cy), `radius` to its rim: a milled edge, and an
// eight-rayed sun struck in relief in its sunk field, lit on its top left.
// Its details keep their proportions at every size (given for a radius of
// 14).
void DrawStruckCoin(Canvas& canvas, float cx, float cy, float radius)
{
    const Box all = Whole(canvas);
    const float k = radius / 14.0f;
    canvas.Draw(Soft(Circle(cx + 1.0f * k, cy + 1.5f * k, radius), 1.5f * k), WithAlpha(kInk, 0.4f), all);
    canvas.Draw(Grow(Circle(cx, cy, radius), 1.0f * k), kGoldDark, all);
    canvas.Draw(Circle(cx, cy, radius), GoldLit(cx, cy, 12.0f * k), all);
    for (int i = 0; i < 24; ++i) {
        const float a = static_cast<float>(i) * kPi / 12.0f;
        canvas.Draw(Capsule(cx + 12.6f * k * Cos(a), cy + 12.6f * k * Sin(a), cx + 14.2f * k * Cos(a),
                        cy + 14.2f * k * Sin(a), 0.45f * k),
            WithAlpha(kGoldDark, 0.7f), all);
    }
    canvas.Draw(Grow(Circle(cx, cy, 9.5f * k), 0.8f * k), kGoldDark, all);
    const Paint field = GoldLit(cx + 2.0f * k, cy + 2.0f * k, 8.0f * k);
    canvas.Draw(Circle(cx, cy, 9.5f * k), [field](float x, float y) { return Shade(field(x, y), 0.72f); }, all);
    std::vector<Point2> rays;
    for (int i = 0; i < 16; ++i) {
        const float a = static_cast<float>(i) * kPi / 8.0f - kPi / 2.0f;
        const float r = (i % 2 == 0 ? 7.5f : 3.2f) * k;
        rays.push_back({ cx + r * Cos(a), cy + r * Sin(a) });
    }
    const Shape sun = Polygon(rays);
    const float drop = 0.7f * k;
    canvas.Draw([sun, drop](float x, float y) { return sun(x - drop, y - drop); }, WithAlpha(kGoldDark, 0.8f), all);
    const Paint bright = GoldLit(cx - 2.0f * k, cy - 2.0f * k, 6.0f * k);
    canvas.Draw(sun, [bright](float x, float y) { return Shade(bright(x, y), 1.2f); }, all);
}

} // namespace

Image DrawPanel(int width, int height)
{
    Canvas canvas(width, height);
    PaintPanel(canvas);
    return canvas.TakeImage(kGoldDark);
}

Image DrawButtonSeat()
{
    Canvas canvas(150, 44);
    const Box all = Whole(canvas);
    // The bracket hangs from above the picture's top, against the window's
    // foot, so only its lower half shows.
    const Shape bracket = RoundedRect(3.0f, -14.0f, 147.0f, 24.0f, 11.0f);
    canvas.Draw(Soft(RoundedRect(5.0f, -12.0f, 148.0f, 27.0f, 12.0f), 3.0f), WithAlpha(kInk, 0.45f), all);
    canvas.Draw(Grow(bracket, 1.0f), kGoldDark, all);
    canvas.Draw(
        bracket,
        [](float x, float y) {
            const float s = Stone(x * 2.0f, y * 2.0f, 61u);
            return Mix(Rgb(176, 124, 70), Rgb(92, 58, 30), 0.2f + 0.5f * s + 0.4f * Clamp01(y / 24.0f));
        },
        all);
    // The socket the button stands in, its gold rim a little round it.
    const Shape socket = RoundedRect(33.0f, -10.0f, 117.0f, 20.0f, 7.0f);
    canvas.Draw(Grow(socket, 2.0f), [](float, float y) { return Mix(kGold, kGoldDark, Clamp01(y / 22.0f)); }, all);
    canvas.Draw(socket, Rgb(44, 30, 18), all);
    for (const float x : { 18.0f, 132.0f }) {
        canvas.Draw(Circle(x, 10.0f, 4.5f), kGoldDark, all);
        canvas.Draw(Circle(x, 10.0f, 3.5f), GoldLit(x, 10.0f, 10.0f), all);
    }
    return canvas.TakeImage(kGoldDark);
}

Image DrawNameField(int width, int height)
{
    Canvas canvas(width, height);
    const Box all = Whole(canvas);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // A field let into the paper: a gold rim, a pale inside lit from below,
    // shaded under its top edge.
    const Shape field = RoundedRect(1.0f, 1.0f, w - 1.0f, h - 1.0f, 7.0f);
    canvas.Draw(field, [&](float, float y) { return Mix(kGoldDark, kGold, y / h); }, all);
    const Shape inside = Grow(field, -2.5f);
    canvas.Draw(inside, [&](float x, float y) {
        const float s = FractalNoise(x / 18.0f, y / 18.0f, 2, 71u);
        return Shade(Mix(Rgb(236, 226, 200), Rgb(252, 246, 230), y / h), 0.97f + 0.05f * s);
    }, all);
    canvas.Draw(Subtract(inside, RoundedRect(3.5f, 7.0f, w - 3.5f, h + 8.0f, 7.0f)), WithAlpha(Rgb(92, 62, 30), 0.35f),
        all);
    return canvas.TakeImage(kGoldDark);
}

Image DrawMedallion()
{
    Canvas canvas(128, 128);
    const Box all = Whole(canvas);
    const float c = 64.0f;
    canvas.Draw(Soft(Circle(c + 2.0f, c + 4.0f, 60.0f), 4.0f), WithAlpha(kInk, 0.45f), all);
    canvas.Draw(Grow(Circle(c, c, 58.0f), 1.5f), kGoldDark, all);
    canvas.Draw(Circle(c, c, 58.0f), GoldLit(c, c, 50.0f), all);
    canvas.Draw(
        Circle(c, c, 44.0f), [&](float x, float y) { return Mix(Rgb(40, 80, 140), Rgb(14, 30, 70), (x + y) / 256.0f); },
        all);
    std::vector<Point2> star;
    for (int i = 0; i < 10; ++i) {
        const float a = i * 2.0f * kPi / 10.0f - kPi / 2.0f;
        const float r = (i % 2 == 0) ? 36.0f : 15.0f;
        star.push_back({ c + r * Cos(a), c + r * Sin(a) });
    }
    canvas.Draw(Grow(Polygon(star), 1.0f), kGoldDark, all);
    canvas.Draw(Polygon(star), GoldLit(c, c, 20.0f), all);
    return canvas.TakeImage(kGoldDark);
}

Image DrawUnderStart()
{
    // The main menu's medallion over its column of buttons: a gold-rimmed
    // plaque whose middle (column 90, 684 on the screen) is the column's.
    Canvas canvas(160, 96);
    const Box all = Whole(canvas);
    canvas.Draw(Soft(RoundedRect(24.0f, 6.0f, 160.0f, 94.0f, 12.0f), 3.0f), WithAlpha(kInk, 0.45f), all);
    canvas.Draw(Grow(RoundedRect(23.0f, 2.0f, 157.0f, 90.0f, 12.0f), 1.5f), kGoldDark, all);
    canvas.Draw(RoundedRect(23.0f, 2.0f, 157.0f, 90.0f, 12.0f), GoldLit(90.0f, 46.0f, 56.0f), all);
    canvas.Draw(RoundedRect(30.0f, 9.0f, 150.0f, 83.0f, 8.0f),
        [](float x, float y) { return Mix(Rgb(40, 80, 140), Rgb(14, 30, 70), (x - 21.0f + 2.0f * y) / 340.0f); },
        all);
    // Its emblem: the crystal in a gold ring set with the seven stones of the
    // altar, one for each land; the start effect sparkles over its top.
    const float cx = 90.0f;
    const float cy = 46.0f;
    canvas.Draw(Soft(Circle(cx + 2.0f, cy + 3.0f, 33.0f), 3.0f), WithAlpha(kInk, 0.5f), all);
    canvas.Draw(Subtract(Grow(Circle(cx, cy, 31.0f), 1.0f), Circle(cx, cy, 22.0f)), kGoldDark, all);
    canvas.Draw(Subtract(Circle(cx, cy, 31.0f), Circle(cx, cy, 23.0f)), GoldLit(cx, cy, 27.0f), all);
    const Rgba stones[7] = { Rgb(214, 60, 50), Rgb(236, 140, 40), Rgb(236, 206, 60), Rgb(70, 180, 90),
        Rgb(60, 140, 230), Rgb(150, 90, 210), Rgb(230, 230, 240) };
    for (int i = 0; i < 7; ++i) {
        const float a = -kPi / 2.0f + static_cast<float>(i) * 2.0f * kPi / 7.0f;
        const float sx = cx + 27.0f * Cos(a);
        const float sy = cy + 27.0f * Sin(a);
        canvas.Draw(Grow(Circle(sx, sy, 4.2f), 1.0f), kGoldDark, all);
        canvas.Draw(Circle(sx, sy, 4.2f), [&](float x, float y) {
            return Mix(Shade(stones[i], 1.35f), Shade(stones[i], 0.7f), Clamp01(((x - sx) + (y - sy)) / 8.4f + 0.5f));
        }, all);
    }
    // The crystal: four facets over a point, lit from the top left.
    const Rgba violet = Rgb(150, 90, 210);
    const Point2 top { cx, cy - 17.0f };
    const Point2 bottom { cx, cy + 17.0f };
    const Point2 left { cx - 11.0f, cy - 3.0f };
    const Point2 right { cx + 11.0f, cy - 3.0f };
    const Point2 middle { cx, cy - 2.0f };
    canvas.Draw(Grow(Polygon({ top, right, bottom, left }), 1.0f), Rgb(60, 30, 90), all);
    canvas.Draw(Polygon({ top, left, middle }), Shade(violet, 1.35f), all);
    canvas.Draw(Polygon({ top, middle, right }), Shade(violet, 1.1f), all);
    canvas.Draw(Polygon({ left, bottom, middle }), Shade(violet, 0.85f), all);
    canvas.Draw(Polygon({ middle, bottom, right }), Shade(violet, 0.65f), all);
    canvas.Draw(Circle(cx - 4.0f, cy - 8.0f, 1.6f), WithAlpha(Rgb(255, 255, 255), 0.8f), all);
    return canvas.TakeImage(kGoldDark);
}

Image DrawBonusStatisticsWindow()
{
    constexpr int kWidth = 392;
    constexpr int kHeight = 396;
    Canvas canvas(kWidth, kHeight);
    PaintPanel(canvas);
    const Box all = Whole(canvas);
    const float cx = static_cast<float>(kWidth) / 2.0f;
    const float cy = 50.0f;
    // The two rules, each ending in a bead, and a smaller bead halfway.
    for (const float side : { -1.0f, 1.0f }) {
        const float near = cx + side * 30.0f;
        const float far = cx + side * 130.0f;
        canvas.Draw(Capsule(near, cy, far, cy, 1.3f), kGoldDark, all);
        canvas.Draw(Circle(far + side * 3.0f, cy, 3.2f), GoldLit(far + side * 3.0f, cy, 4.0f), all);
        canvas.Draw(Circle((near + far) / 2.0f, cy, 2.2f), GoldLit((near + far) / 2.0f, cy, 3.0f), all);
    }
    // The coin, struck as the coins of the game are.
    DrawStruckCoin(canvas, cx, cy, 21.0f);
    return canvas.TakeImage(kGoldDark);
}

Image DrawCoin()
{
    Canvas canvas(32, 32);
    DrawStruckCoin(canvas, 16.0f, 16.0f, 14.0f);
    return canvas.TakeImage(kGoldDark);
}

Image DrawTextGlow()
{
    // As wide as the title's advice line, which draws it from the line's
    // left end: a wider glow ran on past the words as a bare smear.
    Canvas canvas(160, 32);
    const Shape bar = RoundedRect(10.0f, 10.0f, 150.0f, 22.0f, 6.0f);
    canvas.Draw(Soft(bar, 9.0f), WithAlpha(Rgb(255, 214, 110), 0.8f), Whole(canvas));
    return canvas.TakeImage(Rgb(255, 214, 110));
}

// --- Gradients ----------------------------------------------------------------

Image DrawSkyGradient()
{
    Canvas canvas(800, 600);
    const Rgba zenith = Rgb(16, 24, 64);
    const Rgba middle = Rgb(76, 86, 150);
    const Rgba horizon = Rgb(236, 154, 92);
    canvas.Fill([&](float x, float y) {
        const float t = y / 600.0f;
        Rgba c = t < 0.6f ? Mix(zenith, middle, t / 0.6f) : Mix(middle, horizon, (t - 0.6f) / 0.4f);
        const float glow = Clamp01(1.0f - Hypot(x - 560.0f, y - 470.0f) / 260.0f);
        return Mix(c, Rgb(255, 214, 150), glow * glow * 0.8f);
    });
    return canvas.TakeImage();
}

// Falling rain, tiling seamlessly both ways: thin streaks in columns of 8
// pixels, each of its own length and place, on nothing.
Image DrawRainStreaks()
{
    Canvas canvas(256, 256);
    const Rgba drop = Rgb(214, 224, 240);
    canvas.Fill([&](float x, float y) {
        const int column = static_cast<int>(x) / 8;
        const uint32_t hash = static_cast<uint32_t>(column + 1) * 2654435761u;
        const float phase = static_cast<float>((hash >> 8) & 255u) / 255.0f;
        const float length = 0.12f + static_cast<float>((hash >> 16) & 63u) / 63.0f * 0.2f;
        const float centre = 2.5f + static_cast<float>((hash >> 24) & 3u);
        const float along = std::fmod(y / 256.0f + phase, 1.0f);
        const float across = Clamp01(1.0f - std::fabs(x - static_cast<float>(column * 8) - centre) / 1.2f);
        const float tail = along < length ? along / length : 0.0f;
        return WithAlpha(drop, across * tail * 0.85f);
    });
    return canvas.TakeImage(drop);
}

// A lightning bolt from the top of the picture to the bottom: a jagged
// white-blue stroke with a soft glow and one fork, on nothing.
Image DrawLightningBolt()
{
    Canvas canvas(128, 512);
    const Box all = Whole(canvas);
    const float points[][2] = { { 70, 0 }, { 58, 60 }, { 76, 118 }, { 50, 190 }, { 66, 250 }, { 44, 330 },
        { 62, 392 }, { 48, 452 }, { 60, 512 } };
    const float fork[][2] = { { 50, 190 }, { 24, 240 }, { 30, 300 }, { 12, 350 } };
    const Rgba glow = Rgb(150, 170, 255);
    const Rgba core = Rgb(245, 248, 255);
    const auto stroke = [&](const float (*line)[2], int count, float glowWidth, float coreWidth) {
        for (int k = 0; k + 1 < count; ++k) {
            const Shape segment = Capsule(line[k][0], line[k][1], line[k + 1][0], line[k + 1][1], coreWidth);
            canvas.Draw(Soft(Grow(segment, glowWidth), glowWidth), WithAlpha(glow, 0.35f), all);
            canvas.Draw(segment, core, all);
        }
    };
    stroke(points, 9, 10.0f, 2.5f);
    stroke(fork, 4, 6.0f, 1.5f);
    return canvas.TakeImage(glow);
}

Image DrawGoldBar()
{
    Canvas canvas(256, 16);
    canvas.Draw(Grow(Capsule(8.0f, 8.0f, 248.0f, 8.0f, 6.0f), 1.0f), kGoldDark, Whole(canvas));
    canvas.Draw(
        Capsule(8.0f, 8.0f, 248.0f, 8.0f, 6.0f),
        [](float, float y) {
            const float t = std::fabs(y - 6.5f) / 6.5f;
            return Mix(Rgb(255, 240, 170), Rgb(176, 120, 40), t);
        },
        Whole(canvas));
    return canvas.TakeImage(kGoldDark);
}

Image DrawCheckBoxOff()
{
    Canvas canvas(32, 32);
    const Box all = Whole(canvas);
    canvas.Draw(Soft(RoundedRect(4.0f, 5.0f, 30.0f, 31.0f, 5.0f), 2.0f), WithAlpha(kInk, 0.45f), all);
    const Shape box = RoundedRect(3.0f, 3.0f, 28.0f, 28.0f, 5.0f);
    canvas.Draw(Grow(box, 1.0f), kGoldDark, all);
    canvas.Draw(box, [](float, float y) { return Mix(Rgb(255, 236, 160), kGoldDark, y / 32.0f); }, all);
    canvas.Draw(
        RoundedRect(7.0f, 7.0f, 24.0f, 24.0f, 3.0f),
        [](float, float y) { return Mix(Rgb(214, 190, 142), Rgb(246, 232, 198), y / 32.0f); }, all);
    return canvas.TakeImage(kGoldDark);
}

Image DrawCheckBoxOn()
{
    Canvas canvas(32, 32);
    const Box all = Whole(canvas);
    const Shape tick = Union(Capsule(9.0f, 16.0f, 14.0f, 22.0f, 2.6f), Capsule(14.0f, 22.0f, 25.0f, 7.0f, 2.6f));
    canvas.Draw(Soft(Grow(tick, 1.5f), 1.0f), WithAlpha(kInk, 0.5f), all);
    canvas.Draw(tick, [](float, float y) { return Mix(Rgb(60, 170, 70), Rgb(20, 100, 40), y / 32.0f); }, all);
    return canvas.TakeImage(Rgb(20, 100, 40));
}

Image DrawSliderTrack()
{
    Canvas canvas(256, 16);
    const Shape groove = Capsule(8.0f, 8.0f, 248.0f, 8.0f, 6.0f);
    canvas.Draw(Grow(groove, 1.0f), kGoldDark, Whole(canvas));
    canvas.Draw(
        groove,
        [](float, float y) {
            const float t = std::fabs(y - 9.5f) / 6.5f;
            return Mix(Rgb(70, 48, 28), Rgb(28, 18, 10), 1.0f - t);
        },
        Whole(canvas));
    return canvas.TakeImage(kGoldDark);
}

Image DrawSliderHandle()
{
    Canvas canvas(24, 32);
    const Box all = Whole(canvas);
    canvas.Draw(Soft(RoundedRect(4.0f, 4.0f, 22.0f, 31.0f, 6.0f), 2.0f), WithAlpha(kInk, 0.45f), all);
    const Shape knob = RoundedRect(3.0f, 2.0f, 20.0f, 28.0f, 6.0f);
    canvas.Draw(Grow(knob, 1.0f), kGoldDark, all);
    canvas.Draw(knob, [](float x, float y) { return Mix(Rgb(255, 236, 160), kGoldDark, (x + y) / 48.0f); }, all);
    for (float y : { 11.0f, 15.0f, 19.0f }) {
        canvas.Draw(Capsule(8.0f, y, 15.0f, y, 0.8f), WithAlpha(kGoldDark, 0.8f), all);
    }
    return canvas.TakeImage(kGoldDark);
}

// --- Chips --------------------------------------------------------------------

namespace {

struct ChipLook {
    Rgba colour;
    int sides;
    float rotation; // radians
    float radius;
    float dy;
};

const ChipLook kChips[kChipKinds] = {
    { Rgb(220, 40, 44), 12, 0.0f, 28.0f, 0.0f }, // red, round
    { Rgb(240, 130, 30), 6, 0.0f, 28.0f, 0.0f }, // orange hexagon
    { Rgb(240, 210, 40), 3, -kPi / 2.0f, 31.0f, 5.0f }, // yellow triangle
    { Rgb(40, 180, 70), 4, kPi / 4.0f, 31.0f, 0.0f }, // green square
    { Rgb(40, 110, 230), 4, 0.0f, 29.0f, 0.0f }, // blue diamond
    { Rgb(160, 60, 210), 5, -kPi / 2.0f, 29.0f, 2.0f }, // purple pentagon
    { Rgb(225, 235, 245), 8, kPi / 8.0f, 28.0f, 0.0f }, // white octagon
};

} // namespace

Image DrawChip(int kind)
{
    const ChipLook& look = kChips[kind];
    Canvas canvas(64, 64);
    const float cx = 32.0f;
    const float cy = 32.0f + look.dy;
    std::vector<Point2> outer;
    std::vector<Point2> table;
    for (int i = 0; i < look.sides; ++i) {
        const float a = look.rotation + i * 2.0f * kPi / look.sides;
        outer.push_back({ cx + look.radius * Cos(a), cy + look.radius * Sin(a) });
        table.push_back({ cx + 0.55f * look.radius * Cos(a), cy + 0.55f * look.radius * Sin(a) });
    }
    const Box box = BoundsOf(outer, 3.0f);
    canvas.Draw(Grow(Polygon(outer), 1.5f), Shade(look.colour, 0.3f), box);
    canvas.Draw(Polygon(outer), Shade(look.colour, 0.8f), box);
    // Facets between the rim and the table, lit from the top left.
    const float lightAngle = -0.75f * kPi;
    for (int i = 0; i < look.sides; ++i) {
        const int j = (i + 1) % look.sides;
        const float a = look.rotation + (i + 0.5f) * 2.0f * kPi / look.sides;
        const float light = Cos(a - lightAngle);
        const Rgba c = light > 0.0f ? Mix(look.colour, Rgb(255, 255, 255), 0.45f * light)
                                    : Shade(look.colour, 1.0f + 0.55f * light);
        const std::vector<Point2> facet { outer[i], outer[j], table[j], table[i] };
        canvas.Draw(Polygon(facet), c, BoundsOf(facet, 2.0f));
    }
    canvas.Draw(
        Polygon(table),
        [&](float x, float y) {
            const float t = Clamp01(((x - cx) + (y - cy)) / (1.2f * look.radius) + 0.5f);
            return Mix(Mix(look.colour, Rgb(255, 255, 255), 0.35f), Shade(look.colour, 0.85f), t);
        },
        BoundsOf(table, 2.0f));
    canvas.Draw(Soft(Circle(cx - 0.22f * look.radius, cy - 0.22f * look.radius, 3.5f), 2.0f),
        WithAlpha(Rgb(255, 255, 255), 0.9f), box);
    return canvas.TakeImage(Shade(look.colour, 0.3f));
}

// --- Broken chips and lightning ------------------------------------------------

namespace {

// One shard of a 32 x 32 cell at (x0, y0): a jagged polygon that differs
// with its index, lit from the top left.
void DrawShard(Canvas& canvas, float x0, float y0, int index, Rgba colour, float alpha)
{
    const int corners = 4 + index % 3;
    std::vector<Point2> shard;
    for (int i = 0; i < corners; ++i) {
        const float a = (index * 0.7f) + i * 2.0f * kPi / corners;
        const float r = 8.0f + static_cast<float>((index * 5 + i * 3) % 6);
        shard.push_back({ x0 + 16.0f + r * Cos(a), y0 + 16.0f + r * Sin(a) });
    }
    const Box box = BoundsOf(shard, 2.0f);
    canvas.Draw(Grow(Polygon(shard), 1.0f), WithAlpha(Shade(colour, 0.35f), alpha), box);
    canvas.Draw(
        Polygon(shard),
        [=](float x, float y) {
            const float t = Clamp01(((x - x0) + (y - y0)) / 48.0f);
            return WithAlpha(Mix(Mix(colour, Rgb(255, 255, 255), 0.4f), Shade(colour, 0.7f), t), alpha);
        },
        box);
}

} // namespace

Image DrawSquarePieces()
{
    Canvas canvas(256, 512);
    for (int kind = 0; kind < 16; ++kind) {
        for (int piece = 0; piece < 8; ++piece) {
            DrawShard(canvas, piece * 32.0f, kind * 32.0f, piece + kind, kChips[kind % kChipKinds].colour, 1.0f);
        }
    }
    return canvas.TakeImage(kChips[0].colour);
}

Image DrawCoverPieces()
{
    Canvas canvas(256, 128);
    // Rows from the top: double ice, lock, ice, debris.
    const Rgba looks[4] = { Rgb(150, 200, 240), Rgb(150, 150, 160), Rgb(200, 235, 255), Rgb(120, 96, 70) };
    const float alphas[4] = { 0.85f, 1.0f, 0.7f, 1.0f };
    for (int row = 0; row < 4; ++row) {
        for (int piece = 0; piece < 8; ++piece) {
            DrawShard(canvas, piece * 32.0f, row * 32.0f, piece * 2 + row, looks[row], alphas[row]);
        }
    }
    return canvas.TakeImage(looks[0]);
}

Image DrawFlashBolt()
{
    Canvas canvas(128, 32);
    // A zigzag that meets the middle line at both ends, so tiles join.
    const float ys[] = { 16.0f, 9.0f, 21.0f, 12.0f, 24.0f, 8.0f, 18.0f, 11.0f, 16.0f };
    const int count = static_cast<int>(sizeof(ys) / sizeof(ys[0]));
    for (int i = 0; i + 1 < count; ++i) {
        const float x0 = i * 128.0f / (count - 1);
        const float x1 = (i + 1) * 128.0f / (count - 1);
        const Box box { x0 - 6.0f, 0.0f, x1 + 6.0f, 32.0f };
        canvas.Draw(Soft(Capsule(x0, ys[i], x1, ys[i + 1], 2.5f), 4.0f), WithAlpha(Rgb(150, 190, 255), 0.6f), box);
        canvas.Draw(Capsule(x0, ys[i], x1, ys[i + 1], 1.2f), Rgb(255, 255, 255), box);
    }
    return canvas.TakeImage(Rgb(255, 255, 255));
}

Image DrawFlashBall()
{
    Canvas canvas(32, 32);
    canvas.Fill([](float x, float y) {
        const float r = std::sqrt((x - 16.0f) * (x - 16.0f) + (y - 16.0f) * (y - 16.0f)) / 15.0f;
        const float glow = Clamp01(1.0f - r);
        return WithAlpha(Mix(Rgb(120, 170, 255), Rgb(255, 255, 255), glow), glow * glow);
    });
    return canvas.TakeImage(Rgb(255, 255, 255));
}

Image DrawSectorRay()
{
    Canvas canvas(128, 16);
    canvas.Fill([](float x, float y) {
        // The rays use the picture from a fifth of its width on; the main
        // menu's sparks draw the whole of it into a square, which must fade
        // out on every side instead of showing its left edge as a hard line.
        const float rise = Clamp01(x / 24.0f);
        const float along = rise * rise * (3.0f - 2.0f * rise) * Clamp01(1.0f - x / 128.0f);
        const float across = Clamp01(1.0f - std::fabs(y - 8.0f) / 8.0f);
        return WithAlpha(Rgb(255, 255, 255), along * across * across);
    });
    return canvas.TakeImage(Rgb(255, 255, 255));
}

// --- Particles ----------------------------------------------------------------

Image DrawParticleSpark()
{
    Canvas canvas(32, 32);
    const float c = 16.0f;
    // A bright core fading to nothing at the edge, with a faint four-point
    // glint; white, so the particle's colour tints it.
    canvas.Fill([c](float x, float y) {
        const float dx = (x - c) / 15.0f;
        const float dy = (y - c) / 15.0f;
        const float r = std::sqrt(dx * dx + dy * dy);
        const float glow = Clamp01(1.0f - r);
        const float glint = Clamp01(1.0f - std::fabs(dx * dy) * 40.0f) * Clamp01(1.0f - r) * 0.5f;
        return WithAlpha(Rgb(255, 255, 255), Clamp01(glow * glow + glint));
    });
    return canvas.TakeImage(Rgb(255, 255, 255));
}

namespace {

// The seven segments of a digit in a box of 10 x 16 at (x, y): top, upper
// right, lower right, bottom, lower left, upper left, middle.
void DrawDigit(Canvas& canvas, int digit, float x, float y, Rgba colour)
{
    static const char* const kSegments[] = { "", "bc", "abged", "abgcd", "fgbc" };
    const Point2 ends[7][2] = {
        { { 0, 0 }, { 10, 0 } }, { { 10, 0 }, { 10, 8 } }, { { 10, 8 }, { 10, 16 } }, { { 0, 16 }, { 10, 16 } },
        { { 0, 8 }, { 0, 16 } }, { { 0, 0 }, { 0, 8 } }, { { 0, 8 }, { 10, 8 } },
    };
    for (const char* s = kSegments[digit]; *s != '\0'; ++s) {
        const Point2* end = ends[*s - 'a'];
        canvas.Draw(Capsule(x + end[0].x, y + end[0].y, x + end[1].x, y + end[1].y, 1.6f), colour,
            Box { x - 3.0f, y - 3.0f, x + 13.0f, y + 19.0f });
    }
}

} // namespace

// --- Hints and tooltips ------------------------------------------------------

namespace {

// The box of hints and tooltips: a parchment with a golden rim whose corners
// lie within the unstretched edges of the box (26 left, 25 right, 18 top,
// 25 bottom).
Shape HintBox(float w, float h)
{
    return RoundedRect(3.0f, 3.0f, w - 4.0f, h - 4.0f, 12.0f);
}

} // namespace

Image DrawParticleFrames()
{
    Canvas canvas(64, 64);
    const Rgba discs[4] = { Rgb(230, 70, 60), Rgb(240, 190, 50), Rgb(70, 190, 90), Rgb(70, 120, 230) };
    for (int frame = 0; frame < 4; ++frame) {
        const float left = static_cast<float>(frame % 2 * 32);
        const float top = static_cast<float>(frame / 2 * 32);
        canvas.Draw(Circle(left + 16.0f, top + 16.0f, 14.0f), discs[frame],
            Box { left, top, left + 32.0f, top + 32.0f });
        DrawDigit(canvas, frame + 1, left + 11.0f, top + 8.0f, Rgb(255, 255, 255));
    }
    return canvas.TakeImage();
}

Image DrawHintWindow()
{
    Canvas canvas(96, 80);
    const Box all = Whole(canvas);
    const Shape box = HintBox(96.0f, 80.0f);
    canvas.Draw(Grow(box, 1.5f), kGoldDark, all);
    canvas.Draw(box, GoldLit(48.0f, 40.0f, 60.0f), all);
    // A slim rim: the players' card prints its last line 10 points above
    // the box's lower edge, and its descenders must stay on the parchment.
    canvas.Draw(RoundedRect(7.0f, 7.0f, 89.0f, 73.0f, 8.0f),
        [](float x, float y) { return Shade(Rgb(244, 230, 196), 0.94f + 0.08f * FractalNoise(x / 16.0f, y / 16.0f, 2, 71u)); },
        all);
    return canvas.TakeImage(kGoldDark);
}

Image DrawHintWindowShade()
{
    Canvas canvas(96, 80);
    canvas.Draw(Soft(HintBox(96.0f, 80.0f), 4.0f), WithAlpha(kInk, 0.6f), Whole(canvas));
    return canvas.TakeImage(kInk);
}

Image DrawArtefactTooltip()
{
    // A wide left column (50) where an artefact's picture sits beside the text.
    Canvas canvas(128, 96);
    const Box all = Whole(canvas);
    const Shape box = RoundedRect(3.0f, 3.0f, 124.0f, 92.0f, 12.0f);
    canvas.Draw(Grow(box, 1.5f), kGoldDark, all);
    canvas.Draw(box, GoldLit(64.0f, 48.0f, 70.0f), all);
    canvas.Draw(RoundedRect(9.0f, 9.0f, 44.0f, 86.0f, 6.0f), Rgb(70, 52, 34), all);
    canvas.Draw(RoundedRect(50.0f, 9.0f, 118.0f, 86.0f, 6.0f), Rgb(244, 230, 196), all);
    return canvas.TakeImage(kGoldDark);
}

namespace {

// A square slot in a gold rim around a stone inset: the rim lit, or flat
// and dull; sizes in pixels.
struct SlotLook {
    int side;
    float margin;
    float radius;
    float rimGrowth;
    float inset;
    float insetRadius;
    Rgba dullRim;
    Rgba litStone;
    Rgba dullStone;
    float grain; // how much the stone's marbling shades it
    uint32_t seed;
    int height = 0; // 0: as high as wide
};

Image DrawSlot(const SlotLook& look, bool lit)
{
    const int pixelsHigh = look.height > 0 ? look.height : look.side;
    Canvas canvas(look.side, pixelsHigh);
    const Box all = Whole(canvas);
    const float side = static_cast<float>(look.side);
    const float high = static_cast<float>(pixelsHigh);
    const Shape slot = RoundedRect(look.margin, look.margin, side - look.margin, high - look.margin, look.radius);
    canvas.Draw(Grow(slot, look.rimGrowth), kGoldDark, all);
    const Rgba dull = look.dullRim;
    canvas.Draw(slot,
        lit ? GoldLit(side / 2.0f, high * 0.38f, std::min(side, high) * 0.7f) : Paint([dull](float, float) { return dull; }),
        all);
    const Rgba stone = lit ? look.litStone : look.dullStone;
    canvas.Draw(RoundedRect(look.inset, look.inset, side - look.inset, high - look.inset, look.insetRadius),
        [stone, look](float x, float y) {
            return Shade(stone, 1.0f - look.grain / 2.0f + look.grain * Stone(x, y, look.seed));
        },
        all);
    return canvas.TakeImage(kGoldDark);
}

// A green tick with a dark outline, drawn at 32 x 32 and scaled to the side.
Image DrawTick(int side)
{
    Canvas canvas(side, side);
    const float k = static_cast<float>(side) / 32.0f;
    const Shape tick = Union(Capsule(5.0f * k, 17.0f * k, 13.0f * k, 25.0f * k, 3.0f * k),
        Capsule(13.0f * k, 25.0f * k, 27.0f * k, 7.0f * k, 3.0f * k));
    canvas.Draw(Grow(tick, 1.5f * k), kInk, Whole(canvas));
    canvas.Draw(tick, Rgb(90, 200, 80), Whole(canvas));
    return canvas.TakeImage(kInk);
}

} // namespace

Image DrawArtefactCell(bool off)
{
    const SlotLook cell { kArtefactCellSide, 1.0f, 8.0f, 0.5f, 5.0f, 6.0f, Rgb(92, 78, 60), Rgb(84, 64, 42), Rgb(46, 38, 30), 0.2f,
        41u };
    return DrawSlot(cell, !off);
}

Image DrawTickPlaced() { return DrawTick(32); }

Image DrawAssemblingCard(bool complete)
{
    const SlotLook card { 176, 2.0f, 14.0f, 1.0f, 10.0f, 10.0f, Rgb(120, 100, 76), Rgb(236, 214, 160),
        Rgb(196, 176, 140), 0.12f, 57u };
    return DrawSlot(card, complete);
}

Image DrawHiddenAssemblingCard(bool complete)
{
    // Four of them stand two by two in the hidden-object level's side panel,
    // between its score and its hint button.
    // Their stone is the dark of the panel's recesses: most artefacts cover
    // it whole, the narrow shield shows it at its sides.
    SlotLook card { 92, 2.0f, 10.0f, 1.0f, 7.0f, 7.0f, Rgb(120, 100, 76), Rgb(104, 86, 64), Rgb(78, 64, 48), 0.12f,
        58u };
    card.height = 78;
    return DrawSlot(card, complete);
}

// Small enough to stay on a hidden-object level's card wherever its artefact
// puts the corner it is drawn from.
Image DrawTickAssembled() { return DrawTick(44); }

Image DrawArrow()
{
    // Pointing down at its tip, the bottom middle of each half: the arrow on
    // the left, its shadow on the right.
    Canvas canvas(128, 64);
    for (int half = 0; half < 2; ++half) {
        const float x = half * 64.0f + 32.0f;
        const std::vector<Point2> arrow { { x, 60.0f }, { x - 26.0f, 30.0f }, { x - 11.0f, 30.0f }, { x - 11.0f, 8.0f },
            { x + 11.0f, 8.0f }, { x + 11.0f, 30.0f }, { x + 26.0f, 30.0f } };
        const Box box = BoundsOf(arrow, 4.0f);
        if (half == 0) {
            canvas.Draw(Grow(Polygon(arrow), 1.5f), kGoldDark, box);
            canvas.Draw(Polygon(arrow), GoldLit(x, 30.0f, 24.0f), box);
        } else {
            canvas.Draw(Soft(Polygon(arrow), 3.0f), WithAlpha(kInk, 0.5f), box);
        }
    }
    return canvas.TakeImage(kGoldDark);
}

Image DrawSmallArrow()
{
    // In the top-left 40 x 40 of the picture, pointing down.
    Canvas canvas(64, 64);
    const std::vector<Point2> arrow { { 20.0f, 38.0f }, { 4.0f, 20.0f }, { 13.0f, 20.0f }, { 13.0f, 3.0f },
        { 27.0f, 3.0f }, { 27.0f, 20.0f }, { 36.0f, 20.0f } };
    const Box box = BoundsOf(arrow, 3.0f);
    canvas.Draw(Grow(Polygon(arrow), 1.2f), kGoldDark, box);
    canvas.Draw(Polygon(arrow), GoldLit(20.0f, 20.0f, 16.0f), box);
    return canvas.TakeImage(kGoldDark);
}

Image DrawCountryIcons()
{
    // Icon o in column o / 4 and row o % 4 from the top; o 7 is the altar.
    // The players' card, 123 points high, draws a cell from 22 points above
    // its foot to 27 above its top, and writes two lines in its lower 45
    // points: the medallion keeps to the rows between, above the lines and
    // clear of the card's top border.
    const Rgba colours[8] = { Rgb(200, 70, 50), Rgb(60, 140, 200), Rgb(220, 180, 60), Rgb(80, 160, 90),
        Rgb(150, 90, 190), Rgb(210, 120, 60), Rgb(70, 170, 170), Rgb(240, 240, 230) };
    Canvas canvas(256, 512);
    for (int o = 0; o < 8; ++o) {
        const float cx = (o / 4) * 128.0f + 64.0f;
        const float top = (o % 4) * 128.0f;
        const float cy = top + 72.0f;
        const Box cell { cx - 64.0f, top, cx + 64.0f, top + 128.0f };
        canvas.Draw(Grow(Circle(cx, cy, 29.0f), 2.0f), kGoldDark, cell);
        canvas.Draw(Circle(cx, cy, 29.0f), GoldLit(cx, cy, 22.0f), cell);
        canvas.Draw(Circle(cx, cy, 22.0f), Shade(colours[o], 0.9f), cell);
        // One point of a star for each country; the altar has a flame.
        std::vector<Point2> emblem;
        const int points = o == 7 ? 3 : o + 3;
        for (int i = 0; i < 2 * points; ++i) {
            const float a = i * kPi / points - kPi / 2.0f;
            const float r = (i % 2 == 0) ? 16.0f : 7.0f;
            emblem.push_back({ cx + r * Cos(a), cy + r * Sin(a) });
        }
        canvas.Draw(Polygon(emblem), GoldLit(cx, cy, 13.0f), cell);
    }
    return canvas.TakeImage(kGoldDark);
}

// --- Bonus icons ----------------------------------------------------------------

Image DrawBonusSmallIcon(BonusIcon icon)
{
    Canvas canvas(32, 32);
    const Box all = Whole(canvas);
    switch (icon) {
    case BonusIcon::Lightning: {
        const std::vector<Point2> bolt { { 19.0f, 2.0f }, { 7.0f, 18.0f }, { 15.0f, 18.0f }, { 11.0f, 30.0f },
            { 25.0f, 12.0f }, { 17.0f, 12.0f }, { 22.0f, 2.0f } };
        canvas.Draw(Grow(Polygon(bolt), 1.2f), kInk, all);
        canvas.Draw(Polygon(bolt), Rgb(255, 226, 70), all);
        break;
    }
    case BonusIcon::Bomb:
        canvas.Draw(Grow(Capsule(21.0f, 9.0f, 25.0f, 4.0f, 1.5f), 0.8f), kInk, all);
        canvas.Draw(Capsule(21.0f, 9.0f, 25.0f, 4.0f, 1.5f), Rgb(170, 120, 60), all);
        canvas.Draw(Circle(26.0f, 3.5f, 2.5f), Rgb(255, 200, 60), all);
        canvas.Draw(Grow(Circle(15.0f, 19.0f, 10.5f), 1.0f), kInk, all);
        canvas.Draw(Circle(15.0f, 19.0f, 10.5f), Rgb(58, 60, 72), all);
        canvas.Draw(Circle(11.5f, 15.5f, 3.0f), Rgb(130, 134, 150), all);
        break;
    case BonusIcon::Hourglass: {
        const std::vector<Point2> glass { { 9.0f, 5.0f }, { 23.0f, 5.0f }, { 17.0f, 16.0f }, { 23.0f, 27.0f },
            { 9.0f, 27.0f }, { 15.0f, 16.0f } };
        canvas.Draw(Grow(Polygon(glass), 1.0f), kInk, all);
        canvas.Draw(Polygon(glass), Rgb(200, 230, 255), all);
        const std::vector<Point2> sand { { 11.0f, 26.0f }, { 21.0f, 26.0f }, { 16.0f, 19.0f } };
        canvas.Draw(Polygon(sand), Rgb(236, 180, 70), all);
        canvas.Draw(RoundedRect(6.0f, 2.0f, 26.0f, 5.0f, 1.0f), kGoldDark, all);
        canvas.Draw(RoundedRect(6.0f, 27.0f, 26.0f, 30.0f, 1.0f), kGoldDark, all);
        break;
    }
    case BonusIcon::Swap:
        for (int arrow = 0; arrow < 2; ++arrow) {
            const float y = arrow == 0 ? 10.0f : 22.0f;
            const float dir = arrow == 0 ? 1.0f : -1.0f;
            const float tip = 16.0f + dir * 12.0f;
            const std::vector<Point2> head { { tip, y }, { tip - dir * 7.0f, y - 6.0f }, { tip - dir * 7.0f, y + 6.0f } };
            const Shape shape = Union(Capsule(16.0f - dir * 11.0f, y, tip - dir * 5.0f, y, 2.2f), Polygon(head));
            canvas.Draw(Grow(shape, 1.0f), kInk, all);
            canvas.Draw(shape, arrow == 0 ? Rgb(90, 190, 255) : Rgb(120, 230, 140), all);
        }
        break;
    }
    return canvas.TakeImage(kInk);
}

// --- The time bar ---------------------------------------------------------------

Image DrawTimeLiquid()
{
    // A glassy column, brighter along its middle, the same all the way up so
    // that any height of it looks whole.
    Canvas canvas(24, 512);
    canvas.Fill([](float x, float) {
        const float across = std::fabs(x - 12.0f) / 12.0f;
        return WithAlpha(Mix(Rgb(170, 240, 255), Rgb(30, 110, 150), across * across), 0.85f);
    });
    return canvas.TakeImage();
}

Image DrawTimeBubble()
{
    Canvas canvas(16, 16);
    canvas.Draw(Soft(Circle(8.0f, 8.0f, 5.0f), 2.0f), Rgb(255, 255, 255), Whole(canvas));
    return canvas.TakeImage(Rgb(255, 255, 255));
}

Image DrawTimeEdge()
{
    // White, so that the bar's tint colours it: a bright rim over the
    // liquid's surface.
    Canvas canvas(16, 32);
    canvas.Draw(Soft(RoundedRect(1.0f, 14.0f, 15.0f, 20.0f, 3.0f), 1.5f), Rgb(255, 255, 255), Whole(canvas));
    return canvas.TakeImage(Rgb(255, 255, 255));
}

Image DrawTimeGlint()
{
    Canvas canvas(16, 32);
    canvas.Draw(Soft(Capsule(6.0f, 6.0f, 6.0f, 26.0f, 2.0f), 2.5f), WithAlpha(Rgb(255, 255, 255), 0.8f),
        Whole(canvas));
    return canvas.TakeImage(Rgb(255, 255, 255));
}

Image DrawTimeFix()
{
    // The gilded clamp over the bar's foot.
    Canvas canvas(32, 32);
    canvas.Draw(Grow(RoundedRect(2.0f, 10.0f, 30.0f, 26.0f, 4.0f), 1.0f), kGoldDark, Whole(canvas));
    canvas.Draw(RoundedRect(2.0f, 10.0f, 30.0f, 26.0f, 4.0f), GoldLit(16.0f, 18.0f, 10.0f), Whole(canvas));
    return canvas.TakeImage(kGoldDark);
}

// --- Match-3 chip strips --------------------------------------------------------

namespace {

// The picture's colour at a point of its pixel grid, filtered over the four
// nearest pixels (premultiplied, so that the clear border adds no colour);
// transparent outside.
void SampleChip(const Image& picture, float u, float v, float out[4])
{
    const int x0 = static_cast<int>(std::floor(u - 0.5f));
    const int y0 = static_cast<int>(std::floor(v - 0.5f));
    const float fx = u - 0.5f - static_cast<float>(x0);
    const float fy = v - 0.5f - static_cast<float>(y0);
    float sum[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
            const int x = x0 + dx;
            const int y = y0 + dy;
            if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) {
                continue;
            }
            const float weight = (dx == 0 ? 1.0f - fx : fx) * (dy == 0 ? 1.0f - fy : fy);
            const uint8_t* pixel = picture.At(x, y);
            const float alpha = pixel[3] / 255.0f;
            for (int c = 0; c < 3; ++c) {
                sum[c] += weight * alpha * pixel[c];
            }
            sum[3] += weight * alpha;
        }
    }
    for (int c = 0; c < 3; ++c) {
        out[c] = sum[3] > 0.0f ? sum[c] / sum[3] : 0.0f;
    }
    out[3] = sum[3];
}

} // namespace

Image DrawChipStrip(int kind, ChipStrip strip)
{
    constexpr int kSide = 40;
    const Image picture = DrawChip(kind);
    const float toPicture = static_cast<float>(picture.width) / static_cast<float>(kSide);
    Image out(kSide * kChipFrames, kSide);
    for (int frame = 0; frame < kChipFrames; ++frame) {
        const float t = static_cast<float>(frame) / static_cast<float>(kChipFrames - 1);
        // The pulse swells up and back down over the strip.
        const float swell = strip == ChipStrip::Pulse ? 1.0f - std::fabs(2.0f * t - 1.0f) : 0.0f;
        const float scale = 1.0f + 0.1f * swell;
        // The glint's band runs from beyond the left edge to beyond the right.
        const float band = -10.0f + t * (kSide + 20.0f);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const float cx = (static_cast<float>(x) + 0.5f - kSide * 0.5f) / scale;
                const float cy = (static_cast<float>(y) + 0.5f - kSide * 0.5f) / scale;
                float colour[4];
                SampleChip(picture, picture.width * 0.5f + cx * toPicture, picture.height * 0.5f + cy * toPicture,
                    colour);
                float light = 0.35f * swell;
                if (strip == ChipStrip::Glint) {
                    const float across = std::fabs((static_cast<float>(x) - band) + (static_cast<float>(y) - kSide * 0.5f) * 0.6f);
                    light = std::max(0.0f, 0.7f * (1.0f - across / 4.0f));
                }
                uint8_t* pixel = out.At(frame * kSide + x, y);
                for (int c = 0; c < 3; ++c) {
                    pixel[c] = static_cast<uint8_t>(std::lround(colour[c] + (255.0f - colour[c]) * light));
                }
                pixel[3] = static_cast<uint8_t>(std::lround(255.0f * std::min(1.0f, colour[3])));
            }
        }
    }
    return out;
}

} // namespace ContentGen
