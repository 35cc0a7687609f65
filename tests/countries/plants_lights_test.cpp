// The shared scenery of the countries: the plants' readers, sway and
// pictures, and the lights, flames and windows by the hour.
#include "countries/background_file.h"
#include "engine/core/math_utils.h"
#include "countries/elements/lights.h"
#include "countries/elements/plants.h"
#include "effects/effect_observer.h"
#include "effects/particle_effect.h"
#include "effects/rain.h"
#include "engine/render/render_device.h"
#include "engine/resources/resource_manager.h"
#include "gui/widget.h"
#include "tests/countries/country_test_support.h"

#include <tinyxml2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace Country {
namespace {

const texteffecttest::PictureSize kPlantPictures[] = {
    { "Trunk", 16, 40 }, // 16 x 64
    { "TrunkDay", 16, 40 },
    { "Leaf", 20, 10 }, // 32 x 16
    { "Crown", 30, 20 }, // 32 x 32
    { "CrownNight", 30, 20 },
    { "Shade", 12, 6 }, // 16 x 8
    { "Glow", 8, 8 },
    { "Windows", 100, 50 }, // 128 x 64
};

class SceneryTest : public countrytest::CountryTest {
protected:
    void SetUp() override
    {
        CountryTest::SetUp();
        LoadPictures({}, std::vector<texteffecttest::PictureSize>(std::begin(kPlantPictures), std::end(kPlantPictures)));
    }

    const tinyxml2::XMLElement* Parse(const std::string& text)
    {
        m_document.Parse(text.c_str());
        return m_document.RootElement();
    }

    SwayingTree Trunk(int segments, float phase, bool upright)
    {
        SwayingTree tree;
        tree.nightPicture = Core::g_resourceManager.GetTexture("#Trunk");
        tree.dayPicture = Core::g_resourceManager.GetTexture("#TrunkDay");
        tree.x = 100.0f;
        tree.y = 50.0f;
        tree.segments = segments;
        tree.sway = 10.0f;
        tree.timeScale = 2.0f;
        tree.phase = phase;
        tree.upright = upright;
        return tree;
    }

    // One tree of the crown's pictures at (300, 100), rocking and swaying a
    // little.
    std::vector<Tree> SwayingCrown()
    {
        const tinyxml2::XMLElement* section = Parse(R"(<Tree>
          <Tree textureDay="#Crown" textureNight="#CrownNight" amplitudeAngle="1.5" amplitudeX="1" amplitudeY="0.5"
                timeScale="0.15">
            <Position x="300" y="100"/><CenterRotate x="15" y="0"/>
          </Tree>
        </Tree>)");
        std::vector<Tree> trees;
        ReadTrees(section, place.Below("Tree"), trees);
        return trees;
    }

    // The lowest and the highest y of a draw's vertices.
    static std::pair<float, float> Heights(const FakeGfxRecord::Draw& draw)
    {
        return { texteffecttest::MinOf(draw, &Platform::GfxVertex::y), texteffecttest::MaxOf(draw, &Platform::GfxVertex::y) };
    }

