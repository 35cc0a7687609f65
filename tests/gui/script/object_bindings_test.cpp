/*
 * Checks that Lua scripts reach the program's objects through the bound globals. The tests confirm
 * that every bound name exists, and that splines, colours, messages, controllers, sound and the
 * game state give the same results from Lua as the program gives directly. Each test runs script
 * text through Run and reads results back as globals, and LuaErrorLines checks that no LUA line
 * was logged. GameInfoBindingsTest adds working and data folders of its own, and saves and
 * restores the game-state fields its tests change.
 */
#include "engine/core/spline.h"
#include "engine/sound/sound_system.h"
#include "engine/system/paths.h"
#include "gui/controller_manager.h"
#include "gui/factories.h"
#include "gui/gui_manager.h"
#include "gui/message_manager.h"
#include "state/game_info.h"
#include "tests/gui/gui_test_support.h"
#include "tests/gui/script/lua_test_support.h"
#include "tests/state/game_state_test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class ObjectBindingsTest : public luatest::LuaGuiTest {
protected:
    void Run(const std::string& code) { Script::DoString(code); }
    // Parses the global's text with std::stod, so a global that is nil or not numeric makes it
    // throw.
    double Number(const char* name) { return std::stod(Global(name)); }
};

// --- Every name --------------------------------------------------------------

struct NameGroup {
    const char* object; // a Lua expression
    std::vector<const char*> methods;
};

