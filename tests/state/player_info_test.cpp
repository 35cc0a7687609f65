/*
 * Tests how PlayerInfo saves itself to a tinyxml2 "Player" element and reads itself back: the
 * formats of each number and flag, the order of attributes and children, and how the reader
 * handles values that are outside their range, not numbers, or of absurd length. FullRecord builds
 * a record whose every saved field is off its default. Written saves a record, and ReadFrom or
 * LinesOfReading parse text and read it. A LogLines object collects the log lines of one read, and
 * ExpectOneLineHolding checks them. The tests also call the state number readers ParseStateWhole
 * and ReadStateFloat directly and compare them with StringToInt, StringToFloat and sscanf.
 */
#include "state/player_info.h"

#include "engine/core/conversions.h"
#include "state/state_numbers.h"

#include "tests/support/log_lines.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

// Default settings, passed to every Read and Write in these tests.
const StatLogSettings kNoLogs;

// No line when nothing is to be logged, else one line that holds the text
// after the prefix.
void ExpectOneLineHolding(const std::vector<std::string>& lines, const char* logged, const std::string& prefix = "")
{
    // With nothing expected, the vector must be empty. The streamed lines.front() is only
    // evaluated when the check fails, so it is never called on an empty vector.
    if (logged == nullptr) {
        EXPECT_TRUE(lines.empty()) << lines.front();
        return;
    }
    // ASSERT returns from the helper on a wrong count, before lines[0] could be read from an empty
    // vector.
    ASSERT_EQ(lines.size(), 1u);
    // The message must follow the prefix directly. With the prefix "player \"<name>\": ", a line
    // holding the message anywhere else does not match.
    EXPECT_NE(lines[0].find(prefix + logged), std::string::npos) << lines[0];
}

// The lines the log gets as a record is read from its XML into p.
std::vector<std::string> LinesOfReading(const std::string& xml, PlayerInfo& p)
{
    XMLDocument doc;
    EXPECT_EQ(doc.Parse(xml.c_str()), tinyxml2::XML_SUCCESS);
    // The collector is made after parsing, so it gathers only what Read logs.
    LogLines log;
    p.Read(doc.RootElement(), kNoLogs);
    return log.Take();
}

// A record whose every saved field differs from its default.
PlayerInfo FullRecord()
{
    // Each value differs from its default and is exact in the saved format. Times are whole
    // seconds, sunEnergy 0.5 is whole thousandths and difficultyLevel -1.5 is whole hundredths, so
    // truncation on save cannot change them. artefactsFound keeps a duplicate out of order, and
    // elementsFound holds the same name with two numbers. Both test that order, duplicates and
    // pairs survive.
    PlayerInfo p("Ann Lee");
    p.uid = 4242;
    p.lives = 7;
    p.score = 123456;
    p.money = 77;
    p.lastScore = 11;
    p.lastMoney = 12;
    p.tiles = 13;
    p.localTiles = 14;
    p.pieces = 15;
    p.cycle = 2;
    p.wiseTipNumber = 16;
    p.viewHistory = true;
    p.showHelp = false;
    p.globalUses["Bomb"] = 1;
    p.globalUses["Flash"] = 2;
    p.globalUses["Swaper"] = 3;
    p.globalUses["Time"] = 4;
    p.globalUses["Amulet"] = 5;
    p.isArtefactSwapped = true;
    p.levelTime = 31.0f;
    p.timeToLevel = 32.0f;
    p.totalTime = 3300.0f;
    p.difficultyLevel = -1.5f;
    p.completeLevelFactor = 17;
    p.number = 3;
    p.level = 4;
    p.stage = 5;
    p.maxLevel = 6;
    p.maxStage = 6;
    p.csvLogName = "run.csv";
    p.bonusStage = 2;
    p.bonusLevel = 3;
    p.openingBonusBox = 1;
    p.showOpeningBox = false;
    p.showNewArtefact = true;
    p.numOfCompleteLevels = 18;
    p.showHelpInQir = false;
    p.showTopPanel = true;
    p.artefactWithoutBonuses = 19;
    p.spendMoneyTotal = 20;
    p.bagCoinsOnLevel = 21;
    p.hintsEnabled = false;
    // The four lists get counts 10+k, 20+k, 30+k and 40+k, so a list read into the wrong counters
    // shows up as a wrong value.
    for (int k = 0; k < BonusKindCount; ++k) {
        p.bonusCounts[k] = 10 + k;
        p.bonusBeforeStageCounts[k] = 20 + k;
        p.bonusQirCounts[k] = 30 + k;
        p.bonusQirBeforeStageCounts[k] = 40 + k;
    }
    p.bonusInLevel = 22;
    p.numMatches = 23;
    p.maxTakedBonus = 2;
    p.sunEnergy = 0.5f;
    p.sunCollected = 24;
    p.shownHints = { "TipA", "TipB" };
    p.needShowSSTip = true;
    p.numShowSS = 4;
    p.needShowFinalTextOnMap = true;
    p.needShowAltarTip = true;
    p.needShowMapAltarTip = false;
    p.needShowKLVTip = true;
    p.firstInitMainMenuIsPassed = true;
    p.numSuperMatch = 25;
    p.usedArtefacts = { "Helmet", "Shield" };
    p.artefactsFound = { "Zeta", "Alpha", "Zeta" };
    p.elementsFound = { { "Helmet", 2 }, { "Helmet", 1 }, { "Vase", 3 } };
    p.isTrainedISpy = true;
    p.isTrainedBonus = true;
    p.isTrainedBonusCrystal = true;
    // Match3 is one of the two types under which the Match3 child is written, so match3State takes
    // part in the round trip.
    p.currentGameType = "Match3";
    p.mainGameIsStarted = true;
    p.qirGameIsStarted = true;
    p.match3State.artefactBegin = "a1";
    p.match3State.sunEnergyText = "0.25";
    p.match3State.timeText = "99";
    p.match3State.scoreText = "500";
    p.match3State.lines = { "1 2 3", "", "4 5 6" };
    p.match3State.uses["Bomb"] = 6;
    p.match3State.uses["Flash"] = 7;
    p.match3State.uses["Swaper"] = 8;
    p.match3State.uses["Time"] = 9;
    BonusLevelStat s;
    s.time = 12.5f;
    s.money = 300;
    s.numOfComplete = 2;
    s.numOfLose = 1;
    s.collectedBonuses = "B;L";
    p.bonusLevelStats["BonusLevel_1_2"] = s;
    p.stat->notStarted = false;
    p.stat->type = ISpyStat::TypeAltar;
    p.stat->hits = 9;
    return p;
}

