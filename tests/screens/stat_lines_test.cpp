// The statistics window's lines of results by the kind of level: captions,
// values, delays and places, and how the total and the remark land.
#include "screens/stat_lines.h"

#include "engine/core/math_utils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One expected row: the caption id, the value text, the delay in seconds, and the y of the caption
// and of the value, which BuildStatLines places separately.
struct Expected {
    const char* caption;
    const char* value;
    float delay;
    int captionY;
    int valueY;
};

// Compares the built lines with the expected rows in order. The size check is an ASSERT, so a
// count mismatch stops before either vector is indexed past its end. SCOPED_TRACE names a failing
// row by its caption. Delays get a 1e-5 tolerance because steps of 0.4 add up in float. Caption y
// is whole, and value y is a float.
void ExpectLines(const std::vector<StatLine>& lines, const std::vector<Expected>& expected)
{
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(expected[i].caption);
        EXPECT_EQ(lines[i].captionId, expected[i].caption);
        EXPECT_EQ(lines[i].value, expected[i].value);
        EXPECT_NEAR(lines[i].delay, expected[i].delay, 1e-5f);
        EXPECT_EQ(lines[i].captionPos.y, expected[i].captionY);
        EXPECT_FLOAT_EQ(lines[i].valuePos.y, static_cast<float>(expected[i].valueY));
    }
}

// A match-3 result shared by several tests. 75.9 seconds shows as "01:15" because seconds are
// truncated. The level score shown is score minus lastScore, 1250 - 1000 = 250, while the total
// shows score itself.
StatSource Match3Source()
{
    StatSource source;
    source.tiles = 50;
    source.matches = 12;
    source.pieces = 3;
    source.levelTime = 75.9f;
    source.timeBonus = 40;
    source.score = 1250;
    source.lastScore = 1000;
    return source;
}

// Seeding fixes the random swing and bump, so runs repeat. Values stand 30 apart going down from
// 145, and delays rise by 0.4 per row. The total waits 1.2 more than the row before it (2.0 to
// 3.2). The first two captions sit 15 under their value, and later ones 13.
TEST(StatLinesTest, Match3LinesWithAndWithoutPieces)
{
    SeedRandom(7);
    const std::vector<StatLine> match3 = BuildStatLines(StatMatch3, Match3Source(), -115, 80, 70.0f);
    ExpectLines(match3, {
        { "Tiles", "50", 0.0f, 130, 145 },
        { "Matches", "12", 0.4f, 100, 115 },
        { "Pieces", "3", 0.8f, 72, 85 },
        { "YourTime", "01:15", 1.2f, 42, 55 },
        { "StatTimeBonus", "40", 1.6f, 12, 25 },
        { "StatScore", "250", 2.0f, -18, -5 },
        { "TotalScore", "1250", 3.2f, -48, -35 },
    });
    // Every line, the total included, keeps the caption x and value x passed in.
    for (const StatLine& line : match3) {
        EXPECT_EQ(line.captionPos.x, -115);
        EXPECT_FLOAT_EQ(line.valuePos.x, 80.0f);
    }
    // StatBonusMatch3 leaves out the Pieces row, so every later row moves up 30 and starts 0.4
    // earlier. The total lands at 1.6 + 1.2 = 2.8.
    ExpectLines(BuildStatLines(StatBonusMatch3, Match3Source(), -115, 80, 70.0f), {
        { "Tiles", "50", 0.0f, 130, 145 },
        { "Matches", "12", 0.4f, 100, 115 },
        { "YourTime", "01:15", 0.8f, 72, 85 },
        { "StatTimeBonus", "40", 1.2f, 42, 55 },
        { "StatScore", "250", 1.6f, 12, 25 },
        { "TotalScore", "1250", 2.8f, -18, -5 },
    });
}

