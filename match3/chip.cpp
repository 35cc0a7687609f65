/*
 * Drives one piece of the match-3 field through a state machine of falls, glides, swaps, breaks,
 * flights and throw-outs. A chip keeps a grid position in points, plus a float offset that its
 * motions work back toward zero; GetPosition adds the two. Create and CreateRandom place a new
 * chip and usually start a fall from above the field. Update advances the current state and
 * returns true on events such as landing, ending a glide or losing a cover. Match3Shared supplies
 * the random source, animation templates, effects, per-column spawn heights and a debris count
 * that chips of kind ChipDebris keep up to date.
 */
#include "match3/chip.h"

#include "engine/core/math_utils.h"
#include "engine/resources/strip_animation.h"
#include "match3/match3_shared.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Points per second of the swap glide and of the way back.
constexpr float kGlideSpeed = 200.0f;
// Half the gravity of a fall, in points per second squared.
constexpr float kHalfGravity = 400.0f;
// New chips that drop in from above start at this field height.
constexpr float kAboveScreen = 800.0f;
constexpr float kHopSpeed = 150.0f;
// How fast a new chip becomes opaque once inside its column: a frame is enough.
constexpr float kAppearRate = 1000.0f;
// Full opacity on the alpha scale used by the fade-in during a fall.
constexpr float kOpaque = 255.0f;

// Moves v toward 0 by step without passing it.
float TowardZero(float v, float step)
{
    if (v > 0.0f) {
        return std::max(0.0f, v - step);
    }
    if (v < 0.0f) {
        return std::min(0.0f, v + step);
    }
    return v;
}

float SignOf(int v)
{
    return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

} // namespace

// Each chip gets its own copy, so its frames play independently of other chips. The result is null
// when no lookup is set or the id is not found.
std::unique_ptr<StripAnimation> CopyChipAnimation(const Match3Shared& shared, const std::string& id)
{
    const StripAnimation* source = shared.findAnimation ? shared.findAnimation(id) : nullptr;
    if (source == nullptr) {
        return nullptr;
    }
    auto copy = std::make_unique<StripAnimation>(*source);
    copy->SetFilter(1);
    return copy;
}

// The cell is turned into points here, and the wobble phase starts at a random value for each
// chip. Debris chips add to the shared count, and the destructor takes them off again;
// CreateRandom uses that count to cap debris.
Chip::Chip(Match3Shared& shared, int chipKind, int column, int row)
    : kind(chipKind), gridPos(column * kCellSize, row * kCellSize), m_shared(shared)
{
    wobblePhase = m_shared.random->Float(1.0f);
    if (kind >= 0) {
        CopyAnimations();
    } else if (kind == ChipDebris) {
        ++m_shared.debrisCount;
    }
}

Chip::~Chip()
{
    if (kind == ChipDebris) {
        --m_shared.debrisCount;
    }
}

void Chip::CopyAnimations()
{
    // For kind 3 the active animation is "ChipAnim3_r" and the base animation is "ChipAnim3_b";
    // the chip starts out showing the base one.
    const std::string name = "ChipAnim" + std::to_string(kind);
    animActive = CopyChipAnimation(m_shared, name + "_r");
    animBase = CopyChipAnimation(m_shared, name + "_b");
    animCurrent = animBase.get();
}

void Chip::StopBothAnimations()
{
    if (animActive) {
        animActive->Play(false);
    }
    if (animBase) {
        animBase->Play(false);
    }
}

// The delay is 0.3 s per step plus 0.05 s per row, with steps chosen by mode from the column. Mode
// 3 at column 2, row 4 gives 8 steps: 2.4 + 0.2 = 2.6 s. Any mode other than 1 to 4 gives 0.
float Chip::AppearDelay(int appearMode, int column, int row)
{
    int steps = 0;
    switch (appearMode) {
    case 1:
        steps = column;
        break;
    case 2:
        steps = 11 - column;
        break;
    case 3:
        steps = column < 5 ? 10 - column : column;
        break;
    case 4:
        steps = column < 5 ? column : 10 - column;
        break;
    default:
        return 0.0f;
    }
    return static_cast<float>(steps) * 0.3f + static_cast<float>(row) * 0.05f;
}

