#include "engine/core/math_utils.h"

#include <cmath>

namespace {

constexpr int kRandomMax = 32767;

// A 32-bit linear congruential generator; the top 15 bits of its state are
// the output, which keeps the low-quality low bits out of every result.
uint32_t g_randomState = 1;

} // namespace

void SeedRandom(uint32_t seed)
{
    g_randomState = seed;
}

int RandomRaw()
{
    g_randomState = g_randomState * 1103515245u + 12345u;
    return static_cast<int>((g_randomState >> 16) & kRandomMax);
}

float LerpClamped(float a, float b, float t)
{
    if (t <= 0.0f) {
        return a;
    }
    if (t >= 1.0f) {
        return b;
    }
    return a + (b - a) * t;
}

int LerpClampedInt(int a, int b, float t)
{
    if (t <= 0.0f) {
        return a;
    }
    if (t >= 1.0f) {
        return b;
    }
    return a + static_cast<int>((b - a) * t);
}

float ease(float t, float in, float out)
{
    const float c = 1.0f / (2.0f - (in + out));
    if (t < in) {
        return c / in * t * t;
    }
    if (t > 1.0f - out) {
        return 1.0f - c / out * (1.0f - t) * (1.0f - t);
    }
    return c * (2.0f * t - in);
}

float RandomFloat(float max)
{
    return static_cast<float>(RandomRaw()) / static_cast<float>(kRandomMax) * (max - 0.001f);
}

float RandomRange(float min, float max)
{
    return min + RandomFloat(max - min);
}

int RandomInt(int n)
{
    // Double precision keeps n - 0.001 below n for every n; in float it
    // rounds up to n from n = 32768 on, and the top draw would give n.
    return static_cast<int>(static_cast<double>(RandomRaw()) / kRandomMax *
        (static_cast<double>(n) - 0.001));
}

float SinF(float x)
{
    return std::sin(x);
}

float Fabs(float x)
{
    return std::fabs(x);
}

int AbsInt(int n)
{
    return n < 0 ? -n : n;
}

int Round(float x)
{
    return x >= 0.0f ? static_cast<int>(x + 0.5f) : static_cast<int>(x - 0.5f);
}

int CeilToInt(float x)
{
    return Round(std::ceil(x));
}

int FloorToInt(float x)
{
    return Round(std::floor(x));
}

int Clamp(int lo, int hi, int v)
{
    if (v < lo) {
        return lo;
    }
    if (v > hi) {
        return hi;
    }
    return v;
}

int Sign(float x)
{
    if (x < 0.0f) {
        return -1;
    }
    if (x > 0.0f) {
        return 1;
    }
    return 0;
}
