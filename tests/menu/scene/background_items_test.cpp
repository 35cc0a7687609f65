// The background items made from "Item" elements: which kinds the factory
// builds, and how each kind moves and draws on the recording device.
#include "menu/scene/background_items.h"

#include "engine/render/render_device.h"
#include "engine/resources/frame_sequence.h"
#include "engine/resources/resource_manager.h"
#include "tests/menu/menu_test_support.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using menutest::AlphaOf;
using menutest::BoxOf;

// Fixture that builds background items through the factory from parsed XML. It reads the recorded
// draws, the log, the device state and picture handles from the menu draw fixture it inherits.
class BackgroundItemTest : public menutest::MenuDrawTest {
protected:
    // Hands the parsed element straight to the factory, so an unknown or missing type comes back
    // as a null pointer, as the type table below expects.
    std::unique_ptr<Menu::BackgroundItem> Make(const std::string& xml)
    {
        return Menu::CreateBackgroundItem(menutest::ParseElement(xml));
    }
    // Builds an item and narrows it to the expected derived type with dynamic_cast. On a mismatch
    // it records a failure naming the XML and returns null. On success ownership passes from the
    // base pointer to the derived one, so the object is owned exactly once.
    template <class Kind>
    std::unique_ptr<Kind> MakeKind(const std::string& xml)
    {
        std::unique_ptr<Menu::BackgroundItem> item = Make(xml);
        Kind* kind = dynamic_cast<Kind*>(item.get());
        EXPECT_NE(kind, nullptr) << xml;
        if (kind == nullptr) {
            return nullptr;
        }
        // The base pointer gives up ownership only after the cast has succeeded. Without this the
        // object would be deleted twice: once here at scope end and once by the returned pointer.
        item.release();
        return std::unique_ptr<Kind>(kind);
    }
};

// The type attribute is matched exactly. A different case, a trailing space, an empty value or a
// missing attribute all give no item.
TEST_F(BackgroundItemTest, TheTypeIsComparedExactly)
{
    const struct {
        const char* item;
        const std::type_info* kind;
    } cases[] = {
        { "<Item type='texture' texId='#Still'/>", &typeid(Menu::BackgroundTexture) },
        { "<Item type='alphaTexture' texId='#Still'/>", &typeid(Menu::BackgroundDynamicTexture) },
        { "<Item type='effect' effId='Glow'/>", &typeid(Menu::BackgroundEffect) },
        { "<Item type='flyEffect' effId='Glow'/>", &typeid(Menu::BackgroundFlyEffect) },
        { "<Item type='caustic' width='100' height='50' alpha='1' timeScale='1'/>", &typeid(Menu::BackgroundCaustic) },
        { "<Item type='grass' texId='#Blade'/>", &typeid(Menu::BackgroundGrass) },
        { "<Item type='fish' startY='100' endY='200'/>", &typeid(Menu::BackgroundFish) },
        { "<Item type='Texture' texId='#Still'/>", nullptr },
        { "<Item type='texture ' texId='#Still'/>", nullptr },
        { "<Item type='' texId='#Still'/>", nullptr },
        { "<Item texId='#Still'/>", nullptr },
    };
    for (const auto& c : cases) {
        const std::unique_ptr<Menu::BackgroundItem> item = Make(c.item);
        if (c.kind == nullptr) {
            EXPECT_EQ(item, nullptr) << c.item;
        } else {
            ASSERT_NE(item, nullptr) << c.item;
            const auto& made = *item;
            // typeid of the dereferenced object yields its dynamic type, so a subclass of the
            // expected kind would fail here; this is an exact match, not an is-a test.
            EXPECT_TRUE(typeid(made) == *c.kind) << c.item;
        }
    }
    // Unknown types must leave no log line mentioning Item, so a null result is the only sign of
    // them.
    EXPECT_EQ(TakeLog().find("Item"), std::string::npos) << "an unknown type is not logged";
}

