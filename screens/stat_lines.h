#pragma once

// The lines of results that the end-of-level statistics window lists, by
// the kind of level that ended: what each caption and value is, where they
// stand, when the value drops in and how it lands.

#include "engine/core/value_types.h"

#include <map>
#include <string>
#include <vector>

// The kinds of level the window closes.
enum StatLevelType {
    StatMatch3 = 0,
    StatBonusMatch3 = 1,
    StatSecondCampaign = 2,
    StatHiddenObject = 3,
    StatBonusQuest = 4,
};

// What the lines show, read from the game state when the window starts.
struct StatSource {
    int tiles = 0;
    int matches = 0;
    int pieces = 0;
    float levelTime = 0.0f; // seconds of the match-3 level
    int timeBonus = 0; // recorded by the match-3 level's end
    int score = 0;
    int lastScore = 0;
    float hiddenObjectTime = 0.0f; // seconds of the hidden-object statistics
    float accuracy = 0.0f; // 0..1
    int accuracyBonus = 0;
    bool outstandingAccuracy = false;
    int artefactsPlaced = 0;
    std::string outstandingText; // the text "OutstandingAccuracy"
    // The second campaign's level statistics row, by column.
    std::map<std::string, std::string> levelRow;
};

// One line of results; positions relative to the window's centre.
struct StatLine {
    float delay = 0.0f;
    float appear = 0.0f;
    float burstTimer = 0.0f;
    float speed = 3.0f;
    float glow = 0.0f;
    float glowSpeed = 2.0f;
    float swing = 0.0f;
    float dropScale = 1.5f;
    Point captionPos;
    std::string captionId;
    std::string value;
    FPoint valuePos;
    std::string font = "HiScore";
    std::string sound = "StatValue";
    int stage = 0;
    float bumpAmount = 0.0f;
    std::string burst = "StatBoom1";
    bool isTotal = false;
    float doneTime = 0.0f;
    // The row of bonus icons of the second campaign: the count of each
    // kind (lightning, bomb, swap, time).
    bool iconRow = false;
    int iconCounts[4] = {};
};

// The value of the icon row's line, which the drawing replaces by icons.
extern const char kStatIconRowValue[];

// Seconds as "mm:ss", floored to whole seconds.
std::string StatMinutesSeconds(float seconds);
// The accuracy in per cent rounded half away from zero, with "%".
std::string StatAccuracyText(float accuracy);

// The lines of a window of that type: captions at captionX (the second
// campaign's 10 further right), values at valueX. Swings and bump depths
// are drawn from the program's generator; remarkSwing is the remark's.
std::vector<StatLine> BuildStatLines(int type, const StatSource& source, int captionX, int valueX, float remarkSwing);
