/*
 * Tests that the game state's accessors reach the right data. Per-player fields go to the active
 * record: defaultPlayer when there are no profiles, otherwise the named profile. Volumes, screen
 * flags and screensaver options belong to the game state itself. Most tests are tables; the field
 * tests use pointers to members so one loop can call any setter or getter and compare the field it
 * should touch. LevelLists builds two stages and three bonus boxes, and the derived counts, types
 * and ordinals are read for defaultPlayer against them. The log fixture collects logged lines, and
 * a test calls Take before each call so it sees only that call's lines.
 */
#include "state/game_info.h"

#include "tests/support/log_lines.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Ids = std::vector<std::string>;

class AccessorsTest : public ::testing::Test {
protected:
    PlayerInfo& Profile(const std::string& name)
    {
        // Adds a profile under its name if there is none and resets the lookup, returning the
        // stored record so the test can change it in place.
        info->profiles.emplace(name, PlayerInfo(name));
        info->ResetPlayerLookup();
        return info->profiles.at(name);
    }

    // Runs the check once with no profile (on the default record) and once
    // with two profiles and the second one active; the other records must
    // stay as they were.
    template <typename Check> void OnDefaultAndOnProfile(Check check)
    {
        {
            SCOPED_TRACE("default record");
            // No profile exists yet, so the accessors must act on defaultPlayer.
            check(info->defaultPlayer);
        }
        SCOPED_TRACE("profile");
        PlayerInfo& ann = Profile("Ann");
        PlayerInfo& bo = Profile("Bo");
        info->activePlayerName = "Bo";
        // Copies taken before the check so that afterwards a few fields of Ann and of the default
        // record can be compared with what they were.
        const PlayerInfo annBefore = ann;
        const PlayerInfo defaultBefore = info->defaultPlayer;
        check(bo);
        EXPECT_EQ(ann.score, annBefore.score);
        EXPECT_EQ(ann.lives, annBefore.lives);
        EXPECT_EQ(ann.currentGameType, annBefore.currentGameType);
        EXPECT_EQ(info->defaultPlayer.score, defaultBefore.score);
        EXPECT_EQ(info->defaultPlayer.level, defaultBefore.level);
    }

    // levelIds holds the level's rounds and artefactIds its artefacts; the counting tests below
    // read these two lists.
    static LevelInfo Level(int type, const Ids& rounds, const Ids& artefacts)
    {
        LevelInfo level;
        level.type = type;
        level.levelIds = rounds;
        level.artefactIds = artefacts;
        return level;
    }

    // Stage 1: a match-3 level of three rounds and three artefacts, a
    // hidden-object level with two, a bonus quest with one and a level of an
    // unknown type with one. Stage 2: a match-3 level of one round, two
    // artefacts. Box 1: two rounds and two artefacts, a hidden-object level
    // with one and a quest with one; box 2: one round, one artefact; box 3
    // has no levels.
    void LevelLists()
    {
        // Both lists are assigned, not appended to, so they hold only these levels whatever ran
        // before.
        info->stages.assign(2, LevelStage());
        info->stages[0].levels = { Level(LevelTypeMatch3, { "a", "b", "c" }, { "x1", "x2", "x3" }),
            Level(LevelTypeISpy, {}, { "y1", "y2" }), Level(LevelTypeBonus, { "q" }, { "z1" }),
            Level(LevelTypeUnknown, { "u" }, { "w1" }) };
        info->stages[1].levels = { Level(LevelTypeMatch3, { "d" }, { "v1", "v2" }) };
        info->bonusBoxes.assign(3, LevelStage());
        info->bonusBoxes[0].levels = { Level(LevelTypeMatch3, { "b1", "b2" }, { "e1", "e2" }),
            Level(LevelTypeISpy, {}, { "e3" }), Level(LevelTypeBonus, {}, { "e4" }) };
        info->bonusBoxes[1].levels = { Level(LevelTypeMatch3, { "c1" }, { "g1" }) };
    }

    LogLines log;
    std::unique_ptr<GameInfo> info = std::make_unique<GameInfo>();
};

// --- The active record, field by field -----------------------------------------------

template <typename T> struct FieldCase {
    const char* name;
    // The field that the setter and getter of this case must reach in the active record.
    T PlayerInfo::*field;
    void (GameInfo::*set)(T); // null: no setter
    T (GameInfo::*get)(); // null: no getter
};

