/*
 * Checks the number helpers that turn loosely typed input (text, numbers, booleans, optionals and
 * JSON values) into doubles, integers, plain text, rate text and grouped currency text. Most
 * refusals return the caller's default; format_currency is shown throwing domain_error on NaN.
 * Each test walks a table of inputs against exact expected values and streams the input on
 * failure, so the failing row is visible. The fallback is -1 in most rows, so a refusal can't be
 * mistaken for a parsed zero.
 */
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "utils/json_text.h"
#include "utils/number_helpers.h"

using namespace quorvex::utils::helpers;

namespace {
// These are built once so the tables can pass non-finite doubles, which every helper here treats
// as unreadable.
const double NaN = std::nan("");
const double INF = std::numeric_limits<double>::infinity();
}  // namespace

TEST(SafeFloat, ReadsTextAndFallsBackToTheDefault) {
    // Text is read as a plain decimal literal after its ends are trimmed. Thousands separators,
    // percent signs and the words nan and inf are refused. "1e400" overflows a double and is also
    // refused, rather than becoming infinity.
    const struct { const char* text; double expected; } cases[] = {
        {"12.5", 12.5}, {"  12.5 ", 12.5}, {"\t-3\n", -3}, {"1e3", 1000}, {"0", 0},
        {"", -1}, {"   ", -1}, {"1,234.50", -1}, {"18%", -1}, {"abc", -1},
        {"nan", -1}, {"NaN", -1}, {"inf", -1}, {"-Infinity", -1}, {"1e400", -1},
    };
    // The text is printed in quotes so that leading and trailing blanks show in the failure
    // output.
    for (const auto& c : cases) EXPECT_EQ(safe_float(c.text, -1.0), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(safe_float("7"), 7.0);
    EXPECT_EQ(safe_float("x"), 0.0);  // the default default
}

// Booleans count as 1 and 0. Non-finite doubles and empty optionals give the default. Optional and
// std::string text goes through the same reading as a C string.
TEST(SafeFloat, TakesNumbersAndNothing) {
    EXPECT_EQ(safe_float(3.25, -1.0), 3.25);
    EXPECT_EQ(safe_float(12, -1.0), 12.0);
    EXPECT_EQ(safe_float(true, -1.0), 1.0);
    EXPECT_EQ(safe_float(false, -1.0), 0.0);
    EXPECT_EQ(safe_float(NaN, -1.0), -1.0);
    EXPECT_EQ(safe_float(INF, -1.0), -1.0);
    EXPECT_EQ(safe_float(-INF, -1.0), -1.0);
    EXPECT_EQ(safe_float(std::nullopt, -1.0), -1.0);
    EXPECT_EQ(safe_float(std::optional<std::string>(" 4.5 "), -1.0), 4.5);
    EXPECT_EQ(safe_float(std::optional<std::string>(), -1.0), -1.0);
    // This compares exactly because "2e-1" and the literal 0.2 round to the same double.
    EXPECT_EQ(safe_float(std::string("2e-1"), -1.0), 0.2);
}

// Fractions are cut toward zero, so -12.9 gives -12 and -0.5 gives 0, not -1. Text that overflows
// or is non-finite gives the default.
TEST(SafeInt, CutsTowardZero) {
    const struct { const char* text; long long expected; } cases[] = {
        {"12.9", 12}, {"-12.9", -12}, {" 42 ", 42}, {"1e3", 1000}, {"", -1}, {"nan", -1}, {"inf", -1}, {"1e30", -1}, {"x", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(safe_int(c.text, -1), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(safe_int(12.9, -1), 12);
    EXPECT_EQ(safe_int(-0.5, -1), 0);
    EXPECT_EQ(safe_int(true, -1), 1);
    EXPECT_EQ(safe_int(NaN, -1), -1);
    EXPECT_EQ(safe_int(INF, -1), -1);
    // 1e19 is above the largest long long (about 9.22e18), so it is refused rather than wrapped.
    // The lowest long long, -2^63, is exactly a double and is accepted.
    EXPECT_EQ(safe_int(1e19, -1), -1);
    EXPECT_EQ(safe_int(-9223372036854775808.0, -1), std::numeric_limits<long long>::min());
    EXPECT_EQ(safe_int(std::nullopt, -1), -1);
    // The default is left out here; it is never reached, because "7.9" reads as 7.
    EXPECT_EQ(safe_int(std::optional<std::string>("7.9")), 7);
}

// safe_str writes values as Python's str() would. Floats keep ".0" or use the short exponent form,
// and booleans are capitalized. Null gives the default, while an empty string stays empty.
TEST(SafeStr, TextFormsAsPythonWritesThem) {
    using quorvex::json::Value;
    const struct { Value value; const char* text; } cases[] = {
        {Value(nullptr), "dflt"}, {Value("abc"), "abc"}, {Value(18.0), "18.0"}, {Value(1e-05), "1e-05"},
        {Value(5), "5"}, {Value(true), "True"}, {Value(false), "False"}, {Value(""), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(safe_str(c.value, "dflt"), c.text);
    EXPECT_EQ(safe_str(std::optional<std::string>(), "dflt"), "dflt");
    EXPECT_EQ(safe_str(std::optional<std::string>("x"), "dflt"), "x");
}

// Every percent sign and every blank is stripped, even between digits, so "1 8" becomes 18.
// Anything else that can't be read, including commas, currency prefixes and the non-finite words,
// becomes 0.
TEST(RateStrings, ParseRemovesPercentAndBlanks) {
    const struct { const char* text; double expected; } cases[] = {
        {"18%", 18}, {" 19.5 % ", 19.5}, {"1 8", 18}, {"0.5%", 0.5}, {"", 0}, {"Rs.3", 0}, {"Exempt", 0},
        {"nan", 0}, {"inf%", 0}, {"1,000", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_rate_string(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(parse_rate_string(17.0), 17.0);
    EXPECT_EQ(parse_rate_string(NaN), 0.0);
    EXPECT_EQ(parse_rate_string(std::nullopt), 0.0);
    EXPECT_EQ(parse_rate_string(std::optional<std::string>("5%")), 5.0);
}

// The fraction is dropped only when the rate is whole, so 18.0 prints as "18" while 19.5 keeps its
// decimal. Negative zero and non-finite values print as 0.
TEST(RateStrings, FormatWholeAndFractionalRates) {
    const struct { double value; bool symbol; const char* text; } cases[] = {
        {19.5, true, "19.5%"}, {18.0, false, "18"}, {18.0, true, "18%"}, {0.0, true, "0%"}, {-0.0, true, "0%"},
        {1.43, false, "1.43"}, {NaN, true, "0%"}, {INF, false, "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_rate_string(c.value, c.symbol), c.text) << c.value;
    // With no second argument the percent symbol is added. Text is read as a plain number first,
    // so "18%" can't be read and gives "0%".
    EXPECT_EQ(format_rate_string("17"), "17%");
    EXPECT_EQ(format_rate_string(" 2.5 "), "2.5%");
    EXPECT_EQ(format_rate_string("abc"), "0%");
    EXPECT_EQ(format_rate_string("18%"), "0%");
    EXPECT_EQ(format_rate_string("nan", false), "0");
    EXPECT_EQ(format_rate_string(std::nullopt), "0%");
}

TEST(MoneyText, CurrencyAndNumbers) {
    const struct { double amount; const char* text; } cases[] = {
        {1234.5, "PKR 1,234.50"}, {-1234.5, "PKR -1,234.50"}, {0, "PKR 0.00"}, {0.125, "PKR 0.12"},
        {2.675, "PKR 2.67"}, {1234567.891, "PKR 1,234,567.89"}, {999.995, "PKR 1,000.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_currency(c.amount), c.text) << c.amount;
    EXPECT_EQ(format_currency(1234.5, "USD"), "USD 1,234.50");
    // A third argument of false leaves out the currency code and its space.
    EXPECT_EQ(format_currency(-5, "PKR", false), "-5.00");
    // NaN has no text form here, so it raises an exception instead of falling back.
    EXPECT_THROW(format_currency(NaN), std::domain_error);

    EXPECT_EQ(format_number(1234.567), "1,234.57");
    EXPECT_EQ(format_number(1234.567, 1), "1,234.6");
    // A third argument of false turns off the thousands separators. With zero places the point
    // goes too, and 1234.5 ties to the even 1234.
    EXPECT_EQ(format_number(1234.567, 2, false), "1234.57");
    EXPECT_EQ(format_number(1234.5, 0, false), "1234");
}

TEST(Clamp, MinimumWinsOverMaximum) {
    EXPECT_EQ(clamp(5, 0, 10), 5);
    EXPECT_EQ(clamp(-5, 0, 10), 0);
    EXPECT_EQ(clamp(15, 0, 10), 10);
    // When the bounds are given the wrong way round, the minimum wins: 5 with bounds 10 and 0
    // gives 10.
    EXPECT_EQ(clamp(5, 10, 0), 10);
}