    const DataPlace place { kBackgroundsFile, "Rome" };

private:
    tinyxml2::XMLDocument m_document;
};

// With no wind and phase 0 the trunk stands straight: each of its segments
// lies a segment's length (height / n) above the one before, the width of
// the picture across; hanging down it mirrors below the base, and its top is
// still that of the upright trunk.
TEST_F(SceneryTest, AStraightTrunkStacksItsSegmentsAndHangsDownMirrored)
{
    for (const bool upright : { true, false }) {
        SwayingTree tree = Trunk(4, 0.0f, upright);
        TakeDraws();
        tree.Draw(Color(255, 200, 100, 255));
        const std::vector<FakeGfxRecord::Draw> night = WithTexture(TakeDraws(), PictureHandle("Trunk"));
        ASSERT_EQ(night.size(), 4u) << upright;
        const float sign = upright ? 1.0f : -1.0f;
        for (int s = 0; s < 4; ++s) {
            const auto heights = Heights(night[s]);
            const float low = std::min(sign * 10.0f * s, sign * 10.0f * (s + 1));
            EXPECT_NEAR(heights.first, low, 1e-3f) << upright << " segment " << s;
            EXPECT_NEAR(heights.second, low + 10.0f, 1e-3f) << upright << " segment " << s;
            EXPECT_NEAR(texteffecttest::MinOf(night[s], &Platform::GfxVertex::x), 0.0f, 1e-3f);
            EXPECT_NEAR(texteffecttest::MaxOf(night[s], &Platform::GfxVertex::x), 16.0f, 1e-3f);
            // v runs a quarter of the picture's share of the texture.
            EXPECT_NEAR(texteffecttest::MaxOf(night[s], &Platform::GfxVertex::v), (s + 1) * 40.0f / 64.0f / 4.0f, 1e-5f);
        }
        EXPECT_NEAR(tree.topX, 108.0f, 1e-3f) << upright;
        EXPECT_NEAR(tree.topY, 90.0f, 1e-3f) << upright;
        EXPECT_EQ(tree.bend, 0.0f);
    }
}

// The day picture lies over the night picture in the day colour; the night
// picture in white.
TEST_F(SceneryTest, ATrunkDrawsItsDayPictureInTheDayColourOverTheNightPicture)
{
    SwayingTree tree = Trunk(2, 0.0f, true);
    TakeDraws();
    tree.Draw(Color(255, 200, 100, 77));
    const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[0].texture, PictureHandle("Trunk"));
    EXPECT_EQ(draws[0].vertices[0].color, 0xFFFFFFFFu);
    EXPECT_EQ(draws[3].texture, PictureHandle("TrunkDay"));
    EXPECT_EQ(draws[3].vertices[0].color, ColorToArgb(Color(255, 200, 100, 77)));
}

// Rain of intensity 1 bends the trunk 2.36 times as far and, from the next
// update on, moves its phase 1.3 times as fast; when the rain stops both
// come back.
TEST_F(SceneryTest, RainSwaysATrunkWiderAndFaster)
{
    SwayingTree tree = Trunk(3, 1.0f, true);
    tree.Draw(Color());
    const float dryBend = tree.bend;
    ASSERT_NE(dryBend, 0.0f);
    tree.Update(0.5f);
    EXPECT_FLOAT_EQ(tree.phase, 2.0f);
    tree.phase = 1.0f;
    rain.enabled = true;
    rain.intensity = 1.0f;
    tree.Draw(Color());
    EXPECT_NEAR(tree.bend, dryBend * 2.36f, 1e-4f);
    tree.Update(0.5f);
    EXPECT_FLOAT_EQ(tree.phase, 1.0f + 2.6f * 0.5f);
    rain.enabled = false;
    tree.phase = 1.0f;
    tree.Draw(Color());
    EXPECT_FLOAT_EQ(tree.bend, dryBend);
    EXPECT_FLOAT_EQ(tree.speed, 2.0f);
}

// Cypresses are read from the top (y = 600 - "y"); one without its
// attributes is logged with its place and left out, the others read.
TEST_F(SceneryTest, TheSwayingTreeReaderTurnsYRoundAndSkipsAnIncompleteTree)
{
    const tinyxml2::XMLElement* section = Parse(R"(<Cypress>
      <Cypress texDay="#TrunkDay" texNight="#Trunk" veter="3" x="10" y="500" alfa="4" nStep="5" timeScale="0.5"/>
      <Cypress texDay="#TrunkDay" texNight="#Trunk" veter="3" x="10" y="500" alfa="4" timeScale="0.5"/>
      <Cypress texDay="#TrunkDay" texNight="#Trunk" veter="1" x="20" y="100" alfa="2" nStep="3" timeScale="1"
               Tree="false"/>
      <Other/>
    </Cypress>)");
    const std::vector<SwayingTree> trees = ReadSwayingTrees(section->FirstChildElement("Cypress"), place.Below("Cypress"));
    ASSERT_EQ(trees.size(), 2u);
    EXPECT_EQ(trees[0].y, 100.0f);
    EXPECT_EQ(trees[0].segments, 5);
    EXPECT_TRUE(trees[0].upright);
    EXPECT_EQ(trees[0].speed, 0.5f);
    EXPECT_EQ(trees[1].y, 500.0f);
    EXPECT_FALSE(trees[1].upright);
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("backgrounds.xml, Rome/Cypress/Cypress #2: no number \"nStep\""), std::string::npos)
        << lines[0];
}

