/*
 * Cleans and parses text fields. strip_text trims white space: Unicode white space when the text
 * decodes as UTF-8, otherwise only ASCII space. read_price hands comma-free text straight to
 * numbers::read_number. Otherwise it checks the comma grouping of the whole part, drops the
 * commas, and parses what remains.
 */
#include "core/database/barcode_fields.h"

#include "utils/number_text.h"
#include "utils/unicode_text.h"

namespace quorvex::database::internal {
namespace {

bool is_ascii_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The whole part "1,234,567" without its commas; nothing when a group is not three digits.
std::optional<std::string> ungrouped(std::string_view whole) {
    std::string digits;
    std::size_t group = 0;
    bool first_group = true;
    for (const char c : whole) {
        if (c == ',') {
            // A comma closes a group, so an empty group fails (",12", "1,,2"), the first group may
            // hold one to three digits, and every later group exactly three.
            if (group == 0 || (first_group && group > 3) || (!first_group && group != 3)) return std::nullopt;
            first_group = false;
            group = 0;
            continue;
        }
        digits += c;
        ++group;
    }
    // The last group gets the same rule, so "1,20" fails on its closing two digits while "1,234"
    // yields "1234".
    if (group == 0 || (first_group ? group > 3 : group != 3)) return std::nullopt;
    return digits;
}

}  // namespace

std::string strip_text(std::string_view text) {
    // Text that is not valid UTF-8 is trimmed only of space and the controls tab through carriage
    // return.
    if (const auto decoded = unicode::decode_utf8(text)) return unicode::encode_utf8(unicode::strip_space(*decoded));
    while (!text.empty() && is_ascii_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_ascii_space(text.back())) text.remove_suffix(1);
    return std::string(text);
}

std::optional<double> read_price(std::string_view text) {
    if (text.find(',') == std::string_view::npos) return numbers::read_number(text);
    while (!text.empty() && is_ascii_space(text.front())) text.remove_prefix(1);
    std::size_t start = 0;
    if (start < text.size() && (text[start] == '+' || text[start] == '-')) ++start;
    std::size_t end = start;
    while (end < text.size() && (is_digit(text[end]) || text[end] == ',')) ++end;
    // The scan stops at the first character that is neither digit nor comma, such as the "." in
    // "12,345.50"; any comma past that point rejects the text.
    if (text.substr(end).find(',') != std::string_view::npos) return std::nullopt;  // a comma in the fraction
    const auto whole = ungrouped(text.substr(start, end - start));
    if (!whole) return std::nullopt;
    // Sign, ungrouped digits and the untouched rest are joined, so "-1,200.5" becomes "-1200.5".
    std::string plain(text.substr(0, start));
    plain += *whole;
    plain += text.substr(end);
    return numbers::read_number(plain);
}

}  // namespace quorvex::database::internal
