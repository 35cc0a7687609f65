#pragma once

#include "engine/core/spline.h"
#include "engine/core/value_types.h"

class FrameSequence;
class RectangleTexture;

namespace Menu {

// Keys of a path that crosses the screen.
constexpr int kCrossingKeys = 7;

// Fills the path with seven keys 200 points apart from x = -200 to 1000, or
// from 1000 to -200 (one chance in two), at baseY give or take 20 and depth
// 0, with open gradients. The path's memory is reused.
void BuildCrossingPath(SplinePath<Vector3>& path, float baseY);

// The frame animation "fish" followed by the digit; logged and null when
// the resources have none.
const FrameSequence* FindFishFrames(int digit);

// The frame that an animation phase of 0..1 shows: trunc(phase x count), at
// most the last frame; null for a missing animation or one without frames.
const RectangleTexture* FishFrameAt(const FrameSequence* frames, float phase);

// Starts the follower's next segment when t has passed 1, and the next turn
// of its animation when the phase has passed 1. True when that segment would
// start at the path's last key: the path is used up.
bool StepPastSegmentEnd(const SplinePath<Vector3>& path, int& segment, float& t, float& phase);

// A fish's quad along its path at (segment, t): `forward` the unit heading
// times 128 x size, flat in depth, and `side` across it, 64 x size long,
// turned so that the fish is never drawn upside down.
void FishAxes(const SplinePath<Vector3>& path, int segment, float t, float size, Vector3& forward, Vector3& side);

// The sideways vector of a fish drawn along `heading`: the unit vector
// perpendicular to it in the x-y plane, scaled by `length`.
Vector3 PerpendicularXY(const Vector3& heading, float length);

} // namespace Menu
