/*
 * Exercises GameInfo's player profiles and hi-score table: adding, selecting, renaming and
 * deleting players, drawing uids, choosing the screensaver background, and placing results in the
 * table. ProfilesTest works on a state built in memory. It files profiles straight into the
 * profiles map through Profile, and catches the text variables the state sets in a global map that
 * SetUp empties. SavingStateTest starts from the default file written into the temporary folder,
 * and Reloaded saves and loads a fresh GameInfo, so a check sees only what reached the disk.
 * ResultEntryTest uses that round trip to follow a won level's result through the saves before and
 * after its OK.
 */
#include "state/game_info.h"

#include "engine/core/math_utils.h"
#include "game_state_test_files.h"
#include "state_test_util.h"
#include "tests/support/log_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace state_test;

// What the game state told the GUI's text variables.
std::map<std::string, std::string> g_variables;
// Keeps only the last value each variable was given, which is what the tests compare against.
void RecordVariable(const std::string& name, const std::string& value)
{
    g_variables[name] = value;
}

class ProfilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The map outlives each fixture, so it is emptied before the callback is installed; the
        // fixed seed makes the uid draws repeatable.
        g_variables.clear();
        info->setTextVariable = RecordVariable;
        SeedRandom(1234);
    }

    // Files a record under its key without AddNewPlayer, so no uid is drawn and nothing is
    // selected. The lookup is reset so that a name cached by an earlier GetPlayerInfo cannot hide
    // the new record. The reference returned is the filed record, not the local copy.
    PlayerInfo& Profile(const std::string& name, int uid = 0)
    {
        PlayerInfo record(name);
        record.uid = uid;
        info->profiles.emplace(name, record);
        info->ResetPlayerLookup();
        return info->profiles.at(name);
    }

    // Stage 1 of the campaign: one match-3 level of two rounds.
    void OneStage()
    {
        // The level row's "Name" value comes from the first of these ids, as the selection test
        // checks with "m1".
        LevelInfo level;
        level.type = LevelTypeMatch3;
        level.levelIds = { "m1", "m2" };
        info->stages.assign(1, LevelStage());
        info->stages[0].levels.push_back(level);
    }

    LogLines log;
    std::unique_ptr<GameInfo> info = std::make_unique<GameInfo>();
};

TEST_F(ProfilesTest, ANewPlayerIsFiledSelectedAndStartsANewGame)
{
    PlayerInfo& old = Profile("Ann", 5);
    old.stage = 3;
    info->activePlayerName = "Ann";
    const ScreensaverOptions before = info->ssOptions;
    // Drops the lines logged while setting up, so the Take below sees only what AddNewPlayer
    // logged.
    log.Take();

    ASSERT_TRUE(info->AddNewPlayer("Bo"));
    ASSERT_EQ(info->profiles.count("Bo"), 1u);
    const PlayerInfo& bo = info->profiles.at("Bo");
    EXPECT_EQ(bo.name, "Bo");
    EXPECT_EQ(info->activePlayerName, "Bo");
    EXPECT_EQ(&info->GetPlayerInfo(info->activePlayerName), &bo);
    // The new uid is drawn in 1..31999 and differs from the one already held; the old profile
    // keeps its own.
    EXPECT_GE(bo.uid, 1);
    EXPECT_LE(bo.uid, 31999);
    EXPECT_NE(bo.uid, 5);
    EXPECT_EQ(old.uid, 5);
    EXPECT_EQ(bo.currentGameType, "NewGame");
    EXPECT_EQ(bo.numShowSS, 1);
    EXPECT_EQ(bo.stage, 0);
    EXPECT_TRUE(std::equal(std::begin(before.backgroundEnabled), std::end(before.backgroundEnabled),
        std::begin(info->ssOptions.backgroundEnabled)))
        << "a new player stands before the first stage";
    EXPECT_EQ(g_variables["ActivePlayer"], "Bo");
    // The new player is in the altar, which starts no level row.
    for (const PlayerInfo* p : { static_cast<const PlayerInfo*>(&old), &bo }) {
        EXPECT_EQ(p->actionRows.size(), 1u) << p->name;
        EXPECT_TRUE(p->levelRows.empty()) << p->name;
    }
    const std::vector<std::string> lines = log.Take();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Select player : Bo"), lines.end());
}

