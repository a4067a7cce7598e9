/*
 * Tests the date helpers (tax period, formatting, parsing and whole-day differences) and the
 * invoice reference generators, with three local helpers: make_tm builds a calendar time,
 * all_digits checks a digit run, and is_valid_reference restates the accepted reference shape so
 * every generated reference can be checked against it. Tests that read the clock sample it before
 * and after the call under test and accept either sample, so a change of month or day during the
 * test does not fail it. Reference uniqueness is checked both within one second and across
 * threads.
 */
#include <cctype>
#include <ctime>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/log_capture.h"
#include "utils/date_helpers.h"
#include "utils/invoice_ref.h"

using namespace quorvex::utils::helpers;
using quorvex::log::Level;

namespace {

// Fields follow std::tm's conventions, so make_tm(2025, 5, 21) stores tm_year 125 and tm_mon 4;
// tm_isdst -1 leaves daylight saving for mktime to decide.
std::tm make_tm(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return tm;
}

// An empty string is not all digits; each char goes through unsigned char because std::isdigit is
// undefined for negative values other than EOF.
bool all_digits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// What the program accepts as an invoice reference: 3 to 50 characters, letters, digits and "-",
// "-" only between them.
bool is_valid_reference(const std::string& ref) {
    // With both ends known not to be "-", a "-" is never the last character, so ref[i + 1] below
    // stays in range.
    if (ref.size() < 3 || ref.size() > 50 || ref.front() == '-' || ref.back() == '-') return false;
    for (std::size_t i = 0; i < ref.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(ref[i]);
        // Two dashes in a row are refused, so "-" only ever separates letters and digits.
        if (c == '-' && ref[i + 1] == '-') return false;
        if (c != '-' && !std::isalnum(c)) return false;
    }
    return true;
}

}  // namespace

// Only year and month count: 1999-12-31 23:59:59 still gives "199912".
TEST(TaxPeriod, SixDigitsYearAndMonth) {
    const struct { std::tm date; const char* period; } cases[] = {
        {make_tm(2025, 5, 21), "202505"}, {make_tm(1999, 12, 31, 23, 59, 59), "199912"}, {make_tm(2024, 1, 1), "202401"},
    };
    for (const auto& c : cases) EXPECT_EQ(get_tax_period(c.date), c.period);
    // The no-argument period is read between two clock samples, so a month boundary crossed during
    // the test matches one of them.
    const std::string before = format_datetime(local_now(), "%Y%m");
    const std::string now = get_tax_period();
    const std::string after = format_datetime(local_now(), "%Y%m");
    EXPECT_TRUE(now == before || now == after) << now;
    EXPECT_EQ(now.size(), 6u);
}

// Bad input is returned unchanged by format_date and logged at debug level, and parse_date refuses
// it: wrong field order, 30 February, surrounding spaces, trailing text and the empty string.
TEST(Dates, FormatParseAndMismatch) {
    EXPECT_EQ(format_date("2025-05-21"), "21 May 2025");
    EXPECT_EQ(format_date("21/05/2025", "%d/%m/%Y", "%Y-%m-%d"), "2025-05-21");
    EXPECT_EQ(format_datetime(make_tm(2025, 1, 2, 3, 4, 5)), "2025-01-02 03:04:05");
    EXPECT_EQ(format_datetime(make_tm(2025, 5, 21), "%a %d %b"), "Wed 21 May");
    for (const char* text : {"21-05-2025", "2025-02-30", "2025-05-21 ", " 2025-05-21", "2025-05-21x", ""}) {
        quorvex::test::LogCapture log;
        EXPECT_EQ(format_date(text), text);
        EXPECT_TRUE(log.contains(Level::Debug, "Date format error: ")) << text;
        EXPECT_FALSE(parse_date(text).has_value()) << text;
    }
    const auto leap = parse_date("2024-02-29");
    ASSERT_TRUE(leap.has_value());
    // 124 is 2024 − 1900 and tm_mon 1 is February, in std::tm's conventions.
    EXPECT_EQ(leap->tm_year, 124);
    EXPECT_EQ(leap->tm_mon, 1);
    EXPECT_EQ(leap->tm_mday, 29);
    EXPECT_FALSE(parse_date("2023-02-29").has_value());
    const auto with_time = parse_date("2025-05-21 14:30:05", "%Y-%m-%d %H:%M:%S");
    ASSERT_TRUE(with_time.has_value());
    EXPECT_EQ(with_time->tm_hour, 14);
    EXPECT_EQ(with_time->tm_sec, 5);
}

