#pragma once
// The few Unicode character properties the helpers need, without a Unicode library: white space and
// digits as Python's str.isspace() and str.isdigit() see them.

#include <string>
#include <string_view>
#include <vector>

namespace quorvex::unicode {

// Code points of UTF-8 text; each byte of a malformed sequence becomes U+FFFD.
std::vector<char32_t> decode_utf8(std::string_view text);
std::string encode_utf8(char32_t cp);
std::string encode_utf8(const std::vector<char32_t>& points);

// White space: ASCII blanks and controls \t \n \v \f \r, U+001C-U+001F, U+0085, and the Unicode spaces.
bool is_space(char32_t cp);
// A character of numeric type Decimal or Digit, of any script ("7", "٣", "²").
bool is_digit(char32_t cp);

}  // namespace quorvex::unicode
