// The altar views' records: light masks, rays, stones, crystal flashes,
// water grass and trees, on the recording device.
#include "menu/scene/altar_elements.h"

#include "engine/core/math_utils.h"
#include "engine/render/texture.h"
#include "engine/sound/sound_system.h"
#include "menu/scene/key_track.h"
#include "tests/menu/menu_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using menutest::AlphaOf;
using menutest::BoxOf;
using menutest::ParseElement;
using Platform::GfxBlendFactor;

// Checks the altar menu elements (light masks, rays, stones, crystal flashes, water grass and
// trees) by reading each from parsed XML, driving Update and Draw, and reading the recorded draws
// or the element's fields. The fixture loads named pictures with fixed sizes and registers two
// sound tracks in the global sound system. It resets their play state around every test, so the
// stone hover tests start from stopped tracks. Tests call TakeDraws before the draw they check, so
// only that draw's records are inspected.
const char* const kStoneTracks[] = { "StoneTrackA", "StoneTrackB" };

// Shares the fixture setup and the Stone helper among all tests below; the sound tracks live in
// the global g_soundSystem, so their state outlasts a single test.
class AltarElementsTest : public menutest::MenuDrawTest {
protected:
    void SetUp() override
    {
        menutest::MenuDrawTest::SetUp();
        // Each entry gives name, width, height and clear margin. Stone's margin of 4 is what makes
        // points near a stone's edge count as outside in the hover tests.
        LoadPictures({
            { "Mask", 32, 32, 0 },
            { "AltarRay", 20, 100, 0 },
            { "Stone", 40, 40, 4 },
            { "Symbol", 16, 16, 0 },
            { "Energy2", 32, 32, 0 },
            { "Energy3", 32, 32, 0 },
            { "flash_ball", 16, 16, 0 },
            { "Grass", 24, 96, 0 },
            { "Tree", 50, 80, 0 },
        });
        for (const char* name : kStoneTracks) {
            // Tracks are added only when absent, because the global sound system keeps them from
            // one test to the next.
            if (Sound::g_soundSystem.FindTrack(name) == nullptr) {
                Sound::g_soundSystem.AddTrack(name, "Common", std::string(name) + ".ogg", false, true, false, 1.0f);
            }
        }
        // Stopping the tracks here means an earlier test's hover cannot leave a track fading in or
        // looping.
        ResetTracks();
    }
    void TearDown() override
    {
        ResetTracks();
        menutest::MenuDrawTest::TearDown();
    }

    // Looks each name up and dereferences the result, so it relies on SetUp having registered both
    // tracks.
    static void ResetTracks()
    {
        for (const char* name : kStoneTracks) {
            Sound::SoundTrack* track = Sound::g_soundSystem.FindTrack(name);
            track->playing = false;
            track->loop = false;
            track->state = Sound::kTrackStopped;
        }
    }
    // Reads the state of a registered track; comparing it with kTrackFadingIn, kTrackFadingOut or
    // kTrackStopped shows what a hover did to the sound.
    static int TrackState(const char* name) { return Sound::g_soundSystem.FindTrack(name)->state; }

    // A stone of the picture "#Stone" (40 x 40, its outer 4 points clear)
    // at x, with its lower edge at 200.
    Menu::AltarStone Stone(int x, const std::string& attributes)
    {
        // The y values are flipped against a 600-point screen. Position y 400 becomes 200, which
        // is the top of the hit rectangle checked later, and posSimvol y 500 becomes a symbol y of
        // 100.
        Menu::AltarStone stone;
        stone.Read(ParseElement("<Stone texture='#Stone' texSimvol='#Symbol' " + attributes + "><position x='"
            + std::to_string(x) + "' y='400'/><posSimvol x='10' y='500'/></Stone>"));
        // Draw runs once before the stone is returned; the hitRect checks below read stones built
        // this way.
        stone.Draw();
        return stone;
    }
};

// --- Light masks -----------------------------------------------------------