std::unique_ptr<Chip> Chip::Create(Match3Shared& shared, int chipKind, int column, int row, int appearMode)
{
    if (!InField(column, row)) {
        return nullptr;
    }
    auto chip = std::make_unique<Chip>(shared, chipKind, column, row);
    // A positive mode drops the chip from kAboveScreen after its delay; at grid y 120 the offset
    // is 680. Mode 0 stacks the chip above its column: columnSpawnY rises one cell, so the next
    // chip in that column starts a cell higher. A negative mode leaves the chip in its cell, not
    // falling and with its initial alpha.
    if (appearMode > 0) {
        chip->alpha = 0.0f;
        chip->offset.y = kAboveScreen - static_cast<float>(chip->gridPos.y);
        chip->StartFall(0.0f, AppearDelay(appearMode, column, row));
    } else if (appearMode == 0) {
        chip->alpha = 0.0f;
        chip->offset.y = shared.columnSpawnY[column] - static_cast<float>(chip->gridPos.y);
        shared.columnSpawnY[column] += kCellSize;
        chip->StartFall(0.0f, 0.0f);
    }
    // New chips start with both animations stopped; StartGlint starts the base animation later.
    chip->StopBothAnimations();
    return chip;
}

std::unique_ptr<Chip> Chip::CreateRandom(Match3Shared& shared, int column, int row, int appearMode)
{
    if (!InField(column, row)) {
        return nullptr;
    }
    int chipKind = 0;
    // Debris appears only while under debrisLimit and when random->Int(50) returns 0. An index
    // outside the kind range falls back to the level's first kind.
    if (shared.debrisCount < shared.debrisLimit && shared.random->Int(50) == 0) {
        chipKind = ChipDebris;
    } else {
        const int count = shared.KindCount();
        const int index = shared.random->Int(count);
        chipKind = shared.levelKinds[index >= 0 && index < count ? index : 0];
    }
    auto chip = std::make_unique<Chip>(shared, chipKind, column, row);
    chip->alpha = 0.0f;
    // Unlike Create, every non-zero mode, negative ones included, drops from above here;
    // AppearDelay gives those a delay of 0.
    if (appearMode == 0) {
        chip->offset.y = shared.columnSpawnY[column] - static_cast<float>(chip->gridPos.y);
        shared.columnSpawnY[column] += kCellSize;
        chip->StartFall(0.0f, 0.0f);
    } else {
        chip->offset.y = kAboveScreen - static_cast<float>(chip->gridPos.y);
        chip->StartFall(0.0f, AppearDelay(appearMode, column, row));
    }
    chip->StopBothAnimations();
    return chip;
}

void Chip::SetKind(int newKind)
{
    kind = newKind;
    // A chip with a negative kind loses its cover, while a non-negative kind reloads both
    // animations under its new number.
    if (kind < 0) {
        cover = CoverNone;
    } else {
        CopyAnimations();
    }
    animCurrent = animBase.get();
}

void Chip::SetCover(int newCover)
{
    // Covers are only kept on chips with a kind of 0 or more.
    if (kind >= 0) {
        cover = newCover;
    }
}

int Chip::ReduceCover()
{
    // One step per call: double lock to lock to none, and double ice to ice to none. The cover
    // that remains is returned.
    switch (cover) {
    case CoverDoubleLock:
        cover = CoverLock;
        break;
    case CoverLock:
    case CoverIce:
        cover = CoverNone;
        break;
    case CoverDoubleIce:
        cover = CoverIce;
        break;
    default:
        break;
    }
    return cover;
}

bool Chip::Select(bool on)
{
    // A covered chip can't be selected. The result is true only when the state really changes
    // between Idle and Selected.
    if (cover != CoverNone) {
        return false;
    }
    if (state == Idle && on) {
        state = Selected;
        animCurrent = animActive.get();
        if (animActive) {
            animActive->SetMode(4);
            animActive->Play(true);
        }
        return true;
    }
    if (state == Selected && !on) {
        state = Idle;
        if (animActive) {
            animActive->SetMode(0);
        }
        return true;
    }
    return false;
}

bool Chip::IsStable() const
{
    // A chip that has landed but is still bouncing already counts as stable.
    return state == Idle || state == Selected || (state == Falling && landed);
}

bool Chip::IsSelectable() const
{
    return cover == CoverNone && (state == Idle || state == Selected);
}

void Chip::StartFall(float speed, float delay)
{
    fallStart = offset.y;
    bounced = false;
    // A negative fallTime makes the fall wait delay seconds. The speed is only taken when the chip
    // was not already falling, so a falling chip keeps its speed.
    fallTime = -delay;
    if (state != Falling) {
        state = Falling;
        fallSpeed = speed;
    }
}

void Chip::Hop()
{
    StartFall(kHopSpeed, 0.0f);
}