// Compares every saved field, and skips load flags such as isLoaded. Floats use EXPECT_FLOAT_EQ
// because they pass through text formats.
void ExpectSameSavedFields(const PlayerInfo& a, const PlayerInfo& b)
{
    EXPECT_EQ(a.uid, b.uid);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.lives, b.lives);
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.money, b.money);
    EXPECT_EQ(a.lastScore, b.lastScore);
    EXPECT_EQ(a.lastMoney, b.lastMoney);
    EXPECT_EQ(a.tiles, b.tiles);
    EXPECT_EQ(a.localTiles, b.localTiles);
    EXPECT_EQ(a.pieces, b.pieces);
    EXPECT_EQ(a.cycle, b.cycle);
    EXPECT_EQ(a.wiseTipNumber, b.wiseTipNumber);
    EXPECT_EQ(a.ignoreShowHints, b.ignoreShowHints);
    EXPECT_EQ(a.viewHistory, b.viewHistory);
    EXPECT_EQ(a.showHelp, b.showHelp);
    EXPECT_EQ(a.globalUses, b.globalUses);
    EXPECT_EQ(a.isArtefactSwapped, b.isArtefactSwapped);
    EXPECT_FLOAT_EQ(a.levelTime, b.levelTime);
    EXPECT_FLOAT_EQ(a.timeToLevel, b.timeToLevel);
    EXPECT_FLOAT_EQ(a.totalTime, b.totalTime);
    EXPECT_FLOAT_EQ(a.difficultyLevel, b.difficultyLevel);
    EXPECT_EQ(a.completeLevelFactor, b.completeLevelFactor);
    EXPECT_EQ(a.number, b.number);
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.stage, b.stage);
    EXPECT_EQ(a.maxLevel, b.maxLevel);
    EXPECT_EQ(a.maxStage, b.maxStage);
    EXPECT_EQ(a.csvLogName, b.csvLogName);
    EXPECT_EQ(a.bonusStage, b.bonusStage);
    EXPECT_EQ(a.bonusLevel, b.bonusLevel);
    EXPECT_EQ(a.openingBonusBox, b.openingBonusBox);
    EXPECT_EQ(a.showOpeningBox, b.showOpeningBox);
    EXPECT_EQ(a.showNewArtefact, b.showNewArtefact);
    EXPECT_EQ(a.numOfCompleteLevels, b.numOfCompleteLevels);
    EXPECT_EQ(a.showHelpInQir, b.showHelpInQir);
    EXPECT_EQ(a.showTopPanel, b.showTopPanel);
    EXPECT_EQ(a.artefactWithoutBonuses, b.artefactWithoutBonuses);
    EXPECT_EQ(a.spendMoneyTotal, b.spendMoneyTotal);
    EXPECT_EQ(a.bagCoinsOnLevel, b.bagCoinsOnLevel);
    EXPECT_EQ(a.hintsEnabled, b.hintsEnabled);
    for (int k = 0; k < BonusKindCount; ++k) {
        EXPECT_EQ(a.bonusCounts[k], b.bonusCounts[k]) << k;
        EXPECT_EQ(a.bonusBeforeStageCounts[k], b.bonusBeforeStageCounts[k]) << k;
        EXPECT_EQ(a.bonusQirCounts[k], b.bonusQirCounts[k]) << k;
        EXPECT_EQ(a.bonusQirBeforeStageCounts[k], b.bonusQirBeforeStageCounts[k]) << k;
    }
    EXPECT_EQ(a.bonusInLevel, b.bonusInLevel);
    EXPECT_EQ(a.numMatches, b.numMatches);
    EXPECT_EQ(a.maxTakedBonus, b.maxTakedBonus);
    EXPECT_FLOAT_EQ(a.sunEnergy, b.sunEnergy);
    EXPECT_EQ(a.sunCollected, b.sunCollected);
    EXPECT_EQ(a.shownHints, b.shownHints);
    EXPECT_EQ(a.needShowSSTip, b.needShowSSTip);
    EXPECT_EQ(a.numShowSS, b.numShowSS);
    EXPECT_EQ(a.needShowFinalTextOnMap, b.needShowFinalTextOnMap);
    EXPECT_EQ(a.needShowAltarTip, b.needShowAltarTip);
    EXPECT_EQ(a.needShowMapAltarTip, b.needShowMapAltarTip);
    EXPECT_EQ(a.needShowKLVTip, b.needShowKLVTip);
    EXPECT_EQ(a.firstInitMainMenuIsPassed, b.firstInitMainMenuIsPassed);
    EXPECT_EQ(a.numSuperMatch, b.numSuperMatch);
    EXPECT_EQ(a.usedArtefacts, b.usedArtefacts);
    EXPECT_EQ(a.artefactsFound, b.artefactsFound);
    EXPECT_EQ(a.elementsFound, b.elementsFound);
    EXPECT_EQ(a.isTrainedISpy, b.isTrainedISpy);
    EXPECT_EQ(a.isTrainedBonus, b.isTrainedBonus);
    EXPECT_EQ(a.isTrainedBonusCrystal, b.isTrainedBonusCrystal);
    EXPECT_EQ(a.currentGameType, b.currentGameType);
    EXPECT_EQ(a.mainGameIsStarted, b.mainGameIsStarted);
    EXPECT_EQ(a.qirGameIsStarted, b.qirGameIsStarted);
    EXPECT_EQ(a.match3State.artefactBegin, b.match3State.artefactBegin);
    EXPECT_EQ(a.match3State.sunEnergyText, b.match3State.sunEnergyText);
    EXPECT_EQ(a.match3State.timeText, b.match3State.timeText);
    EXPECT_EQ(a.match3State.scoreText, b.match3State.scoreText);
    EXPECT_EQ(a.match3State.lines, b.match3State.lines);
    EXPECT_EQ(a.match3State.uses, b.match3State.uses);
    // Sizes are asserted first, so looking up each of a's ids in b also proves that b holds no
    // extra id.
    ASSERT_EQ(a.bonusLevelStats.size(), b.bonusLevelStats.size());
    for (const auto& [id, s] : a.bonusLevelStats) {
        const auto other = b.bonusLevelStats.find(id);
        ASSERT_NE(other, b.bonusLevelStats.end()) << id;
        EXPECT_FLOAT_EQ(s.time, other->second.time);
        EXPECT_EQ(s.money, other->second.money);
        EXPECT_EQ(s.numOfComplete, other->second.numOfComplete);
        EXPECT_EQ(s.numOfLose, other->second.numOfLose);
        EXPECT_EQ(s.collectedBonuses, other->second.collectedBonuses);
    }
    // stat is reached through a pointer, so its fields are compared, not the pointers.
    EXPECT_EQ(a.stat->notStarted, b.stat->notStarted);
    EXPECT_EQ(a.stat->type, b.stat->type);
    EXPECT_EQ(a.stat->hits, b.stat->hits);
}

// The record written into a "Player" element of its own document.
struct Written {
    XMLDocument doc;
    // Points into doc, so it is valid only while this Written lives.
    XMLElement* player = nullptr;

    explicit Written(const PlayerInfo& record)
    {
        // The element is made the document's root before Write fills it, so a test can walk it as
        // a whole file.
        player = doc.NewElement("Player");
        doc.InsertEndChild(player);
        record.Write(player, kNoLogs);
    }
};

// Reads into a record with an empty name. A parse failure is reported with the text, and the
// default-built record is still returned.
PlayerInfo ReadFrom(const char* xml)
{
    XMLDocument doc;
    EXPECT_EQ(doc.Parse(xml), tinyxml2::XML_SUCCESS) << xml;
    PlayerInfo p { std::string() };
    p.Read(doc.RootElement(), kNoLogs);
    return p;
}

std::string AttributeOf(const PlayerInfo& record, const char* name)
{
    Written w(record);
    const char* text = w.player->Attribute(name);
    // "<absent>" keeps a missing attribute apart from one written as an empty string.
    return text != nullptr ? text : "<absent>";
}

TEST(PlayerInfoFileTest, EverySavedFieldSurvivesWriteAndRead)
{
    const PlayerInfo original = FullRecord();
    Written w(original);
    PlayerInfo back { std::string() };
    back.Read(w.player, kNoLogs);
    ExpectSameSavedFields(original, back);
    // Read sets isLoaded. ExpectSameSavedFields does not compare that flag, so it is checked here.
    EXPECT_TRUE(back.isLoaded);
}

