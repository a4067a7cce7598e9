/*
 * Writes a JSON value as text by recursive descent, appending everything to one string; each
 * container member gets its own line, and scalars come from json::dumps.
 */
#include "core/drovane/indented_json.h"

namespace quorvex::drovane {
namespace {

void write(const json::Value& value, int depth, std::string& out) {
    // Members of a container at depth d are indented 2(d+1) spaces and its closing bracket 2d;
    // e.g. {"a":[1]} becomes lines {, two spaces "a": [, four spaces 1, two spaces ], then },
    // while empty containers stay {} or [] on one line.
    const std::string inner(static_cast<std::size_t>(depth + 1) * 2, ' ');
    const std::string outer(static_cast<std::size_t>(depth) * 2, ' ');
    if (value.is_object()) {
        if (value.empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        bool first = true;
        for (const auto& [key, member] : value.items()) {
            if (!first) out += ",\n";
            first = false;
            out += inner + json::quote(key) + ": ";
            write(member, depth + 1, out);
        }
        out += "\n" + outer + "}";
    } else if (value.is_array()) {
        if (value.empty()) {
            out += "[]";
            return;
        }
        out += "[\n";
        bool first = true;
        for (const auto& element : value) {
            if (!first) out += ",\n";
            first = false;
            out += inner;
            write(element, depth + 1, out);
        }
        out += "\n" + outer + "]";
    } else {
        out += json::dumps(value);
    }
}

}  // namespace

std::string indented_json(const json::Value& value) {
    std::string out;
    write(value, 0, out);
    return out;
}

}  // namespace quorvex::drovane
