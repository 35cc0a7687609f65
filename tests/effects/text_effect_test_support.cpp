/*
 * Sets up a recording fake drawing device, fonts of known widths and plain pictures of known sizes
 * in the program's resource manager, and helpers that pick recorded draws apart. SetUp creates the
 * device around `record`, and `m_draws` reads that same record. LoadContent must run after SetUp,
 * because it loads through the resource manager that TearDown later empties. A test calls
 * TakeDraws once before drawing to drop earlier draws, draws, then calls it again to get only that
 * frame's draws. It then filters them by device texture and measures vertex extremes with MinOf
 * and MaxOf.
 */
#include "tests/effects/text_effect_test_support.h"

#include "engine/render/image_loader.h"
#include "gui/text_table.h"
#include "tests/engine/render/texture_test_support.h"
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <iterator>

namespace texteffecttest {

void TextEffectTest::SetUp()
{
    // A fixed seed makes any random part of an effect draw the same on every run.
    SeedRandom(1);
    // Every draw the device makes lands in `record`, which the DrawTaker `m_draws` reads from.
    ASSERT_TRUE(g_renderDevice.Create(std::make_unique<FakeGfxDevice>(record), 1));
    // Normal blending, as every frame of the game starts.
    g_renderDevice.SetBlendMode(0);
    // There is no real sound system; the four sample names are registered with the recorder so
    // that `samples.TakePlayed()` can report their plays.
    Core::g_resourceManager.SetSoundSystem(nullptr);
    for (const char* name : { "LevelComplete", "Ready", "Go", "TimeUp" }) {
        samples.Add(name);
    }
    texts.AddString("Round", "Round");
}

void TextEffectTest::TearDown()
{
    // Field effects may hold textures from the resource manager, so they are cleared before
    // DestroyAll frees those textures.
    ClearFieldEffects();
    Core::g_resourceManager.DestroyAll();
    g_renderDevice.ClearFonts();
    // The bound texture is reset before the device is released.
    g_renderDevice.SetTexture(0);
    g_renderDevice.Release();
}

void LoadFontsAndPictures(const std::vector<std::string>& testFonts, const std::vector<std::string>& blockFonts,
                          const std::vector<PictureSize>& pictures)
{
    // Builds the resource XML in memory, one Fonts section and one Textures2D section, while
    // writing each named font and picture file to disk.
    std::string resources = "<Resources><Fonts>";
    for (const std::string& font : testFonts) {
        texttest::WriteTestFont(font);
        resources += "<font name=\"" + font + "\"/>";
    }
    for (const std::string& font : blockFonts) {
        texttest::WriteBlockFont(font);
        resources += "<font name=\"" + font + "\"/>";
    }
    resources += "</Fonts><Textures2D>";
    for (const PictureSize& picture : pictures) {
        // Each picture is written as "<id>.png" and registered under its id, which later lookups
        // reach as "#<id>".
        const std::string file = std::string(picture.id) + ".png";
        texturetest::WriteFilledPng(file, picture.width, picture.height, 255, 255, 255, 255);
        resources += std::string("<texture2D id=\"") + picture.id + "\" path=\"" + file + "\"/>";
    }
    resources += "</Textures2D></Resources>";
    WriteWholeFile("resources.xml", resources);
    Core::g_resourceManager.LoadResource("resources.xml");
    // Loading only reads the XML; the "Common" group must also be uploaded before the device has
    // textures to bind.
    Core::g_resourceManager.UploadResourceGroup("Common");
}

Platform::GfxTexture LoadedPictureHandle(const std::string& id)
{
    // A left-out picture is not in the manager, so the handle is 0 and no draw will match it.
    const RectangleTexture* picture = Core::g_resourceManager.GetTexture("#" + id);
    if (picture == nullptr) {
        return 0;
    }
    // Binding is the only way shown to learn the device handle, and it leaves this texture bound
    // on the device.
    picture->Bind();
    return g_renderDevice.GetLastBoundTexture();
}

std::vector<FakeGfxRecord::Draw> DrawsWithTexture(
    const std::vector<FakeGfxRecord::Draw>& draws, Platform::GfxTexture texture)
{
    std::vector<FakeGfxRecord::Draw> found;
    std::copy_if(draws.begin(), draws.end(), std::back_inserter(found),
        [texture](const FakeGfxRecord::Draw& draw) { return draw.texture == texture; });
    return found;
}

float MinOf(const FakeGfxRecord::Draw& draw, float Platform::GfxVertex::*field)
{
    // `at(0)` throws for a draw with no vertices rather than inventing a starting value; the loop
    // then rechecks vertex 0 harmlessly.
    float value = draw.vertices.at(0).*field;
    for (const Platform::GfxVertex& v : draw.vertices) {
        value = std::min(value, v.*field);
    }
    return value;
}

float MaxOf(const FakeGfxRecord::Draw& draw, float Platform::GfxVertex::*field)
{
    float value = draw.vertices.at(0).*field;
    for (const Platform::GfxVertex& v : draw.vertices) {
        value = std::max(value, v.*field);
    }
    return value;
}

std::vector<FakeGfxRecord::Draw> DrawTaker::Take()
{
    // Copies only the draws recorded after the last take, then marks all of them as taken.
    std::vector<FakeGfxRecord::Draw> draws(m_record.draws.begin() + static_cast<long>(m_taken), m_record.draws.end());
    m_taken = m_record.draws.size();
    return draws;
}

void TextEffectTest::LoadContent(const std::vector<std::string>& leftOut)
{
    // True for every name not in `leftOut`; an empty `leftOut` keeps everything.
    auto wanted = [&leftOut](const std::string& name) {
        return std::find(leftOut.begin(), leftOut.end(), name) == leftOut.end();
    };
    std::vector<std::string> fonts;
    std::copy_if(std::begin(kFonts), std::end(kFonts), std::back_inserter(fonts), wanted);
    std::vector<std::string> blockFonts;
    // The caption font is written as a block font, apart from the test fonts, and only when it is
    // not left out.
    if (wanted(kCaptionFont)) {
        blockFonts.push_back(kCaptionFont);
    }
    std::vector<PictureSize> pictures;
    std::copy_if(std::begin(kPictures), std::end(kPictures), std::back_inserter(pictures),
        [&wanted](const PictureSize& picture) { return wanted(picture.id); });
    LoadFontsAndPictures(fonts, blockFonts, pictures);
    // Drops the log lines made while loading, so a test sees only the lines its own effects
    // produce.
    log.Take();
}

Platform::GfxTexture TextEffectTest::PictureHandle(const std::string& id) const { return LoadedPictureHandle(id); }

Platform::GfxTexture TextEffectTest::FontHandle(const std::string& font) const
{
    // An unknown font binds nothing and gives 0.
    return g_renderDevice.BindFont(font) != nullptr ? g_renderDevice.GetLastBoundTexture() : 0;
}

std::vector<FakeGfxRecord::Draw> TextEffectTest::TakeDraws() { return m_draws.Take(); }

std::vector<FakeGfxRecord::Draw> TextEffectTest::WithTexture(
    const std::vector<FakeGfxRecord::Draw>& draws, Platform::GfxTexture texture)
{
    return DrawsWithTexture(draws, texture);
}

} // namespace texteffecttest
