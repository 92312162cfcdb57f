/*
 * Pins down how plain values turn into text and back: reals, whole numbers, flags and colours,
 * each through a table of inputs with the exact result expected. One routine holds all the tables,
 * and two tests run it: one as the process stands, the other after switching to a locale that
 * writes 0,5 for a half. A conversion that let the locale choose its decimal sign would pass the
 * first run and fail the second.
 */
#include "document/text_values.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>

namespace tavrik {
namespace {

void checkPrimitives() {
    const double inf = std::numeric_limits<double>::infinity();
    const double largest = std::numeric_limits<double>::max();
    struct Real {
        double value;
        const char* text;
    };
    // Reals are written with at most 15 significant digits, so 0.1 + 0.2 comes out as 0.3, and a
    // whole result without exponent gets ".0". The sign of zero is kept, that of a NaN dropped.
    const Real reals[] = {
        {90, "90.0"}, {0.5, "0.5"}, {-0.0, "-0.0"}, {1e20, "1e+20"}, {0.1 + 0.2, "0.3"}, {1.0 / 3, "0.333333333333333"},
        {inf, "inf"}, {-inf, "-inf"}, {std::nan(""), "nan"}, {-std::nan(""), "nan"}, {1234567890123456789.0, "1.23456789012346e+18"},
        {20, "20.0"}, {13, "13.0"}, {2.5, "2.5"}, {1e-7, "1e-07"}, {123456789012345.0, "123456789012345.0"},
    };
    for (const Real& r : reals) EXPECT_EQ(realText(r.value), r.text) << r.text;

    struct Number {
        const char* text;
        std::optional<double> value;
    };
    // The whole text must be a number: a blank at either end, a unit or a comma gives no value.
    // Infinity is read only when spelt out, so 1e999 is refused.
    const Number numbers[] = {
        {"90.0", 90}, {"1e-20", 1e-20}, {"-0.5", -0.5}, {"+2", 2}, {"inf", inf}, {"-inf", -inf}, {".5", 0.5}, {"0x10", 16},
        {" 90", std::nullopt}, {"90 ", std::nullopt}, {"", std::nullopt}, {"90°", std::nullopt}, {"9,5", std::nullopt},
        {"--1", std::nullopt}, {"+-1", std::nullopt}, {"abc", std::nullopt}, {"1e999", std::nullopt},
        // The largest double written with 15 digits overflows only by that rounding.
        {"1.79769313486232e+308", largest}, {"-1.79769313486232e308", -largest}, {"179769313486232e294", largest},
        {"0.0179769313486232000e310", largest}, {"1.79769313486233e+308", std::nullopt}, {"1.797693134862321e308", std::nullopt},
        {"1.8e308", std::nullopt}, {"0x1p1024", std::nullopt},
    };
    for (const Number& n : numbers) EXPECT_EQ(readNumber(n.text), n.value) << "'" << n.text << "'";
    // NaN equals nothing, itself included, so it cannot be a row of the table above.
    EXPECT_TRUE(std::isnan(*readNumber("nan")));
    // The neighbour below the largest double shares its 15-digit text, 1.79769313486232e+308, so
    // it reads back as the largest and not as itself.
    for (double v : {largest, -largest, std::nextafter(largest, 0.0)})
        EXPECT_EQ(readNumber(realText(v)), v > 0 ? largest : -largest) << "written and read back: " << realText(v);

    struct Whole {
        const char* text;
        std::optional<int64_t> value;
    };
    // Both ends of the 64-bit range are read; one past the top gives no value instead of wrapping
    // or clamping.
    const Whole wholes[] = {{"12", 12}, {"-3", -3}, {"+7", 7}, {"007", 7}, {"9223372036854775807", INT64_MAX},
                            {"-9223372036854775808", INT64_MIN}, {"9223372036854775808", std::nullopt}, {"", std::nullopt},
                            {"-", std::nullopt}, {"1.0", std::nullopt}, {" 1", std::nullopt}, {"1a", std::nullopt}};
    for (const Whole& w : wholes) EXPECT_EQ(readWholeNumber(w.text), w.value) << "'" << w.text << "'";

    struct Flag {
        const char* text;
        bool value;
    };
    const Flag flags[] = {{"1", true}, {"0", false}, {"Y", true}, {"yes", true}, {"t", true}, {"TRUE", true}, {"  -007", true},
                          {"00", false}, {"no", false}, {"", false}, {"x1", false}};
    for (const Flag& f : flags) EXPECT_EQ(readFlag(f.text), f.value) << "'" << f.text << "'";

    struct ColorCase {
        Color color;
        const char* text;
    };
    // Only the all-zero colour shortens to "0"; a zero alpha beside other channels keeps eight
    // digits. 0.9f lies just under 0.9, so times 255 it is about 229.499994 and gives E5; a
    // product rounded to float would be 229.5 and give E6.
    const ColorCase colors[] = {
        {{0, 0, 0, 0}, "0"},
        {{0, 0, 0, 1}, "000000FF"},
        {{0.5f, 0, 0, 1}, "800000FF"},  // 127.5 rounds away from zero
        {{1, 1, 1, 0.9f}, "FFFFFFE5"},
        {{56.f / 255, 2.f / 255, 218.f / 255, 1}, "3802DAFF"},
        {{0, 2.f / 3, 2.f / 3, 1}, "00AAAAFF"},
        {{0, 2.f / 3, 2.f / 3, 0}, "00AAAA00"},
        {{49.f / 255, 2.f / 255, 23.f / 255, 1}, "310217FF"},
        {{0.1f, 0.3f, 0.8f, 0}, "1A4DCC00"},
    };
    for (const ColorCase& c : colors) {
        EXPECT_EQ(colorText(c.color), c.text) << c.text;
        // Texts are compared, not colours: 0.5 is written as 80, which is 128, and 128/255 is no
        // longer 0.5.
        EXPECT_EQ(colorText(colorFromText(colorText(c.color))), c.text) << "round trip of " << c.text;
    }
    struct Read {
        const char* text;
        const char* as;
    };
    // Colours are read leniently, unlike numbers: leading blanks, a 0x prefix, lower case and
    // trailing text are accepted, and no digits at all means "0".
    const Read reads[] = {{"0", "0"}, {"", "0"}, {"zz", "0"}, {"0x0", "0"}, {"FF0000FF", "FF0000FF"}, {"ff0000ff", "FF0000FF"},
                          {"  0xFF0000FF", "FF0000FF"}, {"1FFFFFFFFF", "FFFFFFFF"}, {"FF0000FF,junk", "FF0000FF"}};
    for (const Read& r : reads) EXPECT_EQ(colorText(colorFromText(r.text)), r.as) << "'" << r.text << "'";

    EXPECT_EQ(svgHexString({0.2196f, 0.0078f, 0.8549f, 1}), "3802DA");
    EXPECT_EQ(svgOpacity({0, 0, 0, 1}), "1");
    EXPECT_EQ(svgOpacity({0, 0, 0, 0.9f}), "0.9");
    EXPECT_EQ(svgOpacity({0, 0, 0, 1.f / 3}), "0.3333");
    EXPECT_EQ(svgOpacity({0, 0, 0, 0}), "0");
}

TEST(TextValues, Primitives) { checkPrimitives(); }

// Under a locale with decimal commas every number is written and read the same.
TEST(TextValues, PrimitivesUnderADecimalCommaLocale) {
    const char* chosen = nullptr;
    // Systems spell locale names differently. A failed setlocale returns null and changes nothing,
    // so a skip below leaves nothing to undo.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"})
        if (std::setlocale(LC_ALL, name)) {
            chosen = name;
            break;
        }
    if (!chosen) GTEST_SKIP() << "no locale with decimal commas on this machine";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    ASSERT_STREQ(probe, "0,5") << "the locale does use a decimal comma";
    // setlocale alone does not reach C++ streams, which take the global std::locale when they are
    // made.
    std::locale::global(std::locale(chosen));
    checkPrimitives();
    // The locale belongs to the whole process, so both settings go back before another test runs.
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace tavrik