TEST_F(BackgroundItemTest, AStillPictureStandsAtItsPlace)
{
    auto item = Make("<Item type='texture' texId='#Still' x='10' y='20'/>");
    // A whole second of update must not move a still picture.
    item->Update(1.0f);
    item->Draw();
    const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture, PictureHandle("Still"));
    // Indices 12 and 13 of the recorded world matrix carry the x and y placement taken from the
    // attributes.
    EXPECT_FLOAT_EQ(draws[0].world[12], 10.0f);
    EXPECT_FLOAT_EQ(draws[0].world[13], 20.0f);

    // A missing picture is logged by the lookup and draws nothing.
    auto missing = Make("<Item type='alphaTexture' texId='#Nowhere'/>");
    EXPECT_NE(TakeLog().find("Nowhere"), std::string::npos);
    missing->Draw();
    EXPECT_TRUE(TakeDraws().empty());
}

TEST_F(BackgroundItemTest, APulsingPictureIsAddedAtItsBrightness)
{
    // The expected brightness depends only on timeScale times elapsed time: scale 1 over 2 s and
    // scale 2 over 1 s expect the same value, and scale 0 stays at full brightness however long it
    // runs.
    const struct {
        const char* timeScale;
        float seconds;
        float brightness;
    } cases[] = {
        { "0", 7.0f, 1.0f }, // no time passes: full
        { "1", 0.0f, 1.0f },
        { "1", 2.0f, (std::cos(2.26f) * std::cos(1.46f) + 1.0f) * 0.5f },
        { "2", 1.0f, (std::cos(2.26f) * std::cos(1.46f) + 1.0f) * 0.5f },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.timeScale << " " << c.seconds);
        auto item = Make(std::string("<Item type='alphaTexture' texId='#Still' timeScale='") + c.timeScale + "'/>");
        for (int i = 0; i < 10; ++i) {
            // Ten small steps instead of one check that the phase accumulates across updates
            // rather than being reset by each call.
            item->Update(c.seconds / 10.0f);
        }
        item->Draw();
        const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
        ASSERT_EQ(draws.size(), 1u);
        // A tolerance of 1 allows for the brightness being rounded to a byte of alpha.
        EXPECT_NEAR(AlphaOf(draws[0]), 255.0f * c.brightness, 1.0f);
        // The draw itself is additive, with a destination factor of One. Afterwards the device
        // must be back at InvSrcAlpha, and the alpha stack must be back at a depth of 1, so every
        // push was popped.
        EXPECT_EQ(draws[0].destination, Platform::GfxBlendFactor::One) << "added to the screen";
        EXPECT_EQ(record.destination, Platform::GfxBlendFactor::InvSrcAlpha) << "normal blending after";
        EXPECT_EQ(g_renderDevice.GetAlphaStackDepth(), 1u);
    }
}

// Each frame the out-of-range x is pulled into 500..900 while y stays at or below -300. An x
// already in range lets y come back into -100..300, so only one side is corrected per update.
TEST_F(BackgroundItemTest, AFlyingEffectComesBackFromOneSideAFrame)
{
    // x out of range: that side is corrected and y is left below the screen.
    auto outside = MakeKind<Menu::BackgroundFlyEffect>("<Item type='flyEffect' effId='Glow' x='1500' y='-500'/>");
    // x in range: y is brought back.
    auto inside = MakeKind<Menu::BackgroundFlyEffect>("<Item type='flyEffect' effId='Glow' x='400' y='-500'/>");
    for (int frame = 0; frame < 50; ++frame) {
        outside->Update(0.1f);
        inside->Update(0.1f);
        EXPECT_GE(outside->effect.posX, 500.0f);
        EXPECT_LE(outside->effect.posX, 900.0f);
        EXPECT_LE(outside->effect.posY, -300.0f);
        // The drawn y is the truncated flyY, so the effect sits on whole numbers while flyY keeps
        // its fraction between frames.
        EXPECT_EQ(outside->effect.posY, std::trunc(outside->flyY));
        EXPECT_GE(inside->effect.posY, -100.0f);
        EXPECT_LE(inside->effect.posY, 300.0f);
    }
    // A standing effect takes its name and position straight from the attributes and has nothing
    // to move.
    auto standing = MakeKind<Menu::BackgroundEffect>("<Item type='effect' effId='Glow' x='30' y='40'/>");
    EXPECT_EQ(standing->effect.name, "Glow");
    EXPECT_EQ(standing->effect.posX, 30.0f);
    EXPECT_EQ(standing->effect.posY, 40.0f);
}

