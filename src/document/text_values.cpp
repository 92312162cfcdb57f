#include "document/text_values.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace tavrik {

namespace {

unsigned roundedComponent(float component) {
    // Halves away from zero, on the single-precision value widened to double;
    // colours out of the 0 to 1 range are written at the nearest end. A
    // float times 255 is exact in a double, and so is adding one half to
    // it, so below 2^31 rounding up from the half is the rounding wanted.
    const double v = double(component) * 255;
    if (!(v > 0)) return 0;
    return v >= 255 ? 255u : unsigned(v + 0.5);
}

// The largest double as "%.15g" writes it, 1.79769313486232e+308, is beyond
// the range: its digits and the decimal exponent of 0.179769313486232 × 10^309.
constexpr std::string_view kLargestWrittenDigits = "179769313486232";
constexpr long long kLargestWrittenExponent = 309;

// Whether a decimal number that overflows a double is no larger than the
// largest double written with 15 significant digits, so that it overflows
// only through that rounding.
bool overflowsOnlyByRounding(std::string_view text) {
    std::string digits;
    long long exponent = 0;  // of 0.d1d2… × 10^exponent
    size_t i = 0;
    bool seenPoint = false;
    for (; i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.'); ++i) {
        if (text[i] == '.') {
            seenPoint = true;
            continue;
        }
        if (digits.empty() && text[i] == '0') {
            if (seenPoint) --exponent;
            continue;
        }
        digits += text[i];
        if (!seenPoint) ++exponent;
    }
    if (i < text.size()) {
        // from_chars accepted the text, so this is the exponent: [eE][+-]digits.
        long long e = 0;
        const bool negative = text[i + 1] == '-';
        for (size_t k = i + 1; k < text.size(); ++k)
            if (std::isdigit(static_cast<unsigned char>(text[k]))) e = std::min(e * 10 + (text[k] - '0'), 1000000LL);
        exponent += negative ? -e : e;
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    return exponent == kLargestWrittenExponent && std::string_view(digits) <= kLargestWrittenDigits;
}

}  // namespace

void appendReal(std::string& out, double value) {
    if (std::isnan(value)) {
        out += "nan";
        return;
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    const std::string_view text(buffer, size_t(result.ptr - buffer));
    out += text;
    if (text.find_first_of(".en") == std::string_view::npos) out += ".0";
}

std::string realText(double value) {
    std::string out;
    appendReal(out, value);
    return out;
}

void appendInteger(std::string& out, long long value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

std::optional<double> readNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u > 127 || c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r') return std::nullopt;
    }
    bool negative = false;
    std::string_view rest = text;
    if (rest.front() == '+' || rest.front() == '-') {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
        if (rest.empty() || rest.front() == '+' || rest.front() == '-') return std::nullopt;
    }
    double value = 0;
    std::from_chars_result result{};
    const bool hex = rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X');
    if (hex) {
        // strtod reads hexadecimal numbers too.
        rest.remove_prefix(2);
        result = std::from_chars(rest.data(), rest.data() + rest.size(), value, std::chars_format::hex);
    } else {
        result = std::from_chars(rest.data(), rest.data() + rest.size(), value, std::chars_format::general);
    }
    if (result.ptr != rest.data() + rest.size()) return std::nullopt;
    // A number beyond the double range gives no value, except one that lies
    // beyond it only because the largest double was written with 15 digits.
    if (result.ec == std::errc::result_out_of_range && !hex && overflowsOnlyByRounding(rest)) {
        value = std::numeric_limits<double>::max();
    } else if (result.ec != std::errc()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<int64_t> readWholeNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    // Parse with the sign attached so that the most negative value fits.
    std::string digits = negative ? "-" : "";
    digits += text;
    int64_t value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size()) return std::nullopt;
    return value;
}

bool readFlag(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' || text[i] == '\v' || text[i] == '\f')) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    while (i < text.size() && text[i] == '0') ++i;
    if (i >= text.size()) return false;
    const char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

char* writeColorText(char* out, const Color& c) {
    if (c.red == 0 && c.green == 0 && c.blue == 0 && c.alpha == 0) {
        *out = '0';
        return out + 1;
    }
    static constexpr char digits[] = "0123456789ABCDEF";
    for (float component : {c.red, c.green, c.blue, c.alpha}) {
        const unsigned v = roundedComponent(component);
        *out++ = digits[v >> 4];
        *out++ = digits[v & 15];
    }
    return out;
}

void appendColorText(std::string& out, const Color& c) {
    char word[8];
    out.append(word, writeColorText(word, c));
}

std::string colorText(const Color& c) {
    if (c.red == 0 && c.green == 0 && c.blue == 0 && c.alpha == 0) return "0";
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X%02X", roundedComponent(c.red), roundedComponent(c.green),
                  roundedComponent(c.blue), roundedComponent(c.alpha));
    return buffer;
}

Color colorFromText(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) i += 2;
    uint64_t v = 0;
    bool overflow = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else break;
        v = v * 16 + uint64_t(d);
        if (v > 0xFFFFFFFFULL) overflow = true;
        if (overflow) v = 0xFFFFFFFFULL;
    }
    const uint32_t value = uint32_t(v);
    return {float(double(value >> 24) / 255), float(double((value >> 16) & 255) / 255), float(double((value >> 8) & 255) / 255),
            float(double(value & 255) / 255)};
}

std::string svgHexString(const Color& c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", roundedComponent(c.red), roundedComponent(c.green),
                  roundedComponent(c.blue));
    return buffer;
}

std::string svgOpacity(const Color& c) {
    // "%.4g" without the locale: to_chars with general format is printf's %g.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, double(c.alpha), std::chars_format::general, 4);
    return std::string(buffer, result.ptr);
}

std::string angleNumberText(double degrees, int fractionDigits) {
    char buffer[400];  // room for the widest double written in full
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, degrees, std::chars_format::fixed, fractionDigits);
    if (error != std::errc()) return "0";
    std::string text(buffer, end);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    return text;
}

}  // namespace tavrik