TEST_F(AltarElementsTest, ALightMaskFlickersOnItsTrackBetweenItsEndKeys)
{
    Menu::MenuLightMask mask;
    mask.Read(ParseElement("<LightMask texture='#Mask' alphaMin='40' alphaMax='200' timeScale='0.5'>"
                           "<Position x='300' y='450'/></LightMask>"));
    // Position y 450 is read as 600 - 450 = 150.
    EXPECT_EQ(mask.position, Point(300, 150));
    EXPECT_EQ(mask.texture->GetAddressMode(), 1);
    const auto& keys = mask.alphaTrack.keys();
    // 52 keys are expected: the two end keys sit at alphaMin, and the 50 between them lie in
    // [alphaMin, alphaMax) and must not all be equal.
    ASSERT_EQ(keys.size(), 52u);
    EXPECT_FLOAT_EQ(keys.front().first, 40.0f);
    EXPECT_FLOAT_EQ(keys.back().first, 40.0f);
    bool varied = false;
    for (size_t k = 1; k + 1 < keys.size(); ++k) {
        EXPECT_GE(keys[k].first, 40.0f);
        EXPECT_LT(keys[k].first, 200.0f);
        varied = varied || keys[k].first != keys[1].first;
    }
    EXPECT_TRUE(varied);
    // At phase 0 the alpha comes from the first key, which is alphaMin.
    EXPECT_EQ(mask.TrackAlpha(), 40);

    // Phase advances by dt times timeScale: 0.5 * 0.5 = 0.25.
    mask.Update(0.5f);
    EXPECT_FLOAT_EQ(mask.phase, 0.25f);
    // Setting level and on directly, then calling Update(0), fixes the state without moving the
    // phase, so the drawn alpha can be predicted.
    mask.level = 0.5f;
    mask.on = 0;
    TakeDraws();
    mask.Update(0.0f);
    mask.Draw();
    const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    // The drawn alpha is the track alpha scaled by level, here half of it, allowing one step of
    // rounding.
    EXPECT_NEAR(AlphaOf(draws[0]), static_cast<float>(mask.TrackAlpha()) * 0.5f, 1.0f);
    EXPECT_FLOAT_EQ(BoxOf(draws[0]).minY, 150.0f);
    // 0.25 + 2.7 * 0.5 = 1.6, and the wrap keeps 0.6.
    mask.Update(2.7f);
    EXPECT_NEAR(mask.phase, 0.6f, 1e-5f) << "only the fraction stays";
}

// Level falls at 1/5 per second when on is 0 and rises at about 1/6.7 per second when on is 1,
// clamped at 0 and 1.
TEST_F(AltarElementsTest, ALightMaskGoesOutInFiveSecondsAndComesBackInSixPointSeven)
{
    Menu::MenuLightMask mask;
    mask.Read(ParseElement("<LightMask texture='#Mask' alphaMin='0' alphaMax='255' timeScale='1'/>"));
    const struct {
        uint8_t on;
        float before;
        float after;
        float end;
    } legs[] = {
        { 0, 4.9f, 5.01f, 0.0f },
        { 1, 6.6f, 6.68f, 1.0f },
    };
    // The legs run in order on the same mask, so the rising leg starts from the 0 the falling leg
    // reached.
    for (const auto& leg : legs) {
        SCOPED_TRACE(static_cast<int>(leg.on));
        mask.on = leg.on;
        const float start = mask.level;
        float t = 0.0f;
        // Time is summed in 0.01 steps, so the before and after bounds bracket the end a little to
        // allow for float drift.
        for (; t < leg.before; t += 0.01f) {
            mask.Update(0.01f);
        }
        EXPECT_NE(mask.level, leg.end);
        EXPECT_NE(mask.level, start);
        for (; t < leg.after; t += 0.01f) {
            mask.Update(0.01f);
        }
        EXPECT_FLOAT_EQ(mask.level, leg.end);
    }
}

// --- Rays ------------------------------------------------------------------

TEST_F(AltarElementsTest, ARayIsDrawnOnlyAboveLevelZeroWithItsAlphaBetweenItsBounds)
{
    Menu::AltarRay ray;
    ray.Read(ParseElement("<Ray angle='10'><PositionStart x='461' y='301'/><PositionEnd x='461' y='600'/>"
                          "<Color r='255' g='200' b='120'/></Ray>"));
    EXPECT_EQ(ray.start, Point(461, 301));
    EXPECT_EQ(ray.end, Point(461, 600));
    EXPECT_EQ(ray.color, Color(255, 200, 120, 255));
    // A new ray starts at a random time in [0, 10), so rays read together do not pulse in step.
    EXPECT_GE(ray.time, 0.0f);
    EXPECT_LT(ray.time, 10.0f);
    TakeDraws();
    // 100 frames at level 0 must record no draw at all.
    for (int frame = 0; frame < 100; ++frame) {
        ray.Update(0.1f);
        ray.Draw();
    }
    EXPECT_TRUE(TakeDraws().empty()) << "level 0";

    ray.level = 0.5f;
    // Sweeping time over 20 seconds at level 0.5 checks that DrawnAlpha stays between 29 and 48 at
    // every point.
    for (int frame = 0; frame < 400; ++frame) {
        ray.time = static_cast<float>(frame) * 0.05f;
        ASSERT_GE(ray.DrawnAlpha(), 29);
        ASSERT_LE(ray.DrawnAlpha(), 48);
    }
    ray.Draw();
    const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    // The ray is drawn additively (destination One), and its vertex colour's low 24 bits carry the
    // read colour 255, 200, 120.
    EXPECT_EQ(draws[0].destination, GfxBlendFactor::One);
    EXPECT_EQ(draws[0].vertices[0].color & 0xffffffu, 0xffc878u);
    EXPECT_NEAR(AlphaOf(draws[0]), ray.DrawnAlpha(), 1);
    // The world matrix translates to the start point, and the quad's minX of -10 is half of the
    // 20-point picture width.
    EXPECT_FLOAT_EQ(draws[0].world[12], 461.0f);
    EXPECT_FLOAT_EQ(draws[0].world[13], 301.0f);
    // The picture hangs from the start, centred on it.
    EXPECT_FLOAT_EQ(BoxOf(draws[0]).minX, -10.0f);
    EXPECT_FLOAT_EQ(BoxOf(draws[0]).minY, -250.0f);
    // After the draw the blend destination is back to InvSrcAlpha and no colour is left pushed.
    EXPECT_EQ(record.destination, GfxBlendFactor::InvSrcAlpha);
    EXPECT_EQ(g_renderDevice.GetColorStackDepth(), 0u);
}

