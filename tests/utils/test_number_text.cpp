/*
 * Tests the low-level number text routines. read_number parses a strict decimal literal or returns
 * an empty optional. round_to rounds by the exact stored binary value with ties to even.
 * format_fixed and format_grouped print a fixed number of places, without or with thousands
 * separators. python_repr and shortest_decimal give the shortest text that reads back to the same
 * double, in two styles.
 */
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "utils/number_text.h"

using quorvex::numbers::format_fixed;
using quorvex::numbers::format_grouped;
using quorvex::numbers::python_repr;
using quorvex::numbers::read_number;
using quorvex::numbers::round_to;
using quorvex::numbers::shortest_decimal;

// Accepted: white space at the ends, a sign, a missing integer or fraction part, and leading
// zeros. "1e-400" underflows to zero and is still accepted, unlike overflow.
TEST(ReadNumber, AcceptsDecimalLiterals) {
    const struct { const char* text; double value; } cases[] = {
        {"0", 0.0}, {"42", 42.0}, {"  1234.50 ", 1234.5}, {"\t-3.25\n", -3.25}, {"+7", 7.0},
        {".5", 0.5}, {"5.", 5.0}, {"1e3", 1000.0}, {"2.5E-2", 0.025}, {"-1e+2", -100.0},
        {"1e-400", 0.0}, {"007", 7.0},
    };
    for (const auto& c : cases) {
        const auto value = read_number(c.text);
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*value, c.value) << c.text;
    }
}

TEST(ReadNumber, RefusesEverythingElse) {
    // Refused: hex, a bare exponent or point, grouping characters, inner blanks, trailing letters,
    // non-ASCII digits, the non-finite words, and values that overflow to infinity.
    for (const char* text : {"", "   ", "1,234.50", "18%", "abc", "nan", "NaN", "inf", "-Infinity", "1e400",
                             "0x10", "1e", "e5", ".", "-", "1.2.3", "1 2", "١٢", "1_000", "12abc"}) {
        EXPECT_FALSE(read_number(text).has_value()) << text;
    }
}

TEST(RoundTo, FollowsTheExactBinaryValueAndHalvesToEven) {
    // 1.005 is stored slightly below 1.005, so it becomes 1.0, while 1.475000000000001 lies above
    // the tie and goes to 1.48. Exact ties such as 0.125, 0.375, 2.5 and 3.5 go to the even
    // neighbour. 1e17 shows that large values pass through unchanged.
    const struct { double value; int digits; double expected; } cases[] = {
        {2.675, 2, 2.67}, {0.125, 2, 0.12}, {0.375, 2, 0.38}, {1.005, 2, 1.0}, {1.475000000000001, 2, 1.48},
        {242.25, 2, 242.25}, {-0.125, 2, -0.12}, {2.5, 0, 2.0}, {3.5, 0, 4.0}, {1e17, 2, 1e17},
    };
    for (const auto& c : cases) EXPECT_EQ(round_to(c.value, c.digits), c.expected) << c.value;
    // A negative value that rounds to zero keeps its sign and gives -0.0.
    EXPECT_TRUE(std::signbit(round_to(-0.001, 2)));
}

TEST(FormatNumbers, FixedAndGrouped) {
    EXPECT_EQ(format_fixed(1234.5, 2), "1234.50");
    EXPECT_EQ(format_fixed(0.125, 2), "0.12");
    EXPECT_EQ(format_fixed(2.675, 2), "2.67");
    EXPECT_EQ(format_grouped(1234567.891, 2), "1,234,567.89");
    EXPECT_EQ(format_grouped(-1234.5, 2), "-1,234.50");
    // Rounding happens before grouping, so the carry from 999.999 produces "1,000.00".
    EXPECT_EQ(format_grouped(999.999, 2), "1,000.00");
    EXPECT_EQ(format_grouped(12, 0), "12");
    EXPECT_EQ(format_grouped(0, 2), "0.00");
}

TEST(PythonRepr, MatchesPythonsShortestForm) {
    // Scientific form takes over below 1e-4 and from 1e16 upward, with a signed exponent of at
    // least two digits. Fixed form keeps a fraction, even if it is only ".0". Negative zero keeps
    // its sign.
    const struct { double value; const char* text; } cases[] = {
        {0.1, "0.1"}, {100000.0, "100000.0"}, {1e16, "1e+16"}, {1e15, "1000000000000000.0"},
        {1e-05, "1e-05"}, {0.0001, "0.0001"}, {-0.0, "-0.0"}, {0.0, "0.0"}, {1.5e300, "1.5e+300"},
        {123.456, "123.456"}, {-2.5, "-2.5"}, {1.0 / 3.0, "0.3333333333333333"}, {5e-324, "5e-324"},
        {1234567890123456789.0, "1.2345678901234568e+18"}, {0.30000000000000004, "0.30000000000000004"},
    };
    for (const auto& c : cases) EXPECT_EQ(python_repr(c.value), c.text);
    // NaN and infinity have no shortest form and throw.
    EXPECT_THROW(python_repr(std::numeric_limits<double>::quiet_NaN()), std::domain_error);
    EXPECT_THROW(python_repr(std::numeric_limits<double>::infinity()), std::domain_error);
}

TEST(ShortestDecimal, WholeValuesLoseTheirFraction) {
    EXPECT_EQ(shortest_decimal(18.0), "18");
    EXPECT_EQ(shortest_decimal(19.5), "19.5");
    // Unlike python_repr, negative zero loses its sign here. 1e20 is written out in full rather
    // than in exponent form.
    EXPECT_EQ(shortest_decimal(-0.0), "0");
    EXPECT_EQ(shortest_decimal(1e20), "100000000000000000000");
}
