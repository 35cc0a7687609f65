// The generated pictures of the main menu, checked against how the menu and
// its scene draw them: the frame sides clear where the scene must show, the
// buttons carrying their word, the sea opaque and lighter towards its
// surface.

#include "tools/contentgen/main_menu_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace ContentGen;

int AlphaAt(const Image& image, int x, int y)
{
    return image.At(x, y)[3];
}

int SumOfChannels(const Image& image, int x, int y)
{
    const uint8_t* p = image.At(x, y);
    return p[0] + p[1] + p[2];
}

TEST(MainMenuPicturesTest, AFrameSideIsClearBeforeItsPlankAndOpaqueOnIt)
{
    const Image side = DrawMenuSide(354, 600, 120);
    ASSERT_EQ(side.width, 354);
    ASSERT_EQ(side.height, 600);
    for (int y : { 0, 300, 599 }) {
        EXPECT_EQ(AlphaAt(side, 0, y), 0) << y;
        EXPECT_EQ(AlphaAt(side, 110, y), 0) << y;
        EXPECT_EQ(AlphaAt(side, 240, y), 255) << y;
    }
    const Image plank = DrawMenuPlank(540, 28);
    for (int x : { 2, 270, 537 }) {
        EXPECT_EQ(AlphaAt(plank, x, 14), 255) << x;
    }
}

TEST(MainMenuPicturesTest, TheMenusLeftSideReachesAlongTheTopToItsTopPlank)
{
    // Drawn at (0, 0); the top plank begins at x 131 and is 28 high.
    const Image corner = DrawMenuCorner(136, 600, 24, 28, 131);
    ASSERT_EQ(corner.width, 136);
    ASSERT_EQ(corner.height, 600);
    // Whole up to where the top plank begins under it.
    for (int x : { 2, 30, 80, 130 }) {
        EXPECT_EQ(AlphaAt(corner, x, 14), 255) << "the top arm at " << x;
    }
    for (int y : { 14, 300, 597 }) {
        EXPECT_EQ(AlphaAt(corner, 12, y), 255) << "the side at " << y;
    }
    // The scene shows below the arm and right of the side.
    EXPECT_EQ(AlphaAt(corner, 60, 40), 0);
    EXPECT_EQ(AlphaAt(corner, 100, 500), 0);
    // The arm has no edge at its end: it fades into the top plank over the
    // columns they share, its wood going on as the plank's own does.
    const Image top = DrawMenuPlank(540, 28, true);
    EXPECT_LT(AlphaAt(corner, 135, 14), 128);
    for (int y : { 6, 14, 20 }) {
        const uint8_t* arm = corner.At(130, y);
        const uint8_t* plank = top.At(0, y);
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(arm[c], plank[c], 40) << "row " << y << " channel " << c;
        }
    }
}

// The top and bottom planks run on under the side planks: open at their
// ends, wood to their last column between the golden edges along them.
TEST(MainMenuPicturesTest, OpenPlanksHaveNoEdgeAtTheirEnds)
{
    const Image open = DrawMenuPlank(760, 40, true);
    const Image closed = DrawMenuPlank(760, 40);
    for (int x : { 0, 759 }) {
        EXPECT_EQ(AlphaAt(open, x, 0), 255) << x;
        EXPECT_EQ(AlphaAt(open, x, 20), 255) << x;
        // The golden edge along the plank, not across its end.
        EXPECT_LT(open.At(x, 20)[1], 150) << "no golden edge across the end at " << x;
        EXPECT_GT(closed.At(x == 0 ? 2 : 757, 20)[1], 150) << "the closed plank's edge at " << x;
    }
}

TEST(MainMenuPicturesTest, TheSeaIsOpaqueAndLighterAtItsTop)
{
    const Image sea = DrawSeaDepth(Rgb(100, 180, 220), Rgb(10, 40, 90), 3u);
    ASSERT_EQ(sea.width, 800);
    ASSERT_EQ(sea.height, 600);
    EXPECT_TRUE(sea.IsOpaque());
    EXPECT_GT(SumOfChannels(sea, 400, 5), SumOfChannels(sea, 400, 590));
    const Image floor = DrawSeaFloor();
    EXPECT_TRUE(floor.IsOpaque());
    // Deep water above, sand below.
    EXPECT_LT(SumOfChannels(floor, 400, 100), SumOfChannels(floor, 400, 590));
}