TEST_F(ProfilesTest, ANameInUseAddsNobodyButTheLookupIsStillReset)
{
    Profile("Ann", 5);
    // The record is keyed "Bo" but carries "Cy", so AddNewPlayer must refuse a name that matches
    // either a key or a carried name.
    Profile("Bo", 6).name = "Cy"; // renamed in this run
    info->activePlayerName = "Ann";
    for (const char* name : { "Ann", "Bo", "Cy" }) {
        SCOPED_TRACE(name);
        // Fills the lookup cache anew each round, so the reset after each refused add is seen
        // every time.
        info->GetPlayerInfo("Dee");
        ASSERT_EQ(info->lookupName, "Dee");
        EXPECT_FALSE(info->AddNewPlayer(name));
        EXPECT_EQ(info->lookupName, "") << "the lookup cache is reset";
        EXPECT_EQ(info->profiles.size(), 2u);
        EXPECT_EQ(info->activePlayerName, "Ann");
        EXPECT_EQ(info->profiles.at("Ann").uid, 5);
        EXPECT_TRUE(g_variables.empty());
    }
}

TEST_F(ProfilesTest, SelectingAPlayerStartsRowsForEveryoneFromTheNewActivePlayer)
{
    OneStage();
    PlayerInfo& ann = Profile("Ann");
    PlayerInfo& bo = Profile("Bo");
    ann.lives = 1;
    bo.lives = 4;
    bo.stage = 1;
    log.Take();

    info->setActivePlayer("Bo");
    EXPECT_EQ(info->getName(), "Bo");
    EXPECT_EQ(g_variables["ActivePlayer"], "Bo");
    for (const PlayerInfo* p : { &ann, &bo }) {
        SCOPED_TRACE(p->name);
        ASSERT_EQ(p->levelRows.size(), 1u);
        EXPECT_EQ(p->actionRows.size(), 1u);
        // Every profile's row shows the lives of the newly active player, Bo's 4, not its own.
        EXPECT_EQ(p->levelRows[0].GetValues().at("Live"), "4");
        EXPECT_EQ(p->levelRows[0].GetValues().at("Name"), "m1");
    }
    EXPECT_EQ(log.Take(), std::vector<std::string> { "Select player : Bo" });

    // A name no profile has is still selected: the default record answers.
    info->setActivePlayer("Nobody");
    EXPECT_EQ(info->getName(), "Nobody");
    EXPECT_EQ(g_variables["ActivePlayer"], "Nobody");
    EXPECT_EQ(&info->GetPlayerInfo(info->activePlayerName), &info->defaultPlayer);
    // Ann's action rows grow from one to two: this second selection adds a row to her profile even
    // though no profile answers the name.
    EXPECT_EQ(ann.actionRows.size(), 2u);
}

TEST_F(ProfilesTest, WithoutAnApplicationSelectingAPlayerSetsNoVariable)
{
    // A null callback is allowed; selection then sets no variable.
    info->setTextVariable = nullptr;
    Profile("Ann");
    info->setActivePlayer("Ann");
    EXPECT_EQ(info->getName(), "Ann");
    EXPECT_TRUE(g_variables.empty());
}