TEST_F(AltarElementsTest, ARaySwitchesAtItsSpeedAndSpeedZeroKeepsIt)
{
    // A speed of 0 keeps the earlier speed of 0.3. Level moves by speed per second and is clamped:
    // 0 + 2.0 * 1 s gives 1.0, and 1 - 4.0 * 1 s gives 0.
    const struct {
        bool on;
        float speed;
        float keptSpeed;
        float startLevel;
        float level; // after one second
    } cases[] = {
        { true, 0.0f, 0.3f, 0.0f, 0.3f },
        { true, 0.5f, 0.5f, 0.0f, 0.5f },
        { true, 2.0f, 2.0f, 0.0f, 1.0f },
        { false, 0.0f, 0.3f, 1.0f, 0.7f },
        { false, 4.0f, 4.0f, 1.0f, 0.0f },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        Menu::AltarRay ray;
        ray.Read(ParseElement("<Ray angle='0'/>"));
        ray.level = c.startLevel;
        if (c.on) {
            ray.SwitchOn(c.speed);
        } else {
            ray.SwitchOff(c.speed);
        }
        EXPECT_EQ(ray.on, c.on ? 1 : 0);
        EXPECT_FLOAT_EQ(ray.speed, c.keptSpeed);
        for (int frame = 0; frame < 10; ++frame) {
            ray.Update(0.1f);
        }
        EXPECT_NEAR(ray.level, c.level, 1e-5f);
    }
}

// --- Stones ----------------------------------------------------------------

TEST_F(AltarElementsTest, AStoneGlowsOnlyAboveLightHalf)
{
    // A light at or below 0.5 draws only the stone. At 1.0 a glow is added with alpha 76, and from
    // 2.17 up the glow alpha stays at 255.
    const struct {
        float light;
        int glowAlpha; // -1 for no glow
    } cases[] = {
        { 0.0f, -1 },
        { 0.5f, -1 },
        { 1.0f, 76 },
        { 2.17f, 255 },
        { 9.0f, 255 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.light);
        Menu::AltarStone stone = Stone(100, "");
        stone.light = c.light;
        TakeDraws();
        stone.Draw();
        stone.DrawSymbol();
        // Filtering on the "Stone" picture leaves out the symbol draw, so the count is one without
        // glow and two with it.
        const std::vector<FakeGfxRecord::Draw> drawn = DrawsWith(TakeDraws(), "Stone");
        ASSERT_EQ(drawn.size(), c.glowAlpha < 0 ? 1u : 2u);
        // The stone is drawn with normal blending at full alpha, and the glow is drawn additively
        // over it.
        EXPECT_EQ(drawn[0].destination, GfxBlendFactor::InvSrcAlpha);
        EXPECT_EQ(AlphaOf(drawn[0]), 255);
        if (c.glowAlpha >= 0) {
            EXPECT_EQ(drawn[1].destination, GfxBlendFactor::One);
            EXPECT_EQ(AlphaOf(drawn[1]), c.glowAlpha);
        }
        EXPECT_EQ(stone.hitRect, Rect(100, 200, 40, 40));
    }
    EXPECT_EQ(record.destination, GfxBlendFactor::InvSrcAlpha);
    // The stone and symbol draws leave the blend destination at InvSrcAlpha and the alpha stack at
    // depth one.
    EXPECT_EQ(g_renderDevice.GetAlphaStackDepth(), 1u);
}

