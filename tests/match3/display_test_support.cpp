/*
 * Sets up and tears down the shared display fixture. SetUp seeds the random source, installs a
 * fake device that writes into the fixture's record as the global render device, and routes widget
 * picture lookups through the program's resource manager. TearDown undoes this: it removes the
 * lookup, clears effects, bonus movers, resources, fonts and the bound texture, then releases the
 * device. LoadContent filters the fixed picture and font tables by a leave-out list before loading
 * them. The vertex helpers scan a draw for one coordinate's extreme, and TimeDisplayTest reads the
 * display effects into its prototypes after the base setup.
 */
#include "tests/match3/display_test_support.h"

#include "effects/game_effect.h"
#include "engine/core/math_utils.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"
#include "gui/layer_services.h"

#include <tinyxml2.h>

#include <algorithm>
#include <iterator>
#include <memory>

namespace displaytest {

void DisplayTest::SetUp()
{
    SeedRandom(1);
    // The fake device is given the fixture's record, so every draw and state change the tests
    // inspect lands there. If creation fails, ASSERT_TRUE returns from SetUp at once.
    ASSERT_TRUE(g_renderDevice.Create(std::make_unique<FakeGfxDevice>(record), 1));
    // Normal blending, as every frame of the game starts.
    g_renderDevice.SetBlendMode(0);
    // Widgets find their pictures as the program's layers do.
    GUI::SetLayerTextureLookup([](const std::string& id) { return Core::g_resourceManager.GetTexture(id); });
}

void DisplayTest::TearDown()
{
    // The lookup is removed before the resources are destroyed, and the device is released only
    // after its fonts and bound texture are dropped.
    GUI::SetLayerTextureLookup(nullptr);
    ClearFieldEffects();
    StoreBonusMoverList.clear();
    Core::g_resourceManager.DestroyAll();
    g_renderDevice.ClearFonts();
    g_renderDevice.SetTexture(0);
    g_renderDevice.Release();
}

void DisplayTest::LoadContent(const std::vector<std::string>& leftOut)
{
    // True when the name is absent from leftOut, so an empty list keeps every picture and both
    // fonts.
    auto wanted = [&leftOut](const std::string& name) {
        return std::find(leftOut.begin(), leftOut.end(), name) == leftOut.end();
    };
    std::vector<PictureSize> pictures;
    std::copy_if(std::begin(kPictures), std::end(kPictures), std::back_inserter(pictures),
        [&wanted](const PictureSize& picture) { return wanted(picture.id); });
    std::vector<std::string> fonts;
    // Only the counter and score fonts are ever offered; any other name in leftOut just filters
    // the pictures.
    for (const char* font : { kCounterFont, kScoreFont }) {
        if (wanted(font)) {
            fonts.push_back(font);
        }
    }
    texteffecttest::LoadFontsAndPictures({}, fonts, pictures);
    // Drops the log lines the loading wrote, so a test sees only its own.
    log.Take();
}

Platform::GfxTexture DisplayTest::FontHandle() const
{
    // Binding changes the device's state. Returns 0 when the counter font is not loaded, because
    // BindFont then gives null.
    return g_renderDevice.BindFont(kCounterFont) != nullptr ? g_renderDevice.GetLastBoundTexture() : 0;
}

namespace {

template <class Pick>
float Extreme(const FakeGfxRecord::Draw& draw, float Platform::GfxVertex::*field, Pick pick)
{
    // at(0) throws on a draw with no vertices. The first vertex seeds the fold, so no sentinel
    // value is needed.
    float value = draw.vertices.at(0).*field;
    for (const Platform::GfxVertex& v : draw.vertices) {
        value = pick(value, v.*field);
    }
    return value;
}

float Less(float a, float b) { return std::min(a, b); }
float More(float a, float b) { return std::max(a, b); }

} // namespace

// MinX and MinY take the smallest position, while MaxU and MaxV take the largest texture
// coordinate.
float DisplayTest::MinX(const FakeGfxRecord::Draw& draw) { return Extreme(draw, &Platform::GfxVertex::x, Less); }
float DisplayTest::MinY(const FakeGfxRecord::Draw& draw) { return Extreme(draw, &Platform::GfxVertex::y, Less); }
float DisplayTest::MaxU(const FakeGfxRecord::Draw& draw) { return Extreme(draw, &Platform::GfxVertex::u, More); }
float DisplayTest::MaxV(const FakeGfxRecord::Draw& draw) { return Extreme(draw, &Platform::GfxVertex::v, More); }

void TimeDisplayTest::SetUp()
{
    DisplayTest::SetUp();
    tinyxml2::XMLDocument document;
    // The base SetUp runs first so the device exists. A failed parse stops SetUp before
    // ReadEffects can see a null root.
    ASSERT_EQ(document.Parse(kDisplayEffects), tinyxml2::XML_SUCCESS);
    prototypes.ReadEffects(document.RootElement());
}

} // namespace displaytest
