// The time of one cost-12 password hash and one check through the library, beside the same bcrypt
// work done by calling libxcrypt directly and beside one SHA-256 of the password (the legacy form).
// Figures only; nothing passes or fails.

#include <crypt.h>
#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/security/security_manager.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Figures {
    double median_ms;
    double min_ms;
};

// runs must be at least 1. The median is the element at index runs / 2 after sorting (index 3 for
// 7 runs), and the minimum is the first element.
Figures measure(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front()};
}

void print(const char* what, const Figures& f) { std::printf("%-48s %10.3f ms  (min %.3f ms)\n", what, f.median_ms, f.min_ms); }

// Results are written to this volatile so that calls whose results would otherwise go unused are
// still performed.
volatile bool sink = false;

}  // namespace

int main(int argc, char** argv) {
    // A non-numeric argument gives atoi 0, which is then raised to 1.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const std::string password = "Accountant#2024-Pässwörd";
    auto& security = quorvex::security::security();

    std::string hash;
    const Figures hash_figures = measure(runs, [&] { hash = security.hash_password(password); });
    // Must run after the hash measurement, since it checks the hash from the last hash round.
    const Figures verify_figures = measure(runs, [&] { sink = security.verify_password(password, hash); });

    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    // A null random buffer leaves libxcrypt to gather its own salt bytes. The setting is made once
    // and reused for every round.
    crypt_gensalt_rn("$2b$", 12, nullptr, 0, setting, sizeof setting);
    auto data = std::make_unique<crypt_data>();
    const Figures direct_figures = measure(runs, [&] {
        // The work area is zeroed before each round, so every round starts from the same state.
        std::memset(data.get(), 0, sizeof(crypt_data));
        sink = crypt_r(password.c_str(), setting, data.get()) != nullptr;
    });

    // 64 characters, the length of a hex SHA-256 digest. It does not match the password, so each
    // check ends false.
    const std::string legacy = std::string(64, '0');
    // Repeating the work 10,000 times makes a round long enough to time. The printed figures are
    // per 10,000 calls.
    constexpr int sha_repeats = 10000;
    const Figures sha_figures = measure(runs, [&] {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        for (int i = 0; i < sha_repeats; ++i) EVP_Digest(password.data(), password.size(), digest, &size, EVP_sha256(), nullptr);
    });
    const Figures legacy_verify = measure(runs, [&] {
        for (int i = 0; i < sha_repeats; ++i) sink = security.verify_password(password, legacy);
    });

    std::printf("bcrypt cost 12, %d runs each (median)\n", runs);
    print("hash_password (library, salt + bcrypt)", hash_figures);
    print("verify_password of a $2b$12$ hash (library)", verify_figures);
    print("baseline: crypt_r cost 12 (libxcrypt direct)", direct_figures);
    print("baseline: SHA-256 of the password x10000", sha_figures);
    print("verify_password of a legacy SHA-256 form x10000", legacy_verify);
    std::printf("library hash / direct crypt_r: %.3f\n", hash_figures.median_ms / direct_figures.median_ms);
    return 0;
}
