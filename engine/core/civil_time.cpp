/*
 * Converts between calendar fields, day numbers and second or millisecond counts from 1970-01-01,
 * and writes and reads dates as text. DaysFromDate and DateFromDays are the base on which weekdays
 * and the longer counts build. Turning a count into a date clamps it to the calendar's years,
 * while the other direction takes its fields unchecked. Format walks a pattern run by run; Parse
 * passes one cursor through date, time, AM/PM and zone in that order, each step starting where the
 * last one stopped.
 */
#include "engine/core/civil_time.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

namespace eng::civil {

namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {"January", "February", "March",     "April",
                                                          "May",     "June",     "July",      "August",
                                                          "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};

// Plain division rounds toward zero, which would put the second before 1970 on day 0. Rounding
// down gives -1 / 86400 = -1, leaving a remainder of 86399.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// An unknown letter gives an empty pattern, which Format reports as nullopt. Quoted parts are
// copied as they stand: without the quotes the M in GMT would be read as the month.
std::string_view StandardPattern(char letter) {
    switch (letter) {
        case 'd': return "MM/dd/yyyy";
        case 'D': return "dddd, dd MMMM yyyy";
        case 'f': return "dddd, dd MMMM yyyy HH:mm";
        case 'F': return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'g': return "MM/dd/yyyy HH:mm";
        case 'G': return "MM/dd/yyyy HH:mm:ss";
        case 'm':
        case 'M': return "MMMM dd";
        case 'o':
        case 'O': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffff";
        case 'r':
        case 'R': return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
        case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 't': return "HH:mm";
        case 'T': return "HH:mm:ss";
        case 'u': return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'y':
        case 'Y': return "yyyy MMMM";
        default: return {};
    }
}

// The width is a minimum: 5 at width 2 gives "05", while 2024 at width 3 still gives all four
// digits.
void AppendNumber(std::string& out, int value, int width) {
    fmt::format_to(std::back_inserter(out), "{:0{}}", value, width);
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month outside 1 to 12 has no days, and the check also guards the table index below.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

bool IsValid(const CivilTime& t) {
    // The month is tested before DaysInMonth is asked for the day's limit. A second of 60 is
    // refused, so leap seconds don't pass.
    return t.year >= kMinYear && t.year <= kMaxYear && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
           t.day <= DaysInMonth(t.year, t.month) && t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 &&
           t.second >= 0 && t.second < 60 && t.millisecond >= 0 && t.millisecond < 1000;
}

// Days are counted in 400-year eras starting on March 1st, so the leap day
// falls at the end of each counted year.
std::int64_t DaysFromDate(int year, int month, int day) {
    // January and February count as months 10 and 11 of the year before, since the counted year
    // starts in March.
    const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yearOfEra = y - era * 400;
    // Days before the month, with March as 0: March gives 2 / 5 = 0, April 155 / 5 = 31, May 308 /
    // 5 = 61.
    const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    // yearOfEra stays in 0 to 399, so the 400-year leap rule needs no term; the fixed era length
    // covers it.
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // Shifts the count so that 1970-01-01 is day 0: that date has era 4 and dayOfEra 135080, and 4
    // * 146097 + 135080 = 719468.
    return era * 146097 + dayOfEra - 719468;
}

CivilTime DateFromDays(std::int64_t days) {
    // days outside the calendar's years read as its first or last day
    days = std::clamp(days, DaysFromDate(kMinYear, 1, 1), DaysFromDate(kMaxYear, 12, 31));
    const std::int64_t z = days + 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t dayOfEra = z - era * 146097;
    // Takes out the leap days passed so far before dividing by 365. Day 1460 is the first February
    // 29th of the era: 1460 / 365 would say year 4, but (1460 - 1) / 365 keeps it in year 3.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // The inverse of the month formula in DaysFromDate: day 30 gives 152 / 153 = 0, March, and day
    // 31 gives 157 / 153 = 1, April.
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    CivilTime out;
    out.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted with the previous year, so they get the year back here.
    out.year = static_cast<int>(yearOfEra + era * 400 + (out.month <= 2 ? 1 : 0));
    return out;
}

int DayOfWeek(int year, int month, int day) {
    // 1970-01-01 was a Thursday
    const std::int64_t shifted = DaysFromDate(year, month, day) + 4;
    // Sunday is 0, matching kDayNames. Rounding down keeps the result in 0 to 6 before 1970 too:
    // day -5 gives -1 + 7 = 6, a Saturday.
    return static_cast<int>(shifted - FloorDiv(shifted, 7) * 7);
}

// Milliseconds are left out, and fields out of range carry over: hour 25 counts as 1 o'clock on
// the next day.
std::int64_t SecondsSinceEpoch(const CivilTime& t) {
    return DaysFromDate(t.year, t.month, t.day) * 86400 + std::int64_t{t.hour} * 3600 +
           std::int64_t{t.minute} * 60 + t.second;
}

std::int64_t MillisecondsSinceEpoch(const CivilTime& t) { return SecondsSinceEpoch(t) * 1000 + t.millisecond; }

CivilTime FromSecondsSinceEpoch(std::int64_t seconds) {
    // a stamp beyond the calendar reads as its first or last moment
    seconds = std::clamp(seconds, DaysFromDate(kMinYear, 1, 1) * 86400,
                         DaysFromDate(kMaxYear, 12, 31) * 86400 + 86399);
    const std::int64_t days = FloorDiv(seconds, 86400);
    // rest lies in 0 to 86399 even for negative stamps: -1 gives day -1 and rest 86399, which is
    // 1969-12-31 23:59:59.
    const std::int64_t rest = seconds - days * 86400;
    CivilTime out = DateFromDays(days);
    out.hour = static_cast<int>(rest / 3600);
    out.minute = static_cast<int>(rest / 60 % 60);
    out.second = static_cast<int>(rest % 60);
    return out;
}

CivilTime FromMillisecondsSinceEpoch(std::int64_t milliseconds) {
    // Clamped here as well as in the seconds version: the remainder below is taken from this
    // value, so it must match the second that was kept.
    milliseconds = std::clamp(milliseconds, DaysFromDate(kMinYear, 1, 1) * 86400 * 1000,
                              (DaysFromDate(kMaxYear, 12, 31) * 86400 + 86399) * 1000 + 999);
    // Rounding down keeps the millisecond in 0 to 999: -1 becomes second -1 and millisecond 999.
    const std::int64_t seconds = FloorDiv(milliseconds, 1000);
    CivilTime out = FromSecondsSinceEpoch(seconds);
    out.millisecond = static_cast<int>(milliseconds - seconds * 1000);
    return out;
}

std::optional<std::string> Format(const CivilTime& t, std::string_view pattern) {
    if (pattern.empty()) pattern = "G";
    // A single character must name a standard pattern, so "-" alone gives nullopt, while longer
    // patterns are read as custom ones.
    if (pattern.size() == 1) {
        pattern = StandardPattern(pattern[0]);
        if (pattern.empty()) return std::nullopt;
    }
    std::string out;
    out.reserve(pattern.size() + 8);
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        const int n = static_cast<int>(run);
        switch (c) {
            case 'y':
                // For 2005, "y" gives 5, "yy" gives 05 and "yyyy" gives 2005.
                if (n <= 2) {
                    AppendNumber(out, t.year % 100, n);
                } else {
                    AppendNumber(out, t.year, n);
                }
                break;
            case 'M':
                if (n <= 2) {
                    AppendNumber(out, t.month, n);
                } else {
                    // Month 1 maps to index 0 and month 12 to 11; the remainder also keeps a month
                    // of 0 inside the table.
                    const std::string_view name = kMonthNames[static_cast<std::size_t>((t.month + 11) % 12)];
                    out += n == 3 ? name.substr(0, 3) : name;
                }
                break;
            case 'd':
                if (n <= 2) {
                    AppendNumber(out, t.day, n);
                } else {
                    const std::string_view name = kDayNames[static_cast<std::size_t>(DayOfWeek(t.year, t.month, t.day))];
                    out += n == 3 ? name.substr(0, 3) : name;
                }
                break;
            case 'H': AppendNumber(out, t.hour, std::min(n, 2)); break;
            // Hours 0 and 12 both show as 12, and 13 shows as 1. As with the other time fields, a
            // run longer than two letters still pads to two digits.
            case 'h': AppendNumber(out, t.hour % 12 == 0 ? 12 : t.hour % 12, std::min(n, 2)); break;
            case 'm': AppendNumber(out, t.minute, std::min(n, 2)); break;
            case 's': AppendNumber(out, t.second, std::min(n, 2)); break;
            case 'f':
            case 'F': {
                if (n > 7) return std::nullopt;
                // Cuts rather than rounds: 45 ms becomes "0450000", of which "ff" keeps "04". Only
                // seven digits exist, hence the limit on the run.
                std::string digits = fmt::format("{:03}0000", t.millisecond).substr(0, run);
                if (c == 'F') {
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                    // an all-zero fraction also drops the point written before it
                    if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += digits;
                break;
            }
            case 't': {
                const std::string_view marker = t.hour < 12 ? "AM" : "PM";
                out += n == 1 ? marker.substr(0, 1) : marker;
                break;
            }
            case '\'':
            case '"': {
                // each quote opens its own literal
                for (std::size_t q = 0; q < run; ++q) {
                    const std::size_t close = pattern.find(c, i + 1);
                    if (close == std::string_view::npos) return std::nullopt;
                    out.append(pattern.substr(i + 1, close - i - 1));
                    i = close + 1;
                }
                continue;
            }
            // Escapes one character and steps over both, whatever the run length, since in a row
            // of backslashes the second is the escaped one. A backslash at the very end has
            // nothing to escape and fails.
            case '\\':
                if (i + 1 >= pattern.size()) return std::nullopt;
                out.push_back(pattern[i + 1]);
                i += 2;
                continue;
            case '%':
                // marks a one-letter pattern as custom: "%d" is the day, not the short date
                i += 1;
                continue;
            // Separators and letters without a meaning here, such as T, are copied as often as
            // they occur.
            default: out.append(run, c); break;
        }
        i += run;
    }
    return out;
}

namespace {

// A cursor over text it doesn't own, which must outlive it. A read that finds no match leaves the
// position alone, so callers can try one alternative after another.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ >= text_.size(); }
    // The '\0' at the end lets callers compare characters without testing for the end first.
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++pos_;
        return true;
    }
    int SkipBlanks() {
        int count = 0;
        while (!AtEnd() && (text_[pos_] == ' ' || text_[pos_] == '\t')) {
            ++pos_;
            ++count;
        }
        return count;
    }
    // up to maxDigits digits; the count read goes to digits
    std::optional<int> Number(int maxDigits, int* digits = nullptr) {
        // Callers ask for at most four digits, so the value can't overflow an int.
        int value = 0;
        int count = 0;
        while (count < maxDigits && Peek() >= '0' && Peek() <= '9') {
            value = value * 10 + (text_[pos_] - '0');
            ++pos_;
            ++count;
        }
        if (digits != nullptr) *digits = count;
        if (count == 0) return std::nullopt;
        return value;
    }
    // word must be in capitals, as only the text's letters are raised. Whatever follows isn't
    // checked: "PMx" matches and leaves the x for the caller.
    bool TakeWordNoCase(std::string_view word) {
        if (text_.size() - pos_ < word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            char c = text_[pos_ + i];
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            if (c != word[i]) return false;
        }
        pos_ += word.size();
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// The digit counts decide the order of the fields: "2024-3-5" is year first, "03/05/2024" is March
// 5th, and "3/5/24" is refused because neither end can be the year. Ranges are left to IsValid.
bool ReadDate(Reader& in, CivilTime& t) {
    int firstDigits = 0;
    const auto first = in.Number(4, &firstDigits);
    if (!first) return false;
    const char separator = in.Peek();
    if (separator != '-' && separator != '/' && separator != '.') return false;
    in.Take(separator);
    const auto second = in.Number(2);
    // Both separators must be the same, so "2024-03/05" fails.
    if (!second || !in.Take(separator)) return false;
    int thirdDigits = 0;
    const auto third = in.Number(4, &thirdDigits);
    if (!third) return false;
    if (firstDigits >= 3 && thirdDigits <= 2) {
        t.year = *first;
        t.month = *second;
        t.day = *third;
    } else if (firstDigits <= 2 && thirdDigits == 4) {
        // month first, as the invariant culture writes dates
        t.month = *first;
        t.day = *second;
        t.year = *third;
    } else {
        return false;
    }
    return true;
}

// Seconds and fraction are optional, but a colon or point that was taken must be followed by
// digits. Hour and minute ranges aren't checked here.
bool ReadTime(Reader& in, CivilTime& t) {
    const auto hour = in.Number(2);
    if (!hour || !in.Take(':')) return false;
    const auto minute = in.Number(2);
    if (!minute) return false;
    t.hour = *hour;
    t.minute = *minute;
    if (in.Take(':')) {
        const auto second = in.Number(2);
        if (!second) return false;
        t.second = *second;
        if (in.Take('.') || in.Take(',')) {
            int digits = 0;
            const auto fraction = in.Number(3, &digits);
            if (!fraction) return false;
            // Scales by the digits read, so ".5" is 500 ms, ".05" is 50 and ".005" is 5.
            t.millisecond = *fraction * (digits == 1 ? 100 : digits == 2 ? 10 : 1);
            while (in.Peek() >= '0' && in.Peek() <= '9') in.Take(in.Peek());  // finer than ms is dropped
        }
    }
    return true;
}

bool ReadMeridiem(Reader& in, CivilTime& t) {
    const bool pm = in.TakeWordNoCase("PM");
    // The marker is optional, so its absence counts as success and leaves the hour on the 24-hour
    // clock.
    if (!pm && !in.TakeWordNoCase("AM")) return true;
    if (t.hour < 1 || t.hour > 12) return false;
    // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15.
    t.hour = pm ? (t.hour % 12) + 12 : t.hour % 12;
    return true;
}

// Only records the offset; the time fields keep the values as written. Text without a zone
// succeeds with hasOffset untouched, which lets the caller tell the two apart.
bool ReadZone(Reader& in, Parsed& result) {
    if (in.Take('Z') || in.Take('z')) {
        result.hasOffset = true;
        return true;
    }
    const char sign = in.Peek();
    if (sign != '+' && sign != '-') return true;
    in.Take(sign);
    const auto hours = in.Number(2);
    if (!hours || *hours > 14) return false;
    int minutes = 0;
    // The colon may be left out: "+0530" and "+05:30" read the same.
    in.Take(':');
    if (in.Peek() >= '0' && in.Peek() <= '9') {
        const auto m = in.Number(2);
        if (!m || *m >= 60) return false;
        minutes = *m;
    }
    result.hasOffset = true;
    // The sign covers hours and minutes together: "-05:30" gives -(18000 + 1800) = -19800.
    result.offsetSeconds = (sign == '-' ? -1 : 1) * (*hours * 3600 + minutes * 60);
    return true;
}

}  // namespace

std::optional<Parsed> Parse(std::string_view text) {
    auto isBlank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);

    Reader in(text);
    Parsed result;
    CivilTime& t = result.time;
    t = CivilTime{};
    if (!ReadDate(in, t)) return std::nullopt;
    // A date alone is enough; the time then keeps the values CivilTime{} gave it.
    if (!in.AtEnd()) {
        // Either a capital T or at least one blank must part date and time. Blanks after the T
        // aren't skipped, so they make the hour fail.
        if (!in.Take('T') && in.SkipBlanks() == 0) return std::nullopt;
        if (!ReadTime(in, t)) return std::nullopt;
        in.SkipBlanks();
        if (!ReadMeridiem(in, t)) return std::nullopt;
        in.SkipBlanks();
        if (!ReadZone(in, result)) return std::nullopt;
    }
    // Text left over fails the whole parse. Validity is tested last, after AM/PM has settled the
    // hour, and catches well-formed but impossible dates such as 2023-02-29.
    if (!in.AtEnd() || !IsValid(t)) return std::nullopt;
    return result;
}

}  // namespace eng::civil
