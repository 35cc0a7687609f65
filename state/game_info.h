#pragma once

#include "engine/core/value_types.h"
#include "state/level_records.h"
#include "state/player_info.h"

#include <tinyxml2.h>

#include <functional>
#include <map>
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
    void SaveGameState();
    void LoadAdvertisementLinks();

    // The statistics logs follow the option "saveStat" as it is now.
    StatLogSettings GetStatLogSettings() const;

    // The campaign ("LevelList.xml") and the bonus boxes
    // ("BonusLevelList.xml"). The program entry reads both once, right after
    // LoadGameState, through LoadLevelLists. A missing file gives an empty
    // list.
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

    GameStateLoaders loaders;
    // The application's side-picture mode: "SetKLVMode" sets it at once, the
    // other modes reach it with the next frame. Null without an application.
    void (*setSideMode)(int mode) = nullptr;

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
    void ReadStateDocument();
    void BuildStateDocument();

    // The lookup remembered for lookupName: the record, or null for a miss.
    bool m_lookupValid = false;
    PlayerInfo* m_lookupRecord = nullptr;
    // Root name of the default file, so that a save after a failed load
    // still writes a file the next start accepts.
    std::string m_rootName = "GameInfo";
    // An unreadable user file that could not be set aside must not be
    // overwritten: it may be the only copy of the players' progress.
    bool m_userFileBlocked = false;
};

// The one game state of the program; scripts know it as "gameInfo".
extern GameInfo gameInfo;
