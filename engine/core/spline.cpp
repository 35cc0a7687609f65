/*
 * Evaluates cubic Hermite curves in two forms: SplinePath, whose keys sit at equal steps of a 0..1
 * parameter and hold (value, gradient) pairs, and TimedSpline, whose keys carry explicit times and
 * separate in and out gradients. The overloaded Add, Sub, Scale and Hermite helpers let one
 * template body work per component for float, FPoint and Vector3. Callers add keys, call
 * CalculateGradient once to fill the gradients, and then evaluate. The getters read whatever
 * gradients are stored, so keys added after CalculateGradient are evaluated with the slopes their
 * slots hold.
 */
#include "engine/core/spline.h"

#include <algorithm>

namespace {

// Component-wise arithmetic so that one algorithm serves float and FPoint.
float Add(float a, float b) { return a + b; }
float Sub(float a, float b) { return a - b; }
float Scale(float a, float k) { return a * k; }
FPoint Add(const FPoint& a, const FPoint& b) { return FPoint(a.x + b.x, a.y + b.y); }
FPoint Sub(const FPoint& a, const FPoint& b) { return FPoint(a.x - b.x, a.y - b.y); }
FPoint Scale(const FPoint& a, float k) { return FPoint(a.x * k, a.y * k); }
Vector3 Add(const Vector3& a, const Vector3& b) { return a + b; }
Vector3 Sub(const Vector3& a, const Vector3& b) { return a - b; }
Vector3 Scale(const Vector3& a, float k) { return a * k; }

// The curve and its derivative, per component; `f` is HermiteInterpolate or
// HermiteGradient.
using HermiteFunction = float (*)(float, float, float, float, float);

float Hermite(HermiteFunction f, float p0, float p1, float m0, float m1, float t)
{
    return f(p0, p1, m0, m1, t);
}

FPoint Hermite(HermiteFunction f, const FPoint& p0, const FPoint& p1, const FPoint& m0, const FPoint& m1, float t)
{
    return FPoint(f(p0.x, p1.x, m0.x, m1.x, t), f(p0.y, p1.y, m0.y, m1.y, t));
}

Vector3 Hermite(
    HermiteFunction f, const Vector3& p0, const Vector3& p1, const Vector3& m0, const Vector3& m1, float t)
{
    return Vector3(f(p0.x, p1.x, m0.x, m1.x, t), f(p0.y, p1.y, m0.y, m1.y, t), f(p0.z, p1.z, m0.z, m1.z, t));
}

// ((next - v) - (v - prev)) * 0.5 + (v - prev): the mean slope of the two
// neighbouring segments, written as the curve's formula has it.
template <typename T>
T MeanSlope(const T& prev, const T& v, const T& next)
{
    // MeanSlope reduces to (next - prev) / 2. For example, prev 0, v 2, next 6 gives back 2, then
    // (4 - 2) x 0.5 + 2 = 3.
    const T back = Sub(v, prev);
    return Add(Scale(Sub(Sub(next, v), back), 0.5f), back);
}

} // namespace

// The cubic Hermite basis. t = 0 returns p0 and t = 1 returns p1, with m0 and m1 as the slopes at
// the two ends per unit of t.
float HermiteInterpolate(float p0, float p1, float m0, float m1, float t)
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    return p0 * (2.0f * t3 - 3.0f * t2 + 1.0f) + p1 * (3.0f * t2 - 2.0f * t3) +
        m0 * (t3 - 2.0f * t2 + t) + m1 * (t3 - t2);
}

// This is the derivative of HermiteInterpolate with respect to t, term by term. For example, 6(t^2
// - t) is the derivative of 2t^3 - 3t^2 + 1.
float HermiteGradient(float p0, float p1, float m0, float m1, float t)
{
    const float t2 = t * t;
    return 6.0f * p0 * (t2 - t) + 6.0f * p1 * (t - t2) + m0 * (3.0f * t2 - 4.0f * t + 1.0f) +
        m1 * (3.0f * t2 - 2.0f * t);
}

