#pragma once
// The one emptiness test the client applies to values of the authority's answers: null, false, the
// number zero and an empty text, array or object are empty; every other value is not.
// Internal to the client.

#include <string>

#include "utils/json_text.h"

namespace quorvex::drovane {

inline bool is_empty_value(const json::Value& value) {
    switch (value.type()) {
        case json::Value::value_t::null: return true;
        case json::Value::value_t::boolean: return !value.get<bool>();
        case json::Value::value_t::number_integer: return value.get<long long>() == 0;
        case json::Value::value_t::number_unsigned: return value.get<unsigned long long>() == 0;
        case json::Value::value_t::number_float: return value.get<double>() == 0.0;
        case json::Value::value_t::string: return value.get_ref<const std::string&>().empty();
        case json::Value::value_t::binary: return value.get_binary().empty();
        case json::Value::value_t::array:
        case json::Value::value_t::object: return value.empty();
        default: return true;
    }
}

}  // namespace quorvex::drovane
