/*
 * Exercises ISpyStat, a player's record of a hidden-object, quest or altar level. It covers the
 * counters written to and read back from an ISpyStat child of a player element, the per-object
 * clicks log file kept beside it, the Start and Add calls that count a level as it is played, the
 * accuracy bonus, and the level log that GameInfo writes when a level is completed. Log files land
 * in a Log folder under the base folder that the settings give, named after the player once unsafe
 * characters are replaced. ClicksLogTest points the settings at the temporary root; LevelLogTest
 * builds a GameInfo of its own with one active player.
 */
#include "state/ispy_stat.h"

#include "state/durable_file.h"
#include "state/game_info.h"
#include "state_test_util.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <memory>

namespace {

using namespace state_test;
using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

// The clicks log's first line; each record after it holds an object id, the time of its find, and
// the misses and hints before it, each field ended by a semicolon.
const char* const kHeader = "ID;Time;Clicks;Hints;";

TEST(ISpyStatElementTest, CountersSurviveWriteAndRead)
{
    ISpyStat s;
    // notStarted is cleared first, because a record that was never started writes no element at
    // all.
    s.notStarted = false;
    s.type = ISpyStat::TypeISpy;
    s.levelTime = 12.9f;
    s.hits = 3;
    s.missed = 4;
    s.hints = 5;
    s.bonus1Time = 7.2f;
    s.bonus1Hits = 6;
    s.bonus1Missed = 7;
    s.bonus1Hints = 8;
    s.missedBeforeHit = 9;
    s.hintsBeforeHit = 10;
    s.hitsInSuccession = 11;
    s.bonus1HitsInSuccession = 12;
    s.accuracyBonusAdded = true;

    XMLDocument doc;
    XMLElement* player = doc.NewElement("Player");
    doc.InsertEndChild(player);
    s.Write(player, "p", StatLogSettings());
    const XMLElement* e = player->FirstChildElement("ISpyStat");
    ASSERT_NE(e, nullptr);
    // Times are stored as whole seconds cut down, not rounded: 12.9 is written as 12, and 7.2
    // reads back as 7.
    EXPECT_STREQ(e->Attribute("levelTime"), "12");
    EXPECT_STREQ(e->Attribute("type"), "ispy");

    ISpyStat back;
    back.Read(player, "p", StatLogSettings());
    EXPECT_FALSE(back.notStarted);
    EXPECT_EQ(back.type, ISpyStat::TypeISpy);
    EXPECT_FLOAT_EQ(back.levelTime, 12.0f);
    EXPECT_FLOAT_EQ(back.bonus1Time, 7.0f);
    EXPECT_EQ(back.hits, 3);
    EXPECT_EQ(back.missed, 4);
    EXPECT_EQ(back.hints, 5);
    EXPECT_EQ(back.bonus1Hits, 6);
    EXPECT_EQ(back.bonus1Missed, 7);
    EXPECT_EQ(back.bonus1Hints, 8);
    EXPECT_EQ(back.missedBeforeHit, 9);
    EXPECT_EQ(back.hintsBeforeHit, 10);
    EXPECT_EQ(back.hitsInSuccession, 11);
    EXPECT_EQ(back.bonus1HitsInSuccession, 12);
    EXPECT_TRUE(back.accuracyBonusAdded) << "results shown again would add the bonus again";
}

TEST(ISpyStatElementTest, NotStartedWritesNothingAndNoElementResets)
{
    ISpyStat s;
    XMLDocument doc;
    XMLElement* player = doc.NewElement("Player");
    doc.InsertEndChild(player);
    s.Write(player, "p", StatLogSettings());
    // A fresh ISpyStat starts as not started, so Write adds no child to the player.
    EXPECT_EQ(player->FirstChildElement(), nullptr);

    ISpyStat old;
    old.notStarted = false;
    old.hits = 4;
    old.type = ISpyStat::TypeAltar;
    // With no ISpyStat element under the player, the counters go back to zero and notStarted
    // returns, yet type keeps the value it had.
    old.Read(player, "p", StatLogSettings());
    EXPECT_TRUE(old.notStarted);
    EXPECT_EQ(old.hits, 0);
    EXPECT_EQ(old.type, ISpyStat::TypeAltar);
}

// Type texts are matched exactly in lower case; Altar with a capital, or no type attribute at all,
// falls back to TypeISpy.
TEST(ISpyStatElementTest, TypeTextsAndOptionalCounters)
{
    struct Case {
        const char* xml;
        int expectedType;
    } cases[] = {
        { "<Player><ISpyStat type='bonus'/></Player>", ISpyStat::TypeBonus },
        { "<Player><ISpyStat type='ispy'/></Player>", ISpyStat::TypeISpy },
        { "<Player><ISpyStat type='altar'/></Player>", ISpyStat::TypeAltar },
        { "<Player><ISpyStat type='Altar'/></Player>", ISpyStat::TypeISpy },
        { "<Player><ISpyStat/></Player>", ISpyStat::TypeISpy },
    };
    for (const Case& c : cases) {
        XMLDocument doc;
        ASSERT_EQ(doc.Parse(c.xml), tinyxml2::XML_SUCCESS);
        ISpyStat s;
        s.type = ISpyStat::TypeISpy;
        s.hits = 2;
        s.bonus1Hints = 3;
        s.missedBeforeHit = 4;
        s.accuracyBonusAdded = true;
        s.Read(doc.RootElement(), "p", StatLogSettings());
        EXPECT_EQ(s.type, c.expectedType) << c.xml;
        EXPECT_EQ(s.hits, 2) << "a missing counter keeps its value: " << c.xml;
        // Unlike hits, these counters and the accuracy flag are reset when their attribute is
        // absent, so an element without them starts them at zero.
        EXPECT_EQ(s.bonus1Hints, 0) << c.xml;
        EXPECT_EQ(s.missedBeforeHit, 0) << c.xml;
        EXPECT_FALSE(s.accuracyBonusAdded) << c.xml;
    }

    ISpyStat odd;
    odd.notStarted = false;
    // 7 matches no type, so the type attribute is written as an empty string.
    odd.type = 7;
    XMLDocument doc;
    XMLElement* player = doc.NewElement("Player");
    doc.InsertEndChild(player);
    odd.Write(player, "p", StatLogSettings());
    EXPECT_STREQ(player->FirstChildElement("ISpyStat")->Attribute("type"), "");
    EXPECT_EQ(player->FirstChildElement("ISpyStat")->Attribute("accuracyBonusAdded"), nullptr)
        << "written only once the bonus is in the score";
}

class ClicksLogTest : public TempFolderTest {
protected:
    // The base folder ends in a slash because the log path is built by appending Log/ to it, as
    // the path test below shows.
    StatLogSettings Logs(bool enabled) const
    {
        StatLogSettings logs;
        logs.enabled = enabled;
        logs.baseFolder = root.string() + "/";
        return logs;
    }
    fs::path LogFile(const std::string& fileName) const { return root / "Log" / fileName; }
};

TEST_F(ClicksLogTest, ReadsRecordsSkippingShortLinesUntilAnEmptyLine)
{
    // The header is skipped. short;1; has too few fields and is passed over. lamp lacks the final
    // semicolon but is still read. The second vase is ignored because the first record of an id
    // stays. The empty line ends reading, so after is never reached.
    WriteText(LogFile("StatClicks_Ann.ods"),
        std::string(kHeader)
            + "\n"
              "vase;12.5;2;1;\n"
              "short;1;\n"
              "lamp;3.0;0;4\n"
              "vase;99;9;9;\n"
              "\n"
              "after;1;1;1;\n");
    ISpyStat s;
    s.ReadClicksLog("Ann", Logs(true));
    ASSERT_EQ(s.clicks.size(), 2u);
    EXPECT_FLOAT_EQ(s.clicks.at("vase").time, 12.5f);
    EXPECT_EQ(s.clicks.at("vase").missed, 2);
    EXPECT_EQ(s.clicks.at("vase").hints, 1);
    EXPECT_EQ(s.clicks.at("lamp").hints, 4);
}

TEST_F(ClicksLogTest, NothingIsReadOrWrittenWhileLogsAreOff)
{
    WriteText(LogFile("StatClicks_Ann.ods"), std::string(kHeader) + "\nvase;1;2;3;\n");
    ISpyStat s;
    // With enabled false, the file that is there is not opened.
    s.ReadClicksLog("Ann", Logs(false));
    EXPECT_TRUE(s.clicks.empty());

    s.clicks["cup"] = ISpyStat::Click();
    // Nor is a file created, even with a click to write.
    s.WriteClicksLog("Bo", Logs(false));
    EXPECT_FALSE(fs::exists(LogFile("StatClicks_Bo.ods")));
}

TEST_F(ClicksLogTest, WritesTheWholeLogInIdOrder)
{
    fs::create_directories(root / "Log");
    ISpyStat s;
    s.clicks["vase"] = ISpyStat::Click { 12.56f, 2, 1 };
    s.clicks["amphora"] = ISpyStat::Click { 3.0f, 0, 0 };
    s.WriteClicksLog("Ann", Logs(true));
    // Records come out in id order, amphora before vase, whatever order they were added in; the
    // time keeps one decimal and is cut down, so 12.56 gives 12.5 and 3 gives 3.0.
    EXPECT_EQ(ReadText(LogFile("StatClicks_Ann.ods")),
        std::string(kHeader)
            + "\n"
              "amphora;3.0;0;0;\n"
              "vase;12.5;2;1;\n");
    ISpyStat back;
    back.ReadClicksLog("Ann", Logs(true));
    EXPECT_EQ(back.clicks.size(), 2u);
}

TEST_F(ClicksLogTest, PlayerNamesCannotLeaveTheLogFolder)
{
    // Every character other than a letter, digit, space, hyphen or underscore becomes one
    // underscore per byte: ../../evil has six such characters, and the two non-ASCII bytes give
    // two.
    struct Case {
        const char* name;
        const char* fileName;
    } cases[] = {
        { "Ann Lee", "StatClicks_Ann Lee.ods" },
        { "x-y_z", "StatClicks_x-y_z.ods" },
        { "../../evil", "StatClicks_______evil.ods" },
        { "a/b", "StatClicks_a_b.ods" },
        { "a\\b", "StatClicks_a_b.ods" },
        { "..", "StatClicks___.ods" },
        { "J\xc3\xb6rg", "StatClicks_J__rg.ods" },
        { "", "StatClicks_.ods" },
    };
    fs::create_directories(root / "Log");
    for (const Case& c : cases) {
        EXPECT_EQ(
            StatClicksLogPath(Logs(true).baseFolder, c.name), Logs(true).baseFolder + "Log/" + c.fileName)
            << c.name;
        ISpyStat s;
        s.WriteClicksLog(c.name, Logs(true));
        EXPECT_TRUE(fs::exists(LogFile(c.fileName))) << c.name;
    }
    // Nothing landed outside the Log folder.
    EXPECT_EQ(FilesStartingWith(root, "StatClicks").size(), 0u);
    EXPECT_EQ(FilesStartingWith(root.parent_path(), "evil").size(), 0u);
}

TEST_F(ClicksLogTest, PlayerReadAndWriteCarryTheClicksLog)
{
    fs::create_directories(root / "Log");
    ISpyStat s;
    s.notStarted = false;
    s.clicks["vase"] = ISpyStat::Click { 1.0f, 1, 0 };
    XMLDocument doc;
    XMLElement* player = doc.NewElement("Player");
    doc.InsertEndChild(player);
    // With logs on, Write also writes the clicks log under the player's name, and Read loads it
    // back.
    s.Write(player, "Ann", Logs(true));
    ASSERT_TRUE(fs::exists(LogFile("StatClicks_Ann.ods")));

    ISpyStat back;
    back.Read(player, "Ann", Logs(true));
    EXPECT_EQ(back.clicks.count("vase"), 1u);
}

// --- Counting a level -----------------------------------------------------------------

TEST(ISpyStatCountTest, EachStartBeginsItsKindFromZeroAndKeepsTheClicks)
{
    // Each start method paired with the type it must set, called through a member pointer.
    const struct {
        void (ISpyStat::*start)();
        int type;
    } starts[] = {
        { &ISpyStat::StartISpy, ISpyStat::TypeISpy },
        { &ISpyStat::StartBonus, ISpyStat::TypeBonus },
        { &ISpyStat::StartAltar, ISpyStat::TypeAltar },
    };
    for (const auto& c : starts) {
        SCOPED_TRACE(c.type);
        ISpyStat s;
        // Counts of every kind and a click for vase; the start must clear all of them except the
        // click.
        s.AddTime(3.0f);
        s.AddMiss();
        s.AddHint();
        s.AddHit("vase");
        s.AddBonusTime(1.0f);
        s.AddBonusHit();
        s.AddBonusMiss();
        s.AddBonusHint();
        s.accuracyBonusAdded = true;
        (s.*c.start)();
        EXPECT_FALSE(s.notStarted);
        EXPECT_EQ(s.type, c.type);
        EXPECT_EQ(s.levelTime, 0.0f);
        EXPECT_EQ(s.bonus1Time, 0.0f);
        EXPECT_EQ(s.hits + s.missed + s.hints + s.bonus1Hits + s.bonus1Missed + s.bonus1Hints, 0);
        EXPECT_EQ(s.missedBeforeHit + s.hintsBeforeHit, 0);
        EXPECT_FALSE(s.accuracyBonusAdded) << "a new level earns its own bonus";
        EXPECT_EQ(s.clicks.count("vase"), 1u);
    }
}

TEST(ISpyStatCountTest, HitsMissesHintsAndTheirSuccessions)
{
    ISpyStat s;
    s.StartISpy();
    // AddTime adds to levelTime: 2 then 1.5 makes 3.5 by the first hit.
    s.AddTime(2.0f);
    s.AddMiss();
    s.AddMiss();
    s.AddHint();
    s.AddTime(1.5f);
    // The first find of vase records the time so far, 3.5, and the two misses and one hint since
    // the previous find.
    s.AddHit("vase");
    s.AddHit("lamp");
    // Two hits with nothing between them.
    EXPECT_EQ(s.GetHitsInSuccession(), 2);
    EXPECT_EQ(s.hits, 2);
    EXPECT_EQ(s.missed, 2);
    EXPECT_EQ(s.hints, 1);
    EXPECT_FLOAT_EQ(s.levelTime, 3.5f);
    EXPECT_FLOAT_EQ(s.clicks.at("vase").time, 3.5f);
    EXPECT_EQ(s.clicks.at("vase").missed, 2);
    EXPECT_EQ(s.clicks.at("vase").hints, 1);
    // The second find came right after the first.
    EXPECT_EQ(s.clicks.at("lamp").missed, 0);
    EXPECT_EQ(s.clicks.at("lamp").hints, 0);

    // The same object found again keeps the record of its first find.
    s.AddMiss();
    // A miss breaks the run of hits.
    EXPECT_EQ(s.GetHitsInSuccession(), 0);
    s.AddTime(4.0f);
    // vase's record keeps its first find's 3.5 and 2 misses; this hit still counts and clears
    // missedBeforeHit, which had counted the one miss since lamp.
    s.AddHit("vase");
    EXPECT_EQ(s.hits, 3);
    EXPECT_FLOAT_EQ(s.clicks.at("vase").time, 3.5f);
    EXPECT_EQ(s.clicks.at("vase").missed, 2);
    EXPECT_EQ(s.missedBeforeHit, 0);
    s.AddHint();
    // A hint breaks the run as a miss does and starts hintsBeforeHit counting again.
    EXPECT_EQ(s.GetHitsInSuccession(), 0);
    EXPECT_EQ(s.hintsBeforeHit, 1);

    // The bonus part counts apart.
    s.AddBonusHit();
    s.AddBonusHit();
    EXPECT_EQ(s.GetBonusHitsInSuccession(), 2);
    s.AddBonusMiss();
    // A bonus miss ends only the bonus run; a bonus hint below does the same.
    EXPECT_EQ(s.GetBonusHitsInSuccession(), 0);
    s.AddBonusHit();
    s.AddBonusHint();
    EXPECT_EQ(s.GetBonusHitsInSuccession(), 0);
    s.AddBonusTime(2.25f);
    EXPECT_EQ(s.bonus1Hits, 3);
    EXPECT_EQ(s.bonus1Missed, 1);
    EXPECT_EQ(s.bonus1Hints, 1);
    EXPECT_FLOAT_EQ(s.bonus1Time, 2.25f);
    // The bonus calls left the level's hits and missed at 3 and 3.
    EXPECT_EQ(s.hits, 3);
    EXPECT_EQ(s.missed, 3);
}

TEST(ISpyStatCountTest, AccuracyBonus)
{
    // Accuracy is hits over hits plus misses, so 3 and 1 give 0.75; with no click at all it is 0.
    // The first two cases differ only in the third constant: at 100, an accuracy of 0.75 earns 400
    // and is not outstanding, while at 75 it is outstanding and earns 500.
    const struct {
        int hits;
        int missed;
        AccuracyConstants constants;
        float accuracy;
        int bonus;
        bool outstanding;
    } cases[] = {
        { 3, 1, { 50, 500, 100.0f, 100 }, 0.75f, 400, false },
        { 3, 1, { 50, 500, 75.0f, 100 }, 0.75f, 500, true },
        { 1, 1, { 50, 500, 75.0f, 100 }, 0.5f, 250, false },
        { 4, 0, { 50, 500, 90.0f, 100 }, 1.0f, 600, true },
        { 0, 3, { 50, 500, 90.0f, 100 }, 0.0f, 0, false },
        // Before the first click: no accuracy, no bonus.
        { 0, 0, { 50, 500, 75.0f, 100 }, 0.0f, 0, false },
        // A missing quantum counts whole points.
        { 1, 2, { 0, 500, 75.0f, 100 }, 1.0f / 3.0f, 167, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hits << " hits " << c.missed << " missed, Q " << c.constants.quant);
        ISpyStat s;
        s.hits = c.hits;
        s.missed = c.missed;
        EXPECT_FLOAT_EQ(s.GetAccuracy(), c.accuracy);
        EXPECT_EQ(s.GetAccuracyBonus(c.constants), c.bonus);
        EXPECT_EQ(s.IsAccuracyOutstanding(c.constants), c.outstanding);
    }
}

// --- The developer logs -----------------------------------------------------------------

const char* const kLevelHeader = "PlayT;Lvl;Name;Time;T;L;Hint;BTime;BT;BL;BHint";

// A game state of its own in the temporary data folder, with the logs on
// and one active player, "Ann", at the quest of stage 2: round 4 (the
// match-3 level before it has three rounds, the hidden-object level none),
// so level number 10, after 2 minutes and 59 seconds of play.
class LevelLogTest : public TempFolderTest {
protected:
    // Stages are counted from 1 in the player record, so stage 2's levels sit at stages[1], with
    // the quest as its level 3.
    void SetUp() override
    {
        TempFolderTest::SetUp();
        info->saveStat = true;
        info->stages.assign(2, LevelStage());
        LevelInfo match3;
        match3.type = LevelTypeMatch3;
        match3.levelIds = { "a", "b", "c" };
        LevelInfo ispy;
        ispy.type = LevelTypeISpy;
        ispy.file = "Levels\\Garden.xml";
        LevelInfo quest;
        quest.type = LevelTypeBonus;
        quest.file = "Levels\\Quest.xml";
        quest.levelIds = { "q" };
        info->stages[1].levels = { match3, ispy, quest };
        AddPlayer("Ann");
    }

