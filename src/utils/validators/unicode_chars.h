#pragma once
// Character properties that the field checks rely on. The build has no ICU, so the few properties we
// need are compact tables of Unicode 15.0 here. Internal to the validators library.

#include <string>
#include <string_view>

namespace quorvex::validators::detail {

// UTF-8 to code points. A byte that does not start a well-formed sequence becomes U+FFFD, so every
// byte string has an answer (and such a character is never a digit or white space).
std::u32string decode_utf8(std::string_view text);
std::string encode_utf8(std::u32string_view text);

// White space: the characters Python's str.isspace() accepts (Unicode White_Space, bidi classes
// WS/B/S), e.g. tab, line breaks, U+001C..U+001F, no-break space, the U+2000 spaces, ideographic space.
bool is_unicode_space(char32_t c);

// A digit in the broad sense: numeric type Decimal or Digit (str.isdigit()). Besides the decimal
// digits of every script this takes in superscript, subscript and circled digits.
bool is_unicode_digit(char32_t c);

// A decimal digit: general category Nd (str.isdecimal(), the class \d of Unicode patterns).
bool is_unicode_decimal(char32_t c);

// The value 0..9 of a decimal digit; -1 for every other character (superscripts included).
int decimal_value(char32_t c);

// "0" to "9" only.
inline bool is_ascii_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

inline bool is_ascii_letter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

}  // namespace quorvex::validators::detail