TEST(PlayerInfoFileTest, TheDefaultRecordSurvivesWriteAndRead)
{
    // The default record has "currentGameType" empty; it reads back as
    // written, not as the default of an absent attribute.
    const PlayerInfo original { std::string() };
    Written w(original);
    // The target starts with another name, so a name that is not read back fails the comparison.
    PlayerInfo back("someone");
    back.Read(w.player, kNoLogs);
    ExpectSameSavedFields(original, back);
    // FullRecord's output has an ISpyStat child, but the default record's output has none.
    EXPECT_EQ(w.player->FirstChildElement("ISpyStat"), nullptr);
}

TEST(PlayerInfoFileTest, WritesAttributesAndChildrenInFileOrder)
{
    Written w(FullRecord());
    std::vector<std::string> attributes;
    for (const tinyxml2::XMLAttribute* a = w.player->FirstAttribute(); a != nullptr; a = a->Next()) {
        attributes.push_back(a->Name());
    }
    // The expected order is the exact sequence Write produces. A reordered or extra attribute
    // fails the vector comparison.
    const std::vector<std::string> expectedAttributes
        = { "name", "lives", "score", "pieces", "tiles", "lastScore", "numMatches", "bonusInLevel", "number",
              "bonusLevel", "bonusStage", "level", "stage", "maxLevel", "maxStage", "hintsEnabled",
              "viewHistory", "showHelp", "ignoreShowHints", "cycle", "uid", "completeLevelFactor",
              "wiseTipNumber", "needShowSSTip", "numShowSS", "maxTakedBonus", "needShowFinalTextOnMap",
              "numSuperMatch", "artefactWithoutBonuses", "openingBonusBox", "numOfCompleteLevels",
              "showOpeningBox", "showNewArtefact", "showHelpInQir", "showTopPanel", "spendMoneyTotal",
              "bagCoinsOnLevel", "mainGameIsStarted", "qirGameIsStarted", "money", "lastMoney", "csvLogName",
              "localTiles", "levelTime", "timeToLevel", "sunEnergy", "sunCollected", "difficultyLevel",
              "totalTime", "isTrainedISpy", "isTrainedBonus", "isTrainedBonusCrystal", "needShowAltarTip",
              "needShowMapAltarTip", "needShowKLVTip", "firstInitMainMenuIsPassed", "currentGameType" };
    EXPECT_EQ(attributes, expectedAttributes);

    std::vector<std::string> children;
    for (const XMLElement* c = w.player->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
        children.push_back(c->Name());
    }
    const std::vector<std::string> expectedChildren
        = { "Bonuses", "BonusesQir", "BonusesBeforeStage", "BonusesQirBeforeStage", "Hints", "BonusLevel",
              "ArtefactsFound", "ISpyLevel", "Match3", "BonusLevelStat", "ISpyStat" };
    EXPECT_EQ(children, expectedChildren);

    // Each Bonus child of Bonuses carries its counter index as "number" and its count. With
    // FullRecord's 10+k, the n-th child is expected to hold count 10+n.
    const XMLElement* bonuses = w.player->FirstChildElement("Bonuses");
    int number = 0;
    for (const XMLElement* b = bonuses->FirstChildElement(); b != nullptr;
         b = b->NextSiblingElement(), ++number) {
        EXPECT_STREQ(b->Name(), "Bonus");
        EXPECT_EQ(b->IntAttribute("number", -1), number);
        EXPECT_EQ(b->IntAttribute("count", -1), 10 + number);
    }
    // Exactly BonusKindCount children: a missing or extra counter changes the final number.
    EXPECT_EQ(number, BonusKindCount);
    // The global uses are attributes of the Bonuses element itself. Amulet was set to 5 in
    // FullRecord.
    EXPECT_EQ(bonuses->IntAttribute("globalUsesAmulet", -1), 5);
}

TEST(PlayerInfoFileTest, NumbersAndFlagsAreWrittenInTheirFormats)
{
    // Each case changes one field of a fresh record through a captureless lambda stored as a
    // function pointer. It then compares the one attribute written for that field.
    struct Case {
        const char* what;
        void (*change)(PlayerInfo&);
        const char* attribute;
        const char* expected;
    } cases[] = {
        { "time truncated", [](PlayerInfo& p) { p.levelTime = 12.9f; }, "levelTime", "12" },
        { "negative time toward zero", [](PlayerInfo& p) { p.timeToLevel = -3.7f; }, "timeToLevel", "-3" },
        { "total time", [](PlayerInfo& p) { p.totalTime = 59.99f; }, "totalTime", "59" },
        { "sun energy in thousandths", [](PlayerInfo& p) { p.sunEnergy = 0.12345f; }, "sunEnergy", "123" },
        { "difficulty in hundredths", [](PlayerInfo& p) { p.difficultyLevel = 1.257f; }, "difficultyLevel",
            "125" },
        { "huge value clamped", [](PlayerInfo& p) { p.totalTime = 1e20f; }, "totalTime", "2147483647" },
        { "not a number", [](PlayerInfo& p) { p.levelTime = std::numeric_limits<float>::quiet_NaN(); },
            "levelTime", "0" },
        { "flag as 0/1", [](PlayerInfo& p) { p.viewHistory = true; }, "viewHistory", "1" },
        { "flag as 0/1 off", [](PlayerInfo& p) { p.hintsEnabled = false; }, "hintsEnabled", "0" },
        { "flag as true/false", [](PlayerInfo& p) { p.isTrainedISpy = true; }, "isTrainedISpy", "true" },
        { "flag as true/false off", [](PlayerInfo& p) { p.needShowMapAltarTip = false; },
            "needShowMapAltarTip", "false" },
    };
    for (const Case& c : cases) {
        PlayerInfo p("x");
        c.change(p);
        // The worked cases: times are truncated toward zero (12.9 gives 12, -3.7 gives -3).
        // sunEnergy is written in thousandths (0.12345 gives 123) and difficultyLevel in
        // hundredths (1.257 gives 125). 1e20 is held at 2147483647, and NaN is written as 0.
        EXPECT_EQ(AttributeOf(p, c.attribute), c.expected) << c.what;
    }
}

TEST(PlayerInfoFileTest, ReadsFractionsBackTruncated)
{
    PlayerInfo p("x");
    p.sunEnergy = 0.12345f;
    p.difficultyLevel = 2.678f;
    p.levelTime = 7.9f;
    Written w(p);
    PlayerInfo back { std::string() };
    back.Read(w.player, kNoLogs);
    // The saved 123 thousandths read back as 123 / 1000 = 0.123. The saved 267 hundredths of 2.678
    // read back as 2.67.
    EXPECT_FLOAT_EQ(back.sunEnergy, 0.123f);
    EXPECT_FLOAT_EQ(back.difficultyLevel, 2.67f);
    EXPECT_FLOAT_EQ(back.levelTime, 7.0f);
}

TEST(PlayerInfoFileTest, BonusLevelTimeKeepsSixSignificantDigits)
{
    PlayerInfo p("x");
    p.bonusLevelStats["L"].time = 123.4567f;
    Written w(p);
    const XMLElement* level = w.player->FirstChildElement("BonusLevelStat")->FirstChildElement("Level");
    // The bonus level's time keeps six significant digits, rounded: 123.4567 is written as
    // "123.457".
    EXPECT_STREQ(level->Attribute("time"), "123.457");
}

