#pragma once
// Hashing and checking user passwords.
//
// A stored password hash (the users table's password_hash) has one of three forms:
//   - bcrypt: 60 ASCII characters, "$2b$12$" then 22 characters of salt and 31 of digest. Hashes
//     made elsewhere with the older prefix "$2a$" verify too, at the cost they name. Any other
//     prefix ("$2y$", "$2B$", ...) never verifies.
//   - legacy: exactly 64 lower-case hexadecimal digits, the unsalted SHA-256 of the password, which
//     older databases hold. It still verifies; the data store replaces it after a successful sign-in.
//   - "": the empty password's hash, which never verifies.
//
// bcrypt (libxcrypt) is always part of this build, so hash_password always writes the bcrypt form;
// it never falls back to SHA-256 here.
//
// Passwords are UTF-8 text and are hashed from their bytes as given (no normalisation). bcrypt uses
// only the first 72 bytes of a password: longer passwords are cut there, exactly as every bcrypt
// implementation does, so two passwords that share their first 72 bytes verify against each other's
// hash. A password holding a NUL byte is refused (bcrypt would silently stop at the NUL).
//
// Threads: both operations keep no state and take no lock; any thread may call them, several at a
// time. Each bcrypt hash or check of a cost-12 hash takes a few tenths of a second on the calling
// thread. Nothing here logs a password or a hash.

#include <string>
#include <string_view>

#include "security_export.h"

namespace quorvex::security {

class SECURITY_EXPORT SecurityManager {
public:
    // The bcrypt hash (cost 12, fresh random salt) of the password; "" for the empty password.
    // Throws std::invalid_argument for a password holding a NUL byte, and std::system_error when
    // bcrypt fails to make a salt or a hash (nothing is logged then).
    std::string hash_password(std::string_view password) const;

    // True when the password matches the stored hash. Never throws: an empty password or hash, an
    // unknown form or a mismatch answer false; a bcrypt text that bcrypt refuses (malformed salt or
    // cost, a NUL in the password) answers false after the ERROR line "bcrypt verify error: ...".
    bool verify_password(std::string_view password, std::string_view password_hash) const;
};

// The library's single SecurityManager, created on first use and never destroyed.
SECURITY_EXPORT SecurityManager& security();

// security().hash_password(password) and security().verify_password(password, password_hash).
SECURITY_EXPORT std::string hash_password(std::string_view password);
SECURITY_EXPORT bool verify_password(std::string_view password, std::string_view password_hash);

}  // namespace quorvex::security