TEST_F(ObjectBindingsTest, EveryBoundNameIsThere)
{
    // A layer with a probe widget must exist so that GUI:getLayer('Names') and its getWidget('P')
    // give objects to look names up on.
    Core::guiManager.LoadLayers(Write("layers.xml",
        "<Layers><Layer name=\"Names\"><Controls><Probe name=\"P\"/></Controls></Layer></Layers>"));
    // Each group pairs a Lua expression with the names that must be functions on the value it
    // gives; the _G group checks free functions.
    const NameGroup groups[] = {
        { "Spline()",
            { "addKey", "getFrame", "getGlobalFrame", "getGradient", "getSectors", "CalculateGradient",
                "Clear" } },
        { "Message('m')", { "getData", "getPublisher", "is", "getIntegerParam", "getVariables" } },
        { "VariableSet()",
            { "getBool", "getInt", "getFloat", "getString", "getColor", "getPoint", "getWidget", "setBool",
                "setInt", "setFloat", "setString", "setColor", "setPoint", "setWidget" } },
        { "Screen",
            { "Clear", "pushLayer", "popLayer", "removeLayer", "getMainLayerName", "SaveLayers",
                "RestoreLayers" } },
        { "GUI", { "getLayer", "LoadLayers", "LoadText" } },
        { "GUI:getLayer('Names')", { "getWidget", "UpdateRotateCenter", "IsWidgetExists" } },
        { "GUI:getLayer('Names'):getWidget('P')",
            { "AcceptMessage", "QueryState", "setVisible", "setColor", "ResetPosition", "setPosition",
                "setInitPosition", "SetCenterPosition", "GetCenterPosition", "getChild" } },
        { "kernel", { "addController" } },
        { "controlFactory", { "Create" } },
        { "Sound",
            { "PlaySample", "FadeInTrack", "FadeInTrackContinue", "FadeOutTrack", "FadeOutAllTracks",
                "DelayPlayTrack", "SetSoundVolume", "SetMusicVolume", "SetEnvironmentVolume", "Release",
                "Init", "Reload", "ReleaseAndInit", "SaveState", "RestoreState" } },
        { "MessageManager", { "putMessage" } },
        { "gameInfo",
            { "LoadLevelMap", "getLevelFileName", "getStage", "getBonusStage", "getStageStartMusicName",
                "getStageMainMusicName", "getStageMainMusicDelay", "getStageStartFadeSpeed",
                "getStageMainFadeSpeed", "LoadGameState", "SaveGameState", "Load", "Save", "FadeInGameTrack",
                "getRound", "SetLevelsMode", "SetMenuMode", "SetKLVMode", "SetMultMode", "SetStoreMode",
                "SetMatch3Mode", "SetISpyMode", "SetCommonMode", "SetLoadingMode", "SetMapMode",
                "SetEmptyMode", "DeletePlayer", "ArtefactSwapped", "setBonusBeforeStageCount",
                "setBonusCount", "setSunEnergy", "setScore", "setLives", "setLevelTime", "setName",
                "IsArtefactSwapped", "getBonusBeforeStageCount", "getBonusCount", "getSunEnergy", "getScore",
                "getLives", "getLevelTime", "getMaxStage", "getMaxLevel", "setNumber", "setLevel", "setStage",
                "getNumber", "getBonusLevel", "SetBonusLevel", "getLevel", "getTypeLevel", "getName", "getNeedShowMapAltarTip",
                "getNumShowSS", "setNumShowSS", "getCycle", "NewSSOptions", "NoPlayers", "setActivePlayer",
                "AddNewPlayer", "getNumberOfPlayers", "getPlayerName", "isPlayerExist", "NeedDecLivesOnExit",
                "IsGameOver", "getViewHistory", "setViewHistory", "getShowHelp", "setShowHelp",
                "setMenuParam1", "getMenuParam1", "isAnyBackgroundSelected", "getFullscreen", "setFullscreen",
                "getSoundVolume", "getMusicVolume", "getEnvironmentVolume", "setSoundVolume",
                "setMusicVolume", "setEnvironmentVolume", "getCustomCursor", "setCustomCursor",
                "getHintsEnabled", "setHintsEnabled", "setNeedShowFinalTextOnMap", "isNeedShowFinalTextOnMap",
                "setPreviewSSModeFromMain", "previewSSFromMain", "isScreensaver", "setScreensaver",
                "setPreviewSSMode", "getPreviewSSMode", "isScreensaverEnabled", "setNeedShowSSTip",
                "SetCurrentGameType", "GetCurrentGameType", "setUID", "WriteResultToHiScores",
                "getHiScoresLine", "setNumberISplash", "getNumberISplash", "isShowingNewChest",
                "setShowedNewChest", "setGame", "setTaF", "ToggleDebugScreen", "KillShowHints",
                "KillProgress", "ChangeDifficultyLevel", "StartNewGame", "CompleteLevel", "ShowHint",
                "HintsEnabled", "IsHintShow", "ClearSavedData", "SetNewMainGame", "GetNewMainGame",
                "SetNewQirGame", "GetNewQirGame", "IsHelpShow", "HelpShow", "IsShowTopPanel", "ShowTopPanel",
                "InitISpy", "InitBonus", "ReadSSOptionsFromLayer", "SetSSOptionsToLayer", "UploadScreensaverBG",
                "CopySSOptionsToBuff", "CopySSOptionsFromBuff", "ResetRain", "ReleaseLastSS",
                "RunNextScreensaverBG", "RunFirstScreensaverBG", "UpdateInstallSSInfo", "EnableScreensaver",
                "DisableScreensaver" } },
        { "_G",
            { "InitPlaneRain", "LoadArtefacts", "NeedGetScreensaver", "SetCustomCursor", "ResetSplash",
                "getPeriod", "ease", "lerp", "SetWindowedMode", "SetFullscreenMode", "LoadEffectsGroup",
                "LoadEffects", "LoadParticles", "CloseApplication", "ReleaseResource", "ReleaseResourceGroup",
                "UploadResource", "UploadResourceGroup", "LoadResource", "ResourceWriteInfo" } },
    };
    // The generated script collects every absent name into missing, so one run lists all of them
    // instead of stopping at the first.
    std::string script = "missing = ''\n";
    for (const NameGroup& group : groups) {
        // Each group gets its own do block with a local o, so its expression runs once per group.
        // An expression that raises ends the chunk and shows up as a LUA line.
        script += std::string("do local o = ") + group.object + "\n";
        for (const char* method : group.methods) {
            // A name that is present but is not a function is counted as missing too.
            script += std::string("if type(o.") + method + ") ~= 'function' then missing = missing .. \""
                + group.object + "." + method + " \" end\n";
        }
        script += "end\n";
    }
    // The classes, which scripts reach as globals; "MessageManager" is the
    // queue itself.
    const char* const classes[]
        = { "Spline", "Point", "Color", "Message", "VariableSet", "ScreenImpl", "GUIManager", "Layer",
              "Widget", "ControllerManager", "TControllerFactory", "IController", "SoundSystem", "GameInfo" };
    for (const char* name : classes) {
        // A class counts as missing only when its global is nil.
        script
            += std::string("if _G.") + name + " == nil then missing = missing .. 'class " + name + " ' end\n";
    }
    Run(script);
    EXPECT_EQ(LuaErrorLines(), 0);
    EXPECT_EQ(Global("missing"), "");
}

