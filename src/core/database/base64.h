#pragma once
// Base64 in the standard alphabet with padding (internal to the library).

#include <optional>
#include <string>
#include <string_view>

namespace quorvex::database::internal {

std::string base64_encode(std::string_view bytes);

// Nothing when the text is not canonical padded Base64 (wrong length, a character outside the
// alphabet, padding in the middle).
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace quorvex::database::internal
