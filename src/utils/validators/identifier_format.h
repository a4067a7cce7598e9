#pragma once
// Formatters of identifiers: they only filter and regroup characters, check nothing and never refuse.
// "Digit" is meant as in identifier_checks.h. No state, no logging, no exceptions; any thread.

#include <string>
#include <string_view>

#include "validators_export.h"

namespace quorvex::validators {

// Every digit of the input, in its order ("12-345 67X" -> "1234567"); no length test.
VALIDATORS_EXPORT std::string format_ntn(std::string_view ntn);

// Every digit of the input; with dashes and exactly 13 digits grouped 5-7-1 ("12345-6789012-3"),
// with dashes and any other count the digits unchanged.
VALIDATORS_EXPORT std::string format_cnic(std::string_view cnic, bool with_dashes = false);

// Every digit of the input; more than four get one dot after the fourth ("0101.21.00" -> "0101.2100").
VALIDATORS_EXPORT std::string format_hs_code(std::string_view hs_code);

// Every digit and "+" of the input, wherever it stands ("+12 (345) 678-9012" -> "+123456789012").
VALIDATORS_EXPORT std::string format_phone(std::string_view phone);

}  // namespace quorvex::validators
