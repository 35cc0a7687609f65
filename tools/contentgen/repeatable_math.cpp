/*
 * Builds sine, cosine, exp, log, pow, atan2 and hypot from argument reduction followed by
 * fixed-length polynomial or series sums. RSin and RCos reduce x to a quadrant k and a remainder
 * r, then pick the sine or cosine polynomial by k mod 4. RExp splits off a power of two and scales
 * with ldexp. RLog splits the mantissa from the exponent with frexp and sums an atanh series. RPow
 * chains the two, and RAtan2 relies on Atan, which folds its argument into a small range first.
 */
#include "tools/contentgen/repeatable_math.h"

#include <cmath>
#include <limits>

namespace ContentGen {

namespace {

constexpr double kPiExact = 3.14159265358979323846;
constexpr double kLn2 = 0.69314718055994530942;
// pi/2 in two parts, so x - k * pi/2 stays accurate for large k.
constexpr double kHalfPiHigh = 1.5707963267341256;
constexpr double kHalfPiLow = 6.077100506506192e-11;

// Taylor series on [-pi/4, pi/4]; the error is far below float precision.
double SinPoly(double r)
{
    const double r2 = r * r;
    return r
        * (1.0
            + r2
                * (-1.0 / 6
                    + r2 * (1.0 / 120 + r2 * (-1.0 / 5040 + r2 * (1.0 / 362880 + r2 * (-1.0 / 39916800))))));
}

double CosPoly(double r)
{
    const double r2 = r * r;
    return 1.0
        + r2
        * (-0.5
            + r2
                * (1.0 / 24
                    + r2 * (-1.0 / 720 + r2 * (1.0 / 40320 + r2 * (-1.0 / 3628800 + r2 / 479001600)))));
}

// The quadrant k and the remainder r of x = k * pi/2 + r.
long long Reduce(double x, double* r)
{
    // Rounding x / (pi/2) to the nearest integer keeps |r| near pi/4 at most. For x = 2.0: 1.273 +
    // 0.5 floors to k = 1, leaving r ≈ 0.429.
    const double k = std::floor(x * (2.0 / kPiExact) + 0.5);
    *r = (x - k * kHalfPiHigh) - k * kHalfPiLow;
    return static_cast<long long>(k);
}

// sin(k * pi/2 + r) for |r| <= pi/4.
double SinInQuadrant(long long k, double r)
{
    // The mask works for negative k too: k = -1 gives 3, and sin(r - pi/2) = -cos r.
    switch (k & 3) {
    case 0:
        return SinPoly(r);
    case 1:
        return CosPoly(r);
    case 2:
        return -SinPoly(r);
    default:
        return -CosPoly(r);
    }
}

double AtanSmall(double t) // |t| <= tan(pi/8)
{
    const double t2 = t * t;
    double sum = 0.0;
    // Horner evaluation, innermost term first, of the sum of (-1)^n t^(2n) / (2n+1) for n = 0..12.
    for (int n = 12; n >= 0; --n) {
        sum = ((n % 2 == 0) ? 1.0 : -1.0) / (2 * n + 1) + t2 * sum;
    }
    return t * sum;
}

double Atan(double t)
{
    const bool negative = t < 0.0;
    if (negative) {
        t = -t;
    }
    double result;
    // atan t = pi/2 - atan(1/t); since 1/t < 1, the recursion goes one level deep.
    if (t > 1.0) {
        result = kPiExact / 2 - Atan(1.0 / t);
    } else if (t > 0.41421356237309503) {
        result = kPiExact / 4 + AtanSmall((t - 1.0) / (t + 1.0));
    } else {
        result = AtanSmall(t);
    }
    return negative ? -result : result;
}

} // namespace

double RSin(double x)
{
    double r;
    const long long k = Reduce(x, &r);
    return SinInQuadrant(k, r);
}

double RCos(double x)
{
    double r;
    const long long k = Reduce(x, &r);
    return SinInQuadrant(k + 1, r); // cos x = sin(x + pi/2)
}

double RExp(double x)
{
    if (x < -700.0) {
        return 0.0;
    }
    if (x > 700.0) {
        return std::numeric_limits<double>::infinity();
    }
    // This gives x = k ln2 + r with |r| <= ln2/2. For x = 1: k = 1, r ≈ 0.307.
    const double k = std::floor(x / kLn2 + 0.5);
    const double r = x - k * kLn2;
    double term = 1.0;
    double sum = 1.0;
    for (int n = 1; n <= 13; ++n) {
        term *= r / n;
        sum += term;
    }
    return std::ldexp(sum, static_cast<int>(k));
}

double RLog(double x)
{
    int e = 0;
    double m = std::frexp(x, &e); // exact: x = m * 2^e, m in [0.5, 1)
    // Moving m into [sqrt(1/2), sqrt(2)) keeps s within about ±0.172, and log m = 2 atanh s.
    if (m < 0.70710678118654752) {
        m *= 2.0;
        --e;
    }
    const double s = (m - 1.0) / (m + 1.0);
    const double s2 = s * s;
    double sum = 0.0;
    for (int n = 12; n >= 0; --n) {
        sum = 1.0 / (2 * n + 1) + s2 * sum;
    }
    return e * kLn2 + 2.0 * s * sum;
}

double RPow(double base, double exponent)
{
    if (base <= 0.0) {
        return exponent == 0.0 ? 1.0 : 0.0;
    }
    return RExp(exponent * RLog(base));
}

double RAtan2(double y, double x)
{
    if (x > 0.0) {
        return Atan(y / x);
    }
    if (x < 0.0) {
        // For x < 0, atan(y/x) is off by pi, so the result lands in (-pi, pi]. For (0, -1) this
        // gives pi.
        return y >= 0.0 ? Atan(y / x) + kPiExact : Atan(y / x) - kPiExact;
    }
    if (y > 0.0) {
        return kPiExact / 2;
    }
    return y < 0.0 ? -kPiExact / 2 : 0.0;
}

double RHypot(double x, double y)
{
    return std::sqrt(x * x + y * y);
}

} // namespace ContentGen
