#include "platform/gfx_draw_cuts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace Platform {

std::ostream& operator<<(std::ostream& out, const GfxRect& r)
{
    return out << "[" << r.x0 << ", " << r.y0 << " .. " << r.x1 << ", " << r.y1 << ")";
}

namespace {

// Texels of a texture, each alpha given by a function of its place.
std::vector<uint8_t> Texels(int width, int height, const std::function<uint8_t(int, int)>& alpha)
{
    std::vector<uint8_t> bgra;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bgra.insert(bgra.end(), { 10, 20, 30, alpha(x, y) });
        }
    }
    return bgra;
}

// A picture of w x h opaque texels in the lower-left corner of a larger
// texture, padded with transparent texels, as pictures are loaded.
std::function<uint8_t(int, int)> Padded(int w, int h)
{
    return [w, h](int x, int y) { return static_cast<uint8_t>(x < w && y < h ? 255 : 0); };
}

TEST(TexelCoverageTest, FindsTheOpaqueAndTheShownTexels)
{
    struct Case {
        std::string name;
        std::function<uint8_t(int, int)> alpha;
        GfxRect opaque;
        GfxRect shown;
    };
    const Case cases[] = {
        { "padded picture", Padded(5, 3), { 0, 0, 5, 3 }, { 0, 0, 5, 3 } },
        { "opaque everywhere", [](int, int) { return uint8_t { 255 }; }, { 0, 0, 8, 4 }, { 0, 0, 8, 4 } },
        { "see-through texel inside", [](int x, int y) { return uint8_t(x == 2 && y == 1 ? 128 : x < 5 && y < 3 ? 255 : 0); },
            {}, { 0, 0, 5, 3 } },
        { "rounded corner", [](int x, int y) { return uint8_t((x == 1 && y == 1) || x < 1 || y < 1 || x > 5 || y > 2 ? 0 : 255); },
            {}, { 1, 1, 6, 3 } },
        { "faint texels around an opaque middle", [](int x, int y) { return uint8_t(x >= 2 && x < 4 && y == 2 ? 255 : x >= 1 && x < 6 && y >= 1 ? 9 : 0); },
            { 2, 2, 4, 3 }, { 1, 1, 6, 4 } },
        { "nothing shown", [](int, int) { return uint8_t { 0 }; }, {}, {} },
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bgra = Texels(8, 4, c.alpha);
        const TexelCoverage coverage = MeasureTexels(bgra.data(), 8, 4, true);
        EXPECT_EQ(coverage.opaque, c.opaque) << c.name;
        EXPECT_EQ(coverage.shown, c.shown) << c.name;
        EXPECT_EQ(coverage.AllOpaque(), c.name == "opaque everywhere") << c.name;
    }
}

// A large picture with a see-through window in it, or a faint notch, is
// opaque in the largest rectangle of its opaque texels.
TEST(TexelCoverageTest, ALargePictureWithAHoleIsOpaqueInItsLargestOpaqueRectangle)
{
    struct Case {
        const char* name;
        std::function<uint8_t(int, int)> alpha;
        GfxRect opaque;
    };
    const Case cases[] = {
        { "a window left of the middle", [](int x, int y) { return uint8_t(x >= 40 && x < 60 && y >= 10 && y < 50 ? 0 : 255); },
            { 60, 0, 128, 64 } },
        { "a faint notch in the top edge", [](int x, int y) { return uint8_t(x >= 10 && x < 20 && y >= 60 ? 200 : 255); },
            { 0, 0, 128, 60 } },
        { "a faint texel near a corner, padded", [](int x, int y) { return uint8_t(x >= 100 || y >= 60 ? 0 : x == 90 && y == 3 ? 7 : 255); },
            { 0, 4, 100, 60 } },
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bgra = Texels(128, 64, c.alpha);
        const TexelCoverage coverage = MeasureTexels(bgra.data(), 128, 64, true);
        EXPECT_EQ(coverage.opaque, c.opaque) << c.name;
        for (int y = coverage.opaque.y0; y < coverage.opaque.y1; ++y) {
            for (int x = coverage.opaque.x0; x < coverage.opaque.x1; ++x) {
                ASSERT_EQ(c.alpha(x, y), 255) << c.name << " at " << x << ", " << y;
            }
        }
    }
}

