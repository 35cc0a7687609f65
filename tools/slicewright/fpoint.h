#pragma once

namespace Slicewright {

// 2 to the power 24: every integer up to it is exact in a float.
constexpr float INT_FLOAT_RANGE = 16777216.0f;

// A point of two floats that is range-checked on every construction, so the
// result of every operation is checked as well. A NaN fails the check.
class FPoint {
public:
    FPoint(float x, float y);
    FPoint(int x, int y);

    FPoint Scale(float sx, float sy) const;
    // Counter-clockwise with y up; angle in radians.
    FPoint Rotate(float angle) const;
    void Get(float& x, float& y) const;

private:
    float m_x;
    float m_y;
};

FPoint operator+(const FPoint& a, const FPoint& b);
FPoint operator-(const FPoint& a, const FPoint& b);

} // namespace Slicewright
