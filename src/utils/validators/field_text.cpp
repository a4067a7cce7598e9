/*
 * Implements the white-space and digit primitives the field checks share on decoded code-point
 * text, built on is_unicode_space and is_unicode_digit.
 */
#include "utils/validators/field_text.h"

#include <algorithm>

#include "utils/validators/unicode_chars.h"

namespace quorvex::validators::detail {

// all_of over an empty range is true, so empty text counts as blank.
bool is_blank(std::u32string_view text) { return std::all_of(text.begin(), text.end(), is_unicode_space); }

// The result is a view into the caller's text, which must outlive it.
std::u32string_view strip(std::u32string_view text) {
    while (!text.empty() && is_unicode_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_unicode_space(text.back())) text.remove_suffix(1);
    return text;
}

std::u32string remove_all(std::u32string_view text, char32_t c) {
    std::u32string out;
    out.reserve(text.size());
    for (char32_t x : text)
        if (x != c) out.push_back(x);
    return out;
}

bool consists_of_digits(std::u32string_view text) {
    // Empty text is refused explicitly, since all_of alone would accept it.
    return !text.empty() && std::all_of(text.begin(), text.end(), is_unicode_digit);
}

std::u32string digits_of(std::u32string_view text) {
    std::u32string out;
    for (char32_t c : text)
        if (is_unicode_digit(c)) out.push_back(c);
    return out;
}

}  // namespace quorvex::validators::detail