template <typename T>
int SplinePath<T>::CalculateGradient(bool cycled)
{
    std::vector<Key>& k = m_keys;
    // With no keys it returns -1, the same value getSectors gives.
    if (k.empty()) {
        return -1;
    }
    if (cycled) {
        k.push_back(k.front());
        const size_t n = k.size();
        const T& first = k[0].first;
        const T& second = k[1].first;
        const T& beforeCopy = k[n - 2].first;
        // The first key takes the last original key, k[n - 2] just before the copy, as its
        // predecessor. The copy gets the same slope so the seam is smooth. With a single key, k[1]
        // is the copy and the slope comes out zero.
        k[0].second = MeanSlope(beforeCopy, first, second);
        k[n - 1].second = k[0].second;
    } else if (k.size() >= 2) {
        const size_t n = k.size();
        k[0].second = Sub(k[1].first, k[0].first);
        k[n - 1].second = Sub(k[n - 1].first, k[n - 2].first);
    }
    // Interior keys take the mean slope of their neighbours. Keys 0, 2, 6 (open) get gradients 2,
    // 3, 4.
    for (size_t i = 1; i + 1 < k.size(); ++i) {
        k[i].second = MeanSlope(k[i - 1].first, k[i].first, k[i + 1].first);
    }
    // The result is the segment count. Three keys give 2, and three keys cycled give 3.
    return static_cast<int>(k.size()) - 1;
}

template <typename T>
int SplinePath<T>::ClampSegment(int segment) const
{
    // last is the first key of the final segment. It is negative with fewer than two keys, so both
    // callers check the size first.
    const int last = static_cast<int>(m_keys.size()) - 2;
    if (segment < 0) {
        return 0;
    }
    return segment > last ? last : segment;
}

template <typename T>
T SplinePath<T>::getFrame(int segment, float t) const
{
    if (m_keys.empty()) {
        return T();
    }
    if (m_keys.size() == 1) {
        return m_keys[0].first;
    }
    // t is not clamped, so a t outside 0..1 extrapolates the chosen segment's cubic.
    const size_t i = static_cast<size_t>(ClampSegment(segment));
    return Hermite(HermiteInterpolate, m_keys[i].first, m_keys[i + 1].first, m_keys[i].second,
        m_keys[i + 1].second, t);
}

template <typename T>
T SplinePath<T>::getGlobalFrame(float x) const
{
    if (m_keys.empty()) {
        return T();
    }
    const int sectors = static_cast<int>(m_keys.size()) - 1;
    if (sectors == 0) {
        return m_keys[0].first;
    }
    // With 4 keys there are 3 sectors, so w = 1/3. For x = 0.5, i = int(1.5) = 1 and t = (0.5 -
    // 1/3) / (1/3) = 0.5.
    const float w = 1.0f / static_cast<float>(sectors);
    // The cast truncates toward zero. Negative x gives i <= 0, which reaches segment 0 with a
    // negative t and so extrapolates before the first key.
    const int i = static_cast<int>(x / w);
    if (i < sectors) {
        return getFrame(i, (x - static_cast<float>(i) * w) / w);
    }
    // Any x that reaches i >= sectors (x >= 1) returns the last key exactly.
    return m_keys.back().first;
}

template <typename T>
T SplinePath<T>::getGradient(int segment, float t) const
{
    // Fewer than two keys leave no segment to differentiate, so the result is a zero value.
    if (m_keys.size() < 2) {
        return T();
    }
    const size_t i = static_cast<size_t>(ClampSegment(segment));
    return Hermite(HermiteGradient, m_keys[i].first, m_keys[i + 1].first, m_keys[i].second,
        m_keys[i + 1].second, t);
}

// The template bodies live in this file, so only these three key types can be used.
template class SplinePath<float>;
template class SplinePath<FPoint>;
template class SplinePath<Vector3>;

