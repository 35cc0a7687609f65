#pragma once

// Transcendental functions built only from +, -, ×, ÷ and square roots, which
// IEEE arithmetic rounds the same way everywhere. The C library picks
// processor-specific variants of sin, exp or pow at run time, whose last bits
// may differ between machines; the generated files must not.

namespace ContentGen {

double RSin(double x);
double RCos(double x);
double RExp(double x);
double RLog(double x); // x > 0
double RPow(double base, double exponent); // base ≥ 0
double RAtan2(double y, double x);
double RHypot(double x, double y);

// Float forms for the drawing and synthesis code.
inline float Sin(float x)
{
    return static_cast<float>(RSin(x));
}
inline float Cos(float x)
{
    return static_cast<float>(RCos(x));
}
inline float Exp(float x)
{
    return static_cast<float>(RExp(x));
}
inline float Pow(float base, float exponent)
{
    return static_cast<float>(RPow(base, exponent));
}
inline float Atan2(float y, float x)
{
    return static_cast<float>(RAtan2(y, x));
}
inline float Hypot(float x, float y)
{
    return static_cast<float>(RHypot(x, y));
}

} // namespace ContentGen
