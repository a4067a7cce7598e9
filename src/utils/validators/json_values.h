#pragma once
// How the composite checks read the values of an invoice record. Internal.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quorvex::validators::detail {

using Json = nlohmann::ordered_json;

// An empty value: null, false, zero, the empty text, an empty list or record. A text of white space
// only is not empty.
bool is_empty(const Json& value);

// The value under `key` of the record, or `fallback` when the key is missing.
const Json& value_or(const Json& record, std::string_view key, const Json& fallback);

// The value's text. Throws std::invalid_argument naming `parameter` when the value is not text.
const std::string& text_argument(const Json& value, std::string_view parameter);

// "null", "boolean", "number", "text", "list", "record" (for error messages).
std::string kind_name(const Json& value);

}  // namespace quorvex::validators::detail
