/*
 * Parses, formats and compares calendar dates in the C locale, whatever the process locale is.
 * Parsing goes through parse_date, which runs strptime under a temporary CLocale and rejects
 * partial matches and impossible dates. Formatting goes through format_tm, which fills in the
 * weekday and day of the year before calling strftime. Differences between dates use
 * naive_seconds, which counts calendar seconds without any time zone.
 */
#include "utils/date_helpers.h"

#include <algorithm>
#include <chrono>
#include <locale.h>

#include "utils/log.h"

namespace quorvex::utils::helpers {
namespace {

// Switches the calling thread to the C locale while it lives (uselocale is per thread).
class CLocale {
public:
    // c_ is declared before previous_, so it exists before uselocale is called. If newlocale
    // fails, nothing is switched and the destructor does nothing.
    CLocale() : c_(newlocale(LC_ALL_MASK, "C", locale_t(nullptr))), previous_(c_ ? uselocale(c_) : locale_t(nullptr)) {}
    ~CLocale() {
        if (c_) {
            uselocale(previous_);
            freelocale(c_);
        }
    }
    CLocale(const CLocale&) = delete;
    CLocale& operator=(const CLocale&) = delete;

private:
    locale_t c_;
    locale_t previous_;
};

bool has_space(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

bool is_real_date(const std::tm& tm) {
    using namespace std::chrono;
    const year_month_day day{year(tm.tm_year + 1900), month(static_cast<unsigned>(tm.tm_mon + 1)),
                             std::chrono::day(static_cast<unsigned>(tm.tm_mday))};
    // ok() rejects impossible days such as February 30. A seconds value of 60 is allowed, for a
    // leap second.
    return day.ok() && tm.tm_hour >= 0 && tm.tm_hour < 24 && tm.tm_min >= 0 && tm.tm_min < 60 && tm.tm_sec >= 0 &&
           tm.tm_sec < 61;
}

// Seconds since 1970-01-01 of the calendar date and clock time, ignoring time zones and summer time
// (naive date arithmetic).
long long naive_seconds(const std::tm& tm) {
    using namespace std::chrono;
    const sys_days day{year(tm.tm_year + 1900) / month(static_cast<unsigned>(tm.tm_mon + 1)) /
                       std::chrono::day(static_cast<unsigned>(tm.tm_mday))};
    // For example, day 1 after the epoch at 01:00:00 gives 86400 + 3600 = 90000.
    return static_cast<long long>(day.time_since_epoch().count()) * 86400 + tm.tm_hour * 3600LL + tm.tm_min * 60LL +
           tm.tm_sec;
}

std::string format_tm(std::tm tm, std::string_view format) {
    // Fill the weekday and day of the year for %a, %A, %j.
    std::tm copy = tm;
    // timegm normalizes only the copy. Only the weekday and day of the year are taken from it;
    // every other field stays as given.
    const std::time_t seconds = timegm(&copy);
    std::tm normal{};
    if (gmtime_r(&seconds, &normal)) {
        tm.tm_wday = normal.tm_wday;
        tm.tm_yday = normal.tm_yday;
    }
    const std::string fmt(format);
    CLocale c_locale;
    // Tries 64, 256, 1024, 4096, 16384 and 65536 bytes. strftime returns 0 when the text does not
    // fit, and 0 is accepted only for an empty format.
    for (std::size_t size = 64; size <= 65536; size *= 4) {
        std::string out(size, '\0');
        const std::size_t written = std::strftime(out.data(), out.size(), fmt.c_str(), &tm);
        if (written > 0 || fmt.empty()) {
            out.resize(written);
            return out;
        }
    }
    return {};
}

}  // namespace

std::tm local_now() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return tm;
}

std::string get_tax_period() { return get_tax_period(local_now()); }

std::string get_tax_period(const std::tm& date) { return format_tm(date, "%Y%m"); }

std::optional<std::tm> parse_date(std::string_view date_str, std::string_view format) {
    // strptime skips blanks that Python's parser would refuse.
    if (has_space(date_str) && !has_space(format)) return std::nullopt;
    std::tm tm{};
    // A format without a day, such as "%Y%m", gives the first of the month and still passes
    // is_real_date.
    tm.tm_mday = 1;
    tm.tm_isdst = -1;
    const std::string text(date_str);
    const std::string fmt(format);
    CLocale c_locale;
    const char* end = strptime(text.c_str(), fmt.c_str(), &tm);
    // Trailing characters after the match, or a day past the end of its month, give nullopt.
    if (end == nullptr || *end != '\0' || !is_real_date(tm)) return std::nullopt;
    return tm;
}

std::string format_date(std::string_view date_str, std::string_view input_format, std::string_view output_format) {
    const auto date = parse_date(date_str, input_format);
    if (!date) {
        log::debug("Date format error: time data '" + std::string(date_str) + "' does not match format '" +
                   std::string(input_format) + "'");
        // An input that cannot be parsed is returned unchanged rather than empty.
        return std::string(date_str);
    }
    return format_tm(*date, output_format);
}

std::string format_datetime(const std::tm& dt, std::string_view format) { return format_tm(dt, format); }

std::string format_datetime() { return format_tm(local_now(), "%Y-%m-%d %H:%M:%S"); }

std::string get_current_date(std::string_view format) { return format_tm(local_now(), format); }

std::string get_current_datetime(std::string_view format) { return format_tm(local_now(), format); }

long long date_difference_days(std::string_view date1, std::optional<std::string_view> date2, std::string_view format) {
    const auto first = parse_date(date1, format);
    // A failed parse of either date gives 0, the same result as a same-day difference.
    if (!first) return 0;
    std::tm second_tm{};
    if (date2 && !date2->empty()) {
        const auto second = parse_date(*date2, format);
        if (!second) return 0;
        second_tm = *second;
    } else {
        second_tm = local_now();
    }
    const long long difference = naive_seconds(second_tm) - naive_seconds(*first);
    // Whole days rounded down, also for negative differences.
    return difference >= 0 ? difference / 86400 : -((-difference + 86399) / 86400);
}

}  // namespace quorvex::utils::helpers