TEST_F(ProfilesTest, DeletingRemovesTheProfileAndAnUnknownNameThrows)
{
    Profile("Ann");
    Profile("Bo");
    info->activePlayerName = "Ann";
    info->GetPlayerInfo("Ann").score = 7;

    info->DeletePlayer("Ann");
    EXPECT_EQ(info->profiles.count("Ann"), 0u);
    EXPECT_EQ(info->activePlayerName, "Ann") << "the selection is left as it was";
    // With its profile gone, the still-active name falls back to the default record.
    EXPECT_EQ(&info->GetPlayerInfo("Ann"), &info->defaultPlayer);

    // Caches "Bo" so that the reset done before the throw can be seen.
    info->GetPlayerInfo("Bo");
    ASSERT_EQ(info->lookupName, "Bo");
    EXPECT_THROW(info->DeletePlayer("Ann"), std::runtime_error);
    EXPECT_EQ(info->lookupName, "") << "the lookup cache is reset before the throw";
    EXPECT_EQ(info->profiles.size(), 1u);
}

TEST_F(ProfilesTest, PlayerNamesAreReadInKeyOrderWithTheNamesTheRecordsCarry)
{
    Profile("Cy");
    // Keyed "Ann" but carrying "Zed": index 0 follows key order, yet the name read is the carried
    // one.
    Profile("Ann").name = "Zed";
    Profile("Bo");
    EXPECT_EQ(info->getNumberOfPlayers(), 3);
    EXPECT_FALSE(info->NoPlayers());
    const struct {
        int index;
        const char* name;
        bool logged;
    } cases[] = {
        { 0, "Zed", false },
        { 1, "Bo", false },
        { 2, "Cy", false },
        { 3, "", false },
        { 100, "", false },
        { -1, "", true },
    };
    // An index past the end returns "" quietly; a negative one returns "" and logs a line.
    log.Take();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(info->getPlayerName(c.index), c.name);
        EXPECT_EQ(!log.Take().empty(), c.logged);
    }
    EXPECT_TRUE(info->isPlayerExist("Ann"));
    EXPECT_FALSE(info->isPlayerExist("Zed")) << "filed under its old name until the next load";

    info->profiles.clear();
    EXPECT_TRUE(info->NoPlayers());
    EXPECT_EQ(info->getNumberOfPlayers(), 0);
}

TEST_F(ProfilesTest, ANewUidIsDrawnUntilNoProfileAndNoHiScoreHasIt)
{
    // The draws the generator will make, so that the first ones can be taken.
    SeedRandom(99);
    std::vector<int> draws;
    for (int i = 0; i < 6; ++i) {
        // The same range, 1..31999, that new players' uids fall in. Reseeding with 99 later makes
        // setUID draw exactly this list.
        draws.push_back(RandomInt(31999) + 1);
    }
    // The first five draws are made taken, two as profile uids and three as hi-score uids. Free is
    // then the sixth draw, unless it repeats one of the five; in that case free stays 0 and the
    // ASSERT stops the test.
    const std::set<int> taken(draws.begin(), draws.begin() + 5);
    int free = 0;
    for (int uid : draws) {
        if (taken.count(uid) == 0) {
            free = uid;
            break;
        }
    }
    ASSERT_NE(free, 0);

    Profile("Ann", draws[0]);
    Profile("Bo", draws[1]);
    info->activePlayerName = "Bo";
    for (int i = 2; i < 5; ++i) {
        HiScoresElem entry;
        entry.uid = draws[static_cast<size_t>(i)];
        info->hiScores.push_back(entry);
    }
    // Reseeding replays the draws. setUID must skip all five taken values, Bo's own current uid
    // among them, and settle on free; only the active profile's uid changes.
    SeedRandom(99);
    info->setUID();
    EXPECT_EQ(info->profiles.at("Bo").uid, free);
    EXPECT_EQ(info->profiles.at("Ann").uid, draws[0]);
}

TEST_F(ProfilesTest, WithEveryUidTakenTheUidStaysAndTheLogSaysWhy)
{
    Profile("Ann", 17);
    info->activePlayerName = "Ann";
    // Every uid from 1 to 31999 is held by a hi-score entry, so no draw can be free. setUID gives
    // up instead of drawing forever, keeps 17 and logs the reason.
    info->hiScores.resize(31999);
    for (int uid = 1; uid <= 31999; ++uid) {
        info->hiScores[static_cast<size_t>(uid - 1)].uid = uid;
    }
    log.Take();
    info->setUID();
    EXPECT_EQ(info->profiles.at("Ann").uid, 17);
    EXPECT_FALSE(log.Take().empty());
}

