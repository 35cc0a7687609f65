/*
 * Reads key curves from a movie's XML, works out each key's tangents and evaluates the curve at a
 * point of the movie's progress. Read clears the curve, adds one key per "key" element at its
 * frame's place on the progress and calls Prepare. AddKey and Clear mark the curve unprepared
 * again. FindSegment picks the keys around x, and GetValue blends them in a straight line or as a
 * Hermite cubic. An angle curve takes each difference through WrapAngleTowards and brings the
 * blended value back with NormalizeAngle.
 */
#include "screens/movie/key_curve.h"

#include "engine/core/math_utils.h"
#include "engine/core/spline.h"
#include "engine/core/xml_read.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstring>
#include <iterator>

bool ReadBoolAttribute(const tinyxml2::XMLElement* element, const char* name)
{
    const char* text = element != nullptr ? element->Attribute(name) : nullptr;
    return text != nullptr && std::strcmp(text, "true") == 0;
}

float MovieFrameTime(int frame, int frameCount)
{
    // Example: frame 5 of 11 frames lies at 5 / 10 = 0.5.
    if (frameCount <= 1) {
        return 0.0f;
    }
    return static_cast<float>(frame) / static_cast<float>(frameCount - 1);
}

float WrapAngleTowards(float a, float b)
{
    // Example: a 350 and b 10 lie 340 apart, so b becomes 370; a 10 and b 350 give -10. Either way
    // the result lies within half a turn of a.
    if (a >= 180.0f && a - b > 180.0f) {
        return b + 360.0f;
    }
    if (a < 180.0f && b - a > 180.0f) {
        return b - 360.0f;
    }
    return b;
}

float NormalizeAngle(float angle)
{
    // The remainder, where adding or taking turns one by one would never end
    // for an angle too large to change by a turn.
    float normal = std::fmod(angle, 360.0f);
    if (normal < 0.0f) {
        normal += 360.0f;
    }
    // A tiny negative remainder plus a turn rounds to a whole turn.
    return normal >= 360.0f ? 0.0f : normal;
}

void KeyCurve::Read(const tinyxml2::XMLElement* owner, const char* name, int frameCount)
{
    Clear();
    const tinyxml2::XMLElement* curve = owner != nullptr ? owner->FirstChildElement(name) : nullptr;
    if (curve == nullptr) {
        return;
    }
    // The first key's default frame is frameCount, which MovieFrameTime places past the end: with
    // 11 frames it is 11 / 10 = 1.1.
    int frame = frameCount;
    float value = m_neutral;
    for (const tinyxml2::XMLElement* element = curve->FirstChildElement("key"); element != nullptr;
         element = element->NextSiblingElement("key")) {
        ReadXmlInt(element, "t", frame);
        ReadXmlFloat(element, "value", value);
        CurveKey key;
        key.value = value;
        key.isConst = ReadBoolAttribute(element, "const");
        key.linear = ReadBoolAttribute(element, "linear");
        AddKey(MovieFrameTime(frame, frameCount), key);
    }
    Prepare();
}

void KeyCurve::Clear()
{
    m_keys.clear();
    m_prepared = false;
}

bool KeyCurve::AddKey(float time, const CurveKey& key)
{
    m_prepared = false;
    return m_keys.emplace(time, key).second;
}

float KeyCurve::Difference(float from, float to) const
{
    return m_angular ? WrapAngleTowards(from, to) - from : to - from;
}