// Each setter writes its field and each getter reads its field.
template <typename T>
void CheckFields(GameInfo& info, PlayerInfo& record, const std::vector<FieldCase<T>>& cases, T a, T b)
{
    for (const FieldCase<T>& c : cases) {
        SCOPED_TRACE(c.name);
        // Two different values, so an accessor that hits the wrong field or leaves the old value
        // fails on one of them.
        for (T value : { a, b }) {
            if (c.set != nullptr) {
                (info.*c.set)(value);
                // The setter is checked by reading the field directly and the getter by writing it
                // directly, so each accessor is tested on its own.
                EXPECT_EQ(record.*c.field, value);
            }
            if (c.get != nullptr) {
                record.*c.field = value;
                EXPECT_EQ((info.*c.get)(), value);
            }
        }
    }
}

TEST_F(AccessorsTest, GettersAndSettersActOnTheActiveRecordsFields)
{
    using G = GameInfo;
    using P = PlayerInfo;
    // A row with a null setter or getter checks only its other half; tiles and numMatches, for
    // example, are raised by the adders tested below.
    const std::vector<FieldCase<int>> ints = {
        { "lives", &P::lives, &G::setLives, &G::getLives },
        { "score", &P::score, &G::setScore, &G::getScore },
        { "money", &P::money, &G::setMoney, &G::GetActivePlayerCoins },
        { "lastScore", &P::lastScore, &G::setLastScore, &G::getLastScore },
        { "pieces", &P::pieces, &G::setPieces, &G::getPieces },
        { "tiles", &P::tiles, nullptr, &G::getTiles },
        { "localTiles", &P::localTiles, &G::setLocalTiles, nullptr },
        { "numMatches", &P::numMatches, nullptr, &G::getNumMatches },
        { "levelStartScore", &P::levelStartScore, &G::setLevelStartScore, &G::getLevelStartScore },
        { "cycle", &P::cycle, &G::setCycle, &G::getCycle },
        { "level", &P::level, &G::setLevel, &G::getLevel },
        { "stage", &P::stage, &G::setStage, nullptr },
        { "number", &P::number, &G::setNumber, &G::getNumber },
        { "maxLevel", &P::maxLevel, nullptr, &G::getMaxLevel },
        { "bonusLevel", &P::bonusLevel, nullptr, &G::getBonusLevel },
        { "openingBonusBox", &P::openingBonusBox, nullptr, &G::getOpeningBonusBox },
        { "spendMoneyTotal", &P::spendMoneyTotal, nullptr, &G::getSpendMoneyTotal },
        { "bagCoinsOnLevel", &P::bagCoinsOnLevel, &G::setBagCoinsOnLevel, &G::getBagCoinsOnLevel },
        { "sunCollected", &P::sunCollected, &G::setSunCollected, nullptr },
        { "menuParam1", &P::menuParam1, &G::setMenuParam1, &G::getMenuParam1 },
        { "numShowSS", &P::numShowSS, &G::setNumShowSS, &G::getNumShowSS },
    };
    const std::vector<FieldCase<float>> floats = {
        { "levelTime", &P::levelTime, &G::setLevelTime, &G::getLevelTime },
        { "timeToLevel", &P::timeToLevel, &G::setTimeToLevel, &G::getTimeToLevel },
        { "totalTime", &P::totalTime, nullptr, &G::getTotalTime },
        { "difficultyLevel", &P::difficultyLevel, nullptr, &G::getDifficultyLevel },
        { "sunEnergy", &P::sunEnergy, &G::setSunEnergy, &G::getSunEnergy },
    };
    // Some flags are read through getters not named after the field, such as isLoaded through
    // IsReturningPlayer.
    const std::vector<FieldCase<bool>> bools = {
        { "hintsEnabled", &P::hintsEnabled, &G::setHintsEnabled, &G::getHintsEnabled },
        { "showHelp", &P::showHelp, &G::setShowHelp, &G::getShowHelp },
        { "viewHistory", &P::viewHistory, &G::setViewHistory, &G::getViewHistory },
        { "needShowSSTip", &P::needShowSSTip, &G::setNeedShowSSTip, nullptr },
        { "needShowFinalTextOnMap", &P::needShowFinalTextOnMap, &G::setNeedShowFinalTextOnMap,
            &G::isNeedShowFinalTextOnMap },
        { "needShowAltarTip", &P::needShowAltarTip, &G::SetNeedShowAltarTip, &G::GetNeedShowAltarTip },
        { "needShowMapAltarTip", &P::needShowMapAltarTip, &G::SetNeedShowMapAltarTip,
            &G::getNeedShowMapAltarTip },
        { "needShowKLVTip", &P::needShowKLVTip, &G::SetNeedShowKLVTip, &G::GetNeedShowKLVTip },
        { "firstInitMainMenuIsPassed", &P::firstInitMainMenuIsPassed, nullptr,
            &G::GetFirstInitMainMenuIsPassed },
        { "isLoaded", &P::isLoaded, nullptr, &G::IsReturningPlayer },
        { "isArtefactSwapped", &P::isArtefactSwapped, nullptr, &G::IsArtefactSwapped },
    };
    OnDefaultAndOnProfile([&](PlayerInfo& record) {
        // The values include a negative, and for floats a fraction, so a setter that clamped or
        // rounded would fail.
        CheckFields(*info, record, ints, 17, -3);
        CheckFields(*info, record, floats, 2.5f, -0.75f);
        CheckFields(*info, record, bools, true, false);

        // The setters without an argument only ever set their flag.
        record.isArtefactSwapped = false;
        record.firstInitMainMenuIsPassed = false;
        record.showOpeningBox = false;
        info->ArtefactSwapped();
        info->SetFirstInitMainMenuIsPassed();
        info->SetShowOpeningBox();
        EXPECT_TRUE(record.isArtefactSwapped);
        EXPECT_TRUE(record.firstInitMainMenuIsPassed);
        EXPECT_TRUE(record.showOpeningBox);

        // The bonus stage comes first, then the level.
        info->SetBonusLevel(4, 6);
        EXPECT_EQ(record.bonusStage, 4);
        EXPECT_EQ(record.bonusLevel, 6);

        info->SetCurrentGameType("BonusMatch3");
        EXPECT_EQ(record.currentGameType, "BonusMatch3");
        record.currentGameType = "Map";
        EXPECT_EQ(info->GetCurrentGameType(), "Map");

        // The saved match-3 readers return the record's texts unchanged.
        record.match3State.artefactBegin = "art";
        record.match3State.sunEnergyText = "0.5";
        record.match3State.timeText = "61";
        record.match3State.scoreText = "900";
        record.match3State.lines = { "123", "456" };
        EXPECT_EQ(info->GetSavedArtefactBegin(), "art");
        EXPECT_EQ(info->GetSavedSunEnergy(), "0.5");
        EXPECT_EQ(info->GetSavedTime(), "61");
        EXPECT_EQ(info->GetSavedScore(), "900");
        EXPECT_EQ(info->GetSavedLines(), Ids({ "123", "456" }));
    });
}