// Every "Palma" of a run overwrites the one palm, leaves and all.
TEST_F(SceneryTest, OfARunOfPalmsTheLastCounts)
{
    const tinyxml2::XMLElement* section = Parse(R"(<Palma>
      <Palma texDay="#TrunkDay" texNight="#Trunk" veter="0" x="10" y="500" alfa="4" nStep="5" timeScale="0.5">
        <Leaves texLeavesDay="#Leaf" texLeavesNight="#Leaf" timeScale="1" angle="5"><CenterRotate x="1" y="2"/></Leaves>
        <Leaves texLeavesDay="#Leaf" texLeavesNight="#Leaf" timeScale="1" angle="5"><CenterRotate x="1" y="2"/></Leaves>
      </Palma>
      <Palma texDay="#TrunkDay" texNight="#Trunk" veter="0" x="70" y="400" alfa="4" nStep="2" timeScale="0.5">
        <Leaves texLeavesDay="#Leaf" texLeavesNight="#Leaf" timeScale="3" angle="9"><CenterRotate x="4" y="6"/></Leaves>
      </Palma>
    </Palma>)");
    Palm palm;
    ASSERT_TRUE(ReadPalm(section->FirstChildElement("Palma"), place.Below("Palma"), palm));
    EXPECT_EQ(palm.trunk.x, 70.0f);
    EXPECT_EQ(palm.trunk.segments, 2);
    ASSERT_EQ(palm.leaves.size(), 1u);
    EXPECT_EQ(palm.leaves[0].pivot, Point(4, 6));
    EXPECT_EQ(palm.leaves[0].angle, 9.0f);
    EXPECT_EQ(palm.leaves[0].phase, 0.0f);
    // The leaves rock on the top of the trunk.
    palm.Update(0.5f);
    EXPECT_EQ(palm.leaves[0].phase, 1.5f);
    TakeDraws();
    palm.Draw(Color());
    const std::vector<FakeGfxRecord::Draw> leaves = WithTexture(TakeDraws(), PictureHandle("Leaf"));
    ASSERT_EQ(leaves.size(), 2u); // night and day
}