// The two items differ only in height, so any difference in texture coordinates between them would
// show that height leaks into the pattern scale.
TEST_F(BackgroundItemTest, ACausticsPatternScalesWithItsWidthOnly)
{
    std::vector<FakeGfxRecord::Draw> drawn[2];
    const char* items[2] = {
        "<Item type='caustic' x='50' y='100' width='300' height='100' alpha='1.5' timeScale='0'/>",
        "<Item type='caustic' x='50' y='100' width='300' height='200' alpha='1.5' timeScale='0'/>",
    };
    for (int k = 0; k < 2; ++k) {
        auto caustic = MakeKind<Menu::BackgroundCaustic>(items[k]);
        // Pass 1 at phase 3: u 0.7 + 0.9 and v 3.5 - 6 lose their whole turns.
        caustic->phase = 3.0f;
        caustic->Draw();
        drawn[k] = TakeDraws();
        // Three passes of the pattern, each a separate draw.
        ASSERT_EQ(drawn[k].size(), 3u);
        EXPECT_NEAR(BoxOf(drawn[k][0]).minU, 0.6f, 1e-5f);
        // Both spans come from the width: U spans 300 / 192 = 1.5625 and V spans 300 / 128 =
        // 2.34375.
        EXPECT_NEAR(BoxOf(drawn[k][0]).maxU, 0.6f + 300.0f / (3.0f * 64.0f), 1e-5f);
        EXPECT_NEAR(BoxOf(drawn[k][0]).minV, -0.5f, 1e-5f);
        EXPECT_NEAR(BoxOf(drawn[k][0]).maxV, -0.5f + 300.0f / (2.0f * 64.0f), 1e-5f);
        for (const FakeGfxRecord::Draw& draw : drawn[k]) {
            EXPECT_EQ(draw.texture, PictureHandle("BoxListCaustic"));
            EXPECT_EQ(draw.destination, Platform::GfxBlendFactor::One);
            // 1.5 x 255 = 382: only its low byte is the alpha.
            EXPECT_EQ(draw.vertices[0].color, 0x7e464664u);
            EXPECT_FLOAT_EQ(BoxOf(draw).minY, 100.0f);
            // Only the geometry follows the height: 100 + 100 = 200 for the short item and 100 +
            // 200 = 300 for the tall one.
            EXPECT_FLOAT_EQ(BoxOf(draw).maxY, k == 0 ? 200.0f : 300.0f);
        }
        // After drawing, the device is left with linear filtering, wrapped addressing, normal
        // blending and a white current colour for whatever draws next.
        EXPECT_EQ(record.filter, Platform::GfxFilter::Linear);
        EXPECT_EQ(record.address, Platform::GfxAddress::Wrap);
        EXPECT_EQ(record.destination, Platform::GfxBlendFactor::InvSrcAlpha);
        EXPECT_EQ(g_renderDevice.GetCurrentColor(), 0xffffffffu);
    }
    // Pass by pass, the short and tall items must use identical texture coordinates.
    for (size_t i = 0; i < 3; ++i) {
        const menutest::DrawBox short_ = BoxOf(drawn[0][i]);
        const menutest::DrawBox tall = BoxOf(drawn[1][i]);
        EXPECT_FLOAT_EQ(short_.minU, tall.minU);
        EXPECT_FLOAT_EQ(short_.maxU, tall.maxU);
        EXPECT_FLOAT_EQ(short_.minV, tall.minV);
        EXPECT_FLOAT_EQ(short_.maxV, tall.maxV);
    }
}