TEST_F(AltarElementsTest, AFadingSymbolIsDrawnAtItsAlphaAndReportsTheEndOnce)
{
    Menu::AltarStone stone = Stone(100, "");
    stone.light = 0.0f;
    EXPECT_EQ(stone.symbolPosition, Point(10, 100));
    // FadeSymbol reports nothing while symbolFading is 0.
    EXPECT_FALSE(stone.FadeSymbol(1.0f)) << "not fading";
    stone.symbolFading = 1;
    EXPECT_FALSE(stone.FadeSymbol(1.0f));
    // Fading takes away 100 alpha per second: 255 - 100 * 1 = 155.
    EXPECT_FLOAT_EQ(stone.symbolAlpha, 155.0f);
    TakeDraws();
    stone.DrawSymbol();
    std::vector<FakeGfxRecord::Draw> drawn = DrawsWith(TakeDraws(), "Symbol");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NEAR(AlphaOf(drawn[0]), 155, 1);
    // Two more seconds would go below zero; alpha stops at 0 and the call returns true.
    EXPECT_TRUE(stone.FadeSymbol(2.0f));
    EXPECT_FLOAT_EQ(stone.symbolAlpha, 0.0f);
    EXPECT_FALSE(stone.FadeSymbol(1.0f)) << "only once";
    // With symbolVisible at 0, DrawSymbol records nothing.
    stone.symbolVisible = 0;
    stone.DrawSymbol();
    EXPECT_TRUE(TakeDraws().empty());
}

TEST_F(AltarElementsTest, MovingFromStoneToStoneLeavesTheFirstBeforeEnteringTheSecond)
{
    // Two stones side by side: A at 100..140, B at 140..180.
    Menu::AltarStone a = Stone(100, "soundName='StoneTrackA'");
    // Answers are 1 for entering, 2 for leaving, 3 for not over, and 4 for still over. Stones span
    // y 200 to 240, so y 220 is inside both.
    Menu::AltarStone b = Stone(140, "soundName='StoneTrackB'");
    // Each frame the stones are asked in list order; one that answers 1 or 4
    // takes the mouse from the ones after it.
    auto hover = [](std::vector<Menu::AltarStone*> stones, const Point& p) {
        std::vector<int> answers;
        bool taken = false;
        for (Menu::AltarStone* stone : stones) {
            const int answer = stone->Hover(p, taken);
            taken = taken || answer == Menu::StoneEntered || answer == Menu::StoneStillOver;
            answers.push_back(answer);
        }
        return answers;
    };
    EXPECT_EQ(hover({ &a, &b }, Point(120, 220)), (std::vector<int> { 1, 3 }));
    // Entering starts the stone's track fading in with loop set.
    EXPECT_EQ(TrackState("StoneTrackA"), Sound::kTrackFadingIn);
    EXPECT_TRUE(Sound::g_soundSystem.FindTrack("StoneTrackA")->loop);
    EXPECT_EQ(hover({ &a, &b }, Point(121, 220)), (std::vector<int> { 4, 3 }));
    // A clear corner of A is not A.
    EXPECT_EQ(hover({ &a, &b }, Point(160, 220)), (std::vector<int> { 2, 1 }));
    // Leaving A fades A's track out, and entering B fades B's in.
    EXPECT_EQ(TrackState("StoneTrackA"), Sound::kTrackFadingOut);
    EXPECT_EQ(TrackState("StoneTrackB"), Sound::kTrackFadingIn);
    // Back onto A, now asked first: B leaves with 2 after A has entered.
    EXPECT_EQ(hover({ &b, &a }, Point(120, 220)), (std::vector<int> { 2, 1 }));
    // Onto a stone earlier in the list: it enters and forces the one the
    // mouse left off with 3, its sound fading all the same.
    ResetTracks();
    a.hovered = 0;
    b.hovered = 1;
    Sound::g_soundSystem.FindTrack("StoneTrackB")->playing = true;
    EXPECT_EQ(hover({ &a, &b }, Point(120, 220)), (std::vector<int> { 1, 3 }));
    // B answers 3 because A took the mouse, yet its hovered flag is cleared and its track fades
    // out.
    EXPECT_EQ(b.hovered, 0);
    EXPECT_EQ(TrackState("StoneTrackA"), Sound::kTrackFadingIn);
    EXPECT_EQ(TrackState("StoneTrackB"), Sound::kTrackFadingOut);
    // The clear margin and the right edge are outside.
    EXPECT_EQ(hover({ &a }, Point(102, 220)), (std::vector<int> { 2 }));
    EXPECT_EQ(hover({ &a }, Point(140, 220)), (std::vector<int> { 3 }));
}

