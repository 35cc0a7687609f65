#include "match3/level_data.h"

#include "tests/support/log_lines.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A level.xml with one entry named "L" around the given attributes and lines.
std::string LevelFile(const std::string& attributes, const std::vector<std::string>& lines)
{
    std::string text = "<Levels><Level name=\"Other\" time=\"1\"/><Level name=\"L\" " + attributes + ">";
    for (const std::string& line : lines) {
        text += "<Line>" + line + "</Line>";
    }
    return text + "</Level></Levels>";
}

const char* const kGoodAttributes = "time=\"100\" chips=\"123\" sun_inc4=\"0.04\" sun_inc5=\"0.07\" sun_inc6=\"0.1\"";

Match3LevelEntry Read(const std::string& xml, const std::string& name = "L")
{
    tinyxml2::XMLDocument document;
    EXPECT_EQ(document.Parse(xml.c_str()), tinyxml2::XML_SUCCESS);
    return ReadMatch3LevelEntry(document.RootElement(), name, "level.xml");
}

// The layout's rows as text, top row first, '.' for a cell the data leaves.
std::vector<std::string> Rows(const Match3LevelEntry& level)
{
    std::vector<std::string> rows;
    for (int row = level.height - 1; row >= 0; --row) {
        std::string text;
        for (int column = 0; column < kFieldSize; ++column) {
            const char c = level.layout[column][row];
            text += c != '\0' ? c : '.';
        }
        rows.push_back(text);
    }
    return rows;
}

TEST(LevelDataTest, ReadsAGoodEntry)
{
    LogLines log;
    const Match3LevelEntry level
        = Read(LevelFile(std::string(kGoodAttributes) + " alpha=\"128\"", { "1-Z1*", "1M1L1", "11A11" }));
    ASSERT_TRUE(level.valid);
    EXPECT_FLOAT_EQ(level.time, 100.0f);
    EXPECT_FLOAT_EQ(level.sunInc4, 0.04f);
    EXPECT_FLOAT_EQ(level.sunInc5, 0.07f);
    EXPECT_FLOAT_EQ(level.sunInc6, 0.1f);
    EXPECT_EQ(level.chips, "123");
    EXPECT_EQ(level.kinds, (std::vector<int> { 0, 1, 2 }));
    EXPECT_TRUE(level.hasAlpha);
    EXPECT_EQ(level.alpha, 128);
    EXPECT_EQ(level.width, 5);
    EXPECT_EQ(level.height, 3);
    // The first line is the top row.
    EXPECT_EQ(level.layout[4][2], '*');
    EXPECT_EQ(level.layout[2][0], 'A');
    EXPECT_EQ(level.layout[5][0], '\0');
    EXPECT_TRUE(log.Take().empty());
}

TEST(LevelDataTest, ChipCharactersNameKinds)
{
    struct Case {
        char c;
        int kind;
    } cases[] = { { '1', 0 }, { '9', 8 }, { 'A', 9 }, { 'G', 15 }, { '0', -1 }, { 'H', -1 }, { 'a', -1 },
        { ' ', -1 } };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelChipKind(c.c), c.kind) << c.c;
    }
}