// A tree at noon shows its day picture alone (the night picture and the
// shadow at alpha 0); at night the night picture and the shadow are opaque.
TEST_F(SceneryTest, ATreeShowsItsNightPictureAndShadowAsTheDayFades)
{
    const tinyxml2::XMLElement* section = Parse(R"(<Tree>
      <Tree textureDay="#Crown" textureNight="#CrownNight" amplitudeAngle="2" amplitudeX="1" amplitudeY="1"
            timeScale="0.2">
        <Position x="300" y="100"/><CenterRotate x="15" y="0"/>
        <Shadow texture="#Shade"><Position x="310" y="90"/><CenterRotate x="6" y="3"/></Shadow>
      </Tree>
      <Tree textureDay="#Crown" amplitudeAngle="2" amplitudeX="1" amplitudeY="1" timeScale="0.2">
        <Position x="0" y="0"/><CenterRotate x="0" y="0"/>
      </Tree>
    </Tree>)");
    std::vector<Tree> trees(3);
    ReadTrees(section, place.Below("Tree"), trees);
    ASSERT_EQ(trees.size(), 1u) << "emptied first, the tree without its night picture left out";
    EXPECT_TRUE(trees[0].hasShadow);
    struct Case {
        uint8_t dayAlpha;
        int nightAlpha;
    };
    for (const Case& c : { Case { 255, 0 }, Case { 0, 255 }, Case { 100, 155 } }) {
        TakeDraws();
        DrawPlants(trees, Color(200, 150, 100, c.dayAlpha));
        const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
        ASSERT_EQ(draws.size(), 3u);
        EXPECT_EQ(draws[0].texture, PictureHandle("Crown"));
        EXPECT_EQ(draws[0].vertices[0].color, ColorToArgb(Color(200, 150, 100, 255)));
        EXPECT_EQ(draws[1].texture, PictureHandle("CrownNight"));
        EXPECT_EQ(AlphaOf(draws[1]), c.nightAlpha);
        EXPECT_EQ(draws[2].texture, PictureHandle("Shade"));
        EXPECT_EQ(AlphaOf(draws[2]), c.nightAlpha);
        // Both pictures take the day picture's rectangle about the pivot.
        EXPECT_EQ(texteffecttest::MinOf(draws[1], &Platform::GfxVertex::x), -15.0f);
        EXPECT_EQ(texteffecttest::MaxOf(draws[1], &Platform::GfxVertex::x), 15.0f);
    }
}

// Over frames of 1/60 s: how many drew something else than the frame before,
// and how far any vertex moved between two frames at most (in the window,
// through the world matrix).
struct Redraws {
    int changes = 0;
    float moved = 0.0f;
};

// take: the draws recorded since it was last asked.
Redraws CountRedraws(int frames, const std::function<void()>& update, const std::function<void()>& draw,
    const std::function<std::vector<FakeGfxRecord::Draw>()>& take)
{
    Redraws result;
    take();
    draw();
    std::vector<FakeGfxRecord::Draw> last = take();
    auto at = [](const FakeGfxRecord::Draw& d, const Platform::GfxVertex& vertex, int axis) {
        return vertex.x * d.world[axis] + vertex.y * d.world[4 + axis] + d.world[12 + axis];
    };
    for (int frame = 0; frame < frames; ++frame) {
        update();
        draw();
        std::vector<FakeGfxRecord::Draw> draws = take();
        EXPECT_EQ(draws.size(), last.size());
        float moved = 0.0f;
        for (size_t d = 0; d < std::min(draws.size(), last.size()); ++d) {
            EXPECT_EQ(draws[d].vertices.size(), last[d].vertices.size());
            for (size_t v = 0; v < std::min(draws[d].vertices.size(), last[d].vertices.size()); ++v) {
                for (int axis : { 0, 1 }) {
                    moved = std::max(moved,
                        std::fabs(at(draws[d], draws[d].vertices[v], axis) - at(last[d], last[d].vertices[v], axis)));
                }
            }
        }
        result.moved = std::max(result.moved, moved);
        result.changes += moved > 0.0f ? 1 : 0;
        last = std::move(draws);
    }
    return result;
}

// Trees sway a few pixels a second: a tree swaying as a whole and a trunk
// bending along its segments are drawn at phases in steps that move none of
// their vertices more than half a pixel, the frames between two steps
// drawing them exactly alike, also while it rains.
TEST_F(SceneryTest, SwayingTreesAreDrawnAgainOnlyWhenTheyHaveMovedHalfAPixel)
{
    std::vector<Tree> trees = SwayingCrown();
    ASSERT_EQ(trees.size(), 1u);
    std::vector<SwayingTree> trunks { Trunk(3, 0.5f, true) };
    trunks[0].sway = 1.0f;
    trunks[0].timeScale = 0.5f;
    const Color day(200, 150, 100, 255);
    for (const bool raining : { false, true }) {
        SCOPED_TRACE(raining ? "in rain" : "dry");
        rain.enabled = raining;
        rain.intensity = 1.0f;
        const int frames = 300;
        const auto take = [this] { return TakeDraws(); };
        const Redraws tree = CountRedraws(
            frames, [&] { UpdatePlants(trees, 1.0f / 60.0f); }, [&] { DrawPlants(trees, day); }, take);
        EXPECT_LE(tree.moved, kDriftStepPixels * 1.01f);
        EXPECT_GT(tree.changes, 0);
        EXPECT_LT(tree.changes, frames / 2) << "drawn again at most every other frame";
        const Redraws trunk = CountRedraws(
            frames, [&] { UpdatePlants(trunks, 1.0f / 60.0f); }, [&] { DrawPlants(trunks, day); }, take);
        EXPECT_LE(trunk.moved, kDriftStepPixels * 1.01f);
        EXPECT_GT(trunk.changes, 0);
        EXPECT_LT(trunk.changes, frames / 2);
    }
    rain.enabled = false;
}

