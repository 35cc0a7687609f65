// The fishes of the menu scenes: the school on its hand-made tracks, the
// swimming fishes with their flash reactions and the transit fishes, on the
// recording device with a seeded random sequence.
#include "menu/scene/fish_school.h"
#include "menu/scene/swimming_fish.h"
#include "menu/scene/transit_fish.h"

#include "effects/effect_observer.h"
#include "effects/particle_effect.h"
#include "tests/menu/menu_test_support.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using menutest::AlphaOf;
using menutest::BoxOf;

// --- Tracks ---------------------------------------------------------------

TEST(FishTrackTest, DefaultsAndKeysThatRepeatThePreviousValues)
{
    // A key copies any attribute it lacks from the key before it. The second key keeps y 2 and z 3
    // and spread 4, 5, and it overrides only x and vz. The track attributes default to 120 fishes,
    // time scale 1 and pause 0.
    const tinyxml2::XMLElement& element = menutest::ParseElement(
        "<FishTrack><key x='1' y='2' z='3' vx='4' vy='5' vz='6'/><key x='7' vz='8'/></FishTrack>");
    Menu::FishTrack track;
    ASSERT_TRUE(Menu::ReadFishTrack(&element, track));
    EXPECT_EQ(track.numFishes, 120);
    EXPECT_FLOAT_EQ(track.timeScale, 1.0f);
    EXPECT_FLOAT_EQ(track.pause, 0.0f);
    ASSERT_EQ(track.keys.getKeyCount(), 2);
    ASSERT_EQ(track.spreads.size(), 2u);
    EXPECT_EQ(track.keys.keys()[1].first, Vector3(7.0f, 2.0f, 3.0f));
    EXPECT_EQ(track.spreads[1], Vector3(4.0f, 5.0f, 8.0f));
}

class FishTracksTest : public menutest::MenuDrawTest {};

// The one-key track is logged and dropped, the Fishes element is ignored, and the three entries
// already in the vector are replaced, so reading starts from an empty list.
TEST_F(FishTracksTest, TracksNoSchoolCanFollowAreLoggedAndLeftOut)
{
    const tinyxml2::XMLElement& section = menutest::ParseElement(
        "<MainMenuFon><FishTrack numFishes='3'><key x='5'/></FishTrack><Fishes/>"
        "<FishTrack numFishes='4' timeScale='2' pause='1.5'><key x='0'/><key x='100'/></FishTrack></MainMenuFon>");
    std::vector<Menu::FishTrack> tracks(3);
    Menu::ReadFishTracks(&section, tracks);
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0].numFishes, 4);
    EXPECT_FLOAT_EQ(tracks[0].timeScale, 2.0f);
    EXPECT_FLOAT_EQ(tracks[0].pause, 1.5f);
    EXPECT_NE(TakeLog().find("Fish track skipped"), std::string::npos);
    // With a single usable track, choosing must return that track.
    EXPECT_EQ(Menu::ChooseFishTrack(tracks), &tracks[0]);

    // A scene without a usable track has no school, said once where it is read.
    Menu::ReadFishTracks(&menutest::ParseElement("<MainMenuFon><Fishes/></MainMenuFon>"), tracks);
    EXPECT_TRUE(tracks.empty());
    EXPECT_NE(TakeLog().find("No fish school"), std::string::npos);
    EXPECT_EQ(Menu::ChooseFishTrack(tracks), nullptr);

    // Nor does a school set on such a track move or draw.
    Menu::FishTrack shortTrack;
    // A track of one key has no segment to follow.
    shortTrack.keys.addKey(Vector3(1.0f, 2.0f, 3.0f));
    shortTrack.spreads.emplace_back();
    Menu::FishSchool school;
    // SetTrack on a track too short to follow creates no fishes, so Update and every layer's draw
    // have nothing to do.
    school.SetTrack(shortTrack, false);
    EXPECT_TRUE(school.fishes.empty());
    school.Update(1.0f);
    for (int layer = 0; layer < 4; ++layer) {
        school.DrawLayer(layer, 0.0f);
    }
    EXPECT_TRUE(TakeDraws().empty());
}

// --- The school -----------------------------------------------------------

// A school on a level track at one depth, its keys exactly where the track
// puts them.
Menu::FishTrack LevelTrack(float z, int fishes, float pause)
{
    Menu::FishTrack track;
    // Four keys 300 apart at height 300 with zero spreads, so every fish lies exactly on the
    // track.
    for (const float x : { 0.0f, 300.0f, 600.0f, 900.0f }) {
        track.keys.addKey(Vector3(x, 300.0f, z));
        track.spreads.emplace_back();
    }
    track.numFishes = fishes;
    track.pause = pause;
    return track;
}

