#pragma once
// The money of one invoice line and of a whole invoice, in double precision as the authority's API
// takes it, rounded as Python's round(x, 2) rounds: by the exact binary value, halves to even
// (0.125 gives 0.12, 2.675 gives 2.67). Stateless and thread-safe.

#include "quorvex_common_export.h"
#include "utils/json_text.h"

namespace quorvex::utils::helpers {

// One line: net is the value excluding sales tax (valueSalesExcludingST), tax the sales tax
// (salesTaxApplicable), total the line total (totalValues).
struct LineTotals {
    double gross;
    double discount;
    double net;
    double tax;
    double total;
};

// gross = qty × price; discount = gross × discount_pct / 100; net = gross − discount;
// tax = net × tax_rate / 100; total = net + tax; each rounded to two decimals only at the end, so
// the total is not the sum of the rounded net and tax. Percentages as numbers (18 means 18 %).
// Throws std::invalid_argument when an argument is NaN or infinite.
QUORVEX_COMMON_EXPORT LineTotals calculate_line_totals(double qty, double price, double discount_pct, double tax_rate);

// amount × rate / 100 and amount × discount_pct / 100, rounded to two decimals.
QUORVEX_COMMON_EXPORT double calculate_tax(double amount, double rate);
QUORVEX_COMMON_EXPORT double calculate_discount(double amount, double discount_pct);

struct InvoiceTotals {
    double sub_total;
    double total_discount;
    double total_tax;
    double grand_total;
};

// Sums over a JSON array of lines, each sum rounded to two decimals at the end. A line with the key
// valueSalesExcludingST adds its valueSalesExcludingST, discount, salesTaxApplicable and totalValues;
// else a line with both quantity and price adds calculate_line_totals(quantity, price, discount_pct
// (0 when absent), tax_rate (18 when absent)); any other line adds nothing. Values are read as
// safe_float reads them (text or number; unreadable gives 0). Throws std::invalid_argument when
// `items` is not an array.
QUORVEX_COMMON_EXPORT InvoiceTotals calculate_invoice_totals(const json::Value& items);

}  // namespace quorvex::utils::helpers