// --- Values --------------------------------------------------------------------

TEST_F(ObjectBindingsTest, SplinesComputeWhatTheProgramsSplinesCompute)
{
    // The script and the SplinePath<float> below make the same calls in the same order, so each
    // Lua value is compared with the program's own. Worked: three keys give 2 sectors when not
    // cycled and 3 when cycled, and Clear leaves -1.
    Run(R"(
        local s = Spline()
        s:addKey(0) s:addKey(10) s:addKey(4)
        s:CalculateGradient(false)
        sectors = s:getSectors()
        frame = s:getFrame(1, 0.25)
        global = s:getGlobalFrame(0.3)
        gradient = s:getGradient(0, 0.75)
        s:CalculateGradient(true)
        cycledSectors = s:getSectors()
        cycledFrame = s:getFrame(2, 0.5)
        s:Clear()
        cleared = s:getSectors()
    )");
    EXPECT_EQ(LuaErrorLines(), 0);
    SplinePath<float> s;
    s.addKey(0.0f);
    s.addKey(10.0f);
    s.addKey(4.0f);
    s.CalculateGradient(false);
    EXPECT_EQ(Global("sectors"), "2");
    EXPECT_FLOAT_EQ(Number("frame"), s.getFrame(1, 0.25f));
    EXPECT_FLOAT_EQ(Number("global"), s.getGlobalFrame(0.3f));
    EXPECT_FLOAT_EQ(Number("gradient"), s.getGradient(0, 0.75f));
    s.CalculateGradient(true);
    EXPECT_EQ(Global("cycledSectors"), "3");
    EXPECT_FLOAT_EQ(Number("cycledFrame"), s.getFrame(2, 0.5f));
    EXPECT_EQ(Global("cleared"), "-1");
}

TEST_F(ObjectBindingsTest, PointsAndColoursCrossIntoTheProgram)
{
    // Color(300, 256, 2.75, -1) should arrive with 300 as 44 (300 - 256), 256 as 0, 2.75 as 2 and
    // -1 as 255. Color with three values gets alpha 255.
    Run(R"(
        local m = Message('Values')
        local v = m:getVariables()
        v:setPoint('p', Point(-3, 700))
        v:setColor('rgb', Color(1, 2, 3))
        v:setColor('rgba', Color(4, 5, 6, 7))
        v:setColor('bytes', Color(300, 256, 2.75, -1))
        MessageManager:putMessage(m)
    )");
    EXPECT_EQ(LuaErrorLines(), 0);
    // The script hands its message to the queue, which is how the values are read back here.
    ASSERT_EQ(Core::MessageManager.GetSize(), 1u);
    const Message m = Core::MessageManager.TakeNewest();
    EXPECT_EQ(m.getVariables().getPoint("p"), Point(-3, 700));
    EXPECT_EQ(m.getVariables().getColor("rgb"), Color(1, 2, 3, 255));
    EXPECT_EQ(m.getVariables().getColor("rgba"), Color(4, 5, 6, 7));
    // Each channel is taken as a byte.
    EXPECT_EQ(m.getVariables().getColor("bytes"), Color(44, 0, 2, 255));
}

// --- The queue and the controllers -----------------------------------------------