// The picture of a swaying plant is drawn at a stepped phase, while its
// state keeps what the sway makes of the exact phase: after each frame the
// trunk's phase has run on by its speed, its bend and top are those of that
// phase, and the trunk's picture and the palm's leaves on it stand within
// half a pixel of that top; a tree keeps its phase likewise. On a step the
// picture stands exactly where the state says.
TEST_F(SceneryTest, APlantKeepsItsExactSwayWhileItsPictureIsDrawnAtTheSteppedPhase)
{
    Palm palm;
    palm.trunk = Trunk(3, 0.3f, true);
    palm.trunk.sway = 1.0f;
    palm.trunk.wind = 2.0f;
    palm.trunk.timeScale = 0.5f;
    PalmLeaf leaf;
    leaf.nightPicture = Core::g_resourceManager.GetTexture("#Leaf");
    leaf.pivot = Point(5, 2);
    palm.leaves = { leaf };
    std::vector<Tree> trees = SwayingCrown();
    ASSERT_EQ(trees.size(), 1u);
    Tree& tree = trees[0];
    tree.phase = 2.0f;
    const Color day(255, 255, 255, 255);
    // The first draw sets the speed the updates use.
    palm.Draw(day);
    const float trunkStart = palm.trunk.phase;
    const float treeStart = tree.phase;
    const float dt = 1.0f / 60.0f;
    // Where the picture's top stands: the middle of the upper edge of the
    // day picture's last segment, through the world matrix.
    const auto drawnTop = [](const FakeGfxRecord::Draw& last) {
        const Platform::GfxVertex& a = last.vertices[2];
        const Platform::GfxVertex& b = last.vertices[3];
        return FPoint((a.x + b.x) / 2.0f + last.world[12], (a.y + b.y) / 2.0f + last.world[13]);
    };
    float largest = 0.0f;
    float largestTree = 0.0f;
    for (int frame = 1; frame <= 300; ++frame) {
        palm.Update(dt);
        UpdatePlants(trees, dt);
        TakeDraws();
        palm.Draw(day);
        const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
        const SwayingTree& trunk = palm.trunk;
        ASSERT_NEAR(trunk.phase, trunkStart + 0.5f * dt * static_cast<float>(frame), 1e-5f);
        EXPECT_FLOAT_EQ(trunk.bend, std::sin(trunk.phase * 2.2f + 4.0f) * std::sin(trunk.phase) / 1.5f + 2.0f);
        const std::vector<FakeGfxRecord::Draw> chain = WithTexture(draws, PictureHandle("TrunkDay"));
        const std::vector<FakeGfxRecord::Draw> leaves = WithTexture(draws, PictureHandle("Leaf"));
        ASSERT_EQ(chain.size(), 3u);
        ASSERT_EQ(leaves.size(), 1u);
        const FPoint top = drawnTop(chain.back());
        largest = std::max(largest, std::hypot(top.x - trunk.topX, top.y - trunk.topY));
        // The leaf turns about the drawn top: its pivot point (0, -2) lands
        // 2 points below it.
        const FakeGfxRecord::Draw& leafDraw = leaves[0];
        EXPECT_NEAR(-2.0f * leafDraw.world[4] + leafDraw.world[12], top.x, 1e-3f);
        EXPECT_NEAR(-2.0f * leafDraw.world[5] + leafDraw.world[13], top.y - 2.0f, 1e-3f);

        ASSERT_NEAR(tree.phase, treeStart + 0.15f * dt * 5.0f * static_cast<float>(frame), 1e-4f);
        TakeDraws();
        tree.Draw(day);
        const std::vector<FakeGfxRecord::Draw> crown = WithTexture(TakeDraws(), PictureHandle("Crown"));
        ASSERT_EQ(crown.size(), 1u);
        const float shown = tree.DrawnPhase();
        EXPECT_FLOAT_EQ(crown[0].world[12], 300.0f + std::sin(shown * 3.0f));
        EXPECT_FLOAT_EQ(crown[0].world[13], 100.0f + std::cos(shown * 2.4f) * 0.5f);
        largestTree = std::max(largestTree,
            std::hypot(crown[0].world[12] - (300.0f + std::sin(tree.phase * 3.0f)),
                crown[0].world[13] - (100.0f + std::cos(tree.phase * 2.4f) * 0.5f)));
    }
    EXPECT_GT(largest, 0.0f) << "the picture is drawn at a stepped phase";
    EXPECT_LE(largest, kDriftStepPixels * 1.01f);
    EXPECT_GT(largestTree, 0.0f);
    EXPECT_LE(largestTree, kDriftStepPixels * 1.01f);

    palm.trunk.phase = palm.trunk.DrawnPhase();
    TakeDraws();
    palm.Draw(day);
    const FPoint top = drawnTop(WithTexture(TakeDraws(), PictureHandle("TrunkDay")).back());
    EXPECT_NEAR(top.x, palm.trunk.topX, 1e-4f);
    EXPECT_NEAR(top.y, palm.trunk.topY, 1e-4f);
}

