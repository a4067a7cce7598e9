#include "utils/json_text.h"

#include <cstdio>
#include <stdexcept>

#include "utils/number_text.h"

namespace quorvex::json {
namespace {

void append_escape(std::string& out, unsigned code) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\u%04x", code);
    out += buffer;
}

// Decodes one UTF-8 sequence at text[i]; advances i. Throws on malformed input.
char32_t decode_utf8(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    char32_t code = 0;
    if (lead < 0x80) { ++i; return lead; }
    if ((lead & 0xE0) == 0xC0) { length = 2; code = lead & 0x1F; }
    else if ((lead & 0xF0) == 0xE0) { length = 3; code = lead & 0x0F; }
    else if ((lead & 0xF8) == 0xF0) { length = 4; code = lead & 0x07; }
    else throw std::invalid_argument("text is not valid UTF-8");
    if (i + length > text.size()) throw std::invalid_argument("text is not valid UTF-8");
    for (size_t k = 1; k < length; ++k) {
        const unsigned char c = byte(i + k);
        if ((c & 0xC0) != 0x80) throw std::invalid_argument("text is not valid UTF-8");
        code = (code << 6) | (c & 0x3F);
    }
    static constexpr char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < minimum[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        throw std::invalid_argument("text is not valid UTF-8");
    i += length;
    return code;
}

void append_string(std::string& out, std::string_view text) {
    out.push_back('"');
    size_t i = 0;
    while (i < text.size()) {
        const char32_t c = decode_utf8(text, i);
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
    case Value::value_t::number_integer: out += std::to_string(value.get<std::int64_t>()); break;
    case Value::value_t::number_unsigned: out += std::to_string(value.get<std::uint64_t>()); break;
    case Value::value_t::number_float: out += numbers::python_repr(value.get<double>()); break;
    case Value::value_t::string: append_string(out, value.get_ref<const std::string&>()); break;
    case Value::value_t::array: {
        out.push_back('[');
        bool first = true;
        for (const auto& element : value) {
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
