#pragma once
// Reading typed numbers and writing numbers as text, independent of the C locale (which Qt sets from
// the environment). These are the only number readers and writers the program uses.

#include <optional>
#include <string>
#include <string_view>

#include "quorvex_common_export.h"

namespace quorvex::numbers {

// Reads a decimal number: surrounding white space is ignored; an optional sign, digits with an
// optional fraction, and an optional exponent must make up the rest. Thousands separators, "%",
// hexadecimal, "nan" and "inf" are refused. Never throws.
QUORVEX_COMMON_EXPORT std::optional<double> read_number(std::string_view text);

// Python's round(value, ndigits): rounds the exact binary value, halves to even.
// round(2.675, 2) is 2.67 (2.675 is stored slightly below), round(0.125, 2) is 0.12.
QUORVEX_COMMON_EXPORT double round_to(double value, int ndigits);

// The value with exactly `decimals` decimals, correctly rounded ("%.2f" in the C locale).
QUORVEX_COMMON_EXPORT std::string format_fixed(double value, int decimals);

// As format_fixed, with "," between groups of three digits of the whole part: "-1,234,567.50".
QUORVEX_COMMON_EXPORT std::string format_grouped(double value, int decimals);

// Python's repr() of a float: the shortest text that reads back as the same double, written as
// Python writes it ("0.1", "100000.0", "1e-05", "1e+16", "-0.0"). Throws std::domain_error for NaN
// and infinities.
QUORVEX_COMMON_EXPORT std::string python_repr(double value);

// Python's str() of a number that may be whole: whole values without fraction ("18"), others as
// python_repr ("19.5").
QUORVEX_COMMON_EXPORT std::string shortest_decimal(double value);

}  // namespace quorvex::numbers