TEST_F(ProfilesTest, TheScreensaverGetsTheBackgroundOfTheActivePlayersStage)
{
    const struct {
        int stage;
        // Stage n switches on background n-1 alone; for example, stage 3 gives index 2. Stage 0
        // switches on none, and the out-of-range stages 9 and -2 give background 0, as for stage
        // 1.
        int background; // -1: none switched on
    } cases[] = { { 0, -1 }, { 1, 0 }, { 3, 2 }, { 7, 6 }, { 9, 0 }, { -2, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        info->ssOptions = ScreensaverOptions();
        // Index 0 is cleared first, so a case expecting background 0 proves that NewSSOptions set
        // it rather than the defaults.
        info->ssOptions.backgroundEnabled[0] = false;
        info->defaultPlayer.stage = c.stage;
        // Starts at 5 to show that NewSSOptions sets it back to 1.
        info->defaultPlayer.numShowSS = 5;
        info->NewSSOptions();
        for (int i = 0; i < kStageCount; ++i) {
            EXPECT_EQ(info->ssOptions.backgroundEnabled[i], i == c.background) << i;
        }
        EXPECT_EQ(info->defaultPlayer.numShowSS, 1);
    }
}

// --- Hi-scores -----------------------------------------------------------------

struct Entry {
    int uid;
    int score;
    // Only uid and score are compared, so whole tables can be checked with one EXPECT_EQ.
    bool operator==(const Entry& other) const { return uid == other.uid && score == other.score; }
};

// Prints "uid:score", so a failing table reads as, for example, 100:100, 101:90.
std::ostream& operator<<(std::ostream& out, const Entry& e)
{
    return out << e.uid << ":" << e.score;
}

TEST_F(ProfilesTest, AResultGoesAfterEveryEntryAtLeastAsGoodAndTheTableKeepsTen)
{
    // uids 100..109 with scores 100, 90, ..., 10: a full table in descending order.
    std::vector<Entry> ten;
    for (int i = 0; i < 10; ++i) {
        ten.push_back({ 100 + i, 100 - 10 * i });
    }
    std::vector<Entry> tenWithNewThird = ten;
    // 85 ranks below 90 at index 1, so it goes in at index 2, and the last entry, 109:10, drops
    // out to keep ten.
    tenWithNewThird.insert(tenWithNewThird.begin() + 2, Entry { 1, 85 });
    tenWithNewThird.pop_back();
    std::vector<Entry> tenEqualNumbered;
    for (int i = 0; i < 10; ++i) {
        // A new 50 goes after all ten equal scores, as the eleventh, so it is cut and the table
        // stays as it was.
        tenEqualNumbered.push_back({ 200 + i, 50 });
    }

    const struct {
        const char* label;
        std::vector<Entry> table;
        Entry result;
        std::vector<Entry> expected;
    } cases[] = {
        { "into an empty table", {}, { 1, 10 }, { { 1, 10 } } },
        { "a new best goes first", { { 2, 50 } }, { 1, 60 }, { { 1, 60 }, { 2, 50 } } },
        { "equal scores keep the older first", { { 2, 50 }, { 3, 50 } }, { 1, 50 },
            { { 2, 50 }, { 3, 50 }, { 1, 50 } } },
        { "the player's own entry goes even for a lower score", { { 1, 100 }, { 2, 50 } }, { 1, 10 },
            { { 2, 50 }, { 1, 10 } } },
        { "only the first entry of the player goes", { { 1, 100 }, { 1, 90 }, { 2, 50 } }, { 1, 95 },
            { { 1, 95 }, { 1, 90 }, { 2, 50 } } },
        { "an eleventh below all is cut at once", ten, { 1, 5 }, ten },
        { "a new third pushes the last out", ten, { 1, 85 }, tenWithNewThird },
        { "ten equal scores keep theirs", tenEqualNumbered, { 1, 50 }, tenEqualNumbered },
    };
    // The cases also show that only the first entry with the result's uid is removed before the
    // result goes in, even when the new score is lower; later entries with that uid stay.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        info->hiScores.clear();
        for (const Entry& e : c.table) {
            HiScoresElem h;
            h.uid = e.uid;
            h.score = e.score;
            info->hiScores.push_back(h);
        }
        // No player is selected here, so the result is read from the default record.
        info->defaultPlayer.uid = c.result.uid;
        info->defaultPlayer.score = c.result.score;
        info->WriteResultToHiScores();
        std::vector<Entry> table;
        for (const HiScoresElem& h : info->hiScores) {
            table.push_back({ h.uid, h.score });
        }
        EXPECT_EQ(table, c.expected);
    }
}

