#include "chrome/angle_fraction.h"

#include <cmath>

namespace tavrik {

std::int64_t gcd(std::int64_t a, std::int64_t b) {
    while (b != 0) {
        // a % ±1 is 0; skipping the division keeps INT64_MIN % -1 from trapping.
        const std::int64_t r = (b == 1 || b == -1) ? 0 : a % b;
        a = b;
        b = r;
    }
    return a;
}

Fraction turnFraction(double degrees) {
    const double scaled = degrees * double(kUnitsPerDegree);
    // Far inside the 64-bit range, so that |units| never overflows either.
    if (!std::isfinite(scaled) || std::fabs(scaled) > 0x1p62) return {};
    const std::int64_t units = std::llround(scaled);  // halves away from zero
    const std::int64_t magnitude = units < 0 ? -units : units;
    const std::int64_t g = gcd(magnitude, kTurnUnits);
    return {units, magnitude / g, kTurnUnits / g, degrees < 0 ? -1 : 1};
}

namespace {

constexpr const char* kSuperscripts[10] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
constexpr const char* kSubscripts[10] = {"₀", "₁", "₂", "₃", "₄", "₅", "₆", "₇", "₈", "₉"};

void appendDigits(std::string& out, std::int64_t value, const char* const (&forms)[10]) {
    // Unsigned, so that the magnitude of any value is representable.
    std::uint64_t v = value < 0 ? 0 - std::uint64_t(value) : std::uint64_t(value);
    char digits[20];
    int count = 0;
    do {
        digits[count++] = char(v % 10);
        v /= 10;
    } while (v != 0);
    while (count > 0) out += forms[int(digits[--count])];
}

}  // namespace

std::string fractionText(std::int64_t numerator, std::int64_t denominator, std::int64_t sign) {
    if (numerator == 0) return "0";
    std::string text;
    if (sign == -1) text += "⁻";
    appendDigits(text, numerator, kSuperscripts);
    text += "⁄";
    appendDigits(text, denominator, kSubscripts);
    return text;
}

}  // namespace tavrik
