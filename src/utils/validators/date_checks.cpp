/*
 * Implements the date, date-range and tax-period checks. Each decodes the UTF-8 input to code
 * points, tests for blankness, strips the white space at both ends and hands the text to
 * parse_date, then compares the parsed year or day with fixed bounds. validate_date_not_future
 * runs validate_date first, then parses again and reads the local clock. validate_date_range
 * applies no year bounds. Tax periods are not parsed as dates: they are cleaned of "-" and "/" and
 * read digit by digit, so decimal digits of any script count.
 */
#include "utils/validators/date_checks.h"

#include <cstdio>

#include "utils/validators/date_parser.h"
#include "utils/validators/field_text.h"
#include "utils/validators/local_clock.h"
#include "utils/validators/unicode_chars.h"

namespace quorvex::validators {
namespace {

// Only the text is stripped, so " 2024-01-05 " reads; the format is decoded as given.
std::optional<detail::DateTime> parse_stripped(std::string_view text, std::string_view format) {
    const std::u32string value = detail::decode_utf8(text);
    return detail::parse_date(detail::strip(value), detail::decode_utf8(format));
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    // Searching resumes after the inserted text, so a replacement that itself contains `from` is
    // not matched again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The format as a user reads it: "%d/%m/%Y" -> "DD/MM/YYYY"; other directives stay as they are.
std::string readable_format(std::string_view format) {
    std::string text(format);
    replace_all(text, "%Y", "YYYY");
    replace_all(text, "%m", "MM");
    replace_all(text, "%d", "DD");
    return text;
}

// The decimal value of a run of decimal digits of any script; nothing when a character has none.
std::optional<int> decimal_number(std::u32string_view digits) {
    // Example: U"2024" builds 2, 20, 202, 2024; callers pass at most four digits, so the int
    // cannot overflow.
    int value = 0;
    for (char32_t c : digits) {
        const int d = detail::decimal_value(c);
        // A character whose decimal_value is negative has no decimal value and ends the reading
        // with nothing.
        if (d < 0) return std::nullopt;
        value = value * 10 + d;
    }
    return value;
}

}  // namespace

CheckResult validate_date(std::string_view date_str, std::string_view format_str) {
    // Blankness is tested before parsing, so empty input gets "required" rather than a format
    // refusal.
    if (detail::is_blank(detail::decode_utf8(date_str))) return {false, "Date is required"};
    const auto date = parse_stripped(date_str, format_str);
    if (!date) return {false, "Invalid date format. Expected: " + readable_format(format_str)};
    if (date->year < 2000) return {false, "Year must be 2000 or later"};
    if (date->year > 2100) return {false, "Year seems invalid (too far in future)"};
    return {true, "Valid date"};
}

CheckResult validate_date_not_future(std::string_view date_str, std::string_view format_str) {
    // A refusal from validate_date, including its year bounds, is passed through unchanged.
    CheckResult first = validate_date(date_str, format_str);
    if (!first.valid) return first;
    const auto date = parse_stripped(date_str, format_str);
    // validate_date returns no parsed date, so the text is parsed again here.
    if (!date) return {false, "Invalid date"};
    const detail::DateTime now = detail::local_now();
    // Only year, month and day are kept, so the time fields of both sides fall back to 0. A date
    // that carries a time of day is then compared only by its calendar day, and today passes.
    const auto day = [](const detail::DateTime& d) { return detail::DateTime{d.year, d.month, d.day}; };
    if (day(*date) > day(now)) return {false, "Date cannot be in the future"};
    return {true, "Valid date"};
}

// There is no blank test: a blank side fails to parse and gets the range message.
CheckResult validate_date_range(std::string_view date_from, std::string_view date_to, std::string_view format_str) {
    const auto from = parse_stripped(date_from, format_str);
    const auto to = parse_stripped(date_to, format_str);
    if (!from || !to) return {false, "Invalid date format in range"};
    // Only a start strictly later than the end is refused, so equal dates pass.
    if (*from > *to) return {false, "Start date must be before or equal to end date"};
    return {true, "Valid date range"};
}

CheckResult validate_tax_period(std::string_view tax_period) {
    const std::u32string value = detail::decode_utf8(tax_period);
    if (detail::is_blank(value)) return {false, "Tax period is required"};
    // Example: " 2024-06 " and "2024/0-6" both become "202406".
    const std::u32string cleaned = detail::remove_all(detail::remove_all(detail::strip(value), U'-'), U'/');
    // consists_of_digits accepts digits in the broad sense; characters without a decimal value
    // still fail at decimal_number below.
    if (!detail::consists_of_digits(cleaned)) return {false, "Tax period must contain only digits"};
    if (cleaned.size() != static_cast<size_t>(TAX_PERIOD_LENGTH))
        return {false, "Tax period must be " + std::to_string(TAX_PERIOD_LENGTH) + " digits (YYYYMM)"};
    // The length test above guarantees six characters. Example: "202413" gives year 2024, month
    // 13, refused below.
    const auto year = decimal_number(std::u32string_view(cleaned).substr(0, 4));
    const auto month = decimal_number(std::u32string_view(cleaned).substr(4));
    if (!year || !month) return {false, "Invalid tax period format"};
    if (*year < 2000 || *year > 2100) return {false, "Invalid year in tax period"};
    if (*month < 1 || *month > 12) return {false, "Invalid month in tax period (must be 01-12)"};
    return {true, "Valid tax period"};
}

std::string get_current_tax_period() {
    const detail::DateTime now = detail::local_now();
    char text[16];
    // Example: year 2026, month 3 gives "202603".
    std::snprintf(text, sizeof text, "%04d%02d", now.year, now.month);
    return text;
}

}  // namespace quorvex::validators