TEST_F(AltarElementsTest, AStoneWithoutAKnownTrackFadesNothing)
{
    Menu::AltarStone quiet = Stone(100, "");
    // With no soundName, entering and leaving work but nothing mentioning a track is logged.
    EXPECT_EQ(quiet.Hover(Point(120, 220), false), Menu::StoneEntered);
    EXPECT_EQ(quiet.Hover(Point(0, 0), false), Menu::StoneLeft);
    EXPECT_EQ(TakeLog().find("track"), std::string::npos);

    // An unknown track is named in the log once across three enter and leave rounds, and the other
    // tracks stay stopped.
    Menu::AltarStone unknown = Stone(100, "soundName='NoSuchTrack' Number='5'");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(unknown.Hover(Point(120, 220), false), Menu::StoneEntered);
        EXPECT_EQ(unknown.Hover(Point(0, 0), false), Menu::StoneLeft);
    }
    const std::string log = TakeLog();
    const size_t first = log.find("NoSuchTrack");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(log.find("NoSuchTrack", first + 1), std::string::npos) << "said once";
    EXPECT_EQ(TrackState("StoneTrackA"), Sound::kTrackStopped);
}

TEST_F(AltarElementsTest, StonesAreTheFirstStoneChildAndEveryElementAfterIt)
{
    Menu::AltarStones stones;
    // The three placeholder stones must be replaced by what is read, not added to.
    stones.stones.resize(3);
    // The leading Note is skipped. From the first Stone child on, every element counts, including
    // the one named Whatever.
    stones.Read(ParseElement("<Stone><Note/>"
                             "<Stone texture='#Stone' Number='4' text='Story4'><position x='1' y='2'/></Stone>"
                             "<Stone texture='#Stone' Number='0'/>"
                             "<Whatever texture='#Stone' Number='6' soundName='StoneTrackA'/></Stone>"));
    ASSERT_EQ(stones.stones.size(), 3u);
    EXPECT_EQ(stones.stones[0].number, 4);
    EXPECT_EQ(stones.stones[0].text, "Story4");
    // Position y 2 becomes 600 - 2 = 598.
    EXPECT_EQ(stones.stones[0].position, Point(1, 598));
    EXPECT_EQ(stones.stones[2].number, 6);
    EXPECT_EQ(stones.stones[2].sound, "StoneTrackA");
    // The two maps join list index and the Number attribute in both directions; Number 0 is kept
    // like any other.
    EXPECT_EQ(stones.numberOfIndex, (std::map<int, int> { { 0, 4 }, { 1, 0 }, { 2, 6 } }));
    EXPECT_EQ(stones.indexOfNumber, (std::map<int, int> { { 4, 0 }, { 0, 1 }, { 6, 2 } }));
    // A stone read without attributes starts lit at 1 with its symbol visible.
    EXPECT_FLOAT_EQ(stones.stones[1].light, 1.0f);
    EXPECT_EQ(stones.stones[1].symbolVisible, 1);
    // Reading an element with no children empties the list and both maps.
    stones.Read(ParseElement("<Stone/>"));
    EXPECT_TRUE(stones.stones.empty());
    EXPECT_TRUE(stones.indexOfNumber.empty());
}

// --- Crystal flashes -------------------------------------------------------

Menu::KeyTrack Track(std::initializer_list<Menu::KeyTrack::Key> keys)
{
    // Builds a track from keys given as three numbers each, here x, y and width, read against the
    // ribbon paths below; the colour is what every ribbon copies.
    Menu::KeyTrack track;
    track.keys = keys;
    track.color = Color(255, 220, 100, 255);
    return track;
}

