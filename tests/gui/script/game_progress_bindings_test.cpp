/*
 * Checks the Lua bindings that move a player through the campaign and set per-player flags,
 * statistics and the developer view on the global gameInfo. The fixture saves the fields it
 * touches, turns off statistics saving and the text hook, and loads the difficulty settings. It
 * builds one stage holding a single Match3 level of two rounds for one player, Ann, who is active.
 * Tests run script chunks and check both what the script reads back and Ann's profile in C++.
 * TearDown writes the saved fields back and rebuilds the player lookup.
 */
#include "state/game_info.h"
#include "tests/gui/script/lua_test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The program's game state with one player, "Ann", at the first round of a
// stage-1 level of two rounds; put back as it was after each test.
class GameProgressBindingsTest : public luatest::LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        m_profiles = gameInfo.profiles;
        m_activePlayer = gameInfo.activePlayerName;
        m_stages = gameInfo.stages;
        m_debugScreen = gameInfo.debugScreen;
        m_saveStat = gameInfo.saveStat;
        m_ssOptions = gameInfo.ssOptions;
        m_setTextVariable = gameInfo.setTextVariable;
        gameInfo.setTextVariable = nullptr;
        gameInfo.saveStat = false;
        gameInfo.debugScreen = 0;
        gameInfo.LoadDifficulty();

        LevelInfo level;
        level.type = LevelTypeMatch3;
        // Two round ids make the first CompleteLevel advance the round and the second finish the
        // level and the stage.
        level.levelIds = { "a", "b" };
        gameInfo.stages.assign(1, LevelStage());
        gameInfo.stages[0].levels = { level };
        gameInfo.profiles.clear();
        gameInfo.profiles.emplace("Ann", PlayerInfo("Ann"));
        gameInfo.activePlayerName = "Ann";
        gameInfo.ResetPlayerLookup();
    }

    void TearDown() override
    {
        gameInfo.profiles = m_profiles;
        gameInfo.activePlayerName = m_activePlayer;
        gameInfo.stages = m_stages;
        gameInfo.debugScreen = m_debugScreen;
        gameInfo.saveStat = m_saveStat;
        gameInfo.ssOptions = m_ssOptions;
        gameInfo.setTextVariable = m_setTextVariable;
        gameInfo.ResetPlayerLookup();
        LuaTest::TearDown();
    }

    // at throws std::out_of_range if a test has removed Ann.
    PlayerInfo& Ann() { return gameInfo.profiles.at("Ann"); }
    void Run(const std::string& code) { Script::DoString(code); }

private:
    std::map<std::string, PlayerInfo> m_profiles;
    std::string m_activePlayer;
    std::vector<LevelStage> m_stages;
    int m_debugScreen = 0;
    bool m_saveStat = false;
    ScreensaverOptions m_ssOptions;
    void (*m_setTextVariable)(const std::string&, const std::string&) = nullptr;
};

TEST_F(GameProgressBindingsTest, ScriptsPlayThroughTheCampaign)
{
    Ann().money = 700;
    Ann().artefactsFound = { "A1" };
    // StartNewGame leaves stage 0, so setStage(1) comes before the rounds; the first CompleteLevel
    // moves from round 1 to 2 and sets the game type back to Map, and the second opens stage 2.
    Run(R"(
        gameInfo:StartNewGame()
        stageOfNewGame = gameInfo:getStage()
        gameInfo:setStage(1)
        gameInfo:SetCurrentGameType('Match3')
        gameInfo:ChangeDifficultyLevel(27.9)
        gameInfo:CompleteLevel()
        numberAfterRound = gameInfo:getNumber()
        typeAfterRound = gameInfo:GetCurrentGameType()
        gameInfo:CompleteLevel()
        stageAfterLevel = gameInfo:getStage()
    )");
    EXPECT_EQ(LuaErrorLines(), 0);
    EXPECT_EQ(Global("stageOfNewGame"), "0");
    EXPECT_EQ(Global("numberAfterRound"), "2");
    EXPECT_EQ(Global("typeAfterRound"), "Map");
    EXPECT_EQ(Global("stageAfterLevel"), "2");
    EXPECT_FLOAT_EQ(Ann().difficultyLevel, 0.35f);
    // Completing the level leaves money unchanged and raises maxStage to the new stage.
    EXPECT_EQ(Ann().money, 700);
    EXPECT_EQ(Ann().maxStage, 2);

    // At stage 2 KillProgress runs without error; once the stage is put back to 1, it lowers
    // maxStage to 1.
    Run("gameInfo:KillProgress()");
    EXPECT_EQ(LuaErrorLines(), 0);
    Ann().stage = 1;
    Run("gameInfo:KillProgress()");
    EXPECT_EQ(Ann().maxStage, 1);

    Ann().artefactsFound = { "A1" };
    Run("gameInfo:ClearSavedData()");
    EXPECT_TRUE(Ann().artefactsFound.empty());
    EXPECT_EQ(LuaErrorLines(), 0);
}

