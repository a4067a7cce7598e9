#pragma once
// JSON text in the one form the program stores and sends: Python's json.dumps() with its defaults.
//
// One line; ", " between elements and ": " between a key and its value; keys in insertion order;
// every character outside ASCII written as a \uXXXX escape (surrogate pairs above U+FFFF); whole
// numbers (integers) without a fraction and reals in Python's shortest form ("1000.0", "0.1",
// "1e-05", "1e+16"). nlohmann's dump() differs on all of these and is not used for such texts.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "quorvex_common_export.h"

namespace quorvex::json {

using Value = nlohmann::ordered_json;

// Throws std::domain_error when the value holds NaN or an infinity (nothing is produced), and
// std::invalid_argument when a text is not valid UTF-8.
QUORVEX_COMMON_EXPORT std::string dumps(const Value& value);

// Parses JSON text. Throws nlohmann::json::parse_error on malformed text.
QUORVEX_COMMON_EXPORT Value loads(std::string_view text);

// A JSON string literal of the text in the same form (quotes included).
QUORVEX_COMMON_EXPORT std::string quote(std::string_view text);

}  // namespace quorvex::json
