/*
 * Turns a JSON value of any kind into a double or nothing, then tests it against one rule's
 * bounds; the four exported checks differ only in the rule they pass. The result carries the
 * rule's text for the first failing step, in the order unreadable, too low, too high, and the
 * amount only on acceptance, 0.0 otherwise.
 */
#include "utils/validators/amount_checks.h"

#include <cmath>
#include <optional>

#include "utils/validators/field_text.h"
#include "utils/validators/number_reader.h"
#include "utils/validators/unicode_chars.h"

namespace quorvex::validators {
namespace {

using Json = nlohmann::ordered_json;

struct AmountRule {
    bool percent_text;  // drop every "%" of a text, then strip
    bool zero_allowed;  // lower bound: quantity must be above 0, the others at least 0
    // Inclusive upper bound; every ceiling is below 2^53, so integers near it convert to double
    // exactly.
    double ceiling;
    const char* lower_refusal;
    const char* upper_refusal;
    const char* acceptance;
    const char* unreadable;
};

std::optional<double> read_amount(const Json& value, bool percent_text) {
    switch (value.type()) {
        case Json::value_t::number_float: {
            // Not-a-number passes neither bound test; it is answered as unreadable.
            const double v = value.get<double>();
            if (std::isnan(v)) return std::nullopt;
            return v;
        }
        case Json::value_t::number_integer: return static_cast<double>(value.get<int64_t>());
        case Json::value_t::number_unsigned: return static_cast<double>(value.get<uint64_t>());
        // true reads as 1.0 and so passes every check, while false reads as 0.0 and fails only the
        // quantity.
        case Json::value_t::boolean: return value.get<bool>() ? 1.0 : 0.0;
        case Json::value_t::string: {
            std::u32string text = detail::decode_utf8(value.get_ref<const std::string&>());
            // For the rate and the discount every "%" is removed before reading, so "18%" gives
            // 18.
            if (percent_text) text = std::u32string(detail::strip(detail::remove_all(text, U'%')));
            return detail::read_decimal(text);
        }
        default: return std::nullopt;
    }
}

AmountCheckResult check(const Json& value, const AmountRule& rule) {
    const auto amount = read_amount(value, rule.percent_text);
    if (!amount) return {false, rule.unreadable, 0.0};
    // Quantity 0 is refused as too low while price 0 is accepted; a value equal to the ceiling
    // passes the test below.
    const bool too_low = rule.zero_allowed ? *amount < 0.0 : *amount <= 0.0;
    if (too_low) return {false, rule.lower_refusal, 0.0};
    if (*amount > rule.ceiling) return {false, rule.upper_refusal, 0.0};
    return {true, rule.acceptance, *amount};
}

constexpr AmountRule kQuantity{false, false, 999999999.0, "Quantity must be greater than 0", "Quantity too large",
                               "Valid quantity", "Invalid quantity value"};
constexpr AmountRule kPrice{false, true, 999999999999.0, "Price cannot be negative", "Price too large",
                            "Valid price", "Invalid price value"};
constexpr AmountRule kRate{true, true, 100.0, "Rate cannot be negative", "Rate must be between 0 and 100",
                           "Valid rate", "Invalid rate value"};
constexpr AmountRule kDiscount{true, true, 100.0, "Discount cannot be negative", "Discount cannot exceed 100%",
                               "Valid discount", "Invalid discount value"};

}  // namespace

AmountCheckResult validate_quantity(const Json& qty) { return check(qty, kQuantity); }
AmountCheckResult validate_price(const Json& price) { return check(price, kPrice); }
AmountCheckResult validate_rate(const Json& rate) { return check(rate, kRate); }
AmountCheckResult validate_discount(const Json& discount) { return check(discount, kDiscount); }

}  // namespace quorvex::validators
