/*
 * Defines assertions that abort on any breach, with one expect_answer overload per result type,
 * and a check that formatter output is well-formed UTF-8.
 */
#pragma once
// What every answer of the validators must satisfy, whatever the input; a breach stops the fuzzer.

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "utils/validators/check_results.h"

namespace quorvex::validators::fuzz {

inline void expect(bool condition) {
    // Aborting makes the fuzzer record the current input as a crash.
    if (!condition) std::abort();
}

inline void expect_answer(const CheckResult& r) { expect(!r.message.empty()); }

inline void expect_answer(const AmountCheckResult& r) {
    expect(!r.message.empty());
    if (r.valid) {
        expect(std::isfinite(r.value));
    } else {
        // signbit rules out -0.0, which compares equal to 0.0.
        expect(r.value == 0.0 && !std::signbit(r.value));
    }
}

inline void expect_answer(const RegistrationNoCheckResult& r) {
    expect(!r.message.empty());
    expect(r.kind == "NTN" || r.kind == "CNIC" || r.kind == "UNKNOWN");
    // An accepted registration number must name a kind.
    expect(!r.valid || r.kind != "UNKNOWN");
}

inline void expect_answer(const CheckListResult& r) {
    expect(r.valid == r.messages.empty());
    for (const auto& m : r.messages) expect(!m.empty());
}

// Well-formed UTF-8 (the formatters re-encode what they keep).
inline void expect_utf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Lead bytes 0x80 to 0xC1 get length 0 and fail; example: "é" is C3 A9, so its length is 2
        // and A9 must be a continuation byte.
        const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
        expect(length > 0 && i + length <= text.size());
        for (size_t k = 1; k < length; ++k) expect((static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80);
        i += length;
    }
}

}  // namespace quorvex::validators::fuzz
