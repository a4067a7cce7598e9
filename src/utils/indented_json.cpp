#include "utils/indented_json.h"

#include <cstddef>
#include <string_view>

#include "utils/unicode_text.h"

namespace quorvex::json {
namespace {

// Accepts both letter cases, returning -1 for any other character.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The four hex digits at text[at], or -1.
long read_hex4(std::string_view text, std::size_t at) {
    // -1 when fewer than four characters remain or one is not a hex digit, e.g. "00e9" gives 233.
    if (at + 4 > text.size()) return -1;
    long value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const int digit = hex_value(text[at + i]);
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

// Copies the string literal starting at text[i] (the opening quote) and returns the index after
// its closing quote.
std::size_t copy_string(std::string_view text, std::size_t i, NonAscii non_ascii, std::string& out) {
    out += text[i++];
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            out += c;
            return i + 1;
        }
        // Ordinary characters, and a lone backslash at the very end of the text, are copied as
        // they are.
        if (c != '\\' || i + 1 >= text.size()) {
            out += c;
            ++i;
            continue;
        }
        // Any other escape, such as \" or \\, is copied as two characters, so an escaped quote
        // never ends the string.
        if (text[i + 1] != 'u' || non_ascii == NonAscii::Escape) {
            out.append(text.substr(i, 2));
            i += 2;
            continue;
        }
        const long unit = read_hex4(text, i + 2);
        // dumps() escapes the controls below U+0020 and everything from U+007F up; only the
        // latter is written as itself.
        if (unit < 0x20) {
            out.append(text.substr(i, 6));
            i += 6;
            continue;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 12 <= text.size() && text[i + 6] == '\\' && text[i + 7] == 'u') {
            const long low = read_hex4(text, i + 8);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                unicode::append_utf8(out, static_cast<char32_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
                i += 12;
                continue;
            }
        }
        unicode::append_utf8(out, static_cast<char32_t>(unit));
        i += 6;
    }
    return i;
}

// Starts a new line indented by two spaces per level of depth.
void new_line(std::string& out, int depth) {
    out += '\n';
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

}  // namespace

std::string dumps_indented(const Value& value, NonAscii non_ascii) {
    const std::string flat = dumps(value);
    const std::string_view text = flat;
    std::string out;
    // Doubling the size is only a capacity guess for the added newlines and spaces.
    out.reserve(text.size() * 2);
    int depth = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '"') {
            i = copy_string(text, i, non_ascii, out);
        } else if (c == '{' || c == '[') {
            const char closer = c == '{' ? '}' : ']';
            // An empty object or array stays on one line as {} or [], without an indented blank
            // line.
            if (i + 1 < text.size() && text[i + 1] == closer) {
                out += c;
                out += closer;
                i += 2;
                continue;
            }
            out += c;
            // E.g. {"a":[1]} becomes five lines: "{", then "a": [ at two spaces, 1 at four spaces,
            // ] at two spaces, and }.
            new_line(out, ++depth);
            ++i;
        } else if (c == '}' || c == ']') {
            new_line(out, --depth);
            out += c;
            ++i;
        } else if (c == ',') {
            out += ',';
            new_line(out, depth);
            // A space already following the comma or colon is skipped, so input with or without
            // separator spaces gives the same output.
            i += (i + 1 < text.size() && text[i + 1] == ' ') ? 2 : 1;
        } else if (c == ':') {
            out += ": ";
            i += (i + 1 < text.size() && text[i + 1] == ' ') ? 2 : 1;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

}  // namespace quorvex::json