TEST(PlayerInfoFileTest, FlagsAreReadByTheirOwnRule)
{
    // Each row reads one attribute and returns one flag through a function pointer. Flags saved as
    // 0/1 and flags saved as true/false are read by different rules.
    struct Case {
        const char* xml;
        bool (*get)(const PlayerInfo&);
        bool expected;
    } cases[] = {
        { "<Player hintsEnabled='2'/>", [](const PlayerInfo& p) { return p.hintsEnabled; }, true },
        { "<Player hintsEnabled='true'/>", [](const PlayerInfo& p) { return p.hintsEnabled; }, false },
        { "<Player hintsEnabled='0.9'/>", [](const PlayerInfo& p) { return p.hintsEnabled; }, false },
        // Beyond the int: no 0, so true, where "%d" would wrap to 0.
        { "<Player hintsEnabled='4294967296'/>", [](const PlayerInfo& p) { return p.hintsEnabled; }, true },
        { "<Player viewHistory='1'/>", [](const PlayerInfo& p) { return p.viewHistory; }, true },
        { "<Player isTrainedISpy='true'/>", [](const PlayerInfo& p) { return p.isTrainedISpy; }, true },
        { "<Player isTrainedISpy='1'/>", [](const PlayerInfo& p) { return p.isTrainedISpy; }, false },
        { "<Player needShowKLVTip='True'/>", [](const PlayerInfo& p) { return p.needShowKLVTip; }, false },
    };
    // A 0/1 flag is true for any leading non-zero number: "2" is true, while "true" and "0.9" read
    // as 0. A true/false flag is true only for the exact lowercase "true", so "1" and "True" are
    // false.
    for (const Case& c : cases) {
        EXPECT_EQ(c.get(ReadFrom(c.xml)), c.expected) << c.xml;
    }
}

TEST(PlayerInfoFileTest, AbsentAttributesTakeTheReadersDefaults)
{
    const PlayerInfo p = ReadFrom("<Player name='Bo'/>");
    EXPECT_EQ(p.name, "Bo");
    EXPECT_TRUE(p.isLoaded);
    // The only field whose absent attribute reads as something other than a fresh record's value.
    EXPECT_EQ(p.currentGameType, "NewGame");
    EXPECT_EQ(p.numShowSS, 1);
    EXPECT_TRUE(p.needShowMapAltarTip);
    // Everything else keeps the record's defaults.
    const PlayerInfo fresh("Bo");
    // The record built with the same name gives the expected values for every other field.
    PlayerInfo expected = fresh;
    expected.currentGameType = "NewGame";
    ExpectSameSavedFields(expected, p);
}

// Every number of a profile is read within what it means, and a number
// cut to it is logged by its name: play adds to these numbers, so one near
// the int's end would overflow at the next round, life or coin.
TEST(PlayerInfoFileTest, NumbersAreReadWithinWhatTheyMeanAndEachCutIsLogged)
{
    // Each row reads one attribute and gives the expected held value and the name that the single
    // log line must contain. Stage is not moved to the nearer end: 8, 99 and -1 all read as 1,
    // while 0 and 7 are kept. sunEnergy 5000 is 5000 / 1000 = 5, above its end of 1.
    // difficultyLevel -99999 is -999.99 and is held at -7. maxTakedBonus allows -1 but not -9.
    struct Case {
        const char* xml;
        double (*get)(const PlayerInfo&);
        double expected;
        const char* logged; // the name in the log line, or null for none
    };
    const Case cases[] = {
        { "<Player number='2147483647'/>", [](const PlayerInfo& p) { return double(p.number); }, 999, "number" },
        { "<Player number='0'/>", [](const PlayerInfo& p) { return double(p.number); }, 1, "number" },
        { "<Player number='3'/>", [](const PlayerInfo& p) { return double(p.number); }, 3, nullptr },
        { "<Player level='-4'/>", [](const PlayerInfo& p) { return double(p.level); }, 1, "level" },
        // A stage past the campaign, or below it, is stage 1, as the game
        // reads the stage it plays and shows.
        { "<Player stage='8'/>", [](const PlayerInfo& p) { return double(p.stage); }, 1, "stage" },
        { "<Player stage='99'/>", [](const PlayerInfo& p) { return double(p.stage); }, 1, "stage" },
        { "<Player stage='-1'/>", [](const PlayerInfo& p) { return double(p.stage); }, 1, "stage" },
        { "<Player stage='0'/>", [](const PlayerInfo& p) { return double(p.stage); }, 0, nullptr },
        { "<Player stage='7'/>", [](const PlayerInfo& p) { return double(p.stage); }, 7, nullptr },
        { "<Player maxStage='2147483647'/>", [](const PlayerInfo& p) { return double(p.maxStage); }, 1, "maxStage" },
        { "<Player maxStage='0'/>", [](const PlayerInfo& p) { return double(p.maxStage); }, 0, nullptr },
        { "<Player maxLevel='0'/>", [](const PlayerInfo& p) { return double(p.maxLevel); }, 1, "maxLevel" },
        { "<Player cycle='0'/>", [](const PlayerInfo& p) { return double(p.cycle); }, 1, "cycle" },
        { "<Player cycle='2147483647'/>", [](const PlayerInfo& p) { return double(p.cycle); }, 999, "cycle" },
        { "<Player lives='-3'/>", [](const PlayerInfo& p) { return double(p.lives); }, 0, "lives" },
        { "<Player lives='2147483647'/>", [](const PlayerInfo& p) { return double(p.lives); }, 999999999, "lives" },
        { "<Player score='2147483647'/>", [](const PlayerInfo& p) { return double(p.score); }, 999999999, "score" },
        { "<Player money='-1'/>", [](const PlayerInfo& p) { return double(p.money); }, 0, "money" },
        { "<Player tiles='2147483647'/>", [](const PlayerInfo& p) { return double(p.tiles); }, 999999999, "tiles" },
        { "<Player bonusStage='0'/>", [](const PlayerInfo& p) { return double(p.bonusStage); }, 1, "bonusStage" },
        { "<Player bonusLevel='-2'/>", [](const PlayerInfo& p) { return double(p.bonusLevel); }, 1, "bonusLevel" },
        { "<Player openingBonusBox='-1'/>", [](const PlayerInfo& p) { return double(p.openingBonusBox); }, 0,
            "openingBonusBox" },
        { "<Player maxTakedBonus='-1'/>", [](const PlayerInfo& p) { return double(p.maxTakedBonus); }, -1, nullptr },
        { "<Player maxTakedBonus='-9'/>", [](const PlayerInfo& p) { return double(p.maxTakedBonus); }, -1,
            "maxTakedBonus" },
        { "<Player sunEnergy='5000'/>", [](const PlayerInfo& p) { return double(p.sunEnergy); }, 1, "sunEnergy" },
        { "<Player difficultyLevel='-99999'/>", [](const PlayerInfo& p) { return double(p.difficultyLevel); }, -7,
            "difficultyLevel" },
        { "<Player difficultyLevel='250'/>", [](const PlayerInfo& p) { return double(p.difficultyLevel); }, 2.5, nullptr },
        { "<Player totalTime='-60'/>", [](const PlayerInfo& p) { return double(p.totalTime); }, 0, "totalTime" },
        // NaN passes any range: it is read as 0.
        { "<Player levelTime='nan'/>", [](const PlayerInfo& p) { return double(p.levelTime); }, 0, "levelTime" },
        // "%f" reads "inf" as infinity, held at the range's end.
        { "<Player timeToLevel='inf'/>", [](const PlayerInfo& p) { return double(p.timeToLevel); },
            double(float(999999999)), "timeToLevel" },
        { "<Player timeToLevel='-infinity'/>", [](const PlayerInfo& p) { return double(p.timeToLevel); }, 0,
            "timeToLevel" },
        { "<Player timeToLevel='1e999'/>", [](const PlayerInfo& p) { return double(p.timeToLevel); },
            double(float(999999999)), "timeToLevel" },
        { "<Player><Bonuses><Bonus number='1' count='-5'/></Bonuses></Player>",
            [](const PlayerInfo& p) { return double(p.bonusCounts[1]); }, 0, "count" },
        { "<Player><BonusesQir><Bonus number='2' count='2147483647'/></BonusesQir></Player>",
            [](const PlayerInfo& p) { return double(p.bonusQirCounts[2]); }, 999999999, "count" },
        { "<Player><Bonuses globalUsesBomb='-1'/></Player>",
            [](const PlayerInfo& p) { return double(p.globalUses.at("Bomb")); }, 0, "globalUsesBomb" },
        { "<Player><BonusLevelStat><Level id='B' numOfLose='2147483647'/></BonusLevelStat></Player>",
            [](const PlayerInfo& p) { return double(p.bonusLevelStats.at("B").numOfLose); }, 999999999, "numOfLose" },
        { "<Player><BonusLevelStat><Level id='B' money='-3'/></BonusLevelStat></Player>",
            [](const PlayerInfo& p) { return double(p.bonusLevelStats.at("B").money); }, 0, "money" },
        { "<Player><ISpyStat hits='2147483647'/></Player>", [](const PlayerInfo& p) { return double(p.stat->hits); },
            999999999, "hits" },
        { "<Player><ISpyStat missed='-2147483648'/></Player>",
            [](const PlayerInfo& p) { return double(p.stat->missed); }, 0, "missed" },
        // An identity is any int.
        { "<Player uid='-77'/>", [](const PlayerInfo& p) { return double(p.uid); }, -77, nullptr },
    };
    // The collector is made before each read, so lines from earlier rounds are not counted.
    for (const Case& c : cases) {
        LogLines log;
        const PlayerInfo p = ReadFrom(c.xml);
        EXPECT_DOUBLE_EQ(c.get(p), c.expected) << c.xml;
        const std::vector<std::string> lines = log.Take();
        // As in ExpectOneLineHolding, lines.front() is only evaluated when the list is not empty.
        if (c.logged == nullptr) {
            EXPECT_TRUE(lines.empty()) << c.xml << ": " << lines.front();
        } else {
            ASSERT_EQ(lines.size(), 1u) << c.xml;
            EXPECT_NE(lines[0].find(c.logged), std::string::npos) << c.xml << ": " << lines[0];
        }
    }
}