TEST_F(AccessorsTest, CountersAddToTheActiveRecord)
{
    OnDefaultAndOnProfile([&](PlayerInfo& record) {
        record.pieces = 1;
        record.tiles = 2;
        record.localTiles = 3;
        record.numMatches = 4;
        record.numSuperMatch = 5;
        // Each adder adds its argument, negatives included: localTiles 3 plus -3 gives 0;
        // AddSuperMatch adds one per call, so 5 becomes 7.
        info->AddPieces(10);
        info->AddTiles(20);
        info->AddLocalTiles(-3);
        info->AddNumMatches(40);
        info->AddSuperMatch();
        info->AddSuperMatch();
        EXPECT_EQ(record.pieces, 11);
        EXPECT_EQ(record.tiles, 22);
        EXPECT_EQ(record.localTiles, 0);
        EXPECT_EQ(record.numMatches, 44);
        EXPECT_EQ(record.numSuperMatch, 7);
    });
}

struct KindCase {
    const char* name;
    // Pointer to a per-player array holding one count for each bonus kind.
    int (PlayerInfo::*counts)[BonusKindCount];
    void (GameInfo::*set)(int, int);
    int (GameInfo::*get)(int);
    void (GameInfo::*add)(int); // null: no counter
};

TEST_F(AccessorsTest, BonusCountersAreReachedByKindAndAKindOutsideThemIsLoggedAndIgnored)
{
    using G = GameInfo;
    using P = PlayerInfo;
    const KindCase cases[] = {
        { "bonusCounts", &P::bonusCounts, &G::setBonusCount, &G::getBonusCount, &G::AddBonusCount },
        { "bonusBeforeStageCounts", &P::bonusBeforeStageCounts, &G::setBonusBeforeStageCount,
            &G::getBonusBeforeStageCount, nullptr },
        { "bonusQirCounts", &P::bonusQirCounts, &G::setBonusQirCount, &G::getBonusQirCount,
            &G::AddBonusQirCount },
        { "bonusQirBeforeStageCounts", &P::bonusQirBeforeStageCounts, &G::setBonusQirBeforeStageCount,
            &G::getBonusQirBeforeStageCount, nullptr },
    };
    OnDefaultAndOnProfile([&](PlayerInfo& record) {
        for (const KindCase& c : cases) {
            SCOPED_TRACE(c.name);
            // A reference into the record, so writes through the setters show here and direct
            // writes reach the getters.
            int(&counts)[BonusKindCount] = record.*c.counts;
            for (int kind = 0; kind < BonusKindCount; ++kind) {
                (info.get()->*c.set)(kind, 10 + kind);
            }
            // Four expected values, so the table assumes BonusKindCount is four.
            EXPECT_EQ(
                std::vector<int>(counts, counts + BonusKindCount), std::vector<int>({ 10, 11, 12, 13 }));
            // Set directly to test the getter alone; the later counts[3] == 30 check relies on
            // BonusTime being kind 3.
            counts[BonusTime] = 30;
            EXPECT_EQ((info.get()->*c.get)(BonusTime), 30);
            if (c.add != nullptr) {
                (info.get()->*c.add)(BonusBomb);
                // The adder raises the count by one, from the 11 set for BonusBomb above to 12.
                EXPECT_EQ(counts[BonusBomb], 12);
            }
            log.Take();
            // Below zero, exactly at the count, and far past it.
            for (int kind : { -1, int(BonusKindCount), 1000 }) {
                SCOPED_TRACE(kind);
                (info.get()->*c.set)(kind, 99);
                // A kind out of range reads as 0, and the set just before it stores nothing.
                EXPECT_EQ((info.get()->*c.get)(kind), 0);
                if (c.add != nullptr) {
                    (info.get()->*c.add)(kind);
                }
                // Each out-of-range call logs one line: the set and the get make two, the add a
                // third.
                EXPECT_EQ(log.Take().size(), c.add != nullptr ? 3u : 2u);
            }
            // The out-of-range calls left the stored counts as they were.
            EXPECT_EQ(counts[0], 10);
            EXPECT_EQ(counts[3], 30);
        }
    });
}

