#pragma once

#include "engine/core/spline.h"
#include "engine/core/value_types.h"

#include <memory>
#include <string>

class StripAnimation;
struct Match3Shared;

// A playing copy of the chip strip of the id through the field's lookup,
// with linear filtering; null when there is none.
std::unique_ptr<StripAnimation> CopyChipAnimation(const Match3Shared& shared, const std::string& id);

// Chip kinds below the colour kinds 0..15.
enum ChipKind {
    ChipDebris = -1,
    ChipFlash = -3,
    ChipBomb = -4,
    ChipSwaper = -5,
    ChipTime = -6,
    ChipMoneyBag = -7,
    // Artefact pieces: -10 is element 0, -11 element 1, and so on.
    ChipFirstPiece = -10,
};

enum ChipCover {
    CoverNone = 0,
    CoverLock = 1,
    CoverDoubleLock = 2,
    CoverIce = 3,
    CoverDoubleIce = 4,
};

// One piece of the match-3 field: a plain record that its cell (or the
// field's list of dying chips) owns, with the motion of its states.
// Positions are field pixels, origin at the field's bottom-left corner.
class Chip {
public:
    enum State {
        Idle = 0,
        Falling = 1,
        ThrownOut = 2,
        Returning = 3,
        SwappingToward = 4,
        Selected = 5,
        Vanishing = 7,
        FlyingToSun = 8,
        Dead = 9,
    };

    Chip(Match3Shared& shared, int kind, int column, int row);
    ~Chip();
    Chip(const Chip&) = delete;
    Chip& operator=(const Chip&) = delete;

    // The delay of an appear mode: 1 sweeps from the left, 2 from the
    // right, 3 from the middle outwards, 4 from the edges inwards; each
    // row starts a little later than the one below. Other modes: none.
    static float AppearDelay(int appearMode, int column, int row);
    // A new chip of the kind. Appear mode > 0: it drops in from above the
    // screen after the mode's delay; 0: from its column's spawn height, the
    // next one 40 higher; < 0: at rest in its cell. Null outside the grid.
    static std::unique_ptr<Chip> Create(Match3Shared& shared, int kind, int column, int row, int appearMode);
    // The same with a random kind of the level, or debris now and then;
    // every appear mode but 0 drops it in from above the screen.
    static std::unique_ptr<Chip> CreateRandom(Match3Shared& shared, int column, int row, int appearMode);

    void SetKind(int newKind);
    void SetCover(int newCover);
    int ReduceCover();
    bool Select(bool on);
    bool IsStable() const;
    bool IsSelectable() const;
    void StartFall(float speed, float delay);
    void Hop();
    void MoveTo(int column, int row, float speed, float delay);
    void SlideTo(int column, int row);
    void SwapToward(int column, int row);
    void ThrowOut();
    void StartGlint(float delay);
    // Destroys the chip (true: it goes away) or breaks one step of its cover
    // (false: it stays). Special chips are never broken; debris answers true
    // so that the caller removes it.
    bool Break(bool toSun, float delay, int targetX, int targetY, bool delayedCover);
    // One frame; true when the chip came to rest or lost a cover step, which
    // makes the field look for runs.
    bool Update(float dt);
    Point GetCell() const;
    FPoint GetPosition() const;

    // Draws the chip by its state in field pixels (match3_draw.cpp).
    void Draw() const;

    int kind;
    Point gridPos;
    Point swapTarget;
    FPoint offset;
    std::unique_ptr<StripAnimation> animActive;
    std::unique_ptr<StripAnimation> animBase;
    StripAnimation* animCurrent = nullptr;
    float thrownSpeed = 0.0f;
    float spin = 0.0f;
    float angle = 0.0f;
    int state = Idle;
    float timer = 0.0f;
    float coverTimer = 0.0f;
    TimedSpline flightX;
    TimedSpline flightY;
    bool landed = false;
    int cover = CoverNone;
    float alpha = 255.0f;
    bool bounced = false;
    float fallSpeed = 0.0f;
    float fallTime = 0.0f;
    float fallStart = 0.0f;
    bool aimed = false;
    float wobblePhase = 0.0f;
    float pulseTime = 0.0f;
    int bonusSerial = 0;
    bool matched = false;

private:
    // Copies the two animations of a colour kind; one that is missing stays
    // null and the chip draws nothing.
    void CopyAnimations();
    void UpdateFall(float dt, bool& event);
    void StopBothAnimations();

    Match3Shared& m_shared;
};
