/*
 * Reads and writes decimal numbers with std::from_chars and std::to_chars, which ignore the C
 * locale. read_number first checks the whole trimmed text against a strict literal grammar, so
 * from_chars only ever sees digits, a point and an exponent. format_fixed is the base writer:
 * format_grouped inserts separators into its text, round_to reads its correctly rounded text back
 * as a double, and shortest_decimal uses it for whole values. python_repr rebuilds Python's float
 * layout from the shortest scientific digits.
 */
#include "utils/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace quorvex::numbers {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view trim(std::string_view text) {
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    return text;
}

// True when the text is exactly: [sign] digits [. digits] [(e|E) [sign] digits], with at least one
// digit in the mantissa.
bool is_decimal_literal(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t mantissa_digits = 0;
    while (i < s.size() && is_digit(s[i])) { ++i; ++mantissa_digits; }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && is_digit(s[i])) { ++i; ++mantissa_digits; }
    }
    // A lone "." or "+" has no mantissa digits, while "5." and ".5" each have one.
    if (mantissa_digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t exponent_digits = 0;
        while (i < s.size() && is_digit(s[i])) { ++i; ++exponent_digits; }
        if (exponent_digits == 0) return false;
    }
    return i == s.size();
}

}  // namespace

std::optional<double> read_number(std::string_view text) {
    std::string_view s = trim(text);
    if (!is_decimal_literal(s)) return std::nullopt;
    bool negative = false;
    // from_chars refuses a leading "+", so the sign is removed here and applied at the end; the
    // validated literal always has a digit after it.
    if (s.front() == '+' || s.front() == '-') {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (end != s.data() + s.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // Overflow is refused like "inf"; underflow reads as zero, as Python's float() gives.
        const bool overflow = [&] {
            const auto e = s.find_first_of("eE");
            // After a validated literal, "e" is always followed by a sign or a digit, so s[e + 1]
            // is in range; "1e400" counts as overflow and "1e-400" as underflow.
            return e != std::string_view::npos && s[e + 1] != '-';
        }();
        if (overflow) return std::nullopt;
        value = 0.0;
    } else if (ec != std::errc()) {
        return std::nullopt;
    }
    if (!std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}

std::string format_fixed(double value, int decimals) {
    if (!std::isfinite(value)) throw std::domain_error("cannot format a number that is not finite");
    // A finite double's whole part has at most 309 digits, so 400 bytes hold the sign, the point
    // and about 89 decimals; a longer result makes to_chars report an error, thrown below.
    char buffer[400];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (ec != std::errc()) throw std::domain_error("number too long to format");
    return std::string(buffer, end);
}

std::string format_grouped(double value, int decimals) {
    std::string plain = format_fixed(value, decimals);
    const bool negative = !plain.empty() && plain.front() == '-';
    const size_t digits_begin = negative ? 1 : 0;
    size_t digits_end = plain.find('.');
    if (digits_end == std::string::npos) digits_end = plain.size();
    std::string grouped;
    grouped.reserve(plain.size() + plain.size() / 3);
    if (negative) grouped.push_back('-');
    const size_t whole = digits_end - digits_begin;
    // Worked through "-1234567.50": digits_begin 1, digits_end 8, whole 7; a comma goes before i =
    // 1 and i = 4, where 6 and 3 digits remain, giving "-1,234,567" and then ".50".
    for (size_t i = 0; i < whole; ++i) {
        if (i > 0 && (whole - i) % 3 == 0) grouped.push_back(',');
        grouped.push_back(plain[digits_begin + i]);
    }
    grouped.append(plain, digits_end, std::string::npos);
    return grouped;
}

double round_to(double value, int ndigits) {
    if (!std::isfinite(value)) return value;
    if (ndigits > 300) return value;
    // Rounding comes from the correctly rounded text: 2.675 is stored as 2.67499..., so its
    // two-decimal text is "2.67", which from_chars reads back.
    const std::string text = format_fixed(value, ndigits < 0 ? 0 : ndigits);
    double rounded = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), rounded);
    // Keeps the sign of a value that rounds to zero: -0.001 to two decimals gives -0.0.
    if (rounded == 0.0) return std::copysign(0.0, value);
    return rounded;
}

std::string python_repr(double value) {
    if (!std::isfinite(value)) throw std::domain_error("NaN and infinities have no JSON form");
    if (value == 0.0) return std::signbit(value) ? "-0.0" : "0.0";
    // The shortest round-trip digits, in scientific form: [-]d[.ddd]e(+|-)XX
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    (void)ec;
    std::string_view sci(buffer, static_cast<size_t>(end - buffer));
    const bool negative = sci.front() == '-';
    if (negative) sci.remove_prefix(1);
    const size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e)) if (c != '.') digits.push_back(c);
    const int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());
    // For 1e-05 the scientific text is "1e-05": digits "1", exponent -5, decpt -4.
    const int decpt = exponent + 1;  // value = 0.digits x 10^decpt

    std::string out = negative ? "-" : "";
    // Positional form for decpt -3 to 16: 0.1 ("1e-01", decpt 0) becomes "0." plus "1"; 100000.0
    // (decpt 6) becomes "1" plus five zeros plus ".0".
    if (decpt > -4 && decpt <= 16) {
        if (decpt <= 0) {
            out += "0.";
            out.append(static_cast<size_t>(-decpt), '0');
            out += digits;
        } else if (static_cast<size_t>(decpt) >= digits.size()) {
            out += digits;
            out.append(static_cast<size_t>(decpt) - digits.size(), '0');
            out += ".0";
        } else {
            out += digits.substr(0, static_cast<size_t>(decpt));
            out += '.';
            out += digits.substr(static_cast<size_t>(decpt));
        }
        return out;
    }
    // Otherwise one digit, the rest after a point, and an exponent of at least two digits: 1e-05
    // keeps decpt -4 and shows "1e-05", 1e16 shows "1e+16".
    out += digits.substr(0, 1);
    if (digits.size() > 1) {
        out += '.';
        out += digits.substr(1);
    }
    const int shown = decpt - 1;
    char exp_text[16];
    std::snprintf(exp_text, sizeof exp_text, "e%c%02d", shown < 0 ? '-' : '+', shown < 0 ? -shown : shown);
    out += exp_text;
    return out;
}

std::string shortest_decimal(double value) {
    // Whole values are written with no fraction; fixed formatting of -0.0 gives "-0", shown as
    // "0".
    if (std::isfinite(value) && value == std::trunc(value)) {
        const std::string whole = format_fixed(value, 0);
        return whole == "-0" ? "0" : whole;
    }
    return python_repr(value);
}

}  // namespace quorvex::numbers