float Progress(const Menu::SchoolFish& fish)
{
    // Segment plus t as one number, so progress keeps rising as a fish crosses into the next
    // segment.
    return static_cast<float>(fish.segment) + fish.t;
}

class FishSchoolTest : public menutest::MenuDrawTest {};

TEST_F(FishSchoolTest, DepthDecidesTheLayer)
{
    // Each boundary belongs to the deeper layer: depths above -20 are layer 0, -20 to above -70
    // layer 1, -70 to above -150 layer 2, and -150 and below layer 3.
    const struct {
        float z;
        int layer;
    } cases[] = {
        { 10.0f, 0 }, { -19.9f, 0 }, { -20.0f, 1 }, { -69.9f, 1 }, { -70.0f, 2 }, { -100.0f, 2 }, { -149.9f, 2 },
        { -150.0f, 3 }, { -400.0f, 3 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Menu::SchoolLayerOfDepth(c.z), c.layer) << c.z;
    }
}

TEST_F(FishSchoolTest, AFishAtDepthMinus100SwimsInLayer2AtAQuarterOfItsSpeed)
{
    Menu::FishSchool school;
    school.SetTrack(LevelTrack(-100.0f, 5, 0.0f), false);
    ASSERT_EQ(school.fishes.size(), 5u);
    // Four keys give 3 segments, while each fish's path has 5 keys because it returns to the first
    // key.
    EXPECT_EQ(school.segmentCount, 3);
    std::vector<float> before;
    for (const Menu::SchoolFish& fish : school.fishes) {
        EXPECT_EQ(fish.path.getKeyCount(), 5) << "the track closes on its first key";
        EXPECT_GE(fish.size, 1.3f);
        EXPECT_LT(fish.size, 2.0f);
        before.push_back(Progress(fish));
    }
    school.Update(0.1f);
    for (size_t i = 0; i < school.fishes.size(); ++i) {
        // In 0.1 s every fish advances 0.1 × 1.14 × 0.25 = 0.0285 of a segment.
        EXPECT_NEAR(Progress(school.fishes[i]) - before[i], 0.1f * 1.14f * 0.25f, 1e-4f);
    }

    // The transforms and the projection stack depth are saved so that, after drawing, the test can
    // check DrawLayer restores every one.
    const glm::mat4 projection = g_renderDevice.GetTransform(RenderDevice::Projection);
    const glm::mat4 world = g_renderDevice.GetTransform(RenderDevice::World);
    const size_t depth = g_renderDevice.GetMatrixStackDepth(RenderDevice::Projection);
    const Platform::GfxTexture fishka = PictureHandle("Fishka");
    for (int layer = 0; layer < 4; ++layer) {
        school.DrawLayer(layer, 0.0f);
        const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
        // All five fishes are at depth -100, so only layer 2 draws, once per fish, in the order of
        // the fish list.
        ASSERT_EQ(draws.size(), layer == 2 ? 5u : 0u) << "layer " << layer;
        for (size_t i = 0; i < draws.size(); ++i) {
            // The caller's texture; red and green darkened to 3/4 at this depth.
            EXPECT_EQ(draws[i].texture, fishka);
            const Color& color = school.fishes[i].color;
            const uint32_t argb = draws[i].vertices[0].color;
            // Red and green are scaled to three quarters; a red of 200, for example, comes out as
            // 150 within 1, while blue is passed through untouched.
            EXPECT_NEAR(static_cast<float>((argb >> 16) & 0xff), color.r * 0.75f, 1.0f);
            EXPECT_NEAR(static_cast<float>((argb >> 8) & 0xff), color.g * 0.75f, 1.0f);
            EXPECT_EQ(argb & 0xff, color.b);
            EXPECT_NEAR(draws[i].vertices[0].z, -100.0f, 1e-2f);
            // The scene is seen from 400 in front of it.
            EXPECT_FLOAT_EQ(draws[i].world[14], -400.0f);
        }
    }
    EXPECT_EQ(g_renderDevice.GetTransform(RenderDevice::Projection), projection);
    EXPECT_EQ(g_renderDevice.GetTransform(RenderDevice::World), world);
    EXPECT_EQ(g_renderDevice.GetMatrixStackDepth(RenderDevice::Projection), depth);
    EXPECT_EQ(g_renderDevice.GetMatrixMode(), RenderDevice::World);
}

