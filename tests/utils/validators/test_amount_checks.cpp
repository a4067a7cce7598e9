/*
 * Tests the amount validators for quantity, price, rate and discount. Each one takes a JSON value
 * and returns a validity flag, a message and the parsed number. Every case table goes through
 * expect_cases, which compares the whole result. For refusals it also requires that the value
 * carries no negative sign.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "utils/validators/amount_checks.h"
#include "utils/validators/result_printers.h"

using namespace quorvex::validators;
using Json = nlohmann::ordered_json;

namespace {

struct Case {
    Json input;
    AmountCheckResult expected;
};

// A plain function pointer is taken, so each validator must have exactly this signature.
void expect_cases(AmountCheckResult (*check)(const Json&), std::initializer_list<Case> cases) {
    for (const auto& c : cases) {
        const AmountCheckResult r = check(c.input);
        EXPECT_EQ(r, c.expected) << c.input.dump();
        if (!r.valid) {
            // EXPECT_EQ alone can't catch a -0.0 here, because -0.0 compares equal to 0.0.
            EXPECT_FALSE(std::signbit(r.value)) << c.input.dump();
        }
    }
}

// Each refused quantity reports 0.0 as its value.
const AmountCheckResult kQtyZero{false, "Quantity must be greater than 0", 0.0};
const AmountCheckResult kQtyLarge{false, "Quantity too large", 0.0};
const AmountCheckResult kQtyBad{false, "Invalid quantity value", 0.0};

AmountCheckResult qty(double v) { return {true, "Valid quantity", v}; }

}  // namespace

TEST(ValidateQuantity, BoundsAndKinds) {
    // Zero and negatives share one message. The upper bound admits 999999999 but not 999999999.5,
    // and booleans count as 1 and 0. Null, arrays, objects and NaN can't be read. Positive
    // infinity is too large, and negative infinity is not above zero.
    expect_cases(validate_quantity, {
        {0, kQtyZero},
        {0.0, kQtyZero},
        {-5, kQtyZero},
        {1, qty(1.0)},
        {0.001, qty(0.001)},
        {999999999, qty(999999999.0)},
        {999999999.5, kQtyLarge},
        {1000000000, kQtyLarge},
        {std::numeric_limits<uint64_t>::max(), kQtyLarge},
        {true, qty(1.0)},
        {false, kQtyZero},
        {nullptr, kQtyBad},
        {Json::array({1}), kQtyBad},
        {Json::object({{"qty", 1}}), kQtyBad},
        {std::numeric_limits<double>::quiet_NaN(), kQtyBad},
        {std::numeric_limits<double>::infinity(), kQtyLarge},
        {-std::numeric_limits<double>::infinity(), kQtyZero},
    });
}

TEST(ValidateQuantity, ReadsTextAsADecimalNumber) {
    // Text may have Unicode white space at the ends, an exponent, a sign, a missing integer or
    // fraction part, and single underscores between digits. Decimal digits from other scripts are
    // read by value. Underflow gives zero and overflow gives infinity; both are then judged by the
    // ordinary bounds rather than treated as unreadable.
    expect_cases(validate_quantity, {
        {" 12.5 ", qty(12.5)},
        {"\u00A012.5\u3000", qty(12.5)},
        {"1e3", qty(1000.0)},
        {"2.5E-1", qty(0.25)},
        {"+7", qty(7.0)},
        {".5", qty(0.5)},
        {"5.", qty(5.0)},
        {"007", qty(7.0)},
        {"1_000", qty(1000.0)},
        {"1_000.000_5", qty(1000.0005)},
        {"1e1_0", kQtyLarge},
        {"\u0661\u0662", qty(12.0)},                  // Arabic-Indic digits count as their values
        {"\u06F1\u06F2.\u06F5", qty(12.5)},
        {"999999999", qty(999999999.0)},
        {"999999999.0000001", kQtyLarge},
        {"-0", kQtyZero},
        {"0.0", kQtyZero},
        {"1e-999", kQtyZero},                         // too small for a double: zero
        {"1e999", kQtyLarge},                         // too large: infinity, refused by the bound
        {"-1e999", kQtyZero},
        {std::string(400, '9'), kQtyLarge},
        {"", kQtyBad},
        {"   ", kQtyBad},
        {"1 000", kQtyBad},
        {"1\u00A0000", kQtyBad},
        {"5%", kQtyBad},
        {"1,000", kQtyBad},
        {"1__000", kQtyBad},
        {"_1", kQtyBad},
        {"1_", kQtyBad},
        {"1_.5", kQtyBad},
        {".", kQtyBad},
        {"e3", kQtyBad},
        {"1e", kQtyBad},
        {"1e+", kQtyBad},
        {"--1", kQtyBad},
        {"0x10", kQtyBad},
        {"\u00B2", kQtyBad},                          // a superscript has no decimal value
        {"12abc", kQtyBad},
        {"nan", kQtyBad},                             // the words are refused as unreadable
        {"-NaN", kQtyBad},
        {"inf", kQtyBad},
        {"-inf", kQtyBad},
        {"Infinity", kQtyBad},
    });
}

TEST(ValidatePrice, ZeroToTwelveNines) {
    // Unlike quantity, price admits zero, and its bound is 999999999999. "18%" is refused, because
    // only rate and discount drop percent signs.
    const AmountCheckResult negative{false, "Price cannot be negative", 0.0};
    const AmountCheckResult large{false, "Price too large", 0.0};
    const AmountCheckResult bad{false, "Invalid price value", 0.0};
    expect_cases(validate_price, {
        {0, {true, "Valid price", 0.0}},
        {"1500.75", {true, "Valid price", 1500.75}},
        {999999999999, {true, "Valid price", 999999999999.0}},
        {"999999999999", {true, "Valid price", 999999999999.0}},
        {1000000000000, large},
        {"1e999", large},
        {-0.01, negative},
        {"-1e999", negative},
        {"18%", bad},
        {"", bad},
        {nullptr, bad},
    });
}

TEST(ValidateRate, PercentSignsDroppedAnywhere) {
    // Every percent sign is removed before reading, wherever it stands, even between digits. What
    // is left must still be one number, so "18 5%" and a lone "%" are refused. Values above 100
    // are out of range, and negatives have their own message.
    const AmountCheckResult negative{false, "Rate cannot be negative", 0.0};
    const AmountCheckResult range{false, "Rate must be between 0 and 100", 0.0};
    const AmountCheckResult bad{false, "Invalid rate value", 0.0};
    auto rate = [](double v) { return AmountCheckResult{true, "Valid rate", v}; };
    expect_cases(validate_rate, {
        {"18%", rate(18.0)},
        {"%18", rate(18.0)},
        {"18 %", rate(18.0)},
        {" % 18 % ", rate(18.0)},
        {"1%8", rate(18.0)},
        {"100%", rate(100.0)},
        {0, rate(0.0)},
        {"0%", rate(0.0)},
        {17.5, rate(17.5)},
        {100.01, range},
        {"1e999%", range},
        {"-5%", negative},
        {-1000, negative},
        {"-1e999", negative},
        {"%", bad},
        {"", bad},
        {"18 5%", bad},
        {"inf%", bad},
        {Json::array(), bad},
    });
}

TEST(ValidateDiscount, ZeroToHundredPercent) {
    // Percent signs are handled as for rate, with separate messages for values above 100 and below
    // 0.
    const AmountCheckResult bad{false, "Invalid discount value", 0.0};
    expect_cases(validate_discount, {
        {"100%", {true, "Valid discount", 100.0}},
        {"12.5%", {true, "Valid discount", 12.5}},
        {0, {true, "Valid discount", 0.0}},
        {101, {false, "Discount cannot exceed 100%", 0.0}},
        {"100.5%", {false, "Discount cannot exceed 100%", 0.0}},
        {"1e999", {false, "Discount cannot exceed 100%", 0.0}},
        {-1, {false, "Discount cannot be negative", 0.0}},
        {"-1e999", {false, "Discount cannot be negative", 0.0}},
        {"%%", bad},
        {"ten", bad},
        {Json::object(), bad},
    });
}
