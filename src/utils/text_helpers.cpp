/*
 * Text helpers that decode UTF-8 leniently to code points, work on those and encode the result
 * again, so malformed bytes come back as U+FFFD. squeeze is shared by both modes of clean_string,
 * and generate_unique_id draws its digits from the secure random source.
 */
#include "utils/text_helpers.h"

#include <algorithm>

#include "utils/secure_random.h"
#include "utils/unicode_text.h"

namespace quorvex::utils::helpers {
namespace {

using Points = std::u32string;

// Runs of white space made one blank, the ends trimmed.
Points squeeze(const Points& points) {
    Points out;
    bool pending_space = false;
    for (const char32_t cp : points) {
        if (unicode::is_space(cp)) {
            pending_space = true;
            continue;
        }
        // A blank is written only before a later non-space character and only after earlier
        // output, so leading and trailing runs vanish.
        if (pending_space && !out.empty()) out.push_back(U' ');
        pending_space = false;
        out.push_back(cp);
    }
    return out;
}

}  // namespace

std::string truncate_string(std::string_view text, std::size_t max_length, std::string_view suffix) {
    const Points points = unicode::decode_utf8_replacing(text);
    // A short text is returned as the original bytes, while a cut one is re-encoded, its malformed
    // bytes as U+FFFD.
    if (points.size() <= max_length) return std::string(text);
    const Points tail = unicode::decode_utf8_replacing(suffix);
    if (max_length < tail.size()) return unicode::encode_utf8(Points(tail.begin(), tail.begin() + static_cast<long>(max_length)));
    Points cut(points.begin(), points.begin() + static_cast<long>(max_length - tail.size()));
    return unicode::encode_utf8(cut) + std::string(suffix);
}

std::string clean_string(std::string_view text, bool allow_newlines) {
    const Points points = unicode::decode_utf8_replacing(text);
    if (!allow_newlines) return unicode::encode_utf8(squeeze(points));
    Points joined;
    auto start = points.begin();
    // Each "\n" starts a new line, so empty lines are kept: "a \n\n b" gives "a\n\nb"; the final
    // strip then removes line breaks at either end.
    while (true) {
        const auto stop = std::find(start, points.end(), U'\n');
        if (start != points.begin()) joined.push_back(U'\n');
        const Points line = squeeze(Points(start, stop));
        joined.insert(joined.end(), line.begin(), line.end());
        if (stop == points.end()) break;
        start = stop + 1;
    }
    return unicode::encode_utf8(unicode::strip_space(joined));
}

std::string extract_digits(std::string_view text) {
    std::string digits;
    for (const char32_t cp : unicode::decode_utf8_replacing(text)) {
        if (unicode::is_digit(cp)) digits += unicode::encode_utf8(cp);
    }
    return digits;
}

std::string generate_unique_id(std::string_view prefix) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string id(prefix);
    // The first 12 hex digits of a version-4 UUID (time_low and time_mid) are all random.
    for (const std::uint8_t byte : secure_random::random_bytes(6)) {
        id.push_back(HEX[byte >> 4]);
        id.push_back(HEX[byte & 0x0F]);
    }
    return id;
}

bool is_empty(const json::Value& value) {
    if (value.is_null()) return true;
    if (value.is_string()) {
        // Malformed bytes decode to U+FFFD, which is not white space, so such a text is not empty.
        const Points points = unicode::decode_utf8_replacing(value.get_ref<const std::string&>());
        return std::all_of(points.begin(), points.end(), unicode::is_space);
    }
    if (value.is_array() || value.is_object()) return value.empty();
    return false;
}

}  // namespace quorvex::utils::helpers
