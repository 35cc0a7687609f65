// The two wipes: how "SetTime" sets their time, what the cross cycle tells
// the application and draws in a window and in full screen, and the
// opening wipe at its ends.
#include "gui/controls/cross_cycle.h"

#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "tests/gui/controls/controls_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using controlstest::ControlsDrawFixture;
using controlstest::RecordingScreenLinks;

// The rectangle of a draw's vertices.
Rect Bounds(const FakeGfxRecord::Draw& draw)
{
    const Platform::GfxVertex& a = draw.vertices.at(0);
    const Platform::GfxVertex& b = draw.vertices.at(3);
    return Rect(static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x - a.x), static_cast<int>(b.y - a.y));
}

class CrossCycleTest : public ControlsDrawFixture {
protected:
    void SetUp() override
    {
        ControlsDrawFixture::SetUp();
        // The frame's texture coordinates suppose a background of 800 x 600
        // in 1024 x 1024; a small one shows the same draws.
        for (const char* id : { "#CrossBackground", "#CrossBackgroundWide", "#StartCrossBackground" }) {
            pictures.Add(id, 16, 12);
        }
        for (const char* id : { "#CrossBigCycle", "#StartCrossBigCycle" }) {
            pictures.Add(id, 200, 100);
        }
        for (const char* id : { "#CrossMiddleCycle", "#StartCrossMiddleCycle" }) {
            pictures.Add(id, 64, 64);
        }
    }

    // The eight rectangles of the background frame around the hole
    // (d, h, 800 - 2d, 600 - 2h), top row first, left to right.
    static std::vector<Rect> Frame(int d, int h)
    {
        return { Rect(0, 600 - h, d, h), Rect(d, 600 - h, 800 - 2 * d, h), Rect(800 - d, 600 - h, d, h),
            Rect(0, h, d, 600 - 2 * h), Rect(800 - d, h, d, 600 - 2 * h), Rect(0, 0, d, h),
            Rect(d, 0, 800 - 2 * d, h), Rect(800 - d, 0, d, h) };
    }

    // The first n draws are the frame of (d, h) in the picture, each with
    // texture coordinates of its screen coordinates / 1024.
    void ExpectFrame(size_t first, int d, int h, const RectangleTexture* background)
    {
        const std::vector<Rect> rects = Frame(d, h);
        ASSERT_GE(record.draws.size(), first + rects.size());
        for (size_t i = 0; i < rects.size(); ++i) {
            const FakeGfxRecord::Draw& draw = record.draws[first + i];
            EXPECT_EQ(Bounds(draw), rects[i]) << i;
            EXPECT_EQ(draw.texture, Handle(*background)) << i;
            EXPECT_FLOAT_EQ(draw.vertices[0].u * 1024.0f, static_cast<float>(rects[i].x)) << i;
            EXPECT_FLOAT_EQ(draw.vertices[3].v * 1024.0f, static_cast<float>(rects[i].y + rects[i].height)) << i;
        }
    }

    RecordingScreenLinks links;
};

TEST_F(CrossCycleTest, SetTimeFoldsTheCrossCycleAndNotTheOpeningWipe)
{
    BuildLayer(R"(<CrossCycle name="C"/><StartCrossCycle name="S"/>)");
    auto* cross = dynamic_cast<CrossCycle*>(TheLayer().getWidget("C"));
    auto* start = dynamic_cast<StartCrossCycle*>(TheLayer().getWidget("S"));
    ASSERT_NE(cross, nullptr);
    ASSERT_NE(start, nullptr);
    EXPECT_FLOAT_EQ(cross->GetTime(), 0.0f);
    EXPECT_FLOAT_EQ(start->GetTime(), 0.0f);
    const struct {
        const char* data;
        float cross;
        float start;
    } cases[] = {
        { "0.4", 0.4f, 0.4f }, { "1", 1.0f, 1.0f }, { "1.5", 0.5f, 1.5f }, { "1.9", 0.1f, 1.9f },
        { "2.5", 0.0f, 2.5f }, { "-1", 0.0f, -1.0f }, { "abc", 0.0f, 0.0f },
    };
    for (const auto& c : cases) {
        cross->AcceptMessage(Message("SetTime", c.data));
        start->AcceptMessage(Message("SetTime", c.data));
        EXPECT_NEAR(cross->GetTime(), c.cross, 1e-6f) << c.data;
        EXPECT_NEAR(start->GetTime(), c.start, 1e-6f) << c.data;
    }
    cross->AcceptMessage(Message("Other", "0.7"));
    EXPECT_NEAR(cross->GetTime(), 0.0f, 1e-6f);
    // Neither takes a press, even over its rectangle.
    cross->SetRect(Rect(0, 0, 800, 600));
    start->SetRect(Rect(0, 0, 800, 600));
    EXPECT_FALSE(TheLayer().MouseDown(Point(400, 300)));
}