TEST(HourWindowTest, AWindowMayWrapMidnight)
{
    struct Case {
        float start;
        float end;
        float hour;
        bool inside;
    };
    const Case cases[] = {
        { 20, 6, 23, true }, { 20, 6, 5, true }, { 20, 6, 6, false }, { 20, 6, 12, false }, { 20, 6, 20, true },
        { 6, 20, 6, true }, { 6, 20, 19.99f, true }, { 6, 20, 20, false }, { 6, 20, 5.99f, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HourWindow(c.start, c.end, c.hour), c.inside) << c.start << "-" << c.end << " at " << c.hour;
    }
}

// A flame's hours are open at both ends.
TEST(FlameHoursTest, AFlameBurnsBetweenItsHoursOpenAtBothEnds)
{
    struct Case {
        float start;
        float duration;
        float hour;
        bool burning;
    };
    const Case cases[] = {
        { 18, 8, 18, false }, { 18, 8, 18.01f, true }, { 18, 8, 1.99f, true }, { 18, 8, 2, false },
        { 18, 8, 12, false }, { 8, 4, 8, false }, { 8, 4, 8.5f, true }, { 8, 4, 11.9f, true }, { 8, 4, 12, false },
        { 22, 2, 23.5f, true }, { 22, 2, 0.5f, false },
    };
    for (const Case& c : cases) {
        Flame flame;
        flame.start = c.start;
        flame.duration = c.duration;
        EXPECT_EQ(flame.Burning(c.hour), c.burning) << c.start << "+" << c.duration << " at " << c.hour;
    }
}