// The veil over the top of the menu's light is the sea's own rows: opaque
// and the sea's colour along its top row, where the light stops, clear
// along its bottom row and more opaque from row to row upwards, so that the
// light fades into the plain water above without a seam.
TEST(MainMenuPicturesTest, TheLightsVeilIsTheSeaFadingFromOpaqueAtItsTopToClear)
{
    const Rgba top = Rgb(100, 180, 220);
    const Rgba bottom = Rgb(10, 40, 90);
    const Image sea = DrawSeaDepth(top, bottom, 3u);
    const Image veil = DrawSeaLightFade(top, bottom, 3u, 576, 360, 60);
    ASSERT_EQ(veil.width, 576);
    ASSERT_EQ(veil.height, 60);
    for (int x : { 0, 200, 575 }) {
        EXPECT_EQ(AlphaAt(veil, x, 0), 255) << x;
        EXPECT_EQ(AlphaAt(veil, x, 59), 0) << x;
        for (int y = 1; y < 60; ++y) {
            EXPECT_LE(AlphaAt(veil, x, y), AlphaAt(veil, x, y - 1)) << x << ", " << y;
        }
        for (int y : { 0, 30 }) {
            for (int c = 0; c < 3; ++c) {
                EXPECT_NEAR(veil.At(x, y)[c], sea.At(x, 360 + y)[c], 1) << x << ", " << y << " channel " << c;
            }
        }
    }
}

// The open water over the floor, where the altar screen shows it (left of
// the altar, above its step), is no flat fill: shafts of light cross it,
// brighter than the water between them, and the floor shows above the
// step's top (row 426), lighter than the water over it.
TEST(MainMenuPicturesTest, TheWaterOverTheFloorIsCrossedByLightAndShowsTheFloor)
{
    const Image floor = DrawSeaFloor();
    for (int y : { 120, 200 }) {
        int darkest = 255 * 3;
        int brightest = 0;
        for (int x = 30; x < 350; ++x) {
            darkest = std::min(darkest, SumOfChannels(floor, x, y));
            brightest = std::max(brightest, SumOfChannels(floor, x, y));
        }
        EXPECT_GT(brightest - darkest, 24) << "flat water along row " << y;
    }
    int floorSeen = 0;
    for (int x = 250; x < 350; x += 10) {
        floorSeen += SumOfChannels(floor, x, 420) > SumOfChannels(floor, x, 300) + 20 ? 1 : 0;
    }
    EXPECT_GE(floorSeen, 8) << "no floor above the altar's step";
}

TEST(MainMenuPicturesTest, TheAltarStandsInTheMiddleWithClearRoundIt)
{
    const Image altar = DrawAltarBlock();
    ASSERT_EQ(altar.width, 800);
    ASSERT_EQ(altar.height, 360);
    EXPECT_EQ(AlphaAt(altar, 461, 59), 255) << "the slab where the rays start";
    EXPECT_EQ(AlphaAt(altar, 20, 20), 0);
    EXPECT_EQ(AlphaAt(altar, 780, 20), 0);
}

TEST(MainMenuPicturesTest, AWordIsLaidOverTheMiddleOfItsButton)
{
    Image base(20, 10);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            uint8_t* p = base.At(x, y);
            p[0] = 0, p[1] = 0, p[2] = 255, p[3] = 255;
        }
    }
    Image word(2, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            uint8_t* p = word.At(x, y);
            p[0] = 255, p[1] = 0, p[2] = 0, p[3] = 255;
        }
    }
    const Image both = OverlayCentred(base, word);
    ASSERT_EQ(both.width, 20);
    ASSERT_EQ(both.height, 10);
    EXPECT_EQ(both.At(9, 4)[0], 255);
    EXPECT_EQ(both.At(10, 5)[0], 255);
    EXPECT_EQ(both.At(8, 4)[0], 0);
    EXPECT_EQ(both.At(9, 4)[2], 0);
    EXPECT_EQ(both.At(0, 0)[2], 255);
    EXPECT_TRUE(both.IsOpaque());
}

} // namespace