// Every one of the five numbers, including none at all, must leave all four lists at zero.
TEST(PlayerInfoFileTest, BonusNumbersOutsideTheCountersAreIgnored)
{
    // Counters of the other kinds lie right behind the first four in memory:
    // a number taken without a check would write into them.
    const char* cases[] = {
        "<Player><Bonuses><Bonus number='4' count='99'/></Bonuses></Player>",
        "<Player><Bonuses><Bonus number='-1' count='99'/></Bonuses></Player>",
        "<Player><Bonuses><Bonus number='2147483647' count='99'/></Bonuses></Player>",
        "<Player><Bonuses><Bonus count='99'/></Bonuses></Player>",
        "<Player><BonusesQir><Bonus number='7' count='99'/></BonusesQir></Player>",
    };
    for (const char* xml : cases) {
        const PlayerInfo p = ReadFrom(xml);
        for (int k = 0; k < BonusKindCount; ++k) {
            EXPECT_EQ(p.bonusCounts[k], 0) << xml;
            EXPECT_EQ(p.bonusBeforeStageCounts[k], 0) << xml;
            EXPECT_EQ(p.bonusQirCounts[k], 0) << xml;
            EXPECT_EQ(p.bonusQirBeforeStageCounts[k], 0) << xml;
        }
    }
}

