#pragma once
// Checks of dates, date ranges and tax periods, and the current tax period.
//
// Dates are read against a strftime-style format, "%Y-%m-%d" by default (year of four ASCII digits,
// month and day of one or two; digits of other scripts are not accepted in dates). Formats may use
// %Y %m %d %H %M %S and %%; any other directive makes every date unreadable. Blank, strip and digit
// are meant as in identifier_checks.h. No state, no logging, no exceptions; any thread.
// validate_date_not_future and get_current_tax_period read the local clock once per call.

#include <string>
#include <string_view>

#include "utils/validators/check_results.h"
#include "utils/validators/field_limits.h"
#include "validators_export.h"

namespace quorvex::validators {

// A readable date of the years 2000 to 2100.
VALIDATORS_EXPORT CheckResult validate_date(std::string_view date_str, std::string_view format_str = "%Y-%m-%d");

// As validate_date, and not later than today (today is accepted).
VALIDATORS_EXPORT CheckResult validate_date_not_future(std::string_view date_str,
                                                       std::string_view format_str = "%Y-%m-%d");

// Two readable dates (of any year), the start not later than the end.
VALIDATORS_EXPORT CheckResult validate_date_range(std::string_view date_from, std::string_view date_to,
                                                  std::string_view format_str = "%Y-%m-%d");

// YYYYMM with "-" and "/" anywhere ignored: year 2000..2100, month 01..12. Decimal digits of any
// script count by their value; superscript or circled digits are refused.
VALIDATORS_EXPORT CheckResult validate_tax_period(std::string_view tax_period);

// This month as YYYYMM, e.g. "202603".
VALIDATORS_EXPORT std::string get_current_tax_period();

}  // namespace quorvex::validators
