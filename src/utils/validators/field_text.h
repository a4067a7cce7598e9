#pragma once
// The terms every field check is written in: blank, strip, remove a character, consists of digits.
// Texts are handled as code points so that lengths count characters, not bytes. Internal.

#include <string>
#include <string_view>

namespace quorvex::validators::detail {

// Empty, or white space only (see is_unicode_space).
bool is_blank(std::u32string_view text);

// Without the white space at both ends.
std::u32string_view strip(std::u32string_view text);

// Every occurrence of `c` removed, wherever it stands.
std::u32string remove_all(std::u32string_view text, char32_t c);

// Not empty, and every character a digit in the broad sense (is_unicode_digit).
bool consists_of_digits(std::u32string_view text);

// Every digit (broad sense) of the text, in its order.
std::u32string digits_of(std::u32string_view text);

}  // namespace quorvex::validators::detail
