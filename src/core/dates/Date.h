#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace datolino {

// A date as whole days since 30.12.1899 (day 0); 01.01.0001 is -693593, 31.12.9999 is 2958465.
using DateValue = std::int32_t;

inline constexpr DateValue kEpochOffset = 25569;  // 30.12.1899 lies 25569 days before 01.01.1970

inline DateValue FromSysDays(std::chrono::sys_days d) {
    return static_cast<DateValue>(d.time_since_epoch().count() + kEpochOffset);
}
inline std::chrono::sys_days ToSysDays(DateValue d) {
    return std::chrono::sys_days{std::chrono::days{static_cast<std::int64_t>(d) - kEpochOffset}};
}
inline DateValue FromYmd(std::chrono::year_month_day ymd) { return FromSysDays(std::chrono::sys_days{ymd}); }
inline std::chrono::year_month_day ToYmd(DateValue d) { return std::chrono::year_month_day{ToSysDays(d)}; }
DateValue MakeDate(int year, unsigned month, unsigned day);

// Strict "dd.mm.yyyy": day and month of one or two digits, a four-digit year 0001..9999, a real
// Gregorian date; nothing else, no blanks.
std::optional<DateValue> TryParseDate(std::string_view text);

// As TryParseDate, but throws DatolinoError: „31.02.2010“ ist kein gültiges Datum
DateValue StrToDate(std::string_view text);
std::string InvalidDateMessage(std::string_view text);

bool IsLeapYear(int year);
int DaysInYear(int year);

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
