#pragma once

#include "engine/core/value_types.h"

#include <string>
#include <vector>

class StripAnimation;

// The grid is 11 x 11 cells of 40 points, indexed [column][row] with row 0
// at the bottom.
constexpr int kFieldSize = 11;
constexpr int kCellSize = 40;
// A level names at most this many colour kinds.
constexpr int kMaxLevelKinds = 8;
// Colour kinds are 0..15; the per-kind tables of a match pass have this many
// entries.
constexpr int kColourKindCount = 16;
// The score is counted as a float and kept as an int: it stops at the
// largest float an int holds.
constexpr float kMostScore = 2147483520.0f;

inline bool InField(int column, int row)
{
    return column >= 0 && column < kFieldSize && row >= 0 && row < kFieldSize;
}

inline bool IsColourKind(int kind)
{
    return kind >= 0 && kind < kColourKindCount;
}

// Where the rules draw their random numbers. The game uses its one
// generator (RandomInt, RandomFloat); a test may script the values instead.
class Match3Random {
public:
    virtual ~Match3Random() = default;
    virtual int Int(int n);
    virtual float Float(float max);
    // A raw value 0..32767 of the generator.
    virtual int Raw();
};

// The effects and samples that the rules start. The field draws the effects
// in its lower effect list (field coordinates) and plays the samples; an
// effect that has no implementation yet is a request that does nothing.
class Match3Effects {
public:
    virtual ~Match3Effects() = default;

    virtual void PlaySample(const std::string& name);
    // The pieces of a destroyed chip of the kind, or of a broken lock (kind
    // -3) or ice (kind -2), at a field point; the sample plays when they
    // start after the delay (an empty name plays none).
    virtual void AddSquareDestroyerD(int kind, const Point& at, const std::string& sample, float delay);
    // The particle effect "ChipDestroy" of a chip that vanishes in place.
    virtual void AddSquareDestroyerMy(const Point& at);
    // The chain picture 0, 1 or 2 ("#Chain1Tex" .. "#Chain3Tex") at the
    // combo point.
    virtual void AddComboText(int picture, const Point& at);
    // Points rising from the centre of a kind's runs.
    virtual void AddScoreLevitation(const std::string& text, const Point& at, int chainCount, bool flag);
    // The "no moves" caption of a reshuffle.
    virtual void AddNoMovesText(const Point& at);
};

// A chip's copy source for its animations: the strip of the id, or null
// when there is none (the lookup logs that).
using ChipAnimationLookup = const StripAnimation* (*)(const std::string& id);

// The game's lookup: the strip animations of the resource manager.
const StripAnimation* FindChipAnimation(const std::string& id);

// The values that every chip and rule of a field share, and the services
// they reach. One field runs at a time, so each field keeps its own.
struct Match3Shared {
    Match3Shared();

    // Takes at most kMaxLevelKinds kinds; the rest are dropped.
    void SetLevelKinds(const std::vector<int>& kinds);
    // levelKindCount kept within 0..kMaxLevelKinds, so that it can index
    // levelKinds.
    int KindCount() const;
    // The column's top edge, 0 for a column outside the grid.
    int ColumnTop(int column) const;

    int levelKinds[kMaxLevelKinds] = {};
    int levelKindCount = 5;
    int debrisCount = 0;
    int debrisLimit = 0;
    // A chip landed this frame: the field plays "ChipKnock" once.
    bool knockPending = false;
    bool secondCampaign = false;
    // Per column: the top edge of its topmost cell that is part of the
    // field, and the height at which its next new chip starts to fall.
    int columnTop[kFieldSize] = {};
    float columnSpawnY[kFieldSize] = {};

    Match3Random* random;
    Match3Effects* effects;
    ChipAnimationLookup findAnimation;
};