// --- Options and flags of the game state ----------------------------------------------

TEST_F(AccessorsTest, OptionsAndFlagsAreTheGameStatesOwn)
{
    // Ann is made active so the last check can show that setting the options wrote nothing to her
    // record.
    PlayerInfo& ann = Profile("Ann");
    info->activePlayerName = "Ann";
    const struct {
        const char* name;
        int GameInfo::*field;
        void (GameInfo::*set)(int);
        int (GameInfo::*get)() const;
    } ints[] = {
        { "music", &GameInfo::musicVolume, &GameInfo::setMusicVolume, &GameInfo::getMusicVolume },
        { "sound", &GameInfo::soundVolume, &GameInfo::setSoundVolume, &GameInfo::getSoundVolume },
        { "environment", &GameInfo::environmentVolume, &GameInfo::setEnvironmentVolume,
            &GameInfo::getEnvironmentVolume },
        { "numberISplash", &GameInfo::numberISplash, &GameInfo::setNumberISplash,
            &GameInfo::getNumberISplash },
    };
    for (const auto& c : ints) {
        SCOPED_TRACE(c.name);
        (info.get()->*c.set)(37);
        EXPECT_EQ(info.get()->*c.field, 37);
        info.get()->*c.field = 12;
        EXPECT_EQ((info.get()->*c.get)(), 12);
    }
    const struct {
        const char* name;
        bool GameInfo::*field;
        void (GameInfo::*set)(bool); // null: no setter
        bool (GameInfo::*get)() const; // null: no getter
    } bools[] = {
        { "fullscreen", &GameInfo::fullscreen, &GameInfo::setFullscreen, &GameInfo::getFullscreen },
        { "customCursor", &GameInfo::customCursor, &GameInfo::setCustomCursor, &GameInfo::getCustomCursor },
        { "previewSSMode", &GameInfo::previewSSMode, &GameInfo::setPreviewSSMode,
            &GameInfo::getPreviewSSMode },
        { "previewSSFromMain", &GameInfo::previewSSFromMain, &GameInfo::setPreviewSSModeFromMain,
            &GameInfo::IsPreviewSSFromMain },
        { "isScreensaver", &GameInfo::isScreensaver, nullptr, &GameInfo::IsScreensaverMode },
        { "needDecLivesOnExit", &GameInfo::needDecLivesOnExit, nullptr, &GameInfo::NeedDecLivesOnExit },
        { "isGameOver", &GameInfo::isGameOver, nullptr, &GameInfo::IsGameOver },
        { "gameFlag", &GameInfo::gameFlag, &GameInfo::setGame, nullptr },
        { "tafFlag", &GameInfo::tafFlag, &GameInfo::setTaF, nullptr },
    };
    for (const auto& c : bools) {
        SCOPED_TRACE(c.name);
        for (bool value : { true, false }) {
            if (c.set != nullptr) {
                (info.get()->*c.set)(value);
                EXPECT_EQ(info.get()->*c.field, value);
            }
            if (c.get != nullptr) {
                info.get()->*c.field = value;
                EXPECT_EQ((info.get()->*c.get)(), value);
            }
        }
    }
    EXPECT_FALSE(ann.viewHistory) << "no option is the player's";

    info->isScreensaver = false;
    // Takes no argument and only turns the flag on.
    info->setScreensaver();
    EXPECT_TRUE(info->isScreensaver);

    info->showNewChestBage = true;
    // Reads the opposite of showNewChestBage: true only once the badge flag is cleared.
    EXPECT_FALSE(info->isShowingNewChest());
    info->setShowedNewChest();
    EXPECT_FALSE(info->showNewChestBage);
    EXPECT_TRUE(info->isShowingNewChest());

    info->debugScreen = 3;
    // The getter returns the stored page as it is, even 3, which the toggle in the other test
    // never reaches.
    EXPECT_EQ(info->GetDebugScreen(), 3);
}