void Chip::MoveTo(int column, int row, float speed, float delay)
{
    if (state == Selected) {
        Select(false);
    }
    // gridPos jumps to the new cell while the offset takes up the difference, so the chip stays
    // where it is drawn and then falls in. Moving down three rows adds 3·kCellSize to the offset.
    const Point target(column * kCellSize, row * kCellSize);
    const float dx = static_cast<float>(gridPos.x - target.x);
    const float dy = static_cast<float>(gridPos.y - target.y);
    gridPos = target;
    // If the chip is already falling, the offset and the fall start shift by the same amount, so
    // the curve continues from the chip's current height.
    if (state == Falling) {
        offset.x += dx;
        offset.y += dy;
        fallStart += dy;
        bounced = false;
    } else {
        offset = FPoint(dx, dy);
        StartFall(speed, delay);
    }
    landed = false;
}

void Chip::SlideTo(int column, int row)
{
    if (state == Selected) {
        Select(false);
    }
    const Point target(column * kCellSize, row * kCellSize);
    offset.x += static_cast<float>(gridPos.x - target.x);
    offset.y += static_cast<float>(gridPos.y - target.y);
    gridPos = target;
    // Returning glides the offset to zero at kGlideSpeed.
    state = Returning;
}

void Chip::SwapToward(int column, int row)
{
    if (state == Selected) {
        Select(false);
    }
    // gridPos does not change: Update pushes the offset toward the target for one cell and then
    // glides back, so the chip goes there and back.
    swapTarget = Point(column * kCellSize, row * kCellSize);
    state = SwappingToward;
}

void Chip::ThrowOut()
{
    thrownSpeed = 0.0f;
    state = ThrownOut;
    // The spin is Float(200) minus 100.
    spin = m_shared.random->Float(200.0f) - 100.0f;
}

void Chip::StartGlint(float delay)
{
    // Only an idle chip with a kind of 0 or more glints. A positive delay is counted down in the
    // Idle branch of Update.
    if (state != Idle || kind < 0) {
        return;
    }
    if (delay <= 0.0f) {
        if (animBase) {
            animBase->Play(true);
        }
    } else {
        timer = delay;
    }
}

bool Chip::Break(bool toSun, float delay, int targetX, int targetY, bool delayedCover)
{
    // For kinds below zero, only debris counts as broken.
    if (kind < 0) {
        return kind == ChipDebris;
    }
    const Point centre = gridPos + Point(20, 20);
    if (cover != CoverNone) {
        // A covered chip loses one cover step, either now or, with delayedCover, once Update has
        // counted coverTimer up from −delay to zero. The chip stays, so false is returned. With a
        // delay of 0, coverTimer is 0 and the step happens now.
        coverTimer = delayedCover ? -delay : 0.0f;
        const bool ice = cover == CoverIce || cover == CoverDoubleIce;
        if (coverTimer == 0.0f) {
            ReduceCover();
        }
        m_shared.effects->AddSquareDestroyerD(ice ? -2 : -3, centre, ice ? "IceBreak" : "ChipUnlock", delay);
        return false;
    }
    if (toSun) {
        state = FlyingToSun;
        flightX.clear();
        flightY.clear();
        const float x = static_cast<float>(gridPos.x);
        const float y = static_cast<float>(gridPos.y);
        // The flight holds x for the first half while y moves 40 down the field, then heads to the
        // target within ±10 points on each axis.
        flightX.addKey(x, 0.0f);
        flightX.addKey(x, 0.5f);
        flightX.addKey(static_cast<float>(targetX) + m_shared.random->Float(20.0f) - 10.0f, 1.0f);
        flightY.addKey(y, 0.0f);
        flightY.addKey(y + 40.0f, 0.5f);
        flightY.addKey(static_cast<float>(targetY) + m_shared.random->Float(20.0f) - 10.0f, 1.0f);
        flightX.CalculateGradient(false);
        flightY.CalculateGradient(false);
        // The timer rises 1.5 per second from −delay, so after the delay the flight lasts about
        // 0.67 s.
        timer = -delay;
        spin = -50.0f;
        animCurrent = animActive.get();
        if (animActive) {
            animActive->SetMode(4);
            animActive->Play(true);
        }
        return true;
    }
    m_shared.effects->AddSquareDestroyerMy(centre);
    state = Vanishing;
    timer = 0.5f;
    return true;
}

void Chip::UpdateFall(float dt, bool& event)
{
    fallTime += dt;
    if (fallTime > 0.0f) {
        const float t = fallTime;
        // The fall follows fallStart + speed·t − 400t². From an offset of 680 at rest, the chip
        // lands after about 1.30 s. It then bounces at 1.30·160 ≈ 209 points per second, and the
        // next touchdown makes it Idle.
        offset.y = fallSpeed * t + fallStart - kHalfGravity * t * t;
        if (offset.y < 0.0f) {
            offset.y = 0.0f;
            event = true;
            if (!bounced) {
                // The bounce starts at a fifth of the speed of a free fall
                // that took as long.
                fallTime = 0.0f;
                bounced = true;
                fallSpeed = t * 800.0f * 0.2f;
                fallStart = 0.0f;
                if (!landed) {
                    // The knock is raised only on the first landing after a move.
                    m_shared.knockPending = true;
                }
                landed = true;
            } else {
                state = Idle;
            }
        }
    }
    const float centreY = static_cast<float>(gridPos.y) + offset.y + 20.0f;
    // Alpha rises only while ColumnTop for the chip's column is greater than the chip's centre.
    if (alpha < kOpaque && static_cast<float>(m_shared.ColumnTop(gridPos.x / kCellSize)) > centreY) {
        alpha = std::min(kOpaque, alpha + kAppearRate * dt);
    }
}

