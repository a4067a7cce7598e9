#include "core/security/security_manager.h"

#include <exception>
#include <string>

#include "core/security/bcrypt.h"
#include "core/security/sha256_hex.h"
#include "utils/log.h"

namespace quorvex::security {
namespace {

constexpr unsigned bcrypt_cost = 12;
constexpr std::size_t legacy_hash_length = 64;

bool is_bcrypt_text(std::string_view hash) { return hash.starts_with("$2b$") || hash.starts_with("$2a$"); }

}  // namespace

std::string SecurityManager::hash_password(std::string_view password) const {
    if (password.empty()) return {};
    return bcrypt::compute(password, bcrypt::make_setting(bcrypt_cost));
}

bool SecurityManager::verify_password(std::string_view password, std::string_view password_hash) const {
    if (password.empty() || password_hash.empty()) return false;

    if (is_bcrypt_text(password_hash)) {
        try {
            // The stored text serves as the setting; its own digest is what the result must equal.
            return equal_constant_time(bcrypt::compute(password, password_hash), password_hash);
        } catch (const std::exception& e) {
            // The failure's text names neither the password nor the stored hash.
            log::error(std::string("bcrypt verify error: ") + e.what());
            return false;
        }
    }

    if (password_hash.size() == legacy_hash_length) {
        const auto digest = sha256_hex(password);
        return digest && equal_constant_time(*digest, password_hash);
    }
    return false;
}

SecurityManager& security() {
    // Never destroyed: worker threads may still sign users in while the process ends.
    static SecurityManager* instance = new SecurityManager;
    return *instance;
}

std::string hash_password(std::string_view password) { return security().hash_password(password); }

bool verify_password(std::string_view password, std::string_view password_hash) {
    return security().verify_password(password, password_hash);
}

}  // namespace quorvex::security