TEST_F(AccessorsTest, TheScreensaverReadsAreThoseOfTheOptionsInForce)
{
    info->ssOptions.ssEnable = false;
    info->ssOptions.musicVolume = 11;
    info->ssOptions.environmentVolume = 22;
    info->ssOptions.timeMode = ScreensaverOptions::FastTime;
    // The edit copy is reset to defaults, so a read that used it instead of ssOptions would not
    // give 11, 22 or fast time.
    info->ssOptionsEdit = ScreensaverOptions();
    info->ssCurrentStage = 5;
    EXPECT_FALSE(info->isScreensaverEnabled());
    EXPECT_EQ(info->GetSSMusicVolume(), 11);
    EXPECT_EQ(info->GetSSEnvironmentVolume(), 22);
    EXPECT_TRUE(info->IsSSFastTime());
    EXPECT_EQ(info->GetSSCurrentStage(), 5);
    info->ssOptions.ssEnable = true;
    info->ssOptions.timeMode = ScreensaverOptions::RealTime;
    EXPECT_TRUE(info->isScreensaverEnabled());
    EXPECT_FALSE(info->IsSSFastTime());
}

TEST_F(AccessorsTest, BackgroundsCountAmongTheStagesReached)
{
    const struct {
        int cycle;
        int stage;
        const char* enabled; // one character a stage
        bool anySelected;
        int maxStage;
        int enabledCount;
    } cases[] = {
        { 1, 0, "1000000", false, 0, 0 }, { 1, 1, "1000000", true, 1, 1 }, { 1, 3, "0010000", true, 3, 1 },
        { 1, 3, "0001111", false, 3, 0 }, { 1, 7, "0000001", true, 7, 1 },
        { 2, 1, "0000001", true, 7, 1 }, // every stage from the second cycle on
        { 3, 0, "1101011", true, 7, 5 },
        { 1, 9, "1111111", true, 9, 7 }, // stored past the last: never past seven
        { 1, -1, "1111111", true, -1, 0 }, // read as stage 1; no backgrounds counted
    };
    // From the second cycle every stage counts as reached: cycle 3 at stage 0 with "1101011"
    // counts all five enabled backgrounds, and maxStage is 7.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "cycle " << c.cycle << " stage " << c.stage << " " << c.enabled);
        info->defaultPlayer.cycle = c.cycle;
        info->defaultPlayer.stage = c.stage;
        // Reads kStageCount characters of each string; every string has seven, so kStageCount must
        // not exceed seven.
        for (int i = 0; i < kStageCount; ++i) {
            info->ssOptions.backgroundEnabled[i] = c.enabled[i] == '1';
        }
        // In cycle 1 only stages up to the stored one count: at stage 3, "0010000" enables stage
        // 3, so one is selected, while "0001111" enables only later stages and none count.
        EXPECT_EQ(info->isAnyBackgroundSelected(), c.anySelected);
        EXPECT_EQ(info->getMaxStage(), c.maxStage);
        EXPECT_EQ(info->GetEnabledSSBackgroundCount(), c.enabledCount);
    }
}

