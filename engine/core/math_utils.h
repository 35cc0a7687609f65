#pragma once

#include "engine/core/value_types.h"

#include <cstdint>

// The random functions draw from one process-wide generator of 15-bit values
// (0..32767), the range their formulas divide by. It is seeded once at start;
// tests seed it to get a repeatable sequence.
void SeedRandom(uint32_t seed);
int RandomRaw(); // 0..32767

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831855f;

float LerpClamped(float a, float b, float t);
int LerpClampedInt(int a, int b, float t);
float ease(float t, float in, float out);

float RandomFloat(float max);          // 0 up to just below max
float RandomRange(float min, float max);
int RandomInt(int n);                  // 0 .. n - 1 for n >= 1; 0 for n = 0
// The unsigned form: an index below n for n >= 1, 0 for n = 0.
unsigned RandomIndex(unsigned n);

float SinF(float x);
float Fabs(float x);
int AbsInt(int n);
// Float to int. A value beyond the int range gives the nearest end of it,
// and NaN gives 0: a number from a file or a long sum never turns into
// undefined behaviour or a wrapped sign.
int Round(float x); // half away from zero
int CeilToInt(float x);
int FloorToInt(float x);
int SaturatedTruncate(float x); // toward zero
// a + b, held at the end of the int range it would pass.
int SaturatingAdd(int a, int b);
int Clamp(int lo, int hi, int v);
int Sign(float x);
// lo when lo > x, else hi when x > hi, else x.
float ClampFloat(float lo, float hi, float x);

// How far, in pixels, something that drifts slowly moves between two of the
// places it is drawn at. Drawn at every frame's place, it would be drawn
// again whole every frame for a small fraction of a pixel; drawn in steps,
// the frames between two steps repeat it.
constexpr float kDriftStepPixels = 0.5f;
// The time (or phase) `t` it is drawn at: t in steps that move it
// kDriftStepPixels, for something that moves at most `pixelsPerUnit`
// pixels for a unit of t; t itself when it does not move.
float DriftStep(float t, float pixelsPerUnit);

// The vector turned counterclockwise by a radians.
FPoint RotateVector(const FPoint& vector, float a);
// The counterclockwise turn in the xy plane that takes u onto v's direction,
// in 0..2pi; 0 when either vector has no length.
float AngleBetween(const Vector3& u, const Vector3& v);
