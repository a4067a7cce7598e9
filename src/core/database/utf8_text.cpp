/*
 * Converts text between UTF-8 bytes and code points, trims Unicode white space and title-cases
 * code points. decode_utf8 and is_valid_utf8 both rely on read_code_point, which rejects truncated
 * sequences, bad continuation bytes, overlong forms, surrogates and values above U+10FFFF;
 * encode_utf8 goes the other way without checks. The letter tests and case mappings that
 * title_case uses handle ASCII inline and send everything else to one private C.UTF-8 locale,
 * created on first use. If that locale cannot be created, every non-ASCII character counts as a
 * non-letter and keeps its case.
 */
#include "core/database/utf8_text.h"

#include <locale.h>
#include <wctype.h>

#include <cstdint>

namespace quorvex::database::internal {
namespace {

// Letter classes and case mappings come from the C library's UTF-8 tables, in a locale object of
// our own: the process-wide locale (which the GUI sets) plays no part.
locale_t unicode_locale() {
    // A function-local static, so newlocale runs once even with several threads, and the object
    // lives until exit; on failure it holds (locale_t)0, which every caller tests before use.
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}

bool is_letter(char32_t c) {
    // ASCII is answered without the locale, so A-Z and a-z stay letters even when the locale is
    // missing.
    if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const locale_t locale = unicode_locale();
    return locale && iswalpha_l(static_cast<wint_t>(c), locale);
}

char32_t to_upper(char32_t c) {
    // Upper and lower case ASCII differ by 32: 'a' (0x61) minus 32 gives 'A' (0x41).
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
    const locale_t locale = unicode_locale();
    return locale ? static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), locale)) : c;
}

char32_t to_lower(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    const locale_t locale = unicode_locale();
    return locale ? static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), locale)) : c;
}

}  // namespace

namespace {

// Reads one code point at text[i]; returns its length in bytes, 0 when the bytes there are not UTF-8.
std::size_t read_code_point(std::string_view text, std::size_t i, char32_t& out) {
    // Worked case: bytes 0xC3 0xA9. The lead 0xC3 matches 110xxxxx, so extra is 1 and cp starts at
    // 0x03; the continuation adds 0xA9 & 0x3f = 0x29, giving (0x03 << 6) | 0x29 = 0xE9, and the
    // length returned is 2.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
        out = c;
        return 1;
    }
    std::size_t extra = 0;
    std::uint32_t cp = 0;
    if ((c & 0xe0) == 0xc0) {
        extra = 1;
        cp = c & 0x1f;
    } else if ((c & 0xf0) == 0xe0) {
        extra = 2;
        cp = c & 0x0f;
    } else if ((c & 0xf8) == 0xf0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // All `extra` continuation bytes must lie inside the text; a sequence cut off at the end fails
    // here rather than reading past it.
    if (i + extra >= text.size()) return 0;
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto cc = static_cast<unsigned char>(text[i + k]);
        if ((cc & 0xc0) != 0x80) return 0;
        cp = (cp << 6) | (cc & 0x3f);
    }
    // A value that fits a shorter form is rejected: 0xC0 0x80 decodes to 0, below 0x80, so it
    // fails instead of standing in for a NUL byte.
    const bool overlong = (extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
    if (overlong || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
    out = static_cast<char32_t>(cp);
    return extra + 1;
}

}  // namespace

std::optional<std::u32string> decode_utf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    char32_t cp = 0;
    // The first bad sequence ends the whole decode with nothing; no partial result is returned.
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = read_code_point(text, i, cp);
        if (length == 0) return std::nullopt;
        out += cp;
        i += length;
    }
    return out;
}

bool is_valid_utf8(std::string_view text) {
    char32_t cp = 0;
    for (std::size_t i = 0; i < text.size();) {
        // ASCII bytes are skipped directly, so read_code_point is only called for multi-byte
        // sequences.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = read_code_point(text, i, cp);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string encode_utf8(std::u32string_view text) {
    std::string out;
    // Reserves one byte per code point, the minimum; each one takes 1 to 4 bytes.
    out.reserve(text.size());
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xc0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xe0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else {
            out += static_cast<char>(0xf0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (c & 0x3f));
        }
    }
    return out;
}

// Besides tab to carriage return and the space, this counts the separators U+001C to U+001F,
// U+0085, the no-break spaces U+00A0 and U+202F, and U+2000 to U+200A through the default case;
// U+200B is not included.
bool is_unicode_space(char32_t c) {
    switch (c) {
        case 0x09: case 0x0a: case 0x0b: case 0x0c: case 0x0d:
        case 0x1c: case 0x1d: case 0x1e: case 0x1f: case 0x20:
        case 0x85: case 0xa0: case 0x1680:
        case 0x2028: case 0x2029: case 0x202f: case 0x205f: case 0x3000:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200a;
    }
}

// Returns a view into the caller's text, so that text must outlive the result; text made only of
// spaces gives an empty view.
std::u32string_view strip_unicode_space(std::u32string_view text) {
    while (!text.empty() && is_unicode_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_unicode_space(text.back())) text.remove_suffix(1);
    return text;
}

// Any non-letter, digits and apostrophes included, starts a new word: "o'BRIEN" becomes "O'Brien".
// The output has exactly one code point per input code point.
std::u32string title_case(std::u32string_view text) {
    std::u32string out;
    out.reserve(text.size());
    bool after_letter = false;
    for (const char32_t c : text) {
        const bool letter = is_letter(c);
        out += letter ? (after_letter ? to_lower(c) : to_upper(c)) : c;
        after_letter = letter;
    }
    return out;
}

}  // namespace quorvex::database::internal
