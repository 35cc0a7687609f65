#pragma once

#include "engine/core/value_types.h"
#include "state/level_records.h"
#include "state/links.h"
#include "state/player_info.h"

#include <tinyxml2.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// Which kind of screen is up; the application picks its side pictures by it.
enum ScreenMode {
    ScreenModeEmpty = 0,
    ScreenModeLevels = 1,
    ScreenModeLoading = 2,
    ScreenModeMenu = 3,
    ScreenModeKLV = 4,
    ScreenModeMult = 5,
    ScreenModeStore = 6,
    ScreenModeMatch3 = 7,
    ScreenModeISpy = 8,
    ScreenModeMap = 9,
    ScreenModeCommon = 10,
};

constexpr int kStageCount = 7;

struct ScreensaverOptions {
    enum TimeMode {
        RealTime = 0,
        FastTime = 1,
    };
    enum RainMode {
        Never = 0,
        Sometimes = 1,
        Always = 2,
    };

    bool ssEnable = true;
    bool backgroundEnabled[kStageCount] = { true, false, false, false, false, false, false };
    int environmentVolume = 80;
    int musicVolume = 46;
    int timeMode = RealTime;
    int rainMode = Sometimes;
};

// The hi-score table holds at most this many entries, best first.
constexpr size_t kHiScoreCount = 10;

struct HiScoresElem {
    std::string name;
    int score = 0;
    int stage = 0;
    int round = 0;
    int cycle = 0;
    int uid = 0;
};

// The prices of the coin store, when the game-state file carries them.
struct StorePriceTable {
    static constexpr int kCount = 10;
    int prices[kCount] = {};
    bool storePricesLoaded = false;
};
extern StorePriceTable storePriceTable;

// Link name to value; names only ever gain values, a name keeps its first.
extern std::map<std::string, std::string> advertisingLinks;

class GameInfo;

namespace Platform {
class ScreensaverSettings;
}

// The loaders of the constant data files that run at the start of every
// game-state load, before the game-state file is read: the level map, the
// music list, the gameplay constants and the difficulty constants, in this
// order. A new GameInfo sets them to LoadLevelMap, LoadMusic,
// LoadGameplayConst and LoadDifficulty; an empty loader is skipped.
struct GameStateLoaders {
    std::function<void(GameInfo&)> levelMap;
    std::function<void(GameInfo&)> music;
    std::function<void(GameInfo&)> gameplayConst;
    std::function<void(GameInfo&)> difficulty;
};

// Everything the game remembers between screens and between runs.
class GameInfo {
public:
    GameInfo();
    GameInfo(const GameInfo&) = delete;
    GameInfo& operator=(const GameInfo&) = delete;

    // The profile filed under the name, or defaultPlayer when none is.
    PlayerInfo& GetPlayerInfo(std::string name);
    // Forgets the remembered lookup; every change of the profile map calls it.
    void ResetPlayerLookup();

    bool IsDebugMode() const { return dev; }

    void SetEmptyMode() { screenMode = ScreenModeEmpty; }
    void SetLevelsMode() { screenMode = ScreenModeLevels; }
    void SetLoadingMode() { screenMode = ScreenModeLoading; }
    void SetMenuMode() { screenMode = ScreenModeMenu; }
    void SetKLVMode()
    {
        screenMode = ScreenModeKLV;
        if (setSideMode != nullptr) {
            setSideMode(ScreenModeKLV);
        }
    }
    void SetMultMode() { screenMode = ScreenModeMult; }
    void SetStoreMode() { screenMode = ScreenModeStore; }
    void SetMatch3Mode() { screenMode = ScreenModeMatch3; }
    void SetISpyMode() { screenMode = ScreenModeISpy; }
    void SetMapMode() { screenMode = ScreenModeMap; }
    void SetCommonMode() { screenMode = ScreenModeCommon; }

    // The game-state file: "GameInfo.xml" in the data folder, seeded from
    // "GameInfoDefault.xml" in the working directory.
    void Init();
    void LoadGameState();
    // Writes the file; a won level's result that waits for its results' OK
    // (AwaitResultEntry) is entered into the hi-scores first.
    void SaveGameState();
    void LoadAdvertisementLinks();

    // The statistics logs follow the option "saveStat" as it is now.
    StatLogSettings GetStatLogSettings() const;