TEST_F(ProfilesTest, AResultCarriesTheSelectedNameTheRoundTheStageAndTheCycle)
{
    OneStage();
    PlayerInfo& ann = Profile("Ann", 42);
    // The entry is named by the profile key "Ann", not by the carried "Renamed".
    ann.name = "Renamed";
    ann.score = 300;
    ann.cycle = 2;
    ann.stage = 1;
    ann.level = 1;
    // number becomes the entry's round, 2; cycle and stage carry over as they are.
    ann.number = 2;
    info->activePlayerName = "Ann";
    info->WriteResultToHiScores();

    ann.stage = 9; // read as stage 1
    ann.number = 1;
    ann.score = 10;
    // With a new uid the first entry is no longer this player's, so it stays, and 10 goes after
    // 300.
    ann.uid = 43;
    info->WriteResultToHiScores();

    ASSERT_EQ(info->hiScores.size(), 2u);
    const HiScoresElem& first = info->hiScores[0];
    EXPECT_EQ(first.name, "Ann");
    EXPECT_EQ(first.uid, 42);
    EXPECT_EQ(first.score, 300);
    EXPECT_EQ(first.cycle, 2);
    EXPECT_EQ(first.stage, 1);
    EXPECT_EQ(first.round, 2);
    EXPECT_EQ(info->hiScores[1].stage, 1);
    EXPECT_EQ(info->hiScores[1].round, 1);
}

TEST_F(ProfilesTest, HiScoreLinesAreCountedFromOneAndOthersAreEmpty)
{
    for (int score : { 30, 20 }) {
        HiScoresElem h;
        h.name = "P" + std::to_string(score);
        h.score = score;
        h.stage = 4;
        info->hiScores.push_back(h);
    }
    log.Take();
    EXPECT_EQ(info->getHiScoresLine(1).name, "P30");
    EXPECT_EQ(info->getHiScoresLine(2).score, 20);
    EXPECT_TRUE(log.Take().empty());
    // 0, a line past the end and a negative line each give an empty entry and one logged line.
    for (int i : { 0, 3, -1 }) {
        SCOPED_TRACE(i);
        const HiScoresElem line = info->getHiScoresLine(i);
        EXPECT_EQ(line.name, "");
        EXPECT_EQ(line.score, 0);
        EXPECT_EQ(line.stage, 0);
        EXPECT_EQ(log.Take().size(), 1u);
    }
}

// A game state loaded from the default file, which saves, and read back as
// the next start reads it.
class SavingStateTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        // The default file gives the first load a state to start from.
        WriteText(work / "GameInfoDefault.xml", kDefaultFile);
        info->LoadGameState();
        // Switched on after the load and before any test saves.
        info->saveEnabled = true;
    }

    std::unique_ptr<GameInfo> Reloaded()
    {
        // Saves first, then reads into a new GameInfo, so nothing held only in info's memory
        // reaches the check.
        info->SaveGameState();
        auto reloaded = std::make_unique<GameInfo>();
        reloaded->LoadGameState();
        return reloaded;
    }

    std::unique_ptr<GameInfo> info = std::make_unique<GameInfo>();
};