void KeyCurve::Prepare()
{
    m_prepared = true;
    // With no key or one, GetValue never reaches a Hermite segment, so there is no tangent to set.
    if (m_keys.size() < 2) {
        return;
    }
    // The first key: half the way to its neighbour, unless the pair is
    // straight or the key flat.
    {
        auto first = m_keys.begin();
        auto next = std::next(first);
        CurveKey& k0 = first->second;
        const CurveKey& k1 = next->second;
        const float dy = Difference(k0.value, k1.value);
        // A linear pair wins over isConst. Otherwise an end key gets half the difference to its
        // neighbour: values 0 and 10 give a tangentOut of 5.
        if (k0.linear && k1.linear) {
            k0.tangentOut = dy / (next->first - first->first);
        } else if (k0.isConst) {
            k0.tangentOut = 0.0f;
        } else {
            k0.tangentOut = dy * 0.5f;
        }
    }
    // Inner keys: the Catmull-Rom slope scaled to the length of each side.
    for (auto it = std::next(m_keys.begin()); std::next(it) != m_keys.end(); ++it) {
        auto previous = std::prev(it);
        auto next = std::next(it);
        CurveKey& k = it->second;
        const CurveKey& p = previous->second;
        const CurveKey& n = next->second;
        const float tp = previous->first;
        const float tk = it->first;
        const float tn = next->first;
        // The slope per unit of time from the previous key to the next, multiplied below by each
        // side's length. Example: values 0, 10 and 30 at times 0, 0.5 and 1 give a slope of 30 and
        // both tangents 15. For angles the two short-way steps are summed: 350, 10 and 30 give 20
        // + 20 = 40.
        const float slope = m_angular
            ? (WrapAngleTowards(p.value, k.value) + WrapAngleTowards(k.value, n.value) - k.value - p.value) / (tn - tp)
            : (n.value - p.value) / (tn - tp);
        if (n.linear && k.linear) {
            k.tangentOut = Difference(k.value, n.value) / (tn - tk);
        } else if (k.isConst) {
            k.tangentOut = 0.0f;
        } else {
            k.tangentOut = (tn - tk) * slope;
        }
        if (p.linear && k.linear) {
            k.tangentIn = Difference(p.value, k.value) / (tk - tp);
        } else if (k.isConst) {
            k.tangentIn = 0.0f;
        } else {
            k.tangentIn = (tk - tp) * slope;
        }
    }
    // The last key.
    {
        auto last = std::prev(m_keys.end());
        auto previous = std::prev(last);
        CurveKey& k = last->second;
        const CurveKey& p = previous->second;
        const float dy = Difference(p.value, k.value);
        if (p.linear && k.linear) {
            k.tangentIn = dy / (last->first - previous->first);
        } else if (k.isConst) {
            k.tangentIn = 0.0f;
        } else {
            k.tangentIn = dy * 0.5f;
        }
    }
}

KeyCurve::Segment KeyCurve::FindSegment(float x) const
{
    if (m_keys.empty()) {
        return Segment(m_keys.end(), m_keys.end());
    }
    const auto first = m_keys.begin();
    const auto last = std::prev(m_keys.end());
    if (m_keys.size() == 1 || x < first->first) {
        return Segment(first, first);
    }
    if (x > last->first) {
        return Segment(last, last);
    }
    // upper_bound of the last key's time would give the end, so x on the last key takes the final
    // pair and is evaluated there at s = 1.
    if (x == last->first) {
        return Segment(std::prev(last), last);
    }
    // The first key after x; the key at x, or the last before it, precedes it.
    const auto after = m_keys.upper_bound(x);
    // Example: keys at 0, 0.5 and 1 give the pair (0, 0.5) for x 0.25, and (0.5, 1) for x exactly
    // 0.5, where s is 0.
    return Segment(std::prev(after), after);
}

float KeyCurve::GetValue(float x) const
{
    const Segment segment = FindSegment(x);
    if (segment.first == m_keys.end()) {
        return m_neutral;
    }
    const CurveKey& a = segment.first->second;
    if (segment.first == segment.second) {
        return a.value;
    }
    const CurveKey& b = segment.second->second;
    const float ta = segment.first->first;
    const float tb = segment.second->first;
    const float s = (x - ta) / (tb - ta);
    // Example: from 350 to 10 the second value becomes 370, so halfway gives 360, which
    // NormalizeAngle turns into 0.
    const float vb = m_angular ? WrapAngleTowards(a.value, b.value) : b.value;
    const float value = a.linear && b.linear ? LerpClamped(a.value, vb, s)
                                             : HermiteInterpolate(a.value, vb, a.tangentOut, b.tangentIn, s);
    return m_angular ? NormalizeAngle(value) : value;
}