TEST_F(BackgroundItemTest, GrassSwaysIn24BandsShadedByTheLowByteOfItsGrey)
{
    auto grass = MakeKind<Menu::BackgroundGrass>(
        "<Item type='grass' texId='#Blade' x='100' y='50' flip='true' scale='0.5' timeScale='1' amp1='2' amp2='1' "
        "Shade='1.5'/>");
    // The flip attribute is read as a boolean.
    EXPECT_TRUE(grass->flip);
    grass->Update(0.3f);
    grass->Draw();
    const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    // One draw per band: the 48 picture rows split into bands of 2 give 24.
    ASSERT_EQ(draws.size(), 24u);
    bool allWhite = true;
    for (size_t i = 0; i < draws.size(); ++i) {
        SCOPED_TRACE(i);
        const FakeGfxRecord::Draw& draw = draws[i];
        EXPECT_EQ(draw.texture, PictureHandle("Blade"));
        // The picture's 48 rows in bands of 2 of the 64-row texture; its 20
        // columns of 32.
        EXPECT_NEAR(BoxOf(draw).minV, 2.0f * i / 64.0f, 1e-6f);
        EXPECT_NEAR(BoxOf(draw).maxV, 2.0f * (i + 1) / 64.0f, 1e-6f);
        EXPECT_FLOAT_EQ(BoxOf(draw).maxU, 20.0f / 32.0f);
        // Mirrored and halved.
        EXPECT_FLOAT_EQ(draw.world[0], -0.5f);
        EXPECT_FLOAT_EQ(draw.world[5], 0.5f);
        // Corners lower-left, lower-right, upper-left, upper-right: the left
        // ones take the grey of the band's lower edge, the right ones that of
        // its upper edge.
        ASSERT_EQ(draw.vertices.size(), 4u);
        EXPECT_EQ(draw.vertices[0].color, draw.vertices[2].color);
        EXPECT_EQ(draw.vertices[1].color, draw.vertices[3].color);
        for (const Platform::GfxVertex& v : draw.vertices) {
            // The grey is read from the low byte and must repeat in red, green and blue under full
            // alpha.
            const uint32_t grey = v.color & 0xff;
            EXPECT_EQ(v.color, 0xff000000u | grey << 16 | grey << 8 | grey);
            // Records whether any corner came out darker than white, which only happens if the
            // shade wraps instead of clamping.
            allWhite = allWhite && grey == 255;
        }
    }
    // The root's lower edge: 1.5 x 255 = 382, low byte 126 (clamping would
    // leave every grey white).
    EXPECT_EQ(draws[0].vertices[0].color & 0xff, 126u);
    EXPECT_FALSE(allWhite);
    // The grass leaves clamped addressing behind and pops every world matrix it pushed.
    EXPECT_EQ(record.address, Platform::GfxAddress::Clamp);
    EXPECT_EQ(g_renderDevice.GetMatrixStackDepth(RenderDevice::World), 0u);
}

// Fixture for fish items, all built with a height band of 200 to 300.
class BackgroundFishTest : public BackgroundItemTest {
protected:
    std::unique_ptr<Menu::BackgroundFish> MakeFish()
    {
        return MakeKind<Menu::BackgroundFish>("<Item type='fish' startY='200' endY='300'/>");
    }
    // Maps a frame sequence back to the digit of the fish resource it came from by comparing
    // pointers with the resources named fish0 to fish5. It returns -1 when none matches.
    int DigitOf(const FrameSequence* frames)
    {
        for (int digit = 0; digit < 6; ++digit) {
            if (frames == Core::g_resourceManager.FindResource(Core::g_resourceManager.GetFrameSequences(),
                              "fish" + std::to_string(digit))) {
                return digit;
            }
        }
        return -1;
    }
};

