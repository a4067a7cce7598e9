/*
 * Decodes and encodes UTF-8 around one strict sequence reader, read_code_point: decode_utf8 and
 * is_valid_utf8 stop at its first refusal, while decode_utf8_replacing emits U+FFFD and moves one
 * byte on. The writer turns code points back into one to four bytes without checking them. White
 * space is a fixed set of code points, and digits are found by binary search in a sorted table of
 * closed ranges.
 */
#include "utils/unicode_text.h"

#include <algorithm>

namespace quorvex::unicode {
namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// Characters of numeric type Decimal or Digit (Unicode 14.0.0), as closed ranges in ascending order.
constexpr Range DIGITS[] = {
    {0x30, 0x39}, {0xB2, 0xB3}, {0xB9, 0xB9}, {0x660, 0x669}, {0x6F0, 0x6F9}, {0x7C0, 0x7C9}, {0x966, 0x96F},
    {0x9E6, 0x9EF}, {0xA66, 0xA6F}, {0xAE6, 0xAEF}, {0xB66, 0xB6F}, {0xBE6, 0xBEF}, {0xC66, 0xC6F},
    {0xCE6, 0xCEF}, {0xD66, 0xD6F}, {0xDE6, 0xDEF}, {0xE50, 0xE59}, {0xED0, 0xED9}, {0xF20, 0xF29},
    {0x1040, 0x1049}, {0x1090, 0x1099}, {0x1369, 0x1371}, {0x17E0, 0x17E9}, {0x1810, 0x1819}, {0x1946, 0x194F},
    {0x19D0, 0x19DA}, {0x1A80, 0x1A89}, {0x1A90, 0x1A99}, {0x1B50, 0x1B59}, {0x1BB0, 0x1BB9}, {0x1C40, 0x1C49},
    {0x1C50, 0x1C59}, {0x2070, 0x2070}, {0x2074, 0x2079}, {0x2080, 0x2089}, {0x2460, 0x2468}, {0x2474, 0x247C},
    {0x2488, 0x2490}, {0x24EA, 0x24EA}, {0x24F5, 0x24FD}, {0x24FF, 0x24FF}, {0x2776, 0x277E}, {0x2780, 0x2788},
    {0x278A, 0x2792}, {0xA620, 0xA629}, {0xA8D0, 0xA8D9}, {0xA900, 0xA909}, {0xA9D0, 0xA9D9}, {0xA9F0, 0xA9F9},
    {0xAA50, 0xAA59}, {0xABF0, 0xABF9}, {0xFF10, 0xFF19}, {0x104A0, 0x104A9}, {0x10A40, 0x10A43},
    {0x10D30, 0x10D39}, {0x10E60, 0x10E68}, {0x11052, 0x1105A}, {0x11066, 0x1106F}, {0x110F0, 0x110F9},
    {0x11136, 0x1113F}, {0x111D0, 0x111D9}, {0x112F0, 0x112F9}, {0x11450, 0x11459}, {0x114D0, 0x114D9},
    {0x11650, 0x11659}, {0x116C0, 0x116C9}, {0x11730, 0x11739}, {0x118E0, 0x118E9}, {0x11950, 0x11959},
    {0x11C50, 0x11C59}, {0x11D50, 0x11D59}, {0x11DA0, 0x11DA9}, {0x16A60, 0x16A69}, {0x16AC0, 0x16AC9},
    {0x16B50, 0x16B59}, {0x1D7CE, 0x1D7FF}, {0x1E140, 0x1E149}, {0x1E2F0, 0x1E2F9}, {0x1E950, 0x1E959},
    {0x1F100, 0x1F10A}, {0x1FBF0, 0x1FBF9},
};

}  // namespace

CodePoint read_code_point(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1};
    std::size_t extra = 0;
    char32_t cp = 0;
    // The lead byte's high bits give the count of continuation bytes and its low bits the first
    // payload bits; bytes 0x80 to 0xBF and 0xF8 to 0xFF begin no sequence.
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return {};
    }
    // The last continuation byte would sit at at + extra, which must be inside the text.
    if (at + extra >= text.size()) return {};  // cut short at the end
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return {};
        // Worked for C3 A9: the lead leaves 0x03 and extra 1, then (0x03 << 6) | 0x29 gives 0xE9,
        // at least 0x80, so it is accepted with length 2.
        cp = (cp << 6) | (next & 0x3F);
    }
    static constexpr char32_t SMALLEST[] = {0, 0x80, 0x800, 0x10000};  // below these a form is overlong
    // C0 80 decodes to 0, below 0x80, and is refused as overlong; leads F5 to F7 give values above
    // 0x10FFFF.
    if (cp < SMALLEST[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
    return {cp, extra + 1};
}

std::optional<std::u32string> decode_utf8(std::string_view text) {
    std::u32string points;
    points.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const CodePoint point = read_code_point(text, i);
        if (point.length == 0) return std::nullopt;
        points.push_back(point.value);
        i += point.length;
    }
    return points;
}

bool is_valid_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {  // the common case, without the call
            ++i;
            continue;
        }
        const std::size_t length = read_code_point(text, i).length;
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::size_t character_count(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        // Only continuation bytes (10xxxxxx) are skipped, so a stray continuation byte counts as
        // nothing and a malformed lead counts as one.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::u32string decode_utf8_replacing(std::string_view text) {
    std::u32string points;
    points.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const CodePoint point = read_code_point(text, i);
        if (point.length == 0) {
            points.push_back(U'\uFFFD');
            // Moving one byte on lets the next byte start again: a text ending in E2 82 gives two
            // U+FFFD, as E2 is cut short and 82 begins no sequence.
            ++i;
            continue;
        }
        points.push_back(point.value);
        i += point.length;
    }
    return points;
}

void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string encode_utf8(char32_t cp) {
    std::string out;
    append_utf8(out, cp);
    return out;
}

std::string encode_utf8(std::u32string_view points) {
    std::string out;
    out.reserve(points.size());
    for (const char32_t cp : points) append_utf8(out, cp);
    return out;
}

bool is_space(char32_t cp) {
    switch (cp) {
        case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x1C: case 0x1D: case 0x1E: case 0x1F:
        case 0x20: case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F:
        case 0x3000:
            return true;
        default:
            // The values 0x2000 to 0x200A are tested as one range instead of eleven cases.
            return cp >= 0x2000 && cp <= 0x200A;
    }
}

std::u32string_view strip_space(std::u32string_view text) {
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    return text;
}

bool is_digit(char32_t cp) {
    const auto* end = std::end(DIGITS);
    // upper_bound finds the first range that starts above cp; as the ranges are ascending and
    // disjoint, only the one before can hold it. For 0x3A that is {0x30, 0x39}, and 0x3A is past
    // its end.
    const auto* found = std::upper_bound(std::begin(DIGITS), end, cp,
                                         [](char32_t value, const Range& range) { return value < range.first; });
    if (found == std::begin(DIGITS)) return false;
    --found;
    return cp <= found->last;
}

}  // namespace quorvex::unicode
