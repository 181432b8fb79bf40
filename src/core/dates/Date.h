#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace datolino {

// A date as whole days since 30.12.1899 (day 0).
using DateValue = std::int32_t;

inline constexpr DateValue kEpochOffset = 25569;  // 30.12.1899 lies 25569 days before 01.01.1970

// The first and the last day a date text "dd.mm.yyyy" can name: 01.01.0001 and 31.12.9999.
inline constexpr DateValue kFirstDay = -693593;
inline constexpr DateValue kLastDay = 2958465;
inline constexpr int kFirstYear = 1;
inline constexpr int kLastYear = 9999;

// The Gregorian rules, for any year (steps of repeat rules reach far beyond 9999).
constexpr bool IsLeapYear(std::int64_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }
constexpr int DaysInYear(std::int64_t year) { return IsLeapYear(year) ? 366 : 365; }
constexpr int DaysInMonth(std::int64_t year, int month) {
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The day of a real date of the years kFirstYear..kLastYear, in unsigned arithmetic only: the
// date parser and the repeat rules turn one or two dates per record into days.
constexpr DateValue DateFromCivil(unsigned year, unsigned month, unsigned day) {
    constexpr unsigned kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const unsigned py = year - 1;
    const unsigned days = py * 365 + py / 4 - py / 100 + py / 400 + kDaysBefore[month - 1] +
                          (month > 2 && IsLeapYear(year)) + day - 1;
    return static_cast<DateValue>(days) + kFirstDay;
}
static_assert(DateFromCivil(1899, 12, 30) == 0 && DateFromCivil(1970, 1, 1) == kEpochOffset);
static_assert(DateFromCivil(1, 1, 1) == kFirstDay && DateFromCivil(9999, 12, 31) == kLastDay);

inline DateValue FromSysDays(std::chrono::sys_days d) {
    return static_cast<DateValue>(d.time_since_epoch().count() + kEpochOffset);
}
inline std::chrono::sys_days ToSysDays(DateValue d) {
    return std::chrono::sys_days{std::chrono::days{static_cast<std::int64_t>(d) - kEpochOffset}};
}
inline DateValue FromYmd(std::chrono::year_month_day ymd) { return FromSysDays(std::chrono::sys_days{ymd}); }
inline std::chrono::year_month_day ToYmd(DateValue d) { return std::chrono::year_month_day{ToSysDays(d)}; }
// Any year, month and day, normalised as std::chrono does (day 0 is the month's eve).
DateValue MakeDate(int year, unsigned month, unsigned day);

// Strict "dd.mm.yyyy": day and month of one or two digits, a four-digit year 0001..9999, a real
// Gregorian date; nothing else, no blanks. The one date parser: every list reads its dates here.
std::optional<DateValue> TryParseDate(std::string_view text);

// As TryParseDate, but throws DatolinoError: „31.02.2010“ ist kein gültiges Datum
DateValue StrToDate(std::string_view text);
std::string InvalidDateMessage(std::string_view text);

// 1 = Sunday ... 7 = Saturday
int DayOfWeek(DateValue d);

std::string FormatDdMmYyyy(DateValue d);  // 05.03.2024
std::string FormatDdMm(DateValue d);      // 05.03
std::string FormatYyyymmdd(DateValue d);  // 20240305

// German abbreviated names: "So", "Mo", ... and "Jan", "Feb", "Mär", ...
std::string_view GermanDayAbbrev(DateValue d);
std::string_view GermanMonthAbbrev(unsigned month);

// " Heute: So 13. Dez. 2026, 18:05"
std::string TodayLineText(DateValue day, int hour, int minute);

}  // namespace datolino