// --- Computed from the level lists -----------------------------------------------------------------

TEST_F(AccessorsTest, TheAdjustedValueIsTheFactorOfTheFirstThresholdAboveTheValue)
{
    // The expected factors are those in force once LoadDifficulty has run, so it comes before any
    // read.
    info->LoadDifficulty();
    const struct {
        float value;
        float factor;
    } cases[] = {
        { -5.0f, 0.35f },
        { 27.9f, 0.35f },
        { 28.0f, 0.2f },
        { 39.99f, 0.2f },
        { 40.0f, 0.0f },
        { 64.9f, 0.0f },
        { 65.0f, -0.2f },
        { 74.9f, -0.2f },
        { 75.0f, -0.35f },
        { 1000.0f, -0.35f },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // A value equal to a threshold falls into the band above it: 27.9 gives 0.35 but 28.0
        // gives 0.2, and 75.0 already gives the last factor, -0.35.
        EXPECT_FLOAT_EQ(info->GetAdjustedValue(c.value, 28, 40, 65, 75), c.factor);
    }
}

TEST_F(AccessorsTest, TheLevelOrdinalRunsRoundTheTwentyEightLevelsOfTheMap)
{
    LevelLists();
    const struct {
        int stage;
        int level;
        int number;
        int ordinal;
    } cases[] = {
        { 1, 1, 1, 28 }, { 2, 1, 1, 6 }, { 3, 1, 1, 16 }, { 1, 1, 2, 1 },
        { 1, 2, 1, 3 }, // after the three rounds of level 1
        { 2, 1, 23, 28 }, { 2, 1, 24, 1 }, { 7, 1, 1, 28 },
        { 1, 1, 0, 27 }, // a number set to 0 stays on the map
        { 1, 1, -30, 25 }, { 9, 1, 1, 28 }, // read as stage 1
    };
    // The ordinal stays within 1 to 28 and wraps: number 23 of stage 2 gives 28 and number 24
    // gives 1; stepping back from number 1 (28), number 0 gives 27 and number -30 lands on 25.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stage << "/" << c.level << "/" << c.number);
        info->defaultPlayer.stage = c.stage;
        info->defaultPlayer.level = c.level;
        info->defaultPlayer.number = c.number;
        EXPECT_EQ(info->GetLevelOrdinal(), c.ordinal);
    }
}

TEST_F(AccessorsTest, TheTypeOfLevelIsThatOfTheCampaignsCurrentLevel)
{
    LevelLists();
    const struct {
        int stage;
        int level;
        const char* type;
        bool logged;
    } cases[] = {
        { 1, 1, "TYPE_MATCH3", false }, { 1, 2, "TYPE_ISPY", false }, { 1, 3, "TYPE_BONUS", false },
        { 1, 4, "", false }, // a type the lists do not know
        { 2, 1, "TYPE_MATCH3", false }, { 0, 1, "", false }, { 1, 0, "", false }, { 1, 5, "", true },
        { 3, 1, "", true }, { 9, 1, "", true }, // the stored stage, not the stage it reads as
    };
    // The campaign's current level decides the type in both game types, so the BonusMatch3 pass
    // expects the same results as the Match3 one.
    for (const char* gameType : { "Match3", "BonusMatch3" }) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << gameType << " " << c.stage << "/" << c.level);
            info->defaultPlayer.currentGameType = gameType;
            info->defaultPlayer.stage = c.stage;
            info->defaultPlayer.level = c.level;
            log.Take();
            // Stage or level 0 gives "" silently, a level or stage past the lists gives "" with a
            // log line, and a listed level of unknown type gives "" silently.
            EXPECT_EQ(info->getTypeLevel(), c.type);
            EXPECT_EQ(!log.Take().empty(), c.logged);
        }
    }
}

