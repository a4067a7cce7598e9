#pragma once
// The legacy unsalted SHA-256 form and a constant-time text comparison (internal to the library).

#include <optional>
#include <string>
#include <string_view>

namespace quorvex::security {

// SHA-256 of the bytes as 64 lower-case hexadecimal digits; nothing when OpenSSL fails.
std::optional<std::string> sha256_hex(std::string_view bytes);

// Equal length and equal bytes, in time that depends only on the length.
bool equal_constant_time(std::string_view a, std::string_view b);

}  // namespace quorvex::security
