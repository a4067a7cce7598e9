#pragma once
// Reading the text fields of a barcode CSV row (internal to the library).

#include <optional>
#include <string>
#include <string_view>

namespace quorvex::database::internal {

// The text without leading and trailing white space (Unicode's, the no-break space included).
std::string strip_text(std::string_view text);

// A price as typed in a spreadsheet: a decimal number ("12.5", "-3", "1e3"), thousands commas
// allowed between groups of three digits ("1,200", "12,345.50"). Nothing for any other text
// ("abc", "1,20", "1.2.3").
std::optional<double> read_price(std::string_view text);

}  // namespace quorvex::database::internal
