#pragma once

// The value forms of the document text and the SVG: real numbers as "%.15g"
// gives them in the POSIX locale (with ".0" added where the text would read
// as a whole number), whole numbers, flags and colour text. Nothing here
// depends on the user's locale.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/color.h"

namespace tavrik {

// "%.15g", then ".0" when the text has no '.', no 'e' and no 'n'; "inf",
// "-inf" and "nan" (for every not-a-number) as they are.
std::string realText(double value);
void appendReal(std::string& out, double value);
void appendInteger(std::string& out, long long value);

// A number with at most `fractionDigits` decimals (two unless asked), "." as
// separator and no grouping, whatever the locale: 36, 22.5, 51.43.
std::string angleNumberText(double degrees, int fractionDigits = 2);

// A real in the whole text, as strtod reads it in the POSIX locale: no white
// space, nothing above code 127, every character consumed.
std::optional<double> readNumber(std::string_view text);
// An optional sign and decimal digits, within 64 bits.
std::optional<int64_t> readWholeNumber(std::string_view text);
// True when, after white space, a sign and leading zeros, the text begins with Y, y, T, t or 1 to 9.
bool readFlag(std::string_view text);

// RRGGBBAA of the components times 255, rounded half away from zero; "0"
// for a colour whose components are all zero.
std::string colorText(const Color& color);
void appendColorText(std::string& out, const Color& color);
// The same written at `out`, which has room for 8 characters; returns its end.
char* writeColorText(char* out, const Color& color);
// The leading hexadecimal number (after white space and an optional 0x) as
// RRGGBBAA; too large reads as FFFFFFFF, no digits as 0 (transparent black).
Color colorFromText(std::string_view text);

// The SVG's colour forms: "RRGGBB" and the alpha as "%.4g".
std::string svgHexString(const Color& color);
std::string svgOpacity(const Color& color);

}  // namespace tavrik
