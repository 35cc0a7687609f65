/*
 * Sets up and later restores the global state that a shop or screensaver test touches: a fresh
 * profile made active, a data folder under the current directory with saving switched on, and an
 * opener stub that records each target and answers with openerWorks. SetUp keeps the previous
 * value of each global it changes, so TearDown can put them back in roughly reverse order before
 * the base fixture tears down. The other helpers read the fake device's draw record, picking draws
 * by texture and reducing a draw's vertices to a screen corner or a size.
 */
#include "tests/screens/screens_test_support.h"

#include "effects/game_effect.h"
#include "engine/render/font.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/system/paths.h"
#include "gui/message_manager.h"
#include "screens/shop/shop_services.h"
#include "tests/engine/render/text_test_support.h"

#include <algorithm>
#include <filesystem>
#include <limits>

namespace screenstest {

namespace {
const char kShopPlayer[] = "ShopTester";
}

void ShopFixture::SetUp()
{
    ControlsDrawFixture::SetUp();
    m_folder = std::filesystem::current_path().string() + "/";
    m_activeBefore = gameInfo.activePlayerName;
    // Erasing first drops a profile left under this name by an earlier test, because emplace keeps
    // an existing entry instead of replacing it.
    gameInfo.profiles.erase(kShopPlayer);
    gameInfo.profiles.emplace(kShopPlayer, PlayerInfo(kShopPlayer));
    gameInfo.activePlayerName = kShopPlayer;
    gameInfo.ResetPlayerLookup();
    m_dataBefore = PathUtils::GetDataFolder();
    // The folder has to exist before the game writes saves into it.
    std::filesystem::create_directories(m_folder + "data");
    PathUtils::SetDataFolder(m_folder + "data/");
    m_saveBefore = gameInfo.saveEnabled;
    gameInfo.saveEnabled = true;
    // The stub captures this, so TearDown must clear the opener before the fixture is destroyed.
    Shop::SetOpener([this](const std::string& target) {
        opened.push_back(target);
        return openerWorks;
    });
    Core::MessageManager.Clear();
}

void ShopFixture::TearDown()
{
    StoreBonusMoverList.clear();
    Core::MessageManager.Clear();
    Shop::SetOpener(nullptr);
    gameInfo.saveEnabled = m_saveBefore;
    PathUtils::SetDataFolder(m_dataBefore);
    gameInfo.profiles.erase(kShopPlayer);
    gameInfo.activePlayerName = m_activeBefore;
    gameInfo.ResetPlayerLookup();
    ControlsDrawFixture::TearDown();
}

int ShopFixture::Saves() const
{
    // No file gives 0, the file alone gives 1, and the file together with its ".bak" gives 2.
    const std::string file = m_folder + "data/GameInfo.xml";
    if (!std::filesystem::exists(file)) {
        return 0;
    }
    return std::filesystem::exists(file + ".bak") ? 2 : 1;
}

std::vector<FakeGfxRecord::Draw> ShopFixture::DrawsOfPicture(const std::string& hashId)
{
    std::vector<FakeGfxRecord::Draw> found;
    const RectangleTexture* picture = pictures.Get(hashId);
    // A picture that was never added yields an empty list instead of failing the test.
    if (picture == nullptr) {
        return found;
    }
    const Platform::GfxTexture handle = Handle(*picture);
    for (const auto& draw : record.draws) {
        if (draw.texture == handle) {
            found.push_back(draw);
        }
    }
    return found;
}

Platform::GfxTexture ShopFixture::AddBlockFont(const std::string& name)
{
    texttest::WriteBlockFont(name);
    Font font(name, false, 1.0f);
    EXPECT_TRUE(g_renderDevice.AddFont(font)) << name;
    // Returns 0 when the font ended up without a texture.
    return font.GetTexture() != nullptr ? Handle(*font.GetTexture()) : 0;
}

std::vector<FPoint> ShopFixture::CornersOf(Platform::GfxTexture texture) const
{
    std::vector<FPoint> corners;
    for (const auto& draw : record.draws) {
        if (draw.texture == texture) {
            corners.push_back(Corner(draw));
        }
    }
    return corners;
}

FPoint ShopFixture::Corner(const FakeGfxRecord::Draw& draw)
{
    float x = std::numeric_limits<float>::max();
    float y = std::numeric_limits<float>::max();
    for (const auto& v : draw.vertices) {
        x = std::min(x, draw.world[0] * v.x + draw.world[4] * v.y + draw.world[12]);
        y = std::min(y, draw.world[1] * v.x + draw.world[5] * v.y + draw.world[13]);
    }
    return FPoint(x, y);
}

// Measures the untransformed vertices, so a scale in the world matrix is not applied; vertices
// from 0 to 169 give a width of 169.
FPoint ShopFixture::Size(const FakeGfxRecord::Draw& draw)
{
    float minX = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest();
    float minY = minX;
    float maxY = maxX;
    for (const auto& v : draw.vertices) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    return FPoint(maxX - minX, maxY - minY);
}

} // namespace screenstest
