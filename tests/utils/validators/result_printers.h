/*
 * Each check result prints as a parenthesized tuple of its fields, so a failed EXPECT_EQ shows the
 * valid flag, the message and any value, kind or message list. The operators sit in the results'
 * own namespace, so argument-dependent lookup finds them inside assertions.
 */
#pragma once
// Readable failure output for the check results in GoogleTest assertions.

#include <ostream>

#include "utils/validators/check_results.h"

namespace quorvex::validators {

inline std::ostream& operator<<(std::ostream& os, const CheckResult& r) {
    return os << "(" << (r.valid ? "true" : "false") << ", \"" << r.message << "\")";
}

inline std::ostream& operator<<(std::ostream& os, const AmountCheckResult& r) {
    return os << "(" << (r.valid ? "true" : "false") << ", \"" << r.message << "\", " << r.value << ")";
}

inline std::ostream& operator<<(std::ostream& os, const RegistrationNoCheckResult& r) {
    return os << "(" << (r.valid ? "true" : "false") << ", \"" << r.message << "\", \"" << r.kind << "\")";
}

inline std::ostream& operator<<(std::ostream& os, const CheckListResult& r) {
    os << "(" << (r.valid ? "true" : "false") << ", [";
    // A comma is written before every message except the first.
    for (size_t k = 0; k < r.messages.size(); ++k) os << (k ? ", " : "") << "\"" << r.messages[k] << "\"";
    return os << "])";
}

}  // namespace quorvex::validators