    // The campaign ("LevelList.xml") and the bonus boxes
    // ("BonusLevelList.xml"). The program entry reads both once, right after
    // LoadGameState, through LoadLevelLists. A missing file gives an empty
    // list. Each then brings the profiles' saved places to ones its list
    // holds, logging each change: LoadLevelList the stage, level and round
    // of a player past the altar; LoadBonusLevelList the bonus stage (1..the
    // boxes), the bonus level (1..the levels of that box) and the opening
    // bonus box (0..the boxes + 1, as opening them one by one leaves it).
    // An empty list leaves the places as saved.
    void LoadLevelLists();
    void LoadLevelList();
    void LoadBonusLevelList();

    // The active player's place in the lists. The stored stage, level,
    // number, bonus stage and bonus level index the lists directly; a place
    // outside them gives an empty text or list.
    int getStage();      // a stored stage outside 0..7 reads as 1
    int getBonusStage(); // as stored
    int getRound();      // PlayerInfo::GetRound of the active player
    std::string getLevelFileName();
    std::string GetLevelFile();
    std::string GetLevelActions();
    std::string GetLevelArtefactId();
    std::vector<std::string> GetLevelArtefacts();
    std::string GetCurrentArtefactId();
    std::vector<std::string> GetStageArtefacts();
    // Artefact n (1-based) of bonus box box (1-based), empty when there is
    // none.
    std::string GetBonusArtefactId(int box, int n) const;

    // "GameplayConst.xml" into the fields below, and the difficulty
    // constants, which come from no file. Both run on every game-state load.
    void LoadGameplayConst();
    void LoadDifficulty();
    float GetRetryFactor(int value) const;

    // "level.xml" into levelParams (a file that does not load keeps the
    // previous entries) and the stage entries of "Music.xml" into stageMusic.
    // Both run on every game-state load; scripts may reload the level map.
    void LoadLevelMap();
    void LoadMusic();
    // Entry i (0-based) of the music list; an index outside it gives an
    // empty name or 0, and a log line.
    std::string getStageStartMusicName(int i) const;
    std::string getStageMainMusicName(int i) const;
    float getStageMainMusicDelay(int i) const;
    float getStageStartFadeSpeed(int i) const;
    float getStageMainFadeSpeed(int i) const;
    // The "rainVolume" of the current level's entry of the level map.
    int GetLevelRainVolume();
    // The music track of a game type; an empty type means the active
    // player's current one.
    std::string GetGameTrackName(const std::string& type);
    // Fades in the current game type's track, looping; the altar and the
    // screens outside levels start no music here.
    void FadeInGameTrack();

    // Profiles. Nothing here saves the game-state file: the scripts save when
    // they want a change kept.
    // False, with nothing added, for a name that a profile is filed under or
    // carries since a rename. Otherwise files a new profile and makes it the
    // active one with a fresh uid and the game type "NewGame".
    bool AddNewPlayer(const std::string& name);
    // Throws for a name that no profile is filed under, which scripts see as
    // a Lua error.
    void DeletePlayer(const std::string& name);
    // Also sets the text variable "ActivePlayer" and starts new statistics
    // rows for every player.
    void setActivePlayer(const std::string& name);
    // Renames the active record. It stays filed under its old name for the
    // rest of the run; the next save writes it, and the active selection,
    // under the new one. A name another profile has is refused.
    void setName(const std::string& newName);
    // Gives the active record a uid that no profile and no hi-score entry
    // has.
    void setUID();
    std::string getName() const { return activePlayerName; }
    // The name stored in the i-th profile (0-based, in key order); "" past
    // the end.
    std::string getPlayerName(int i) const;
    bool isPlayerExist(const std::string& name) const { return profiles.count(name) != 0; }
    int getNumberOfPlayers() const { return static_cast<int>(profiles.size()); }
    bool NoPlayers() const { return profiles.empty(); }
    // Switches on the screensaver background of the active player's stage.
    void NewSSOptions();

    // Enters the active player's result into the hi-score table; a result
    // waiting for its entry (below) waits no more.
    void WriteResultToHiScores();
    // A level of the campaign has been won and recorded, and its result
    // waits for the results' OK to be entered. Until then every save enters
    // the active player's result as it stands when saved, so that a game
    // ended at the results (a close, a signal, or a kill after the level's
    // own save) keeps the player's place with the win; the OK's entry then
    // replaces it, one entry a player. Choosing a player or loading the game
    // state drops the wait.
    void AwaitResultEntry() { m_resultAwaitsEntry = true; }
    bool IsResultAwaitingEntry() const { return m_resultAwaitsEntry; }
    // Entry i, 1-based; an empty entry outside the table.
    HiScoresElem getHiScoresLine(int i) const;

