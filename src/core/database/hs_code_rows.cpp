#include <stdexcept>

#include "core/database/hs_code_file.h"
#include "core/database/utf8_text.h"

namespace quorvex::database::internal {
namespace {

constexpr std::size_t kDerivedLength = 80;
const json::Value kEmptyText = "";

// Present and not null, false, zero, an empty text, list or object.
bool given(const json::Value* value) {
    if (!value) return false;
    switch (value->type()) {
        case json::Value::value_t::null: return false;
        case json::Value::value_t::boolean: return value->get<bool>();
        case json::Value::value_t::number_integer: return value->get<std::int64_t>() != 0;
        case json::Value::value_t::number_unsigned: return value->get<std::uint64_t>() != 0;
        case json::Value::value_t::number_float: return value->get<double>() != 0.0;
        case json::Value::value_t::string: return !value->get_ref<const std::string&>().empty();
        case json::Value::value_t::array:
        case json::Value::value_t::object: return !value->empty();
        default: return true;
    }
}

const json::Value* member(const json::Value& object, const char* name) {
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

const json::Value* first_given(const json::Value& object, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (const json::Value* value = member(object, name); given(value)) return value;
    }
    return nullptr;
}

// The elements of a value walked as a list. An empty object or text walks as an empty list; any
// other value that is not a list cannot be walked.
const json::Value::array_t& elements(const json::Value& value, const char* what) {
    static const json::Value::array_t none;
    if (value.is_array()) return value.get_ref<const json::Value::array_t&>();
    if (value.is_object() && value.empty()) return none;
    if (value.is_string() && value.get_ref<const std::string&>().empty()) return none;
    throw std::runtime_error(std::string(what) + " is not a list of objects");
}

const json::Value& require_object(const json::Value& value, const char* what) {
    if (!value.is_object()) throw std::runtime_error(std::string(what) + " is not an object");
    return value;
}

// A description member that must be text when present (absent reads as "").
const std::string& text_member(const json::Value& object, const char* name, const char* what) {
    const json::Value* value = member(object, name);
    if (!value) return kEmptyText.get_ref<const std::string&>();
    if (!value->is_string()) throw std::runtime_error(std::string(what) + " is not text");
    return value->get_ref<const std::string&>();
}

void add_heading(const json::Value& heading, std::vector<HsFileRow>& rows) {
    const json::Value* code = member(heading, "code");
    const std::string& description = text_member(heading, "description", "A heading's description");
    const json::Value& sub_codes = heading.at("subCodes");

    std::optional<std::string> derived;
    const auto decoded = decode_utf8(description);
    if (decoded && strip_unicode_space(*decoded) == U"Unknown heading" && given(&sub_codes)) {
        const auto& subs = elements(sub_codes, "A heading's subCodes");
        if (!subs.empty()) {
            const json::Value& first = require_object(subs.front(), "A sub-code");
            derived = derive_heading_description(text_member(first, "description", "A sub-code's description"));
        }
    }
    const bool description_given = derived ? !derived->empty() : !description.empty();
    if (given(code) && description_given) {
        HsFileRow row;
        row.code = code;
        row.description = member(heading, "description");
        row.derived_description = std::move(derived);
        rows.push_back(std::move(row));
    }
    for (const json::Value& sub : elements(sub_codes, "A heading's subCodes")) {
        require_object(sub, "A sub-code");
        const json::Value* sub_code = member(sub, "code");
        const json::Value* sub_description = member(sub, "description");
        if (given(sub_code) && given(sub_description)) rows.push_back({sub_code, sub_description, nullptr, {}});
    }
}

void add_flat_record(const json::Value& record, std::vector<HsFileRow>& rows) {
    const json::Value* code = first_given(record, {"hS_CODE", "hs_code", "hsCode", "code"});
    const json::Value* description = first_given(record, {"description", "Description"});
    if (code && description) rows.push_back({code, description, first_given(record, {"uom", "UoM"}), {}});
}

}  // namespace

std::optional<std::string> derive_heading_description(const std::string& sub_code_description) {
    auto decoded = decode_utf8(sub_code_description);
    if (!decoded) return std::nullopt;
    std::u32string_view text(*decoded);
    text = text.substr(0, text.find(U'.'));
    text = text.substr(0, kDerivedLength);  // the cut comes before the stripping
    text = strip_unicode_space(text);
    if (text.empty()) return std::nullopt;
    return encode_utf8(title_case(text));
}

std::vector<HsFileRow> collect_hs_rows(const json::Value& document) {
    std::vector<HsFileRow> rows;
    const auto& items = elements(document, "The file's content");
    rows.reserve(items.size());
    for (const json::Value& item : items) {
        require_object(item, "An element of the file");
        if (item.contains("subCodes")) {
            add_heading(item, rows);
        } else {
            add_flat_record(item, rows);
        }
    }
    return rows;
}

}  // namespace quorvex::database::internal
