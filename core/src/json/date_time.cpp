/*
 * Converts instants between text and a count of seconds since 1970-01-01 UTC plus nanoseconds,
 * using integer calendar arithmetic with no time zone database or C library calls. Writing splits
 * the count into day and time of day, then prints fixed-width digits. Parsing walks the text once
 * with a cursor, checks the ranges, and subtracts the UTC offset, so the offset itself is not
 * kept. Both directions share one range test, which the writer leaves to its caller and the parser
 * applies to its result.
 */
#include "json/date_time.h"

#include <cstdint>

namespace vantrelo::json {

namespace {

// Counts years from March, so the leap day falls at the end and month lengths follow one formula.
// For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 -
// 719468 gives day 0.
constexpr std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down; yoe then
    // stays within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + std::int64_t(doe) - 719468;
}

struct Civil {
    std::int64_t y;
    unsigned m, d;
};

// Inverse of days_from_civil, with the same March-based year. Day 0 gives doe 135080, yoe 369, doy
// 306 and mp 10, hence 1 January, and the final step moves the year from 1969 to 1970.
constexpr Civil civil_from_days(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = std::int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {y + (m <= 2), m, d};
}

constexpr std::int64_t kMinSeconds = days_from_civil(0, 1, 1) * 86400;
constexpr std::int64_t kMaxSeconds = days_from_civil(9999, 12, 31) * 86400 + 86399;

bool leap(std::int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month indexes the table, so m must be 1 to 12; the parser tests the month before it calls
// this.
unsigned days_in_month(std::int64_t y, unsigned m) {
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : kDays[m - 1];
}

void put2(std::string& out, unsigned v) {
    out.push_back(char('0' + v / 10));
    out.push_back(char('0' + v % 10));
}

// Fills from the right, so short values get leading zeros: 7 with n = 3 gives "007". n may not
// exceed the 10 bytes of the buffer.
void put_digits(std::string& out, std::uint32_t v, int n) {
    char buf[10];
    for (int i = n - 1; i >= 0; --i) {
        buf[i] = char('0' + v % 10);
        v /= 10;
    }
    out.append(buf, std::size_t(n));
}

// A cursor over the text with the reason texts of a failed read.
struct Scan {
    std::string_view s;
    std::size_t i = 0;
    std::string error;

    // Keeps the first reason and returns false, so callers can return the result directly.
    bool fail(const char* why) {
        if (error.empty()) error = why;
        return false;
    }
    // Takes exactly n digits and leaves any further one for the next check to refuse.
    bool digits(int n, unsigned& v) {
        v = 0;
        for (int k = 0; k < n; ++k) {
            if (i >= s.size()) return fail("premature end of input");
            const char c = s[i];
            if (c < '0' || c > '9') return fail("input contains invalid characters");
            v = v * 10 + unsigned(c - '0');
            ++i;
        }
        return true;
    }
    bool literal(char c) {
        if (i >= s.size()) return fail("premature end of input");
        if (s[i] != c) return fail("input contains invalid characters");
        ++i;
        return true;
    }
};

}  // namespace

bool date_time_writable(const DateTime& t) {
    return t.seconds >= kMinSeconds && t.seconds <= kMaxSeconds && t.nanos < 1'000'000'000u;
}

void append_date_time(std::string& out, const DateTime& t) {
    std::int64_t days = t.seconds / 86400;
    std::int64_t secs = t.seconds % 86400;
    // A remainder before 1970 is negative; borrowing a day fixes it: -1 second becomes day -1 and
    // 86399, or 1969-12-31T23:59:59.
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    const Civil c = civil_from_days(days);
    put_digits(out, std::uint32_t(c.y), 4);
    out.push_back('-');
    put2(out, c.m);
    out.push_back('-');
    put2(out, c.d);
    out.push_back('T');
    put2(out, unsigned(secs / 3600));
    out.push_back(':');
    put2(out, unsigned(secs / 60 % 60));
    out.push_back(':');
    put2(out, unsigned(secs % 60));
    if (t.nanos != 0) {
        out.push_back('.');
        // The shortest of three widths that loses nothing: 500'000'000 gives ".500", 250'000 gives
        // ".000250" and 1'500 gives ".000001500".
        if (t.nanos % 1'000'000 == 0)
            put_digits(out, t.nanos / 1'000'000, 3);
        else if (t.nanos % 1'000 == 0)
            put_digits(out, t.nanos / 1'000, 6);
        else
            put_digits(out, t.nanos, 9);
    }
    out.push_back('Z');
}

std::expected<DateTime, std::string> parse_date_time(std::string_view text) {
    Scan sc{text, 0, {}};
    unsigned year, month, day, hour, minute, second;
    auto bad = [&] { return std::unexpected(sc.error); };
    if (!sc.digits(4, year) || !sc.literal('-') || !sc.digits(2, month) || !sc.literal('-') ||
        !sc.digits(2, day))
        return bad();
    if (sc.i >= text.size()) return std::unexpected(std::string("premature end of input"));
    const char sep = text[sc.i];
    if (sep != 'T' && sep != 't' && sep != ' ')
        return std::unexpected(std::string("input contains invalid characters"));
    ++sc.i;
    if (!sc.digits(2, hour) || !sc.literal(':') || !sc.digits(2, minute) || !sc.literal(':') ||
        !sc.digits(2, second))
        return bad();
    std::uint32_t nanos = 0;
    if (sc.i < text.size() && text[sc.i] == '.') {
        ++sc.i;
        int n = 0;
        while (sc.i < text.size() && text[sc.i] >= '0' && text[sc.i] <= '9') {
            // Digits past nanoseconds are dropped.
            if (n < 9) nanos = nanos * 10 + std::uint32_t(text[sc.i] - '0');
            ++n;
            ++sc.i;
        }
        if (n == 0) {
            return std::unexpected(std::string(sc.i >= text.size() ? "premature end of input"
                                                                   : "input contains invalid characters"));
        }
        // Scales a short fraction to nanoseconds: ".5" reads as 5 and, after eight
        // multiplications, is 500'000'000.
        for (; n < 9; ++n) nanos *= 10;
    }
    if (sc.i >= text.size()) return std::unexpected(std::string("premature end of input"));
    std::int64_t offset = 0;
    const char z = text[sc.i];
    if (z == 'Z' || z == 'z') {
        ++sc.i;
    } else if (z == '+' || z == '-') {
        ++sc.i;
        unsigned oh, om;
        if (!sc.digits(2, oh) || !sc.literal(':') || !sc.digits(2, om)) return bad();
        if (oh > 23 || om > 59) return std::unexpected(std::string("input is out of range"));
        offset = (z == '-' ? -1 : 1) * std::int64_t(oh * 3600 + om * 60);
    } else {
        return std::unexpected(std::string("input contains invalid characters"));
    }
    if (sc.i != text.size()) return std::unexpected(std::string("trailing input"));
    // A leap second (":60") has no place in the stored form.
    if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month) || hour > 23 || minute > 59 ||
        second > 59)
        return std::unexpected(std::string("input is out of range"));
    const std::int64_t local = days_from_civil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    // Local time runs ahead of UTC by the offset, so 12:00 at +02:00 is stored as 10:00.
    const DateTime t{local - offset, nanos};
    // The offset can push a valid local date out of range: 0000-01-01T00:00:00+01:00 lands in the
    // year before 0000.
    if (!date_time_writable(t)) return std::unexpected(std::string("input is out of range"));
    return t;
}

}  // namespace vantrelo::json
