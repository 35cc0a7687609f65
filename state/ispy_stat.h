#pragma once

#include <map>
#include <string>

namespace tinyxml2 {
class XMLElement;
}

class GameInfo;

// Where the statistics logs of the players go. The logs are developer
// tools: they are read and written only while the option "saveStat" is on.
struct StatLogSettings {
    bool enabled = false;
    // The folder that holds the "Log" folder, normally the data folder.
    std::string baseFolder;
};

// The path of a player's clicks log below the base folder. The name comes
// from the game-state file or a script, so only its safe form goes into
// the path: it can never change which folder the file lands in.
std::string StatClicksLogPath(const std::string& baseFolder, const std::string& playerName);
// The level log, with the same safe name.
std::string StatLevelLogPath(const std::string& baseFolder, const std::string& playerName);

// The constants of the accuracy bonus: Q, M, P (percent) and O.
struct AccuracyConstants {
    int quant = 0;
    int maxBonus = 0;
    float outstandingMinPercent = 0.0f;
    int outstandingBonus = 0;

    // From the section "Common" of "GameplayConst.xml".
    static AccuracyConstants FromCommon();
};

// The hidden-object statistics of one player: the counters of the level
// being played, saved with the profile, and the per-object click records.
class ISpyStat {
public:
    enum Type {
        TypeBonus = 0,
        TypeISpy = 1,
        TypeAltar = 2,
    };

    struct Click {
        float time = 0.0f;
        int missed = 0;
        int hints = 0;
    };

    ISpyStat();

    // Times and counters to zero, the accuracy bonus not added and
    // notStarted on; the type and the click records stay.
    void Reset();

    // Reads the "ISpyStat" child of a "Player" element (none: Reset), then,
    // when the logs are on, the clicks log of the player.
    void Read(const tinyxml2::XMLElement* player, const std::string& name, const StatLogSettings& logs);
    // Appends the "ISpyStat" child to a "Player" element unless no level
    // kind was started, then, when the logs are on, rewrites the clicks log.
    void Write(tinyxml2::XMLElement* player, const std::string& name, const StatLogSettings& logs) const;

    void ReadClicksLog(const std::string& name, const StatLogSettings& logs);
    void WriteClicksLog(const std::string& name, const StatLogSettings& logs) const;

    // A level of the kind starts: the counters from zero.
    void StartISpy();
    void StartBonus();
    void StartAltar();

    // The hidden-object part of a level. Only the first find of an object
    // keeps a click record.
    void AddHit(const std::string& objectId);
    void AddMiss();
    void AddHint();
    void AddTime(float seconds);
    // The bonus part.
    void AddBonusHit();
    void AddBonusMiss();
    void AddBonusHint();
    void AddBonusTime(float seconds);

    int GetHitsInSuccession() const { return hitsInSuccession; }
    int GetBonusHitsInSuccession() const { return bonus1HitsInSuccession; }

    // Hits among hits and misses; 0 before the first click.
    float GetAccuracy() const;
    // The accuracy as points: M x accuracy rounded up to a multiple of Q,
    // plus O when the accuracy is outstanding (at least P percent).
    int GetAccuracyBonus(const AccuracyConstants& constants) const;
    int GetAccuracyBonus() const { return GetAccuracyBonus(AccuracyConstants::FromCommon()); }
    bool IsAccuracyOutstanding(const AccuracyConstants& constants) const;
    bool IsAccuracyOutstanding() const { return IsAccuracyOutstanding(AccuracyConstants::FromCommon()); }

    // Appends the finished level's line to the active player's level log
    // and rewrites the clicks log, while the logs are on. A log that cannot
    // be written is skipped: these are developer tools, play goes on.
    void WriteLevelLog(GameInfo& info) const;

    std::string logHeader;
    float levelTime = 0.0f;
    int hits = 0;
    int missed = 0;
    int hints = 0;
    float bonus1Time = 0.0f;
    int bonus1Hits = 0;
    int bonus1Missed = 0;
    int bonus1Hints = 0;
    bool notStarted = true;
    int type = TypeBonus;
    std::map<std::string, Click> clicks;
    int missedBeforeHit = 0;
    int hintsBeforeHit = 0;
    int hitsInSuccession = 0;
    int bonus1HitsInSuccession = 0;
    // The level's accuracy bonus is in the score: its results, shown again
    // after a new start, add it no second time. Saved only while set.
    bool accuracyBonusAdded = false;
};
