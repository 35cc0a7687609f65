#pragma once

// The flights that take chips and pieces out of the field's cells: a
// collected artefact piece flying to its place in the level's artefact, and
// the swap bonus flying two chips into each other's cells.

#include "effects/game_effect.h"
#include "engine/core/spline.h"
#include "engine/core/value_types.h"
#include "gui/particle_effect_handle.h"

#include <glm/vec3.hpp>

#include <memory>

class ArtefactPicture;
class Match3;
class StripAnimation;

// A collected artefact piece flying in field coordinates from its cell to
// its place in the level's artefact, turning and swelling on the way with
// its flame, then glowing in place a while.
class ArtefactMover : public GameEffect {
public:
    // start: the chip's place in the field; origin: where the artefact's
    // picture lies, in field coordinates; piece: the element index; flame:
    // the field's "ArtefactFlame1", which the mover moves and ends.
    ArtefactMover(float startX, float startY, float originX, float originY, int piece, ParticleEffectHandle flame);

    void Update(float dt) override;
    bool IsFinished() override;
    void Draw() override;
    void OnFinish() override;

    static constexpr int kFlying = 1;
    static constexpr int kGlowing = 2;

    FPoint start;
    FPoint target;
    int piece;
    SplinePath<float> pathX;
    SplinePath<float> pathY;
    SplinePath<float> pathScale;
    SplinePath<float> pathAngle; // degrees
    ParticleEffectHandle flame; // empty once it was told to end
    int phase = kFlying;

private:
    // The level's artefact while the piece is one of its elements, else null.
    static const ArtefactPicture* PieceOf(int piece);
};

// One chip of the swap bonus flying, spinning once, from its cell to the
// other chip's cell. The chip leaves its cell when the flight starts and a
// new one of its kind rests in the target cell when it ends; the field then
// hears "SwapFinish".
class SwapBonusSquareMover : public GameEffect {
public:
    SwapBonusSquareMover(int column, int row, int targetColumn, int targetRow, Match3* owner, float rate);
    ~SwapBonusSquareMover() override;

    void Update(float dt) override;
    bool IsFinished() override;
    void Draw() override;
    void OnFinish() override;

    // Frames of the chip's animation over one flight.
    static constexpr int kFlightFrames = 36;

    bool hasChip = false; // false: the cell was empty, nothing flies
    int kind = 0;
    glm::vec3 position;
    std::unique_ptr<StripAnimation> animation; // null when missing
    SplinePath<float> pathX;
    SplinePath<float> pathY;
    SplinePath<float> pathScale;
    float spin = 360.0f; // degrees over the flight
    int column;
    int row;
    int targetColumn;
    int targetRow;
    Match3* owner;

private:
    bool m_arrived = false;
};
