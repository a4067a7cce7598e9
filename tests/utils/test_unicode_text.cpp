/*
 * Tests the UTF-8 routines. Strict decoding returns nothing for malformed input, and lenient
 * decoding substitutes U+FFFD. The tests also cover encoding back, reading one code point at a
 * byte offset, counting characters and trimming Unicode white space at the ends.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "utils/unicode_text.h"

namespace unicode = quorvex::unicode;

// The same table for both forms: the strict one refuses every malformed text, the lenient one
// turns each byte that does not begin a well-formed sequence into U+FFFD and reads on.
TEST(UnicodeText, StrictAndLenientDecodingAgreeOnWhatIsMalformed) {
    // Each row holds the bytes, the strict result (nullopt when malformed) and the lenient result.
    // Overlong forms, surrogates and values above U+10FFFF are all malformed, and the lenient form
    // gives one U+FFFD for each of their bytes.
    const struct {
        const char* name;
        std::string text;
        std::optional<std::u32string> strict;
        std::u32string lenient;
    } cases[] = {
        {"valid", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"a\u00E9\u20AC\U0001F600", U"a\u00E9\u20AC\U0001F600"},
        {"empty", "", U"", U""},
        {"stray continuation", "a\x80" "b", std::nullopt, U"a\uFFFDb"},
        {"cut short by the end", "a\xC3", std::nullopt, U"a\uFFFD"},
        {"cut short by a letter", "\xE2\x82" "A", std::nullopt, U"\uFFFD\uFFFDA"},
        {"overlong slash", "\xC0\xAF", std::nullopt, U"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xE0\x80\xAF", std::nullopt, U"\uFFFD\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", std::nullopt, U"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", std::nullopt, U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"never a lead byte", "\xFFx", std::nullopt, U"\uFFFDx"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(unicode::decode_utf8(c.text), c.strict) << c.name;
        EXPECT_EQ(unicode::is_valid_utf8(c.text), c.strict.has_value()) << c.name;
        EXPECT_EQ(unicode::decode_utf8_replacing(c.text), c.lenient) << c.name;
        // Only well-formed rows are encoded back, and the round trip must reproduce the bytes
        // exactly.
        if (c.strict) {
            EXPECT_EQ(unicode::encode_utf8(*c.strict), c.text) << c.name;
        }
    }
}

TEST(UnicodeText, ReadsOneCodePointAtATime) {
    const std::string text = "\xD8\xB3" "a\xF0\x9F\x98\x80";
    // The result holds the code point and its byte length. Offsets 0, 2 and 3 are where the three
    // characters start.
    EXPECT_EQ(unicode::read_code_point(text, 0).value, U'\u0633');
    EXPECT_EQ(unicode::read_code_point(text, 0).length, 2u);
    EXPECT_EQ(unicode::read_code_point(text, 2).length, 1u);
    EXPECT_EQ(unicode::read_code_point(text, 3).value, U'\U0001F600');
    // A length of 0 marks an offset that does not begin a sequence.
    EXPECT_EQ(unicode::read_code_point(text, 4).length, 0u);  // inside the sequence
}

TEST(UnicodeText, CountsCharactersNotBytes) {
    EXPECT_EQ(unicode::character_count("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), 4u);
    EXPECT_EQ(unicode::character_count(""), 0u);
    EXPECT_EQ(unicode::character_count("\xE2\x82" "A"), 2u);  // malformed: the bytes that continue nothing
}

TEST(UnicodeText, StripsUnicodeWhiteSpaceAtBothEnds) {
    // Trimming covers no-break, ideographic and thin spaces as well as ASCII ones, and inner
    // spaces are left alone.
    EXPECT_EQ(unicode::strip_space(U"\u00A0\t a b \u3000\u2009"), U"a b");
    EXPECT_EQ(unicode::strip_space(U" \u202F "), U"");
    EXPECT_EQ(unicode::strip_space(U"\u200Bx"), U"\u200Bx");  // a zero-width space is not white space
}
