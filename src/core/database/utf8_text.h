#pragma once
// UTF-8 and the few Unicode rules the store needs (internal to the library).

#include <optional>
#include <string>
#include <string_view>

namespace quorvex::database::internal {

bool is_valid_utf8(std::string_view text);

// The code points of the text; nothing when it is not valid UTF-8.
std::optional<std::u32string> decode_utf8(std::string_view text);
std::string encode_utf8(std::u32string_view text);

// Unicode white space, the no-break space included.
bool is_unicode_space(char32_t c);
std::u32string_view strip_unicode_space(std::u32string_view text);

// A letter that begins the text or follows a non-letter becomes upper case, a letter that follows
// a letter lower case; other characters stay ("MEN'S" -> "Men'S", "2ND" -> "2Nd").
std::u32string title_case(std::u32string_view text);

}  // namespace quorvex::database::internal