    std::string GetCurrentGameType() { return Active().currentGameType; }
    void SetCurrentGameType(const std::string& type) { Active().currentGameType = type; }

    // Options and flags of the game state itself.
    bool getFullscreen() const { return fullscreen; }
    void setFullscreen(bool on) { fullscreen = on; }
    int getMusicVolume() const { return musicVolume; }
    int getSoundVolume() const { return soundVolume; }
    int getEnvironmentVolume() const { return environmentVolume; }
    void setMusicVolume(int volume) { musicVolume = volume; }
    void setSoundVolume(int volume) { soundVolume = volume; }
    void setEnvironmentVolume(int volume) { environmentVolume = volume; }
    bool getCustomCursor() const { return customCursor; }
    void setCustomCursor(bool on) { customCursor = on; }
    int getNumberISplash() const { return numberISplash; }
    void setNumberISplash(int number) { numberISplash = number; }
    bool isShowingNewChest() const { return !showNewChestBage; }
    void setShowedNewChest() { showNewChestBage = false; }
    void setGame(bool on) { gameFlag = on; }
    void setTaF(bool on) { tafFlag = on; }
    // Scripts call these two "isScreensaver" and "previewSSFromMain", the
    // names of the flags they read.
    bool IsScreensaverMode() const { return isScreensaver; }
    void setScreensaver() { isScreensaver = true; }
    bool getPreviewSSMode() const { return previewSSMode; }
    void setPreviewSSMode(bool on) { previewSSMode = on; }
    bool IsPreviewSSFromMain() const { return previewSSFromMain; }
    void setPreviewSSModeFromMain(bool on) { previewSSFromMain = on; }
    bool NeedDecLivesOnExit() const { return needDecLivesOnExit; }
    bool IsGameOver() const { return isGameOver; }
    int GetDebugScreen() const { return debugScreen; }

    // The screensaver options in force.
    bool isScreensaverEnabled() const { return ssOptions.ssEnable; }
    // Among the stages reached: up to the current one in the first cycle,
    // all of them later.
    bool isAnyBackgroundSelected();
    // Among the stages up to getMaxStage.
    int GetEnabledSSBackgroundCount();
    int GetSSMusicVolume() const { return ssOptions.musicVolume; }
    int GetSSEnvironmentVolume() const { return ssOptions.environmentVolume; }
    bool IsSSFastTime() const { return ssOptions.timeMode == ScreensaverOptions::FastTime; }
    int GetSSCurrentStage() const { return ssCurrentStage; }

    // The options screen's layer "SSOptions" and the edit copy that lets it
    // be cancelled. A missing layer or widget is logged and skipped: the
    // other widgets are still exchanged and the options of a skipped one
    // stay as they were.
    void ReadSSOptionsFromLayer();
    void SetSSOptionsToLayer();
    void CopySSOptionsToBuff() { ssOptionsEdit = ssOptions; }
    void CopySSOptionsFromBuff() { ssOptions = ssOptionsEdit; }
    // Draws a new cloud drift and swaps the stage layers: the one of
    // ssPrevStage (when there is one) is released and silenced, the one of
    // ssNextStage sounded and uploaded; the rain's bolts keep to the sky of
    // the stage uploaded.
    void UploadScreensaverBG();

    // Installing the screensaver launcher as the desktop's screensaver.
    // Enable and Disable also note the choice in the action statistics.
    void EnableScreensaver();
    void DisableScreensaver();
    // Installs when the option is on and a background is selected, else
    // removes.
    void UpdateInstallSSInfo();
    void InstallScreensaver(bool install);

    // The stage backgrounds the screensaver shows in turn. The next one is
    // drawn among the enabled stages reached, never the one just shown while
    // another is enabled; it is posted as "RunNextBackground" with its stage
    // layer, and a copy is returned. No stage found gives an empty message
    // and changes nothing.
    StateMessage RunNextScreensaverBG();
    // The same, with no background shown before; where every draw misses,
    // the background is drawn from those that can be shown, and only where
    // there is none is the message empty.
    StateMessage RunFirstScreensaverBG();
    // Releases the resource group of the background shown last.
    void ReleaseLastSS();
    // Schedules the rain's next lightning anew.
    void ResetRain();

