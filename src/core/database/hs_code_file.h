#pragma once
// Reading the HS-code file installed with the program (internal to the library).
//
// The file is a JSON array whose elements are headings with their sub-codes
//   {"code": "0101", "description": "...", "subCodes": [{"code": "0101.2100", "description": "..."}]}
// or flat code records under the authority's or simpler key names
//   {"hS_CODE" | "hs_code" | "hsCode" | "code": ..., "description" | "Description": ..., "uom" | "UoM": ...}.

#include <optional>
#include <string>
#include <vector>

#include "utils/json_text.h"

namespace quorvex::database::internal {

// One row for the hs_codes table. The values point into the parsed document; a heading whose
// description was the placeholder carries the derived one instead. A null unit means "".
struct HsFileRow {
    const json::Value* code = nullptr;
    const json::Value* description = nullptr;
    const json::Value* uom = nullptr;
    std::optional<std::string> derived_description;
};

// The rows of the document in file order (a code that occurs twice gives two rows). Throws
// std::runtime_error for a shape that cannot be walked; the document must outlive the rows.
std::vector<HsFileRow> collect_hs_rows(const json::Value& document);

// The description that replaces the placeholder "Unknown heading", made from the first sub-code's
// description: its text before the first ".", cut to 80 characters, stripped, in title case.
// Nothing when that leaves no text.
std::optional<std::string> derive_heading_description(const std::string& sub_code_description);

}  // namespace quorvex::database::internal
