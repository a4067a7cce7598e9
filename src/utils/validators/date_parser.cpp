#include "utils/validators/date_parser.h"

#include <array>
#include <vector>

#include "utils/validators/unicode_chars.h"

namespace quorvex::validators::detail {
namespace {

// One alternative of a directive: a fixed sequence of ASCII character ranges.
struct Span {
    char lo;
    char hi;
};
using Alternative = std::vector<Span>;

enum Field { kYear, kMonth, kDay, kHour, kMinute, kSecond, kFieldCount };

constexpr Span kAny{'0', '9'};

// The alternatives in the order a regular-expression engine tries them. The first one that lets the
// rest of the format match wins, even when a later one would have let the whole text match: with
// "%m%d", "111" is read as month 11, day 1.
const std::array<std::vector<Alternative>, kFieldCount> kAlternatives = {{
    {{kAny, kAny, kAny, kAny}},                                                          // %Y
    {{{'1', '1'}, {'0', '2'}}, {{'0', '0'}, {'1', '9'}}, {{'1', '9'}}},                    // %m
    {{{'3', '3'}, {'0', '1'}}, {{'1', '2'}, kAny}, {{'0', '0'}, {'1', '9'}}, {{'1', '9'}},  // %d
     {{' ', ' '}, {'1', '9'}}},
    {{{'2', '2'}, {'0', '3'}}, {{'0', '1'}, kAny}, {kAny}},                                // %H
    {{{'0', '5'}, kAny}, {kAny}},                                                          // %M
    {{{'6', '6'}, {'0', '1'}}, {{'0', '5'}, kAny}, {kAny}},                                // %S
}};

struct Token {
    enum Kind { literal, spaces, directive } kind = literal;
    char32_t c = 0;      // literal
    Field field = kYear;  // directive
};

std::optional<std::vector<Token>> compile(std::u32string_view format) {
    std::vector<Token> tokens;
    std::array<bool, kFieldCount> seen{};
    for (size_t i = 0; i < format.size(); ++i) {
        const char32_t c = format[i];
        if (is_unicode_space(c)) {
            while (i + 1 < format.size() && is_unicode_space(format[i + 1])) ++i;
            tokens.push_back({Token::spaces});
            continue;
        }
        if (c != U'%') {
            tokens.push_back({Token::literal, c});
            continue;
        }
        if (++i == format.size()) return std::nullopt;
        Field field = kYear;
        switch (format[i]) {
            case U'%': tokens.push_back({Token::literal, U'%'}); continue;
            case U'Y': field = kYear; break;
            case U'm': field = kMonth; break;
            case U'd': field = kDay; break;
            case U'H': field = kHour; break;
            case U'M': field = kMinute; break;
            case U'S': field = kSecond; break;
            default: return std::nullopt;
        }
        if (seen[field]) return std::nullopt;
        seen[field] = true;
        tokens.push_back({Token::directive, 0, field});
    }
    return tokens;
}

char32_t ascii_lower(char32_t c) { return c >= U'A' && c <= U'Z' ? c + 32 : c; }

bool matches_at(const Alternative& alt, std::u32string_view text, size_t pos) {
    if (pos + alt.size() > text.size()) return false;
    for (size_t k = 0; k < alt.size(); ++k) {
        const char32_t c = text[pos + k];
        if (c < static_cast<char32_t>(alt[k].lo) || c > static_cast<char32_t>(alt[k].hi)) return false;
    }
    return true;
}

int value_of(std::u32string_view digits) {
    int v = 0;
    for (char32_t c : digits)
        if (c != U' ') v = v * 10 + static_cast<int>(c - U'0');
    return v;
}

class Matcher {
public:
    Matcher(const std::vector<Token>& tokens, std::u32string_view text) : tokens_(tokens), text_(text) {}

    // The end of the first match of tokens[ti..] at text[pos..] in the engine's order of preference
    // (not necessarily the end of the text). Only directives and a run of white space before "%d" are
    // real choice points; each directive occurs once, so the recursion stays a few levels deep.
    std::optional<size_t> match(size_t ti, size_t pos) {
        while (ti < tokens_.size()) {
            const Token& tok = tokens_[ti];
            if (tok.kind == Token::literal) {
                if (pos >= text_.size() || ascii_lower(text_[pos]) != ascii_lower(tok.c)) return std::nullopt;
                ++pos, ++ti;
            } else if (tok.kind == Token::spaces) {
                size_t run = 0;
                while (pos + run < text_.size() && is_unicode_space(text_[pos + run])) ++run;
                if (run == 0) return std::nullopt;
                // Greedy. Giving a space back can only help a following "%d", whose " 7" form starts
                // with one; every other next token starts with a character that is not white space.
                const bool day_follows = ti + 1 < tokens_.size() && tokens_[ti + 1].kind == Token::directive &&
                                         tokens_[ti + 1].field == kDay;
                if (!day_follows) {
                    pos += run, ++ti;
                    continue;
                }
                for (size_t r = run; r >= 1; --r)
                    if (auto end = match(ti + 1, pos + r)) return end;
                return std::nullopt;
            } else {
                for (const Alternative& alt : kAlternatives[tok.field]) {
                    if (!matches_at(alt, text_, pos)) continue;
                    fields[tok.field] = value_of(text_.substr(pos, alt.size()));
                    if (auto end = match(ti + 1, pos + alt.size())) return end;
                }
                return std::nullopt;
            }
        }
        return pos;
    }

    std::array<int, kFieldCount> fields = {1900, 1, 1, 0, 0, 0};

private:
    const std::vector<Token>& tokens_;
    std::u32string_view text_;
};

bool is_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap(year) ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<DateTime> parse_date(std::u32string_view text, std::u32string_view format) {
    const auto tokens = compile(format);
    if (!tokens) return std::nullopt;
    Matcher matcher(*tokens, text);
    // Like a regular-expression match from the start: the first match found must also reach the end.
    const auto end = matcher.match(0, 0);
    if (!end || *end != text.size()) return std::nullopt;
    const auto& f = matcher.fields;
    const DateTime dt{f[kYear], f[kMonth], f[kDay], f[kHour], f[kMinute], f[kSecond]};
    if (dt.year < 1 || dt.day > days_in_month(dt.year, dt.month) || dt.second > 59) return std::nullopt;
    return dt;
}

}  // namespace quorvex::validators::detail
