/*
 * Builds points whose coordinates are each checked on construction to lie within plus or minus
 * INT_FLOAT_RANGE. Scale, Rotate and both operators build their result through the float
 * constructor, so an out-of-range or NaN result stops the run through a failed check.
 */
#include "tools/slicewright/fpoint.h"

#include "tools/slicewright/check.h"

#include <cmath>

namespace Slicewright {

FPoint::FPoint(float x, float y) : m_x(x), m_y(y)
{
    SLICEWRIGHT_CHECK(-INT_FLOAT_RANGE <= m_x && m_x <= INT_FLOAT_RANGE,
        "-INT_FLOAT_RANGE <= _x && _x <= INT_FLOAT_RANGE");
    SLICEWRIGHT_CHECK(-INT_FLOAT_RANGE <= m_y && m_y <= INT_FLOAT_RANGE,
        "-INT_FLOAT_RANGE <= _y && _y <= INT_FLOAT_RANGE");
}

// An int beyond 16777216 in magnitude fails the same check after conversion.
FPoint::FPoint(int x, int y) : FPoint(static_cast<float>(x), static_cast<float>(y))
{
}

FPoint FPoint::Scale(float sx, float sy) const
{
    return FPoint(m_x * sx, m_y * sy);
}

FPoint FPoint::Rotate(float angle) const
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // Each product is rounded to a float before the sum.
    const float cx = c * m_x;
    const float sy = s * m_y;
    const float sx = s * m_x;
    const float cy = c * m_y;
    // The result is (c*x - s*y, s*x + c*y): (1, 0) turned by a float quarter turn gives about (0,
    // 1), with x tiny but not 0, since the cosine of that angle is not exactly 0.
    return FPoint(cx - sy, sx + cy);
}

void FPoint::Get(float& x, float& y) const
{
    x = m_x;
    y = m_y;
}

FPoint operator+(const FPoint& a, const FPoint& b)
{
    float ax, ay, bx, by;
    a.Get(ax, ay);
    b.Get(bx, by);
    return FPoint(ax + bx, ay + by);
}

FPoint operator-(const FPoint& a, const FPoint& b)
{
    float ax, ay, bx, by;
    a.Get(ax, ay);
    b.Get(bx, by);
    return FPoint(ax - bx, ay - by);
}

} // namespace Slicewright