void TimedSpline::addKey(float value, float time, float value2)
{
    // The gradients stay zero until CalculateGradient runs.
    Key key;
    key.value = value;
    key.value2 = value2;
    key.time = time;
    m_keys.push_back(key);
}

void TimedSpline::CalculateGradient(bool cycled)
{
    const auto earlier = [](const Key& a, const Key& b) { return a.time < b.time; };
    // A stable sort takes a buffer from the heap; keys already in order, as
    // they are whenever gradients are computed again, need none.
    if (!std::is_sorted(m_keys.begin(), m_keys.end(), earlier)) {
        std::stable_sort(m_keys.begin(), m_keys.end(), earlier);
    }
    if (m_keys.empty()) {
        return;
    }
    // The copy is appended after sorting, so it stays last and keeps the first key's time and
    // value.
    if (cycled) {
        m_keys.push_back(m_keys.front());
    }
    const size_t n = m_keys.size();
    if (n < 2) {
        return;
    }
    std::vector<Key>& k = m_keys;
    // End gradients scale the value difference by half the time span. Values 0 and 4 at times 1
    // and 3 give 4 x 0.5 x 2 = 4.
    k[0].outGradient = (k[1].value - k[0].value) * 0.5f * (k[1].time - k[0].time);
    k[n - 1].inGradient = (k[n - 1].value - k[n - 2].value) * 0.5f * (k[n - 1].time - k[n - 2].time);
    for (size_t i = 1; i + 1 < n; ++i) {
        // g averages the two neighbouring value differences. It is then split into in and out
        // shares in proportion to each time span. Example: g 4, dp 1, dn 3 gives in 4 x 2 x 1 / 4
        // = 2 and out 4 x 2 x 3 / 4 = 6.
        const float g = (k[i].value - k[i - 1].value) * 0.5f + (k[i + 1].value - k[i].value) * 0.5f;
        const float dp = k[i].time - k[i - 1].time;
        const float dn = k[i + 1].time - k[i].time;
        const float span = dp + dn;
        // Three keys at one time would divide by zero, so both slopes are flattened instead.
        if (span == 0.0f) {
            k[i].inGradient = 0.0f;
            k[i].outGradient = 0.0f;
            continue;
        }
        k[i].inGradient = g * 2.0f * dp / span;
        k[i].outGradient = g * 2.0f * dn / span;
    }
}

bool TimedSpline::Locate(float time, size_t& segment, float& local) const
{
    if (m_keys.size() < 2) {
        return false;
    }
    // The search takes the first segment with t_i < time <= t_i+1. A time at or before the first
    // key, or past the last, falls back to segment 0, and local may leave 0..1 (keys at 0, 1, 2
    // and time 5 give local 5).
    segment = 0;
    for (size_t i = 0; i + 1 < m_keys.size(); ++i) {
        if (m_keys[i].time < time && time <= m_keys[i + 1].time) {
            segment = i;
            break;
        }
    }
    const float span = m_keys[segment + 1].time - m_keys[segment].time;
    // Two keys at the same time give local 0 rather than a division by zero.
    local = span != 0.0f ? (time - m_keys[segment].time) / span : 0.0f;
    return true;
}

float TimedSpline::getGlobalFrame(float time) const
{
    size_t i = 0;
    float local = 0.0f;
    if (!Locate(time, i, local)) {
        // With fewer than two keys the curve is flat: the first key's value, or 0 when there are
        // none.
        return m_keys.empty() ? 0.0f : m_keys[0].value;
    }
    return HermiteInterpolate(m_keys[i].value, m_keys[i + 1].value, m_keys[i].outGradient,
        m_keys[i + 1].inGradient, local);
}

float TimedSpline::getGradient(float time) const
{
    size_t i = 0;
    float local = 0.0f;
    if (!Locate(time, i, local)) {
        return 0.0f;
    }
    return HermiteGradient(m_keys[i].value, m_keys[i + 1].value, m_keys[i].outGradient,
        m_keys[i + 1].inGradient, local);
}
