#pragma once
#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace datolino {

// The years a date text "dd.mm.yyyy" can name, and so the years the program shows.
inline constexpr int kFirstYear = 1;
inline constexpr int kLastYear = 9999;

// The Gregorian leap rule for any year: repeat steps ask about years far beyond what
// std::chrono::year holds (±32767).
constexpr bool IsLeapYear(std::int64_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }
constexpr int DaysInYear(std::int64_t year) { return IsLeapYear(year) ? 366 : 365; }
// Month [1, 12] of any year.
constexpr int DaysInMonth(std::int64_t year, int month) {
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// One calendar day (proleptic Gregorian): a value over its serial number, the whole days since
// 30.12.1899 (day 0). std::chrono does the civil arithmetic; year_month_day only at the edges.
class Day {
public:
    static constexpr std::int32_t kEpochOffset = 25569;  // 30.12.1899 lies 25569 days before 01.01.1970

    constexpr Day() = default;
    constexpr explicit Day(std::chrono::sys_days d)
        : serial_(static_cast<std::int32_t>(d.time_since_epoch().count() + kEpochOffset)) {}
    // A date that is not ok() normalises as std::chrono does (day 0 is the month's eve).
    constexpr explicit Day(std::chrono::year_month_day ymd) : Day(std::chrono::sys_days{ymd}) {}
    constexpr Day(int year, unsigned month, unsigned day)
        : Day(std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}) {}
    static constexpr Day FromSerial(std::int32_t serial) {
        Day d;
        d.serial_ = serial;
        return d;
    }

    constexpr std::int32_t Serial() const { return serial_; }
    constexpr std::chrono::sys_days SysDays() const {
        return std::chrono::sys_days{std::chrono::days{std::int64_t{serial_} - kEpochOffset}};
    }
    constexpr std::chrono::year_month_day Ymd() const { return std::chrono::year_month_day{SysDays()}; }
    constexpr int Year() const { return static_cast<int>(Ymd().year()); }
    constexpr unsigned Month() const { return static_cast<unsigned>(Ymd().month()); }
    constexpr unsigned DayOfMonth() const { return static_cast<unsigned>(Ymd().day()); }
    constexpr std::chrono::weekday Weekday() const { return std::chrono::weekday{SysDays()}; }
    constexpr bool IsSunday() const { return Weekday() == std::chrono::Sunday; }
    // [1, 366]
    constexpr int DayOfYear() const {
        return static_cast<int>((SysDays() - std::chrono::sys_days{Ymd().year() / std::chrono::January / 1}).count()) + 1;
    }

    // Within 01.01.0001 .. 31.12.9999, the days a date text can name.
    constexpr bool ok() const;

    constexpr Day operator+(std::int64_t days) const { return FromSerial(static_cast<std::int32_t>(serial_ + days)); }
    constexpr Day operator-(std::int64_t days) const { return FromSerial(static_cast<std::int32_t>(serial_ - days)); }
    constexpr Day& operator+=(std::int64_t days) { return *this = *this + days; }
    constexpr Day& operator-=(std::int64_t days) { return *this = *this - days; }
    constexpr Day& operator++() { return *this += 1; }
    constexpr Day& operator--() { return *this -= 1; }
    // Whole days from B to A.
    friend constexpr std::int32_t operator-(Day a, Day b) { return a.serial_ - b.serial_; }
    friend constexpr auto operator<=>(Day a, Day b) = default;

private:
    std::int32_t serial_ = 0;
};

inline constexpr Day kFirstDay{kFirstYear, 1, 1};
inline constexpr Day kLastDay{kLastYear, 12, 31};
constexpr bool Day::ok() const { return *this >= kFirstDay && *this <= kLastDay; }

static_assert(Day(1899, 12, 30).Serial() == 0 && Day(1970, 1, 1).Serial() == Day::kEpochOffset);
static_assert(kFirstDay.Serial() == -693593 && kLastDay.Serial() == 2958465);

// 01.01. and 31.12. of a year.
constexpr Day FirstDayOfYear(int year) { return Day(year, 1, 1); }
constexpr Day LastDayOfYear(int year) { return Day(year, 12, 31); }

// The months of monthly and yearly steps, counted from January of year 0, so that a step of N
// months is an addition (a yearly step is 12 months).
constexpr std::int64_t MonthNumber(std::int64_t year, unsigned month) { return year * 12 + month - 1; }
constexpr std::int64_t YearOfMonthNumber(std::int64_t n) { return n / 12; }
constexpr int MonthOfMonthNumber(std::int64_t n) { return static_cast<int>(n % 12) + 1; }
// Where a step lands: day D of month N, cut back to that month's length.
constexpr int StepDayInMonth(std::int64_t n, int d) {
    const int length = DaysInMonth(YearOfMonthNumber(n), MonthOfMonthNumber(n));
    return d < length ? d : length;
}
// That day as a Day; the month must lie within the years kFirstYear..kLastYear.
constexpr Day DayOfMonthNumber(std::int64_t n, int d) {
    return Day(static_cast<int>(YearOfMonthNumber(n)), static_cast<unsigned>(MonthOfMonthNumber(n)),
               static_cast<unsigned>(StepDayInMonth(n, d)));
}

// The ISO 8601 week of D, [1, 53]: weeks start on Monday, and week 1 is the one that holds the
// year's first Thursday, so the days around New Year may belong to the other year's week.
constexpr int IsoWeek(Day d) {
    const Day thursday = d + (4 - static_cast<int>(d.Weekday().iso_encoding()));  // Monday 1 .. Sunday 7
    return (thursday.DayOfYear() - 1) / 7 + 1;
}

// The same day of the month Months later (or earlier), cut back to that month's length; the same
// day of the year Years later is 12 * Years months later (29 February becomes 28 February).
constexpr Day AddMonths(Day d, std::int64_t months) {
    return DayOfMonthNumber(MonthNumber(d.Year(), d.Month()) + months, static_cast<int>(d.DayOfMonth()));
}

// Strict "dd.mm.yyyy": day and month of one or two digits, a four-digit year 0001..9999, a real
// Gregorian date; nothing else, no blanks. The one date parser: every list reads its dates here.
std::optional<Day> TryParseDate(std::string_view text);

// As TryParseDate, but throws DatolinoError: „31.02.2010“ ist kein gültiges Datum
Day StrToDate(std::string_view text);
std::string InvalidDateMessage(std::string_view text);

// Throws DatolinoError for a year outside kFirstYear..kLastYear: Das Jahr 0 liegt nicht zwischen 1 und 9999.
void RequireYearInRange(int year);

std::string FormatDdMmYyyy(Day d);  // 05.03.2024
std::string FormatDdMm(Day d);      // 05.03
std::string FormatYyyymmdd(Day d);  // 20240305
// A year as the four digits files and lists write ("0999").
std::string FourDigitYear(int year);

// A time of day "9:05" or "09:05" as minutes after midnight; nothing for any other text.
std::optional<int> ParseClock(std::string_view text);

// German abbreviated names: "So", "Mo", ... and "Jan", "Feb", "Mär", ...
std::string_view GermanDayAbbrev(Day d);
std::string_view GermanMonthAbbrev(unsigned month);
// "Sonntag", "Montag", ...
std::string_view GermanDayName(Day d);
// "Januar" ... "Dezember"
std::string_view GermanMonthName(unsigned month);

// " Heute: So 13. Dez. 2026, 18:05"
std::string TodayLineText(Day day, int hour, int minute);

}  // namespace datolino
