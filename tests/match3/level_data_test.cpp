/*
 * Tests of the level data reader and the small rules around it. Each layout test builds level.xml
 * text in memory, parses it with tinyxml2 and hands the root to ReadMatch3LevelEntry, then checks
 * the values kept, the faults listed on the entry and the log lines caught by LogLines. Most tests
 * are tables of cases run in a loop, with the case named in each failure. The rest check the bonus
 * factor reader, the centring of the field, time scaled by difficulty, the debris limit per cycle,
 * the look of bonus stages and collected serials.
 */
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

// The attributes a playable entry needs; chips "123" names kinds 0, 1 and 2, since '1' stands for
// kind 0.
const char* const kGoodAttributes = "time=\"100\" chips=\"123\" sun_inc4=\"0.04\" sun_inc5=\"0.07\" sun_inc6=\"0.1\"";

// A failed Parse is only recorded and the root is still passed on; "level.xml" is the file name
// the reader puts into its log lines.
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
    // layout is indexed [column][row] with row 0 at the bottom, so rows are walked down from
    // height - 1 to come out in the file's order: in a 3-line entry the first line is layout row
    // 2.
    for (int row = level.height - 1; row >= 0; --row) {
        std::string text;
        // Every column up to kFieldSize is read, so each row is padded with '.' to the full width,
        // which the cases below expect to be 11 characters, as in "111........".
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
    // alpha is optional: hasAlpha records whether the attribute was given.
    const Match3LevelEntry level
        = Read(LevelFile(std::string(kGoodAttributes) + " alpha=\"128\"", { "1-Z1*", "1MAL1", "11111" }));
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
    EXPECT_EQ(level.layout[2][1], 'A');
    EXPECT_TRUE(level.faults.empty());
    // Column 5 lies past the width of 5 and is left as '\0'.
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

// Each fault of the data: whether the entry can still be played, what is
// kept, and the one log line that names the file, the line in it and the
// entry.
TEST(LevelDataTest, FaultsAreLoggedAndTheRestIsKept)
{
    // Carries no chips, so each case that uses it adds its own; time 1 keeps the time itself free
    // of faults.
    const std::string attributes = "time=\"1\" sun_inc4=\"0\" sun_inc5=\"0\" sun_inc6=\"0\" ";
    const std::vector<std::string> row = { "1111" };
    struct Case {
        const char* name;
        std::string xml;
        bool valid;
        std::vector<std::string> rows; // empty: not checked
        std::vector<int> kinds; // empty: not checked
        std::string logged;
        int line; // of the file, in the log line; 0: none
    } cases[] = {
        { "no entry", LevelFile(kGoodAttributes, row), false, {}, {}, "entry \"Missing\": there is no such entry", 0 },
        { "more than 8 kinds", LevelFile(attributes + "chips=\"123456789\"", row), true, {}, { 0, 1, 2, 3, 4, 5, 6, 7 },
            "\"chips\" names 9 kinds; the first 8 are used", 1 },
        { "a character naming no kind", LevelFile(attributes + "chips=\"1x34\"", row), true, {}, { 0, 2, 3 },
            "\"chips\" has characters that name no kind, which are skipped: \"x\"", 1 },
        { "no kind at all", LevelFile(attributes + "chips=\"0\"", row), false, {}, {}, "\"chips\" names no kind", 1 },
        { "a line too long", LevelFile(kGoodAttributes, { "123456789ABCD", "111111111111X" }), true,
            { "123456789AB", "11111111111" }, {}, "its first line is 13 cells long; 11 are used", 1 },
        { "too many lines", LevelFile(kGoodAttributes, std::vector<std::string>(12, "111")), true,
            std::vector<std::string>(11, "111........"), {}, "it has 12 lines; the first 11 are used", 1 },
        { "a short line", LevelFile(kGoodAttributes, { "111", "1", "111" }), true,
            { "111........", "1..........", "111........" }, {}, "line 2 is 1 cells long, not 3", 1 },
        { "a longer later line", LevelFile(kGoodAttributes, { "111", "1MMM" }), true,
            { "111........", "1MM........" }, {}, "line 2 is 4 cells long, not 3", 1 },
        { "no line", LevelFile(kGoodAttributes, {}), false, {}, {}, "there is no \"Line\"", 1 },
        { "an empty first line", LevelFile(kGoodAttributes, { "" }), false, {}, {}, "there is no \"Line\"", 1 },
        { "no time", LevelFile("chips=\"123\" sun_inc4=\"0\" sun_inc5=\"0\" sun_inc6=\"0\"", row), false, {}, {},
            "the attribute \"time\" is missing", 1 },
        { "time not a number", LevelFile("time=\"soon\" chips=\"123\" sun_inc4=\"0\" sun_inc5=\"0\" sun_inc6=\"0\"", row),
            false, {}, {}, "the attribute \"time\" is missing or not a number", 1 },
        { "time nan", LevelFile("time=\"nan\" chips=\"123\" sun_inc4=\"0\" sun_inc5=\"0\" sun_inc6=\"0\"", row), false, {},
            {}, "the attribute \"time\" is missing or not a number", 1 },
        { "time zero", LevelFile("time=\"0\" chips=\"123\" sun_inc4=\"0\" sun_inc5=\"0\" sun_inc6=\"0\"", row), false, {},
            {}, "\"time\" is not a positive number", 1 },
        { "time negative", LevelFile("time=\"-5\" chips=\"123\" sun_inc4=\"0\" sun_inc5=\"0\" sun_inc6=\"0\"", row),
            false, {}, {}, "\"time\" is not a positive number", 1 },
        { "no sun increment", LevelFile("time=\"1\" chips=\"123\" sun_inc4=\"0\" sun_inc6=\"0\"", row), false, {}, {},
            "the attribute \"sun_inc5\" is missing", 1 },
        { "no chips", LevelFile("time=\"1\" sun_inc4=\"0\" sun_inc5=\"0\" sun_inc6=\"0\"", row), false, {}, {},
            "the attribute \"chips\" is missing", 1 },
        { "empty chips", LevelFile(attributes + "chips=\"\"", row), false, {}, {}, "\"chips\" names no kind", 1 },
        // A field of fewer kinds is never without runs: it clears itself.
        { "one kind", LevelFile(attributes + "chips=\"1\"", row), false, {}, {},
            "\"chips\" names 1 kind; a level needs 3", 1 },
        { "two kinds", LevelFile(attributes + "chips=\"12\"", row), false, {}, {}, "\"chips\" names 2 kinds", 1 },
        { "one kind thrice", LevelFile(attributes + "chips=\"111\"", row), false, {}, {}, "\"chips\" names 1 kind", 1 },
        // A piece on a block never falls; its line is named.
        { "a piece on a block", LevelFile(kGoodAttributes, { "1A111111", "1*111111" }), false, {}, {},
            "the piece in column 2 stands above a block", 1 },
        { "a piece above a block further down", LevelFile(kGoodAttributes, { "111A", "1111", "111*" }), false, {}, {},
            "the piece in column 4 stands above a block", 1 },
        // Pieces with nothing to clear under them leave before any move.
        { "a row of pieces alone", LevelFile(kGoodAttributes, { "AAAA" }), false, {}, {},
            "every piece lies at the bottom of its column", 1 },
        { "pieces over empty cells", LevelFile(kGoodAttributes, { "1111", "A11A", "0000" }), false, {}, {},
            "every piece lies at the bottom of its column", 1 },
        { "pieces over debris and a bonus, then chips", LevelFile(kGoodAttributes, { "AA11", "ML11", "1111" }), true,
            {}, {}, "", 0 },
        // A field where no swap can ever make a run would be reshuffled for
        // ever.
        { "two by two", LevelFile(kGoodAttributes, { "11", "11" }), false, {}, {},
            "no two cells of its field can ever be swapped into a run of three", 1 },
        { "a row of three", LevelFile(kGoodAttributes, { "111" }), false, {}, {}, "no two cells", 1 },
        { "all iced", LevelFile(kGoodAttributes, { "ZZZ", "ZZZ" }), false, {}, {}, "no two cells", 1 },
        { "one cell", LevelFile(kGoodAttributes, { "1" }), false, {}, {}, "no two cells", 1 },
        { "blocks and holes only", LevelFile(kGoodAttributes, { "*0*", "0*0" }), false, {}, {}, "no two cells", 1 },
    };
    // Each case gets its own LogLines so that its lines do not carry into the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogLines log;
        // Only the "no entry" case asks for a name the file does not hold.
        const Match3LevelEntry level = Read(c.xml, c.name == std::string("no entry") ? "Missing" : "L");
        EXPECT_EQ(level.valid, c.valid);
        // An entry that stays playable, such as one with a line too long, still logs its fault but
        // lists nothing in faults, so faults is empty exactly when the entry is valid.
        EXPECT_EQ(level.faults.empty(), c.valid) << "a level that is not played says why";
        if (!c.rows.empty()) {
            EXPECT_EQ(Rows(level), c.rows);
        }
        if (!c.kinds.empty()) {
            EXPECT_EQ(level.kinds, c.kinds);
        }
        const std::vector<std::string> lines = log.Take();
        if (c.logged.empty()) {
            // The message is built only when the expectation fails, that is when lines holds at
            // least one entry.
            EXPECT_TRUE(lines.empty()) << lines.front();
            continue;
        }
        ASSERT_EQ(lines.size(), 1u) << lines.front();
        const std::string place = c.line > 0 ? "level.xml, line " + std::to_string(c.line) + ", entry" : "level.xml, entry";
        EXPECT_NE(lines[0].find(place), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
        // For an entry that cannot be played, its one fault's text also appears within the log
        // line.
        if (!c.valid) {
            ASSERT_EQ(level.faults.size(), 1u);
            EXPECT_NE(lines[0].find(level.faults[0]), std::string::npos) << level.faults[0];
        }
    }
}

// Faults are named by the line of the file they lie on: a layout's fault by
// its "Line"; and every fault of an entry is said, not only the first.
TEST(LevelDataTest, EveryFaultIsNamedByItsLine)
{
    LogLines log;
    const std::string file = "<Levels>\n<Level name=\"L\" time=\"0\" chips=\"12\" sun_inc4=\"0\" sun_inc5=\"0\" sun_inc6=\"0\">\n"
                             "<Line>1A11</Line>\n<Line>1111</Line>\n<Line>1*11</Line>\n</Level>\n</Levels>";
    const Match3LevelEntry level = Read(file);
    EXPECT_FALSE(level.valid);
    ASSERT_EQ(level.faults.size(), 3u);
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("level.xml, line 2, entry \"L\": \"time\" is not a positive number"), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find("level.xml, line 2, entry \"L\": \"chips\" names 2 kinds"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("level.xml, line 3, entry \"L\": the piece in column 2"), std::string::npos) << lines[2];
}

// The pieces of a level against the elements of its artefact: the data
// check of the campaign and the field share this count.
TEST(LevelDataTest, PiecesAreCountedAgainstTheArtefactsElements)
{
    // The top line "A1A1" holds the two pieces; the second line is plain chips.
    const Match3LevelEntry level = Read(LevelFile(kGoodAttributes, { "A1A1", "1111" }));
    EXPECT_EQ(CountLevelPieces(level), 2);
    // An empty text means the pieces match the elements; any other count, higher or lower, gives a
    // text naming both counts and the artefact.
    EXPECT_EQ(LevelPiecesFault(level, "Cup", 2), "");
    EXPECT_EQ(LevelPiecesFault(level, "Cup", 3), "2 pieces for the 3 elements of Cup");
    EXPECT_EQ(LevelPiecesFault(level, "Cup", 1), "2 pieces for the 1 elements of Cup");
}

TEST(LevelDataTest, AMissingFileIsLogged)
{
    LogLines log;
    // A file that cannot be read gives an unplayable entry with one fault, logged without a line
    // number.
    const Match3LevelEntry level = LoadMatch3LevelEntry("no-such-level.xml", "L");
    EXPECT_FALSE(level.valid);
    EXPECT_TRUE(log.Holds("no-such-level.xml, entry \"L\": the file cannot be read"));
    EXPECT_EQ(level.faults.size(), 1u);
}

// The val of each child of the root is read in document order whatever its tag, and the result
// always holds twelve factors.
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

// The time is multiplied by scale once per whole step of difficulty, rounded down: 0.9 is no step,
// 1.0 and 1.5 one step (95 * 0.875 = 83.125), -0.5 and -1.0 one step the other way (95 / 0.875),
// -1.5 two steps.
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
    // Cycles 0 and 1 allow no debris, cycle 2 allows the limit of 4, and each later cycle adds 2,
    // so cycle 3 allows 6.
    EXPECT_EQ(DebrisLimitForCycle(0, 4, 2), 0);
    EXPECT_EQ(DebrisLimitForCycle(1, 4, 2), 0);
    EXPECT_EQ(DebrisLimitForCycle(2, 4, 2), 4);
    EXPECT_EQ(DebrisLimitForCycle(3, 4, 2), 6);
}

TEST(LevelDataTest, BonusStagesChooseBackgroundAndMoneyFactor)
{
    // Stages 1 to 6 each have their own background, with the factor rising to 0.66 by stage 4;
    // stages 0 and 7 lie outside and get background 1 and factor 0.66.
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
    // The text "13" holds the digits 1 and 3, so serials 1 and 3 count as collected and 2 does
    // not; an empty text collects none.
    EXPECT_TRUE(BonusSerialCollected("13", 1));
    EXPECT_TRUE(BonusSerialCollected("13", 3));
    EXPECT_FALSE(BonusSerialCollected("13", 2));
    EXPECT_FALSE(BonusSerialCollected("", 1));
}

} // namespace