// Each fault of the data: whether the entry can still be used, what is
// kept, and the one log line that names the file and the entry.
TEST(LevelDataTest, FaultsAreLoggedAndTheRestIsKept)
{
    struct Case {
        const char* name;
        std::string xml;
        bool valid;
        std::vector<std::string> rows; // empty: not checked
        std::vector<int> kinds; // empty: not checked
        std::string logged;
    } cases[] = {
        { "no entry", LevelFile(kGoodAttributes, { "111" }), false, {}, {}, "entry \"Missing\": there is no such entry" },
        { "more than 8 kinds", LevelFile("time=\"1\" chips=\"123456789\" sun_inc4=\"0\" sun_inc5=\"0\" sun_inc6=\"0\"", { "1" }),
            true, {}, { 0, 1, 2, 3, 4, 5, 6, 7 }, "\"chips\" names 9 kinds; the first 8 are used" },
        { "a character naming no kind", LevelFile("time=\"1\" chips=\"1x3\" sun_inc4=\"0\" sun_inc5=\"0\" sun_inc6=\"0\"", { "1" }),
            true, {}, { 0, 2 }, "\"chips\" has characters that name no kind, which are skipped: \"x\"" },
        { "no kind at all", LevelFile("time=\"1\" chips=\"0\" sun_inc4=\"0\" sun_inc5=\"0\" sun_inc6=\"0\"", { "1" }),
            false, {}, {}, "\"chips\" names no kind" },
        { "a line too long", LevelFile(kGoodAttributes, { "123456789ABCD", "111111111111X" }), true,
            { "123456789AB", "11111111111" }, {}, "its first line is 13 cells long; 11 are used" },
        { "too many lines", LevelFile(kGoodAttributes, std::vector<std::string>(12, "1")), true,
            std::vector<std::string>(11, "1.........."), {}, "it has 12 lines; the first 11 are used" },
        { "a short line", LevelFile(kGoodAttributes, { "111", "1", "111" }), true,
            { "111........", "1..........", "111........" }, {}, "line 2 is 1 cells long, not 3" },
        { "a longer later line", LevelFile(kGoodAttributes, { "11", "1MMM" }), true, { "11.........", "1M........." }, {},
            "line 2 is 4 cells long, not 2" },
        { "no line", LevelFile(kGoodAttributes, {}), false, {}, {}, "there is no \"Line\"" },
        { "an empty first line", LevelFile(kGoodAttributes, { "" }), false, {}, {}, "there is no \"Line\"" },
        { "no time", LevelFile("chips=\"1\" sun_inc4=\"0\" sun_inc5=\"0\" sun_inc6=\"0\"", { "1" }), false, {}, {},
            "the attribute \"time\" is missing" },
        { "time not a number", LevelFile("time=\"soon\" chips=\"1\" sun_inc4=\"0\" sun_inc5=\"0\" sun_inc6=\"0\"", { "1" }),
            false, {}, {}, "the attribute \"time\" is missing or not a number" },
        { "time zero", LevelFile("time=\"0\" chips=\"1\" sun_inc4=\"0\" sun_inc5=\"0\" sun_inc6=\"0\"", { "1" }), false, {},
            {}, "\"time\" is not a positive number" },
        { "time negative", LevelFile("time=\"-5\" chips=\"1\" sun_inc4=\"0\" sun_inc5=\"0\" sun_inc6=\"0\"", { "1" }), false,
            {}, {}, "\"time\" is not a positive number" },
        { "no sun increment", LevelFile("time=\"1\" chips=\"1\" sun_inc4=\"0\" sun_inc6=\"0\"", { "1" }), false, {}, {},
            "the attribute \"sun_inc5\" is missing" },
        { "no chips", LevelFile("time=\"1\" sun_inc4=\"0\" sun_inc5=\"0\" sun_inc6=\"0\"", { "1" }), false, {}, {},
            "the attribute \"chips\" is missing" },
    };
    for (const Case& c : cases) {
        LogLines log;
        const Match3LevelEntry level = Read(c.xml, c.name == std::string("no entry") ? "Missing" : "L");
        EXPECT_EQ(level.valid, c.valid) << c.name;
        if (!c.rows.empty()) {
            EXPECT_EQ(Rows(level), c.rows) << c.name;
        }
        if (!c.kinds.empty()) {
            EXPECT_EQ(level.kinds, c.kinds) << c.name;
        }
        const std::vector<std::string> lines = log.Take();
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_NE(lines[0].find("level.xml, entry"), std::string::npos) << c.name << ": " << lines[0];
        EXPECT_NE(lines[0].find(c.logged), std::string::npos) << c.name << ": " << lines[0];
    }
}

TEST(LevelDataTest, AMissingFileIsLogged)
{
    LogLines log;
    const Match3LevelEntry level = LoadMatch3LevelEntry("no-such-level.xml", "L");
    EXPECT_FALSE(level.valid);
    EXPECT_TRUE(log.Holds("no-such-level.xml, entry \"L\": the file cannot be read"));
}