// A texture opaque in several parts apart (a frame's bar and its side panel
// round a window onto the scene) keeps its largest opaque rectangle and the
// largest of what is left, as long as each is worth covering with.
TEST(TexelCoverageTest, ATextureOpaqueInSeveralPartsKeepsARectangleForEach)
{
    struct Case {
        const char* name;
        std::function<uint8_t(int, int)> alpha;
        GfxRect opaque;
        std::vector<GfxRect> more;
    };
    const Case cases[] = {
        // The bar runs under the panel: the panel is what it leaves.
        { "a bar and a panel round a window", [](int x, int y) { return uint8_t(x >= 192 || y < 40 ? 255 : 0); },
            { 0, 0, 256, 40 }, { { 192, 40, 256, 128 } } },
        { "a bar, a panel and a tab too small to cover with",
            [](int x, int y) { return uint8_t(x >= 192 || y < 40 || (x < 30 && y >= 90 && y < 120) ? 255 : 0); },
            { 0, 0, 256, 40 }, { { 192, 40, 256, 128 } } },
        // Six islands in a faint sea, each larger than the last: the
        // largest four.
        { "six opaque islands",
            [](int x, int y) {
                const GfxRect islands[] = { { 0, 0, 70, 60 }, { 80, 0, 152, 60 }, { 160, 0, 234, 60 },
                    { 0, 68, 76, 128 }, { 84, 68, 162, 128 }, { 170, 68, 250, 128 } };
                bool in = false;
                for (const GfxRect& island : islands) {
                    in = in || island.Contains(GfxRect { x, y, x + 1, y + 1 });
                }
                return uint8_t(in ? 255 : 30);
            },
            { 170, 68, 250, 128 }, { { 84, 68, 162, 128 }, { 0, 68, 76, 128 }, { 160, 0, 234, 60 } } },
        { "one opaque part", [](int x, int y) { return uint8_t(x < 200 && y < 100 ? 255 : 0); }, { 0, 0, 200, 100 }, {} },
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bgra = Texels(256, 128, c.alpha);
        const TexelCoverage coverage = MeasureTexels(bgra.data(), 256, 128, true);
        EXPECT_EQ(coverage.opaque, c.opaque) << c.name;
        const std::vector<GfxRect> more(coverage.moreOpaque, coverage.moreOpaque + coverage.moreOpaqueCount);
        EXPECT_EQ(more, c.more) << c.name;
        std::vector<GfxRect> all(1, coverage.opaque);
        all.insert(all.end(), more.begin(), more.end());
        for (size_t i = 0; i < all.size(); ++i) {
            for (size_t j = i + 1; j < all.size(); ++j) {
                EXPECT_TRUE(all[i].Intersect(all[j]).IsEmpty()) << c.name << ": " << all[i] << " and " << all[j];
            }
            for (int y = all[i].y0; y < all[i].y1; ++y) {
                for (int x = all[i].x0; x < all[i].x1; ++x) {
                    ASSERT_EQ(c.alpha(x, y), 255) << c.name << " at " << x << ", " << y;
                }
            }
        }
    }
}

TEST(TexelCoverageTest, ATextureWithoutAlphaIsOpaqueAndUnknownTexelsAreNeither)
{
    const std::vector<uint8_t> transparent = Texels(8, 4, [](int, int) { return uint8_t { 0 }; });
    const TexelCoverage noAlpha = MeasureTexels(transparent.data(), 8, 4, false);
    EXPECT_TRUE(noAlpha.AllOpaque());
    EXPECT_EQ(noAlpha.shown, (GfxRect { 0, 0, 8, 4 }));

    const TexelCoverage unknown = MeasureTexels(nullptr, 8, 4, true);
    EXPECT_TRUE(unknown.opaque.IsEmpty());
    EXPECT_EQ(unknown.shown, (GfxRect { 0, 0, 8, 4 }));
}

TEST(GfxRectTest, SubtractLeavesTheRestInPartsThatDoNotOverlap)
{
    const GfxRect outer { 0, 0, 10, 8 };
    struct Case {
        GfxRect inner;
        size_t parts;
    };
    const Case cases[] = {
        { { 2, 3, 6, 5 }, 4 },   // in the middle
        { { 0, 0, 10, 1 }, 1 },  // the bottom row
        { { 0, 0, 4, 8 }, 1 },   // the left side
        { { 1, 0, 10, 8 }, 1 },  // all but the left column
        { { 1, 1, 10, 8 }, 2 },  // all but the left column and the bottom row
        { { -5, -5, 20, 20 }, 0 }, // all of it
        { { 20, 20, 30, 30 }, 1 }, // none of it
        { {}, 1 },
    };
    for (const Case& c : cases) {
        const std::vector<GfxRect> parts = Subtract(outer, c.inner);
        EXPECT_EQ(parts.size(), c.parts) << c.inner;
        // The same parts added after those a kept list holds.
        std::vector<GfxRect> kept { { 1, 2, 3, 4 } };
        Subtract(outer, c.inner, kept);
        std::vector<GfxRect> expected(1, GfxRect { 1, 2, 3, 4 });
        expected.insert(expected.end(), parts.begin(), parts.end());
        EXPECT_EQ(kept, expected) << c.inner;
        // Every pixel of the outer rectangle is in exactly one part or the
        // inner rectangle.
        for (int y = outer.y0; y < outer.y1; ++y) {
            for (int x = outer.x0; x < outer.x1; ++x) {
                int in = c.inner.Contains(GfxRect { x, y, x + 1, y + 1 }) && !c.inner.IsEmpty() ? 1 : 0;
                for (const GfxRect& part : parts) {
                    in += part.Contains(GfxRect { x, y, x + 1, y + 1 }) ? 1 : 0;
                }
                ASSERT_EQ(in, 1) << c.inner << " at " << x << ", " << y;
            }
        }
    }
}

// The 2D projection of the 800 x 600 logical screen (row vectors), with the
// depth as the device gets it.
const float kIdentity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
const float kOrtho[16] = { 2.0f / 800, 0, 0, 0, 0, 2.0f / 600, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1 };

// A band of a rolled sheet: level lower and upper edges, slanting sides.
void Band(GfxVertex (&v)[4], float y, float top, float lowLeft, float lowRight, float left, float right, float u0,
    float u1, float v0, float v1)
{
    v[0] = GfxVertex { lowLeft, y, 0, 0xffffffffu, u0, v0 };
    v[1] = GfxVertex { lowRight, y, 0, 0xffffffffu, u1, v0 };
    v[2] = GfxVertex { left, top, 0, 0xffffffffu, u0, v1 };
    v[3] = GfxVertex { right, top, 0, 0xffffffffu, u1, v1 };
}

