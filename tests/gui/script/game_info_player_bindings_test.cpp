/*
 * Checks that Lua scripts can drive the global gameInfo through its bound methods: player
 * profiles, the hi-score table, the active record and the options. SetUp copies every gameInfo
 * field these tests touch, then clears the lists and the default player; TearDown writes the
 * copies back. Each test therefore starts with no players and leaves the program's state as it
 * found it. Scripts run as one chunk through Run, and results are read back as text with Global or
 * True. Lua errors are counted through LuaErrorLines and the log, which lets a test tell an error
 * the script caught from one that stopped the chunk.
 */
#include "engine/core/math_utils.h"
#include "state/game_info.h"
#include "tests/gui/script/lua_test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The program's game state, put back as it was after each test.
class GameInfoPlayerBindingsTest : public luatest::LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        m_profiles = gameInfo.profiles;
        m_activePlayer = gameInfo.activePlayerName;
        m_defaultPlayer = std::make_unique<PlayerInfo>(gameInfo.defaultPlayer);
        m_hiScores = gameInfo.hiScores;
        m_ssOptions = gameInfo.ssOptions;
        m_stages = gameInfo.stages;
        m_boxes = gameInfo.bonusBoxes;
        // Eight flags in a fixed order; TearDown's pointer array writes each one back by position,
        // so a field added here must be added there in the same place.
        m_flags = { gameInfo.fullscreen, gameInfo.customCursor, gameInfo.showNewChestBage, gameInfo.gameFlag,
            gameInfo.tafFlag, gameInfo.isScreensaver, gameInfo.previewSSMode, gameInfo.previewSSFromMain };
        m_numbers = { gameInfo.musicVolume, gameInfo.soundVolume, gameInfo.environmentVolume,
            gameInfo.numberISplash };
        m_setTextVariable = gameInfo.setTextVariable;
        // The text-variable hook is removed for the test, so script calls cannot reach whatever
        // the program had plugged in; TearDown restores it.
        gameInfo.setTextVariable = nullptr;
        gameInfo.profiles.clear();
        gameInfo.activePlayerName.clear();
        gameInfo.hiScores.clear();
        gameInfo.stages.clear();
        gameInfo.bonusBoxes.clear();
        // Called after the profiles and active name change, so the game state does not keep a
        // lookup built for the old players; TearDown calls it again after restoring them.
        gameInfo.ResetPlayerLookup();
        // An unnamed default record, which the active-record test reads and writes while no
        // profiles exist.
        gameInfo.defaultPlayer = PlayerInfo(std::string());
        // A fixed seed makes any random draws by the game state repeat from run to run.
        SeedRandom(5);
    }

    void TearDown() override
    {
        gameInfo.profiles = m_profiles;
        gameInfo.activePlayerName = m_activePlayer;
        gameInfo.defaultPlayer = *m_defaultPlayer;
        gameInfo.hiScores = m_hiScores;
        gameInfo.ssOptions = m_ssOptions;
        gameInfo.stages = m_stages;
        gameInfo.bonusBoxes = m_boxes;
        bool* const flags[] = { &gameInfo.fullscreen, &gameInfo.customCursor, &gameInfo.showNewChestBage,
            &gameInfo.gameFlag, &gameInfo.tafFlag, &gameInfo.isScreensaver, &gameInfo.previewSSMode,
            &gameInfo.previewSSFromMain };
        // Same positions as the list built in SetUp.
        for (size_t i = 0; i < m_flags.size(); ++i) {
            *flags[i] = m_flags[i];
        }
        int* const numbers[] = { &gameInfo.musicVolume, &gameInfo.soundVolume, &gameInfo.environmentVolume,
            &gameInfo.numberISplash };
        for (size_t i = 0; i < m_numbers.size(); ++i) {
            *numbers[i] = m_numbers[i];
        }
        gameInfo.setTextVariable = m_setTextVariable;
        gameInfo.ResetPlayerLookup();
        LuaTest::TearDown();
    }

    void Run(const std::string& code) { Script::DoString(code); }
    // Lua booleans read back as the text true or false.
    bool True(const char* name) { return Global(name) == "true"; }

private:
    std::map<std::string, PlayerInfo> m_profiles;
    std::string m_activePlayer;
    std::unique_ptr<PlayerInfo> m_defaultPlayer;
    std::vector<HiScoresElem> m_hiScores;
    ScreensaverOptions m_ssOptions;
    std::vector<LevelStage> m_stages;
    std::vector<LevelStage> m_boxes;
    std::vector<bool> m_flags;
    std::vector<int> m_numbers;
    // A plain function pointer, so nullptr stands for no hook.
    void (*m_setTextVariable)(const std::string&, const std::string&) = nullptr;
};

