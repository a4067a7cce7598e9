/*
 * Number conversions built on numbers::read_number. Text and doubles both pass checks that turn
 * empty, unreadable, NaN or infinite input into the caller's default, and integers are cut toward
 * zero with a range check. The formatting helpers hand off to numbers::shortest_decimal,
 * format_grouped and format_fixed.
 */
#include "utils/number_helpers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "utils/number_text.h"

namespace quorvex::utils::helpers {
namespace {

std::optional<long long> cut_toward_zero(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double whole = std::trunc(value);
    // 2^63 is exactly representable; every double below it (and at or above -2^63) fits.
    constexpr double limit = 9223372036854775808.0;
    // The check must come before the cast, since casting an out-of-range double to long long is
    // undefined. -2^63 itself passes, while 9.3e18 gives nullopt.
    if (whole >= limit || whole < -limit) return std::nullopt;
    return static_cast<long long>(whole);
}

}  // namespace

double safe_float(std::string_view value, double default_value) {
    // The empty text returns here without calling read_number.
    if (value.empty()) return default_value;
    return numbers::read_number(value).value_or(default_value);
}

double safe_float(double value, double default_value) { return std::isfinite(value) ? value : default_value; }

long long safe_int(std::string_view value, long long default_value) {
    if (value.empty()) return default_value;
    const auto number = numbers::read_number(value);
    if (!number) return default_value;
    // "12.9" reads as 12.9 and becomes 12. "1e30" reads, but does not fit, so it gives the
    // default.
    return cut_toward_zero(*number).value_or(default_value);
}

long long safe_int(double value, long long default_value) { return cut_toward_zero(value).value_or(default_value); }

std::string safe_str(const json::Value& value, std::string_view default_value) {
    switch (value.type()) {
        case json::Value::value_t::null:
            return std::string(default_value);
        case json::Value::value_t::string:
            return value.get<std::string>();
        case json::Value::value_t::boolean:
            // Python's spelling, unlike JSON's true and false.
            return value.get<bool>() ? "True" : "False";
        case json::Value::value_t::number_integer:
            return std::to_string(value.get<long long>());
        case json::Value::value_t::number_unsigned:
            return std::to_string(value.get<unsigned long long>());
        case json::Value::value_t::number_float: {
            const double number = value.get<double>();
            // Non-finite values are handled before python_repr and spelled as Python's str()
            // spells them.
            if (std::isnan(number)) return "nan";
            if (std::isinf(number)) return number > 0 ? "inf" : "-inf";
            return numbers::python_repr(number);
        }
        default:
            try {
                // Arrays, objects and binary values go through dumps. If dumps throws (a binary
                // value, or text that is not UTF-8), the default is returned.
                return json::dumps(value);
            } catch (const std::exception&) {
                return std::string(default_value);
            }
    }
}

double parse_rate_string(std::string_view rate) {
    if (rate.empty()) return 0.0;
    std::string cleaned;
    for (const char c : rate) {
        // Only '%' and ' ' are removed, so "18 %" becomes "18".
        if (c != '%' && c != ' ') cleaned.push_back(c);
    }
    return numbers::read_number(cleaned).value_or(0.0);
}

double parse_rate_string(double rate) { return std::isfinite(rate) ? rate : 0.0; }

std::string format_rate_string(double rate, bool include_symbol) {
    // Non-finite rates are written as zero.
    if (!std::isfinite(rate)) return include_symbol ? "0%" : "0";
    return numbers::shortest_decimal(rate) + (include_symbol ? "%" : "");
}

std::string format_rate_string(std::string_view rate, bool include_symbol) {
    const auto number = numbers::read_number(rate);
    // Readable text is formatted exactly as the double it spells.
    if (!number) return include_symbol ? "0%" : "0";
    return format_rate_string(*number, include_symbol);
}

std::string format_currency(double amount, std::string_view currency, bool include_symbol) {
    const std::string digits = numbers::format_grouped(amount, 2);
    if (!include_symbol) return digits;
    // The currency and the digits are separated by one space: "PKR 1,234.50".
    return std::string(currency) + " " + digits;
}

std::string format_number(double value, int decimals, bool thousands_separator) {
    return thousands_separator ? numbers::format_grouped(value, decimals) : numbers::format_fixed(value, decimals);
}

// max is applied last, so min_val wins when it exceeds max_val: clamp(5, 10, 0) gives 10.
double clamp(double value, double min_val, double max_val) { return std::max(min_val, std::min(value, max_val)); }

}  // namespace quorvex::utils::helpers