TEST_F(GameProgressBindingsTest, ScriptsReadAndSetTheFlagsOfThePlayer)
{
    // Hints are tracked by name, so showing MapTip leaves ShopTip unshown; HelpShow makes
    // IsHelpShow go from true to false, while ShowTopPanel makes IsShowTopPanel go from false to
    // true.
    Run(R"(
        mainBefore = gameInfo:GetNewMainGame()
        gameInfo:SetNewMainGame(true)
        mainAfter = gameInfo:GetNewMainGame()
        gameInfo:SetNewQirGame(true)
        qir = gameInfo:GetNewQirGame()
        gameInfo:ShowHint('MapTip')
        shown = gameInfo:IsHintShow('MapTip')
        otherShown = gameInfo:IsHintShow('ShopTip')
        gameInfo:KillShowHints()
        shownAfterKill = gameInfo:IsHintShow('MapTip')
        helpBefore = gameInfo:IsHelpShow()
        gameInfo:HelpShow()
        helpAfter = gameInfo:IsHelpShow()
        panelBefore = gameInfo:IsShowTopPanel()
        gameInfo:ShowTopPanel()
        panelAfter = gameInfo:IsShowTopPanel()
    )");
    EXPECT_EQ(LuaErrorLines(), 0);
    const std::map<std::string, std::string> expected = {
        { "mainBefore", "false" },
        { "mainAfter", "true" },
        { "qir", "true" },
        { "shown", "true" },
        { "otherShown", "false" },
        { "shownAfterKill", "false" },
        { "helpBefore", "true" },
        { "helpAfter", "false" },
        { "panelBefore", "false" },
        { "panelAfter", "true" },
    };
    for (const auto& [name, value] : expected) {
        EXPECT_EQ(Global(name.c_str()), value) << name;
    }
    EXPECT_TRUE(Ann().mainGameIsStarted);
    EXPECT_TRUE(Ann().qirGameIsStarted);
}

TEST_F(GameProgressBindingsTest, ScriptsStartTheStatisticsOfALevel)
{
    // A reference through the profile's stat pointer, so changes made by the bindings are seen
    // here.
    ISpyStat& stat = *Ann().stat;
    stat.hits = 5;
    // InitISpy resets the counters, as hits going from 5 to 0 shows, and marks the statistics
    // started with the I Spy type; InitBonus then switches the type to bonus.
    Run("gameInfo:InitISpy()");
    EXPECT_EQ(LuaErrorLines(), 0);
    EXPECT_EQ(stat.type, ISpyStat::TypeISpy);
    EXPECT_FALSE(stat.notStarted);
    EXPECT_EQ(stat.hits, 0);
    Run("gameInfo:InitBonus()");
    EXPECT_EQ(LuaErrorLines(), 0);
    EXPECT_EQ(stat.type, ISpyStat::TypeBonus);
}

TEST_F(GameProgressBindingsTest, TheDeveloperKeyCyclesTheDeveloperView)
{
    // Starting from 0, three presses give pages 1, 2 and back to 0.
    const int pages[] = { 1, 2, 0 };
    for (int page : pages) {
        Run("gameInfo:ToggleDebugScreen()");
        EXPECT_EQ(gameInfo.debugScreen, page);
    }
    EXPECT_EQ(LuaErrorLines(), 0);
}

// The flag's reference has no Lua class: the call is a logged Lua error,
// the flag stays, and the state goes on working.
TEST_F(GameProgressBindingsTest, HintsEnabledFailsCleanly)
{
    // Separate lines let before be set, then the failing call stops the chunk, so after stays nil.
    Run("before = 1\nresult = gameInfo:HintsEnabled()\nafter = 1");
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("LUA: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("unregistered class"), std::string::npos) << lines[0];
    EXPECT_EQ(Global("before"), "1");
    EXPECT_EQ(Global("after"), "nil");
    // The flag keeps its value, and the getter and setter pair still work afterwards.
    EXPECT_TRUE(Ann().hintsEnabled);
    Run("gameInfo:setHintsEnabled(false)\nenabled = gameInfo:getHintsEnabled()");
    EXPECT_EQ(LuaErrorLines(), 0);
    EXPECT_EQ(Global("enabled"), "false");
}

} // namespace
