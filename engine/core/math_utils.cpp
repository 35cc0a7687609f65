/*
 * Holds the program's random generator and its number helpers. Every random function draws from
 * RandomRaw, divides the 15-bit result by 32767 and scales it by the range less 0.001, so the top
 * draw stays just under the range's end. The float-to-int functions all go through SaturatedInt,
 * which holds out-of-range values at the int limits and turns NaN into 0. The rest are
 * interpolation, easing, clamps and angle helpers.
 */
#include "engine/core/math_utils.h"

#include <cmath>
#include <limits>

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
    // The state wraps modulo 2^32 through unsigned arithmetic. From seed 1, the first state is
    // 1103527590, and its bits 16..30 give 16838.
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
    // The step is truncated toward zero: from 0 to 10 at t = 0.25 gives 2, not 2.5.
    return a + static_cast<int>((b - a) * t);
}

// Speeds up over [0, in], runs at constant speed in the middle, and slows down over the last
// `out`, reaching 1 at t = 1. The factor c makes the three pieces join. With in = out = 0.25, c =
// 2/3, and t = 0.5 gives 2/3 · (1 - 0.25) = 0.5.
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
    // The top draw of 32767 gives max - 0.001, so RandomFloat(1) never exceeds 0.999.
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

unsigned RandomIndex(unsigned n)
{
    const double index = static_cast<double>(RandomRaw()) / kRandomMax * (static_cast<double>(n) - 0.001);
    // For n = 0 the product lies in (-0.001, 0], which truncates to 0.
    return static_cast<unsigned>(static_cast<long long>(index));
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

namespace {

int SaturatedInt(double x)
{
    // NaN fails every comparison, so it has to be caught before the limit tests.
    if (std::isnan(x)) {
        return 0;
    }
    if (x >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (x <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(x);
}

} // namespace

int Round(float x)
{
    // Half is added away from zero before truncating, so 2.5 gives 3 and -2.5 gives -3.
    return SaturatedInt(x >= 0.0f ? x + 0.5f : x - 0.5f);
}

int SaturatedTruncate(float x)
{
    return SaturatedInt(x);
}

int SaturatingAdd(int a, int b)
{
    // Two ints never overflow when summed as doubles; the sum is then held in range, so INT_MAX +
    // 1 stays INT_MAX.
    return SaturatedInt(static_cast<double>(a) + static_cast<double>(b));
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

float DriftStep(float t, float pixelsPerUnit)
{
    // A rate that is zero, negative, NaN or infinite leaves t unchanged.
    if (!(pixelsPerUnit > 0.0f) || !std::isfinite(pixelsPerUnit)) {
        return t;
    }
    const float step = kDriftStepPixels / pixelsPerUnit;
    // Rounds t down to a multiple of the step: at 4 pixels per unit the step is 0.125, so t = 0.3
    // is drawn at 0.25.
    return std::floor(t / step) * step;
}

float ClampFloat(float lo, float hi, float x)
{
    if (lo > x) {
        return lo;
    }
    if (x > hi) {
        return hi;
    }
    return x;
}

FPoint RotateVector(const FPoint& vector, float a)
{
    const float c = std::cos(a);
    const float s = std::sin(a);
    return FPoint(vector.x * c - vector.y * s, vector.x * s + vector.y * c);
}

float AngleBetween(const Vector3& u, const Vector3& v)
{
    const float lengths = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z) * std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (!(lengths > 0.0f)) {
        return 0.0f;
    }
    // Rounding can push the cosine a hair past 1, where acos has no value.
    const float cosine = ClampFloat(-1.0f, 1.0f, (u.x * v.x + u.y * v.y + u.z * v.z) / lengths);
    float angle = std::acos(cosine);
    // The z of u × v decides the direction: a negative value means a clockwise turn, which becomes
    // 2π minus the angle. For u = (1,0,0) and v = (0,-1,0), acos gives π/2 and the cross z is -1,
    // so the result is 3π/2.
    if ((u.x * v.y - u.y * v.x) / lengths < 0.0f) {
        angle = kTwoPi - angle;
    }
    return ClampFloat(0.0f, kTwoPi, angle);
}
