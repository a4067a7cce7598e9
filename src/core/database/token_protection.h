#pragma once
// The operating system user's protection of a secret at rest (internal to the library): bytes in,
// opaque bytes out, and back. Only the same user account on the same machine can unprotect; altered
// or foreign bytes fail to unprotect. No prompt, no window.
//
// One implementation per platform, chosen by the build: token_protection_linux.cpp (a per-user key
// file mixed with the machine id, AES-256-GCM) and token_protection_windows.cpp (the Data Protection
// API in the current user's scope).
//
// Threads: both functions may be called from any thread.

#include <optional>
#include <string>
#include <string_view>

namespace quorvex::database::internal::token_protection {

// The protected form of `clear`. Throws std::runtime_error when the platform cannot protect; the
// message never holds the secret.
std::string protect(std::string_view clear);

// The bytes that were protected, or nothing when `opaque` cannot be unprotected (altered, from
// another user or machine, or the key is gone).
std::optional<std::string> unprotect(std::string_view opaque);

}  // namespace quorvex::database::internal::token_protection