TEST_F(ObjectBindingsTest, AQueuedMessageIsACopySharingTheScriptsVariables)
{
    // setInt runs after putMessage, and m is then dropped and collected, yet the queued message
    // still has n = 5. The queue holds a copy that shares the script's variable set.
    Run(R"(
        m = Message('Back', 'press')
        MessageManager:putMessage(m)
        m:getVariables():setInt('n', 5)
        m = nil
        collectgarbage()
    )");
    EXPECT_EQ(LuaErrorLines(), 0);
    ASSERT_EQ(Core::MessageManager.GetSize(), 1u);
    const Message queued = Core::MessageManager.TakeNewest();
    EXPECT_TRUE(queued.is("Back", "press"));
    EXPECT_EQ(queued.getVariables().getInt("n"), 5);
}

// Counts its updates, the kernel's first one included, and is finished once
// it had "limit" of them.
class CountingController : public IController {
public:
    // Reads limit once, at construction. Every instance counts into the static s_made and s_runs,
    // so each test resets them first.
    explicit CountingController(VariableSet& variables)
        : IController("Counting"), m_limit(variables.getInt("limit"))
    {
        ++s_made;
    }
    void Update(float) override { ++s_runs; }
    // Compares the run count shared by all instances with this instance's own limit.
    bool IsFinished() override { return s_runs >= m_limit; }

    static int s_made;
    static int s_runs;

private:
    int m_limit;
};
int CountingController::s_made = 0;
int CountingController::s_runs = 0;

TEST_F(ObjectBindingsTest, TheFactoryMakesControllersThatRunOnlyOnceTheKernelHasThem)
{
    // Registers the type under the name the script asks for; the factory builds it from the
    // script's VariableSet.
    controllerFactory.Register({"ScriptCounting", &CreateFromVariables<IController, CountingController>});
    CountingController::s_made = 0;
    CountingController::s_runs = 0;
    Run(R"(
        local v = VariableSet()
        v:setInt('limit', 2)
        counter = controlFactory:Create('ScriptCounting', v)
        unknownIsNil = controlFactory:Create('NoSuchController', v) == nil
    )");
    EXPECT_EQ(LuaErrorLines(), 0);
    EXPECT_EQ(Global("unknownIsNil"), "true");
    EXPECT_EQ(CountingController::s_made, 1);
    // Creating a controller does not hand it to the kernel: nothing is pending, and the Update
    // below does not run it.
    ASSERT_FALSE(Core::kernel.IsPendingAdded());
    Core::kernel.Update(0.1f);
    EXPECT_EQ(CountingController::s_runs, 0) << "nobody runs it yet";

    // The global is dropped and collected right after adding, so the kernel must keep the
    // controller alive by itself.
    Run("kernel:addController(counter) counter = nil collectgarbage()");
    EXPECT_EQ(LuaErrorLines(), 0);
    ASSERT_TRUE(Core::kernel.IsPendingAdded());
    Core::kernel.Flush();
    Core::kernel.Update(0.1f);
    // Worked: Flush brings the first update and Update the second, which reaches the limit of 2.
    EXPECT_EQ(CountingController::s_runs, 2);
    // Finished, so the kernel deleted it.
    EXPECT_TRUE(Core::kernel.GetActiveControllers().empty());
}

