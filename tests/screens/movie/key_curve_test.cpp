#include "screens/movie/key_curve.h"

#include "tests/screens/movie/movie_test_support.h"

#include <tinyxml2.h>

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>

namespace {

using movietest::Curve;

// A curve of the given keys read from an object element, as a movie of
// frameCount frames reads it.
template <class C>
C ReadCurve(const std::string& keys, int frameCount)
{
    tinyxml2::XMLDocument document;
    const std::string xml = "<picture>" + Curve("x", keys) + "</picture>";
    EXPECT_EQ(document.Parse(xml.c_str()), tinyxml2::XML_SUCCESS) << xml;
    C curve;
    curve.Read(document.RootElement(), "x", frameCount);
    return curve;
}

TEST(KeyCurveTest, ValuesBetweenAndOutsideTheKeys)
{
    struct Case {
        const char* what;
        const char* keys;
        int frameCount;
        float progress;
        float expected;
    } cases[] = {
        { "smooth pair, middle", "0:0 10:100", 11, 0.5f, 50.0f },
        // Each end's tangent is half the difference: the cubic lags behind
        // the straight line at a quarter.
        { "smooth pair, a quarter", "0:0 10:100", 11, 0.25f, 20.3125f },
        { "linear pair, middle", "0:0:linear 10:100:linear", 11, 0.5f, 50.0f },
        { "linear pair, a quarter", "0:0:linear 10:100:linear", 11, 0.25f, 25.0f },
        { "before the first key", "2:10 8:30", 11, 0.0f, 10.0f },
        { "after the last key", "2:10 8:30", 11, 1.0f, 30.0f },
        { "on the last key", "2:10 8:30", 11, 0.8f, 30.0f },
        { "const middle key", "0:0 5:100:const 10:0", 11, 0.5f, 100.0f },
        { "one key", "4:7", 11, 0.9f, 7.0f },
        { "no keys: the neutral value", "", 11, 0.5f, 0.0f },
        // Three smooth keys: the middle key's tangents are the Catmull-Rom
        // slope (200) scaled to each side (100).
        { "inner tangents, first segment", "0:0 5:50 10:200", 11, 0.25f, 15.625f },
        { "inner tangents, second segment", "0:0 5:50 10:200", 11, 0.75f, 128.125f },
    };
    for (const Case& c : cases) {
        const KeyCurve curve = ReadCurve<KeyCurve>(c.keys, c.frameCount);
        EXPECT_NEAR(curve.GetValue(c.progress), c.expected, 1e-4f) << c.what;
    }
}

TEST(KeyCurveTest, AConstKeyMakesTheCurveFlatThere)
{
    // Without the const the middle key would take the slope of its
    // neighbours and the curve would rise through it.
    const KeyCurve flat = ReadCurve<KeyCurve>("0:0 5:100:const 10:200", 11);
    const KeyCurve rising = ReadCurve<KeyCurve>("0:0 5:100 10:200", 11);
    EXPECT_FLOAT_EQ(flat.GetValue(0.5f), 100.0f);
    for (float p : { 0.49f, 0.51f }) {
        EXPECT_NEAR(flat.GetValue(p), 100.0f, 0.1f) << p;
        EXPECT_GT(std::fabs(rising.GetValue(p) - 100.0f), 1.0f) << p;
    }
}

TEST(KeyCurveTest, TangentsOfEndAndInnerKeys)
{
    const KeyCurve curve = ReadCurve<KeyCurve>("0:0 5:100 10:40", 11);
    ASSERT_EQ(curve.GetKeys().size(), 3u);
    auto it = curve.GetKeys().begin();
    EXPECT_FLOAT_EQ(it->second.tangentOut, 50.0f); // half the difference
    ++it;
    // Slope (40 - 0) / 1 over the whole span, scaled to each side's 0.5.
    EXPECT_FLOAT_EQ(it->second.tangentIn, 20.0f);
    EXPECT_FLOAT_EQ(it->second.tangentOut, 20.0f);
    ++it;
    EXPECT_FLOAT_EQ(it->second.tangentIn, -30.0f);

    const KeyCurve straight = ReadCurve<KeyCurve>("0:0:linear 5:100:linear 10:40", 11);
    it = straight.GetKeys().begin();
    EXPECT_FLOAT_EQ(it->second.tangentOut, 200.0f); // the pair's slope per unit of progress
    ++it;
    EXPECT_FLOAT_EQ(it->second.tangentIn, 200.0f);
    EXPECT_FLOAT_EQ(it->second.tangentOut, 20.0f); // its next key is not linear
}

TEST(KeyCurveTest, FindSegmentTies)
{
    KeyCurve curve;
    for (float time : { 0.0f, 0.5f, 1.0f }) {
        curve.AddKey(time, CurveKey());
    }
    curve.Prepare();
    struct Case {
        float x;
        float first;
        float second;
    } cases[] = {
        { -0.1f, 0.0f, 0.0f }, // before the first key
        { 0.0f, 0.0f, 0.5f }, // on a key: it and the next
        { 0.25f, 0.0f, 0.5f },
        { 0.5f, 0.5f, 1.0f },
        { 1.0f, 0.5f, 1.0f }, // on the last key: the one before and it
        { 1.5f, 1.0f, 1.0f }, // after the last key
    };
    for (const Case& c : cases) {
        const KeyCurve::Segment segment = curve.FindSegment(c.x);
        EXPECT_EQ(segment.first->first, c.first) << c.x;
        EXPECT_EQ(segment.second->first, c.second) << c.x;
    }
    KeyCurve one;
    one.AddKey(0.3f, CurveKey());
    EXPECT_EQ(one.FindSegment(0.3f).first, one.FindSegment(0.3f).second);
    const KeyCurve none;
    EXPECT_EQ(none.FindSegment(0.5f).first, none.GetKeys().end());
}

TEST(KeyCurveTest, ReadingKeys)
{
    struct Case {
        const char* what;
        const char* xml;
        int frameCount;
        std::vector<std::pair<float, float>> keys; // time, value
    } cases[] = {
        { "time is the frame over frameCount - 1", R"(<key t="0" value="1"/><key t="4" value="2"/>)", 5,
            { { 0.0f, 1.0f }, { 1.0f, 2.0f } } },
        { "a key without t repeats the frame before and is dropped",
            R"(<key t="2" value="1"/><key value="9"/><key t="4" value="3"/>)", 5, { { 0.5f, 1.0f }, { 1.0f, 3.0f } } },
        { "the first key without t takes frameCount", R"(<key value="6"/>)", 5, { { 1.25f, 6.0f } } },
        { "a key without value repeats the value before", R"(<key t="0" value="4"/><key t="2"/>)", 5,
            { { 0.0f, 4.0f }, { 0.5f, 4.0f } } },
        { "the first key without value takes the neutral value", R"(<key t="1"/>)", 5, { { 0.25f, 0.0f } } },
        { "two keys at one frame: the first stays", R"(<key t="1" value="1"/><key t="1" value="2"/>)", 5,
            { { 0.25f, 1.0f } } },
        // A movie of one frame would divide by 0: every key sits at 0.
        { "one frame: every key at 0", R"(<key t="0" value="1"/><key t="3" value="2"/>)", 1, { { 0.0f, 1.0f } } },
        { "no frames: every key at 0", R"(<key t="5" value="3"/>)", 0, { { 0.0f, 3.0f } } },
    };
    for (const Case& c : cases) {
        tinyxml2::XMLDocument document;
        const std::string xml = std::string("<o><x>") + c.xml + "</x></o>";
        ASSERT_EQ(document.Parse(xml.c_str()), tinyxml2::XML_SUCCESS) << c.what;
        KeyCurve curve;
        curve.Read(document.RootElement(), "x", c.frameCount);
        ASSERT_EQ(curve.GetKeys().size(), c.keys.size()) << c.what;
        auto it = curve.GetKeys().begin();
        for (const auto& key : c.keys) {
            EXPECT_FLOAT_EQ(it->first, key.first) << c.what;
            EXPECT_FLOAT_EQ(it->second.value, key.second) << c.what;
            ++it;
        }
        EXPECT_TRUE(curve.IsPrepared()) << c.what;
    }
}

TEST(KeyCurveTest, ReadBoolAttributeIsTrueOnlyForTrue)
{
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse(R"(<k a="true" b="True" c="1" d="" e="true "/>)"), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* k = document.RootElement();
    EXPECT_TRUE(ReadBoolAttribute(k, "a"));
    for (const char* name : { "b", "c", "d", "e", "missing" }) {
        EXPECT_FALSE(ReadBoolAttribute(k, name)) << name;
    }
    EXPECT_FALSE(ReadBoolAttribute(nullptr, "a"));
}

TEST(AngleCurveTest, AnglesTakeTheShortWayRound)
{
    struct Case {
        const char* what;
        const char* keys;
        float progress;
        float expected;
    } cases[] = {
        { "350 to 10 passes 0", "0:350 10:10", 0.5f, 0.0f },
        { "10 to 350 passes 0", "0:10 10:350", 0.5f, 0.0f },
        { "a quarter of the way from 350 to 10", "0:350:linear 10:10:linear", 0.25f, 355.0f },
        { "90 to 180 stays between", "0:90:linear 10:180:linear", 0.5f, 135.0f },
        { "a single key as written", "0:400", 0.5f, 400.0f },
        { "before the keys as written", "5:-30 10:10", 0.0f, -30.0f },
    };
    for (const Case& c : cases) {
        const AngleCurve curve = ReadCurve<AngleCurve>(c.keys, 11);
        EXPECT_NEAR(curve.GetValue(c.progress), c.expected, 1e-3f) << c.what;
    }
    // Three keys round the turn: the inner slope is taken through the wrap,
    // so the curve never swings the long way.
    const AngleCurve round = ReadCurve<AngleCurve>("0:340 5:0 10:20", 11);
    for (float p = 0.0f; p <= 1.0f; p += 0.05f) {
        const float value = round.GetValue(p);
        EXPECT_TRUE(value >= 339.0f || value <= 21.0f) << p << ": " << value;
    }
}

TEST(AngleCurveTest, WrapAndNormalize)
{
    struct Wrap {
        float a;
        float b;
        float expected;
    } wraps[] = {
        { 350.0f, 10.0f, 370.0f },
        { 10.0f, 350.0f, -10.0f },
        { 90.0f, 180.0f, 180.0f },
        { 180.0f, 0.0f, 0.0f }, // exactly half a turn apart: as it is
        { 200.0f, 10.0f, 370.0f },
    };
    for (const Wrap& w : wraps) {
        EXPECT_FLOAT_EQ(WrapAngleTowards(w.a, w.b), w.expected) << w.a << " " << w.b;
    }
    struct Normal {
        float angle;
        float expected;
    } normals[] = {
        { 0.0f, 0.0f }, { 360.0f, 0.0f }, { 370.0f, 10.0f }, { -10.0f, 350.0f }, { 725.0f, 5.0f },
        { -1e-9f, 0.0f }, { 1e30f, std::fmod(1e30f, 360.0f) },
    };
    for (const Normal& n : normals) {
        const float value = NormalizeAngle(n.angle);
        EXPECT_FLOAT_EQ(value, n.expected) << n.angle;
        EXPECT_GE(value, 0.0f);
        EXPECT_LT(value, 360.0f);
    }
}

} // namespace