TEST_F(FishSchoolTest, ThePauseHoldsTheSchoolAndTheRestCountsOnceTheRunIsOver)
{
    Menu::FishSchool school;
    // With a 1 s pause the school stays still for 0.5 s, and by 1.1 s in total it has started to
    // move.
    school.SetTrack(LevelTrack(-100.0f, 3, 1.0f), true);
    const float start = Progress(school.fishes[0]);
    school.Update(0.5f);
    EXPECT_EQ(Progress(school.fishes[0]), start);
    school.Update(0.6f);
    EXPECT_GT(Progress(school.fishes[0]), start);

    // Three segments at a quarter speed: about ten seconds.
    for (int frame = 0; frame < 400 && school.restTime == 0.0f; ++frame) {
        school.Update(0.05f);
    }
    ASSERT_GT(school.restTime, 0.0f);
    // A fish whose run is over stays on its last segment and is moved to the run-over layer.
    EXPECT_EQ(school.fishes[0].segment, school.fishes[0].lastSegment);
    EXPECT_EQ(school.fishes[0].layer, Menu::kSchoolRunOver);
    const float rest = school.restTime;
    const Menu::SchoolFish ended = school.fishes[0];
    school.Update(0.1f);
    // Rest time grows by 0.15 for each 0.1 s of update.
    EXPECT_FLOAT_EQ(school.restTime, rest + 0.1f * 1.5f);
    EXPECT_EQ(Progress(school.fishes[0]), Progress(ended)) << "a fish whose run is over stays";
    // Only fishes still swimming are drawn in layer 2, so the draw count must match this count.
    size_t swimming = 0;
    for (const Menu::SchoolFish& fish : school.fishes) {
        swimming += fish.layer == Menu::kSchoolRunOver ? 0 : 1;
    }
    school.DrawLayer(2, 0.0f);
    EXPECT_EQ(TakeDraws().size(), swimming) << "nor is it drawn";

    // A new track starts the school again.
    school.SetTrack(LevelTrack(-100.0f, 3, 0.0f), false);
    EXPECT_EQ(school.restTime, 0.0f);
    EXPECT_EQ(school.fishes[0].segment, 0);
}

// --- Swimming fishes ------------------------------------------------------

TEST(SwimmingFishDepthTest, TheRolledSizeGivesTheLayerAndTheDrawnSize)
{
    // A roll of 0.95 stays layer 1 at its own size. Rolls from 0.9 down to 0.65 fall in layer 2
    // and 0.6 and below in layer 3, both drawn smaller than rolled: 0.8 gives 0.64 and 0.6 gives
    // 0.36.
    const struct {
        float rolled;
        int layer;
        float size;
    } cases[] = {
        { 0.95f, 1, 0.95f }, { 0.9f, 2, 0.72f }, { 0.8f, 2, 0.64f }, { 0.65f, 2, 0.455f }, { 0.6f, 3, 0.36f },
        { 0.55f, 3, 0.33f },
    };
    for (const auto& c : cases) {
        int layer = 0;
        EXPECT_NEAR(Menu::SwimmingFishDepth(c.rolled, layer), c.size, 1e-6f) << c.rolled;
        EXPECT_EQ(layer, c.layer) << c.rolled;
    }
}

class SwimmingFishTest : public menutest::MenuDrawTest {
protected:
    // A fish of size 0.5 (drawn at depth 0) in the layer, on the key at
    // x = 200 or 600 of a path at height 300, its heading taken.
    Menu::SwimmingFish FishOnAKey(int layer = 2)
    {
        Menu::SwimmingFish fish;
        fish.baseY = 300.0f;
        // Init runs before layer, size and position are set, so these overrides replace whatever
        // Init chose.
        fish.Init();
        fish.layer = layer;
        fish.size = 0.5f;
        fish.segment = 2;
        fish.t = 0.0f;
        // A zero-time update computes the position and heading without moving the fish.
        fish.Update(0.0f);
        return fish;
    }
};

TEST_F(SwimmingFishTest, FlashesBoostByDistanceInXAndInDepth)
{
    // Depth 0 is 50 from the flashes' depth: a sixth of the reach.
    const struct {
        bool altar;
        float dx;
        float boost;
    } cases[] = {
        { false, 0.0f, 0.25f * 4.0f * (5.0f / 6.0f) },
        { false, 80.0f, 0.25f * 4.0f * (1.0f - 0.1f - 1.0f / 6.0f) },
        { false, 800.0f, 0.0f },
        { false, -800.0f, 0.0f },
        { true, 80.0f, 0.25f * (1.0f - 0.1f - 1.0f / 6.0f) },
        { true, 800.0f, 0.0f },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.altar ? "altar flash " : "light ") << c.dx);
        Menu::SwimmingFish fish = FishOnAKey();
        // Flash and light positions are placed relative to where the fish currently is on its
        // path.
        const float x = fish.path.getFrame(fish.segment, fish.t).x + c.dx;
        if (c.altar) {
            fish.FlashFrom(Point(static_cast<int>(x), 300));
        } else {
            fish.LightFrom(static_cast<int>(x));
        }
        EXPECT_TRUE(fish.lit);
        EXPECT_NEAR(fish.flashBoost, c.boost, 1e-5f);
    }
}