TEST_F(ObjectBindingsTest, TheKernelLeavesOutNilAndAControllerItAlreadyHolds)
{
    controllerFactory.Register({"ScriptCounting", &CreateFromVariables<IController, CountingController>});
    CountingController::s_made = 0;
    CountingController::s_runs = 0;
    // Splits the lines since the last look into LUA lines and kernel refusal lines.
    const auto countLines = [this](int& lua, int& kernelLines) {
        lua = kernelLines = 0;
        for (const std::string& line : log.Take()) {
            lua += line.rfind("LUA: ", 0) == 0 ? 1 : 0;
            kernelLines += line.rfind("Controller kernel : addController", 0) == 0 ? 1 : 0;
        }
    };
    int lua = 0;
    int refused = 0;
    // Only counter is a controller. addController(nil), the nil returned for an unknown name, and
    // the second add of counter each log a refusal without raising, so the script runs on to added
    // = true.
    Run(R"(
        local v = VariableSet()
        v:setInt('limit', 2)
        kernel:addController(nil)
        kernel:addController(controlFactory:Create('NoSuchController', v))
        counter = controlFactory:Create('ScriptCounting', v)
        kernel:addController(counter)
        kernel:addController(counter)
        added = true
    )");
    countLines(lua, refused);
    EXPECT_EQ(lua, 0);
    EXPECT_EQ(refused, 3) << "two nils and one second add";
    EXPECT_EQ(Global("added"), "true");
    ASSERT_TRUE(Core::kernel.IsPendingAdded());
    Core::kernel.Flush();
    ASSERT_EQ(Core::kernel.GetActiveControllers().size(), 1u);
    EXPECT_EQ(CountingController::s_runs, 1) << "one start, not two";

    // Running, it is refused all the same.
    Run("kernel:addController(counter)");
    countLines(lua, refused);
    EXPECT_EQ(refused, 1);
    EXPECT_FALSE(Core::kernel.IsPendingAdded());
    // This second update reaches the limit of 2, so the kernel finishes the one controller and
    // deletes it.
    Core::kernel.Update(0.1f);
    EXPECT_TRUE(Core::kernel.GetActiveControllers().empty()) << "finished once and deleted once";
    EXPECT_EQ(CountingController::s_made, 1);
    // Clears the script's reference before the state is closed.
    Run("counter = nil collectgarbage()");
}

// --- Sound ---------------------------------------------------------------------

TEST_F(ObjectBindingsTest, SoundCallsReachTheProgramsSoundSystem)
{
    Sound::SoundSystemImpl& sound = Sound::g_soundSystem;
    // The volumes are saved so that the end of the test can restore the global sound system.
    const int volumes[] = {sound.GetSoundVolume(), sound.GetMusicVolume(), sound.GetEnvironmentVolume()};
    // Volumes set from Lua must read back unchanged through the program's getters; the script
    // passes nil to Init.
    Run(R"(
        Sound:SetSoundVolume(31)
        Sound:SetMusicVolume(42)
        Sound:SetEnvironmentVolume(53)
        Sound:Init(nil)
    )");
    EXPECT_EQ(LuaErrorLines(), 0);
    EXPECT_EQ(sound.GetSoundVolume(), 31);
    EXPECT_EQ(sound.GetMusicVolume(), 42);
    EXPECT_EQ(sound.GetEnvironmentVolume(), 53);
    EXPECT_TRUE(sound.IsInitialised());

    // Names that are not loaded do nothing, and nothing fails.
    Run(R"(
        Sound:PlaySample('NoSample')
        Sound:FadeInTrack('NoTrack', 1.5, true)
        Sound:FadeInTrackContinue('NoTrack', 1.5, false)
        Sound:FadeOutTrack('NoTrack', 0.5)
        Sound:FadeOutAllTracks(0.5)
        Sound:DelayPlayTrack('NoTrack', 1, 2, true)
        Sound:SaveState()
        Sound:RestoreState()
        Sound:ReleaseAndInit()
        reinitialised = true
        Sound:Release()
    )");
    EXPECT_EQ(LuaErrorLines(), 0);
    EXPECT_EQ(Global("reinitialised"), "true");
    // Release after ReleaseAndInit leaves the system uninitialised.
    EXPECT_FALSE(sound.IsInitialised());

    sound.SetSoundVolume(volumes[0]);
    sound.SetMusicVolume(volumes[1]);
    sound.SetEnvironmentVolume(volumes[2]);
}

// --- The game state ------------------------------------------------------------------