// A rectangle as the render device lays it out: lower-left, lower-right,
// upper-left, upper-right.
void Rectangle(GfxVertex (&v)[4], float x, float y, float right, float top, float u0, float u1, float v0, float v1)
{
    Band(v, y, top, x, right, x, right, u0, u1, v0, v1);
}

TEST(UprightPictureTest, FindsThePixelEdgesAndTheTexelsAtThem)
{
    // Within the float precision of the transforms.
    constexpr double kNear = 1e-3;
    GfxVertex v[4];
    Rectangle(v, 200, 100, 712, 612, 0.0f, 0.5f, 0.25f, 1.0f);
    UprightPicture picture;
    // A viewport of the whole window, and one 50 pixels in and 20 up.
    for (int shift : { 0, 1 }) {
        ASSERT_TRUE(FindUprightPicture(v, kIdentity, kOrtho, nullptr, 50 * shift, 20 * shift, 800, 600, 512, 256,
            picture));
        EXPECT_NEAR(picture.left, 200 + 50 * shift, kNear);
        EXPECT_NEAR(picture.right, 712 + 50 * shift, kNear);
        EXPECT_NEAR(picture.bottom, 100 + 20 * shift, kNear);
        EXPECT_NEAR(picture.top, 612 + 20 * shift, kNear);
        EXPECT_NEAR(picture.sLeft, 0, kNear);
        EXPECT_NEAR(picture.sRight, 256, kNear);
        EXPECT_NEAR(picture.tBottom, 64, kNear);
        EXPECT_NEAR(picture.tTop, 256, kNear);
    }

    // Mirrored by the world transform: the edges swap with their texels.
    const float mirror[16] = { -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 800, 0, 0, 1 };
    ASSERT_TRUE(FindUprightPicture(v, mirror, kOrtho, nullptr, 0, 0, 800, 600, 512, 256, picture));
    EXPECT_NEAR(picture.left, 88, kNear);
    EXPECT_NEAR(picture.right, 600, kNear);
    EXPECT_NEAR(picture.sLeft, 256, kNear);
    EXPECT_NEAR(picture.sRight, 0, kNear);

    // A texture transform that scales and moves keeps the picture upright.
    const float scroll[16] = { 2, 0, 0, 0, 0, 1, 0, 0, 0.5f, 0.25f, 1, 0, 0, 0, 0, 1 };
    ASSERT_TRUE(FindUprightPicture(v, kIdentity, kOrtho, scroll, 0, 0, 800, 600, 512, 256, picture));
    EXPECT_NEAR(picture.sLeft, 256, kNear);
    EXPECT_NEAR(picture.sRight, 768, kNear);
    EXPECT_NEAR(picture.tBottom, 128, kNear);
    EXPECT_NEAR(picture.tTop, 320, kNear);
}

