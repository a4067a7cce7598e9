#pragma once
// Dates, times and tax periods as text. Times are local time as std::tm; formats are strftime
// formats, always read and written in the C locale (English month names, whatever locale the GUI
// set). Stateless and thread-safe.

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "quorvex_common_export.h"

namespace quorvex::utils::helpers {

// The current local date and time.
QUORVEX_COMMON_EXPORT std::tm local_now();

// The six-digit tax period "%Y%m" of the date (of now when none is given).
QUORVEX_COMMON_EXPORT std::string get_tax_period();
QUORVEX_COMMON_EXPORT std::string get_tax_period(const std::tm& date);

// The date text re-formatted ("2025-05-21" gives "21 May 2025"). When the text does not match the
// input format it is returned unchanged, logged at DEBUG as "Date format error: ...".
QUORVEX_COMMON_EXPORT std::string format_date(std::string_view date_str, std::string_view input_format = "%Y-%m-%d",
                                              std::string_view output_format = "%d %b %Y");

QUORVEX_COMMON_EXPORT std::string format_datetime(const std::tm& dt, std::string_view format = "%Y-%m-%d %H:%M:%S");
QUORVEX_COMMON_EXPORT std::string format_datetime();  // now
QUORVEX_COMMON_EXPORT std::string get_current_date(std::string_view format = "%Y-%m-%d");
QUORVEX_COMMON_EXPORT std::string get_current_datetime(std::string_view format = "%Y-%m-%d %H:%M:%S");

// The date and time the text spells in the format, or nothing when the whole text does not match
// it or names a day that does not exist (fields the format lacks are 1900-01-01 00:00:00).
QUORVEX_COMMON_EXPORT std::optional<std::tm> parse_date(std::string_view date_str, std::string_view format = "%Y-%m-%d");

// date2 (now when absent or empty) minus date1 in whole days, rounded down; so with date2 absent
// today's date gives 0 and tomorrow's -1. 0 when a date cannot be read.
QUORVEX_COMMON_EXPORT long long date_difference_days(std::string_view date1,
                                                     std::optional<std::string_view> date2 = std::nullopt,
                                                     std::string_view format = "%Y-%m-%d");

}  // namespace quorvex::utils::helpers
