#pragma once

#include <cstdint>

// The random functions draw from one process-wide generator of 15-bit values
// (0..32767), the range their formulas divide by. It is seeded once at start;
// tests seed it to get a repeatable sequence.
void SeedRandom(uint32_t seed);
int RandomRaw(); // 0..32767

float LerpClamped(float a, float b, float t);
int LerpClampedInt(int a, int b, float t);
float ease(float t, float in, float out);

float RandomFloat(float max);          // 0 up to just below max
float RandomRange(float min, float max);
int RandomInt(int n);                  // 0 .. n - 1 for n >= 1; 0 for n = 0

float SinF(float x);
float Fabs(float x);
int AbsInt(int n);
int Round(float x); // half away from zero
int CeilToInt(float x);
int FloorToInt(float x);
int Clamp(int lo, int hi, int v);
int Sign(float x);