TEST(StatLinesTest, EveryLineStartsTheSameWayAndTheTotalLandsHarder)
{
    SeedRandom(3);
    const std::vector<StatLine> lines = BuildStatLines(StatMatch3, Match3Source(), -115, 80, 70.0f);
    // The loop stops before the last line, the total. Writing i + 1 < size keeps an empty vector
    // from wrapping the unsigned index. Swing and bump come from the seeded generator, so only
    // their ranges are checked.
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const StatLine& line = lines[i];
        EXPECT_EQ(line.stage, 0);
        EXPECT_FLOAT_EQ(line.speed, 3.0f);
        EXPECT_FLOAT_EQ(line.dropScale, 1.5f);
        EXPECT_GE(line.swing, -30.0f);
        EXPECT_LT(line.swing, 30.0f);
        EXPECT_GE(line.bumpAmount, 0.15f);
        EXPECT_LT(line.bumpAmount, 0.2f);
        EXPECT_EQ(line.font, "HiScore");
        EXPECT_EQ(line.sound, "StatValue");
        EXPECT_EQ(line.burst, "StatBoom1");
        EXPECT_FALSE(line.isTotal);
    }
    struct Case {
        int type;
        float swing;
        float dropScale;
        float bump;
    };
    // The total's swing, drop scale and bump are fixed per level type, not random. Hidden-object
    // levels swing less (-90 against -130) and drop and bump harder (2.0 and 0.8 against 1.5 and
    // 0.6).
    for (const Case& c : { Case { StatMatch3, -130.0f, 1.5f, 0.6f }, Case { StatHiddenObject, -90.0f, 2.0f, 0.8f },
             Case { StatBonusQuest, -130.0f, 1.5f, 0.6f } }) {
        SCOPED_TRACE(c.type);
        const std::vector<StatLine> built = BuildStatLines(c.type, Match3Source(), -115, 80, 70.0f);
        const StatLine& total = built.back();
        EXPECT_TRUE(total.isTotal);
        EXPECT_FLOAT_EQ(total.speed, 2.0f);
        EXPECT_EQ(total.font, "ScoreBig");
        EXPECT_EQ(total.sound, "StatTotalScore");
        EXPECT_EQ(total.burst, "StatBoomTotal");
        EXPECT_FLOAT_EQ(total.swing, c.swing);
        EXPECT_FLOAT_EQ(total.dropScale, c.dropScale);
        EXPECT_FLOAT_EQ(total.bumpAmount, c.bump);
    }
}

TEST(StatLinesTest, HiddenObjectLinesAndTheRemarkOnlyWhenOutstanding)
{
    // 61 seconds shows "01:01", accuracy 0.875 rounds to "88%", and the level score is 900 - 600 =
    // 300. artefactsPlaced shows in no hidden-object row. Every caption here is 15 under its
    // value, and the remark is left out while outstandingAccuracy is false.
    StatSource source;
    source.hiddenObjectTime = 61.0f;
    source.pieces = 4;
    source.accuracy = 0.875f;
    source.accuracyBonus = 300;
    source.score = 900;
    source.lastScore = 600;
    source.artefactsPlaced = 2;
    source.outstandingText = "Outstanding accuracy!";
    ExpectLines(BuildStatLines(StatHiddenObject, source, -115, 80, 70.0f), {
        { "YourTime", "01:01", 0.0f, 130, 145 },
        { "Pieces", "4", 0.4f, 100, 115 },
        { "Accuracy", "88%", 0.8f, 70, 85 },
        { "AccuracyBonus", "300", 1.2f, 40, 55 },
        { "StatScore", "300", 1.6f, 10, 25 },
        { "TotalScore", "900", 2.8f, -20, -5 },
    });
    source.outstandingAccuracy = true;
    // With the flag set, a seventh line follows the total at 2.8 + 1.6 = 4.4 seconds. It sits at x
    // 0 rather than in the value column, has no burst and plays its own sound.
    const std::vector<StatLine> withRemark = BuildStatLines(StatHiddenObject, source, -115, 80, 50.0f);
    ASSERT_EQ(withRemark.size(), 7u);
    const StatLine& remark = withRemark.back();
    EXPECT_EQ(remark.captionId, "EmptyText");
    EXPECT_EQ(remark.value, "Outstanding accuracy!");
    EXPECT_FLOAT_EQ(remark.delay, 4.4f);
    EXPECT_FLOAT_EQ(remark.valuePos.x, 0.0f);
    // Its letters land on its caption's line, 45 points under the total.
    EXPECT_EQ(remark.captionPos.y, -50);
    EXPECT_FLOAT_EQ(remark.valuePos.y, -50.0f);
    EXPECT_FLOAT_EQ(remark.swing, 50.0f);
    EXPECT_FLOAT_EQ(remark.dropScale, 2.5f);
    EXPECT_EQ(remark.sound, "stat_outstanding_accuracy");
    EXPECT_TRUE(remark.burst.empty());
    EXPECT_FALSE(remark.isTotal);

    // The quest's captions stand a line below their values, the total's on
    // the line under the total; the remark lands on the hidden-object
    // level's remark line, under that caption, and moves no caption.
    source.outstandingAccuracy = false;
    // In the quest, ArtefactsPlaced leads where the hidden-object level has Pieces. The first
    // caption is 28 under its value and the rest 30, one row's spacing, while values and delays
    // match the hidden-object rows.
    const std::vector<Expected> questRows = {
        { "ArtefactsPlaced", "2", 0.0f, 117, 145 },
        { "YourTime", "01:01", 0.4f, 85, 115 },
        { "Accuracy", "88%", 0.8f, 55, 85 },
        { "AccuracyBonus", "300", 1.2f, 25, 55 },
        { "StatScore", "300", 1.6f, -5, 25 },
        { "TotalScore", "900", 2.8f, -35, -5 },
    };
    ExpectLines(BuildStatLines(StatBonusQuest, source, -115, 80, 70.0f), questRows);
    source.outstandingAccuracy = true;
    // The quest with the remark is the same six rows plus one, so adding it shifts no earlier row.
    // Its caption stands 15 under its value at -50.
    std::vector<Expected> questWithRemark = questRows;
    questWithRemark.push_back({ "EmptyText", "Outstanding accuracy!", 4.4f, -65, -50 });
    ExpectLines(BuildStatLines(StatBonusQuest, source, -115, 80, 70.0f), questWithRemark);
}

