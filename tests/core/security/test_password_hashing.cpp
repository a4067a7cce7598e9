#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/security/security_manager.h"
#include "support/log_capture.h"

namespace quorvex::security {
namespace {

using test::LogCapture;

// Published bcrypt vectors (Openwall's crypt_blowfish test set), made by another implementation.
struct Vector {
    const char* password;
    const char* hash;
};
constexpr Vector published_2a[] = {
    {"U*U", "$2a$05$CCCCCCCCCCCCCCCCCCCCC.E5YPO9kmyuRGyh0XouQYb4YMJKvyOeW"},
    {"U*U*", "$2a$05$CCCCCCCCCCCCCCCCCCCCC.VGOzA784oUp/Z0DY336zx7pLYAy0lwK"},
    {"U*U*U", "$2a$05$XXXXXXXXXXXXXXXXXXXXXOAcXxm9kjPGEMsLznoKqmqw7tc8WCx4a"},
    {"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789chars after 72 are ignored",
     "$2a$05$abcdefghijklmnopqrstuu5s2v8.iXieOjg/.AySBTTZIIVFJeBui"},
};

bool is_bcrypt_alphabet(char c) {
    return c == '.' || c == '/' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

void expect_bcrypt_form(const std::string& hash) {
    ASSERT_EQ(hash.size(), 60u);
    EXPECT_TRUE(hash.starts_with("$2b$12$")) << hash.substr(0, 7);
    for (std::size_t i = 7; i < hash.size(); ++i) EXPECT_TRUE(is_bcrypt_alphabet(hash[i])) << "at " << i;
}

TEST(PasswordHashing, HashThenVerifyWithFreshSalt) {
    // Precomposed "é" against "e" + combining accent: the bytes differ, so the passwords differ.
    const std::string passwords[] = {"Cashier#2024", "Pässwörd✓ قیمت 🔑", "caf\xC3\xA9"};
    for (const auto& password : passwords) {
        SCOPED_TRACE(password);
        const std::string first = hash_password(password);
        expect_bcrypt_form(first);
        EXPECT_TRUE(verify_password(password, first));
        EXPECT_FALSE(verify_password(password + "x", first));
        EXPECT_FALSE(verify_password(password.substr(0, password.size() - 1), first));
    }
    const std::string again = hash_password("Cashier#2024");
    EXPECT_NE(again, hash_password("Cashier#2024"));
    EXPECT_TRUE(verify_password("Cashier#2024", again));
    EXPECT_FALSE(verify_password("cashier#2024", again));
    EXPECT_FALSE(verify_password("cafe\xCC\x81", hash_password("caf\xC3\xA9")));
}

TEST(PasswordHashing, OnlyTheFirst72BytesCount) {
    const std::string base(72, 'k');
    const std::string hash = security().hash_password(base + "tail one");
    EXPECT_TRUE(security().verify_password(base, hash));
    EXPECT_TRUE(security().verify_password(base + "another tail", hash));
    EXPECT_FALSE(security().verify_password(base.substr(0, 71), hash));
    EXPECT_FALSE(security().verify_password(base.substr(0, 71) + "j", hash));

    // Far past libxcrypt's own passphrase limit, which would refuse it uncut.
    const std::string huge(2000, 'z');
    const std::string huge_hash = hash_password(huge);
    expect_bcrypt_form(huge_hash);
    EXPECT_TRUE(verify_password(huge, huge_hash));

    // Another implementation agrees: its vector's password is 96 bytes long.
    const Vector& long_vector = published_2a[3];
    const std::string first72 = std::string(long_vector.password).substr(0, 72);
    EXPECT_TRUE(verify_password(first72 + "!", long_vector.hash));
}

TEST(PasswordHashing, EmptyPasswordOrHashNeverVerifies) {
    LogCapture log;
    EXPECT_EQ(hash_password(""), "");
    EXPECT_FALSE(verify_password("", ""));
    EXPECT_FALSE(verify_password("anything", ""));
    EXPECT_FALSE(verify_password("", published_2a[0].hash));
    // The SHA-256 of the empty text is a well-formed legacy hash, but the empty password still fails.
    EXPECT_FALSE(verify_password("", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    EXPECT_TRUE(log.lines().empty());
}

TEST(PasswordHashing, AcceptsPublished2aVectors) {
    for (const auto& v : published_2a) {
        SCOPED_TRACE(v.hash);
        EXPECT_TRUE(verify_password(v.password, v.hash));
        EXPECT_FALSE(verify_password("U" + std::string(v.password), v.hash));
    }
    // The same digest under the "$2b$" prefix is the same computation for these ASCII passwords.
    std::string as_2b = published_2a[0].hash;
    as_2b[2] = 'b';
    EXPECT_TRUE(verify_password(published_2a[0].password, as_2b));
}

TEST(PasswordHashing, OtherPrefixesAreRefusedSilently) {
    // libxcrypt itself would accept "$2y$" and find it matching; the program's rule refuses it.
    const std::string good = published_2a[0].hash;
    const std::string variants[] = {"$2y$" + good.substr(4), "$2A$" + good.substr(4), "$2B$" + good.substr(4),
                                    "$2x$" + good.substr(4), "$2$" + good.substr(4),  " " + good};
    LogCapture log;
    for (const auto& hash : variants) EXPECT_FALSE(verify_password(published_2a[0].password, hash)) << hash;
    EXPECT_TRUE(log.lines().empty());
}

TEST(PasswordHashing, MalformedBcryptTextsFailWithErrorLine) {
    const std::string salt_and_digest = std::string(published_2a[0].hash).substr(7);
    const std::string malformed[] = {
        "$2b$",
        "$2b$12$short",
        "$2b$99$" + salt_and_digest,                       // cost out of range
        "$2a$03$" + salt_and_digest,                       // cost below bcrypt's minimum
        "$2b$5$" + salt_and_digest,                        // one-digit cost
        "$2b$ab$" + salt_and_digest,                       // cost not a number
        "$2b$05$!!!!!!!!!!!!!!!!!!!!!!E5YPO9kmyuRGyh0XouQYb4YMJKvyOeW",  // salt outside the alphabet
        std::string("$2b$05$CCCCCCCCCC\0CCCCCCCCCCC.E5YPO9kmyuRGyh0XouQYb4YMJKvyOeW", 60),  // embedded NUL
    };
    for (const auto& hash : malformed) {
        SCOPED_TRACE(hash);
        LogCapture log;
        EXPECT_FALSE(verify_password("U*U", hash));
        EXPECT_TRUE(log.contains(log::Level::Error, "bcrypt verify error: ")) << ::testing::PrintToString(log.lines());
        EXPECT_FALSE(log.any_contains(hash));
    }
}

TEST(PasswordHashing, BcryptTextWithWrongDigestIsAPlainMismatch) {
    // bcrypt reads the prefix, cost and salt and ignores the rest: a bad digest is no refusal.
    const std::string good = published_2a[0].hash;
    const std::string wrong_digests[] = {good.substr(0, 29) + "garbage", good + "abcd", good.substr(0, 59) + "X"};
    LogCapture log;
    for (const auto& hash : wrong_digests) EXPECT_FALSE(verify_password("U*U", hash)) << hash;
    EXPECT_TRUE(log.lines().empty());
}

TEST(PasswordHashing, PasswordWithNulIsRefused) {
    const std::string with_nul("abc\0def", 7);
    EXPECT_THROW(hash_password(with_nul), std::invalid_argument);
    // Cut at the NUL it would match "abc"'s hash; it must not.
    const std::string abc_hash = hash_password("abc");
    LogCapture log;
    EXPECT_FALSE(verify_password(with_nul, abc_hash));
    EXPECT_TRUE(log.contains(log::Level::Error, "bcrypt verify error: "));
    EXPECT_FALSE(log.any_contains("abc"));
}

TEST(PasswordHashing, LegacySha256Form) {
    LogCapture log;
    const std::string password_sha = "5e884898da28047151d0e56f8dc6292773603d0d6aabbdd62a11ef721d1542d8";
    EXPECT_TRUE(verify_password("password", password_sha));
    EXPECT_FALSE(verify_password("Password", password_sha));
    EXPECT_TRUE(verify_password("Pässwörd✓", "5601388f8f11fbf4841ee689154422cb61101969ed7e0fd484c691d43c618e96"));

    std::string upper = password_sha;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string refused[] = {
        upper,
        password_sha.substr(0, 63),
        password_sha + "0",
        " " + password_sha.substr(1),
        std::string(64, 'z'),  // 64 characters but no hexadecimal: compared, and unequal
    };
    for (const auto& hash : refused) EXPECT_FALSE(verify_password("password", hash)) << hash;
    EXPECT_TRUE(log.lines().empty());
}

TEST(PasswordHashing, NoLogLineHoldsAPasswordOrHash) {
    LogCapture log;
    const std::string password = "Temp-Pa55-Q7xv";
    const std::string hash = hash_password(password);
    verify_password(password, hash);
    verify_password("wrong-" + password, hash);
    const std::string broken = hash.substr(0, 7) + "!" + hash.substr(8);
    verify_password(password, broken);
    verify_password(password, "$2b$12$" + password);
    verify_password(std::string("Temp\0Pa55", 9), hash);
    try {
        hash_password(std::string("Temp\0Pa55", 9));
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()).find("Temp"), std::string::npos);
    }
    ASSERT_FALSE(log.lines().empty());  // the refusals above did log
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.find("Temp"), std::string::npos) << line;
        EXPECT_EQ(line.find("Pa55"), std::string::npos) << line;
        EXPECT_EQ(line.find(hash.substr(7, 22)), std::string::npos) << line;  // the salt
        EXPECT_EQ(line.find(broken.substr(8, 22)), std::string::npos) << line;
    }
}

TEST(PasswordHashing, ConcurrentChecksAgree) {
    // Each call must own its bcrypt state; a shared buffer shows up as wrong answers here.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &wrong] {
            for (int i = 0; i < 12; ++i) {
                const Vector& v = published_2a[(t + i) % 3];
                const Vector& other = published_2a[(t + i + 1) % 3];
                if (!security().verify_password(v.password, v.hash)) ++wrong;
                if (security().verify_password(other.password, v.hash)) ++wrong;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(&security(), &security());
}

}  // namespace
}  // namespace quorvex::security
