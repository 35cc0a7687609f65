#pragma once

#include "state/ispy_stat.h"
#include "state/level_records.h"
#include "state/statistics_row.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

class GameInfo;

// The one order of the bonus kinds wherever a kind indexes something: the
// counters of a profile, the panel slots, the chips and the statistics.
enum BonusKind {
    BonusFlash = 0,
    BonusBomb = 1,
    BonusSwaper = 2,
    BonusTime = 3,
    BonusKindCount = 4,
};

// The match-3 field that a level saves to resume it later.
struct SavedMatch3State {
    SavedMatch3State();

    std::string artefactBegin;
    std::string sunEnergyText;
    std::string timeText;
    std::string scoreText;
    std::vector<std::string> lines;
    std::map<std::string, int> uses;
};

struct BonusLevelStat {
    float time = 0.0f;
    int money = 0;
    int numOfComplete = 0;
    int numOfLose = 0;
    std::string collectedBonuses;
};

// One player profile and its "Player" element in the game-state file.
class PlayerInfo {
public:
    explicit PlayerInfo(const std::string& playerName);

    // Fills the record from a "Player" element. Whatever is missing keeps
    // its default, a value that is not a number is read as the format's
    // reader reads it ("3x" as 3, "abc" as 0: state_numbers.h), every
    // number is held within what it can mean, each logged, and a "Bonus"
    // whose number is not a counter is ignored: a damaged element still
    // gives a profile. The places in the campaigns are brought to ones the
    // level lists hold when those are loaded (GameInfo::LoadLevelList and
    // LoadBonusLevelList).
    void Read(const tinyxml2::XMLElement* element, const StatLogSettings& logs);
    // Sets the attributes of an empty "Player" element and appends its
    // children.
    void Write(tinyxml2::XMLElement* element, const StatLogSettings& logs) const;

    // Whether the saved match-3 field is kept: only a match-3 level of
    // either campaign continues it, so only under their game types is it
    // written.
    bool KeepsMatch3Field() const;

    // The round of the record's position within its stage: number, plus the
    // rounds of the levels before level in the stage. GetRound() counts them
    // in the game's own campaign.
    int GetRound() const;
    int GetRound(const std::vector<LevelStage>& stages) const;

    // A new level row filled from the game state's active player, except in
    // the altar, which is no match-3 level; and a new action row.
    void StartLevelRow(GameInfo& info);
    void StartActionRow();

    bool isLoaded = false;
    int uid = 0;
    std::string name;
    int lives = 3;
    int score = 0;
    int money = 5000;
    int lastScore = 0;
    int lastMoney = 0;
    int tiles = 0;
    int localTiles = 0;
    int pieces = 0;
    int cycle = 1;
    int menuParam1 = 0;
    int wiseTipNumber = 0;
    bool ignoreShowHints = false;
    bool viewHistory = false;
    bool showHelp = true;
    int levelStartScore = 0;
    std::map<std::string, int> globalUses;
    bool isArtefactSwapped = false;
    float levelTime = 0.0f;
    // The points of the last match-3 level's time left, for its statistics;
    // never saved.
    int timeBonus = 0;
    float timeToLevel = 0.0f;
    float totalTime = 0.0f;
    float difficultyLevel = 0.0f;
    int completeLevelFactor = 0;
    int number = 1;
    int level = 1;
    int stage = 0;
    int maxLevel = 1;
    int maxStage = 1;
    std::string csvLogName;
    int bonusStage = 1;
    int bonusLevel = 1;
    int openingBonusBox = 0;
    bool showOpeningBox = true;
    bool showNewArtefact = false;
    int numOfCompleteLevels = 0;
    std::string levelRecords;
    bool showHelpInQir = true;
    bool showTopPanel = false;
    int artefactWithoutBonuses = 0;
    int spendMoneyTotal = 0;
    int bagCoinsOnLevel = 0;
    bool hintsEnabled = true;
    int bonusCounts[BonusKindCount] = {};
    int bonusBeforeStageCounts[BonusKindCount] = {};
    int bonusQirCounts[BonusKindCount] = {};
    int bonusQirBeforeStageCounts[BonusKindCount] = {};
    int bonusInLevel = 0;
    int numMatches = 0;
    int maxTakedBonus = -1;
    float sunEnergy = 0.0f;
    int sunCollected = 0;
    std::set<std::string> shownHints;
    bool needShowSSTip = false;
    int numShowSS = 1;
    bool needShowFinalTextOnMap = false;
    bool needShowAltarTip = false;
    bool needShowMapAltarTip = true;
    bool needShowKLVTip = false;
    bool firstInitMainMenuIsPassed = false;
    int numSuperMatch = 0;
    std::set<std::string> usedArtefacts;
    std::vector<std::string> artefactsFound;
    std::vector<std::string> bonusArtefactsFound;
    std::set<std::pair<std::string, int>> elementsFound;
    std::set<std::pair<std::string, int>> trainingElementsFound;
    bool isTrainedISpy = false;
    bool isTrainedBonus = false;
    bool isTrainedBonusCrystal = false;
    std::string currentGameType;
    bool mainGameIsStarted = false;
    bool qirGameIsStarted = false;
    SavedMatch3State match3State;
    std::map<std::string, BonusLevelStat> bonusLevelStats;
    // Statistics of this run only, never saved; the last row of each is the
    // current one.
    std::vector<StatisticsRow> actionRows;
    std::vector<StatisticsRow> levelRows;
    // Shared by the copies of a record.
    std::shared_ptr<ISpyStat> stat;
};