TEST(StatLinesTest, SecondCampaignLinesCentreTheBonusIconsOrShowADash)
{
    // levelRow holds the campaign data as strings keyed by name. gL, gB, gS and gT become the icon
    // counts in that order, as iconCounts[0] and [2] show.
    StatSource source;
    source.levelRow = { { "scoreBonus", "120" }, { "levelBonus", "30" }, { "levelMoney", "15" }, { "gL", "2" },
        { "gB", "0" }, { "gS", "1" }, { "gT", "1" } };
    const std::vector<StatLine> lines = BuildStatLines(StatSecondCampaign, source, -115, 80, 70.0f);
    // Only four lines are built. The first starts at 0.4, not 0, the second 0.8 later, the icon
    // row 0.4 after that and the total 1.2 after. Each caption is 7 under its value.
    ExpectLines(lines, {
        { "ScoreBonus", "120", 0.4f, 58, 65 },
        { "LevelBonus", "30", 1.2f, 19, 26 },
        { "Bonuses", kStatIconRowValue, 1.6f, -42, -35 },
        { "Coins", "15", 2.8f, -92, -85 },
    });
    // The caption column moves 10 right of the -115 passed in.
    EXPECT_EQ(lines[0].captionPos.x, -105);
    EXPECT_FLOAT_EQ(lines[0].dropScale, 1.0f);
    EXPECT_FLOAT_EQ(lines[1].dropScale, 1.0f);
    const StatLine& icons = lines[2];
    EXPECT_TRUE(icons.iconRow);
    EXPECT_EQ(icons.iconCounts[0], 2);
    EXPECT_EQ(icons.iconCounts[2], 1);
    // Four icons 15 apart, centred on valueX + 15.
    EXPECT_FLOAT_EQ(icons.valuePos.x, 80.0f + 15.0f - 22.5f);
    // The icon row neither swings nor drops.
    EXPECT_FLOAT_EQ(icons.swing, 0.0f);
    EXPECT_FLOAT_EQ(icons.dropScale, 0.0f);
    EXPECT_TRUE(lines[3].isTotal);

    // With no icon counts and no bonus keys there are still four lines. The third keeps value x 80
    // and drops like an ordinary value.
    source.levelRow = { { "levelMoney", "0" } };
    const StatLine none = BuildStatLines(StatSecondCampaign, source, -115, 80, 70.0f)[2];
    EXPECT_FLOAT_EQ(none.valuePos.x, 80.0f);
    EXPECT_FLOAT_EQ(none.dropScale, 1.0f);
}

TEST(StatLinesTest, TimesAndAccuracies)
{
    struct Case {
        float seconds;
        const char* text;
    };
    // Minutes and seconds are truncated, not rounded, so 9.99 gives 00:09. Ten minutes gives
    // 10:00, and a negative time clamps to 00:00.
    for (const Case& c : { Case { 0.0f, "00:00" }, Case { 9.99f, "00:09" }, Case { 75.9f, "01:15" },
             Case { 600.0f, "10:00" }, Case { -3.0f, "00:00" } }) {
        EXPECT_EQ(StatMinutesSeconds(c.seconds), c.text) << c.seconds;
    }
    // Accuracy rounds to a whole percent with halves going up: 87.5 gives 88 and 12.5 gives 13.
    EXPECT_EQ(StatAccuracyText(0.875f), "88%");
    EXPECT_EQ(StatAccuracyText(0.125f), "13%");
    EXPECT_EQ(StatAccuracyText(1.0f), "100%");
}

} // namespace
