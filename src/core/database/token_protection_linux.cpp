// Token protection on Linux: AES-256-GCM under a key derived (HKDF-SHA-256) from a per-user random
// key file and /etc/machine-id. The key file is
//   ${XDG_CONFIG_HOME:-$HOME/.config}/quorvex-fbr/token.key   (32 random bytes, mode 0600, folder 0700)
// created on the first protect. A copy of the database on another machine or account finds another
// key (or none) and cannot read the token.
//
// Protected form: version byte 1, 12-byte nonce, ciphertext, 16-byte tag.

#include "core/database/token_protection.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>

namespace quorvex::database::internal::token_protection {
namespace fs = std::filesystem;
namespace {

// 32 bytes is the AES-256 key size, and also the size a key file must have exactly for read_key to
// accept it.
constexpr std::size_t kKeySize = 32;
// 12 bytes is the GCM nonce length passed to the cipher without changing the IV length.
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;
// Stored as the first byte of every protected form; unprotect refuses any other value before it
// loads a key.
constexpr unsigned char kVersion = 1;
// HKDF info string: the derived key depends on it, so changing it makes every stored token
// unreadable.
constexpr std::string_view kInfo = "quorvex-fbr auth_token key v1";
// Authenticated but not stored in the output; protect and unprotect must feed the same bytes, or
// the tag check fails.
constexpr std::string_view kAssociatedData = "quorvex-fbr auth_token";

using Key = std::array<unsigned char, kKeySize>;

// Wipes the key material when it goes out of scope.
struct SecretKey {
    // Zero-initialised; the destructor cleanses the bytes on every exit, thrown exceptions
    // included.
    Key bytes{};
    ~SecretKey() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

// An unset or empty variable falls through to the next source: XDG_CONFIG_HOME, then HOME/.config,
// then the passwd home folder. The throw at the end reaches protect's caller, but unprotect turns
// it into nothing.
fs::path config_folder() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return fs::path(xdg);
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".config";
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return fs::path(entry->pw_dir) / ".config";
    throw std::runtime_error("No home folder for the token key");
}

fs::path key_file() { return config_folder() / "quorvex-fbr" / "token.key"; }

bool read_key(const fs::path& path, Key& key) {
    // O_NOFOLLOW makes the open fail when the key file itself is a symbolic link, which is then
    // treated like a missing key.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    std::size_t got = 0;
    bool ok = true;
    // Loops over short reads and retries on EINTR; end of file before 32 bytes makes the key
    // unreadable.
    while (got < key.size()) {
        const ssize_t n = ::read(fd, key.data() + got, key.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    unsigned char extra = 0;
    // A successful one-byte read here means the file is longer than 32 bytes, so it is refused as
    // well.
    if (ok && ::read(fd, &extra, 1) != 0) ok = false;  // a key file of another size is not ours
    ::close(fd);
    return ok;
}

// Creates missing ancestors first, parent before child, each with mode 0700 less the umask;
// folders that already exist keep their mode, and EEXIST from a concurrent creator is not an
// error.
void make_private_folder(const fs::path& folder) {
    if (fs::exists(folder)) return;
    make_private_folder(folder.parent_path());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        throw std::runtime_error("Cannot create the folder of the token key");
    }
}

// Writes a new key under a temporary name and links it into place, so a second process that races
// this one either sees the whole key or takes the one that won.
void create_key(const fs::path& path) {
    make_private_folder(path.parent_path());
    // The temporary file sits in the same folder as the key, so link() below joins two names on
    // one file system.
    std::string pattern = (path.parent_path() / ".token.key.XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) throw std::runtime_error("Cannot create the token key file");
    SecretKey fresh;
    // Each step runs only if the one before succeeded; the write must deliver all 32 bytes in one
    // call, and fsync comes before link so the final name never names a partly written key.
    bool ok = ::fchmod(fd, 0600) == 0 && RAND_bytes(fresh.bytes.data(), static_cast<int>(fresh.bytes.size())) == 1 &&
              ::write(fd, fresh.bytes.data(), fresh.bytes.size()) == static_cast<ssize_t>(fresh.bytes.size()) &&
              ::fsync(fd) == 0;
    ::close(fd);
    // EEXIST means another process linked its key first; this key is discarded and load_key reads
    // the winner's instead. The temporary name is removed in every case.
    if (ok && ::link(pattern.c_str(), path.c_str()) != 0 && errno != EEXIST) ok = false;
    ::unlink(pattern.c_str());
    if (!ok) throw std::runtime_error("Cannot write the token key file");
}

// Only the first line is used, with trailing spaces, tabs and carriage returns removed; an
// unreadable file gives an empty string.
std::string machine_id() {
    std::ifstream in("/etc/machine-id");
    std::string line;
    if (!in || !std::getline(in, line)) return {};
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t')) line.pop_back();
    return line;
}

// HKDF-SHA-256 with the key file as input key, kInfo as info and the machine id as salt; fails
// unless exactly 32 bytes come out.
bool derive(const Key& file_key, SecretKey& out) {
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr),
                                                                    EVP_PKEY_CTX_free);
    if (!ctx || EVP_PKEY_derive_init(ctx.get()) <= 0 || EVP_PKEY_CTX_set_hkdf_md(ctx.get(), EVP_sha256()) <= 0 ||
        EVP_PKEY_CTX_set1_hkdf_key(ctx.get(), file_key.data(), static_cast<int>(file_key.size())) <= 0 ||
        EVP_PKEY_CTX_add1_hkdf_info(ctx.get(), reinterpret_cast<const unsigned char*>(kInfo.data()),
                                    static_cast<int>(kInfo.size())) <= 0) {
        return false;
    }
    const std::string salt = machine_id();
    // Without a machine id no salt is set, so the derived key then depends on the key file and
    // kInfo only.
    if (!salt.empty() && EVP_PKEY_CTX_set1_hkdf_salt(ctx.get(), reinterpret_cast<const unsigned char*>(salt.data()),
                                                     static_cast<int>(salt.size())) <= 0) {
        return false;
    }
    std::size_t size = out.bytes.size();
    return EVP_PKEY_derive(ctx.get(), out.bytes.data(), &size) > 0 && size == out.bytes.size();
}

// Only protect passes create as true; unprotect never makes a key file. After create_key the file
// is read again, which also picks up a key that a racing process linked first.
bool load_key(bool create, SecretKey& key) {
    const fs::path path = key_file();
    SecretKey file_key;
    if (!read_key(path, file_key.bytes)) {
        if (!create) return false;
        create_key(path);
        if (!read_key(path, file_key.bytes)) return false;
    }
    return derive(file_key.bytes, key);
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

}  // namespace

std::string protect(std::string_view clear) {
    SecretKey key;
    if (!load_key(true, key)) throw std::runtime_error("The token key cannot be read");

    // Layout: version byte, nonce, ciphertext as long as the clear text, tag. A 40-byte token
    // gives 1 + 12 + 40 + 16 = 69 bytes.
    std::string out(1 + kNonceSize + clear.size() + kTagSize, '\0');
    auto* bytes = reinterpret_cast<unsigned char*>(out.data());
    bytes[0] = kVersion;
    unsigned char* nonce = bytes + 1;
    unsigned char* body = nonce + kNonceSize;
    // A fresh random nonce per call, so protecting the same token twice gives different bytes.
    if (RAND_bytes(nonce, static_cast<int>(kNonceSize)) != 1) throw std::runtime_error("No random nonce");

    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int length = 0;
    // The first update passes a null output buffer, which feeds kAssociatedData to GCM as
    // authenticated data only.
    bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.bytes.data(), nonce) == 1 &&
              EVP_EncryptUpdate(ctx.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(kAssociatedData.data()),
                                static_cast<int>(kAssociatedData.size())) == 1 &&
              EVP_EncryptUpdate(ctx.get(), body, &length, reinterpret_cast<const unsigned char*>(clear.data()),
                                static_cast<int>(clear.size())) == 1;
    int tail = 0;
    // GCM's final step adds no ciphertext bytes, so the tag is written right after the
    // clear.size() ciphertext bytes.
    ok = ok && EVP_EncryptFinal_ex(ctx.get(), body + length, &tail) == 1 &&
         EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize), body + clear.size()) == 1;
    if (!ok) throw std::runtime_error("The token cannot be encrypted");
    return out;
}

