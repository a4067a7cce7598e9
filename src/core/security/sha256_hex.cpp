/*
 * Hashes bytes with OpenSSL's one-shot EVP_Digest and writes the digest as lower-case hexadecimal.
 * It also compares texts through CRYPTO_memcmp, so equal-length inputs are compared without
 * stopping at the first differing byte.
 */
#include "core/security/sha256_hex.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace quorvex::security {

std::optional<std::string> sha256_hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr) != 1) return std::nullopt;
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        // The high nibble is written first, so the byte 0xa5 becomes "a5".
        text.push_back(hex[digest[i] >> 4]);
        text.push_back(hex[digest[i] & 0x0f]);
    }
    return text;
}

bool equal_constant_time(std::string_view a, std::string_view b) {
    // The early return on differing lengths means timing reveals only whether the lengths match.
    if (a.size() != b.size()) return false;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace quorvex::security