    // The difficulty step of a value: the factor of the first threshold
    // (a, b, c, d) that the value is below, the last factor when none.
    float GetAdjustedValue(float value, int a, int b, int c, int d) const;
    int GetBonusBoxCount() const { return static_cast<int>(bonusBoxes.size()); }
    // The rounds of bonus box i (1-based); 0 outside the boxes.
    int GetBonusBoxLevelCount(int i) const;

    // The active player's record, field by field.
    int getLives() { return Active().lives; }
    void setLives(int lives) { Active().lives = lives; }
    int getScore() { return Active().score; }
    void setScore(int score) { Active().score = score; }
    int GetActivePlayerCoins() { return Active().money; }
    void setMoney(int money) { Active().money = money; }
    int getLastScore() { return Active().lastScore; }
    void setLastScore(int score) { Active().lastScore = score; }
    int getPieces() { return Active().pieces; }
    void setPieces(int pieces) { Active().pieces = pieces; }
    int getTiles() { return Active().tiles; }
    void setLocalTiles(int tiles) { Active().localTiles = tiles; }
    int getNumMatches() { return Active().numMatches; }
    int getLevelStartScore() { return Active().levelStartScore; }
    void setLevelStartScore(int score) { Active().levelStartScore = score; }
    int getCycle() { return Active().cycle; }
    void setCycle(int cycle) { Active().cycle = cycle; }
    int getLevel() { return Active().level; }
    void setLevel(int level) { Active().level = level; }
    void setStage(int stage) { Active().stage = stage; }
    int getNumber() { return Active().number; }
    void setNumber(int number) { Active().number = number; }
    int getMaxLevel() { return Active().maxLevel; }
    int getBonusLevel() { return Active().bonusLevel; }
    void SetBonusLevel(int stage, int level)
    {
        PlayerInfo& player = Active();
        player.bonusStage = stage;
        player.bonusLevel = level;
    }
    int getOpeningBonusBox() { return Active().openingBonusBox; }
    void SetShowOpeningBox() { Active().showOpeningBox = true; }
    int getSpendMoneyTotal() { return Active().spendMoneyTotal; }
    int getBagCoinsOnLevel() { return Active().bagCoinsOnLevel; }
    void setBagCoinsOnLevel(int coins) { Active().bagCoinsOnLevel = coins; }
    void setSunCollected(int sun) { Active().sunCollected = sun; }
    float getLevelTime() { return Active().levelTime; }
    void setLevelTime(float time) { Active().levelTime = time; }
    int getTimeBonus() { return Active().timeBonus; }
    void setTimeBonus(int bonus) { Active().timeBonus = bonus; }
    float getTimeToLevel() { return Active().timeToLevel; }
    void setTimeToLevel(float time) { Active().timeToLevel = time; }
    float getTotalTime() { return Active().totalTime; }
    float getDifficultyLevel() { return Active().difficultyLevel; }
    float getSunEnergy() { return Active().sunEnergy; }
    void setSunEnergy(float energy) { Active().sunEnergy = energy; }
    bool getHintsEnabled() { return Active().hintsEnabled; }
    void setHintsEnabled(bool on) { Active().hintsEnabled = on; }
    bool getShowHelp() { return Active().showHelp; }
    void setShowHelp(bool on) { Active().showHelp = on; }
    bool getViewHistory() { return Active().viewHistory; }
    void setViewHistory(bool on) { Active().viewHistory = on; }
    int getMenuParam1() { return Active().menuParam1; }
    void setMenuParam1(int value) { Active().menuParam1 = value; }
    int getNumShowSS() { return Active().numShowSS; }
    void setNumShowSS(int count) { Active().numShowSS = count; }
    void setNeedShowSSTip(bool on) { Active().needShowSSTip = on; }
    bool isNeedShowFinalTextOnMap() { return Active().needShowFinalTextOnMap; }
    void setNeedShowFinalTextOnMap(bool on) { Active().needShowFinalTextOnMap = on; }
    bool GetNeedShowAltarTip() { return Active().needShowAltarTip; }
    void SetNeedShowAltarTip(bool on) { Active().needShowAltarTip = on; }
    bool getNeedShowMapAltarTip() { return Active().needShowMapAltarTip; }
    void SetNeedShowMapAltarTip(bool on) { Active().needShowMapAltarTip = on; }
    bool GetNeedShowKLVTip() { return Active().needShowKLVTip; }
    void SetNeedShowKLVTip(bool on) { Active().needShowKLVTip = on; }
    bool GetFirstInitMainMenuIsPassed() { return Active().firstInitMainMenuIsPassed; }
    void SetFirstInitMainMenuIsPassed() { Active().firstInitMainMenuIsPassed = true; }
    // The record was read from the game-state file, not made in this run.
    bool IsReturningPlayer() { return Active().isLoaded; }
    bool IsArtefactSwapped() { return Active().isArtefactSwapped; }
    void ArtefactSwapped() { Active().isArtefactSwapped = true; }

