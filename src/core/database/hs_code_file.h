#pragma once
// Reading the HS-code file installed with the program (internal to the library).
//
// The file is a JSON array whose elements are headings with their sub-codes
//   {"code": "0101", "description": "...", "subCodes": [{"code": "0101.2100", "description": "..."}]}
// or flat code records under the authority's or simpler key names
//   {"hS_CODE" | "hs_code" | "hsCode" | "code": ..., "description" | "Description": ..., "uom" | "UoM": ...}.
// The file is read as a stream of JSON events and each row is handed on as soon as it is complete:
// the file can hold tens of thousands of codes, and a tree or a list of them would cost more memory
// and time than writing the rows.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quorvex::database::internal {

// One value of the file where a code, a description or a unit is read. Lists and objects are kept
// only as such (and whether they are empty): they cannot be stored.
struct FileValue {
    enum class Kind { Absent, Null, Boolean, Integer, Unsigned, Real, Text, List, Object };
    Kind kind = Kind::Absent;
    bool truth = false;           // Boolean; for List and Object: not empty
    std::int64_t integer = 0;     // Integer
    std::uint64_t unsigned_ = 0;  // Unsigned
    double real = 0.0;            // Real
    std::string text;             // Text

    // Present and not null, false, zero, an empty text, list or object.
    bool given() const;
};

// One row for the hs_codes table: (code, description, unit). An absent unit means "".
struct HsFileRow {
    FileValue code;
    FileValue description;
    FileValue uom;
};

using HsRowSink = std::function<void(HsFileRow&& row)>;

// Walks the JSON document and hands its rows to `sink` in file order (a code that occurs twice gives
// two rows); returns their number. Throws std::runtime_error for text that is not JSON or a shape
// that cannot be walked, also after rows were handed on: the caller discards those.
std::size_t walk_hs_rows(std::string_view document, const HsRowSink& sink);

// The description that replaces the placeholder "Unknown heading", made from the first sub-code's
// description: its text before the first ".", cut to 80 characters, stripped, in title case.
// Nothing when that leaves no text.
std::optional<std::string> derive_heading_description(const std::string& sub_code_description);

}  // namespace quorvex::database::internal
