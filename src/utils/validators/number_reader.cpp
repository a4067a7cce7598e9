#include "utils/validators/number_reader.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

#include "utils/validators/field_text.h"
#include "utils/validators/unicode_chars.h"

namespace quorvex::validators::detail {
namespace {

// Appends a run of digits with single underscores between digits, the underscores left out. False
// when the run is empty or an underscore stands anywhere else.
bool take_digits(std::string_view s, size_t& i, std::string& out) {
    const size_t start = out.size();
    while (i < s.size()) {
        if (s[i] >= '0' && s[i] <= '9') {
            out.push_back(s[i++]);
        } else if (s[i] == '_' && out.size() > start && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '9') {
            ++i;
        } else {
            break;
        }
    }
    return out.size() > start;
}

// The power of ten of the leading significant digit, for telling overflow from underflow.
int64_t decimal_magnitude(std::string_view whole, std::string_view fraction, int64_t exponent) {
    for (size_t k = 0; k < whole.size(); ++k)
        if (whole[k] != '0') return static_cast<int64_t>(whole.size() - k - 1) + exponent;
    for (size_t k = 0; k < fraction.size(); ++k)
        if (fraction[k] != '0') return exponent - static_cast<int64_t>(k + 1);
    return 0;
}

}  // namespace

std::optional<double> read_decimal(std::u32string_view text) {
    // Decimal digits of other scripts become ASCII digits; any other character outside ASCII (white
    // space inside the number included) makes the text unreadable.
    std::string s;
    for (char32_t c : strip(text)) {
        if (c < 0x80) {
            s.push_back(static_cast<char>(c));
        } else if (const int d = decimal_value(c); d >= 0) {
            s.push_back(static_cast<char>('0' + d));
        } else {
            return std::nullopt;
        }
    }

    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::string whole, fraction, exponent;
    const bool has_whole = take_digits(s, i, whole);
    bool has_fraction = false;
    if (i < s.size() && s[i] == '.') {
        ++i;
        has_fraction = take_digits(s, i, fraction);
    }
    if (!has_whole && !has_fraction) return std::nullopt;
    bool exponent_negative = false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) exponent_negative = s[i++] == '-';
        if (!take_digits(s, i, exponent)) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;

    std::string literal = whole.empty() ? "0" : whole;
    if (!fraction.empty()) literal += "." + fraction;
    if (!exponent.empty()) literal += (exponent_negative ? "e-" : "e") + exponent;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(literal.data(), literal.data() + literal.size(), value);
    if (ec == std::errc::result_out_of_range) {
        int64_t e = 0;
        for (char d : exponent) e = e < 1'000'000'000 ? e * 10 + (d - '0') : e;
        if (exponent_negative) e = -e;
        value = decimal_magnitude(whole, fraction, e) >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (ec != std::errc() || end != literal.data() + literal.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

}  // namespace quorvex::validators::detail