    // The bonus counters by kind (BonusKind); a kind outside them reads 0
    // and changes nothing.
    int getBonusCount(int kind);
    void setBonusCount(int kind, int count);
    int getBonusBeforeStageCount(int kind);
    void setBonusBeforeStageCount(int kind, int count);
    int getBonusQirCount(int kind);
    void setBonusQirCount(int kind, int count);
    int getBonusQirBeforeStageCount(int kind);
    void setBonusQirBeforeStageCount(int kind, int count);

    // Counters of the active record.
    void AddBonusCount(int kind);
    void AddBonusQirCount(int kind);
    void AddSuperMatch() { ++Active().numSuperMatch; }
    void AddPieces(int n) { Active().pieces += n; }
    void AddTiles(int n) { Active().tiles += n; }
    void AddLocalTiles(int n) { Active().localTiles += n; }
    void AddNumMatches(int n) { Active().numMatches += n; }

    // Copies of the match-3 field the active player saved.
    std::string GetSavedArtefactBegin() { return Active().match3State.artefactBegin; }
    std::string GetSavedSunEnergy() { return Active().match3State.sunEnergyText; }
    std::string GetSavedTime() { return Active().match3State.timeText; }
    std::string GetSavedScore() { return Active().match3State.scoreText; }
    std::vector<std::string> GetSavedLines() { return Active().match3State.lines; }

    // Computed from the active record and the level lists.
    int getMaxStage(); // the stored stage in the first cycle, 7 later
    // "TYPE_MATCH3", "TYPE_ISPY" or "TYPE_BONUS" by the type of the current
    // level of the campaign; "" for any other.
    std::string getTypeLevel();
    // The current level's number within the 28 of a stage's map, 1..28.
    int GetLevelOrdinal();
    // How many artefacts the match-3 and hidden-object levels of the current
    // stage (or bonus box) award.
    int GetCurrentLevelArtefactCount();
    // The levels of bonus box i the active player has completed.
    int GetBoxCompletedLevels(int i);
    bool IsBoxOpeningPending();
    void OpenNextBonusBox();

    // Statistics rows. StartLevelRows and StartActionRows give every profile
    // a new row; the others act on the active player's current row and do
    // nothing (or read "") before it has one.
    void StartLevelRows();
    void StartActionRows();
    void StartLevelRow();
    void SetLevelStatValue(const std::string& column, const std::string& text);
    void IncLevelStat(const std::string& column);
    std::string GetLevelStatValue(const std::string& column);
    void SetActionStatValue(const std::string& column, const std::string& text);
    void AddActionStat(const std::string& column);

    // Progress through the campaign. Saving afterwards is the caller's
    // business.
    // Lives, score, position, bonus counters, difficulty and tips of a new
    // game; money, found artefacts and bonus-level records stay, and the
    // stage stays 0 until the scripts choose the first one.
    void StartNewGame();
    // The furthest point falls back to the current stage.
    void KillProgress();
    // A campaign level or round was won: forgets what the level found, logs
    // a hidden-object level, and moves on by round, level, stage and cycle.
    void CompleteLevel();
    // After a match-3 level: 100 or more (a lost level) lowers the
    // difficulty by 1, other percentages move it by the step of the stage's
    // thresholds.
    void ChangeDifficultyLevel(float percent);

    // The records of the bonus levels, filed by box and level. Reading a
    // record that is not there files an empty one.
    void SetBonusLevelResult(float time, int money, const std::string& collectedBonuses);
    void AddBonusLevelLose(int bonusStage, int bonusLevel);
    bool IsBonusLevelComplete(int bonusStage, int bonusLevel);
    float GetBonusLevelTime(int bonusStage, int bonusLevel);
    int GetBonusLevelLoses(int bonusStage, int bonusLevel);
    // Of the current bonus level, when it was completed.
    std::string GetBonusLevelCollectedBonuses();