TEST_F(AltarElementsTest, AFlashRunsOnToItsTargetInStepsOfAHundred)
{
    // After the last key at x 100, a point is added every 100 while it stays at or before the
    // target. Target 450 gives 200, 300 and 400, target 200 gives one, and 199 or 50 give none.
    const struct {
        float targetX;
        int extra;
    } cases[] = {
        { 450.0f, 3 }, // 350 away
        { 199.0f, 0 },
        { 200.0f, 1 },
        { 50.0f, 0 }, // behind the last key
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.targetX);
        const Menu::KeyTrack track = Track({ { 0, 100, 20 }, { 100, 200, 12 } });
        Menu::CrystalFlash flash(track, Point(static_cast<int>(c.targetX), 500), 3);
        // Two ribbons are made, started 0.5 s apart, each with a random speed in [0.6, 1).
        ASSERT_EQ(flash.ribbons.size(), 2u);
        EXPECT_FALSE(flash.finished);
        for (size_t b = 0; b < 2; ++b) {
            const Menu::FlashRibbon& ribbon = flash.ribbons[b];
            EXPECT_FLOAT_EQ(ribbon.delay, 0.5f * static_cast<float>(b));
            EXPECT_GE(ribbon.speed, 0.6f);
            EXPECT_LT(ribbon.speed, 1.0f);
            EXPECT_FLOAT_EQ(ribbon.sparkSize, 80.0f);
            EXPECT_EQ(ribbon.color, track.color);
            EXPECT_EQ(ribbon.ribbon.segments, 50);
            const auto& xs = ribbon.ribbon.pathX.keys();
            const auto& ys = ribbon.ribbon.pathY.keys();
            const auto& widths = ribbon.ribbon.pathWidth.keys();
            // Each path holds the two track keys, the extra points and the target.
            ASSERT_EQ(xs.size(), static_cast<size_t>(2 + c.extra + 1));
            EXPECT_FLOAT_EQ(widths[1].first, 12.0f);
            for (int i = 1; i <= c.extra; ++i) {
                const size_t k = static_cast<size_t>(1 + i);
                EXPECT_FLOAT_EQ(xs[k].first, 100.0f + 100.0f * static_cast<float>(i));
                // Extra points lie within -30 to +100 of this line from the last key's y of 200
                // towards 300 further, and have width 25; the target end has width 5.
                const float middle = 200.0f + 300.0f * static_cast<float>(i) / 3.0f;
                EXPECT_GE(ys[k].first, middle - 30.0f);
                EXPECT_LT(ys[k].first, middle + 100.0f);
                EXPECT_FLOAT_EQ(widths[k].first, 25.0f);
            }
            EXPECT_FLOAT_EQ(xs.back().first, c.targetX);
            EXPECT_FLOAT_EQ(ys.back().first, 500.0f);
            EXPECT_FLOAT_EQ(widths.back().first, 5.0f);
        }
    }
}

TEST_F(AltarElementsTest, BothRibbonsRunOutAndTheFlashIsFinished)
{
    Menu::CrystalFlash flash(Track({ { 0, 100, 20 }, { 100, 200, 12 } }), Point(300, 300), 0);
    // Fixing both speeds at 0.8 makes the timing exact: ribbon one ends at 1 / 0.8 = 1.25 s and
    // ribbon two at 0.5 + 1.25 = 1.75 s.
    flash.ribbons[0].speed = 0.8f;
    flash.ribbons[1].speed = 0.8f;
    float t = 0.0f;
    float firstGone = -1.0f;
    float sparkAtHalf = -1.0f;
    float sparkAtOne = -1.0f;
    // The 5-second cap stops the loop if the ribbons never run out.
    while (flash.HasRibbons() && t < 5.0f) {
        flash.Update(0.01f);
        t += 0.01f;
        if (flash.ribbons.size() == 1 && firstGone < 0.0f) {
            firstGone = t;
            EXPECT_TRUE(flash.finished) << "marked as the first ribbon ends";
        }
        if (!flash.ribbons.empty() && std::fabs(t - 0.7f) < 0.005f) {
            sparkAtHalf = flash.ribbons[0].sparkSize;
        }
        if (!flash.ribbons.empty() && std::fabs(t - 1.0f) < 0.005f) {
            sparkAtOne = flash.ribbons[0].sparkSize;
        }
    }
    EXPECT_FALSE(flash.HasRibbons());
    EXPECT_TRUE(flash.finished);
    EXPECT_NEAR(firstGone, 1.25f, 0.02f);
    EXPECT_NEAR(t, 1.75f, 0.02f) << "the second starts half a second later";
    // From progress 0.6 (0.75 s) the spark shrinks by 150 a second.
    EXPECT_FLOAT_EQ(sparkAtHalf, 80.0f);
    // Shrinking starts at 0.6 / 0.8 = 0.75 s, so at 1.0 s the spark is 80 - 150 * 0.25 = 42.5.
    EXPECT_NEAR(sparkAtOne, 80.0f - 150.0f * 0.25f, 2.0f);
}

