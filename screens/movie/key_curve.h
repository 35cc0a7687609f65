#pragma once

#include <map>
#include <utility>

namespace tinyxml2 {
class XMLElement;
}

// The key curves of a movie's objects: values keyed at frames of the movie,
// evaluated at the movie's progress (0 at its first frame, 1 at its last).

// True only when the attribute's text is exactly "true".
bool ReadBoolAttribute(const tinyxml2::XMLElement* element, const char* name);

// The place of a frame on the movie's progress: frame / (frameCount - 1). A
// movie of one frame (or none) has every frame at 0, where a division by 0
// would leave the keys at no time at all.
float MovieFrameTime(int frame, int frameCount);

// b, or b one turn nearer to a when they lie more than half a turn apart
// (angles expected in [0, 360)).
float WrapAngleTowards(float a, float b);
// The angle brought into [0, 360).
float NormalizeAngle(float angle);

struct CurveKey {
    float value = 0.0f;
    float tangentIn = 0.0f;
    float tangentOut = 0.0f;
    bool isConst = false; // flat at this key
    bool linear = false; // a straight line to a linear neighbour
};

// Keys by their time on the progress. Between two linear keys the curve is a
// straight line, elsewhere a cubic Hermite segment whose tangents Prepare
// sets; before the first key and after the last it holds the end value. A
// curve without keys gives its neutral value.
class KeyCurve {
public:
    using Keys = std::map<float, CurveKey>;
    using Segment = std::pair<Keys::const_iterator, Keys::const_iterator>;

    explicit KeyCurve(float neutral = 0.0f) : m_neutral(neutral) {}

    // The curve from the "key" children of the owner's child of that name,
    // each with "t" (a frame), "value", "const" and "linear". A key without
    // "t" takes the frame of the key before it (the first the frame
    // frameCount), one without "value" the value before it (the first the
    // neutral value); a key at a time already taken is dropped. No child, or
    // one without keys, leaves the curve empty.
    void Read(const tinyxml2::XMLElement* owner, const char* name, int frameCount);
    void Clear();
    // False, and nothing changed, when a key holds that time already.
    bool AddKey(float time, const CurveKey& key);
    // The tangents of every key.
    void Prepare();

    // The two keys that x lies between (see the rules in the source); the
    // end of the keys for both when the curve is empty.
    Segment FindSegment(float x) const;
    float GetValue(float x) const;

    const Keys& GetKeys() const { return m_keys; }
    bool IsPrepared() const { return m_prepared; }

protected:
    // An angle curve takes every difference of values the short way round.
    KeyCurve(float neutral, bool angular) : m_neutral(neutral), m_angular(angular) {}

private:
    // to - from, for an angle the short way round.
    float Difference(float from, float to) const;

    Keys m_keys;
    float m_neutral = 0.0f;
    bool m_angular = false;
    bool m_prepared = false;
};

// Degrees: interpolated the short way round and given in [0, 360); a single
// key, or a time outside the keys, gives a key's value as it was written.
class AngleCurve : public KeyCurve {
public:
    AngleCurve() : KeyCurve(0.0f, true) {}
};