TEST(LevelDataTest, BonusFactorsAreReadInOrderAndPadded)
{
    struct Case {
        const char* name;
        std::string xml;
        std::vector<float> factors;
        bool logged;
    } cases[] = {
        { "twelve", "<F><a val=\"0\"/><b val=\"0.1\"/><c val=\"0.2\"/><d val=\"0.3\"/><e val=\"0.4\"/><f val=\"1.5\"/>"
                    "<g val=\"1.6\"/><h val=\"1.7\"/><i val=\"1.8\"/><j val=\"0.9\"/><k val=\"0.8\"/><l val=\"0.7\"/></F>",
            { 0, 0.1f, 0.2f, 0.3f, 0.4f, 1.5f, 1.6f, 1.7f, 1.8f, 0.9f, 0.8f, 0.7f }, false },
        { "fewer: the rest are 0", "<F><a val=\"2\"/><b val=\"3\"/><c/></F>", { 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
            true },
        { "none", "<F/>", std::vector<float>(12, 0.0f), true },
    };
    for (const Case& c : cases) {
        LogLines log;
        tinyxml2::XMLDocument document;
        ASSERT_EQ(document.Parse(c.xml.c_str()), tinyxml2::XML_SUCCESS);
        EXPECT_EQ(ReadBonusFactors(document.RootElement(), "GenerateBonusFactors.xml"), c.factors) << c.name;
        EXPECT_EQ(log.Holds("GenerateBonusFactors.xml: "), c.logged) << c.name;
    }
}

TEST(LevelDataTest, FieldOriginCentresTheField)
{
    struct Case {
        int width;
        int height;
        Point origin;
    } cases[] = { { 5, 3, Point(403, 252) }, { 11, 11, Point(283, 92) }, { 8, 8, Point(343, 152) } };
    for (const Case& c : cases) {
        const Point origin = CentredFieldOrigin(c.width, c.height);
        EXPECT_EQ(origin.x, c.origin.x) << c.width << "x" << c.height;
        EXPECT_EQ(origin.y, c.origin.y) << c.width << "x" << c.height;
    }
}

TEST(LevelDataTest, DifficultyScalesTheTimeByWholeSteps)
{
    struct Case {
        float difficulty;
        float scale;
        float time;
    } cases[] = {
        { 0.0f, 0.875f, 95.0f },
        { 0.9f, 0.875f, 95.0f },
        { 1.0f, 0.875f, 83.125f },
        { 1.5f, 0.875f, 83.125f },
        { 2.0f, 0.875f, 95.0f * 0.875f * 0.875f },
        { -0.5f, 0.875f, 95.0f / 0.875f },
        { -1.0f, 0.875f, 95.0f / 0.875f },
        { -1.5f, 0.875f, 95.0f / 0.875f / 0.875f },
        // A scale that would leave no usable time changes nothing.
        { 2.0f, 0.0f, 95.0f },
        { -3.0f, 0.0f, 95.0f },
        // A difficulty far outside any table takes at most 64 steps.
        { 1e9f, 0.5f, 95.0f * std::pow(0.5f, 64.0f) },
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(TimeForDifficulty(95.0f, c.difficulty, c.scale), c.time) << c.difficulty << " " << c.scale;
    }
}

TEST(LevelDataTest, DebrisLimitGrowsFromTheSecondCycle)
{
    EXPECT_EQ(DebrisLimitForCycle(0, 4, 2), 0);
    EXPECT_EQ(DebrisLimitForCycle(1, 4, 2), 0);
    EXPECT_EQ(DebrisLimitForCycle(2, 4, 2), 4);
    EXPECT_EQ(DebrisLimitForCycle(3, 4, 2), 6);
}

TEST(LevelDataTest, BonusStagesChooseBackgroundAndMoneyFactor)
{
    struct Case {
        int stage;
        int background;
        float factor;
    } cases[] = { { 1, 4, 0.17f }, { 2, 2, 0.33f }, { 3, 5, 0.5f }, { 4, 6, 0.66f }, { 5, 3, 0.66f },
        { 6, 7, 0.66f }, { 0, 1, 0.66f }, { 7, 1, 0.66f } };
    for (const Case& c : cases) {
        const BonusStageLook look = BonusStageLookOf(c.stage);
        EXPECT_EQ(look.background, c.background) << c.stage;
        EXPECT_FLOAT_EQ(look.moneyFactor, c.factor) << c.stage;
    }
}

TEST(LevelDataTest, ACollectedSerialIsFoundAnywhereInTheText)
{
    EXPECT_TRUE(BonusSerialCollected("13", 1));
    EXPECT_TRUE(BonusSerialCollected("13", 3));
    EXPECT_FALSE(BonusSerialCollected("13", 2));
    EXPECT_FALSE(BonusSerialCollected("", 1));
}

} // namespace
