#pragma once

// Surroundings for the tests of the shop's panels and the screensaver's
// widgets: the controls' recording device, pictures and texts, a player of
// the test's own whose game state is saved into a data folder of the test,
// and an opener that writes down what it was asked to show.

#include "engine/core/value_types.h"
#include "state/game_info.h"

#include "tests/gui/controls/controls_test_support.h"

#include <string>
#include <vector>

namespace screenstest {

class ShopFixture : public controlstest::ControlsDrawFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    PlayerInfo& Player() { return gameInfo.profiles.at(gameInfo.activePlayerName); }
    // How often the game state was saved since the test began: 0, 1, or 2
    // for two or more (the second save keeps a backup of the first).
    int Saves() const;
    // The test's working folder, ending with "/".
    const std::string& Folder() const { return m_folder; }
    // The draws of a picture since the last call to TakeDraws, in order.
    std::vector<FakeGfxRecord::Draw> DrawsOfPicture(const std::string& hashId);
    // The lower-left corners of the draws of that texture (a font's glyphs:
    // one draw per printed text) since the last call to TakeDraws, in order.
    std::vector<FPoint> CornersOf(Platform::GfxTexture texture) const;
    // The lower-left corner of a draw's quad on the screen.
    static FPoint Corner(const FakeGfxRecord::Draw& draw);
    static FPoint Size(const FakeGfxRecord::Draw& draw);
    void TakeDraws() { record.draws.clear(); }
    // A font of texttest::WriteBlockFont under that name (glyphs advance
    // 10, lines 16 high) on the device; its glyph texture.
    Platform::GfxTexture AddBlockFont(const std::string& name);

    std::vector<std::string> opened;
    bool openerWorks = true;

private:
    std::string m_folder;
    std::string m_activeBefore;
    std::string m_dataBefore;
    bool m_saveBefore = false;
};

} // namespace screenstest