// The result is the second date minus the first, floored to whole days: 23:00 to 01:00 the next
// day is +2 hours, giving 0, while the reverse is −2 hours, which floors to −1. An unparseable
// date on either side gives 0.
TEST(Dates, DifferenceInWholeDaysRoundedDown) {
    EXPECT_EQ(date_difference_days("2025-01-01", "2025-01-31"), 30);
    EXPECT_EQ(date_difference_days("2025-01-31", "2025-01-01"), -30);
    EXPECT_EQ(date_difference_days("2024-02-28", "2024-03-01"), 2);
    EXPECT_EQ(date_difference_days("2025-01-01 23:00", "2025-01-02 01:00", "%Y-%m-%d %H:%M"), 0);
    EXPECT_EQ(date_difference_days("2025-01-02 01:00", "2025-01-01 23:00", "%Y-%m-%d %H:%M"), -1);
    EXPECT_EQ(date_difference_days("not a date", "2025-01-01"), 0);
    EXPECT_EQ(date_difference_days("2025-01-01", "junk"), 0);
    const std::tm today = local_now();
    // With only one date the comparison is with the present: midnight today to now is under 24
    // hours, so 0.
    EXPECT_EQ(date_difference_days(format_datetime(today, "%Y-%m-%d")), 0);
    std::tm tomorrow = today;
    tomorrow.tm_mday += 1;
    // mktime normalises the overflowed day (31 January + 1 becomes 1 February); noon keeps a
    // one-hour daylight-saving shift from moving the date. From midnight tomorrow back to now is
    // between −24 hours and 0, which floors to −1.
    tomorrow.tm_hour = 12;
    std::mktime(&tomorrow);
    EXPECT_EQ(date_difference_days(format_datetime(tomorrow, "%Y-%m-%d"), ""), -1);
}

// A missing or empty prefix both give "INV-"; after the prefix come 14 digits, optionally followed
// by "-" and a suffix. rfind(head, 0) == 0 tests that the reference starts with head.
TEST(InvoiceRef, PrefixDashAndFourteenDigits) {
    for (const auto& [prefix, head] : std::vector<std::pair<std::optional<std::string_view>, std::string>>{
             {std::nullopt, "INV-"}, {"", "INV-"}, {"POS7", "POS7-"}}) {
        const std::string ref = generate_invoice_ref(prefix);
        ASSERT_EQ(ref.rfind(head, 0), 0u) << ref;
        const std::string rest = ref.substr(head.size());
        EXPECT_TRUE(all_digits(rest.substr(0, 14))) << ref;
        EXPECT_TRUE(rest.size() == 14 || rest[14] == '-') << ref;
        EXPECT_TRUE(is_valid_reference(ref)) << ref;
    }
}

// The counter is kept per prefix and per second: a repeat of T1 in the same second gets "-2" and
// then "-3", a T2 call in between does not advance T1's count, and a new second starts again
// without a suffix.
TEST(InvoiceRef, LaterReferencesInTheSameSecondDiffer) {
    const std::tm moment = make_tm(2031, 5, 21, 14, 30, 5);
    EXPECT_EQ(generate_invoice_ref_at("T1", moment), "T1-20310521143005");
    EXPECT_EQ(generate_invoice_ref_at("T1", moment), "T1-20310521143005-2");
    EXPECT_EQ(generate_invoice_ref_at("T2", moment), "T2-20310521143005");  // another prefix is already distinct
    EXPECT_EQ(generate_invoice_ref_at("T1", moment), "T1-20310521143005-3");
    const std::tm next = make_tm(2031, 5, 21, 14, 30, 6);
    EXPECT_EQ(generate_invoice_ref_at("T1", next), "T1-20310521143006");
    EXPECT_EQ(generate_invoice_ref_at("T2", next), "T2-20310521143006");
    EXPECT_TRUE(is_valid_reference(generate_invoice_ref_at("T1", next)));
}

// 4 threads × 200 calls give 800 references, all of which must be distinct. Each thread appends
// only to its own list, so the lists need no lock.
TEST(InvoiceRef, UniqueAcrossThreads) {
    std::vector<std::vector<std::string>> made(4);
    std::vector<std::thread> threads;
    for (auto& list : made) {
        threads.emplace_back([&list] {
            for (int i = 0; i < 200; ++i) list.push_back(generate_invoice_ref("MT"));
        });
    }
    for (auto& thread : threads) thread.join();
    std::set<std::string> all;
    for (const auto& list : made) {
        for (const auto& ref : list) {
            EXPECT_TRUE(all.insert(ref).second) << ref;
            EXPECT_TRUE(is_valid_reference(ref)) << ref;
        }
    }
}

// The counter is padded to four characters with the sign inside the width, so −5 becomes "-005",
// while 12345 keeps all five digits. The day is sampled before and after each call to survive
// midnight.
TEST(InvoiceRef, WithCounterPadsToFourCharacters) {
    const std::string day = format_datetime(local_now(), "%Y%m%d");
    const struct { long long counter; const char* tail; } cases[] = {{1, "0001"}, {42, "0042"}, {12345, "12345"}, {-5, "-005"}, {0, "0000"}};
    for (const auto& c : cases) {
        const std::string ref = generate_invoice_ref_with_counter("X", c.counter);
        const std::string today = format_datetime(local_now(), "%Y%m%d");
        EXPECT_TRUE(ref == "X-" + day + "-" + c.tail || ref == "X-" + today + "-" + c.tail) << ref;
    }
    // Without arguments the prefix is "INV".
    EXPECT_EQ(generate_invoice_ref_with_counter().rfind("INV-", 0), 0u);
}
