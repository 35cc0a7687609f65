#pragma once

#include <cstdint>
#include <string>

namespace tinyxml2 {
class XMLElement;
}

// The small value types passed around by value everywhere. Coordinates are
// points of the 800x600 logical screen with y counted from the bottom unless
// a caller says otherwise.

struct Point {
    int32_t x = 0;
    int32_t y = 0;

    Point() = default;
    Point(int32_t px, int32_t py) : x(px), y(py) {}

    Point operator+(const Point& o) const { return Point(x + o.x, y + o.y); }
    Point operator-(const Point& o) const { return Point(x - o.x, y - o.y); }
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Point& o) const { return !(*this == o); }

    // x = y = 0, then the attributes "x" and "y" where they read as ints.
    void ReadXml(const tinyxml2::XMLElement* element);
};

struct FPoint {
    float x = 0.0f;
    float y = 0.0f;

    FPoint() = default;
    FPoint(float px, float py) : x(px), y(py) {}

    bool operator==(const FPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const FPoint& o) const { return !(*this == o); }

    // Turned about the origin by the angle in radians, counterclockwise.
    FPoint Rotate(float angle) const;
};

Point RoundPoint(const FPoint& p);

// A point or a direction in space: x and y as on the logical screen, z a
// depth.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vector3() = default;
    Vector3(float vx, float vy, float vz) : x(vx), y(vy), z(vz) {}

    Vector3 operator+(const Vector3& o) const { return Vector3(x + o.x, y + o.y, z + o.z); }
    Vector3 operator-(const Vector3& o) const { return Vector3(x - o.x, y - o.y, z - o.z); }
    Vector3 operator*(float k) const { return Vector3(x * k, y * k, z * k); }
    Vector3 operator-() const { return Vector3(-x, -y, -z); }
    bool operator==(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const Vector3& o) const { return !(*this == o); }

    float Length() const;
    // The direction at length 1; a vector without length stays zero.
    Vector3 Unit() const;
};

struct Color {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    Color() = default;
    Color(uint8_t cr, uint8_t cg, uint8_t cb, uint8_t ca = 255) : r(cr), g(cg), b(cb), a(ca) {}

    static Color White() { return Color(); }
    static Color FromAlpha(uint8_t alpha) { return Color(255, 255, 255, alpha); }
    // "#rrggbb": characters 1-2, 3-4 and 5-6 as hexadecimal, alpha 255.
    // A text shorter than seven characters gives white.
    static Color FromHex(const std::string& text);

    bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color& o) const { return !(*this == o); }

    // All channels 255, then each of "r", "g", "b", "a" that reads as an int
    // replaces its channel with the low byte of the value.
    void ReadXml(const tinyxml2::XMLElement* element);
};
static_assert(sizeof(Color) == 4, "Color is four bytes r, g, b, a");

uint8_t LerpByte(uint8_t a, uint8_t b, float t);
Color LerpColor(const Color& a, const Color& b, float t);
Color RandomColor(const Color& a, const Color& b);

struct Rect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    Rect() = default;
    Rect(int32_t rx, int32_t ry, int32_t w, int32_t h) : x(rx), y(ry), width(w), height(h) {}

    bool operator==(const Rect& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    bool operator!=(const Rect& o) const { return !(*this == o); }

    void ReadXml(const tinyxml2::XMLElement* element);
    // Both edges inclusive.
    bool Contains(const Point& p) const;
    // Kinds 1 and 3 (a quarter and three quarters of a turn) exchange the sides.
    void SwapForQuarterTurn(int kind);
};

// A float that moves toward a target with a speed that grows by an
// acceleration; the animated counters of the levels use it.
class ApproachValue {
public:
    ApproachValue(float value = 0.0f, float speed = 0.0f, float acceleration = 0.0f);

    void Reset(float value);
    void SetTarget(float value);
    void AddToTarget(float delta);
    void SubtractFromTarget(float delta);
    void Update(float dt);
    float GetRatio(float divisor) const { return current / divisor; }

    float current;
    float target;
    float speed;
    float initialSpeed;
    float acceleration;

private:
    void ResetSpeed();
};