TEST_F(SwimmingFishTest, AClickAheadOfAFishTurnsItAndItSwimsBackwards)
{
    enum Where { Head, Tail, Beside };
    for (const Where where : { Head, Tail, Beside }) {
        SCOPED_TRACE(where);
        Menu::SwimmingFish fish = FishOnAKey();
        fish.t = 0.5f;
        fish.Update(0.0f);
        // Draw fills in hitRect, so it must come before HitTest.
        fish.Draw(fish.layer);
        const Rect r = fish.hitRect;
        ASSERT_GT(r.width, 0);
        ASSERT_GT(r.height, 0);
        const bool right = fish.heading.x > 0.0f;
        // Which edge of the rectangle is the head depends on the heading: the right edge when
        // swimming right, the left edge otherwise.
        const int headX = right ? r.x + r.width - 1 : r.x;
        const int tailX = right ? r.x : r.x + r.width - 1;
        // Beside is just below the rectangle, outside its last row.
        const Point click = where == Head ? Point(headX, r.y) : where == Tail ? Point(tailX, r.y) : Point(r.x, r.y + r.height);
        fish.HitTest(click);
        EXPECT_EQ(fish.lit, where != Beside);
        EXPECT_EQ(fish.turned, where == Head);
        // A click on the head turns the fish, so its progress falls; a click on the tail lights it
        // without a turn, so it keeps going forwards.
        const float before = static_cast<float>(fish.segment) + fish.t;
        fish.Update(0.1f);
        const float after = static_cast<float>(fish.segment) + fish.t;
        if (where == Head) {
            EXPECT_LT(after, before);
            EXPECT_EQ(fish.heading.x > 0.0f, !right) << "it faces the way it swims";
        } else {
            EXPECT_GT(after, before);
        }
    }
}

TEST_F(SwimmingFishTest, OnlyFrontFishesBlowBubblesBesideTheirHeads)
{
    // Layer 1 fishes blow bubbles and layer 2 fishes do not.
    Menu::SwimmingFish front = FishOnAKey(1);
    Menu::SwimmingFish back = FishOnAKey(2);
    back.Update(0.05f);
    EXPECT_EQ(back.Effects().GetCount(), 0u);
    front.Update(0.05f);
    ASSERT_EQ(front.Effects().GetCount(), 1u);
    const ParticleEffect* bubble = front.bubble.Get();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->name, "BubbleFish");
    const Vector3 p = front.path.getFrame(front.segment, front.t);
    // The bubble sits 32.5 ahead of the fish's position in the direction it faces, and 10 below
    // it.
    EXPECT_FLOAT_EQ(bubble->posX, front.heading.x < 0.0f ? p.x - 0.5f * 65.0f : p.x + 0.5f * 65.0f);
    EXPECT_FLOAT_EQ(bubble->posY, p.y + 0.5f * 20.0f);
    front.Update(0.05f);
    EXPECT_EQ(front.Effects().GetCount(), 1u) << "one effect for the whole path";
}

TEST_F(SwimmingFishTest, AFishWithoutItsAnimationDrawsNothing)
{
    Menu::SwimmingFish fish = FishOnAKey();
    fish.Draw(fish.layer);
    // With its animation the fish draws exactly once.
    EXPECT_EQ(TakeDraws().size(), 1u);
    fish.animation = nullptr;
    fish.Draw(fish.layer);
    EXPECT_TRUE(TakeDraws().empty());
}

TEST_F(SwimmingFishTest, TheReaderGivesEachFishItsOwnHeightBand)
{
    const tinyxml2::XMLElement& fishes = menutest::ParseElement(
        "<Fishes><Fish numOfFishes='6' StartY='100' EndY='400'/><Fish numOfFishes='50'/></Fishes>");
    std::vector<Menu::SwimmingFish> list;
    Menu::ReadSwimmingFishes(&fishes, list);
    ASSERT_EQ(list.size(), 6u);
    for (const Menu::SwimmingFish& fish : list) {
        EXPECT_GE(fish.baseY, 100.0f);
        EXPECT_LT(fish.baseY, 400.0f);
        EXPECT_EQ(fish.path.getKeyCount(), 7);
        EXPECT_LT(fish.segment, 5);
    }
    // Each fish rolls its own base y within the band, so neighbours differ.
    EXPECT_NE(list[0].baseY, list[1].baseY);
}

