#pragma once
// bcrypt through libxcrypt (internal to the library).

#include <string>
#include <string_view>

namespace quorvex::security::bcrypt {

// bcrypt looks at no more than this many bytes of a password.
inline constexpr std::size_t max_password_bytes = 72;

// A fresh "$2b$" setting (prefix, cost, random salt) for `cost`. Throws std::system_error.
std::string make_setting(unsigned cost);

// The bcrypt text of the password under `setting` (a setting or a whole bcrypt text, whose digest
// is ignored). The password is cut to max_password_bytes. Throws std::invalid_argument for a NUL in
// the password or the setting, std::system_error when libxcrypt refuses the setting. No message
// carries the password or the setting.
std::string compute(std::string_view password, std::string_view setting);

}  // namespace quorvex::security::bcrypt
