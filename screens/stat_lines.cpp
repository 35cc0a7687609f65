/*
 * Builds the lines of the end-of-level statistics window. BuildStatLines picks a fixed table of
 * rows for the level type and turns each row into a StatLine through MakeLine, which also gives
 * each line a random swing and bump depth. MakeTotal then restyles the last row as the total. The
 * bonus match-3 reuses the match-3 table without its pieces row. The second campaign reads its
 * values from the text columns of the level row and adds a row of bonus icons. The hidden-object
 * level and the quest may add an accuracy remark after the total.
 */
#include "screens/stat_lines.h"

#include "engine/core/math_utils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// BuildStatLines stores this text as the value of the second campaign's icon line.
const char kStatIconRowValue[] = "Bonuses";

std::string StatMinutesSeconds(float seconds)
{
    // Negative, NaN and infinite seconds print as 00:00; other values are floored, so 125.7 gives
    // 125 and prints "02:05". Minutes are not capped, so 6000 seconds prints "100:00".
    const long whole = seconds > 0.0f && std::isfinite(seconds) ? static_cast<long>(std::floor(seconds)) : 0;
    char text[32];
    std::snprintf(text, sizeof(text), "%02ld:%02ld", whole / 60, whole % 60);
    return text;
}

std::string StatAccuracyText(float accuracy)
{
    // The value is scaled to per cent in double and rounded with lround, so 0.125 gives 12.5 and
    // prints "13%", and -0.125 prints "-13%".
    return std::to_string(static_cast<long>(std::lround(static_cast<double>(accuracy) * 100.0))) + "%";
}

namespace {

// A caption and its value: the caption id, the value, the delay, and the
// caption's and the value's height.
struct Row {
    const char* caption;
    std::string value;
    float delay;
    int captionY;
    int valueY;
};

// Each call draws a fresh swing and bump depth, so two lines built from the same row still differ.
// Texts, delay and positions come from the row. Font, sound, speed, burst and drop scale keep the
// StatLine defaults until a caller overrides them.
StatLine MakeLine(const Row& row, int captionX, int valueX)
{
    StatLine line;
    line.captionId = row.caption;
    line.value = row.value;
    line.delay = row.delay;
    line.captionPos = Point(captionX, row.captionY);
    line.valuePos = FPoint(static_cast<float>(valueX), static_cast<float>(row.valueY));
    line.swing = RandomFloat(60.0f) - 30.0f;
    line.bumpAmount = 0.15f + RandomFloat(0.05f);
    return line;
}

// Overwrites the random swing and bump depth that MakeLine gave the line. The hidden-object total
// swings -90 with drop scale 2 and bump 0.8; every other type gets -130, 1.5 and 0.6.
void MakeTotal(StatLine& line, int type)
{
    line.speed = 2.0f;
    line.font = "ScoreBig";
    line.sound = "StatTotalScore";
    line.burst = "StatBoomTotal";
    line.isTotal = true;
    if (type == StatHiddenObject) {
        line.swing = -90.0f;
        line.dropScale = 2.0f;
        line.bumpAmount = 0.8f;
    } else {
        line.swing = -130.0f;
        line.dropScale = 1.5f;
        line.bumpAmount = 0.6f;
    }
}

// A missing column and a text that atoi cannot read both give 0.
int RowInteger(const StatSource& source, const char* column)
{
    const auto found = source.levelRow.find(column);
    return found != source.levelRow.end() ? std::atoi(found->second.c_str()) : 0;
}

// A missing column gives an empty value text.
std::string RowText(const StatSource& source, const char* column)
{
    const auto found = source.levelRow.find(column);
    return found != source.levelRow.end() ? found->second : std::string();
}

} // namespace