TEST_F(GameInfoPlayerBindingsTest, ScriptsManageProfilesAndTheHiScoreTable)
{
    // One chunk: the second AddNewPlayer of Ann is refused, the last player added becomes active,
    // and getPlayerName takes an index in key order, giving an empty string past either end.
    Run(R"(
        noneAtFirst = gameInfo:NoPlayers()
        addedAnn = gameInfo:AddNewPlayer('Ann')
        addedBo = gameInfo:AddNewPlayer('Bo')
        addedAnnAgain = gameInfo:AddNewPlayer('Ann')
        count = gameInfo:getNumberOfPlayers()
        annExists = gameInfo:isPlayerExist('Ann')
        active = gameInfo:getName()
        gameType = gameInfo:GetCurrentGameType()
        gameInfo:SetCurrentGameType('Map')
        gameInfo:setName('Cy')
        firstName = gameInfo:getPlayerName(0)
        secondName = gameInfo:getPlayerName(1)
        pastTheEnd = gameInfo:getPlayerName(2)
        beforeTheStart = gameInfo:getPlayerName(-1)
        gameInfo:setScore(450)
        gameInfo:setUID()
        gameInfo:WriteResultToHiScores()
        gameInfo:setActivePlayer('Ann')
        gameInfo:NewSSOptions()
        gameInfo:DeletePlayer('Ann')
        countAfterDelete = gameInfo:getNumberOfPlayers()
    )");
    EXPECT_EQ(LuaErrorLines(), 0);
    EXPECT_TRUE(True("noneAtFirst"));
    EXPECT_TRUE(True("addedAnn"));
    EXPECT_TRUE(True("addedBo"));
    EXPECT_EQ(Global("addedAnnAgain"), "false");
    EXPECT_EQ(Global("count"), "2");
    EXPECT_TRUE(True("annExists"));
    EXPECT_EQ(Global("active"), "Bo");
    EXPECT_EQ(Global("gameType"), "NewGame");
    EXPECT_EQ(Global("firstName"), "Ann");
    // setName changed the name shown for the active profile to Cy, yet the profile stays under the
    // key Bo and the hi-score line below is written as Bo.
    EXPECT_EQ(Global("secondName"), "Cy");
    EXPECT_EQ(Global("pastTheEnd"), "");
    EXPECT_EQ(Global("beforeTheStart"), "");
    EXPECT_EQ(Global("countAfterDelete"), "1");
    ASSERT_EQ(gameInfo.profiles.count("Bo"), 1u);
    const PlayerInfo& bo = gameInfo.profiles.at("Bo");
    EXPECT_EQ(bo.currentGameType, "Map");
    ASSERT_EQ(gameInfo.hiScores.size(), 1u);
    EXPECT_EQ(gameInfo.hiScores[0].name, "Bo");
    EXPECT_EQ(gameInfo.hiScores[0].score, 450);
    // The hi-score line carries the uid that setUID gave to Bo's profile.
    EXPECT_EQ(gameInfo.hiScores[0].uid, bo.uid);
    // Deleting the active player Ann leaves the active name unchanged.
    EXPECT_EQ(gameInfo.activePlayerName, "Ann");
}

TEST_F(GameInfoPlayerBindingsTest, DeletingAnUnknownPlayerIsALuaErrorTheScriptCanCatch)
{
    // Ann exists so the count after the failed delete shows that nothing was removed.
    gameInfo.profiles.emplace("Ann", PlayerInfo("Ann"));
    Run(R"(
        ok, message = pcall(function() gameInfo:DeletePlayer('Nobody') end)
        after = gameInfo:getNumberOfPlayers()
    )");
    EXPECT_EQ(LuaErrorLines(), 0);
    EXPECT_EQ(Global("ok"), "false");
    // The error text names the unknown player.
    EXPECT_NE(Global("message").find("Nobody"), std::string::npos) << Global("message");
    EXPECT_EQ(Global("after"), "1");

    // Uncaught, the error reaches the log and the script stops there.
    Run("gameInfo:DeletePlayer('Nobody') reached = true");
    EXPECT_EQ(LuaErrorLines(), 1);
    // nil shows that the statement after the failing call never ran.
    EXPECT_EQ(Global("reached"), "nil");
}