    // Adding a player also makes it the active one, so Stat() then counts for that player.
    PlayerInfo& AddPlayer(const std::string& name)
    {
        PlayerInfo record(name);
        record.stage = 2;
        record.level = 3;
        record.number = 1;
        record.totalTime = 179.0f;
        info->profiles.emplace(name, record);
        info->activePlayerName = name;
        info->ResetPlayerLookup();
        return info->profiles.at(name);
    }

    // The stat of whichever player is active in this fixture's GameInfo.
    ISpyStat& Stat() { return info->GetPlayerStat(); }
    // The name is used as given, so a caller passes a name already made safe for a file.
    fs::path LevelLog(const std::string& name = "Ann") const { return data / "Log" / ("StatISpy_" + name + ".ods"); }
    fs::path ClicksLog(const std::string& name = "Ann") const
    {
        return data / "Log" / ("StatClicks_" + name + ".ods");
    }

    // Every counter set, each to a value of its own.
    void SetCounters()
    {
        ISpyStat& s = Stat();
        s.levelTime = 20.5f;
        s.hits = 7;
        s.missed = 2;
        s.hints = 1;
        s.bonus1Time = 7.5f;
        s.bonus1Hits = 4;
        s.bonus1Missed = 5;
        s.bonus1Hints = 6;
    }

