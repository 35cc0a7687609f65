/*
 * Checks the text and number conversion helpers by their results. The readers skip leading spaces,
 * read a numeric prefix and give 0 when none starts the text. The bool readers differ in which
 * spellings they accept. ParseInt and ParseFixedFloat follow their own rules for leading zeros,
 * commas and float bit patterns. The writers produce fixed formats and widths.
 */
#include "engine/core/conversions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The readers stop at the first character that can't continue the number, so " -7xyz" gives -7.
// Empty text and text with no leading number both give 0. Exponent notation is read, so "-3e2" is
// -300.
TEST(ConversionTest, TextToNumbersWithScanf)
{
    EXPECT_EQ(StringToInt("42"), 42);
    EXPECT_EQ(StringToInt(" -7xyz"), -7);
    EXPECT_EQ(StringToInt("abc"), 0);
    EXPECT_EQ(StringToInt(""), 0);
    EXPECT_FLOAT_EQ(StringToFloat("1.25"), 1.25f);
    EXPECT_FLOAT_EQ(StringToFloat("-3e2"), -300.0f);
    EXPECT_FLOAT_EQ(StringToFloat("x1"), 0.0f);
}

// StringToBoolFlag accepts "true" and "1", and StringToBool accepts only "true". Both compare
// exactly, so "True", "yes" and "true " with a trailing space are false for both.
TEST(ConversionTest, BoolFlags)
{
    struct Case {
        const char* text;
        bool flag, strict;
    } cases[] = {
        {"true", true, true}, {"1", true, false}, {"True", false, false},
        {"yes", false, false}, {"0", false, false}, {"", false, false}, {"true ", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringToBoolFlag(c.text), c.flag) << c.text;
        EXPECT_EQ(StringToBool(c.text), c.strict) << c.text;
    }
}

TEST(ConversionTest, ParseIntOwnRules)
{
    EXPECT_EQ(ParseInt("-25"), -25);
    // A leading zero makes ParseInt return 0 rather than 7, so zero-padded text can't be fed to
    // it.
    EXPECT_EQ(ParseInt("007"), 0);
    EXPECT_EQ(ParseInt("42"), 42);
    EXPECT_EQ(ParseInt("0"), 0);
    EXPECT_EQ(ParseInt(""), 0);
}

TEST(ConversionTest, ParseFixedFloat)
{
    struct Case {
        const char* text;
        float expected;
    } cases[] = {
        {"0.3", 0.3f}, {"100.0", 100.0f}, {"-1.5", -1.5f}, {"30,25", 30.25f},
        {"3.0", 3.0f}, {"0.1", 0.1f}, {"12", 12.0f},
    };
    // ParseFixedFloat takes a comma as the decimal separator as well as a point ("30,25" gives
    // 30.25), and it also takes text with no separator ("12").
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(ParseFixedFloat(c.text), c.expected) << c.text;
    }
    // "/0x" carries the bits of a float: 0x3F800000 is 1.0.
    EXPECT_FLOAT_EQ(ParseFixedFloat("1.0/0x3F800000"), 1.0f);
    // Text before the slash may be empty; the bit pattern alone then sets the value.
    EXPECT_FLOAT_EQ(ParseFixedFloat("/0x40490fdb"), 3.14159274f);
    // Malformed input stays inside the text.
    EXPECT_FLOAT_EQ(ParseFixedFloat(""), 0.0f);
    // A lone sign gives 0, and a trailing point with no digits still yields the integer part.
    EXPECT_FLOAT_EQ(ParseFixedFloat("-"), 0.0f);
    EXPECT_FLOAT_EQ(ParseFixedFloat("5."), 5.0f);
}

TEST(ConversionTest, HexToInt)
{
    // Hex digits are read in either case. Empty text gives 0, and the largest positive int reads
    // exactly.
    EXPECT_EQ(HexToInt("ff"), 255);
    EXPECT_EQ(HexToInt("FF"), 255);
    EXPECT_EQ(HexToInt("1A"), 26);
    EXPECT_EQ(HexToInt("0"), 0);
    EXPECT_EQ(HexToInt(""), 0);
    EXPECT_EQ(HexToInt("7fffffff"), 2147483647);
}

TEST(ConversionTest, NumbersToText)
{
    EXPECT_EQ(ToString(-15), "-15");
    EXPECT_EQ(ToString(0.5f), "0.5");
    // ToString(float) keeps six significant digits, drops trailing zeros and switches to exponent
    // form once the integer part needs more, like the %g format on these cases.
    EXPECT_EQ(ToString(1234567.0f), "1.23457e+06");
    EXPECT_EQ(ToString(3.0f), "3");
    EXPECT_EQ(IntToString(-123), "-123");
    EXPECT_EQ(IntToString(0), "0");
    EXPECT_EQ(IntToString(98765), "98765");
    // The value is written as -2147483647 - 1 because 2147483648 is not an int literal.
    // IntToString must print a number whose magnitude doesn't fit in an int.
    EXPECT_EQ(IntToString(-2147483647 - 1), "-2147483648");
}

// The output is eight characters, not counting a minus sign, so the digits after the point shrink
// as the integer part grows: 3.141593, then 123.4560, then 999999.0. Values below the last shown
// digit print as 0.000000.
TEST(ConversionTest, FloatToStringKeepsEightCharacters)
{
    struct Case {
        float value;
        const char* expected;
    } cases[] = {
        {3.14159265f, "3.141593"}, {123.456f, "123.4560"}, {-0.5f, "-0.500000"},
        {0.0f, "0.000000"}, {999999.0f, "999999.0"}, {0.0000005f, "0.000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FloatToString(c.value), c.expected) << c.value;
    }
}

TEST(ConversionTest, FloatToStringPrecision)
{
    // Digits are cut, not rounded, so 123.456 at precision 2 gives 123.45 and not 123.46. A
    // precision beyond what fits in eight characters is capped, so precision 10 gives the same
    // 123.4560 as FloatToString.
    EXPECT_EQ(FloatToStringPrecision(123.456f, 2), "123.45");
    EXPECT_EQ(FloatToStringPrecision(123.456f, 0), "123");
    EXPECT_EQ(FloatToStringPrecision(-1.5f, 1), "-1.5");
    EXPECT_EQ(FloatToStringPrecision(123.456f, 10), "123.4560");
}

} // namespace