// The game state in a folder of the test's own: "work" is the working
// folder with the default file, "data" the data folder.
class GameInfoBindingsTest : public ObjectBindingsTest {
protected:
    void SetUp() override
    {
        ObjectBindingsTest::SetUp();
        // Relative file names, such as the default game-state file and level.xml, now resolve
        // inside root/work; TearDown restores the old working folder.
        m_oldCwd = fs::current_path();
        root = folder.Path();
        fs::create_directories(root / "work");
        fs::create_directories(root / "data");
        fs::current_path(root / "work");
        // The user file GameInfo.xml lives in root/data, which is where UserFile reads it.
        PathUtils::SetDataFolder((root / "data").string() + "/");
        WriteWholeFile((root / "work" / "GameInfoDefault.xml").string(), state_test::kDefaultFile);
        // The fields the tests change are saved here and restored in TearDown, which also empties
        // the profiles and resets the player lookup.
        m_saved = {gameInfo.saveEnabled, gameInfo.dev, gameInfo.screenMode, gameInfo.activePlayerName};
    }
    void TearDown() override
    {
        // Restores the game state first, then the data folder and the working folder, and lastly
        // lets the base close the Lua state.
        gameInfo.saveEnabled = m_saved.saveEnabled;
        gameInfo.dev = m_saved.dev;
        gameInfo.screenMode = m_saved.screenMode;
        gameInfo.activePlayerName = m_saved.activePlayer;
        gameInfo.profiles.clear();
        gameInfo.ResetPlayerLookup();
        PathUtils::SetDataFolder("");
        fs::current_path(m_oldCwd);
        ObjectBindingsTest::TearDown();
    }
    std::string UserFile() const { return ReadWholeFile((root / "data" / "GameInfo.xml").string()); }

    fs::path root;

private:
    struct Saved {
        bool saveEnabled;
        bool dev;
        int screenMode;
        std::string activePlayer;
    } m_saved;
    fs::path m_oldCwd;
};

TEST_F(GameInfoBindingsTest, SaveAndLoadAreTheGameStateFilesOperations)
{
    // Each pair is a save method and its matching load method, both called from Lua.
    const char* const pairs[][2] = {{"Save", "Load"}, {"SaveGameState", "LoadGameState"}};
    gameInfo.saveEnabled = true;
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair[0]);
        // Writing the full user file and clearing the active name first shows that the load set
        // the name to Bo.
        fs::remove(root / "data" / "GameInfo.xml");
        WriteWholeFile((root / "data" / "GameInfo.xml").string(), state_test::kFullUserFile);
        gameInfo.activePlayerName.clear();
        Run(std::string("gameInfo:") + pair[1] + "()");
        EXPECT_EQ(LuaErrorLines(), 0);
        EXPECT_EQ(gameInfo.activePlayerName, "Bo");

        gameInfo.activePlayerName = "Ann";
        // The file is removed again, so if it exists afterwards with Ann in it, the save wrote it.
        fs::remove(root / "data" / "GameInfo.xml");
        Run(std::string("gameInfo:") + pair[0] + "()");
        EXPECT_EQ(LuaErrorLines(), 0);
        EXPECT_NE(UserFile().find("<ActivePlayer name=\"Ann\"/>"), std::string::npos) << UserFile();
    }
}

TEST_F(GameInfoBindingsTest, ScreenModeSettersSetTheirModes)
{
    const struct {
        const char* method;
        int mode;
    } cases[] = {
        { "SetEmptyMode", ScreenModeEmpty },
        { "SetLevelsMode", ScreenModeLevels },
        { "SetLoadingMode", ScreenModeLoading },
        { "SetMenuMode", ScreenModeMenu },
        { "SetKLVMode", ScreenModeKLV },
        { "SetMultMode", ScreenModeMult },
        { "SetStoreMode", ScreenModeStore },
        { "SetMatch3Mode", ScreenModeMatch3 },
        { "SetISpyMode", ScreenModeISpy },
        { "SetMapMode", ScreenModeMap },
        { "SetCommonMode", ScreenModeCommon },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        // -1 matches no mode, so a setter that changed nothing fails the check.
        gameInfo.screenMode = -1;
        Run(std::string("gameInfo:") + c.method + "()");
        EXPECT_EQ(gameInfo.screenMode, c.mode);
    }
    EXPECT_EQ(LuaErrorLines(), 0);
}