// --- Renaming --------------------------------------------------------------------

using RenameTest = SavingStateTest;

TEST_F(RenameTest, ARenamedPlayerIsFiledUnderTheNewNameAndStaysSelectedAfterAReload)
{
    ASSERT_TRUE(info->AddNewPlayer("Ann"));
    ASSERT_TRUE(info->AddNewPlayer("Bo"));
    info->setScore(77);
    const int uid = info->profiles.at("Bo").uid;

    // setName changes only the carried name: the record stays filed as "Bo" and getName keeps
    // "Bo", while index 1 already reads "Cy".
    info->setName("Cy");
    EXPECT_FALSE(info->isPlayerExist("Cy"));
    EXPECT_TRUE(info->isPlayerExist("Bo"));
    EXPECT_EQ(info->getPlayerName(1), "Cy");
    EXPECT_EQ(info->getName(), "Bo");
    EXPECT_EQ(info->getScore(), 77);
    EXPECT_FALSE(info->AddNewPlayer("Cy")) << "a second Cy would take the renamed player's place";

    // After the round trip the record is filed as "Cy" and is still selected, with its uid and
    // score.
    auto reloaded = Reloaded();
    EXPECT_TRUE(reloaded->isPlayerExist("Cy"));
    EXPECT_FALSE(reloaded->isPlayerExist("Bo"));
    EXPECT_TRUE(reloaded->isPlayerExist("Ann"));
    EXPECT_EQ(reloaded->getName(), "Cy");
    EXPECT_EQ(&reloaded->GetPlayerInfo(reloaded->activePlayerName), &reloaded->profiles.at("Cy"));
    EXPECT_EQ(reloaded->getScore(), 77);
    EXPECT_EQ(reloaded->profiles.at("Cy").uid, uid);
}

TEST_F(RenameTest, ANameAnotherPlayerHasIsRefusedAndNothingIsLost)
{
    ASSERT_TRUE(info->AddNewPlayer("Ann"));
    ASSERT_TRUE(info->AddNewPlayer("Bo"));
    info->setActivePlayer("Ann");
    // Ann's record now carries "Dee", so both "Ann", a key, and "Dee", a carried name, belong to
    // another player.
    info->setName("Dee");
    info->setActivePlayer("Bo");
    const std::string logBefore = LogText();

    for (const char* taken : { "Ann", "Dee" }) {
        SCOPED_TRACE(taken);
        info->setName(taken);
        EXPECT_EQ(info->profiles.at("Bo").name, "Bo");
    }
    // Searches only the log written after logBefore, so the refusals must have logged "setName".
    EXPECT_NE(LogText().find("setName", logBefore.size()), std::string::npos);

    // Its own name, and back to its key, are no other player's.
    info->setName("Eve");
    // A player's own key is not another player's name, so it is accepted.
    info->setName("Bo");
    EXPECT_EQ(info->profiles.at("Bo").name, "Bo");

    auto reloaded = Reloaded();
    EXPECT_EQ(reloaded->getNumberOfPlayers(), 2);
    // Ann's record comes back filed under its carried name, "Dee".
    EXPECT_TRUE(reloaded->isPlayerExist("Dee"));
    EXPECT_TRUE(reloaded->isPlayerExist("Bo"));
    EXPECT_EQ(reloaded->getName(), "Bo");
}