bool Chip::Update(float dt)
{
    bool event = false;
    switch (state) {
    case Idle:
        if (spin != 0.0f) {
            angle += spin * dt;
        }
        if (timer > 0.0f) {
            timer -= dt;
            if (timer <= 0.0f) {
                timer = 0.0f;
                if (animBase) {
                    animBase->Play(true);
                }
            }
        }
        // This finishes a delayed cover break begun by Break.
        if (coverTimer < 0.0f) {
            coverTimer += dt;
            if (coverTimer >= 0.0f) {
                coverTimer = 0.0f;
                if (cover != CoverNone) {
                    ReduceCover();
                    event = true;
                }
            }
        }
        break;
    case Falling:
        UpdateFall(dt, event);
        break;
    case ThrownOut:
        offset.y += thrownSpeed * dt;
        angle += spin * dt;
        thrownSpeed -= 800.0f * dt;
        // The speed starts at 0 and drops by 800 per second each second, so the chip falls away.
        // Alpha is 1 at offset 0 and reaches 0 at −400.
        alpha = std::max(0.0f, (offset.y + 400.0f) / 400.0f);
        if (static_cast<float>(gridPos.y) + 500.0f + offset.y < -40.0f) {
            state = Dead;
        }
        break;
    case Returning:
        offset.x = TowardZero(offset.x, kGlideSpeed * dt);
        offset.y = TowardZero(offset.y, kGlideSpeed * dt);
        if (offset.x == 0.0f && offset.y == 0.0f) {
            state = Idle;
            event = true;
        }
        break;
    case SwappingToward: {
        const Point toward = swapTarget - gridPos;
        // Each axis moves at kGlideSpeed toward the target by sign only. At one full cell the
        // offset snaps to the exact distance and the chip turns back.
        offset.x += SignOf(toward.x) * kGlideSpeed * dt;
        offset.y += SignOf(toward.y) * kGlideSpeed * dt;
        if (std::fabs(offset.x) >= kCellSize || std::fabs(offset.y) >= kCellSize) {
            offset = FPoint(static_cast<float>(toward.x), static_cast<float>(toward.y));
            swapTarget = Point(0, 0);
            state = Returning;
        }
        break;
    }
    case Vanishing:
        timer -= dt;
        if (timer < 0.0f) {
            state = Dead;
        }
        // Vanishing and dead chips return before the animation updates below, and never report an
        // event.
        return false;
    case FlyingToSun:
        angle += spin * dt;
        timer += 1.5f * dt;
        if (timer >= 1.0f) {
            state = Dead;
            m_shared.effects->PlaySample("SunAdd");
        }
        // Over the last fifth of the flight alpha drops from 1 to 0; at timer 0.9 it is 0.5.
        if (timer > 0.8f) {
            alpha = 1.0f - (timer - 0.8f) * 5.0f;
        }
        break;
    case Dead:
        return false;
    default:
        break;
    }

    if (aimed) {
        wobblePhase += dt;
    }
    pulseTime += 0.6f * dt;
    if (kind >= 0) {
        if (animActive) {
            animActive->Update(dt);
        }
        if (animBase) {
            animBase->Update(dt);
        }
        // Once a non-looping active animation has finished, the chip shows its base animation
        // again.
        if (animCurrent != nullptr && animCurrent == animActive.get()) {
            const StripFrames& frames = animActive->GetFrames();
            if (!frames.IsPlaying() && (frames.GetMode() & StripFrames::Loop) == 0) {
                animCurrent = animBase.get();
            }
        }
    }
    return event;
}

Point Chip::GetCell() const
{
    // Scales points to cells by 0.025 and rounds, so gridPos (120, 80) gives cell (3, 2).
    return RoundPoint(FPoint(static_cast<float>(gridPos.x) * 0.025f, static_cast<float>(gridPos.y) * 0.025f));
}

FPoint Chip::GetPosition() const
{
    // The drawn position is the grid position plus the current offset.
    return FPoint(static_cast<float>(gridPos.x) + offset.x, static_cast<float>(gridPos.y) + offset.y);
}
