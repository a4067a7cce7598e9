#pragma once
// JSON text indented by two spaces per level, as the response viewer shows and exports an answer of
// the authority and as the submission logs its payload.
//
// The text is json::dumps() laid out over several lines (Python's json.dumps(value, indent=2)): ","
// at the end of a line, ": " after a key, "{}" and "[]" for empty containers, numbers and escapes
// exactly as dumps() writes them. With NonAscii::Keep every character from U+0020 up is written as
// itself (UTF-8) instead of as a \uXXXX escape, as Python's ensure_ascii=False does.

#include <string>

#include "utils/json_text.h"

namespace quorvex::gui {

enum class NonAscii { Escape, Keep };

// Throws what json::dumps throws (NaN or an infinity, text that is not UTF-8).
std::string indented_json(const json::Value& value, NonAscii non_ascii);

}  // namespace quorvex::gui