TEST_F(GameInfoBindingsTest, LevelMapAndPlaceQueriesAnswerAsTheGameStateDoes)
{
    // level.xml goes into the working folder, and LoadLevelMap fills levelParams from it: two
    // levels here.
    WriteWholeFile((root / "work" / "level.xml").string(),
        "<LevelMap><Level name='first'/><Level name='second'/></LevelMap>");
    // There is only one music entry, so index 0 answers and index 5 is out of range. The checks
    // below read these five values as start music, main music, delay, start fade and main fade.
    gameInfo.stageMusic.assign(1, StageMusicInfo{"Opening", "Theme", 2.5f, 0.5f, 0.25f});
    // A place where stage, bonus stage and round all differ, so that an
    // accessor bound to the wrong query shows.
    const PlayerInfo savedPlayer = gameInfo.defaultPlayer;
    // defaultPlayer is saved first and restored at the end, because the edits below change the
    // player the queries answer from.
    gameInfo.activePlayerName.clear();
    gameInfo.profiles.clear();
    gameInfo.ResetPlayerLookup();
    PlayerInfo& player = gameInfo.GetPlayerInfo("");
    player.currentGameType = "Match3";
    player.stage = 2;
    player.bonusStage = 5;
    player.level = 1;
    player.number = 3;
    // Stage 2 of a match-3 level plays "Match3_1", faded in over 6 s.
    Sound::SoundSystemImpl& sound = Sound::g_soundSystem;
    // The track is added only when absent, so a track left from an earlier test is reused.
    if (sound.FindTrack("Match3_1") == nullptr) {
        sound.AddTrack("Match3_1", "Common", "none.ogg", false, true, false, 1.0f);
    }
    Sound::SoundTrack& track = *sound.FindTrack("Match3_1");
    // The track is stopped and not looping before the call, so the fading-in, looping state
    // checked below must come from FadeInGameTrack.
    track.state = Sound::kTrackStopped;
    track.loop = false;
    Run(R"(
        gameInfo:LoadLevelMap()
        stage = gameInfo:getStage()
        bonusStage = gameInfo:getBonusStage()
        round = gameInfo:getRound()
        levelFile = gameInfo:getLevelFileName()
        startMusic = gameInfo:getStageStartMusicName(0)
        mainMusic = gameInfo:getStageMainMusicName(0)
        delay = gameInfo:getStageMainMusicDelay(0)
        startFade = gameInfo:getStageStartFadeSpeed(0)
        mainFade = gameInfo:getStageMainFadeSpeed(0)
        outside = gameInfo:getStageStartMusicName(5)
        gameInfo:FadeInGameTrack()
    )");
    // The index outside the list is logged by the game state itself.
    EXPECT_EQ(LuaErrorLines(), 0);
    ASSERT_EQ(gameInfo.levelParams.size(), 2u);
    EXPECT_EQ(gameInfo.levelParams[1].name, "second");
    EXPECT_EQ(Global("stage"), "2");
    EXPECT_EQ(Global("bonusStage"), "5");
    EXPECT_EQ(Global("round"), "3");
    EXPECT_EQ(Global("levelFile"), gameInfo.getLevelFileName());
    EXPECT_EQ(Global("startMusic"), "Opening");
    EXPECT_EQ(Global("mainMusic"), "Theme");
    EXPECT_FLOAT_EQ(Number("delay"), 2.5f);
    EXPECT_FLOAT_EQ(Number("startFade"), 0.5f);
    EXPECT_FLOAT_EQ(Number("mainFade"), 0.25f);
    // The out-of-range index gives empty text.
    EXPECT_EQ(Global("outside"), "");
    EXPECT_EQ(track.state, Sound::kTrackFadingIn);
    EXPECT_TRUE(track.loop);
    EXPECT_FLOAT_EQ(track.duration, 6.0f);
    // Restores the track, the player, the level list and the music list that the test changed.
    track.state = Sound::kTrackStopped;
    gameInfo.defaultPlayer = savedPlayer;
    gameInfo.levelParams.clear();
    gameInfo.stageMusic.clear();
}

} // namespace
