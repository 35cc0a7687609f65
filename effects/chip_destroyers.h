#pragma once

// The effects of a match-3 chip or cover that is destroyed: its pieces
// flying apart, spinning, falling and fading, or a particle burst over a
// chip that fades in place. Both live in the field's lower effect list, so
// they draw in field coordinates.

#include "effects/game_effect.h"

#include <memory>
#include <string>
#include <vector>

class ParticleManager;
class RectangleTexture;
class StripAnimation;
struct ParticleEffect;

// One piece of a broken chip.
struct SquarePiece {
    float x = 0.0f;
    float y = 0.0f;
    float vx = 0.0f; // points per second
    float vy = 0.0f;
    float ay = -900.0f;
    float angle = 0.0f; // degrees
    float spin = 0.0f; // degrees per second
    int index = 0; // the piece's column in the strip, 0..7
};

// Eight pieces of a chip (colour kinds 0..15, debris -1) or of a broken
// cover (ice -2, lock -3) that burst from the chip's centre after a delay
// and fly for one second of field time.
class SquareDestroyerD : public GameEffect {
public:
    // x, y: the chip's centre in field coordinates; the sample plays when
    // the delay has passed (an empty name plays none).
    SquareDestroyerD(int kind, int x, int y, const std::string& sample, float delay);
    ~SquareDestroyerD() override;

    void Update(float dt) override;
    bool IsFinished() override;
    void Draw() override;

    // The strips are fetched once and kept; a test that destroys the
    // resources they came from lets them go with this.
    static void ForgetStripTextures();

    RectangleTexture* texture = nullptr; // not owned; null when missing
    // A copy of the chip's animation shown while a colour chip waits.
    std::unique_ptr<StripAnimation> animation;
    float rowStart = 0.0f; // the vertical texture range of the kind's row
    float rowEnd = 0.0f;
    float time; // minus the delay at first
    std::vector<SquarePiece> pieces;
    std::string sample;
    int x;
    int y;
};

// A particle effect "ChipDestroy" over a matched chip that fades in place;
// it ends when the effect has died out.
class SquareDestroyerMy : public GameEffect {
public:
    SquareDestroyerMy(int x, int y);
    // The prototype taken from a manager of the caller's (tests).
    SquareDestroyerMy(int x, int y, ParticleManager& prototypes);
    ~SquareDestroyerMy() override;

    void Update(float dt) override;
    bool IsFinished() override;
    void Draw() override;

    std::unique_ptr<ParticleEffect> effect; // owned
};
