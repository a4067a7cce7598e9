#pragma once
// Reads a date against a strftime-style format, the way Python's datetime.strptime does for the
// directives we support. Internal.

#include <compare>
#include <optional>
#include <string_view>

namespace quorvex::validators::detail {

struct DateTime {
    int year = 1900;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    auto operator<=>(const DateTime&) const = default;
};

// The whole text must match the whole format: each literal character (ASCII letters in either case), a
// run of white space in the format against one or more white-space characters, and the directives
//   %Y four ASCII digits          %m 1..12, one or two digits    %d 1..31, one or two digits or " 7"
//   %H 0..23                      %M 0..59                       %S 0..61 (60 and 61 then fail)
//   %% a "%"
// Only ASCII digits are read. Fields without a directive take 1900-01-01 00:00:00. Fails (nothing)
// on any mismatch, left-over text, a date the calendar lacks (year 0, 30 February), an unknown or
// repeated directive or a lone "%".
std::optional<DateTime> parse_date(std::u32string_view text, std::u32string_view format);

}  // namespace quorvex::validators::detail