// A light fades fully in or out in half a second, its flicker starting and
// ending at the least alpha so that the wrap of its phase shows no jump.
TEST_F(SceneryTest, ALightFadesInHalfASecondAndFlickersContinuouslyOverTheWrap)
{
    const tinyxml2::XMLElement* section = Parse(R"(<LightMasks>
      <LightMask texture="#Glow" timeScale="1" timeStart="20" timeEnd="6" alphaMin="40" alphaMax="200"
                 addBlending="true"><Position x="10" y="-100"/></LightMask>
    </LightMasks>)");
    std::vector<LightProjector> lights = ReadLights(section, place.Below("LightMasks"));
    ASSERT_EQ(lights.size(), 1u);
    LightProjector& light = lights[0];
    EXPECT_EQ(light.y, 499);
    EXPECT_FLOAT_EQ(light.speed, 0.2f);
    ASSERT_EQ(light.flicker.getKeyCount(), kFlickerKeys);
    EXPECT_EQ(light.flicker.keys().front().first, 40.0f);
    EXPECT_EQ(light.flicker.keys().back().first, 40.0f);
    for (const auto& key : light.flicker.keys()) {
        EXPECT_GE(key.first, 40.0f);
        EXPECT_LT(key.first, 200.0f);
    }
    light.Update(0.25f, 23.0f);
    EXPECT_FLOAT_EQ(light.fade, 0.5f);
    light.Update(0.25f, 23.0f);
    EXPECT_FLOAT_EQ(light.fade, 1.0f);
    light.phase = 0.0f;
    EXPECT_EQ(light.CurrentAlpha(), 40);
    light.phase = 0.99999f;
    EXPECT_NEAR(light.CurrentAlpha(), 40, 1);
    light.Update(0.25f, 12.0f);
    EXPECT_FLOAT_EQ(light.fade, 0.5f);
    EXPECT_LT(light.phase, 1.0f);
    // Drawn additively, then the normal blending again.
    TakeDraws();
    light.Draw();
    const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].destination, Platform::GfxBlendFactor::One);
    EXPECT_EQ(AlphaOf(draws[0]), light.CurrentAlpha());
    light.Draw();
    g_renderDevice.DrawRect(0, 0, 1, 1);
    EXPECT_EQ(TakeDraws().back().destination, Platform::GfxBlendFactor::InvSrcAlpha);
}

// A flame starts its effect on the owning widget inside its hours, placed
// at the flame, and lets it end outside them; its light mask joins the
// lights with the flame's hours. A flame without an effect reads no place.
TEST_F(SceneryTest, AFlameRunsItsEffectOnTheWidgetInsideItsHours)
{
    LoadLoopingEffects({ "Fire" });
    const tinyxml2::XMLElement* section = Parse(R"(<Flames>
      <Flame startTime="22" duration="4" effect="Fire" x="30" y="-99">
        <LightMask texture="#Glow" timeScale="1" alphaMin="0" alphaMax="10"><Position x="1" y="2"/></LightMask>
      </Flame>
      <Flame startTime="22" duration="4" effect=""/>
      <Flame startTime="22" effect="Fire" x="1" y="1"/>
    </Flames>)");
    std::vector<LightProjector> lights(1);
    std::vector<Flame> flames = ReadFlames(section, place.Below("Flames"), lights);
    ASSERT_EQ(flames.size(), 2u);
    EXPECT_EQ(log.Take().size(), 1u);
    ASSERT_EQ(lights.size(), 2u);
    EXPECT_EQ(lights[1].start, 22.0f);
    EXPECT_EQ(lights[1].end, 2.0f);
    EXPECT_EQ(flames[0].y, 500.0f);

    Widget owner("Background");
    flames[0].Update(0.25f, 23.0f, owner);
    ParticleEffectHandle started = flames[0].effect;
    ParticleEffect* effect = started.Get();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->posX, 30.0f);
    EXPECT_EQ(effect->posY, 500.0f);
    EXPECT_FLOAT_EQ(flames[0].glow, 0.5f);
    flames[0].Update(0.25f, 1.0f, owner);
    EXPECT_EQ(flames[0].effect.Get(), effect) << "one effect while it burns";
    // An effect that has died counts as not running: the flame starts
    // another, and letting one go that is gone does nothing.
    effect->dead = true;
    Core::effectObserver.RemoveFinished();
    EXPECT_FALSE(started.IsRunning());
    flames[0].Update(0.25f, 1.0f, owner);
    ASSERT_TRUE(flames[0].effect.IsRunning());
    started = flames[0].effect;
    effect = started.Get();
    effect->dead = true;
    Core::effectObserver.RemoveFinished();
    flames[0].Update(0.25f, 3.0f, owner);
    EXPECT_FALSE(flames[0].effect.IsRunning());
    flames[0].Update(0.25f, 23.0f, owner);
    started = flames[0].effect;
    effect = started.Get();
    ASSERT_NE(effect, nullptr);
    flames[0].Update(0.25f, 3.0f, owner);
    EXPECT_FALSE(flames[0].effect.IsRunning());
    EXPECT_FLOAT_EQ(flames[0].glow, 0.5f);
    ASSERT_NE(started.Get(), nullptr);
    EXPECT_FALSE(started.Get()->emitters[0].respawn && !started.Get()->emitters[0].finished) << "finished";
    // The effectless flame starts nothing.
    flames[1].Update(0.25f, 23.0f, owner);
    EXPECT_FALSE(flames[1].effect.IsRunning());
}