TEST_F(AltarElementsTest, TheSecondPassLeavesTheRibbonsScrollAndRepeatSetAfterTheFirstDraw)
{
    Menu::CrystalFlash flash(Track({ { 0, 100, 20 }, { 100, 200, 12 } }), Point(300, 300), 2);
    flash.Update(0.1f);
    // One Update of 0.1 s sets scroll to -16 and repeat to 6 before any draw.
    EXPECT_FLOAT_EQ(flash.ribbons[0].ribbon.scroll, -16.0f);
    EXPECT_FLOAT_EQ(flash.ribbons[0].ribbon.repeat, 6.0f);
    TakeDraws();
    // The third constructor argument was 2, so Draw(1) is for another stone and records nothing,
    // while Draw(-1) draws whatever the number.
    flash.Draw(1);
    EXPECT_TRUE(TakeDraws().empty()) << "another stone's flash";
    flash.Draw(2);
    std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    std::vector<FakeGfxRecord::Draw> energy3 = DrawsWith(draws, "Energy3");
    std::vector<FakeGfxRecord::Draw> energy2 = DrawsWith(draws, "Energy2");
    ASSERT_EQ(energy3.size(), 2u);
    ASSERT_EQ(energy2.size(), 2u);
    // Each ribbon is drawn twice: first with Energy3 at its own repeat of 6, then additively with
    // Energy2 at a texture scale of 2. After that, every ribbon holds scroll 2 and repeat 1.5.
    EXPECT_FLOAT_EQ(energy3[0].textureMatrix[0], 6.0f) << "the ribbon's own repeat at first";
    EXPECT_FLOAT_EQ(energy2[0].textureMatrix[0], 2.0f);
    EXPECT_EQ(energy2[0].destination, GfxBlendFactor::One);
    for (const Menu::FlashRibbon& ribbon : flash.ribbons) {
        EXPECT_FLOAT_EQ(ribbon.ribbon.scroll, 2.0f);
        EXPECT_FLOAT_EQ(ribbon.ribbon.repeat, 1.5f);
    }
    // Two sparks, 25 to 48 wide at the start.
    const std::vector<FakeGfxRecord::Draw> balls = DrawsWith(draws, "flash_ball");
    ASSERT_EQ(balls.size(), 2u);
    for (const FakeGfxRecord::Draw& ball : balls) {
        const float size = BoxOf(ball).maxX - BoxOf(ball).minX;
        EXPECT_GE(size, 25.0f);
        EXPECT_LE(size, 48.0f);
    }
    EXPECT_EQ(record.destination, GfxBlendFactor::InvSrcAlpha);
    flash.Draw(-1);
    draws = TakeDraws();
    energy3 = DrawsWith(draws, "Energy3");
    ASSERT_EQ(energy3.size(), 2u);
    // The next draw's first pass uses the repeat of 1.5 left by the previous draw.
    EXPECT_FLOAT_EQ(energy3[0].textureMatrix[0], 1.5f) << "the next frame's first pass";
}

TEST_F(AltarElementsTest, ATrackWithoutKeysMakesNoFlash)
{
    // A track with no keys gives no ribbons and is finished at once; Update and Draw(-1) then
    // record nothing.
    Menu::CrystalFlash flash(Track({}), Point(300, 300), 0);
    EXPECT_FALSE(flash.HasRibbons());
    EXPECT_TRUE(flash.finished);
    flash.Update(0.1f);
    TakeDraws();
    flash.Draw(-1);
    EXPECT_TRUE(TakeDraws().empty());
}

// --- Water grass and trees -------------------------------------------------

