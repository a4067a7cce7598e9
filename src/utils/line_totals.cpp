/*
 * Computes invoice money in doubles. calculate_line_totals works out one line from quantity, price
 * and percentages. calculate_invoice_totals sums a JSON array of lines, reading each field through
 * field and json_number. Every figure is rounded to two decimals with numbers::round_to, and only
 * after the arithmetic is done.
 */
#include "utils/line_totals.h"

#include <cmath>
#include <stdexcept>

#include "utils/number_helpers.h"
#include "utils/number_text.h"

namespace quorvex::utils::helpers {
namespace {

double money(double value) { return numbers::round_to(value, 2); }

// safe_float of any JSON value: null, lists and objects give the default.
double json_number(const json::Value& value, double default_value) {
    // Booleans count as 1 or 0, the same as safe_float's double overload.
    if (value.is_boolean()) return value.get<bool>() ? 1.0 : 0.0;
    // safe_float turns NaN and infinities into the default.
    if (value.is_number()) return safe_float(value.get<double>(), default_value);
    if (value.is_string()) return safe_float(value.get_ref<const std::string&>(), default_value);
    return default_value;
}

// The item's value under `key`, or `absent` when the item has no such key.
double field(const json::Value& item, const char* key, double absent) {
    const auto found = item.find(key);
    // A key that is present but unreadable (null, a list, text such as "abc") gives 0, not
    // `absent`.
    return found == item.end() ? absent : json_number(*found, 0.0);
}

}  // namespace

LineTotals calculate_line_totals(double qty, double price, double discount_pct, double tax_rate) {
    // Checked first so that no NaN or infinity reaches the arithmetic or the rounding.
    if (!std::isfinite(qty) || !std::isfinite(price) || !std::isfinite(discount_pct) || !std::isfinite(tax_rate)) {
        throw std::invalid_argument("calculate_line_totals: every argument must be a finite number");
    }
    const double gross = qty * price;
    const double discount = gross * (discount_pct / 100);
    const double net = gross - discount;
    const double tax = net * (tax_rate / 100);
    const double total = net + tax;
    // Only the returned figures are rounded. For qty 2, price 10.005, discount 0 and tax 18: gross
    // 20.01, tax 3.6018 becomes 3.6, and total 23.6118 becomes 23.61.
    return {money(gross), money(discount), money(net), money(tax), money(total)};
}

double calculate_tax(double amount, double rate) { return money(amount * (rate / 100)); }

double calculate_discount(double amount, double discount_pct) { return money(amount * (discount_pct / 100)); }

InvoiceTotals calculate_invoice_totals(const json::Value& items) {
    if (!items.is_array()) throw std::invalid_argument("calculate_invoice_totals: the items are not a list");
    double sub_total = 0, total_discount = 0, total_tax = 0, grand_total = 0;
    for (const json::Value& item : items) {
        // Entries that are not objects are skipped without error.
        if (!item.is_object()) continue;
        // The presence of this key decides the branch, even when quantity and price are also
        // present.
        if (item.contains("valueSalesExcludingST")) {
            sub_total += field(item, "valueSalesExcludingST", 0);
            total_discount += field(item, "discount", 0);
            total_tax += field(item, "salesTaxApplicable", 0);
            grand_total += field(item, "totalValues", 0);
        } else if (item.contains("quantity") && item.contains("price")) {
            const LineTotals line = calculate_line_totals(field(item, "quantity", 0), field(item, "price", 0),
                                                          field(item, "discount_pct", 0), field(item, "tax_rate", 18));
            sub_total += line.net;
            total_discount += line.discount;
            total_tax += line.tax;
            grand_total += line.total;
        }
    }
    // The sums are rounded once, here. Lines from the first branch add their values unrounded;
    // lines from calculate_line_totals are already rounded.
    return {money(sub_total), money(total_discount), money(total_tax), money(grand_total)};
}

}  // namespace quorvex::utils::helpers
