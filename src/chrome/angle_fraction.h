#pragma once

// Angles as exact fractions of a full turn, for the palette's titles and the
// tile preview's corner labels. A turn is 332640 = 360 × 924 units, so every
// multiple of 1/924 degree (360/n for n = 7, 9, 11, 16, 24, …) is exact.

#include <cstdint>
#include <string>

namespace tavrik {

inline constexpr std::int64_t kTurnUnits = 332640;  // 360 × 924
inline constexpr std::int64_t kUnitsPerDegree = 924;

struct Fraction {
    std::int64_t hashValue = 0;    // the signed angle in units, rounded half away from zero
    std::int64_t numerator = 0;    // |units| / g, never negative
    std::int64_t denominator = 1;  // kTurnUnits / g, at least 1
    std::int64_t sign = 1;         // -1 below zero, else 1

    friend bool operator==(const Fraction&, const Fraction&) = default;
};

// Euclid on truncated remainders; the sign follows the operands
// (gcd(4, -6) is -2). A divisor of ±1 ends the loop without dividing, so
// even the smallest integer over -1 has an answer.
std::int64_t gcd(std::int64_t a, std::int64_t b);

// The angle in degrees as a share of a full turn in lowest terms. Angles that
// do not fit the unit count (infinite, not a number, beyond about 10^15
// degrees) give the zero fraction rather than an undefined conversion.
Fraction turnFraction(double degrees);

// "0" for a zero numerator; otherwise an optional superscript minus, the
// numerator in superscript digits, U+2044 and the denominator in subscript
// digits, as UTF-8.
std::string fractionText(std::int64_t numerator, std::int64_t denominator, std::int64_t sign);
inline std::string fractionText(const Fraction& f) { return fractionText(f.numerator, f.denominator, f.sign); }

}  // namespace tavrik
