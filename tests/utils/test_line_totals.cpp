/*
 * Tests line and invoice totals. Each line value is worked out unrounded and then rounded to two
 * decimals half to even on the stored binary value, so a rounded value can differ from the sum of
 * other rounded values. Invoice totals add up lines that either carry payload values already or
 * give quantity, price, discount and rate to be computed. Non-finite inputs and a non-array item
 * list are refused.
 */
#include <cmath>
#include <limits>
#include <stdexcept>

#include <gtest/gtest.h>

#include "utils/json_text.h"
#include "utils/line_totals.h"

using namespace quorvex::utils::helpers;

// In the 0.5 × 333.33 case the unrounded values are gross 166.665, discount 16.6665, net 149.9985,
// tax 26.99973 and total 176.99823, so net rounds to 150.0 and tax to 27.0 from those, not from
// the rounded gross and discount.
TEST(LineTotals, ComputesUnroundedThenRoundsEachValue) {
    const struct {
        double qty, price, discount_pct, tax_rate;
        LineTotals expected;
    } cases[] = {
        {3, 500, 5, 17, {1500, 75, 1425, 242.25, 1667.25}},
        // The unrounded tax lies just below 0.225 and the total just above 1.475: 0.22 and 1.48, not 1.47.
        {1, 1.25, 0, 18, {1.25, 0, 1.25, 0.22, 1.48}},
        {2, 50, 100, 18, {100, 100, 0, 0, 0}},          // a full discount leaves nothing to tax
        {-2, 100, 0, 18, {-200, 0, -200, -36, -236}},   // a negative quantity gives negative totals
        {1, 0.125, 0, 0, {0.12, 0, 0.12, 0, 0.12}},     // half-way, to even
        {1, 0.375, 0, 0, {0.38, 0, 0.38, 0, 0.38}},     // half-way, to even
        {1, 2.675, 0, 0, {2.67, 0, 2.67, 0, 2.67}},     // 2.675 is stored slightly below
        {100, 200, 0, 19.5, {20000, 0, 20000, 3900, 23900}},
        {0.5, 333.33, 10, 18, {166.66, 16.67, 150.0, 27.0, 177.0}},
    };
    for (const auto& c : cases) {
        const LineTotals got = calculate_line_totals(c.qty, c.price, c.discount_pct, c.tax_rate);
        const std::string label = std::to_string(c.qty) + " x " + std::to_string(c.price);
        EXPECT_EQ(got.gross, c.expected.gross) << label;
        EXPECT_EQ(got.discount, c.expected.discount) << label;
        EXPECT_EQ(got.net, c.expected.net) << label;
        EXPECT_EQ(got.tax, c.expected.tax) << label;
        EXPECT_EQ(got.total, c.expected.total) << label;
    }
}

// Each argument position is tried with a NaN or an infinity, and each throws.
TEST(LineTotals, RefusesNumbersThatAreNotFinite) {
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    EXPECT_THROW(calculate_line_totals(nan, 1, 0, 18), std::invalid_argument);
    EXPECT_THROW(calculate_line_totals(1, inf, 0, 18), std::invalid_argument);
    EXPECT_THROW(calculate_line_totals(1, 1, -inf, 18), std::invalid_argument);
    EXPECT_THROW(calculate_line_totals(1, 1, 0, nan), std::invalid_argument);
}

TEST(LineTotals, TaxAndDiscountRoundLikeTheLine) {
    // 1.25 × 18 % is just under 0.225, giving 0.22; 0.25 × 50 % is exactly 0.125, a tie that goes
    // to the even 0.12.
    EXPECT_EQ(calculate_tax(1.25, 18), 0.22);
    EXPECT_EQ(calculate_tax(1425, 17), 242.25);
    EXPECT_EQ(calculate_discount(1500, 5), 75);
    EXPECT_EQ(calculate_discount(0.25, 50), 0.12);
}

TEST(InvoiceTotals, SumsPayloadLinesAndRawLines) {
    const auto items = quorvex::json::loads(R"([
        {"valueSalesExcludingST": 1425.0, "discount": 75, "salesTaxApplicable": "242.25", "totalValues": 1667.25},
        {"valueSalesExcludingST": "1,000", "discount": null, "salesTaxApplicable": true},
        {"quantity": "1", "price": 1.25},
        {"quantity": 2, "price": "50", "discount_pct": 10, "tax_rate": 0},
        {"quantity": 2, "price": 50, "tax_rate": null},
        {"quantity": 4},
        "not a line",
        {"price": 9}
    ])");
    // Line 2: an unreadable value counts 0 and true counts 1. Line 3 takes the 18 % default rate;
    // line 5's rate is present but null, so it counts 0.
    const InvoiceTotals totals = calculate_invoice_totals(items);
    EXPECT_EQ(totals.sub_total, 1616.25);     // 1425 + 0 + 1.25 + 90 + 100
    EXPECT_EQ(totals.total_discount, 85.0);   // 75 + 0 + 0 + 10 + 0
    EXPECT_EQ(totals.total_tax, 243.47);      // 242.25 + 1 + 0.22 + 0 + 0
    EXPECT_EQ(totals.grand_total, 1858.73);   // 1667.25 + 0 + 1.48 + 90 + 100

    // An empty list gives all zeros; an object instead of an array throws invalid_argument.
    const InvoiceTotals none = calculate_invoice_totals(quorvex::json::Value::array());
    EXPECT_EQ(none.grand_total, 0.0);
    EXPECT_THROW(calculate_invoice_totals(quorvex::json::Value::object()), std::invalid_argument);
}
