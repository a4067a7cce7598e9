#include "core/security/bcrypt.h"

#include <crypt.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace quorvex::security::bcrypt {
namespace {

std::system_error failure(int code, const char* what) {
    return std::system_error(code ? code : EINVAL, std::generic_category(), what);
}

// libxcrypt reports a failure either with a null pointer or with a failure token starting with '*'.
bool failed(const char* result) { return result == nullptr || result[0] == '*'; }

}  // namespace

std::string make_setting(unsigned cost) {
    char output[CRYPT_GENSALT_OUTPUT_SIZE];
    errno = 0;
    // A null random-bytes argument makes libxcrypt draw the salt from the operating system.
    const char* setting = crypt_gensalt_rn("$2b$", cost, nullptr, 0, output, sizeof output);
    if (failed(setting)) throw failure(errno, "bcrypt could not make a salt");
    return setting;
}

std::string compute(std::string_view password, std::string_view setting) {
    if (password.find('\0') != std::string_view::npos)
        throw std::invalid_argument("password may not contain NUL bytes");
    if (setting.find('\0') != std::string_view::npos) throw std::invalid_argument("invalid salt");

    // Cutting here is what bcrypt does anyway; doing it first also keeps long passwords under
    // libxcrypt's own passphrase limit, which it would otherwise refuse.
    const std::string phrase(password.substr(0, max_password_bytes));
    const std::string salt(setting);
    // crypt_data is tens of kilobytes and must start zeroed; one per call keeps calls independent.
    auto data = std::make_unique<crypt_data>();
    std::memset(data.get(), 0, sizeof(crypt_data));
    errno = 0;
    const char* result = crypt_r(phrase.c_str(), salt.c_str(), data.get());
    if (failed(result)) {
        const int code = errno;
        std::memset(data.get(), 0, sizeof(crypt_data));
        throw failure(code, "invalid salt");
    }
    std::string text(result);
    std::memset(data.get(), 0, sizeof(crypt_data));
    return text;
}

}  // namespace quorvex::security::bcrypt
