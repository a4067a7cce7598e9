// Token protection on Windows: the Data Protection API in the current user's scope, without any
// user interface.

#include "core/database/token_protection.h"

#include <windows.h>
#include <dpapi.h>

#include <stdexcept>

namespace quorvex::database::internal::token_protection {
namespace {

// Points at the caller's bytes without copying; the const_cast only fits DATA_BLOB's non-const
// pointer, and the size is narrowed to DWORD.
DATA_BLOB blob_of(std::string_view bytes) {
    DATA_BLOB blob;
    blob.cbData = static_cast<DWORD>(bytes.size());
    blob.pbData = reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()));
    return blob;
}

// Copies the buffer the API allocated, zeroes it so no secret stays in freed memory, then frees it
// with LocalFree.
std::string take(DATA_BLOB& blob) {
    std::string bytes(reinterpret_cast<const char*>(blob.pbData), blob.cbData);
    SecureZeroMemory(blob.pbData, blob.cbData);
    LocalFree(blob.pbData);
    return bytes;
}

}  // namespace

std::string protect(std::string_view clear) {
    DATA_BLOB in = blob_of(clear);
    DATA_BLOB out{};
    // No entropy and no description are passed; CRYPTPROTECT_UI_FORBIDDEN makes the call fail
    // instead of showing a prompt.
    if (!CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
        throw std::runtime_error("The token cannot be protected");
    }
    return take(out);
}

std::optional<std::string> unprotect(std::string_view opaque) {
    DATA_BLOB in = blob_of(opaque);
    DATA_BLOB out{};
    // Data from another user, another machine or altered bytes make this call fail, and that
    // becomes nothing.
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
        return std::nullopt;
    }
    return take(out);
}

}  // namespace quorvex::database::internal::token_protection
