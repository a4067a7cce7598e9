#pragma once
// Reads an amount typed as text. Independent of the C locale (which Qt sets from the environment), so
// a decimal point is always ".". Internal.

#include <optional>
#include <string_view>

namespace quorvex::validators::detail {

// White space around the number is ignored. The number is an optional sign, digits with an optional
// decimal point (digits on at least one side), and an optional exponent (e or E, optional sign,
// digits). A single "_" between two digits is ignored; decimal digits of any script count as their
// values. A magnitude beyond the double range reads as an infinity of its sign, one too small for it
// as zero. The words nan, inf and infinity are refused like every other text that is not a number.
std::optional<double> read_decimal(std::u32string_view text);

}  // namespace quorvex::validators::detail
