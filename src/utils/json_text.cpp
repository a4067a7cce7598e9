/*
 * Writes an nlohmann::ordered_json value as one-line JSON text by recursive descent. append_value
 * dispatches on the value's type, and every string and key goes through append_string, which
 * decodes the UTF-8 one code point at a time and escapes everything outside printable ASCII. dumps
 * and quote both build their result into a single output string. loads hands parsing to nlohmann
 * unchanged.
 */
#include "utils/json_text.h"

#include <cstdio>
#include <stdexcept>

#include "utils/number_text.h"
#include "utils/unicode_text.h"

namespace quorvex::json {
namespace {

void append_escape(std::string& out, unsigned code) {
    char buffer[16];  // room for any unsigned, though only values below 0x10000 come here
    std::snprintf(buffer, sizeof buffer, "\\u%04x", code);
    out += buffer;
}

// Decodes one UTF-8 sequence at text[i]; advances i. Throws on malformed input.
char32_t next_code_point(std::string_view text, size_t& i) {
    const unicode::CodePoint point = unicode::read_code_point(text, i);
    // A zero length marks a malformed sequence; throwing here also keeps the caller's loop from
    // running forever with i never advancing.
    if (point.length == 0) throw std::invalid_argument("text is not valid UTF-8");
    i += point.length;
    return point.value;
}

void append_string(std::string& out, std::string_view text) {
    out.push_back('"');
    size_t i = 0;
    while (i < text.size()) {
        const char32_t c = next_code_point(text, i);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (c < 0x20) {
                append_escape(out, c);
            } else if (c < 0x80) {
                out.push_back(static_cast<char>(c));
            } else if (c < 0x10000) {
                append_escape(out, c);
            } else {
                const char32_t v = c - 0x10000;
                append_escape(out, 0xD800 + (v >> 10));
                append_escape(out, 0xDC00 + (v & 0x3FF));
            }
        }
    }
    out.push_back('"');
}

void append_value(std::string& out, const Value& value) {
    switch (value.type()) {
    case Value::value_t::null: out += "null"; break;
    case Value::value_t::boolean: out += value.get<bool>() ? "true" : "false"; break;
    // Integers print as plain digits and never get a fraction.
    case Value::value_t::number_integer: out += std::to_string(value.get<std::int64_t>()); break;
    case Value::value_t::number_unsigned: out += std::to_string(value.get<std::uint64_t>()); break;
    // Reals go through numbers::python_repr for Python's shortest form.
    case Value::value_t::number_float: out += numbers::python_repr(value.get<double>()); break;
    case Value::value_t::string: append_string(out, value.get_ref<const std::string&>()); break;
    case Value::value_t::array: {
        out.push_back('[');
        bool first = true;
        for (const auto& element : value) {
            // ", " goes before every element but the first, so an empty array gives "[]".
            if (!first) out += ", ";
            first = false;
            append_value(out, element);
        }
        out.push_back(']');
        break;
    }
    case Value::value_t::object: {
        out.push_back('{');
        bool first = true;
        // items() yields keys in insertion order because Value is ordered_json.
        for (const auto& [key, element] : value.items()) {
            if (!first) out += ", ";
            first = false;
            append_string(out, key);
            out += ": ";
            append_value(out, element);
        }
        out.push_back('}');
        break;
    }
    // Throwing here leaves out partly built, but dumps and quote never return it because the
    // exception leaves them first.
    case Value::value_t::binary:
        throw std::invalid_argument("binary values have no JSON text form");
    case Value::value_t::discarded:
        throw std::invalid_argument("a discarded value has no JSON text form");
    }
}

}  // namespace

std::string dumps(const Value& value) {
    std::string out;
    append_value(out, value);
    return out;
}

Value loads(std::string_view text) { return Value::parse(text.begin(), text.end()); }

std::string quote(std::string_view text) {
    std::string out;
    append_string(out, text);
    return out;
}

}  // namespace quorvex::json
