#include "platform/gfx_frame_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

namespace Platform {

std::ostream& operator<<(std::ostream& out, const GfxRect& r);

namespace {

// The 2D projection of an 800 x 600 viewport (row vectors).
GfxDrawState ScreenState()
{
    GfxDrawState state;
    const float ortho[16] = { 2.0f / 800, 0, 0, 0, 0, 2.0f / 600, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1 };
    std::copy(ortho, ortho + 16, state.projection);
    state.viewport = GfxViewport { 0, 0, 800, 600, 0.0f, 1.0f };
    return state;
}

// A rectangle as a strip: lower-left, lower-right, upper-left, upper-right.
struct RectangleStrip {
    GfxVertex v[4];
    RectangleStrip(float x, float y, float right, float top)
        : v { { x, y, 0, 0xffffffffu, 0, 0 }, { right, y, 0, 0xffffffffu, 1, 0 }, { x, top, 0, 0xffffffffu, 0, 1 },
            { right, top, 0, 0xffffffffu, 1, 1 } }
    {
    }
};

size_t AddRectangle(GfxFrameRecord& record, const GfxDrawState& state, float x, float y, float right, float top,
    bool join = true)
{
    const RectangleStrip r(x, y, right, top);
    return record.AddTriangles(state, GfxPrimitive::TriangleStrip, r.v, 4, false, false, {}, join);
}

TEST(GfxFrameRecordTest, DrawsWithTheSameStatesJoinIntoOneRunOfTriangles)
{
    GfxFrameRecord record(1000);
    GfxDrawState state = ScreenState();
    EXPECT_EQ(AddRectangle(record, state, 0, 0, 10, 10), 0u);
    EXPECT_EQ(AddRectangle(record, state, 20, 0, 30, 10), 0u);
    ASSERT_EQ(record.RunCount(), 1u);
    EXPECT_EQ(record.Runs()[0].count, 12u);
    // A strip's second triangle keeps the winding of the first.
    const std::vector<GfxVertex>& v = record.Vertices();
    EXPECT_EQ(v[3].x, 0.0f);
    EXPECT_EQ(v[3].y, 10.0f);
    EXPECT_EQ(v[4].x, 10.0f);
    EXPECT_EQ(v[4].y, 0.0f);

    // Another texture, a draw that may not join, and a run in parts each
    // start a run of their own; a draw after parts does too.
    state.texture = 7;
    EXPECT_EQ(AddRectangle(record, state, 0, 20, 10, 30), 1u);
    EXPECT_EQ(AddRectangle(record, state, 0, 40, 10, 50, false), 2u);
    const RectangleStrip r(0, 60, 10, 70);
    EXPECT_EQ(record.AddTriangles(state, GfxPrimitive::TriangleStrip, r.v, 4, false, false, { { 0, 0, 5, 5 } }, true),
        3u);
    EXPECT_EQ(AddRectangle(record, state, 0, 80, 10, 90), 4u);
    // Opaque runs do not join others.
    EXPECT_EQ(record.AddTriangles(state, GfxPrimitive::TriangleStrip, r.v, 4, true, false, {}, true), 5u);
    EXPECT_EQ(record.States().size(), 2u);

    record.Clear();
    EXPECT_TRUE(record.IsEmpty());
    EXPECT_TRUE(record.Vertices().empty());
}

// Bounds hold the exact rectangle and at most two pixels more on each side
// (one to spare, one of float rounding).
::testing::AssertionResult Bounding(const GfxRect& bounds, const GfxRect& exact)
{
    const GfxRect loose { exact.x0 - 2, exact.y0 - 2, exact.x1 + 2, exact.y1 + 2 };
    if (bounds.Contains(exact) && loose.Contains(bounds)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << bounds << " for " << exact;
}

TEST(GfxFrameRecordTest, BoundsAreThoseOfTheTrianglesOnTheWindowWithAPixelToSpare)
{
    GfxFrameRecord record(1000);
    GfxDrawState state = ScreenState();
    AddRectangle(record, state, 100.5f, 50, 200, 80.25f);
    EXPECT_TRUE(Bounding(record.Bounds(0), GfxRect { 100, 50, 200, 81 }));

    // Moved by the world transform, in a viewport 100 pixels from the left
    // and 40 from the window's top, in a window 700 high.
    state.world[12] = 30;
    state.viewport = GfxViewport { 100, 40, 800, 600, 0.0f, 1.0f };
    state.viewportBottom = 700 - 40 - 600;
    AddRectangle(record, state, 0, 0, 50, 50, false);
    EXPECT_TRUE(Bounding(record.Bounds(1), GfxRect { 130, 60, 180, 110 }));
    EXPECT_EQ(record.Bounds(1).y0, 60) << "within the viewport";

    // Within the viewport only.
    AddRectangle(record, state, -500, -500, 2000, 2000, false);
    EXPECT_EQ(record.Bounds(2), (GfxRect { 100, 60, 900, 660 }));

    // Behind the eye a triangle may reach anywhere in its viewport.
    state.projection[15] = -1;
    AddRectangle(record, state, 0, 0, 50, 50, false);
    EXPECT_EQ(record.Bounds(3), (GfxRect { 100, 60, 900, 660 }));

    // A clear covers the window.
    record.AddClear(0xff000000u, 1.0f, GfxRect { 0, 0, 1000, 700 });
    EXPECT_EQ(record.Bounds(4), (GfxRect { 0, 0, 1000, 700 }));
}

TEST(GfxFrameRecordTest, ACoverLeavesOutWhatItHidesOfTheRunsBeforeIt)
{
    const GfxDrawState state = ScreenState();
    struct Case {
        const char* name;
        GfxRect cover;
        bool dead;
        size_t parts; // of the first run, when not dead
    };
    // The first run lies in [100, 100 .. 200, 200), its bounds a little more.
    const Case cases[] = {
        { "all of it", { 0, 0, 400, 400 }, true, 0 },
        { "its left side", { 0, 0, 150, 400 }, false, 1 },
        { "its middle", { 110, 110, 190, 190 }, false, 4 },
        { "none of it", { 300, 300, 400, 400 }, false, 0 },
        { "all of it, but too small to look for", { 99, 99, 160, 160 }, false, 0 },
    };
    for (const Case& c : cases) {
        GfxFrameRecord record(1000);
        AddRectangle(record, state, 100, 100, 200, 200);
        AddRectangle(record, state, 100, 100, 200, 200, false);
        const GfxRect bounds = record.Bounds(0);
        const long long saved = record.Cover(c.cover, 1);
        const GfxRun& first = record.Runs()[0];
        EXPECT_EQ(first.dead, c.dead) << c.name;
        EXPECT_EQ(first.parts.size(), c.parts) << c.name;
        // Every pixel of the run is either still drawn or under the cover.
        long long kept = 0;
        for (const GfxRect& part : first.parts) {
            EXPECT_TRUE(part.Intersect(c.cover).IsEmpty() || c.cover.Area() < GfxFrameRecord::kSmallestCover)
                << c.name;
            kept += part.Area();
        }
        if (!first.dead && !first.parts.empty()) {
            EXPECT_EQ(kept + bounds.Intersect(c.cover).Area(), bounds.Area()) << c.name;
        }
        // The run after the cover is never touched.
        EXPECT_FALSE(record.Runs()[1].dead) << c.name;
        EXPECT_TRUE(record.Runs()[1].parts.empty()) << c.name;
        EXPECT_EQ(saved > 0, c.dead || c.parts > 0) << c.name;
    }
}

TEST(GfxFrameRecordTest, ClearsAndRunsInPartsAreCoveredAsWellAndPartsThatSpareLittleKeepARunAsItWas)
{
    const GfxDrawState state = ScreenState();
    GfxFrameRecord record(1000);
    record.AddClear(0xff000000u, 1.0f, GfxRect { 0, 0, 800, 600 });
    AddRectangle(record, state, 0, 0, 800, 600);
    // The left half of the window, then a band across it.
    EXPECT_GT(record.Cover({ 0, 0, 400, 600 }, 2), 0);
    ASSERT_EQ(record.Runs()[0].parts, std::vector<GfxRect>({ { 400, 0, 800, 600 } }));
    EXPECT_GT(record.Cover({ 0, 200, 800, 300 }, 2), 0);
    EXPECT_EQ(record.Runs()[0].parts, std::vector<GfxRect>({ { 400, 0, 800, 200 }, { 400, 300, 800, 600 } }));
    // Small holes in both parts would leave five parts and more, sparing
    // less than the calls they add: the run stays as it was.
    const std::vector<GfxRect> before = record.Runs()[0].parts;
    record.Cover({ 560, 80, 630, 150 }, 1);
    record.Cover({ 600, 420, 670, 490 }, 1);
    EXPECT_EQ(record.Runs()[0].parts, before);
    // A large hole spares enough for the parts it adds.
    record.Cover({ 420, 320, 780, 580 }, 1);
    EXPECT_EQ(record.Runs()[0].parts.size(), 5u);
    long long kept = 0;
    for (const GfxRect& part : record.Runs()[0].parts) {
        EXPECT_TRUE(part.Intersect({ 420, 320, 780, 580 }).IsEmpty()) << part;
        kept += part.Area();
    }
    EXPECT_EQ(kept, 400 * 200 + 400 * 300 - 360 * 260);
    // The rest of the window covered: nothing of the clear is left.
    record.Cover({ 0, 0, 800, 600 }, 2);
    EXPECT_TRUE(record.Runs()[0].dead);
    EXPECT_TRUE(record.Runs()[1].dead);
}

// A record cleared and filled again reuses the lists of its old runs: no
// run may keep parts of a run of an earlier frame.
TEST(GfxFrameRecordTest, ARecordFilledAgainKeepsNothingOfItsEarlierRuns)
{
    const GfxDrawState state = ScreenState();
    const RectangleStrip r(0, 0, 800, 600);
    GfxFrameRecord record(1000);
    GfxFrameRecord other(1000);
    for (int frame = 0; frame < 3; ++frame) {
        record.AddClear(0xff000000u, 1.0f, GfxRect { 0, 0, 800, 600 });
        record.AddTriangles(state, GfxPrimitive::TriangleStrip, r.v, 4, false, false,
            { { 0, 0, 100, 100 }, { 200, 0, 300, 100 }, { 0, 200, 100, 300 } }, false);
        record.Cover({ 0, 0, 400, 600 }, 1);
        record.Swap(other);
        record.Clear();
        ASSERT_TRUE(record.IsEmpty());
        // Runs of the new frame: one whole, one in a single part, and a
        // clear covered in part.
        record.AddClear(0xff000000u, 1.0f, GfxRect { 0, 0, 800, 600 });
        record.AddTriangles(state, GfxPrimitive::TriangleStrip, r.v, 4, false, false, {}, false);
        record.AddTriangles(state, GfxPrimitive::TriangleStrip, r.v, 4, false, false, { { 5, 6, 7, 8 } }, false);
        record.Cover({ 0, 0, 800, 300 }, 1);
        ASSERT_EQ(record.RunCount(), 3u);
        EXPECT_EQ(record.Runs()[0].parts, std::vector<GfxRect>({ { 0, 300, 800, 600 } })) << frame;
        EXPECT_TRUE(record.Runs()[1].parts.empty()) << frame;
        EXPECT_EQ(record.Runs()[2].parts, std::vector<GfxRect>({ { 5, 6, 7, 8 } })) << frame;
        // The damage into a kept list is the damage alone.
        std::vector<GfxRect> damage { { 1, 1, 2, 2 } };
        record.DamageSince(other, damage);
        EXPECT_EQ(damage, record.DamageSince(other)) << frame;
        EXPECT_FALSE(damage.empty()) << frame;
        record.Swap(other);
        record.Clear();
    }
}

// Two frames as the engine draws them: a clear, a backdrop, a row of
// pictures joined into one run, and a glow of its own texture.
struct DamageFrame {
    float glowX = 600;
    uint32_t glowColor = 0xffffffffu;
    float pictureX[3] = { 100, 200, 300 };
    bool withBadge = false;
    uint32_t clearColor = 0xff000000u;

    void Record(GfxFrameRecord& record) const
    {
        record.AddClear(clearColor, 1.0f, GfxRect { 0, 0, 800, 600 });
        GfxDrawState state = ScreenState();
        state.texture = 1;
        AddRectangle(record, state, 0, 0, 800, 600);
        state.texture = 2;
        for (float x : pictureX) {
            AddRectangle(record, state, x, 100, x + 50, 150);
        }
        if (withBadge) {
            state.texture = 4;
            AddRectangle(record, state, 20, 500, 60, 540);
        }
        state.texture = 3;
        RectangleStrip glow(glowX, 400, glowX + 80, 480);
        for (GfxVertex& v : glow.v) {
            v.color = glowColor;
        }
        record.AddTriangles(state, GfxPrimitive::TriangleStrip, glow.v, 4, false, false, {}, true);
    }
};

// Whether every pixel of `exact` lies in one of the rectangles, and the
// rectangles hold at most `slack` pixels besides.
::testing::AssertionResult Damaged(const std::vector<GfxRect>& damage, const std::vector<GfxRect>& exact,
    long long slack)
{
    long long area = 0;
    long long exactArea = 0;
    for (const GfxRect& rect : damage) {
        area += rect.Area();
    }
    for (const GfxRect& want : exact) {
        exactArea += want.Area();
        for (int y = want.y0; y < want.y1; ++y) {
            for (int x = want.x0; x < want.x1; ++x) {
                const GfxRect pixel { x, y, x + 1, y + 1 };
                bool in = false;
                for (const GfxRect& rect : damage) {
                    in = in || rect.Contains(pixel);
                }
                if (!in) {
                    return ::testing::AssertionFailure() << "pixel " << pixel << " is not in the damage";
                }
            }
        }
    }
    if (area > exactArea + slack) {
        return ::testing::AssertionFailure() << area << " pixels of damage for " << exactArea;
    }
    return ::testing::AssertionSuccess();
}

TEST(GfxFrameRecordTest, TheDamageSinceTheLastFrameIsWhereItsRunsDrawOtherwise)
{
    struct Case {
        const char* name;
        DamageFrame next;
        // The pixels that must be in the damage (before the pixel to spare).
        std::vector<GfxRect> changed;
    };
    DamageFrame moved;
    moved.pictureX[1] = 230;
    DamageFrame faded;
    faded.glowColor = 0x80ffffffu;
    DamageFrame shifted;
    shifted.glowX = 610;
    DamageFrame badge;
    badge.withBadge = true;
    DamageFrame cleared;
    cleared.clearColor = 0xff102030u;
    DamageFrame both;
    both.pictureX[0] = 90;
    both.glowColor = 0x40ffffffu;
    const Case cases[] = {
        { "the same frame", DamageFrame {}, {} },
        // One picture of a joined run: where it was and where it is.
        { "a picture moved", moved, { { 200, 100, 250, 150 }, { 230, 100, 280, 150 } } },
        { "a glow faded", faded, { { 600, 400, 680, 480 } } },
        { "a glow moved", shifted, { { 600, 400, 690, 480 } } },
        // A run added: the frames pair their first and last runs.
        { "a picture added", badge, { { 20, 500, 60, 540 } } },
        { "another clear colour", cleared, { { 0, 0, 800, 600 } } },
        { "two places", both, { { 90, 100, 150, 150 }, { 600, 400, 680, 480 } } },
    };
    GfxFrameRecord last(1000);
    DamageFrame {}.Record(last);
    for (const Case& c : cases) {
        GfxFrameRecord next(1000);
        c.next.Record(next);
        const std::vector<GfxRect> damage = next.DamageSince(last);
        // A pixel to spare around each changed rectangle, on every side.
        long long slack = 0;
        for (const GfxRect& rect : c.changed) {
            slack += 2 * (rect.x1 - rect.x0 + rect.y1 - rect.y0) + 4;
        }
        EXPECT_TRUE(Damaged(damage, c.changed, slack * 2)) << c.name;
        // The frames compare alike in both directions.
        EXPECT_TRUE(Damaged(last.DamageSince(next), c.changed, slack * 2)) << c.name;
        EXPECT_LE(damage.size(), GfxFrameRecord::kMaxDamage) << c.name;
    }
}

// A picture drawn again with states that differ only in settings that are
// off (fog values without fog, blend factors without blending, a reference
// without the alpha test, sampling without a texture) draws the same pixels:
// nothing is damaged. A difference in a setting that is on damages it.
TEST(GfxFrameRecordTest, OnlySettingsThatTakeEffectMakeARunDrawOtherwise)
{
    using Set = void (*)(GfxDrawState&);
    const Set nothing = [](GfxDrawState&) {};
    const Set fog = [](GfxDrawState& s) { s.fog = true; };
    const Set blend = [](GfxDrawState& s) { s.blend = true; };
    const Set alphaTest = [](GfxDrawState& s) { s.alphaTest = true; };
    const Set texture = [](GfxDrawState& s) { s.texture = 3; };
    const Set fogValues = [](GfxDrawState& s) {
        s.fogStart = 5;
        s.fogColor = 0xff0000ffu;
    };
    const Set factors = [](GfxDrawState& s) { s.source = GfxBlendFactor::SrcAlpha; };
    const Set reference = [](GfxDrawState& s) { s.alphaReference = 9; };
    const Set filter = [](GfxDrawState& s) { s.filter = GfxFilter::Linear; };
    const Set textureMatrix = [](GfxDrawState& s) { s.textureMatrix[12] = 0.5f; };
    const Set world = [](GfxDrawState& s) { s.world[12] = 1.0f; };
    struct Case {
        const char* name;
        Set on;
        Set change;
        bool damages;
    };
    const Case cases[] = {
        { "fog values, fog off", nothing, fogValues, false },
        { "fog values, fog on", fog, fogValues, true },
        { "blend factors, no blending", nothing, factors, false },
        { "blend factors, blending", blend, factors, true },
        { "alpha reference, no test", nothing, reference, false },
        { "alpha reference, test", alphaTest, reference, true },
        { "filter, no texture", nothing, filter, false },
        { "texture matrix, no texture", nothing, textureMatrix, false },
        { "filter, texture", texture, filter, true },
        { "texture matrix, texture", texture, textureMatrix, true },
        { "world", nothing, world, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GfxDrawState before = ScreenState();
        c.on(before);
        GfxDrawState after = before;
        c.change(after);
        GfxFrameRecord last(1000);
        GfxFrameRecord next(1000);
        AddRectangle(last, before, 100, 100, 200, 200);
        AddRectangle(next, after, 100, 100, 200, 200);
        const std::vector<GfxRect> damage = next.DamageSince(last);
        EXPECT_EQ(!damage.empty(), c.damages);
        if (c.damages) {
            EXPECT_TRUE(Damaged(damage, { { 100, 100, 200, 200 } }, 2000));
        }
    }
}

// Frames with runs added or taken away are paired run by run where they
// draw alike: a new particle texture in the middle of the frame, or a run
// gone, changes the pixels only within its bounds, and the runs after it
// are compared with their own.
TEST(GfxFrameRecordTest, RunsAddedOrGoneInTheMiddleDamageOnlyTheirOwnPixels)
{
    const auto record = [](GfxFrameRecord& r, bool spark, bool badge, float glowX) {
        r.AddClear(0xff000000u, 1.0f, GfxRect { 0, 0, 800, 600 });
        GfxDrawState state = ScreenState();
        state.texture = 1;
        AddRectangle(r, state, 0, 0, 800, 600);
        if (spark) {
            state.texture = 7;
            AddRectangle(r, state, 300, 300, 320, 320);
        }
        for (unsigned texture = 10; texture < 20; ++texture) {
            state.texture = texture;
            const float x = static_cast<float>(texture - 10) * 70;
            AddRectangle(r, state, x, 20, x + 40, 60);
            if (badge && texture == 14) {
                state.texture = 8;
                AddRectangle(r, state, 500, 500, 530, 530);
            }
        }
        state.texture = 3;
        AddRectangle(r, state, glowX, 400, glowX + 80, 480);
    };
    struct Case {
        const char* name;
        bool spark;
        bool badge;
        float glowX;
        std::vector<GfxRect> changed;
    };
    const Case cases[] = {
        { "a spark added", true, false, 600, { { 300, 300, 320, 320 } } },
        { "a spark added and a glow moved", true, false, 610, { { 300, 300, 320, 320 }, { 600, 400, 690, 480 } } },
        { "two runs added apart", true, true, 600, { { 300, 300, 320, 320 }, { 500, 500, 530, 530 } } },
    };
    for (const Case& c : cases) {
        GfxFrameRecord last(1000);
        GfxFrameRecord next(1000);
        record(last, false, false, 600);
        record(next, c.spark, c.badge, c.glowX);
        long long slack = 0;
        for (const GfxRect& rect : c.changed) {
            slack += 2 * (rect.x1 - rect.x0 + rect.y1 - rect.y0) + 4;
        }
        EXPECT_TRUE(Damaged(next.DamageSince(last), c.changed, slack * 2)) << c.name;
        EXPECT_TRUE(Damaged(last.DamageSince(next), c.changed, slack * 2)) << c.name;
    }
}

// Two wide bands that change and cross are damaged as their union, not as
// the hull of both (which here is the whole window).
TEST(GfxFrameRecordTest, CrossingBandsAreDamagedAsTheirUnion)
{
    GfxFrameRecord last(1000);
    GfxFrameRecord next(1000);
    for (GfxFrameRecord* record : { &last, &next }) {
        record->AddClear(0xff000000u, 1.0f, GfxRect { 0, 0, 800, 600 });
    }
    GfxDrawState state = ScreenState();
    state.texture = 1;
    // Water along the bottom and a sea down the left, each scrolled.
    for (float shift : { 0.0f, 0.25f }) {
        GfxFrameRecord& record = shift == 0.0f ? last : next;
        state.textureMatrix[8] = shift;
        state.texture = 1;
        AddRectangle(record, state, 0, 0, 800, 260);
        state.texture = 2;
        AddRectangle(record, state, 0, 0, 560, 600);
    }
    const std::vector<GfxRect> damage = next.DamageSince(last);
    EXPECT_TRUE(Damaged(damage, { { 0, 0, 800, 260 }, { 0, 260, 560, 600 } }, 2 * 4 * (800 + 600)));
    for (size_t i = 0; i < damage.size(); ++i) {
        for (size_t j = i + 1; j < damage.size(); ++j) {
            EXPECT_TRUE(damage[i].Intersect(damage[j]).IsEmpty()) << damage[i] << " and " << damage[j];
        }
    }
}

// A run that a picture over it covers but for thin strips along its edges
// (an opaque backdrop a pixel short of the window, over water that moves)
// changes only those strips.
TEST(GfxFrameRecordTest, ARunCoveredButForItsEdgesIsDamagedOnlyThere)
{
    GfxFrameRecord last(1000);
    GfxFrameRecord next(1000);
    GfxDrawState state = ScreenState();
    for (GfxFrameRecord* record : { &last, &next }) {
        record->AddClear(0xff000000u, 1.0f, GfxRect { 0, 0, 800, 600 });
        state.textureMatrix[8] = record == &last ? 0.0f : 0.25f;
        state.texture = 1;
        const size_t water = AddRectangle(*record, state, 0, 0, 800, 260);
        state.texture = 2;
        state.textureMatrix[8] = 0.0f;
        AddRectangle(*record, state, 1, 1, 800, 600);
        record->Cover(GfxRect { 1, 1, 800, 600 }, water + 1);
    }
    // The water's bounds reach a pixel past it: the strips are a pixel
    // wide and as long as the water, give or take a pixel.
    const std::vector<GfxRect> strips { { 0, 0, 800, 1 }, { 0, 1, 1, 260 } };
    EXPECT_TRUE(Damaged(next.DamageSince(last), strips, 4));
    EXPECT_TRUE(Damaged(last.DamageSince(next), strips, 4));
}

// An opaque picture that moves over a backdrop covers other pixels of it:
// the backdrop changes only where one frame draws it and the other does
// not, which lies where the picture was and where it is.
TEST(GfxFrameRecordTest, ABackdropCoveredOtherwiseIsDamagedOnlyWhereItsCoverMoved)
{
    GfxFrameRecord last(1000);
    GfxFrameRecord next(1000);
    GfxDrawState state = ScreenState();
    for (GfxFrameRecord* record : { &last, &next }) {
        const float x = record == &last ? 100.0f : 140.0f;
        record->AddClear(0xff000000u, 1.0f, GfxRect { 0, 0, 800, 600 });
        state.texture = 1;
        AddRectangle(*record, state, 0, 0, 800, 600);
        state.texture = 2;
        const size_t picture = AddRectangle(*record, state, x, 100, x + 200, 300);
        record->Cover(GfxRect { static_cast<int>(x), 100, static_cast<int>(x) + 200, 300 }, picture);
        ASSERT_FALSE(record->Runs()[1].parts.empty());
    }
    const std::vector<GfxRect> moved { { 100, 100, 340, 300 } };
    const long long slack = 4 * (240 + 200 + 4);
    EXPECT_TRUE(Damaged(next.DamageSince(last), moved, slack));
    EXPECT_TRUE(Damaged(last.DamageSince(next), moved, slack));
}

// The rectangles never overlap (a pixel drawn in two would be drawn twice)
// and there are never more than kMaxDamage, however scattered the changes;
// ten small ones apart stay apart.
TEST(GfxFrameRecordTest, ScatteredAndOverlappingChangesGiveAFewDisjointRectangles)
{
    GfxFrameRecord last(1000);
    GfxFrameRecord next(1000);
    for (GfxFrameRecord* record : { &last, &next }) {
        record->AddClear(0xff000000u, 1.0f, GfxRect { 0, 0, 800, 600 });
    }
    GfxDrawState state = ScreenState();
    // Ten small pictures that each move, some over others.
    for (int i = 0; i < 10; ++i) {
        const float x = static_cast<float>((i * 137) % 700);
        const float y = static_cast<float>((i * 71) % 500);
        AddRectangle(last, state, x, y, x + 40, y + 40);
        AddRectangle(next, state, x + 15, y + 5, x + 55, y + 45);
    }
    const std::vector<GfxRect> damage = next.DamageSince(last);
    ASSERT_FALSE(damage.empty());
    EXPECT_LE(damage.size(), GfxFrameRecord::kMaxDamage);
    for (size_t i = 0; i < damage.size(); ++i) {
        for (size_t j = i + 1; j < damage.size(); ++j) {
            EXPECT_TRUE(damage[i].Intersect(damage[j]).IsEmpty()) << damage[i] << " and " << damage[j];
        }
    }
    const long long area = AreaOf(damage);
    for (int i = 0; i < 10; ++i) {
        const int x = (i * 137) % 700;
        const int y = (i * 71) % 500;
        EXPECT_TRUE(Damaged(damage, { { x, y, x + 55, y + 45 } }, 800 * 600)) << i;
    }
    // Each is drawn again around where it moved (those that overlap with a
    // little more), not in hulls that join them across the window.
    EXPECT_LE(area, 2 * 10 * 55 * 45);
}

// Water that moves under an opaque picture a pixel short of its edges (a
// map whose edges blend with the sea under it) changes a pixel-wide frame
// of strips round the picture; sparks that flicker beside it make more
// rectangles than are kept, and some must be joined. Two sides of the frame
// joined would take in all of the picture, which did not change: the sparks
// are joined instead.
TEST(GfxFrameRecordTest, JoinedDamageDoesNotSpanAPictureFramedByStripsThatChanged)
{
    GfxFrameRecord last(4000);
    GfxFrameRecord next(4000);
    const std::vector<GfxRect> frame { { 0, 0, 800, 1 }, { 0, 76, 561, 77 }, { 0, 1, 1, 76 }, { 560, 5, 561, 76 },
        { 0, 77, 1, 600 }, { 560, 77, 561, 595 } };
    std::vector<GfxRect> changed = frame;
    for (GfxFrameRecord* record : { &last, &next }) {
        record->AddClear(0xff000000u, 1.0f, GfxRect { 0, 0, 800, 600 });
        GfxDrawState state = ScreenState();
        state.texture = 1;
        state.textureMatrix[8] = record == &last ? 0.0f : 0.25f;
        const RectangleStrip water(0, 0, 800, 600);
        record->AddTriangles(state, GfxPrimitive::TriangleStrip, water.v, 4, false, false, frame, false);
        // A ring of sparks on the panel right of the map, each a few
        // pixels across, that all change colour.
        state = ScreenState();
        state.texture = 2;
        for (int i = 0; i < 40; ++i) {
            const float angle = static_cast<float>(i) * 0.157f;
            const float x = 680.0f + 60.0f * std::cos(angle);
            const float y = 300.0f + 60.0f * std::sin(angle);
            RectangleStrip spark(x, y, x + 4, y + 4);
            for (GfxVertex& v : spark.v) {
                v.color = record == &last ? 0xffffffffu : 0x80ffffffu;
            }
            record->AddTriangles(state, GfxPrimitive::TriangleStrip, spark.v, 4, false, false, {}, true);
            if (record == &next) {
                changed.push_back(GfxRect { static_cast<int>(x), static_cast<int>(y), static_cast<int>(x) + 4,
                    static_cast<int>(y) + 4 });
            }
        }
    }
    for (const auto& damage : { next.DamageSince(last), last.DamageSince(next) }) {
        EXPECT_LE(damage.size(), GfxFrameRecord::kMaxDamage);
        for (size_t i = 0; i < damage.size(); ++i) {
            for (size_t j = i + 1; j < damage.size(); ++j) {
                EXPECT_TRUE(damage[i].Intersect(damage[j]).IsEmpty()) << damage[i] << " and " << damage[j];
            }
        }
        // The sparks' ring is 128 pixels across; the map is 560 x 600.
        EXPECT_TRUE(Damaged(damage, changed, 140 * 140));
    }
}

// A check that counts how often it is asked and answers that drawing in
// parts pays until it has been asked `paysFor` times.
class CountingCheck : public GfxFrameRecord::DamageCheck {
public:
    explicit CountingCheck(int paysFor)
        : m_paysFor(paysFor)
    {
    }
    bool StillPays(const std::vector<GfxRect>& damage) const override
    {
        ++asked;
        largest = std::max(largest, damage.size());
        return asked <= m_paysFor;
    }
    mutable int asked = 0;
    mutable size_t largest = 0;

private:
    int m_paysFor;
};

// A frame in which a hundred pictures of one run all move: the comparison
// asks its check each time the damage is joined down, stops at the first
// "no", and then gives the whole window; while the check says yes, the
// damage is what it is without one. A frame that changes in two places
// never asks.
TEST(GfxFrameRecordTest, TheComparisonStopsWhenTheCheckSaysDrawingInPartsNoLongerPays)
{
    GfxFrameRecord last(4000);
    GfxFrameRecord next(4000);
    GfxFrameRecord still(4000);
    for (GfxFrameRecord* record : { &last, &next, &still }) {
        record->AddClear(0xff000000u, 1.0f, GfxRect { 0, 0, 800, 600 });
    }
    const GfxDrawState state = ScreenState();
    for (int i = 0; i < 100; ++i) {
        const float x = static_cast<float>((i * 37) % 736);
        const float y = static_cast<float>((i * 53) % 536);
        AddRectangle(last, state, x, y, x + 64, y + 64);
        AddRectangle(next, state, x + 3, y + 2, x + 67, y + 66);
        // Two of them moved, the rest where they were.
        const float shift = i < 2 ? 5.0f : 0.0f;
        AddRectangle(still, state, x + shift, y, x + 64 + shift, y + 64);
    }
    ASSERT_EQ(next.RunCount(), 2u);

    const std::vector<GfxRect> unchecked = next.DamageSince(last);
    ASSERT_LT(AreaOf(unchecked), 800 * 600);

    CountingCheck stop(0);
    std::vector<GfxRect> damage;
    next.DamageSince(last, damage, &stop);
    EXPECT_EQ(stop.asked, 1);
    EXPECT_LE(stop.largest, GfxFrameRecord::kMaxDamage);
    ASSERT_EQ(damage.size(), 1u);
    EXPECT_EQ(damage[0], (GfxRect { 0, 0, 800, 600 }));

    CountingCheck go(1000);
    next.DamageSince(last, damage, &go);
    EXPECT_GT(go.asked, 1);
    EXPECT_EQ(damage, unchecked);

    CountingCheck small(0);
    still.DamageSince(last, damage, &small);
    EXPECT_EQ(small.asked, 0);
    EXPECT_EQ(damage, still.DamageSince(last));
    EXPECT_LT(AreaOf(damage), 4 * 70 * 70);
}

} // namespace

} // namespace Platform