// The eased progress e of the time and the insets: none before e passes
// 0.5, then up to half of 350 (or of the width a wide screen adds) and of
// 250. The request comes at every draw, in a window and in full screen.
TEST_F(CrossCycleTest, CrossCycleRequestsTheLoadingCrossWithItsInsets)
{
    struct Case {
        const char* what;
        const char* time;
        bool fullScreen;
        int width;
        int height;
        int d;
        int h;
        size_t draws; // background rectangles and cycles drawn by the widget
    } cases[] = {
        { "closing, no background yet", "0.4", false, 800, 600, 0, 0, 2 },
        { "closing with the frame", "0.8", false, 800, 600, 116, 83, 10 },
        { "the same when opening", "1.2", false, 800, 600, 116, 83, 10 },
        { "full screen draws nothing itself", "0.8", true, 1024, 768, 116, 83, 0 },
        // int(600 / 1080 x 1920 - 800) + 350 = 616 across.
        { "wide full screen", "0.8", true, 1920, 1080, 205, 83, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseBackBuffer(c.width, c.height, c.fullScreen);
        auto* cross = Build<CrossCycle>(R"(<CrossCycle name="C"/>)", "C");
        cross->AcceptMessage(Message("SetTime", c.time));
        links.crossRequests.clear();
        record.draws.clear();
        cross->Draw();
        ASSERT_EQ(links.crossRequests.size(), 1u);
        const float e = ease(cross->GetTime(), 0.1f, 0.1f);
        EXPECT_FLOAT_EQ(links.crossRequests[0].progress, e);
        EXPECT_EQ(links.crossRequests[0].borderWidth, c.d);
        EXPECT_EQ(links.crossRequests[0].borderHeight, c.h);
        EXPECT_EQ(record.draws.size(), c.draws);
        if (c.draws == 10) {
            ExpectFrame(0, c.d, c.h, pictures.Get("#CrossBackground"));
        }
    }
}

// 1.5 folds to 0.5: the same request and the same pictures in the same
// places, the cycles spinning and zooming about the centre.
TEST_F(CrossCycleTest, CrossCycleAtOneAndAHalfDrawsAsAtAHalf)
{
    auto* cross = Build<CrossCycle>(R"(<CrossCycle name="C"/>)", "C");
    std::vector<std::vector<float>> worlds[2];
    std::vector<RecordingScreenLinks::CrossRequest> requests;
    for (int i = 0; i < 2; ++i) {
        cross->AcceptMessage(Message("SetTime", i == 0 ? "0.5" : "1.5"));
        record.draws.clear();
        cross->Draw();
        for (const FakeGfxRecord::Draw& draw : record.draws) {
            worlds[i].emplace_back(std::begin(draw.world), std::end(draw.world));
        }
    }
    EXPECT_EQ(worlds[0], worlds[1]);
    ASSERT_EQ(links.crossRequests.size(), 2u);
    EXPECT_EQ(links.crossRequests[0].progress, links.crossRequests[1].progress);
    EXPECT_EQ(links.crossRequests[0].borderWidth, links.crossRequests[1].borderWidth);
    // The big cycle: at the centre, scaled by lerp(15, 1, e).
    const float e = links.crossRequests[0].progress;
    const std::vector<float>& big = worlds[0].at(worlds[0].size() - 2);
    EXPECT_FLOAT_EQ(big[12], 400.0f);
    EXPECT_FLOAT_EQ(big[13], 300.0f);
    EXPECT_NEAR(std::hypot(big[0], big[1]), LerpClamped(15.0f, 1.0f, e), 1e-4f);
    EXPECT_EQ(Bounds(record.draws.at(record.draws.size() - 2)), Rect(-100, -50, 256, 128))
        << "centred on its picture of 200 x 100, drawn as its texture of 256 x 128";
}

TEST_F(CrossCycleTest, TheOpeningWipeAtItsEnds)
{
    auto* start = Build<StartCrossCycle>(R"(<StartCrossCycle name="S"/>)", "S");
    // At 2 nothing is left of the background, and the cycles are at their
    // largest (x 17), turned a whole turn, at y 300.
    start->AcceptMessage(Message("SetTime", "2"));
    record.draws.clear();
    start->Draw();
    ASSERT_EQ(record.draws.size(), 2u);
    for (const FakeGfxRecord::Draw& draw : record.draws) {
        EXPECT_FLOAT_EQ(draw.world[12], 400.0f);
        EXPECT_FLOAT_EQ(draw.world[13], 300.0f);
        EXPECT_NEAR(draw.world[0], 17.0f, 1e-3f);
        EXPECT_NEAR(draw.world[1], 0.0f, 1e-3f);
    }
    EXPECT_EQ(AlphaOf(record.draws[1]), 0) << "the middle cycle shows only at the very end of the wipe";

    // Early in the opening (e = 0.99) the background leaves a small hole
    // in the middle, 0.95 of the way from the whole screen to none; the
    // cycles are near their own size, a little above y 233.
    start->AcceptMessage(Message("SetTime", "1.1"));
    record.draws.clear();
    start->Draw();
    ASSERT_EQ(record.draws.size(), 10u);
    ExpectFrame(0, 332, 237, pictures.Get("#StartCrossBackground"));
    EXPECT_NEAR(record.draws[8].world[13], 233.67f, 1e-3f);
    EXPECT_NEAR(std::hypot(record.draws[8].world[0], record.draws[8].world[1]), 1.16f, 1e-4f);
    EXPECT_EQ(AlphaOf(record.draws[9]), 229);

    // Fading in: the whole background and the cycles at y 233, all at the
    // time's alpha.
    start->AcceptMessage(Message("SetTime", "0.5"));
    record.draws.clear();
    start->Draw();
    ASSERT_EQ(record.draws.size(), 3u);
    EXPECT_EQ(Bounds(record.draws[0]), Rect(0, 0, 16, 16));
    EXPECT_FLOAT_EQ(record.draws[1].world[13], 233.0f);
    for (const FakeGfxRecord::Draw& draw : record.draws) {
        EXPECT_EQ(AlphaOf(draw), 127);
    }
    EXPECT_TRUE(links.crossRequests.empty()) << "it draws in every mode itself";
}

// Whatever the time and the mode, a draw leaves the device's stacks and
// matrix mode as it found them.
TEST_F(CrossCycleTest, DrawsLeaveTheStacksBalanced)
{
    const struct {
        bool fullScreen;
        int width;
        int height;
    } modes[] = { { false, 800, 600 }, { true, 1920, 1080 }, { true, 1280, 1024 } };
    for (const auto& mode : modes) {
        UseBackBuffer(mode.width, mode.height, mode.fullScreen);
        BuildLayer(R"(<CrossCycle name="C"/><StartCrossCycle name="S"/>)");
        for (const char* time : { "0", "0.3", "0.5", "0.95", "1", "1.5", "2" }) {
            for (const char* name : { "C", "S" }) {
                Widget* widget = TheLayer().getWidget(name);
                widget->AcceptMessage(Message("SetTime", time));
                const size_t depths[3] = { g_renderDevice.GetMatrixStackDepth(RenderDevice::World),
                    g_renderDevice.GetMatrixStackDepth(RenderDevice::Projection), g_renderDevice.GetAlphaStackDepth() };
                widget->Draw();
                EXPECT_EQ(g_renderDevice.GetMatrixStackDepth(RenderDevice::World), depths[0]) << name << time;
                EXPECT_EQ(g_renderDevice.GetMatrixStackDepth(RenderDevice::Projection), depths[1]) << name << time;
                EXPECT_EQ(g_renderDevice.GetAlphaStackDepth(), depths[2]) << name << time;
                EXPECT_EQ(g_renderDevice.GetMatrixMode(), RenderDevice::World) << name << time;
                EXPECT_EQ(g_renderDevice.GetAlpha(), 1.0f) << name << time;
            }
        }
    }
}

// A missing picture was reported by the lookup; the wipe draws the rest.
TEST_F(CrossCycleTest, MissingPicturesAreLeftOut)
{
    controlstest::PictureTable none;
    BuildLayer(R"(<CrossCycle name="C"/><StartCrossCycle name="S"/>)");
    record.draws.clear();
    for (const char* name : { "C", "S" }) {
        TheLayer().getWidget(name)->AcceptMessage(Message("SetTime", "0.8"));
        TheLayer().getWidget(name)->Draw();
    }
    EXPECT_TRUE(record.draws.empty());
    EXPECT_EQ(links.crossRequests.size(), 1u);
}

} // namespace
