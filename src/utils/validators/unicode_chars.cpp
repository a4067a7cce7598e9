/*
 * Answers the character questions of the validators without a Unicode library. Decimal digits are
 * found by binary search over a sorted table of run starts, other digits and white space by binary
 * search over sorted inclusive ranges. UTF-8 is converted to and from code points by hand:
 * decode_utf8 turns each bad byte into U+FFFD and moves on one byte, so any input decodes, while
 * encode_utf8 writes one to four bytes per code point without checking it.
 */
#include "utils/validators/unicode_chars.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace quorvex::validators::detail {
namespace {

// First code point (the zero) of every run of ten decimal digits, general category Nd, Unicode 15.0.
// Every Nd character belongs to exactly one such run, and its value is its distance from the zero.
constexpr std::array<char32_t, 68> kDecimalZeros = {
    0x0030,  0x0660,  0x06F0,  0x07C0,  0x0966,  0x09E6,  0x0A66,  0x0AE6,  0x0B66,  0x0BE6,  0x0C66,
    0x0CE6,  0x0D66,  0x0DE6,  0x0E50,  0x0ED0,  0x0F20,  0x1040,  0x1090,  0x17E0,  0x1810,  0x1946,
    0x19D0,  0x1A80,  0x1A90,  0x1B50,  0x1BB0,  0x1C40,  0x1C50,  0xA620,  0xA8D0,  0xA900,  0xA9D0,
    0xA9F0,  0xAA50,  0xABF0,  0xFF10,  0x104A0, 0x10D30, 0x11066, 0x110F0, 0x11136, 0x111D0, 0x112F0,
    0x11450, 0x114D0, 0x11650, 0x116C0, 0x11730, 0x118E0, 0x11950, 0x11C50, 0x11D50, 0x11DA0, 0x11F50,
    0x16A60, 0x16AC0, 0x16B50, 0x1D7CE, 0x1D7D8, 0x1D7E2, 0x1D7EC, 0x1D7F6, 0x1E140, 0x1E2F0, 0x1E4F0,
    0x1E950, 0x1FBF0,
};

// An inclusive range of code points; a table of ranges must be sorted by first and free of
// overlaps for in_ranges to work.
struct Range {
    char32_t first;
    char32_t last;
};

// Characters of numeric type Digit (digits that are not decimal digits), Unicode 15.0: superscripts,
// subscripts, circled and parenthesised digits, Ethiopic, Tai Tham, Kharoshthi, Rumi, Brahmi numbers
// and the digits with a comma or full stop.
constexpr std::array<Range, 20> kDigitOnly = {{
    {0x00B2, 0x00B3},   {0x00B9, 0x00B9},   {0x1369, 0x1371},   {0x19DA, 0x19DA},   {0x2070, 0x2070},
    {0x2074, 0x2079},   {0x2080, 0x2089},   {0x2460, 0x2468},   {0x2474, 0x247C},   {0x2488, 0x2490},
    {0x24EA, 0x24EA},   {0x24F5, 0x24FD},   {0x24FF, 0x24FF},   {0x2776, 0x277E},   {0x2780, 0x2788},
    {0x278A, 0x2792},   {0x10A40, 0x10A43}, {0x10E60, 0x10E68}, {0x11052, 0x1105A}, {0x1F100, 0x1F10A},
}};

// White space as inclusive ranges, sorted ascending.
constexpr std::array<Range, 10> kSpaces = {{
    {0x0009, 0x000D}, {0x001C, 0x0020}, {0x0085, 0x0085}, {0x00A0, 0x00A0}, {0x1680, 0x1680},
    {0x2000, 0x200A}, {0x2028, 0x2029}, {0x202F, 0x202F}, {0x205F, 0x205F}, {0x3000, 0x3000},
}};

template <size_t N>
bool in_ranges(const std::array<Range, N>& ranges, char32_t c) {
    // upper_bound gives the first range starting after c, so only the range before it can hold c;
    // for U+2005 that is U+2000..U+200A, which matches.
    const auto it = std::upper_bound(ranges.begin(), ranges.end(), c,
                                     [](char32_t value, const Range& r) { return value < r.first; });
    return it != ranges.begin() && c <= std::prev(it)->last;
}

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

int decimal_value(char32_t c) {
    // The nearest zero at or below c is found, and c is a digit only when less than ten above it:
    // U+0665 is 5 above U+0660 and gives 5, U+0670 is 16 above and gives -1.
    const auto it = std::upper_bound(kDecimalZeros.begin(), kDecimalZeros.end(), c);
    // Code points below the first zero have no run.
    if (it == kDecimalZeros.begin()) return -1;
    const char32_t zero = *std::prev(it);
    return c - zero < 10 ? static_cast<int>(c - zero) : -1;
}

bool is_unicode_decimal(char32_t c) { return decimal_value(c) >= 0; }

bool is_unicode_digit(char32_t c) { return is_unicode_decimal(c) || in_ranges(kDigitOnly, c); }

bool is_unicode_space(char32_t c) { return in_ranges(kSpaces, c); }

std::u32string decode_utf8(std::string_view text) {
    std::u32string out;
    // Each byte yields at most one code point, so text.size() is always enough room.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        size_t length = 0;
        char32_t c = 0;
        char32_t minimum = 0;
        // C0, C1 and F5..FF never lead a sequence; they keep length 0 and are refused below.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, c = lead & 0x1F, minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, c = lead & 0x0F, minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, c = lead & 0x07, minimum = 0x10000;
        }
        // A sequence cut off by the end of the text is refused as well.
        bool ok = length > 0 && i + length <= text.size();
        for (size_t k = 1; ok && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) ok = false;
            // After a bad continuation byte one more shift still happens, but ok is false, the
            // loop stops and c is dropped.
            c = (c << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        if (ok && (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
        if (ok) {
            out.push_back(c);
            i += length;
        } else {
            out.push_back(kReplacement);
            // Only the lead byte is consumed on failure, so the bytes after it are decoded afresh:
            // the two bytes E2 41 give U+FFFD and then "A".
            ++i;
        }
    }
    return out;
}

std::string encode_utf8(std::u32string_view text) {
    std::string out;
    // One byte per code point is the minimum; longer characters grow the string.
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace quorvex::validators::detail