TEST_F(GameInfoPlayerBindingsTest, AHiScoreLineHasNoLuaClassSoTheCallFailsCleanly)
{
    // One line in the table, so the first two calls fail on the returned line having no Lua class.
    HiScoresElem entry;
    entry.name = "Ann";
    gameInfo.hiScores.push_back(entry);
    Run("line = gameInfo:getHiScoresLine(1) reached = true");
    EXPECT_EQ(LuaErrorLines(), 1);
    EXPECT_EQ(Global("reached"), "nil");
    Run("ok, message = pcall(function() return gameInfo:getHiScoresLine(1) end)");
    EXPECT_EQ(Global("ok"), "false");
    EXPECT_NE(Global("message").find("unregistered class"), std::string::npos) << Global("message");
    // Out of the table the game state logs the index too.
    Run("line = gameInfo:getHiScoresLine(9)");
    // Take returns the log lines gathered so far; the game state's own line about the index comes
    // before the Lua error line.
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("getHiScoresLine", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("LUA: ", 0), 0u) << lines[1];
    // The state still answers after the failures, with the player count still zero.
    Run("afterwards = gameInfo:getNumberOfPlayers()");
    EXPECT_EQ(LuaErrorLines(), 0);
    EXPECT_EQ(Global("afterwards"), "0");
}

TEST_F(GameInfoPlayerBindingsTest, ScriptsReadAndWriteTheActiveRecord)
{
    // One stage holding one I Spy level gives getMaxStage 1 and getTypeLevel TYPE_ISPY.
    gameInfo.stages.assign(1, LevelStage());
    LevelInfo level;
    level.type = LevelTypeISpy;
    level.levelIds = { "r1" };
    gameInfo.stages[0].levels.push_back(level);
    // No profile exists, so the scripts act on this default record; the fields set here are the
    // ones checked through the getters below.
    PlayerInfo& p = gameInfo.defaultPlayer;
    p.maxLevel = 4;
    p.bonusLevel = 2;
    p.needShowMapAltarTip = false;
    p.isArtefactSwapped = false;
    // Each setter is paired with its getter; setBonusCount with kind 1 lands in the BonusBomb
    // counter, and for kinds -1 and 4, which lie outside the counters, the getter for 4 gives 0.
    Run(R"(
        gameInfo:setLives(2)            lives = gameInfo:getLives()
        gameInfo:setScore(300)          score = gameInfo:getScore()
        gameInfo:setSunEnergy(0.5)      sun = gameInfo:getSunEnergy()
        gameInfo:setLevelTime(12.5)     levelTime = gameInfo:getLevelTime()
        gameInfo:setStage(1)            stage = gameInfo:getStage()
        gameInfo:setLevel(1)            level = gameInfo:getLevel()
        gameInfo:setNumber(1)           number = gameInfo:getNumber()
        gameInfo:setNumShowSS(3)        numShowSS = gameInfo:getNumShowSS()
        gameInfo:setViewHistory(true)   viewHistory = gameInfo:getViewHistory()
        gameInfo:setShowHelp(false)     showHelp = gameInfo:getShowHelp()
        gameInfo:setMenuParam1(8)       menuParam1 = gameInfo:getMenuParam1()
        gameInfo:setHintsEnabled(false) hints = gameInfo:getHintsEnabled()
        gameInfo:setNeedShowFinalTextOnMap(true) finalText = gameInfo:isNeedShowFinalTextOnMap()
        gameInfo:setNeedShowSSTip(true)
        gameInfo:setBonusCount(1, 6)    bombs = gameInfo:getBonusCount(1)
        gameInfo:setBonusBeforeStageCount(3, 2) timeBefore = gameInfo:getBonusBeforeStageCount(3)
        gameInfo:setBonusCount(-1, 9)   outside = gameInfo:getBonusCount(4)
        gameInfo:ArtefactSwapped()      swapped = gameInfo:IsArtefactSwapped()
        maxStage = gameInfo:getMaxStage()
        maxLevel = gameInfo:getMaxLevel()
        bonusLevel = gameInfo:getBonusLevel()
        typeLevel = gameInfo:getTypeLevel()
        cycle = gameInfo:getCycle()
        mapAltarTip = gameInfo:getNeedShowMapAltarTip()
        noExit = gameInfo:NeedDecLivesOnExit()
        gameOver = gameInfo:IsGameOver()
    )");
    EXPECT_EQ(LuaErrorLines(), 0) << "a kind outside the counters is logged by the game state alone";
    EXPECT_EQ(p.lives, 2);
    EXPECT_EQ(Global("lives"), "2");
    EXPECT_EQ(Global("score"), "300");
    EXPECT_EQ(Global("sun"), "0.5");
    EXPECT_EQ(Global("levelTime"), "12.5");
    EXPECT_EQ(Global("stage"), "1");
    EXPECT_EQ(Global("level"), "1");
    EXPECT_EQ(Global("number"), "1");
    EXPECT_EQ(Global("numShowSS"), "3");
    EXPECT_EQ(Global("viewHistory"), "true");
    EXPECT_EQ(Global("showHelp"), "false");
    EXPECT_EQ(Global("menuParam1"), "8");
    EXPECT_EQ(Global("hints"), "false");
    EXPECT_EQ(Global("finalText"), "true");
    EXPECT_TRUE(p.needShowSSTip);
    // Kind 1 in the script is the BonusBomb counter in C++.
    EXPECT_EQ(p.bonusCounts[BonusBomb], 6);
    EXPECT_EQ(Global("bombs"), "6");
    EXPECT_EQ(Global("timeBefore"), "2");
    EXPECT_EQ(Global("outside"), "0");
    EXPECT_EQ(Global("swapped"), "true");
    EXPECT_EQ(Global("maxStage"), "1");
    EXPECT_EQ(Global("maxLevel"), "4");
    EXPECT_EQ(Global("bonusLevel"), "2");
    EXPECT_EQ(Global("typeLevel"), "TYPE_ISPY");
    EXPECT_EQ(Global("cycle"), "1");
    EXPECT_EQ(Global("mapAltarTip"), "false");
    EXPECT_EQ(Global("noExit"), "false");
    EXPECT_EQ(Global("gameOver"), "false");
}

