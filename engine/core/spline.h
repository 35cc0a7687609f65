#pragma once

#include "engine/core/value_types.h"

#include <utility>
#include <vector>

float HermiteInterpolate(float p0, float p1, float m0, float m1, float t);
float HermiteGradient(float p0, float p1, float m0, float m1, float t);

// A cubic Hermite spline whose keys lie at equal spacing over the parameter
// range 0..1. Gradients come from the key values (CalculateGradient), for an
// open curve or a closed loop. T is float, FPoint or Vector3; evaluation
// allocates nothing.
template <typename T>
class SplinePath {
public:
    using Key = std::pair<T, T>; // value, gradient

    // Appends the key (v, v): the gradient slot holds the value until
    // CalculateGradient runs.
    void addKey(const T& v) { m_keys.emplace_back(v, v); }
    // Cycled appends a copy of the first key on every call, so the curve
    // returns to its start. Returns the number of segments.
    int CalculateGradient(bool cycled);
    T getFrame(int segment, float t) const;
    T getGlobalFrame(float x) const;
    // The derivative of a segment's curve with respect to t, per component.
    T getGradient(int segment, float t) const;
    int getSectors() const { return static_cast<int>(m_keys.size()) - 1; }
    int getKeyCount() const { return static_cast<int>(m_keys.size()); }
    void clear() { m_keys.clear(); }

    const std::vector<Key>& keys() const { return m_keys; }
    std::vector<Key>& keys() { return m_keys; }

private:
    // Segments outside the curve read its first or last one.
    int ClampSegment(int segment) const;

    std::vector<Key> m_keys;
};

// A Hermite spline with keys at explicit times.
class TimedSpline {
public:
    struct Key {
        float value = 0.0f;
        float value2 = 0.0f; // carried with the key, not read by the spline
        float time = 0.0f;
        float inGradient = 0.0f;
        float outGradient = 0.0f;
    };

    void addKey(float value, float time, float value2 = 0.0f);
    // Sorts the keys by time (stable), then computes the gradients from the
    // neighbours scaled by the neighbouring time spans.
    void CalculateGradient(bool cycled);
    float getGlobalFrame(float time) const;
    // The slope at a time: the segment that encloses it, else the first.
    float getGradient(float time) const;
    void clear() { m_keys.clear(); }

    const std::vector<Key>& keys() const { return m_keys; }
    std::vector<Key>& keys() { return m_keys; }

private:
    // The segment whose key times enclose the time and the local parameter
    // there; false when there are fewer than two keys.
    bool Locate(float time, size_t& segment, float& local) const;

    std::vector<Key> m_keys;
};