TEST_F(FishTracksTest, FishCountsAreBroughtIntoWhatAScreenHoldsAndLogged)
{
    struct Case {
        const char* count;
        int school; // fishes of a school on a track of this count
        int swimming; // swimming fishes of this count
    } cases[] = {
        { "0", 0, 0 },
        { "12", 12, 12 },
        { "100", 100, 100 },
        { "101", 101, 100 },
        { "500", 500, 100 },
        { "501", 500, 100 },
        { "2147483647", 500, 100 },
        { "-1", 0, 0 },
        { "-2147483648", 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        TakeLog();
        const tinyxml2::XMLElement& section = menutest::ParseElement(std::string("<MainMenuFon><FishTrack numFishes='")
            + c.count + "'><key x='0'/><key x='100'/></FishTrack><Fishes><Fish numOfFishes='" + c.count
            + "' StartY='100' EndY='400'/></Fishes></MainMenuFon>");
        std::vector<Menu::FishTrack> tracks;
        Menu::ReadFishTracks(&section, tracks);
        ASSERT_EQ(tracks.size(), 1u);
        EXPECT_EQ(tracks[0].numFishes, c.school);
        Menu::FishSchool school;
        school.SetTrack(tracks[0], false);
        EXPECT_EQ(school.fishes.size(), static_cast<size_t>(c.school));
        std::vector<Menu::SwimmingFish> fishes;
        Menu::ReadSwimmingFishes(section.FirstChildElement("Fishes"), fishes);
        EXPECT_EQ(fishes.size(), static_cast<size_t>(c.swimming));
        const std::string log = TakeLog();
        // A count is logged exactly when it was cut.
        EXPECT_EQ(log.find("Fish school cut") != std::string::npos, c.school != std::atoi(c.count)) << log;
        EXPECT_EQ(log.find("Swimming fishes cut") != std::string::npos, c.swimming != std::atoi(c.count)) << log;
    }
}

// --- Transit fishes -------------------------------------------------------

class TransitFishTest : public menutest::MenuDrawTest {};

TEST_F(TransitFishTest, AFishIsRemovedAtTheEndOfItsPathOrOffTheScreen)
{
    const struct {
        int segment;
        float t;
        float offsetY;
        bool removed;
    } cases[] = {
        { 4, 1.2f, 0.0f, false },
        { 5, 1.2f, 0.0f, true }, // the last key starts no segment
        { 2, 0.5f, 400.0f, true }, // carried above the screen
        { 2, 0.5f, 200.0f, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.segment);
        Menu::TransitFish fish;
        fish.baseY = 300.0f;
        fish.Init(1.0f);
        fish.segment = c.segment;
        fish.t = c.t;
        fish.offsetY = c.offsetY;
        // Update returns true when the fish is to be removed.
        EXPECT_EQ(fish.Update(0.01f, 0.0f, 0.5f), c.removed);
    }
}

TEST_F(TransitFishTest, WhileTheSceneScrollsSixFainterCopiesTrailTheFish)
{
    Menu::TransitFish fish;
    fish.baseY = 300.0f;
    fish.Init(1.0f);
    fish.size = 0.5f;
    // A zero-time update places the fish without removing it.
    ASSERT_FALSE(fish.Update(0.0f, 0.0f, 0.0f));

    fish.Draw(0.0f);
    std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    // Without scrolling there is a single draw at full alpha, and its top edge is kept as the base
    // position for the trail.
    EXPECT_EQ(AlphaOf(draws[0]), 255);
    const float plainY = BoxOf(draws[0]).minY;

    fish.Draw(2.0f);
    draws = TakeDraws();
    // Six trail copies come before the fish itself, which is drawn last.
    ASSERT_EQ(draws.size(), 7u);
    // v = 2 x 3 x max(0.5, 0.6).
    const float v = 3.6f;
    const struct {
        float shift;
        int alpha;
    } expected[] = { { v, 150 }, { -v / 2, 150 }, { 2 * v, 100 }, { -v, 100 }, { 3 * v, 50 }, { -1.5f * v, 50 },
        { 0.0f, 255 } };
    for (size_t i = 0; i < draws.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(AlphaOf(draws[i]), expected[i].alpha);
        EXPECT_NEAR(BoxOf(draws[i]).minY - plainY, expected[i].shift, 1e-3f);
    }
    // The current colour goes back to white after the faded copies.
    EXPECT_EQ(g_renderDevice.GetCurrentColor(), 0xffffffffu);
}

} // namespace
