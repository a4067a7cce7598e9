/*
 * Implements the reading helpers the invoice checks use over nlohmann ordered_json: an emptiness
 * test, a key lookup with a fallback, a text read that throws on other kinds, and the kind names
 * used in those error messages.
 */
#include "utils/validators/json_values.h"

#include <stdexcept>

namespace quorvex::validators::detail {

// Only a string's length is tested, so white-space text is not empty; a float -0.0 compares equal
// to 0.0 and counts as empty.
bool is_empty(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return true;
        case Json::value_t::boolean: return !value.get<bool>();
        case Json::value_t::number_integer: return value.get<int64_t>() == 0;
        case Json::value_t::number_unsigned: return value.get<uint64_t>() == 0;
        case Json::value_t::number_float: return value.get<double>() == 0.0;
        case Json::value_t::string: return value.get_ref<const std::string&>().empty();
        case Json::value_t::array:
        case Json::value_t::object:
        case Json::value_t::binary: return value.empty();
        case Json::value_t::discarded: return true;
    }
    // Reached only for a type value outside the listed cases, which then counts as empty.
    return true;
}

const Json& value_or(const Json& record, std::string_view key, const Json& fallback) {
    const auto it = record.find(key);
    // The result refers either into `record` or to `fallback`, so both must outlive its use.
    return it == record.end() ? fallback : *it;
}

const std::string& text_argument(const Json& value, std::string_view parameter) {
    if (!value.is_string())
        throw std::invalid_argument(std::string(parameter) + " must be text, not " + kind_name(value));
    return value.get_ref<const std::string&>();
}

std::string kind_name(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "number";
        case Json::value_t::string: return "text";
        case Json::value_t::array: return "list";
        case Json::value_t::object: return "record";
        case Json::value_t::binary: return "binary data";
        case Json::value_t::discarded: return "nothing";
    }
    return "nothing";
}

}  // namespace quorvex::validators::detail