    bool GetNewMainGame() { return Active().mainGameIsStarted; }
    void SetNewMainGame(bool started) { Active().mainGameIsStarted = started; }
    bool GetNewQirGame() { return Active().qirGameIsStarted; }
    void SetNewQirGame(bool started) { Active().qirGameIsStarted = started; }

    // The active player's hidden-object statistics, and the start of a
    // hidden-object level or bonus quest.
    ISpyStat& GetPlayerStat() { return *Active().stat; }
    void InitISpy() { GetPlayerStat().StartISpy(); }
    void InitBonus() { GetPlayerStat().StartBonus(); }

    // What the level being played found. While the hidden-object tutorial
    // is not done its elements are kept apart and do not count as found.
    void AddFoundArtefact(const std::string& id);
    std::vector<std::string>& GetFoundArtefacts();
    void AddFoundElement(const std::string& artefactId, int element);
    bool IsElementFound(const std::string& artefactId, int element);
    bool HasFoundElements() { return !Active().elementsFound.empty(); }
    void FinishISpyTraining();
    // Forgets what was found and used, and the three tutorials.
    void ClearSavedData();

    void AddUsedArtefact(const std::string& id) { Active().usedArtefacts.insert(id); }
    void RemoveUsedArtefact(const std::string& id) { Active().usedArtefacts.erase(id); }
    std::set<std::string>& GetUsedArtefacts() { return Active().usedArtefacts; }
    bool HasUsedArtefacts() { return !Active().usedArtefacts.empty(); }

    bool IsISpyTrainingDone() { return Active().isTrainedISpy; }
    bool IsBonusTrainingDone() { return Active().isTrainedBonus; }
    bool IsBonusCrystalTrainingDone() { return Active().isTrainedBonusCrystal; }
    void SetIsTrainedISpy(bool done) { Active().isTrainedISpy = done; }
    void SetIsTrainedBonus(bool done) { Active().isTrainedBonus = done; }
    void SetIsTrainedBonusCrystal(bool done) { Active().isTrainedBonusCrystal = done; }
    bool IsFirstLevelOfGame();

    // The one-time tips by name.
    void ShowHint(const std::string& name) { Active().shownHints.insert(name); }
    bool IsHintShow(const std::string& name) { return Active().shownHints.count(name) != 0; }
    void KillShowHints();
    bool& HintsEnabled() { return Active().hintsEnabled; }
    void HelpShow() { Active().showHelpInQir = false; }
    bool IsHelpShow() { return Active().showHelpInQir; }
    void ShowTopPanel() { Active().showTopPanel = true; }
    bool IsShowTopPanel() { return Active().showTopPanel; }
    void SetShowNewArtefact(bool show) { Active().showNewArtefact = show; }
    bool IsShowNewArtefact() { return Active().showNewArtefact; }

    // The match-3 field a level saves to resume it.
    void SetMatch3State(const std::string& artefactBegin, const std::string& sunEnergy, const std::string& time,
        const std::string& score);
    void AddMatch3Line(const std::string& line) { Active().match3State.lines.push_back(line); }
    void ClearMatch3Lines() { Active().match3State.lines.clear(); }
    std::string GetLevelRecords() { return Active().levelRecords; }
    void SetLevelRecords(const std::string& records) { Active().levelRecords = records; }

    // The developer view's pages: 1, 2, then off.
    void ToggleDebugScreen() { debugScreen = (debugScreen + 1) % 3; }
    bool IsDebugScreenOn() const { return debugScreen != 0; }
    // "" for a name the link table lacks.
    std::string GetAdvertisementLink(const std::string& name) const;

    GameStateLoaders loaders;
    // The application's side-picture mode: "SetKLVMode" sets it at once, the
    // other modes reach it with the next frame. Null without an application.
    void (*setSideMode)(int mode) = nullptr;
    // The GUI's text variables, which formatted texts show (the active
    // player's name). Null without an application.
    void (*setTextVariable)(const std::string& name, const std::string& value) = nullptr;
    // The layers, message queue, resource groups and rain of the screensaver
    // operations, and the desktop settings its installation writes. Null
    // without an application: the operations that need them log that and
    // leave them out.
    ScreensaverLinks* screensaverLinks = nullptr;
    Platform::ScreensaverSettings* screensaverSettings = nullptr;