TEST(UprightPictureTest, TurnedSkewedOrStrangelyLaidOutRectanglesAreNotPictures)
{
    GfxVertex upright[4];
    Rectangle(upright, 100, 100, 300, 200, 0, 1, 0, 1);
    UprightPicture picture;
    const float turned[16] = { 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 400, 0, 0, 1 };
    EXPECT_FALSE(FindUprightPicture(upright, turned, kOrtho, nullptr, 0, 0, 800, 600, 8, 8, picture));
    const float skewed[16] = { 1, 0, 0, 0, 0.1f, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    EXPECT_FALSE(FindUprightPicture(upright, skewed, kOrtho, nullptr, 0, 0, 800, 600, 8, 8, picture));
    const float perspective[16] = { 1, 0, 0, 0.001f, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    EXPECT_FALSE(FindUprightPicture(upright, kIdentity, perspective, nullptr, 0, 0, 800, 600, 8, 8, picture));
    // Nearer than the near plane, or beyond the far one: clipped away.
    for (float z : { -0.5f, 1.5f }) {
        GfxVertex clipped[4];
        Rectangle(clipped, 100, 100, 300, 200, 0, 1, 0, 1);
        for (GfxVertex& vertex : clipped) {
            vertex.z = z;
        }
        EXPECT_FALSE(FindUprightPicture(clipped, kIdentity, kOrtho, nullptr, 0, 0, 800, 600, 8, 8, picture)) << z;
    }
    // The texture turned on the rectangle: s changes up it.
    const float textureTurned[16] = { 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    EXPECT_FALSE(FindUprightPicture(upright, kIdentity, kOrtho, textureTurned, 0, 0, 800, 600, 8, 8, picture));
    // The texture coordinates of a quarter turn (DrawTexturedRectRotated).
    GfxVertex rotated[4];
    Rectangle(rotated, 100, 100, 300, 200, 0, 1, 0, 1);
    std::swap(rotated[1].u, rotated[2].u);
    std::swap(rotated[1].v, rotated[2].v);
    EXPECT_FALSE(FindUprightPicture(rotated, kIdentity, kOrtho, nullptr, 0, 0, 800, 600, 8, 8, picture));
    // Corners given in another order, and a quad of any shape.
    GfxVertex reordered[4] = { upright[0], upright[3], upright[2], upright[1] };
    EXPECT_FALSE(FindUprightPicture(reordered, kIdentity, kOrtho, nullptr, 0, 0, 800, 600, 8, 8, picture));
    GfxVertex shaped[4];
    Rectangle(shaped, 100, 100, 300, 200, 0, 1, 0, 1);
    shaped[3].x = 320;
    EXPECT_FALSE(FindUprightPicture(shaped, kIdentity, kOrtho, nullptr, 0, 0, 800, 600, 8, 8, picture));
    // Flat.
    GfxVertex flat[4];
    Rectangle(flat, 100, 100, 100, 200, 0, 1, 0, 1);
    EXPECT_FALSE(FindUprightPicture(flat, kIdentity, kOrtho, nullptr, 0, 0, 800, 600, 8, 8, picture));
}

TEST(LevelQuadTest, FindsQuadsWithLevelEdgesAndTheirTexels)
{
    constexpr double kNear = 1e-3;
    GfxVertex band[4];
    Band(band, 100, 104.5f, 20, 420, 16, 424, 0.0f, 0.75f, 0.25f, 0.5f);
    LevelQuad quad;
    // Moved 5 pixels right by the world transform, in a viewport 20 up.
    const float moved[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1 };
    ASSERT_TRUE(FindLevelQuad(band, moved, kOrtho, nullptr, 0, 20, 800, 600, 512, 64, quad));
    const double xs[4] = { 25, 425, 21, 429 };
    const double ys[4] = { 120, 120, 124.5, 124.5 };
    const double ss[4] = { 0, 384, 0, 384 };
    const double ts[4] = { 16, 16, 32, 32 };
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(quad.x[k], xs[k], kNear) << k;
        EXPECT_NEAR(quad.y[k], ys[k], kNear) << k;
        EXPECT_NEAR(quad.s[k], ss[k], kNear) << k;
        EXPECT_NEAR(quad.t[k], ts[k], kNear) << k;
    }
    // An upright rectangle is one too.
    GfxVertex upright[4];
    Rectangle(upright, 100, 100, 300, 200, 0, 1, 0, 1);
    EXPECT_TRUE(FindLevelQuad(upright, kIdentity, kOrtho, nullptr, 0, 0, 800, 600, 8, 8, quad));

    // Sides that cross (the upper edge runs the other way), edges that are
    // not level, a flat quad, and one turned a quarter by the world.
    GfxVertex crossed[4];
    Band(crossed, 100, 104, 20, 420, 424, 16, 0, 1, 0, 1);
    EXPECT_FALSE(FindLevelQuad(crossed, kIdentity, kOrtho, nullptr, 0, 0, 800, 600, 8, 8, quad));
    GfxVertex tilted[4];
    Band(tilted, 100, 104, 20, 420, 16, 424, 0, 1, 0, 1);
    tilted[1].y = 101;
    EXPECT_FALSE(FindLevelQuad(tilted, kIdentity, kOrtho, nullptr, 0, 0, 800, 600, 8, 8, quad));
    GfxVertex flat[4];
    Band(flat, 100, 100, 20, 420, 16, 424, 0, 1, 0, 1);
    EXPECT_FALSE(FindLevelQuad(flat, kIdentity, kOrtho, nullptr, 0, 0, 800, 600, 8, 8, quad));
    const float turned[16] = { 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 400, 0, 0, 1 };
    EXPECT_FALSE(FindLevelQuad(band, turned, kOrtho, nullptr, 0, 0, 800, 600, 8, 8, quad));
}

// Worked out pixel by pixel, apart from the device's way: whether every
// pixel of the rectangle has its centre inside the quad and takes, with a
// linear filter (or the nearest texel), only opaque texels, by the linear
// map of the triangle of the strip its centre falls in.
::testing::AssertionResult TakesOpaqueTexelsAlone(const LevelQuad& q, const GfxRect& rect, int width, int height,
    const std::function<uint8_t(int, int)>& alpha, GfxAddress address, bool pointSampled)
{
    const int triangles[2][3] = { { 0, 1, 2 }, { 2, 1, 3 } };
    const auto wrap = [address](long long texel, int size) {
        if (address == GfxAddress::Clamp) {
            return static_cast<int>(std::min<long long>(std::max<long long>(texel, 0), size - 1));
        }
        return static_cast<int>(((texel % size) + size) % size);
    };
    for (int y = rect.y0; y < rect.y1; ++y) {
        for (int x = rect.x0; x < rect.x1; ++x) {
            const double px = x + 0.5;
            const double py = y + 0.5;
            bool inside = false;
            double s = 0;
            double t = 0;
            for (const auto& tri : triangles) {
                const int a = tri[0];
                const int b = tri[1];
                const int c = tri[2];
                const double det = (q.x[b] - q.x[a]) * (q.y[c] - q.y[a]) - (q.x[c] - q.x[a]) * (q.y[b] - q.y[a]);
                const double wb = ((px - q.x[a]) * (q.y[c] - q.y[a]) - (q.x[c] - q.x[a]) * (py - q.y[a])) / det;
                const double wc = ((q.x[b] - q.x[a]) * (py - q.y[a]) - (px - q.x[a]) * (q.y[b] - q.y[a])) / det;
                const double wa = 1 - wb - wc;
                if (wa >= -1e-9 && wb >= -1e-9 && wc >= -1e-9) {
                    inside = true;
                    s = wa * q.s[a] + wb * q.s[b] + wc * q.s[c];
                    t = wa * q.t[a] + wb * q.t[b] + wc * q.t[c];
                    break;
                }
            }
            if (!inside) {
                return ::testing::AssertionFailure() << "pixel " << x << ", " << y << " lies outside the quad";
            }
            const double reach = pointSampled ? 0.0 : 0.5;
            for (long long i = static_cast<long long>(std::floor(s - reach - 1.0 / 64));
                 i <= static_cast<long long>(std::floor(s + reach + 1.0 / 64)); ++i) {
                for (long long j = static_cast<long long>(std::floor(t - reach - 1.0 / 64));
                     j <= static_cast<long long>(std::floor(t + reach + 1.0 / 64)); ++j) {
                    if (alpha(wrap(i, width), wrap(j, height)) != 255) {
                        return ::testing::AssertionFailure() << "pixel " << x << ", " << y << " takes texel "
                                                             << wrap(i, width) << ", " << wrap(j, height);
                    }
                }
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(LevelQuadTest, ThePixelsCalledOpaqueLieInsideAndTakeOpaqueTexelsAlone)
{
    // A picture of 100 x 40 opaque texels padded to 128 x 64.
    const std::function<uint8_t(int, int)> alpha = Padded(100, 40);
    const std::vector<uint8_t> bgra = Texels(128, 64, alpha);
    const TexelCoverage coverage = MeasureTexels(bgra.data(), 128, 64, true);
    const GfxRect window { 0, 0, 800, 600 };
    struct Case {
        const char* name;
        // Lower edge, upper edge: y, left, right; texels at the left and
        // right sides and at the lower and upper edges.
        double y;
        double lowLeft;
        double lowRight;
        double top;
        double left;
        double right;
        double s0;
        double s1;
        double t0;
        double t1;
        GfxRect clip;
        bool pointSampled;
        // The least width and height the opaque pixels must have; 0: none.
        int width;
        int height;
    };
    const Case cases[] = {
        { "widening upwards", 20, 10, 110, 24.5, 6.3, 113.7, 0, 100, 10, 14, window, false, 96, 4 },
        { "narrowing upwards", 20.25, 6, 114, 26, 10.5, 110.5, 0, 100, 10, 16, window, false, 96, 5 },
        { "its texels mirrored", 20, 10, 110, 24.5, 6.3, 113.7, 100, 0, 14, 10, window, false, 96, 4 },
        // Its first and last rows take the first and last rows of texels, and
        // their filters those wrapped from the other side.
        { "twice as wide as its texels", 300, 100, 300, 330, 90, 310, 0, 100, 0, 30, window, false, 196, 28 },
        { "point sampled", 20, 10, 110, 24.5, 6.3, 113.7, 0, 100, 10, 14, window, true, 98, 4 },
        { "clipped", 20, 10, 110, 24.5, 6.3, 113.7, 0, 100, 10, 14, GfxRect { 0, 0, 60, 600 }, false, 48, 4 },
        // Rows wrapped below the first, into the transparent ones.
        { "its rows running into the margin", 20, 10, 110, 30, 6, 114, 0, 100, -5, 5, window, false, 0, 0 },
        // Nearly all of it takes the margin's columns.
        { "its columns running into the margin", 20, 10, 110, 30, 6, 114, 50, 150, 10, 20, window, false, 0, 0 },
    };
    for (const Case& c : cases) {
        LevelQuad quad;
        const double xs[4] = { c.lowLeft, c.lowRight, c.left, c.right };
        const double ys[4] = { c.y, c.y, c.top, c.top };
        const double ss[4] = { c.s0, c.s1, c.s0, c.s1 };
        const double ts[4] = { c.t0, c.t0, c.t1, c.t1 };
        for (int k = 0; k < 4; ++k) {
            quad.x[k] = xs[k];
            quad.y[k] = ys[k];
            quad.s[k] = ss[k];
            quad.t[k] = ts[k];
        }
        const GfxRect rect = OpaquePixelsOfLevelQuad(quad, coverage, GfxAddress::Wrap, c.clip, c.pointSampled);
        EXPECT_TRUE(TakesOpaqueTexelsAlone(quad, rect, 128, 64, alpha, GfxAddress::Wrap, c.pointSampled)) << c.name;
        EXPECT_TRUE(c.clip.Contains(rect)) << c.name << ": " << rect;
        if (c.width == 0) {
            EXPECT_TRUE(rect.IsEmpty()) << c.name << ": " << rect;
        } else {
            EXPECT_GE(rect.x1 - rect.x0, c.width) << c.name << ": " << rect;
            EXPECT_GE(rect.y1 - rect.y0, c.height) << c.name << ": " << rect;
        }
    }
    // A picture of no opaque texel covers nothing.
    const std::vector<uint8_t> faint = Texels(128, 64, [](int, int) { return uint8_t { 200 }; });
    LevelQuad quad;
    const double xs[4] = { 10, 110, 6, 114 };
    const double ys[4] = { 20, 20, 30, 30 };
    for (int k = 0; k < 4; ++k) {
        quad.x[k] = xs[k];
        quad.y[k] = ys[k];
        quad.s[k] = k % 2 == 0 ? 0 : 100;
        quad.t[k] = k < 2 ? 10 : 20;
    }
    EXPECT_TRUE(OpaquePixelsOfLevelQuad(quad, MeasureTexels(faint.data(), 128, 64, true), GfxAddress::Wrap, window,
        false).IsEmpty());
}

// A 400 x 300 opaque picture padded to 512 x 512, drawn as the render device
// draws a whole texture: its texture's size in pixels, with texture
// coordinates from 0 to 0.999, at the lower-left corner of the window.
class PaddedPictureCutsTest : public ::testing::Test {
protected:
    PaddedPictureCutsTest()
    {
        const std::vector<uint8_t> bgra = Texels(512, 512, Padded(400, 300));
        coverage = MeasureTexels(bgra.data(), 512, 512, true);
        picture.right = 512;
        picture.top = 512;
        picture.sRight = 0.999 * 512;
        picture.tTop = 0.999 * 512;
    }

    TexelCoverage coverage;
    UprightPicture picture;
    const GfxRect window { 0, 0, 800, 600 };
};

TEST_F(PaddedPictureCutsTest, ThePixelsOfTheMarginThatTakeOnlyTransparentTexelsAreLeftOut)
{
    // The texels of the last column and row reach one pixel further, as the
    // coordinates run a little short of the texture's side.
    for (GfxAddress address : { GfxAddress::Wrap, GfxAddress::Clamp }) {
        const PictureCuts cuts = CutPicture(picture, coverage, address, window, true);
        EXPECT_EQ(cuts.shown, (GfxRect { 0, 0, 401, 301 }));
    }
    // Nothing throws transparent fragments away: all of it may change.
    EXPECT_EQ(CutPicture(picture, coverage, GfxAddress::Wrap, window, false).shown, (GfxRect { 0, 0, 512, 512 }));
    // Nothing of a picture of transparent texels shows.
    TexelCoverage nothing = coverage;
    nothing.shown = GfxRect();
    nothing.opaque = GfxRect();
    EXPECT_TRUE(CutPicture(picture, nothing, GfxAddress::Wrap, window, true).shown.IsEmpty());
}

TEST_F(PaddedPictureCutsTest, TheFirstColumnAndRowAreOpaqueOnlyWhenSamplesDoNotWrapIntoTheMargin)
{
    struct Case {
        GfxAddress address;
        bool pointSampled;
        GfxRect opaque;
    };
    // The samples of the first pixels lie half a texel before the first
    // texel: wrapped, the filter may take the margin at the far side. A
    // point sample takes the first texel alone.
    const Case cases[] = {
        { GfxAddress::Wrap, false, { 1, 1, 400, 300 } },
        { GfxAddress::Clamp, false, { 0, 0, 400, 300 } },
        { GfxAddress::Wrap, true, { 0, 0, 400, 300 } },
        { GfxAddress::Clamp, true, { 0, 0, 400, 300 } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CutPicture(picture, coverage, c.address, window, true, c.pointSampled).opaque, c.opaque)
            << (c.pointSampled ? "point sampled" : "filtered");
    }
    // Samples on texel edges may take either texel, point sampled too: the
    // last opaque texel's right neighbour is the margin.
    UprightPicture onEdges = picture;
    onEdges.sLeft = 0.5;
    onEdges.sRight = 512.5;
    const GfxRect edges = CutPicture(onEdges, coverage, GfxAddress::Wrap, window, true, true).opaque;
    EXPECT_EQ(edges.x0, 0);
    EXPECT_EQ(edges.x1, 399);
}

TEST_F(PaddedPictureCutsTest, MovedScaledAndClippedPicturesAreCutWhereTheyLie)
{
    UprightPicture twice = picture;
    twice.left = 100.0;
    twice.right = 100.0 + 1024.0;
    twice.bottom = 50.0;
    twice.top = 50.0 + 1024.0;
    const GfxRect clip { 0, 0, 800, 600 };
    const PictureCuts cuts = CutPicture(twice, coverage, GfxAddress::Clamp, clip, true);
    // 400 texels cover 800 pixels and a little more.
    EXPECT_EQ(cuts.shown, (GfxRect { 100, 50, 100 + 802, 50 + 602 }).Intersect(clip));
    EXPECT_EQ(cuts.opaque, (GfxRect { 100, 50, 100 + 800, 50 + 600 }).Intersect(clip));

    // A picture whose edges fall between pixel centres covers only the
    // pixels whose centres it holds, so only those are opaque.
    UprightPicture between = picture;
    between.left = 0.3;
    between.right = 512.3;
    between.sRight = 512.0;
    const PictureCuts inner = CutPicture(between, coverage, GfxAddress::Clamp, clip, true);
    EXPECT_EQ(inner.opaque.x0, 0);
    between.left = 0.6;
    between.right = 512.6;
    EXPECT_EQ(CutPicture(between, coverage, GfxAddress::Clamp, clip, true).opaque.x0, 1);
}

// A 64 x 64 texture drawn a texel to a pixel at (100, 50): wholly opaque it
// covers every pixel it touches; with its last column transparent, the
// pixels whose filter may reach that column (and, wrapped, the first pixel)
// are not opaque, though every one of them still shows.
TEST(PictureCutsTest, AWhollyOpaqueTextureCoversAllItsPixelsAndOneTransparentColumnIsLeftOpen)
{
    UprightPicture picture;
    picture.left = 100;
    picture.right = 164;
    picture.bottom = 50;
    picture.top = 114;
    picture.sRight = 64;
    picture.tTop = 64;
    const GfxRect window { 0, 0, 800, 600 };
    struct Case {
        int opaqueColumns;
        GfxAddress address;
        GfxRect opaque;
    };
    const Case cases[] = {
        { 64, GfxAddress::Clamp, { 100, 50, 164, 114 } },
        { 64, GfxAddress::Wrap, { 100, 50, 164, 114 } },
        { 63, GfxAddress::Clamp, { 100, 50, 162, 114 } },
        { 63, GfxAddress::Wrap, { 101, 50, 162, 114 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opaqueColumns);
        const std::vector<uint8_t> bgra = Texels(64, 64, Padded(c.opaqueColumns, 64));
        const PictureCuts cuts = CutPicture(picture, MeasureTexels(bgra.data(), 64, 64, true), c.address, window, true);
        EXPECT_EQ(cuts.shown, (GfxRect { 100, 50, 164, 114 }));
        EXPECT_EQ(cuts.opaque, c.opaque);
    }
}

// A linear filter takes one texel for each pixel only when pixel centres
// fall on texel centres: one texel a pixel, at whole texels from the grid.
TEST(UprightPictureTest, TexelCentresAreSampledOnlyATexelToAPixelAtWholeTexels)
{
    struct Case {
        const char* name;
        UprightPicture picture;
        bool centres;
    };
    const Case cases[] = {
        { "at the origin", { 0, 512, 0, 512, 0, 512, 0, 512 }, true },
        { "moved by whole pixels, a part of the texture", { 100, 164, 40, 72, 32, 96, 8, 40 }, true },
        { "mirrored across", { 100, 164, 40, 72, 64, 0, 0, 32 }, true },
        { "mirrored up", { 100, 164, 40, 72, 0, 64, 32, 0 }, true },
        { "half a pixel off", { 100.5, 164.5, 40, 72, 0, 64, 0, 32 }, false },
        { "half a texel off", { 100, 164, 40, 72, 0.5, 64.5, 0, 32 }, false },
        { "half a texel off up", { 100, 164, 40, 72, 0, 64, 0.5, 32.5 }, false },
        // The whole texture as the render device draws it, 0 to 0.999.
        { "the whole texture", { 0, 512, 0, 512, 0, 511.488, 0, 511.488 }, false },
        { "scaled twice", { 0, 128, 0, 64, 0, 64, 0, 64 }, false },
        { "squeezed up", { 0, 64, 0, 64, 0, 64, 0, 63 }, false },
        { "within single-precision rounding", { 100.0001, 164.0001, 40, 72, 0, 64, 0, 32 }, true },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SamplesTexelCentres(c.picture), c.centres) << c.name;
    }
}

} // namespace

} // namespace Platform

namespace Platform {

namespace {

// Whether the pixel lies in one of the rectangles.
bool In(const std::vector<GfxRect>& rects, int x, int y)
{
    for (const GfxRect& r : rects) {
        if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1) {
            return true;
        }
    }
    return false;
}

} // namespace

// A 192 x 96 texture in cells of 32 (six columns, three rows): each cell
// is classed with the ring of texels round it, which takes a wrapped
// texture's far side too.
TEST(TexelCellsTest, EachCellIsClassedWithItsRing)
{
    // An opaque band over the third column and two texels either side, one
    // texel just inside the last column, and half see-through texels along
    // the last column's first rows.
    const std::vector<uint8_t> bgra = Texels(192, 96, [](int x, int y) {
        if (x >= 62 && x < 98) {
            return uint8_t { 255 };
        }
        if (x == 160 && y == 40) {
            return uint8_t { 200 };
        }
        return static_cast<uint8_t>(x >= 176 && y < 16 ? 128 : 0);
    });
    const TexelCoverage coverage = MeasureTexels(bgra.data(), 192, 96, true);
    ASSERT_EQ(coverage.cellColumns, 6);
    ASSERT_EQ(coverage.cellRows, 3);
    const CellShows N = CellShows::Nothing;
    const CellShows P = CellShows::Part;
    const CellShows O = CellShows::Opaque;
    // The band's neighbours see it in their rings; the fifth column sees
    // the lone texel of the sixth in the middle row; the first column sees
    // the last one's see-through texels across the edge, in the first row
    // and (its ring wrapping to the first rows) in the last one.
    const std::vector<CellShows> expected {
        P, P, O, P, N, P, //
        N, P, O, P, P, P, //
        P, P, O, P, N, P, //
    };
    EXPECT_EQ(coverage.cells, expected);
    // Too small a texture, or one without alpha, has no cells.
    EXPECT_TRUE(MeasureTexels(bgra.data(), 32, 32, true).cells.empty());
    EXPECT_TRUE(MeasureTexels(bgra.data(), 192, 96, false).cells.empty());
}

// A picture cut by its cells: disjoint rectangles, the pixels of opaque
// cells apart, none of those whose cells show nothing; every pixel that
// takes a texel that shows lies in one of them.
TEST(TexelCellsTest, APictureIsCutByItsCellsWhereverItLies)
{
    // An opaque square in a clear texture of 256: texels 64..159.
    const std::vector<uint8_t> bgra = Texels(256, 256, [](int x, int y) {
        return static_cast<uint8_t>(x >= 64 && x < 160 && y >= 64 && y < 160 ? 255 : 0);
    });
    const TexelCoverage coverage = MeasureTexels(bgra.data(), 256, 256, true);
    struct Case {
        const char* name;
        UprightPicture picture;
        GfxAddress address;
    };
    const Case cases[] = {
        { "a texel to a pixel", { 0, 256, 0, 256, 0, 256, 0, 256 }, GfxAddress::Clamp },
        { "moved by a fraction and scaled", { 10.5, 10.5 + 300, 3.25, 3.25 + 410, 0, 256, 0, 256 },
            GfxAddress::Clamp },
        { "mirrored", { 100, 356, 0, 256, 256, 0, 0, 256 }, GfxAddress::Clamp },
        { "shrunk", { 0, 160, 0, 200, 0, 256, 0, 256 }, GfxAddress::Clamp },
        { "scrolled, wrapping", { 0, 512, 0, 300, 100, 612, -50, 250 }, GfxAddress::Wrap },
    };
    const GfxRect window { 0, 0, 800, 600 };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GfxRect> opaque;
        std::vector<GfxRect> rest;
        ASSERT_TRUE(CutPictureInCells(c.picture, coverage, c.address, window, true, true, opaque, rest));
        std::vector<GfxRect> all = opaque;
        all.insert(all.end(), rest.begin(), rest.end());
        for (size_t i = 0; i < all.size(); ++i) {
            for (size_t j = i + 1; j < all.size(); ++j) {
                EXPECT_TRUE(all[i].Intersect(all[j]).IsEmpty()) << all[i] << " and " << all[j];
            }
        }
        const double left = c.picture.left;
        // Each pixel's texels, as a linear filter takes them.
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) {
                if (x + 0.5 < left || x + 0.5 > c.picture.right || y + 0.5 < c.picture.bottom
                    || y + 0.5 > c.picture.top) {
                    EXPECT_FALSE(In(all, x, y)) << x << ", " << y << " outside the picture";
                    continue;
                }
                const double s = c.picture.sLeft
                    + (c.picture.sRight - c.picture.sLeft) * (x + 0.5 - left) / (c.picture.right - left);
                const double t = c.picture.tBottom
                    + (c.picture.tTop - c.picture.tBottom) * (y + 0.5 - c.picture.bottom)
                        / (c.picture.top - c.picture.bottom);
                bool anyShown = false;
                bool allOpaque = true;
                for (int dy : { 0, 1 }) {
                    for (int dx : { 0, 1 }) {
                        auto take = [&](double at, int d) {
                            const long long texel = static_cast<long long>(std::floor(at - 0.5)) + d;
                            if (c.address == GfxAddress::Clamp) {
                                return static_cast<int>(std::min<long long>(std::max<long long>(texel, 0), 255));
                            }
                            return static_cast<int>(((texel % 256) + 256) % 256);
                        };
                        const uint8_t a = bgra[(static_cast<size_t>(take(t, dy)) * 256 + take(s, dx)) * 4 + 3];
                        anyShown = anyShown || a != 0;
                        allOpaque = allOpaque && a == 255;
                    }
                }
                if (anyShown) {
                    EXPECT_TRUE(In(all, x, y)) << x << ", " << y << " shows";
                }
                if (In(opaque, x, y)) {
                    EXPECT_TRUE(allOpaque) << x << ", " << y << " is not opaque";
                }
            }
        }
        // Most of the clear texture is left out, and much of the square
        // written opaque.
        const long long touched = static_cast<long long>(c.picture.right - c.picture.left)
            * static_cast<long long>(c.picture.top - c.picture.bottom);
        EXPECT_LT(AreaOf(all), touched * 3 / 4);
        EXPECT_GT(AreaOf(opaque), 0);
        if (HasFailure()) {
            return;
        }
    }
}

// Cut by its cells only as asked: transparent cells kept where fragments of
// alpha 0 still change the screen, none opaque where opaque pixels may not
// be written so, and no cells for a picture that shrinks its texture too much.
TEST(TexelCellsTest, TheCellsKeepWhatTheStatesNeed)
{
    const std::vector<uint8_t> bgra = Texels(256, 256, [](int x, int y) {
        return static_cast<uint8_t>(x >= 64 && x < 160 && y >= 64 && y < 160 ? 255 : 0);
    });
    const TexelCoverage coverage = MeasureTexels(bgra.data(), 256, 256, true);
    const UprightPicture picture { 0, 256, 0, 256, 0, 256, 0, 256 };
    const GfxRect window { 0, 0, 800, 600 };
    std::vector<GfxRect> opaque;
    std::vector<GfxRect> rest;
    ASSERT_TRUE(CutPictureInCells(picture, coverage, GfxAddress::Clamp, window, false, true, opaque, rest));
    EXPECT_EQ(AreaOf(opaque) + AreaOf(rest), 256 * 256) << "every pixel may change";
    EXPECT_GT(AreaOf(opaque), 0);
    ASSERT_TRUE(CutPictureInCells(picture, coverage, GfxAddress::Clamp, window, true, false, opaque, rest));
    EXPECT_TRUE(opaque.empty());
    EXPECT_GT(AreaOf(rest), 96 * 96 - 1);
    EXPECT_LT(AreaOf(rest), 256 * 256 / 2);
    // Clipped: only the pixels inside.
    const GfxRect clip { 100, 100, 120, 300 };
    ASSERT_TRUE(CutPictureInCells(picture, coverage, GfxAddress::Clamp, clip, true, true, opaque, rest));
    for (const std::vector<GfxRect>* list : { &opaque, &rest }) {
        for (const GfxRect& r : *list) {
            EXPECT_TRUE(clip.Contains(r)) << r;
        }
    }
    const UprightPicture tiny { 0, 10, 0, 10, 0, 256, 0, 256 };
    EXPECT_FALSE(CutPictureInCells(tiny, coverage, GfxAddress::Clamp, window, true, true, opaque, rest));
    EXPECT_TRUE(opaque.empty() && rest.empty());
    EXPECT_FALSE(CutPictureInCells(picture, TexelCoverage {}, GfxAddress::Clamp, window, true, true, opaque, rest));
}

} // namespace Platform
