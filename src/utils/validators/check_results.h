#pragma once
// The answers of the field checks. Each is a plain aggregate taken by position (valid first), so
// `auto [ok, message] = validate_ntn(text);` works. A message is never empty: it is the acceptance text
// or the reason for the refusal, and it is the only account of that reason (there are no error codes).

#include <string>
#include <vector>

namespace quorvex::validators {

struct CheckResult {
    bool valid = false;
    std::string message;

    bool operator==(const CheckResult&) const = default;
};

// `value` is the amount as read on acceptance and 0.0 on every refusal.
struct AmountCheckResult {
    bool valid = false;
    std::string message;
    double value = 0.0;

    bool operator==(const AmountCheckResult&) const = default;
};

// `kind` is "NTN", "CNIC" or "UNKNOWN" (blank, or any other count of digits).
struct RegistrationNoCheckResult {
    bool valid = false;
    std::string message;
    std::string kind;

    bool operator==(const RegistrationNoCheckResult&) const = default;
};

// One message per fault, in the order the checks run; `valid` is true exactly when there is none.
struct CheckListResult {
    bool valid = false;
    std::vector<std::string> messages;

    bool operator==(const CheckListResult&) const = default;
};

}  // namespace quorvex::validators
