#include "chrome/angle_fraction.h"

#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace tavrik {
namespace {

struct FractionRow {
    double degrees;
    std::int64_t hashValue, numerator, denominator, sign;
    const char* text;
};

// Written out as code points, so that a mistyped glyph cannot hide in the table.
const FractionRow kFractionRows[] = {
    {90, 83160, 1, 4, 1, "\u00B9\u2044\u2084"},
    {36, 33264, 1, 10, 1, "\u00B9\u2044\u2081\u2080"},
    {360.0 / 7, 47520, 1, 7, 1, "\u00B9\u2044\u2087"},
    {108, 99792, 3, 10, 1, "\u00B3\u2044\u2081\u2080"},
    {150, 138600, 5, 12, 1, "\u2075\u2044\u2081\u2082"},
    {-45, -41580, 1, 8, -1, "\u207B\u00B9\u2044\u2088"},
    {0.01, 9, 1, 36960, 1, "\u00B9\u2044\u2083\u2086\u2089\u2086\u2080"},
    {360, 332640, 1, 1, 1, "\u00B9\u2044\u2081"},
    {0, 0, 0, 1, 1, "0"},
    // More than a turn stays an improper fraction.
    {540, 498960, 3, 2, 1, "\u00B3\u2044\u2082"},
    // The sign lives only in sign and hashValue.
    {-90, -83160, 1, 4, -1, "\u207B\u00B9\u2044\u2084"},
    // Exactly half a unit rounds away from zero.
    {1.0 / 1848, 1, 1, 332640, 1, "\u00B9\u2044\u2083\u2083\u2082\u2086\u2084\u2080"},
    {-1.0 / 1848, -1, 1, 332640, -1, "\u207B\u00B9\u2044\u2083\u2083\u2082\u2086\u2084\u2080"},
    // Below half a unit: zero, and no minus before the "0".
    {-0.0001, 0, 0, 1, -1, "0"},
};

TEST(AngleFraction, TurnFractionAndTextFollowTheTable) {
    for (const FractionRow& row : kFractionRows) {
        SCOPED_TRACE(row.degrees);
        const Fraction f = turnFraction(row.degrees);
        EXPECT_EQ(f.hashValue, row.hashValue);
        EXPECT_EQ(f.numerator, row.numerator);
        EXPECT_EQ(f.denominator, row.denominator);
        EXPECT_EQ(f.sign, row.sign);
        EXPECT_EQ(fractionText(f), std::string(row.text));
    }
}

TEST(AngleFraction, DigitFormsAreTheSuperscriptAndSubscriptCodePoints) {
    // U+00B9, U+00B2 and U+00B3 are two bytes in UTF-8, the others three.
    EXPECT_EQ(fractionText(1, 4, 1), "\xC2\xB9\xE2\x81\x84\xE2\x82\x84");
    EXPECT_EQ(fractionText(7, 9, -1), "\xE2\x81\xBB\xE2\x81\xB7\xE2\x81\x84\xE2\x82\x89");
    // All ten forms of each kind, most significant digit first.
    EXPECT_EQ(fractionText(1234567890, 1234567890, 1),
              "\u00B9\u00B2\u00B3\u2074\u2075\u2076\u2077\u2078\u2079\u2070\u2044"
              "\u2081\u2082\u2083\u2084\u2085\u2086\u2087\u2088\u2089\u2080");
}

TEST(AngleFraction, GcdFollowsTheSignsOfTruncatedRemainders) {
    struct Row {
        std::int64_t a, b, result;
    };
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    const Row rows[] = {
        {12, 18, 6}, {4, -6, -2}, {-4, 6, 2}, {7, 0, 7}, {0, 9, 9}, {0, 0, 0},
        {83160, 332640, 83160}, {kMin, -1, -1}, {kMin, 1, 1},
    };
    for (const Row& row : rows) EXPECT_EQ(gcd(row.a, row.b), row.result) << row.a << ", " << row.b;
}

TEST(AngleFraction, AnglesOutsideTheUnitRangeGiveTheZeroFraction) {
    for (double degrees : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN(), 1e300}) {
        const Fraction f = turnFraction(degrees);
        EXPECT_EQ(f.numerator, 0);
        EXPECT_EQ(f.denominator, 1);
        EXPECT_EQ(fractionText(f), "0");
    }
}

}  // namespace
}  // namespace tavrik