TEST_F(GameInfoPlayerBindingsTest, ScriptsReadAndWriteTheOptions)
{
    // The chest flag starts set, yet the script sees isShowingNewChest go from false to true after
    // setShowedNewChest; only the second background is enabled, which is enough for
    // isAnyBackgroundSelected.
    gameInfo.showNewChestBage = true;
    gameInfo.ssOptions.ssEnable = true;
    gameInfo.defaultPlayer.stage = 2;
    gameInfo.ssOptions.backgroundEnabled[0] = false;
    gameInfo.ssOptions.backgroundEnabled[1] = true;
    Run(R"(
        gameInfo:setFullscreen(true)        fullscreen = gameInfo:getFullscreen()
        gameInfo:setSoundVolume(11)         sound = gameInfo:getSoundVolume()
        gameInfo:setMusicVolume(22)         music = gameInfo:getMusicVolume()
        gameInfo:setEnvironmentVolume(33)   environment = gameInfo:getEnvironmentVolume()
        gameInfo:setCustomCursor(false)     cursor = gameInfo:getCustomCursor()
        gameInfo:setNumberISplash(4)        splash = gameInfo:getNumberISplash()
        chestBefore = gameInfo:isShowingNewChest()
        gameInfo:setShowedNewChest()        chestAfter = gameInfo:isShowingNewChest()
        gameInfo:setPreviewSSMode(true)     preview = gameInfo:getPreviewSSMode()
        gameInfo:setPreviewSSModeFromMain(true) fromMain = gameInfo:previewSSFromMain()
        before = gameInfo:isScreensaver()
        gameInfo:setScreensaver()           after = gameInfo:isScreensaver()
        gameInfo:setGame(true)
        gameInfo:setTaF(true)
        enabled = gameInfo:isScreensaverEnabled()
        anyBackground = gameInfo:isAnyBackgroundSelected()
    )");
    EXPECT_EQ(LuaErrorLines(), 0);
    EXPECT_TRUE(gameInfo.fullscreen);
    EXPECT_EQ(Global("fullscreen"), "true");
    EXPECT_EQ(gameInfo.soundVolume, 11);
    EXPECT_EQ(Global("sound"), "11");
    EXPECT_EQ(Global("music"), "22");
    EXPECT_EQ(Global("environment"), "33");
    EXPECT_EQ(Global("cursor"), "false");
    EXPECT_EQ(Global("splash"), "4");
    EXPECT_EQ(Global("chestBefore"), "false");
    EXPECT_EQ(Global("chestAfter"), "true");
    EXPECT_EQ(Global("preview"), "true");
    EXPECT_EQ(Global("fromMain"), "true");
    EXPECT_EQ(Global("before"), "false");
    EXPECT_EQ(Global("after"), "true");
    // setGame and setTaF have no getter used in the script, so their flags are read directly.
    EXPECT_TRUE(gameInfo.gameFlag);
    EXPECT_TRUE(gameInfo.tafFlag);
    EXPECT_EQ(Global("enabled"), "true");
    EXPECT_EQ(Global("anyBackground"), "true");
}

} // namespace