// A saved value that is not a whole number is read as the format's reader,
// "%d" (StringToInt), reads it: its leading number, else 0,
// then held within what the field can mean; a time is read as "%f" reads a
// float. Keeping the record's value instead gave a fresh record's
// defaults at start-up ("abc" coins as 5000): only the silence was the
// fault, so each such value is logged with what it is read as and the
// player. Blanks around a number are no fault. (A 0/1 flag keeps its own
// rule: FlagsAreReadByTheirOwnRule.)
TEST(PlayerInfoFileTest, ValuesThatAreNotNumbersAreReadAsTheFormatReadsThemAndLoggedWithThePlayer)
{
    // logged is the text after the "player \"<name>\": " prefix, with the name taken from the XML.
    // A value that is not a whole number is quoted. A whole number outside the range is shown
    // bare, with the range it falls outside.
    struct Case {
        const char* xml;
        double (*get)(const PlayerInfo&);
        double expected;
        const char* logged; // the one log line's text after the player, or null for none
    };
    // Worked reads: "9x" is read as 9, which is outside 0..7, so stage becomes 1. "1e30" gives its
    // leading 1. "0x10" stops at the x and gives 0. uid 99999999999 is held at 2147483647 instead
    // of wrapping. timeToLevel "-3.5s" gives -3.5, held at 0. sunEnergy "250.5x" gives 250.5
    // thousandths.
    const Case cases[] = {
        { "<Player name='Ann' stage=''/>", [](const PlayerInfo& p) { return double(p.stage); }, 0,
            "stage = \"\" is not a whole number; it is read as 0" },
        { "<Player name='Ann' stage='nan'/>", [](const PlayerInfo& p) { return double(p.stage); }, 0,
            "stage = \"nan\" is not a whole number; it is read as 0" },
        { "<Player name='Ann' stage='3x'/>", [](const PlayerInfo& p) { return double(p.stage); }, 3,
            "stage = \"3x\" is not a whole number; it is read as 3" },
        { "<Player name='Ann' stage='9x'/>", [](const PlayerInfo& p) { return double(p.stage); }, 1,
            "stage = \"9x\" is not a whole number, and 9 is outside 0..7; it is read as 1" },
        { "<Player name='Ann' lives='12abc'/>", [](const PlayerInfo& p) { return double(p.lives); }, 12,
            "lives = \"12abc\" is not a whole number; it is read as 12" },
        { "<Player name='Ann' money='1e30'/>", [](const PlayerInfo& p) { return double(p.money); }, 1,
            "money = \"1e30\" is not a whole number; it is read as 1" },
        { "<Player name='Ann' money='abc'/>", [](const PlayerInfo& p) { return double(p.money); }, 0,
            "money = \"abc\" is not a whole number; it is read as 0" },
        { "<Player name='Ann' money='-5abc'/>", [](const PlayerInfo& p) { return double(p.money); }, 0,
            "money = \"-5abc\" is not a whole number, and -5 is outside 0..999999999; it is read as 0" },
        { "<Player name='Ann' score='  '/>", [](const PlayerInfo& p) { return double(p.score); }, 0,
            "score = \"  \" is not a whole number; it is read as 0" },
        { "<Player name='Ann' score='0x10'/>", [](const PlayerInfo& p) { return double(p.score); }, 0,
            "score = \"0x10\" is not a whole number; it is read as 0" },
        { "<Player name='Ann' number='2.5'/>", [](const PlayerInfo& p) { return double(p.number); }, 2,
            "number = \"2.5\" is not a whole number; it is read as 2" },
        { "<Player name='Ann' cycle='abc'/>", [](const PlayerInfo& p) { return double(p.cycle); }, 1,
            "cycle = \"abc\" is not a whole number, and 0 is outside 1..999; it is read as 1" },
        { "<Player name='Ann' uid=''/>", [](const PlayerInfo& p) { return double(p.uid); }, 0,
            "uid = \"\" is not a whole number; it is read as 0" },
        // Beyond the int: held at its end, where "%d" would wrap.
        { "<Player name='Ann' uid='99999999999'/>", [](const PlayerInfo& p) { return double(p.uid); },
            INT_MAX, "uid = 99999999999 is outside the int range; it is read as 2147483647" },
        { "<Player name='Ann' uid='-99999999999x'/>", [](const PlayerInfo& p) { return double(p.uid); },
            INT_MIN,
            "uid = \"-99999999999x\" is not a whole number, and -99999999999 is outside the int range; "
            "it is read as -2147483648" },
        { "<Player name='Ann' lives='99999999999'/>", [](const PlayerInfo& p) { return double(p.lives); },
            999999999, "lives = 99999999999 is outside 0..999999999; it is read as 999999999" },
        { "<Player name='Ann'><Bonuses><Bonus number='1' count='nan'/></Bonuses></Player>",
            [](const PlayerInfo& p) { return double(p.bonusCounts[1]); }, 0,
            "count = \"nan\" is not a whole number; it is read as 0" },
        { "<Player name='Ann'><BonusesQir><Bonus number='2' count='7 coins'/></BonusesQir></Player>",
            [](const PlayerInfo& p) { return double(p.bonusQirCounts[2]); }, 7,
            "count = \"7 coins\" is not a whole number; it is read as 7" },
        // "one" is counter 0, as "%d" reads it.
        { "<Player name='Ann'><Bonuses><Bonus number='one' count='5'/></Bonuses></Player>",
            [](const PlayerInfo& p) { return double(p.bonusCounts[0]); }, 5,
            "number = \"one\" is not a whole number; it is read as 0" },
        { "<Player name='Ann'><Bonuses globalUsesBomb='many'/></Player>",
            [](const PlayerInfo& p) { return double(p.globalUses.at("Bomb")); }, 0,
            "globalUsesBomb = \"many\" is not a whole number; it is read as 0" },
        { "<Player name='Ann' levelTime=''/>", [](const PlayerInfo& p) { return double(p.levelTime); }, 0,
            "levelTime = \"\" is not a plain decimal number; it is read as 0" },
        { "<Player name='Ann' totalTime='12abc'/>", [](const PlayerInfo& p) { return double(p.totalTime); },
            12, "totalTime = \"12abc\" is not a plain decimal number; it is read as 12" },
        { "<Player name='Ann' totalTime='0x10'/>", [](const PlayerInfo& p) { return double(p.totalTime); }, 16,
            "totalTime = \"0x10\" is not a plain decimal number; it is read as 16" },
        { "<Player name='Ann' totalTime='nan'/>", [](const PlayerInfo& p) { return double(p.totalTime); }, 0,
            "totalTime = \"nan\" is not a number; it is read as 0" },
        { "<Player name='Ann' timeToLevel='-3.5s'/>",
            [](const PlayerInfo& p) { return double(p.timeToLevel); }, 0,
            "timeToLevel = \"-3.5s\" is not a plain decimal number, and -3.5 is outside 0..1e+09; "
            "it is read as 0" },
        { "<Player name='Ann' sunEnergy='250.5x'/>", [](const PlayerInfo& p) { return double(p.sunEnergy); },
            double(250.5f / 1000.0f),
            "sunEnergy = \"250.5x\" is not a plain decimal number; it is read as 250.5" },
        // Blanks around a number, a sign, a point or an exponent: the number.
        { "<Player name='Ann' lives=' 5 '/>", [](const PlayerInfo& p) { return double(p.lives); }, 5,
            nullptr },
        { "<Player name='Ann' lives='+5'/>", [](const PlayerInfo& p) { return double(p.lives); }, 5,
            nullptr },
        { "<Player name='Ann' totalTime=' 60 '/>", [](const PlayerInfo& p) { return double(p.totalTime); },
            60, nullptr },
        { "<Player name='Ann' totalTime='1.5e2'/>", [](const PlayerInfo& p) { return double(p.totalTime); },
            150, nullptr },
        { "<Player name='Ann' totalTime='.5'/>", [](const PlayerInfo& p) { return double(p.totalTime); }, 0.5,
            nullptr },
    };
    // The record read into holds other values than any read here: none is
    // kept.
    const PlayerInfo held = FullRecord();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        XMLDocument doc;
        ASSERT_EQ(doc.Parse(c.xml), tinyxml2::XML_SUCCESS);
        LogLines log;
        // Each read starts from a copy of the full record. A reader that kept the old value on bad
        // input would leave FullRecord's number and fail the expected value.
        PlayerInfo p = held;
        p.Read(doc.RootElement(), kNoLogs);
        const std::vector<std::string> lines = log.Take();
        EXPECT_DOUBLE_EQ(c.get(p), c.expected);
        // The prefix shows that every such line names the player whose record it is.
        ExpectOneLineHolding(lines, c.logged, "player \"Ann\": ");
    }
}

// Within the int, a whole number is read as StringToInt reads it, whatever
// follows the number.
TEST(PlayerInfoFileTest, WholeNumbersAreReadAsStringToIntReadsThem)
{
    // The texts cover blanks, a sign, trailing letters, a point, an exponent, a hex prefix, a
    // space after the sign, leading zeros and both ends of the int. All of them fit, and each must
    // match StringToInt exactly.
    for (const char* text : { "42", " -7xyz", "abc", "", "3x", "12.5", "1e30", "0x10", "+8", "- 8", "\t9 ",
             "-0", "2147483647", "-2147483648", "007" }) {
        SCOPED_TRACE(text);
        const StateWholeNumber number = ParseStateWhole(text);
        EXPECT_EQ(number.value, StringToInt(text));
        EXPECT_TRUE(number.fits);
    }
}

