/*
 * Decodes the UTF-8 input, keeps only its digits (phones also keep "+"), re-encodes them and may
 * regroup them; nothing is checked, so every input, empty included, yields a string.
 */
#include "utils/validators/identifier_format.h"

#include "utils/validators/field_text.h"
#include "utils/validators/unicode_chars.h"

namespace quorvex::validators {

std::string format_ntn(std::string_view ntn) {
    return detail::encode_utf8(detail::digits_of(detail::decode_utf8(ntn)));
}

std::string format_cnic(std::string_view cnic, bool with_dashes) {
    const std::u32string digits = detail::digits_of(detail::decode_utf8(cnic));
    // Grouping needs exactly 13 digits, split 5 + 7 + 1; a 12-digit input with dashes requested
    // comes back as bare digits.
    if (!with_dashes || digits.size() != 13) return detail::encode_utf8(digits);
    return detail::encode_utf8(digits.substr(0, 5)) + "-" + detail::encode_utf8(digits.substr(5, 7)) + "-" +
           detail::encode_utf8(digits.substr(12));
}

std::string format_hs_code(std::string_view hs_code) {
    const std::u32string digits = detail::digits_of(detail::decode_utf8(hs_code));
    // Up to four digits get no dot: "01.01" gives "0101", while "010121" gives "0101.21".
    if (digits.size() <= 4) return detail::encode_utf8(digits);
    return detail::encode_utf8(digits.substr(0, 4)) + "." + detail::encode_utf8(digits.substr(4));
}

std::string format_phone(std::string_view phone) {
    std::u32string kept;
    for (char32_t c : detail::decode_utf8(phone))
        if (detail::is_unicode_digit(c) || c == U'+') kept.push_back(c);
    return detail::encode_utf8(kept);
}

}  // namespace quorvex::validators