// A window fades in a quarter of a second; one without fixed hours is dark
// in the afternoon and lights at an hour drawn between 16:00 and 21:00 for
// 4 to 8 hours, exactly while 0 <= (h - start) mod 24 < duration.
TEST_F(SceneryTest, AWindowLightsAtARandomEveningHour)
{
    const tinyxml2::XMLElement* section = Parse(R"(<Windows>
      <Window><Rect x="50" y="-100" width="10" height="20"/><Mirror><Rect x="50" y="30" width="10" height="5"/></Mirror></Window>
      <Window><Rect x="1" y="2" width="3" height="4"/><Time start="22" duration="4"/></Window>
    </Windows>)");
    RectangleTexture* picture = Core::g_resourceManager.GetTexture("#Windows");
    std::vector<LitWindow> windows = ReadWindows(section, place.Below("Windows"), picture, 40, 400, true);
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0].y, 100);
    EXPECT_EQ(windows[0].source, Rect(10, -300, 10, 20));
    EXPECT_TRUE(windows[0].hasMirror);
    EXPECT_EQ(windows[0].mirrorRect, Rect(50, 569, 10, 5));
    EXPECT_TRUE(windows[1].fixedTime);

    LitWindow& window = windows[0];
    for (int frame = 0; frame < 10; ++frame) {
        window.Update(0.1f, 12.5f);
    }
    EXPECT_FALSE(window.lit);
    EXPECT_EQ(window.light, 0.0f);
    EXPECT_GE(window.start, 16.0f);
    EXPECT_LT(window.start, 21.0f);
    EXPECT_GE(window.duration, 4.0f);
    EXPECT_LT(window.duration, 8.0f);
    for (float h = 16.0f; h < 40.0f; h += 0.25f) {
        const float hour = std::fmod(h, 24.0f);
        if (hour > 12.0f && hour < 16.0f) {
            continue;
        }
        window.Update(0.0f, hour);
        const float d = std::fmod(hour - window.start + 24.0f, 24.0f);
        EXPECT_EQ(window.lit, d < window.duration) << hour;
    }
    LitWindow fixed = windows[1];
    fixed.Update(0.125f, 23.0f);
    EXPECT_EQ(fixed.light, 128.0f);
    fixed.Update(0.125f, 23.0f);
    EXPECT_EQ(fixed.light, 255.0f);
    EXPECT_EQ(fixed.start, 22.0f) << "fixed hours are kept";
    // Drawn dimmed by half of k, from its part of the picture.
    TakeDraws();
    fixed.Draw(100.0f);
    const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(AlphaOf(draws[0]), 205);
    EXPECT_FLOAT_EQ(texteffecttest::MinOf(draws[0], &Platform::GfxVertex::u), -39.0f / 128.0f);
}

} // namespace
} // namespace Country