    int screenMode = ScreenModeEmpty;
    bool loadingProgressOn = true;
    std::string version;
    std::map<std::string, PlayerInfo> profiles;
    std::string lookupName;
    bool needDecLivesOnExit = false;
    tinyxml2::XMLDocument stateDocument;
    tinyxml2::XMLDocument constDocument;
    std::string activePlayerName;
    std::string klvItemUrl;
    // Row 0 "AddBonusFactor", rows 1..4 "HintAddBonusFactor"; entry 4 * row + column.
    float addBonusFactor[20] = {};
    Point posWelcomeInMainMenu;
    Point posShowHint;
    float timeShowHint = 0.0f;
    float timeButtonBlock = 0.0f;
    bool isGameOver = false;
    int lifeBonusScores = 0;
    float finalScrollSpeed = 0.0f;
    float creditsScrollSpeed = 0.0f;
    int wiseTipsTotalNumber = 0;
    int maxTrashOnField = 0;
    int addMaxTrashOnCycle = 0;
    int absoluteMaxTrashOnField = 0;
    std::vector<StageMusicInfo> stageMusic;
    std::map<int, std::string> chainMessages;
    PlayerInfo defaultPlayer;
    int loadCallsNumber = 0;
    int loadCallsCounted = 0;
    float cloudDriftFactor = 1.0f;
    float timeBonus = 0.0f;
    bool showSubscribe = true;
    int subscribeShowsCounter = 0;
    int bannerNumber = 0;
    bool fullscreen = false;
    int musicVolume = 0;
    int soundVolume = 0;
    int environmentVolume = 0;
    bool customCursor = false;
    bool autoChangeDif = false;
    bool isScreensaver = false;
    int ssBackgroundIndex = -1;
    int ssPrevStage = 0;
    int ssNextStage = 0;
    bool raitingDisabled = false;
    float raitingTimer = 0.0f;
    bool ratingIsShowed = false;
    float longChainsFactors[4] = {};
    ScreensaverOptions ssOptions;
    ScreensaverOptions ssOptionsEdit;
    bool previewSSMode = false;
    bool inCutscene = false;
    int ssCurrentStage = 1;
    int levelResultValue = 0;
    int debugScreen = 0;
    std::vector<LevelStage> stages;
    std::vector<LevelStage> bonusBoxes;
    bool dev = true;
    bool saveStat = false;
    bool newGameIsStarted = false;
    int numberISplash = 0;
    bool gameFlag = false;
    bool tafFlag = false;
    bool showNewChestBage = false;
    int oldNumOfChests = 5;
    float difficultyFactors[5] = {};
    DifficultyConstants difficultyConstants;
    std::vector<HiScoresElem> hiScores;
    std::vector<LevelParams> levelParams;
    bool saveEnabled = false;
    bool previewSSFromMain = false;

private:
    PlayerInfo& Active() { return GetPlayerInfo(activePlayerName); }
    // The name the active profile carries now, which a rename may have
    // changed; the active name itself when no profile is filed under it.
    std::string ActiveRecordName() const;
    void ReadStateDocument();
    void BuildStateDocument();
    // The stages whose backgrounds the screensaver may show: 1 to 7.
    int ScreensaverStagesReached();
    // Makes the background of the index the one shown, and posts it.
    StateMessage ShowScreensaverBG(int chosen);

    // The lookup remembered for lookupName: the record, or null for a miss.
    bool m_lookupValid = false;
    PlayerInfo* m_lookupRecord = nullptr;
    BonusLevelStat& BonusLevelRecord(int bonusStage, int bonusLevel);

    // Root name of the default file, so that a save after a failed load
    // still writes a file the next start accepts.
    std::string m_rootName = "GameInfo";
    // An unreadable user file that could not be set aside must not be
    // overwritten: it may be the only copy of the players' progress.
    bool m_userFileBlocked = false;
    // A won level's result waits for its results' OK (AwaitResultEntry).
    bool m_resultAwaitsEntry = false;
    // The active player's result into the hi-score table.
    void EnterActiveResult();
};

// The one game state of the program; scripts know it as "gameInfo".
extern GameInfo gameInfo;