// A float is read as StringToFloat, sscanf's "%f", reads it: a hexadecimal
// number, "inf" and "nan" as what they name, as a decimal number is. Within
// the field's range the reader gives exactly what "%f" gives; infinity is
// held at the range's end and NaN, which passes any range, is read as 0.
// Only a plain decimal number (blanks around one), as the game writes its
// floats, is read without a log line.
TEST(PlayerInfoFileTest, FloatsAreReadAsScanfReadsThemWithinTheRange)
{
    // plain marks the texts that should be read without a log line once they land inside the
    // range.
    struct Case {
        const char* text;
        bool plain; // a decimal number with nothing but blanks around it
    };
    const Case cases[] = {
        { "42", true }, { "-7.25", true }, { "\t9 ", true }, { "-0", true }, { ".5", true }, { "5.", true },
        { "1.5e2", true }, { "1e-50", true }, { "3.4e38", true }, { "+8", true },
        { " -7.5xyz", false }, { "abc", false }, { "", false }, { "3x", false }, { "- 8", false },
        { "1e", false }, { "1e+", false }, { "1,5", false }, { ".e1", false },
        { "0x10", false }, { "0X1.8p1", false }, { "-0x1p-2", false }, { "0x", false }, { "0x1p-149", false },
        { "inf", false }, { "-INF", false }, { "Infinity", false }, { "infinite", false }, { "1e999", true },
        { "nan", false }, { "-nan", false }, { "NaN(123)", false }, { "nanny", false },
    };
    // The full float range, so only NaN and infinity are changed by the range.
    const float lo = -std::numeric_limits<float>::max();
    const float hi = std::numeric_limits<float>::max();
    XMLDocument doc;
    XMLElement* e = doc.NewElement("Player");
    doc.InsertEndChild(e);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        float scanned = 0.0f;
        // When "%f" converts nothing, as for "abc" or "", the expected value is 0, the same as the
        // reader's.
        if (std::sscanf(c.text, "%f", &scanned) != 1) {
            scanned = 0.0f;
        }
        e->SetAttribute("v", c.text);
        LogLines log;
        // A starting value no case reads, so a reader that left the value alone would be caught.
        float read = 12345.0f;
        // The attribute is present in every round, so the reader must report success.
        ASSERT_TRUE(ReadStateFloat(e, "v", read, lo, hi));
        const std::vector<std::string> lines = log.Take();
        // "%f" gives NaN for the nan spellings. The reader must give 0 and log one line.
        if (std::isnan(scanned)) {
            EXPECT_EQ(read, 0.0f);
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find("is not a number; it is read as 0"), std::string::npos) << lines[0];
            continue;
        }
        // Infinity, including "1e999", which "%f" overflows to infinity even though it is marked
        // plain, goes to the range's end with an "outside" line.
        if (std::isinf(scanned)) {
            EXPECT_EQ(read, scanned > 0 ? hi : lo);
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(" is outside "), std::string::npos) << lines[0];
            continue;
        }
        EXPECT_EQ(read, scanned);
        // The sign bit separates "-0" from 0, which compare equal.
        EXPECT_EQ(std::signbit(read), std::signbit(scanned));
        // A finite value is logged only when its text was more than a plain decimal number with
        // blanks around it.
        EXPECT_EQ(lines.size(), c.plain ? 0u : 1u) << (lines.empty() ? std::string() : lines[0]);
    }
    // "%f" reads these as what they name; the cases above must have them.
    EXPECT_EQ(StringToFloat("0x10"), 16.0f);
    // If StringToFloat stopped reading hex, "inf" or "nan", the special branches above would go
    // unexercised without any failure.
    EXPECT_TRUE(std::isinf(StringToFloat("inf")));
    EXPECT_TRUE(std::isnan(StringToFloat("nan")));
}

// A float within a narrower range: what is outside goes to the nearer end,
// logged with the number "%f" read; NaN is 0 whatever the range holds
// around it.
TEST(PlayerInfoFileTest, FloatsOutsideTheFieldsRangeGoToItsNearerEnd)
{
    struct Case {
        const char* text;
        float read;
        const char* logged;
    };
    // Worked: "0x10" is 16 and is held at 10, with both faults in one line. "0x8" is inside the
    // range and logs only the format. " -6.5 " loses its blanks in the message.
    const Case cases[] = {
        { "0x10", 10.0f, "v = \"0x10\" is not a plain decimal number, and 16 is outside -5..10; it is read as 10" },
        { "0x8", 8.0f, "v = \"0x8\" is not a plain decimal number; it is read as 8" },
        { "-inf", -5.0f, "v = \"-inf\" is not a plain decimal number, and -inf is outside -5..10; it is read as -5" },
        { "12", 10.0f, "v = 12 is outside -5..10; it is read as 10" },
        { " -6.5 ", -5.0f, "v = -6.5 is outside -5..10; it is read as -5" },
        { "nan", 0.0f, "v = \"nan\" is not a number; it is read as 0" },
        { "3.5", 3.5f, nullptr },
    };
    XMLDocument doc;
    XMLElement* e = doc.NewElement("Player");
    doc.InsertEndChild(e);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        e->SetAttribute("v", c.text);
        LogLines log;
        // A start of 7 lies inside the range, so a value kept by mistake would still be caught,
        // since no case expects 7.
        float read = 7.0f;
        ASSERT_TRUE(ReadStateFloat(e, "v", read, -5.0f, 10.0f));
        EXPECT_EQ(read, c.read);
        const std::vector<std::string> lines = log.Take();
        ExpectOneLineHolding(lines, c.logged);
    }
}

// Only a match-3 level continues a saved field, and only under the two
// match-3 game types is it written. A field kept under another type (a
// file edited by hand: the game writes none) is logged when read; it is
// read as it is, and goes at the next save as before.
TEST(PlayerInfoFileTest, AFieldKeptUnderAGameTypeThatContinuesNoneIsLogged)
{
    struct Case {
        const char* attributes;
        const char* match3;
        const char* logged; // or null for none
    };
    // A Match3 element with one Line. Whether that line is read does not depend on the game type.
    const char* const field = "<Match3 Time='5'><Line>1 2</Line></Match3>";
    // Absent attributes give the reader's default type "NewGame", which also logs. Only Match3 and
    // BonusMatch3 stay silent. A Match3 with no Line, or no Match3 at all, logs under any type.
    const Case cases[] = {
        { "currentGameType='Map'", field,
            "player \"Ann\": the saved match-3 field is kept under the game type \"Map\", under which no level "
            "continues it; it is not saved again" },
        { "currentGameType='Foo'", field, "under the game type \"Foo\"" },
        { "currentGameType='ISpy'", field, "under the game type \"ISpy\"" },
        { "", field, "under the game type \"NewGame\"" },
        { "currentGameType='Match3'", field, nullptr },
        { "currentGameType='BonusMatch3'", field, nullptr },
        // No field's lines, nothing that a level would continue.
        { "currentGameType='Map'", "<Match3 Time='5'/>", nullptr },
        { "currentGameType='Map'", "", nullptr },
    };
    for (const Case& c : cases) {
        const std::string xml = std::string("<Player name='Ann' ") + c.attributes + ">" + c.match3 + "</Player>";
        SCOPED_TRACE(xml);
        PlayerInfo p("");
        const std::vector<std::string> lines = LinesOfReading(xml, p);
        // One line is read whenever the field has a Line, under every type, logged or not.
        EXPECT_EQ(p.match3State.lines.size(), std::string(c.match3).find("<Line>") != std::string::npos ? 1u : 0u);
        ExpectOneLineHolding(lines, c.logged);
    }
}

// A saved value of any length (a file damaged or edited by hand) costs the
// log one short line, which shows the value's start and its length.
TEST(PlayerInfoFileTest, AHugeSavedValueIsLoggedByItsStart)
{
    const std::string digits(400000, '9');
    const std::string letters(400000, 'x');
    // Letters fail as no whole or decimal number. Digits parse but overflow, so they fail as
    // outside the range. The game type case reaches the log through the Match3 field check.
    struct Case {
        std::string attributes;
        std::string logged;
    };
    // The message shows the value's first 80 bytes, then "..." and the byte count. The ellipsis
    // sits inside the quotes for text and follows bare digits.
    const Case cases[] = {
        { "lives='" + letters + "'",
            "lives = \"" + letters.substr(0, 80) + "...\" (400000 bytes) is not a whole number" },
        { "lives='" + digits + "'", "lives = " + digits.substr(0, 80) + "... (400000 bytes) is outside" },
        { "hintsEnabled='" + digits + "'",
            "hintsEnabled = " + digits.substr(0, 80) + "... (400000 bytes) is outside" },
        { "totalTime='" + digits + "'", "totalTime = " + digits.substr(0, 80) + "... (400000 bytes) is outside" },
        { "totalTime='" + letters + "'",
            "totalTime = \"" + letters.substr(0, 80) + "...\" (400000 bytes) is not a plain decimal number" },
        { "currentGameType='" + letters + "'><Match3 Time='5'><Line>1 2</Line></Match3",
            "under the game type \"" + letters.substr(0, 80) + "...\" (400000 bytes), under which" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes.substr(0, 20));
        PlayerInfo p("");
        const std::vector<std::string> lines = LinesOfReading("<Player name='Ann' " + c.attributes + "></Player>", p);
        ASSERT_EQ(lines.size(), 1u);
        // 400 bytes is far below the 400000-byte value, so a line that copies the value whole
        // fails.
        EXPECT_LT(lines[0].size(), 400u);
        EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0].substr(0, 400);
    }
}

