/*
 * Implements the value types: reading from tinyxml2 attributes, vector and point arithmetic,
 * colour parsing and blending, rectangle tests, and ApproachValue's motion. Each XML reader starts
 * from fixed defaults, and QueryInt overwrites a value only for an attribute that parses as a
 * decimal int, so a bare or null element still yields a complete value. ApproachValue keeps speed
 * as a magnitude: Update picks the direction from which side of target current lies on.
 */
#include "engine/core/value_types.h"

#include "engine/core/conversions.h"
#include "engine/core/math_utils.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstdio>

namespace {

// Stores the attribute's value when it is present and reads as a decimal int.
void QueryInt(const tinyxml2::XMLElement* element, const char* name, int& target)
{
    if (element == nullptr) {
        return;
    }
    const char* text = element->Attribute(name);
    int value = 0;
    // sscanf with %d skips leading whitespace and ignores trailing text, so "12px" reads 12 while
    // "px" leaves target unchanged.
    if (text != nullptr && std::sscanf(text, "%d", &value) == 1) {
        target = value;
    }
}

} // namespace

void Point::ReadXml(const tinyxml2::XMLElement* element)
{
    // The previous x and y are discarded, so a missing attribute gives 0 rather than the old
    // value.
    int px = 0;
    int py = 0;
    QueryInt(element, "x", px);
    QueryInt(element, "y", py);
    x = px;
    y = py;
}

float Vector3::Length() const
{
    return std::sqrt(x * x + y * y + z * z);
}

Vector3 Vector3::Unit() const
{
    const float length = Length();
    // The negated test also catches a NaN length, which then gives the zero vector.
    if (!(length > 0.0f)) {
        return Vector3();
    }
    return *this * (1.0f / length);
}

FPoint FPoint::Rotate(float angle) const
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return FPoint(c * x - s * y, s * x + c * y);
}

Point RoundPoint(const FPoint& p)
{
    return Point(Round(p.x), Round(p.y));
}

Color Color::FromHex(const std::string& text)
{
    // The first character is never checked; only positions 1 to 6 are handed to HexToInt.
    if (text.size() < 7) {
        return Color();
    }
    return Color(static_cast<uint8_t>(HexToInt(text.substr(1, 2))),
        static_cast<uint8_t>(HexToInt(text.substr(3, 2))),
        static_cast<uint8_t>(HexToInt(text.substr(5, 2))), 255);
}

void Color::ReadXml(const tinyxml2::XMLElement* element)
{
    int channels[4] = {255, 255, 255, 255};
    QueryInt(element, "r", channels[0]);
    QueryInt(element, "g", channels[1]);
    QueryInt(element, "b", channels[2]);
    QueryInt(element, "a", channels[3]);
    // Only the low byte is kept, so 256 becomes 0 and -1 becomes 255.
    r = static_cast<uint8_t>(channels[0] & 0xFF);
    g = static_cast<uint8_t>(channels[1] & 0xFF);
    b = static_cast<uint8_t>(channels[2] & 0xFF);
    a = static_cast<uint8_t>(channels[3] & 0xFF);
}

uint8_t LerpByte(uint8_t a, uint8_t b, float t)
{
    if (t <= 0.0f) {
        return a;
    }
    if (t >= 1.0f) {
        return b;
    }
    // The interpolation runs upward from the smaller byte and truncates.
    if (b >= a) {
        // Example: a 100, b 200, t 0.25 gives 100 + int(25) = 125.
        return static_cast<uint8_t>(a + static_cast<int>((b - a) * t));
    }
    // Example: a 200, b 100, t 0.25 gives 100 + int(75) = 175. Both directions round toward the
    // smaller byte.
    return static_cast<uint8_t>(b + static_cast<int>((a - b) * (1.0f - t)));
}

Color LerpColor(const Color& a, const Color& b, float t)
{
    if (t <= 0.0f) {
        return a;
    }
    if (t >= 1.0f) {
        return b;
    }
    // The ends are handled here, so t <= 0 or t >= 1 returns the input colour unchanged.
    return Color(LerpByte(a.r, b.r, t), LerpByte(a.g, b.g, t), LerpByte(a.b, b.b, t),
        LerpByte(a.a, b.a, t));
}

Color RandomColor(const Color& a, const Color& b)
{
    auto channel = [](uint8_t from, uint8_t to) {
        // Each channel is from + RandomInt(to - from), reduced to its low byte.
        return static_cast<uint8_t>((from + RandomInt(to - from)) & 0xFF);
    };
    return Color(channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a));
}

void Rect::ReadXml(const tinyxml2::XMLElement* element)
{
    int values[4] = {0, 0, 0, 0};
    QueryInt(element, "x", values[0]);
    QueryInt(element, "y", values[1]);
    QueryInt(element, "width", values[2]);
    QueryInt(element, "height", values[3]);
    x = values[0];
    y = values[1];
    width = values[2];
    height = values[3];
}

bool Rect::Contains(const Point& p) const
{
    // A rect at x 0 with width 10 contains columns 0 through 10, which is 11 of them.
    return x <= p.x && p.x <= x + width && y <= p.y && p.y <= y + height;
}

void Rect::SwapForQuarterTurn(int kind)
{
    if (kind == 1 || kind == 3) {
        const int32_t w = width;
        width = height;
        height = w;
    }
}

ApproachValue::ApproachValue(float value, float speedValue, float accelerationValue)
    : current(value), target(value), speed(speedValue), initialSpeed(speedValue),
      acceleration(accelerationValue)
{
}

void ApproachValue::ResetSpeed()
{
    if (current == target) {
        speed = initialSpeed;
    }
}

void ApproachValue::Reset(float value)
{
    current = value;
    target = value;
    ResetSpeed();
}

void ApproachValue::SetTarget(float value)
{
    // ResetSpeed runs before the target changes. The speed therefore returns to initialSpeed only
    // if the value was resting on the old target; a retarget in mid-motion keeps the speed it has
    // built up.
    ResetSpeed();
    target = value;
}

void ApproachValue::AddToTarget(float delta)
{
    ResetSpeed();
    target += delta;
}

void ApproachValue::SubtractFromTarget(float delta)
{
    ResetSpeed();
    target -= delta;
}

void ApproachValue::Update(float dt)
{
    if (current < target) {
        // The speed grows before the step, so each update moves with the already-accelerated
        // speed.
        speed += acceleration * dt;
        current += speed * dt;
        // An overshoot snaps to the target. Now at rest, the value takes back its initial speed
        // for the next move.
        if (current > target) {
            current = target;
            ResetSpeed();
        }
    } else if (current > target) {
        speed += acceleration * dt;
        current -= speed * dt;
        if (current < target) {
            current = target;
            ResetSpeed();
        }
    }
}
