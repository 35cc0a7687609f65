#pragma once

// The effects of the match-3 field as a whole: the lightning bolts of the
// lightning bonus, the sweep with which the field's cells appear at a
// level's start and vanish at its end, and the coloured rays of a filled
// sector of the sun.

#include "effects/game_effect.h"
#include "effects/links.h"
#include "engine/core/value_types.h"

#include <string>
#include <vector>

class Message;
class RectangleTexture;

// One bolt of a lightning between two field points. It shines from its
// delay until its duration; the field hears "FlashFinish" when the last
// running bolt ends.
class Flash : public GameEffect {
public:
    Flash(FieldEffectsLinks* owner, int fromX, int fromY, int toX, int toY, float rate, float delay,
        float duration);

    void Update(float dt) override;
    bool IsFinished() override { return finished; }
    void OnFinish() override;
    void Draw() override;

    // The glows at the ends change their size this often, in seconds,
    // between these sides in points.
    static constexpr float kRerollInterval = 0.05f;
    static constexpr int kSmallestBall = 8;
    static constexpr int kLargestBall = 16;

    int fromX;
    int fromY;
    int toX;
    int toY;
    RectangleTexture* boltTexture; // not owned; null when missing
    RectangleTexture* ballTexture;
    float length;
    float rerollTimer = 0.0f;
    int ballSize1 = 1;
    int ballSize2 = 1;
    bool finished = false;
    float time; // minus the delay at first
    float duration;
    FieldEffectsLinks* owner;

private:
    void DrawBolt() const;
    void DrawBall(int x, int y, int size) const;
};

// The cells of the field appearing (or vanishing) in a sweep that starts
// on the V from the centre to the right-hand corners and ends at the
// left-hand corners; the frame fades with it. It draws nothing.
class FieldAppearance : public GameEffect {
public:
    FieldAppearance(float rate, FieldEffectsLinks* owner, bool appearing, float delay);

    void Update(float dt) override;
    bool IsFinished() override { return killed || finished; }
    void Draw() override {}

    // How far behind the leading cells the cell's ramp starts, 0..115.
    static int CellOffset(int column, int row);

    bool finished = false;
    bool appearing;
    FieldEffectsLinks* owner;
    float delay;
};

// One ray of a filled sector, pulsing at its own speed.
struct RayState {
    void Init();
    void Update(float dt);

    float scale = 1.0f;
    int alpha = 255;
    float phase = 0.0f; // radians
    float speed = 0.0f;
    float drift = 0.0f; // radians
};

// Rays in the colour of a sun sector that has just filled, fanning out of
// the sun in that sector's direction; they grow and shrink over 2.5 s.
class NewSector : public GameEffect {
public:
    // The owner is only kept.
    NewSector(FieldEffectsLinks* owner, float rate, const Color& color, int sector, float scale, int rayCount);

    void Update(float dt) override;
    bool IsFinished() override { return progress >= 1.0f; }
    void Draw() override;

    // The direction, in radians, of ray i of n of the sector, before its
    // drift: each of the seven sectors spans 2 pi / 7, clockwise from
    // pi / 2.2.
    static float RayDirection(int i, int n, int sector);

    // Where the rays start: the sun's centre on the screen.
    static constexpr float kSunX = 502.0f;
    static constexpr float kSunY = 37.0f;

    FieldEffectsLinks* owner;
    Color color;
    int sector;
    std::vector<RayState> rays;
    RectangleTexture* texture; // not owned; null when missing
    float glow = 0.0f;
    float scale;
};