TEST_F(AltarElementsTest, WaterGrassSwaysInTwentyFourBandsShadedByItsShade)
{
    std::vector<Menu::WaterGrass> grasses;
    // Only WaterGrass children are read; the Other child is skipped.
    Menu::ReadWaterGrasses(ParseElement("<WaterGrass>"
                                        "<WaterGrass tex='#Grass' amp1='2' amp2='1' timeScale='1' Shade='1'>"
                                        "<Position x='40' y='560'/></WaterGrass><Other/>"
                                        "<WaterGrass tex='#Grass' amp1='2' amp2='1' timeScale='1' Shade='0.5'/>"
                                        "</WaterGrass>"),
        grasses);
    ASSERT_EQ(grasses.size(), 2u);
    // Position y 560 is read as 39.
    EXPECT_EQ(grasses[0].position, Point(40, 39));
    EXPECT_GE(grasses[0].phase, 0.0f);
    EXPECT_LT(grasses[0].phase, 20.0f);
    for (Menu::WaterGrass& grass : grasses) {
        // Fixing every phase at 3 takes the random start in [0, 20) out of the drawn shapes.
        grass.phase = 3.0f;
    }
    TakeDraws();
    grasses[0].Draw();
    std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    // The blade is drawn as 24 quads. Each starts at the top corners (vertices 2 and 3) of the one
    // below, so the 96-point picture gives bands about 4 points high.
    ASSERT_EQ(draws.size(), 24u);
    for (const FakeGfxRecord::Draw& draw : draws) {
        for (const Platform::GfxVertex& v : draw.vertices) {
            ASSERT_EQ(v.color, 0xffffffffu) << "Shade 1 is unshaded";
        }
    }
    EXPECT_FLOAT_EQ(draws[0].world[12], 40.0f);
    EXPECT_FLOAT_EQ(draws[0].world[13], 39.0f);
    // The root stays put and the bands follow on from each other.
    EXPECT_FLOAT_EQ(draws[0].vertices[0].x, 0.0f);
    EXPECT_FLOAT_EQ(draws[0].vertices[1].x, 24.0f);
    for (size_t i = 1; i < draws.size(); ++i) {
        EXPECT_FLOAT_EQ(draws[i].vertices[0].x, draws[i - 1].vertices[2].x);
        EXPECT_FLOAT_EQ(draws[i].vertices[1].y, draws[i - 1].vertices[3].y);
    }
    // The three lowest bands sway only a little.
    const float lean = std::sin(1.5f) * 0.25f * std::sin(2.0f * std::sin(0.9f) + 2.1f) + 0.25f;
    EXPECT_NEAR(draws[0].vertices[2].x, lean, 0.1f);
    EXPECT_NEAR(draws[0].vertices[2].y, 4.0f, 0.75f);
    // Top texture coordinates are the picture's 96 by 24 size over 128 and 32.
    EXPECT_FLOAT_EQ(draws[23].vertices[3].v, 96.0f / 128.0f);
    EXPECT_FLOAT_EQ(draws[23].vertices[3].u, 24.0f / 32.0f);
    const float topWithoutFlash = draws[23].vertices[2].x;

    // Shade 0.5 must tint at least one vertex away from opaque white.
    grasses[1].Draw();
    draws = TakeDraws();
    bool shaded = false;
    for (const FakeGfxRecord::Draw& draw : draws) {
        shaded = shaded || draw.vertices[0].color != 0xffffffffu;
    }
    EXPECT_TRUE(shaded);

    // A flash leans the blade back: 3 points a band at its height.
    grasses[0].StartFlash();
    grasses[0].flash = 0.5f;
    grasses[0].Draw();
    draws = TakeDraws();
    EXPECT_NEAR(draws[23].vertices[2].x, topWithoutFlash - 3.0f * 24.0f, 1e-3f);
    // After 0.6 s the flash has run out: lit is 0 and flash is 0.
    grasses[0].Update(0.6f);
    EXPECT_EQ(grasses[0].lit, 0) << "the flash has run";
    EXPECT_FLOAT_EQ(grasses[0].flash, 0.0f);
}

TEST_F(AltarElementsTest, ATreeSwaysAboutItsCentre)
{
    std::vector<Menu::MenuTree> trees;
    // Both the Tree and the Palm children are read, but the Other child is not.
    Menu::ReadMenuTrees(ParseElement("<Tree><Other/><Tree texture='#Tree' amplitudeAngle='2' amplitudeX='1'"
                                     " amplitudeY='3' timeScale='1'><Position x='600' y='200'/>"
                                     "<CenterRotate x='20' y='5'/></Tree><Palm texture='#Tree'/></Tree>"),
        trees);
    ASSERT_EQ(trees.size(), 2u);
    Menu::MenuTree& tree = trees[0];
    tree.phase = 0.0f;
    // With timeScale 1, 0.2 s moves the phase from 0 to 1.0.
    tree.Update(0.2f);
    EXPECT_FLOAT_EQ(tree.phase, 1.0f);
    TakeDraws();
    tree.Draw();
    const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    // The sway adds amplitudeX * sin(3) to x, and amplitudeY * cos(2.4) = 3 * cos(2.4) to y.
    EXPECT_NEAR(draws[0].world[12], 600.0f + std::sin(3.0f), 1e-4f);
    EXPECT_NEAR(draws[0].world[13], 200.0f + 3.0f * std::cos(2.4f), 1e-4f);
    // The rotation in degrees read back from the world matrix is amplitudeAngle * sin(1) *
    // sin(6.2).
    const float degrees = 2.0f * std::sin(1.0f) * std::sin(6.2f);
    EXPECT_NEAR(std::atan2(draws[0].world[1], draws[0].world[0]) * 180.0f / kPi, degrees, 1e-3f);
    // The quad is offset by CenterRotate (20, 5), so it spans x -20 to 30 across the 50-point
    // width, with u reaching 50/64.
    EXPECT_FLOAT_EQ(BoxOf(draws[0]).minX, -20.0f);
    EXPECT_FLOAT_EQ(BoxOf(draws[0]).minY, -5.0f);
    EXPECT_FLOAT_EQ(BoxOf(draws[0]).maxX, 30.0f);
    EXPECT_FLOAT_EQ(BoxOf(draws[0]).maxU, 50.0f / 64.0f);
    EXPECT_EQ(AlphaOf(draws[0]), 255);
}

} // namespace