// Sixty random fishes check the ranges every fish must satisfy: seven keys (six segments), a start
// segment below 5, a size in [0.4, 0.8), a base y in [200, 300), and only the first four
// animations.
TEST_F(BackgroundFishTest, PathsHaveSixSegmentsAndTheFirstFourAnimations)
{
    std::set<int> digits;
    for (int i = 0; i < 60; ++i) {
        auto fish = MakeFish();
        EXPECT_EQ(fish->track.getKeyCount(), 7);
        EXPECT_LT(fish->segment, 5) << "the first path starts in its first five segments";
        EXPECT_GE(fish->size, 0.4f);
        EXPECT_LT(fish->size, 0.8f);
        EXPECT_GE(fish->baseY, 200.0f);
        EXPECT_LT(fish->baseY, 300.0f);
        digits.insert(DigitOf(fish->frames));
    }
    EXPECT_EQ(digits, (std::set<int> { 0, 1, 2, 3 }));

    const struct {
        int segment;
        int after;
    } cases[] = { { 4, 5 }, { 5, 0 } };
    for (const auto& c : cases) {
        auto fish = MakeFish();
        fish->segment = c.segment;
        // A t just past 1 forces the segment to advance on the next update. From segment 4 it goes
        // to 5, and from 5 it wraps to 0.
        fish->t = 1.01f;
        // An update of zero time still carries the fish over the segment boundary.
        fish->Update(0.0f);
        EXPECT_EQ(fish->segment, c.after) << c.segment;
    }
}

// Sizes of 0.5 and below blow no bubble, including exactly 0.5. A second update adds no further
// effect, so one bubble effect is kept per fish.
TEST_F(BackgroundFishTest, OnlyFishesAboveHalfSizeBlowBubbles)
{
    for (const float size : { 0.4f, 0.5f, 0.51f, 0.79f }) {
        auto fish = MakeFish();
        fish->size = size;
        fish->Update(0.02f);
        EXPECT_EQ(fish->effects.GetCount(), size > 0.5f ? 1u : 0u) << size;
        fish->Update(0.02f);
        EXPECT_EQ(fish->effects.GetCount(), size > 0.5f ? 1u : 0u) << size;
    }
}

// A framePhase below 0.5 selects frame 0, and 0.5 and above selects frame 1.
TEST_F(BackgroundFishTest, TheFishIsFoggedAtTheDepthOfItsSizeInTheFrameOfItsPhase)
{
    const struct {
        float phase;
        int frame;
    } cases[] = { { 0.0f, 0 }, { 0.49f, 0 }, { 0.5f, 1 }, { 1.0f, 1 } };
    for (const auto& c : cases) {
        auto fish = MakeFish();
        // One zero-time update places the fish before it is drawn.
        fish->Update(0.0f);
        fish->framePhase = c.phase;
        fish->Draw();
        const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].texture, FishFrameHandle(DigitOf(fish->frames), c.frame)) << c.phase;
        // Fog is on for the fish's draw and switched off again afterwards.
        EXPECT_TRUE(draws[0].fog);
        EXPECT_FALSE(record.fog);
        for (const Platform::GfxVertex& v : draws[0].vertices) {
            // Depth is 100 - 200 × size; a size of 0.5, for example, draws at depth 0.
            EXPECT_FLOAT_EQ(v.z, 100.0f - 200.0f * fish->size);
        }
        // The colour stack is left empty, so any colour pushed for the fish was popped.
        EXPECT_EQ(g_renderDevice.GetColorStackDepth(), 0u);
    }

    // Without its animation it draws nothing.
    auto fish = MakeFish();
    // Removing the frames must make Draw return without drawing.
    fish->frames = nullptr;
    fish->Draw();
    EXPECT_TRUE(TakeDraws().empty());
}

} // namespace