std::vector<StatLine> BuildStatLines(int type, const StatSource& source, int captionX, int valueX, float remarkSwing)
{
    std::vector<StatLine> lines;
    // The gain is signed text, so a score below lastScore shows with a minus sign.
    const std::string gain = std::to_string(source.score - source.lastScore);
    const std::string score = std::to_string(source.score);
    if (type == StatMatch3 || type == StatBonusMatch3) {
        std::vector<Row> rows = {
            { "Tiles", std::to_string(source.tiles), 0.0f, 130, 145 },
            { "Matches", std::to_string(source.matches), 0.4f, 100, 115 },
            { "Pieces", std::to_string(source.pieces), 0.8f, 72, 85 },
            { "YourTime", StatMinutesSeconds(source.levelTime), 1.2f, 42, 55 },
            { "StatTimeBonus", std::to_string(source.timeBonus), 1.6f, 12, 25 },
            { "StatScore", gain, 2.0f, -18, -5 },
            { "TotalScore", score, 3.2f, -48, -35 },
        };
        if (type == StatBonusMatch3) {
            // Without the pieces every later line takes the place of the
            // line above it and comes 0.4 s earlier.
            for (size_t i = rows.size() - 1; i > 2; --i) {
                // Walking from the bottom up lets each line copy the place of the line above
                // before that line moves itself; ascending order would copy one place into every
                // line. With seven rows, i runs from 6 down to 3: YourTime takes the pieces'
                // 72/85, and the total moves to -18/-5 with a delay of 2.8.
                rows[i].captionY = rows[i - 1].captionY;
                rows[i].valueY = rows[i - 1].valueY;
                rows[i].delay -= 0.4f;
            }
            // Pieces sits at index 2. Erasing it after the shift leaves six rows, with TotalScore
            // still last.
            rows.erase(rows.begin() + 2);
        }
        for (const Row& row : rows) {
            lines.push_back(MakeLine(row, captionX, valueX));
        }
        // Both tables end with TotalScore, so back() is the total.
        MakeTotal(lines.back(), type);
        return lines;
    }
    if (type == StatSecondCampaign) {
        const int x = captionX + 10;
        lines.push_back(MakeLine({ "ScoreBonus", RowText(source, "scoreBonus"), 0.4f, 58, 65 }, x, valueX));
        lines.push_back(MakeLine({ "LevelBonus", RowText(source, "levelBonus"), 1.2f, 19, 26 }, x, valueX));
        // The two bonus lines drop at scale 1 instead of the default 1.5.
        lines[0].dropScale = 1.0f;
        lines[1].dropScale = 1.0f;
        StatLine icons = MakeLine({ "Bonuses", kStatIconRowValue, 1.6f, -42, -35 }, x, valueX);
        icons.iconRow = true;
        const char* const kinds[4] = { "gL", "gB", "gS", "gT" };
        int count = 0;
        for (int kind = 0; kind < 4; ++kind) {
            // Negative counts are clamped to 0, so they cannot shrink the sum.
            icons.iconCounts[kind] = std::max(RowInteger(source, kinds[kind]), 0);
            count += icons.iconCounts[kind];
        }
        if (count > 0) {
            // The value's x moves left by 7.5 for each icon beyond the first: one icon puts it at
            // valueX + 15, three at valueX and five at valueX - 15.
            icons.valuePos.x = static_cast<float>(valueX) + 15.0f - (15.0f * count - 15.0f) / 2.0f;
            icons.swing = 0.0f;
            icons.dropScale = 0.0f;
        } else {
            // With no icons the line keeps its random swing and drops at scale 1.
            icons.dropScale = 1.0f;
        }
        lines.push_back(icons);
        lines.push_back(MakeLine({ "Coins", RowText(source, "levelMoney"), 2.8f, -92, -85 }, x, valueX));
        // Coins is the last line pushed, so it becomes the total.
        MakeTotal(lines.back(), type);
        return lines;
    }
    // Any other type yields an empty list.
    if (type != StatHiddenObject && type != StatBonusQuest) {
        return lines;
    }
    // The hidden-object level and the bonus quest share their values; the
    // quest shows the artefacts placed in place of the pieces.
    const std::string time = StatMinutesSeconds(source.hiddenObjectTime);
    const std::string accuracy = StatAccuracyText(source.accuracy);
    const std::string bonus = std::to_string(source.accuracyBonus);
    const bool quest = type == StatBonusQuest;
    const std::vector<Row> rows = quest
        ? std::vector<Row> {
              { "ArtefactsPlaced", std::to_string(source.artefactsPlaced), 0.0f, 117, 145 },
              { "YourTime", time, 0.4f, 85, 115 },
              { "Accuracy", accuracy, 0.8f, 55, 85 },
              { "AccuracyBonus", bonus, 1.2f, 25, 55 },
              { "StatScore", gain, 1.6f, -5, 25 },
              { "TotalScore", score, 2.8f, -35, -5 },
          }
        : std::vector<Row> {
              { "YourTime", time, 0.0f, 130, 145 },
              { "Pieces", std::to_string(source.pieces), 0.4f, 100, 115 },
              { "Accuracy", accuracy, 0.8f, 70, 85 },
              { "AccuracyBonus", bonus, 1.2f, 40, 55 },
              { "StatScore", gain, 1.6f, 10, 25 },
              { "TotalScore", score, 2.8f, -20, -5 },
          };
    for (const Row& row : rows) {
        lines.push_back(MakeLine(row, captionX, valueX));
    }
    MakeTotal(lines.back(), type);
    if (source.outstandingAccuracy) {
        // The remark lands on the hidden-object level's remark caption line,
        // 45 points under the total: on the line right under it, 30 points,
        // its letters met the total's figures, and in the quest that line is
        // the total's caption's, which it printed through.
        const int remarkCaptionY = quest ? -65 : -50;
        // The remark's value sits at x 0 rather than at valueX. Its delay of 4.4 s brings it in
        // after the total's 2.8 s.
        StatLine remark = MakeLine({ "EmptyText", source.outstandingText, 4.4f, remarkCaptionY, -50 }, captionX, 0);
        remark.swing = remarkSwing;
        remark.dropScale = 2.5f;
        remark.speed = 2.0f;
        remark.sound = "stat_outstanding_accuracy";
        // With the burst cleared, the remark lands without the burst the other lines have and
        // plays only its own sound.
        remark.burst.clear();
        lines.push_back(remark);
    }
    return lines;
}
