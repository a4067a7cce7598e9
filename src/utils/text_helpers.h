#pragma once
// Small text helpers. Texts are UTF-8; lengths count characters, not bytes; white space and digits
// are Unicode's (as Python's str.isspace() and str.isdigit()). Stateless and thread-safe.

#include <cstddef>
#include <string>
#include <string_view>

#include "quorvex_common_export.h"
#include "utils/json_text.h"

namespace quorvex::utils::helpers {

// A text of at most max_length characters unchanged; a longer one cut so that with the suffix it
// has max_length characters ("abcdefghijklmnopqrst", 15 gives "abcdefghijkl..."). When max_length
// is shorter than the suffix, the first max_length characters of the suffix.
QUORVEX_COMMON_EXPORT std::string truncate_string(std::string_view text, std::size_t max_length,
                                                  std::string_view suffix = "...");

// Every run of white space (line breaks included) made one blank and the ends trimmed; with
// allow_newlines, that is done per line (split at "\n"), the lines joined by "\n" and the whole
// trimmed.
QUORVEX_COMMON_EXPORT std::string clean_string(std::string_view text, bool allow_newlines = false);

// The characters of the text that are digits (of any script), in order.
QUORVEX_COMMON_EXPORT std::string extract_digits(std::string_view text);

// The prefix and the first 12 hexadecimal digits of a random version-4 UUID, upper case.
// Throws std::system_error when the secure random source fails.
QUORVEX_COMMON_EXPORT std::string generate_unique_id(std::string_view prefix = "");

// True for null, for text that is empty or white space only, and for an empty list or object;
// false for everything else (0 and false included).
QUORVEX_COMMON_EXPORT bool is_empty(const json::Value& value);

}  // namespace quorvex::utils::helpers
