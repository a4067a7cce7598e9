/*
 * Tests the date validators. Each one reads text against a %-directive format (by default
 * %Y-%m-%d) and rejects dates that don't exist. Depending on the check, it also bounds the year to
 * 2000 through 2100, compares against today's local date, orders two dates, or checks a YYYYMM tax
 * period. The exact messages are part of what is tested, including the expected format shown back
 * with letter placeholders. local_date derives dates from the same local clock, so the tests that
 * depend on today work on any run day.
 */
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "utils/validators/date_checks.h"
#include "utils/validators/result_printers.h"

using namespace quorvex::validators;

namespace {

struct Case {
    std::string input;
    CheckResult expected;
};

// The local date `days_from_today` days from now, as YYYY-MM-DD.
std::string local_date(int days_from_today) {
    // This steps 86400 seconds per day from now; the date is then taken in local time with the
    // reentrant localtime_r.
    const std::time_t t = std::time(nullptr) + static_cast<std::time_t>(days_from_today) * 86400;
    std::tm local{};
    localtime_r(&t, &local);
    // Sixteen bytes hold the ten-character date and its terminating NUL.
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// The message repeats the format with %Y, %m and %d shown as YYYY, MM and DD.
const CheckResult kBadDefaultFormat{false, "Invalid date format. Expected: YYYY-MM-DD"};

}  // namespace

TEST(ValidateDate, DefaultFormat) {
    const CheckResult valid{true, "Valid date"};
    // Blank text, including an ideographic space, means the date is missing, and other text is
    // trimmed first. A month or day may be one digit, or a space and a digit, but not three
    // digits. Dates that don't exist, such as February 29 in 2025 or 2100, are format errors. Only
    // ASCII digits are read. The year bounds are checked after the format and have their own
    // messages.
    const Case cases[] = {
        {"", {false, "Date is required"}},
        {"  ", {false, "Date is required"}},
        {"\u3000", {false, "Date is required"}},
        {"2025-03-07", valid},
        {"2025-3-7", valid},
        {" 2025-03-07\t", valid},
        {"2025-03- 7", valid},  // a day may be a space and one digit
        {"2024-02-29", valid},
        {"2000-01-01", valid},
        {"2100-12-31", valid},
        {"25-03-07", kBadDefaultFormat},
        {"2025/03/07", kBadDefaultFormat},
        {"07-03-2025", kBadDefaultFormat},
        {"2025-03-07x", kBadDefaultFormat},
        {"2025-03-007", kBadDefaultFormat},
        {"2025-02-29", kBadDefaultFormat},
        {"2100-02-29", kBadDefaultFormat},
        {"2025-04-31", kBadDefaultFormat},
        {"2025-13-01", kBadDefaultFormat},
        {"2025-00-10", kBadDefaultFormat},
        {"2025-03-07 10:00", kBadDefaultFormat},
        {"0000-01-01", kBadDefaultFormat},  // the calendar has no year 0
        {"\u0662\u0660\u0662\u0665-\u0660\u0663-\u0660\u0667", kBadDefaultFormat},  // Arabic-Indic digits
        {"\uFF12\uFF10\uFF12\uFF15-03-07", kBadDefaultFormat},                       // full-width digits
        {"0001-01-01", {false, "Year must be 2000 or later"}},
        {"1999-12-31", {false, "Year must be 2000 or later"}},
        {"2101-01-01", {false, "Year seems invalid (too far in future)"}},
        {"9999-12-31", {false, "Year seems invalid (too far in future)"}},
    };
    for (const auto& c : cases) EXPECT_EQ(validate_date(c.input), c.expected) << c.input;
}

TEST(ValidateDate, OtherFormats) {
    EXPECT_EQ(validate_date("07/03/2025", "%d/%m/%Y"), (CheckResult{true, "Valid date"}));
    EXPECT_EQ(validate_date("2025-03-07", "%d/%m/%Y"),
              (CheckResult{false, "Invalid date format. Expected: DD/MM/YYYY"}));
    // Without a year directive the year is 1900.
    EXPECT_EQ(validate_date("03-07", "%m-%d"), (CheckResult{false, "Year must be 2000 or later"}));
    // February 29 in the default year 1900, which is not a leap year, can't exist, so it fails as
    // a format error before the year check.
    EXPECT_EQ(validate_date("02-29", "%m-%d"), (CheckResult{false, "Invalid date format. Expected: MM-DD"}));
    // White space in the format stands for one or more white-space characters; letters match either case.
    EXPECT_EQ(validate_date("2025  03\t07", "%Y %m %d"), (CheckResult{true, "Valid date"}));
    EXPECT_EQ(validate_date("d2025", "D%Y"), (CheckResult{true, "Valid date"}));
    // %% in the format matches one literal percent sign.
    EXPECT_EQ(validate_date("100%2025", "100%%%Y"), (CheckResult{true, "Valid date"}));
    EXPECT_EQ(validate_date("2025-03-07 23:59:59", "%Y-%m-%d %H:%M:%S"), (CheckResult{true, "Valid date"}));
    // Hours stop at 23 and seconds at 59, so 24:00:00 and a 60th second are refused.
    EXPECT_EQ(validate_date("2025-03-07 24:00:00", "%Y-%m-%d %H:%M:%S").valid, false);
    EXPECT_EQ(validate_date("2025-03-07 10:00:60", "%Y-%m-%d %H:%M:%S").valid, false);
    // The first reading of an ambiguous run wins, as with a regular expression: "111" is month 11, day 1,
    // so "20251111" cannot be read as 2025-1-111 but "2025111" reads as 2025-11-1.
    EXPECT_EQ(validate_date("2025111", "%Y%m%d"), (CheckResult{true, "Valid date"}));
    EXPECT_EQ(validate_date("2025131", "%Y%m%d"), (CheckResult{true, "Valid date"}));  // 2025-1-31
    EXPECT_EQ(validate_date("2025132", "%Y%m%d").valid, false);                          // month 1, day 3, "2" left
    // Formats the reader cannot read make every date unreadable; the message shows them as they are.
    EXPECT_EQ(validate_date("2025", "%Y %Q"), (CheckResult{false, "Invalid date format. Expected: YYYY %Q"}));
    // A repeated directive also makes the format unreadable.
    EXPECT_EQ(validate_date("2025-2025", "%Y-%Y").valid, false);
    // A lone % at the end can't be read and appears in the message unchanged.
    EXPECT_EQ(validate_date("2025%", "%Y%"), (CheckResult{false, "Invalid date format. Expected: YYYY%"}));
}

TEST(ValidateDateNotFuture, ComparesWithTodaysLocalDate) {
    // Today and earlier pass. A blank date, a year before 2000 or a wrong format gets the same
    // message as from validate_date.
    EXPECT_EQ(validate_date_not_future(local_date(0)), (CheckResult{true, "Valid date"}));
    EXPECT_EQ(validate_date_not_future(local_date(-1)), (CheckResult{true, "Valid date"}));
    EXPECT_EQ(validate_date_not_future(" " + local_date(-400) + " "), (CheckResult{true, "Valid date"}));
    // Two days ahead stays in the future even if the local date turns over while the test runs.
    EXPECT_EQ(validate_date_not_future(local_date(2)), (CheckResult{false, "Date cannot be in the future"}));
    EXPECT_EQ(validate_date_not_future(""), (CheckResult{false, "Date is required"}));
    EXPECT_EQ(validate_date_not_future("1999-06-01"), (CheckResult{false, "Year must be 2000 or later"}));
    EXPECT_EQ(validate_date_not_future("2025/06/01"), kBadDefaultFormat);
}

TEST(ValidateDateRange, StartNotAfterEnd) {
    const CheckResult valid{true, "Valid date range"};
    const CheckResult bad{false, "Invalid date format in range"};
    EXPECT_EQ(validate_date_range("2025-03-07", "2025-03-07"), valid);
    // Each end is trimmed. The range check applies no year bounds, so 1990 passes.
    EXPECT_EQ(validate_date_range(" 2025-03-06", "2025-03-07 "), valid);
    EXPECT_EQ(validate_date_range("1990-01-01", "1990-12-31"), valid);  // no year bounds here
    EXPECT_EQ(validate_date_range("2025-03-08", "2025-03-07"),
              (CheckResult{false, "Start date must be before or equal to end date"}));
    // An end that is blank or names an impossible date gets one shared message.
    EXPECT_EQ(validate_date_range("", "2025-03-07"), bad);
    EXPECT_EQ(validate_date_range("2025-03-07", "  "), bad);
    EXPECT_EQ(validate_date_range("2025-02-30", "2025-03-07"), bad);
    EXPECT_EQ(validate_date_range("07/03/2025", "08/03/2025", "%d/%m/%Y"), valid);
    // The time of day counts when the format has one.
    EXPECT_EQ(validate_date_range("2025-03-07 10:00", "2025-03-07 09:59", "%Y-%m-%d %H:%M"),
              (CheckResult{false, "Start date must be before or equal to end date"}));
}

TEST(ValidateTaxPeriod, DigitsYearAndMonth) {
    const CheckResult valid{true, "Valid tax period"};
    const CheckResult bad_year{false, "Invalid year in tax period"};
    const CheckResult bad_month{false, "Invalid month in tax period (must be 01-12)"};
    const CheckResult not_digits{false, "Tax period must contain only digits"};
    const CheckResult bad_length{false, "Tax period must be 6 digits (YYYYMM)"};
    // Hyphens and slashes are removed wherever they stand. What remains must be six decimal digits
    // of any script, read by value. Text made only of separators gets the digits message, not the
    // missing one. The year must be from 2000 to 2100 and is checked before the month. Digits that
    // have no decimal value, such as superscripts and circled forms, get a separate format
    // message.
    const Case cases[] = {
        {"", {false, "Tax period is required"}},
        {" \t", {false, "Tax period is required"}},
        {"202503", valid},
        {"2025-03", valid},
        {"2025/03", valid},
        {" 2025-03 ", valid},
        {"2-0-2-5/0/3", valid},
        {"210001", valid},
        {"200001", valid},
        {"\u0662\u0660\u0662\u0665\u0660\u0663", valid},        // Arabic-Indic
        {"\u06F2\u06F0\u06F2\u06F5-\u06F0\u06F3", valid},      // Extended Arabic-Indic
        {"2025 03", not_digits},
        {"2025.03", not_digits},
        {"-/", not_digits},
        {"2025-3", bad_length},
        {"2025-03-01", bad_length},
        {"03-2025", bad_year},  // year 0320
        {"199912", bad_year},
        {"210101", bad_year},
        {"199913", bad_year},   // the year is tested first
        {"202500", bad_month},
        {"202513", bad_month},
        {"20250\u00B3", {false, "Invalid tax period format"}},  // superscript three: a digit without a value
        {"\u2461\u24EA\u2461\u2464\u24EA\u2462", {false, "Invalid tax period format"}},  // circled digits
    };
    for (const auto& c : cases) EXPECT_EQ(validate_tax_period(c.input), c.expected) << c.input;
}

TEST(CurrentTaxPeriod, IsThisLocalMonth) {
    const std::string today = local_date(0);
    const std::string period = get_current_tax_period();
    // Read the clock on both sides so that a turn of the month between the two reads cannot fail this.
    const std::string after = local_date(0);
    // Characters 0 to 3 and 5 to 6 of YYYY-MM-DD give YYYYMM.
    const std::string expected = today.substr(0, 4) + today.substr(5, 2);
    const std::string expected_after = after.substr(0, 4) + after.substr(5, 2);
    EXPECT_TRUE(period == expected || period == expected_after) << period;
    // The current period must also pass the tax period validator.
    EXPECT_EQ(validate_tax_period(period), (CheckResult{true, "Valid tax period"}));
}
