#include "state/ispy_stat.h"

#include "state_test_util.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

namespace {

using namespace state_test;
using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

const char* const kHeader = "ID;Time;Clicks;Hints;";

TEST(ISpyStatElementTest, CountersSurviveWriteAndRead)
{
    ISpyStat s;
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
    s.hitsInSuccession = -11;
    s.bonus1HitsInSuccession = 12;

    XMLDocument doc;
    XMLElement* player = doc.NewElement("Player");
    doc.InsertEndChild(player);
    s.Write(player, "p", StatLogSettings());
    const XMLElement* e = player->FirstChildElement("ISpyStat");
    ASSERT_NE(e, nullptr);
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
    EXPECT_EQ(back.hitsInSuccession, -11);
    EXPECT_EQ(back.bonus1HitsInSuccession, 12);
}

TEST(ISpyStatElementTest, NotStartedWritesNothingAndNoElementResets)
{
    ISpyStat s;
    XMLDocument doc;
    XMLElement* player = doc.NewElement("Player");
    doc.InsertEndChild(player);
    s.Write(player, "p", StatLogSettings());
    EXPECT_EQ(player->FirstChildElement(), nullptr);

    ISpyStat old;
    old.notStarted = false;
    old.hits = 4;
    old.type = ISpyStat::TypeAltar;
    old.Read(player, "p", StatLogSettings());
    EXPECT_TRUE(old.notStarted);
    EXPECT_EQ(old.hits, 0);
    EXPECT_EQ(old.type, ISpyStat::TypeAltar);
}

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
        s.Read(doc.RootElement(), "p", StatLogSettings());
        EXPECT_EQ(s.type, c.expectedType) << c.xml;
        EXPECT_EQ(s.hits, 2) << "a missing counter keeps its value: " << c.xml;
        EXPECT_EQ(s.bonus1Hints, 0) << c.xml;
        EXPECT_EQ(s.missedBeforeHit, 0) << c.xml;
    }

    ISpyStat odd;
    odd.notStarted = false;
    odd.type = 7;
    XMLDocument doc;
    XMLElement* player = doc.NewElement("Player");
    doc.InsertEndChild(player);
    odd.Write(player, "p", StatLogSettings());
    EXPECT_STREQ(player->FirstChildElement("ISpyStat")->Attribute("type"), "");
}

class ClicksLogTest : public TempFolderTest {
protected:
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
    s.ReadClicksLog("Ann", Logs(false));
    EXPECT_TRUE(s.clicks.empty());

    s.clicks["cup"] = ISpyStat::Click();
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
    s.Write(player, "Ann", Logs(true));
    ASSERT_TRUE(fs::exists(LogFile("StatClicks_Ann.ods")));

    ISpyStat back;
    back.Read(player, "Ann", Logs(true));
    EXPECT_EQ(back.clicks.count("vase"), 1u);
}

} // namespace
