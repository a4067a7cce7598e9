#pragma once
// UTF-8 and the few Unicode character properties the program needs, without a Unicode library: one
// reader of UTF-8 sequences with a strict form (malformed text is refused) and a lenient one
// (malformed bytes become U+FFFD), the writer, and white space and digits as Python's str.isspace()
// and str.isdigit() see them. Stateless and thread-safe; nothing throws but std::bad_alloc.
//
// Malformed UTF-8 is: a stray continuation byte or a byte that never begins a sequence, a sequence cut
// short by a byte that does not continue it or by the end of the text, an overlong form, a surrogate
// (U+D800-U+DFFF) and a value above U+10FFFF.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "quorvex_common_export.h"

namespace quorvex::unicode {

// The code point whose UTF-8 form begins at text[at] and the number of its bytes (1 to 4); a length
// of 0 when the bytes there are malformed. `at` must be below text.size().
struct CodePoint {
    char32_t value = 0;
    std::size_t length = 0;
};
QUORVEX_COMMON_EXPORT CodePoint read_code_point(std::string_view text, std::size_t at);

// The code points of the text; nothing when it is not valid UTF-8.
QUORVEX_COMMON_EXPORT std::optional<std::u32string> decode_utf8(std::string_view text);
QUORVEX_COMMON_EXPORT bool is_valid_utf8(std::string_view text);

// The number of characters: the bytes that do not continue a sequence (the code points of valid text).
QUORVEX_COMMON_EXPORT std::size_t character_count(std::string_view text);

// The code points of the text, each byte that does not begin a well-formed sequence made U+FFFD.
QUORVEX_COMMON_EXPORT std::u32string decode_utf8_replacing(std::string_view text);

// The UTF-8 form of code points (a surrogate is written as its three bytes, as it comes).
QUORVEX_COMMON_EXPORT void append_utf8(std::string& out, char32_t cp);
QUORVEX_COMMON_EXPORT std::string encode_utf8(char32_t cp);
QUORVEX_COMMON_EXPORT std::string encode_utf8(std::u32string_view points);

// White space: ASCII blanks and controls \t \n \v \f \r, U+001C-U+001F, U+0085, and the Unicode spaces
// (the no-break spaces included).
QUORVEX_COMMON_EXPORT bool is_space(char32_t cp);
// The text without the white space at either end.
QUORVEX_COMMON_EXPORT std::u32string_view strip_space(std::u32string_view text);
// A character of numeric type Decimal or Digit, of any script ("7", "٣", "²").
QUORVEX_COMMON_EXPORT bool is_digit(char32_t cp);

}  // namespace quorvex::unicode