TEST_F(AccessorsTest, ArtefactsAreCountedOverTheMatch3AndHiddenObjectLevels)
{
    LevelLists();
    const struct {
        const char* gameType;
        int stage;
        int bonusStage;
        int count;
        int stageAfter;
        bool logged;
    } cases[] = {
        { "Match3", 1, 1, 5, 1, false },
        { "ISpy", 2, 1, 2, 2, false },
        { "Map", 0, 1, 5, 1, false }, // the stage is raised to 1 and kept
        { "Map", -4, 1, 5, 1, false },
        { "Match3", 3, 1, 0, 3, true },
        { "BonusMatch3", 0, 1, 3, 0, false }, // a bonus level leaves the stage alone
        { "BonusMatch3", 1, 2, 1, 1, false },
        { "BonusMatch3", 1, 3, 0, 1, false },
        { "BonusMatch3", 1, 4, 0, 1, true },
    };
    // In BonusMatch3 the box chosen by bonusStage is counted: box 1 gives e1, e2 and e3, so 3; box
    // 3 exists but has no levels and gives 0 silently; box 4 does not exist and is logged.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gameType << " " << c.stage << "/" << c.bonusStage);
        info->defaultPlayer.currentGameType = c.gameType;
        info->defaultPlayer.stage = c.stage;
        info->defaultPlayer.bonusStage = c.bonusStage;
        log.Take();
        // For the other game types the stage's match-3 and hidden-object artefacts are counted:
        // stage 1 gives 3 + 2 = 5, leaving out z1 of the quest and w1 of the unknown level; stage
        // 2 gives v1 and v2; stage 3 does not exist, gives 0 and is logged.
        EXPECT_EQ(info->GetCurrentLevelArtefactCount(), c.count);
        EXPECT_EQ(info->defaultPlayer.stage, c.stageAfter);
        EXPECT_EQ(!log.Take().empty(), c.logged);
    }
}

TEST_F(AccessorsTest, BonusBoxesCountTheirRoundsAndTheLevelsCompleted)
{
    LevelLists();
    PlayerInfo& p = info->defaultPlayer;
    p.openingBonusBox = 2;
    p.numOfCompleteLevels = 3;
    // Three, the number of boxes LevelLists made.
    EXPECT_EQ(info->GetBonusBoxCount(), 3);
    const struct {
        int box;
        int rounds;
        int completed;
        bool logged;
    } cases[] = {
        { 1, 2, 2, false }, // a box before the opening one is full
        { 2, 1, 1, false }, // what is left after the full boxes
        { 3, 0, 0, false }, // a box after it has nothing yet
        { 0, 0, 0, true },
        { 4, 0, 0, true },
        { -1, 0, 0, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        log.Take();
        // With box 2 opening and 3 levels completed, box 1's two rounds are full and box 2 gets
        // the one left, 3 - 2 = 1.
        EXPECT_EQ(info->GetBonusBoxLevelCount(c.box), c.rounds);
        EXPECT_EQ(info->GetBoxCompletedLevels(c.box), c.completed);
        // An invalid box logs once per call, so the two calls give two lines.
        EXPECT_EQ(log.Take().size(), c.logged ? 2u : 0u);
    }
}

TEST_F(AccessorsTest, OpeningTheNextBoxStopsAfterTheLastAndAlwaysClearsTheShowFlag)
{
    LevelLists();
    PlayerInfo& p = info->defaultPlayer;
    const struct {
        int opening;
        bool show;
        bool pendingBefore;
        int openingAfter;
    } cases[] = {
        { 0, true, true, 1 },
        { 1, false, false, 2 },
        { 3, false, false, 4 },
        { 4, false, true, 4 }, // past the last box already
        { 9, true, true, 9 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opening);
        p.openingBonusBox = c.opening;
        p.showOpeningBox = c.show;
        // Pending while the show flag is set, or when the opening box is already past the three
        // boxes, as with 4 and 9.
        EXPECT_EQ(info->IsBoxOpeningPending(), c.pendingBefore);
        // The counter advances by one up to 4, one past the last of the three boxes, and then
        // stays.
        info->OpenNextBonusBox();
        EXPECT_EQ(p.openingBonusBox, c.openingAfter);
        // The show flag is cleared whether or not the counter moved.
        EXPECT_FALSE(p.showOpeningBox);
    }
}

} // namespace