// A count whose number names no counter is not read, and the log says so,
// with the player, the list and the number.
TEST(PlayerInfoFileTest, ABonusThatNamesNoCounterIsLogged)
{
    // Numbers 7, -1 and 4 lie outside 0..3, and one Bonus has no number. Each must be logged with
    // its list's element name, and the player name is checked separately.
    struct Case {
        const char* xml;
        const char* logged;
    } cases[] = {
        { "<Player name='Bo'><Bonuses><Bonus number='7' count='5'/></Bonuses></Player>",
            "<Bonus number=\"7\"> of <Bonuses> is no bonus kind of 0..3" },
        { "<Player name='Bo'><BonusesQir><Bonus number='-1' count='5'/></BonusesQir></Player>",
            "<Bonus number=\"-1\"> of <BonusesQir> is no bonus kind of 0..3" },
        { "<Player name='Bo'><BonusesBeforeStage><Bonus number='4' count='5'/></BonusesBeforeStage></Player>",
            "<Bonus number=\"4\"> of <BonusesBeforeStage> is no bonus kind of 0..3" },
        { "<Player name='Bo'><Bonuses><Bonus count='5'/></Bonuses></Player>",
            "a <Bonus> of <Bonuses> has no number" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        LogLines log;
        const PlayerInfo p = ReadFrom(c.xml);
        // One sum per kind covers the three lists these cases use. Any counter written by mistake
        // makes it non-zero.
        for (int k = 0; k < BonusKindCount; ++k) {
            EXPECT_EQ(p.bonusCounts[k] + p.bonusQirCounts[k] + p.bonusBeforeStageCounts[k], 0);
        }
        const std::vector<std::string> lines = log.Take();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("player \"Bo\""), std::string::npos) << lines[0];
    }
    // The four counters of a sound list say nothing.
    LogLines log;
    // Four valid counters, one per kind, must leave the log empty.
    ReadFrom("<Player name='Bo'><Bonuses><Bonus number='0' count='1'/><Bonus number='1' count='2'/>"
             "<Bonus number='2' count='3'/><Bonus number='3' count='4'/></Bonuses></Player>");
    EXPECT_TRUE(log.Take().empty());
}

TEST(PlayerInfoFileTest, BonusChildrenAreTakenByPositionUpToFour)
{
    // Children are taken by position whatever their names. The "Any" child counts. Two children
    // with number 0 mean the later count, 6, replaces 5. The fifth child, number 2, is past the
    // first four and is not read.
    const PlayerInfo p = ReadFrom("<Player><Bonuses>"
                                  "<Any number='3' count='30'/><Bonus number='1' count='10'/>"
                                  "<Bonus number='0' count='5'/><Bonus number='0' count='6'/>"
                                  "<Bonus number='2' count='20'/>"
                                  "</Bonuses></Player>");
    EXPECT_EQ(p.bonusCounts[3], 30);
    EXPECT_EQ(p.bonusCounts[1], 10);
    EXPECT_EQ(p.bonusCounts[0], 6);
    EXPECT_EQ(p.bonusCounts[2], 0); // the fifth child is not read
}

// Saving with ignoreShowHints set and reading back gives no shown tips and clears
// isArtefactSwapped, even though FullRecord had both.
TEST(PlayerInfoFileTest, IgnoredTipsDropTheShownTipsAndTheSwapFlag)
{
    PlayerInfo p = FullRecord();
    p.ignoreShowHints = true;
    Written w(p);
    PlayerInfo back { std::string() };
    back.Read(w.player, kNoLogs);
    EXPECT_TRUE(back.shownHints.empty());
    EXPECT_FALSE(back.isArtefactSwapped);

    // Any child of Hints with a name attribute counts, so Tip and Hint both do, while the nameless
    // Hint is skipped. The swap flag is read from the Hints element itself.
    const PlayerInfo named = ReadFrom("<Player><Hints isArtefactSwapped='1'><Tip name='A'/><Hint name='B'/>"
                                      "<Hint/></Hints></Player>");
    EXPECT_EQ(named.shownHints, (std::set<std::string> { "A", "B" }));
    EXPECT_TRUE(named.isArtefactSwapped);
}

TEST(PlayerInfoFileTest, SavedMatch3FieldIsWrittenOnlyForMatch3Games)
{
    struct Case {
        const char* type;
        bool written;
    } cases[] = { { "Match3", true }, { "BonusMatch3", true }, { "ISpy", false }, { "NewGame", false },
        { "", false } };
    // For the two match-3 types the child is written, and its three lines, the empty one included,
    // read back. For other types, and for an empty type, nothing is written and nothing reads
    // back.
    for (const Case& c : cases) {
        PlayerInfo p = FullRecord();
        p.currentGameType = c.type;
        Written w(p);
        EXPECT_EQ(w.player->FirstChildElement("Match3") != nullptr, c.written) << c.type;
        PlayerInfo back { std::string() };
        back.Read(w.player, kNoLogs);
        EXPECT_EQ(back.match3State.lines.size(), c.written ? 3u : 0u) << c.type;
    }
}

TEST(PlayerInfoFileTest, NamedListsReadOnlyTheirOwnChildren)
{
    // Each list reads only its own element name with its key attribute: Artefact with idArtefact,
    // Element with idArtefact, Level with id. The Other child and the keyless children are
    // skipped.
    const PlayerInfo p = ReadFrom("<Player>"
                                  "<ArtefactsFound><Artefact idArtefact='A'/><Other idArtefact='X'/>"
                                  "<Artefact/><Artefact idArtefact='B'/></ArtefactsFound>"
                                  "<ISpyLevel><ElementsFound><Element idArtefact='A' nElement='2'/>"
                                  "<Element nElement='3'/></ElementsFound></ISpyLevel>"
                                  "<BonusLevelStat><Level money='1'/><Level id='L1' money='40' time='2.5'"
                                  " collectedBonuses='x' numOfComplete='1' numOfLose='2'/></BonusLevelStat>"
                                  "</Player>");
    EXPECT_EQ(p.artefactsFound, (std::vector<std::string> { "A", "B" }));
    EXPECT_EQ(p.elementsFound, (std::set<std::pair<std::string, int>> { { "A", 2 } }));
    ASSERT_EQ(p.bonusLevelStats.size(), 1u);
    EXPECT_EQ(p.bonusLevelStats.at("L1").money, 40);
    EXPECT_FLOAT_EQ(p.bonusLevelStats.at("L1").time, 2.5f);
}

TEST(PlayerInfoTest, CopiesShareTheirStatistics)
{
    PlayerInfo a("a");
    // Copying a record copies the stat pointer, so a change through the copy shows in the
    // original.
    PlayerInfo b = a;
    b.stat->hits = 5;
    EXPECT_EQ(a.stat->hits, 5);
    // Each constructed record gets its own statistics object.
    EXPECT_NE(PlayerInfo("c").stat, a.stat);
}

} // namespace
