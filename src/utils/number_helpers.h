#pragma once
// Forgiving conversions of typed values to numbers, and money, number and rate texts.
//
// Text is read with quorvex::numbers::read_number: surrounding blanks and an exponent are allowed;
// a thousands separator, "%", "nan" and "inf" make a text unreadable. A number that is NaN or
// infinite is refused like unreadable text, so it never reaches totals or a payload.
// "Nothing" is std::nullopt (or an empty std::optional<std::string>). All functions are stateless
// and thread-safe.

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

#include "quorvex_common_export.h"
#include "utils/json_text.h"

namespace quorvex::utils::helpers {

template <class T>
concept OptionalText = std::same_as<T, std::optional<std::string>>;

// The default for nothing, the empty text or unreadable text; else the number the text spells.
// Never throws.
QUORVEX_COMMON_EXPORT double safe_float(std::string_view value, double default_value = 0.0);
// A finite number unchanged (true and false give 1 and 0); the default for NaN and infinities.
QUORVEX_COMMON_EXPORT double safe_float(double value, double default_value = 0.0);
inline double safe_float(std::nullopt_t, double default_value = 0.0) { return default_value; }
template <OptionalText T>
double safe_float(const T& value, double default_value = 0.0) {
    return value ? safe_float(std::string_view(*value), default_value) : default_value;
}

// As safe_float, then cut toward zero (12.9 gives 12, -12.9 gives -12); the default as well when
// the number does not fit a long long.
QUORVEX_COMMON_EXPORT long long safe_int(std::string_view value, long long default_value = 0);
QUORVEX_COMMON_EXPORT long long safe_int(double value, long long default_value = 0);
inline long long safe_int(std::nullopt_t, long long default_value = 0) { return default_value; }
template <OptionalText T>
long long safe_int(const T& value, long long default_value = 0) {
    return value ? safe_int(std::string_view(*value), default_value) : default_value;
}

// The default for null; else the value's text form as Python's str() gives it for text, numbers
// ("18.0", "1e-05") and true/false ("True", "False"); lists and objects in JSON text form.
QUORVEX_COMMON_EXPORT std::string safe_str(const json::Value& value, std::string_view default_value = "");
template <OptionalText T>
std::string safe_str(const T& value, std::string_view default_value = "") {
    return value ? *value : std::string(default_value);
}

// 0.0 for nothing or the empty text; else the text with every "%" and every blank removed, read as a
// number; 0.0 when it cannot be read ("Rs.3", "nan").
QUORVEX_COMMON_EXPORT double parse_rate_string(std::string_view rate);
QUORVEX_COMMON_EXPORT double parse_rate_string(double rate);
inline double parse_rate_string(std::nullopt_t) { return 0.0; }
template <OptionalText T>
double parse_rate_string(const T& rate) {
    return rate ? parse_rate_string(std::string_view(*rate)) : 0.0;
}

// A whole value as its integer digits ("18%"), any other in its shortest decimal form ("19.5%");
// "%" only with include_symbol. A value that is not a finite number, or text that does not read as
// one, gives "0%" ("0" without the symbol). Never throws.
QUORVEX_COMMON_EXPORT std::string format_rate_string(double rate, bool include_symbol = true);
QUORVEX_COMMON_EXPORT std::string format_rate_string(std::string_view rate, bool include_symbol = true);
inline std::string format_rate_string(std::nullopt_t, bool include_symbol = true) { return include_symbol ? "0%" : "0"; }
template <OptionalText T>
std::string format_rate_string(const T& rate, bool include_symbol = true) {
    return rate ? format_rate_string(std::string_view(*rate), include_symbol) : format_rate_string(std::nullopt, include_symbol);
}

// "PKR 1,234.50"; a negative amount gives "PKR -1,234.50"; without the symbol "1,234.50".
// Throws std::domain_error for NaN and infinities.
QUORVEX_COMMON_EXPORT std::string format_currency(double amount, std::string_view currency = "PKR",
                                                  bool include_symbol = true);

// The value with `decimals` decimals, with or without "," between groups of three digits.
// Throws std::domain_error for NaN and infinities.
QUORVEX_COMMON_EXPORT std::string format_number(double value, int decimals = 2, bool thousands_separator = true);

// The smaller of value and max_val, raised to min_val when below it (min_val wins over max_val).
QUORVEX_COMMON_EXPORT double clamp(double value, double min_val, double max_val);

}  // namespace quorvex::utils::helpers
