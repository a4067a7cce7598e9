#pragma once
// Title case as the store writes derived HS-code descriptions (internal to the library).

#include <string>
#include <string_view>

namespace quorvex::database::internal {

// A letter that begins the text or follows a non-letter becomes upper case, a letter that follows
// a letter lower case; other characters stay ("MEN'S" -> "Men'S", "2ND" -> "2Nd").
std::u32string title_case(std::u32string_view text);

}  // namespace quorvex::database::internal
