#pragma once
// JSON text indented by two spaces per level, as the response viewer shows and exports an answer of
// the authority and as the client and the submission log a payload. Stateless and thread-safe.
//
// The text is json::dumps() laid out over several lines (Python's json.dumps(value, indent=2)): ","
// at the end of a line, ": " after a key, "{}" and "[]" for empty containers, numbers and escapes
// exactly as dumps() writes them. With NonAscii::Keep every character from U+0020 up is written as
// itself (UTF-8) instead of as a \uXXXX escape, as Python's ensure_ascii=False does.

#include <string>

#include "quorvex_common_export.h"
#include "utils/json_text.h"

namespace quorvex::json {

enum class NonAscii { Escape, Keep };

// Throws what json::dumps throws (NaN or an infinity, text that is not UTF-8).
QUORVEX_COMMON_EXPORT std::string dumps_indented(const Value& value, NonAscii non_ascii = NonAscii::Escape);

}  // namespace quorvex::json
