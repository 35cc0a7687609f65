// The screensaver rows of "gameInfo" called from a script, over recording
// links and desktop settings.
#include "state/game_info.h"
#include "tests/gui/script/lua_test_support.h"
#include "tests/state/screensaver_fakes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The program's game state with one player, "Ann", at stage 1 with only the
// first background enabled; put back as it was after each test.
class ScreensaverBindingsTest : public luatest::LuaTest {
protected:
    // Saves the profiles, active player and screensaver options, and then puts in the single
    // player Ann. gameInfo is pointed at this fixture's recording links and settings, so every
    // screensaver call in the test lands in them.
    void SetUp() override
    {
        LuaTest::SetUp();
        m_profiles = gameInfo.profiles;
        m_activePlayer = gameInfo.activePlayerName;
        m_ssOptions = gameInfo.ssOptions;
        gameInfo.profiles.clear();
        gameInfo.profiles.emplace("Ann", PlayerInfo("Ann"));
        gameInfo.profiles.at("Ann").stage = 1;
        gameInfo.activePlayerName = "Ann";
        gameInfo.ResetPlayerLookup();
        gameInfo.ssOptions = ScreensaverOptions();
        gameInfo.screensaverLinks = &links;
        gameInfo.screensaverSettings = &settings;
    }

    // gameInfo keeps plain pointers to the fixture's recorders, which are destroyed together with
    // the fixture, so these are cleared first. The saved state is then put back, and the
    // background index is set to -1.
    void TearDown() override
    {
        gameInfo.screensaverLinks = nullptr;
        gameInfo.screensaverSettings = nullptr;
        gameInfo.profiles = m_profiles;
        gameInfo.activePlayerName = m_activePlayer;
        gameInfo.ssOptions = m_ssOptions;
        gameInfo.ssBackgroundIndex = -1;
        gameInfo.ResetPlayerLookup();
        LuaTest::TearDown();
    }

    // links writes each screensaver action to its journal, and settings writes each
    // desktop-settings call to calls.
    state_test::RecordingScreensaverLinks links;
    state_test::RecordingScreensaverSettings settings;

private:
    std::map<std::string, PlayerInfo> m_profiles;
    std::string m_activePlayer;
    ScreensaverOptions m_ssOptions;
};

TEST_F(ScreensaverBindingsTest, ScriptsRunTheScreensaverThroughGameInfo)
{
    // Registers widget Background on layer StageLayer_1, which is the target of the SoundOn
    // message in the journal below.
    links.AddWidget("StageLayer_1", "Background");
    // The volume 12 must come out the same after the round trip through the buffer and the layer.
    gameInfo.ssOptions.musicVolume = 12;
    Script::DoString(R"(
        gameInfo:CopySSOptionsToBuff()
        gameInfo:SetSSOptionsToLayer()
        gameInfo:ReadSSOptionsFromLayer()
        gameInfo:CopySSOptionsFromBuff()
        local first = gameInfo:RunFirstScreensaverBG()
        firstMessage = first:getPublisher() .. " " .. first:getData()
        gameInfo:UploadScreensaverBG()
        nextMessage = gameInfo:RunNextScreensaverBG():getData()
        gameInfo:ReleaseLastSS()
        gameInfo:ResetRain()
        gameInfo:EnableScreensaver()
        gameInfo:DisableScreensaver()
        gameInfo:UpdateInstallSSInfo()
    )");
    EXPECT_EQ(LuaErrorLines(), 0);
    EXPECT_EQ(Global("firstMessage"), "RunNextBackground StageLayer_1");
    EXPECT_EQ(Global("nextMessage"), "StageLayer_1");
    EXPECT_EQ(gameInfo.ssOptions.musicVolume, 12);
    // Both the first and the next background start with a rain step and a RunNextBackground
    // message for StageLayer_1; only the first also sends SoundOn to the registered widget.
    EXPECT_EQ(links.journal,
        (Lines { "rain 1", "put RunNextBackground StageLayer_1", "send StageLayer_1/Background SoundOn 1 0",
            "upload StageLayer_1", "bolts 0 100", "rain 1", "put RunNextBackground StageLayer_1",
            "release StageLayer_1", "reset lightning" }));
    // Enabling found no launcher; disabling and the update then remove it.
    EXPECT_EQ(settings.calls, (Lines { "command ", "active 0", "command ", "active 0" }));
}

} // namespace