    // A quest with every counter set and one find.
    void PlayQuest()
    {
        // InitBonus starts the quest; the counters and the vase click are set after it, giving the
        // values every quest line below expects.
        info->InitBonus();
        SetCounters();
        Stat().clicks["vase"] = ISpyStat::Click { 12.56f, 2, 1 };
    }

    std::unique_ptr<GameInfo> info = std::make_unique<GameInfo>();
};

TEST_F(LevelLogTest, EachKindOfLevelWritesItsFields)
{
    // Each line begins with the play time in whole minutes (179 seconds give 2) and level number
    // 10. Level times are rounded here, 20.5 to 21 and 7.5 to 8, unlike the cut-down seconds of
    // the element. A hidden-object level leaves the four bonus fields empty; the altar names
    // itself Altar and gives only its time and the bonus hits and misses.
    const struct {
        const char* what;
        void (GameInfo::*start)();
        int level;
        const char* line;
    } cases[] = {
        { "a quest", &GameInfo::InitBonus, 3, "2;10;Levels\\Quest.xml;21;7;2;1;8;4;5;6;" },
        { "a hidden-object level", &GameInfo::InitISpy, 2, "2;10;Levels\\Garden.xml;21;7;2;1;;;;;" },
        { "the altar", nullptr, 2, "2;10;Altar;21;;;;;4;5;;" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removed so that each case's file holds only the header and its own line.
        fs::remove(LevelLog());
        info->GetPlayerInfo("Ann").level = c.level;
        if (c.start != nullptr) {
            (info.get()->*c.start)();
        } else {
            // The altar has no GameInfo start in this table, so its stat is started directly.
            Stat().StartAltar();
        }
        SetCounters();
        Stat().WriteLevelLog(*info);
        EXPECT_EQ(ReadText(LevelLog()), std::string(kLevelHeader) + "\n" + c.line + "\n");
    }
}

TEST_F(LevelLogTest, LinesAreAppendedUnderTheHeaderAndAnotherHeaderStartsAnew)
{
    PlayQuest();
    const std::string line = "2;10;Levels\\Quest.xml;21;7;2;1;8;4;5;6;\n";
    Stat().WriteLevelLog(*info);
    // Two writes give two lines under a single header.
    Stat().WriteLevelLog(*info);
    EXPECT_EQ(ReadText(LevelLog()), std::string(kLevelHeader) + "\n" + line + line);

    // A first line other than the full header makes the file start over with the header and the
    // new line only; an empty file below does the same.
    WriteText(LevelLog(), "PlayT;Lvl;Name\n1;2;3;\n");
    Stat().WriteLevelLog(*info);
    EXPECT_EQ(ReadText(LevelLog()), std::string(kLevelHeader) + "\n" + line);

    WriteText(LevelLog(), "");
    Stat().WriteLevelLog(*info);
    EXPECT_EQ(ReadText(LevelLog()), std::string(kLevelHeader) + "\n" + line);
}

TEST_F(LevelLogTest, CompletingAQuestWritesBothLogs)
{
    PlayQuest();
    info->SetCurrentGameType("Bonus");
    // Completing a quest writes the level log and also the clicks log, with vase's time cut to
    // 12.5.
    info->CompleteLevel();
    EXPECT_EQ(
        ReadText(LevelLog()), std::string(kLevelHeader) + "\n2;10;Levels\\Quest.xml;21;7;2;1;8;4;5;6;\n");
    EXPECT_EQ(ReadText(ClicksLog()), std::string(kHeader) + "\nvase;12.5;2;1;\n");
}

TEST_F(LevelLogTest, OnlyHiddenObjectLevelsAndQuestsAreLoggedWhenCompleted)
{
    const struct {
        const char* gameType;
        bool logged;
    } cases[] = { { "ISpy", true }, { "Bonus", true }, { "Match3", false }, { "Map", false }, { "", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gameType);
        fs::remove(LevelLog());
        // The place is set back on each pass, so every case completes the same quest with the same
        // counters.
        info->GetPlayerInfo("Ann").stage = 2;
        info->GetPlayerInfo("Ann").level = 3;
        PlayQuest();
        info->SetCurrentGameType(c.gameType);
        info->CompleteLevel();
        // Only ISpy and Bonus games are logged; match-3, map and an empty type are not.
        EXPECT_EQ(fs::exists(LevelLog()), c.logged);
    }
}

TEST_F(LevelLogTest, ANameWithASlashStaysInTheLogFolder)
{
    const std::string name = "../a/b";
    AddPlayer(name);
    PlayQuest();
    Stat().WriteLevelLog(*info);
    // Both file names use the name after SafeFileNamePart, which holds no slash, so both logs stay
    // in the Log folder.
    const std::string safe = SafeFileNamePart(name);
    EXPECT_EQ(safe.find('/'), std::string::npos);
    EXPECT_TRUE(fs::exists(LevelLog(safe)));
    EXPECT_TRUE(fs::exists(ClicksLog(safe)));
    // StatLevelLogPath applies the same cleaning to the raw name.
    EXPECT_EQ(StatLevelLogPath("/d/", name), "/d/Log/StatISpy_" + safe + ".ods");
    // The Log folder holds the two logs and the program's log, nothing else.
    int files = 0;
    // Regular files are counted anywhere under root, so a log written outside Log would raise the
    // count.
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        files += entry.is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(files, 3);
}

TEST_F(LevelLogTest, NothingIsWrittenWhileTheLogsAreOff)
{
    // With saveStat off, neither log is written, the clicks log included.
    info->saveStat = false;
    PlayQuest();
    Stat().WriteLevelLog(*info);
    EXPECT_FALSE(fs::exists(LevelLog()));
    EXPECT_FALSE(fs::exists(ClicksLog()));
}

TEST_F(LevelLogTest, ALogThatCannotBeWrittenIsSkippedSilently)
{
    const std::string before = LogText();
    // A folder where the level log should go makes its write fail.
    fs::create_directories(LevelLog());
    PlayQuest();
    Stat().WriteLevelLog(*info);
    EXPECT_TRUE(fs::is_directory(LevelLog()));
    // The failure adds nothing to the program's log.
    EXPECT_EQ(LogText(), before);
    // The clicks log does not depend on the level log.
    EXPECT_TRUE(fs::exists(ClicksLog()));
}

} // namespace