TEST_F(RenameTest, ASelectionNoProfileHasIsSavedAsItIsAndLoadsAsAFirstStart)
{
    ASSERT_TRUE(info->AddNewPlayer("Ann"));
    // The active name stays "Ann" after the delete, so setName lands on the default record.
    info->DeletePlayer("Ann");
    info->setName("Ghost"); // renames the default record, which is never saved
    auto reloaded = Reloaded();
    // The stale selection is written as it stands, yet the load finds no profile that matches it.
    EXPECT_NE(ReadText(data / "GameInfo.xml").find("<ActivePlayer name=\"Ann\"/>"), std::string::npos);
    EXPECT_EQ(reloaded->getName(), "") << "no profile: the start script makes the first";
    EXPECT_TRUE(reloaded->NoPlayers());
}

// --- A won level's result before its OK ------------------------------------------

class ResultEntryTest : public SavingStateTest {
protected:
    // Saves; the scores of the entries of the player's uid in the saved
    // table, as the next start reads it.
    std::vector<int> SavedScoresOf(const std::string& player)
    {
        // Each call is itself a save. Entries are matched by the uid info holds now, and each
        // match must carry the player's name.
        const std::unique_ptr<GameInfo> reloaded = Reloaded();
        std::vector<int> scores;
        for (const HiScoresElem& entry : reloaded->hiScores) {
            if (entry.uid == info->profiles.at(player).uid) {
                EXPECT_EQ(entry.name, player);
                scores.push_back(entry.score);
            }
        }
        return scores;
    }
};

// A level of the campaign won before its results' OK: every save until the
// OK enters the player's result as it stands when saved, so that the saved
// table holds the player's place with the win however the game ends then;
// the OK's entry replaces it, one entry a player, and a save after the OK
// enters nothing more. A save with no result waiting, or once another player
// is chosen or the game state is loaded again, leaves the table as it was.
TEST_F(ResultEntryTest, AWonLevelsResultIsEnteredByEverySaveUntilItsOk)
{
    ASSERT_TRUE(info->AddNewPlayer("Bo"));
    info->setScore(500);
    // Bo's result goes in through the OK path directly, which gives him a place before Ann plays.
    info->WriteResultToHiScores();
    ASSERT_TRUE(info->AddNewPlayer("Ann"));
    info->setScore(100);
    EXPECT_EQ(SavedScoresOf("Ann"), std::vector<int> {}) << "nothing won, nothing entered";

    // Marks a result as waiting, so each save from now on enters Ann's current score.
    info->AwaitResultEntry();
    EXPECT_EQ(SavedScoresOf("Ann"), std::vector<int> { 100 });
    // Points added before the OK (a hidden-object level's accuracy bonus).
    info->setScore(160);
    // The waiting entry is replaced, not added to: one entry, of 160.
    EXPECT_EQ(SavedScoresOf("Ann"), std::vector<int> { 160 });
    EXPECT_EQ(SavedScoresOf("Bo"), std::vector<int> { 500 }) << "the others' places stay";
    // The OK enters the same; what comes after waits for the next level.
    info->WriteResultToHiScores();
    // After the OK there is one entry each for Bo and Ann.
    ASSERT_EQ(info->hiScores.size(), 2u);
    info->setScore(170);
    // The 170 set after the OK is not entered; the table keeps 160.
    EXPECT_EQ(SavedScoresOf("Ann"), std::vector<int> { 160 });

    // Another player chosen: the result waiting was Ann's.
    info->AwaitResultEntry();
    // Selecting another player drops the waiting result: Bo's 900 is not entered, and neither is
    // Ann's 170 once she is chosen again.
    info->setActivePlayer("Bo");
    info->setScore(900);
    EXPECT_EQ(SavedScoresOf("Bo"), std::vector<int> { 500 });
    info->setActivePlayer("Ann");
    EXPECT_EQ(SavedScoresOf("Ann"), std::vector<int> { 160 });

    // The game state loaded again.
    info->AwaitResultEntry();
    // Loading again also drops the waiting result, so 300 is not entered.
    info->LoadGameState();
    info->setScore(300);
    EXPECT_EQ(SavedScoresOf("Ann"), std::vector<int> { 160 });
}

} // namespace