std::optional<std::string> unprotect(std::string_view opaque) {
    // 29 bytes (1 + 12 + 16) is the shortest form; it carries an empty secret.
    if (opaque.size() < 1 + kNonceSize + kTagSize || static_cast<unsigned char>(opaque[0]) != kVersion) {
        return std::nullopt;
    }
    SecretKey key;
    try {
        // Any exception from finding or reading the key, such as no home folder, is reported as
        // nothing, as the header promises.
        if (!load_key(false, key)) return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(opaque.data());
    const unsigned char* nonce = bytes + 1;
    const unsigned char* body = nonce + kNonceSize;
    const std::size_t body_size = opaque.size() - 1 - kNonceSize - kTagSize;
    std::array<unsigned char, kTagSize> tag{};
    // The tag is the last 16 bytes; everything between the nonce and the tag is ciphertext.
    std::copy(body + body_size, body + body_size + kTagSize, tag.begin());

    std::string clear(body_size, '\0');
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int length = 0;
    int tail = 0;
    // The tag is set before the final step, and EVP_DecryptFinal_ex fails when the bytes, the
    // nonce, the associated data or the key differ from those used to protect.
    const bool ok =
        ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.bytes.data(), nonce) == 1 &&
        EVP_DecryptUpdate(ctx.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(kAssociatedData.data()),
                          static_cast<int>(kAssociatedData.size())) == 1 &&
        EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(clear.data()), &length, body,
                          static_cast<int>(body_size)) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag.data()) == 1 &&
        EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(clear.data()) + length, &tail) == 1;
    if (!ok) {
        // The update step has already written unauthenticated plaintext into clear, so it is wiped
        // before being dropped.
        OPENSSL_cleanse(clear.data(), clear.size());
        return std::nullopt;
    }
    return clear;
}

}  // namespace quorvex::database::internal::token_protection
