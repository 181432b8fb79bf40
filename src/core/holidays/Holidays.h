#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/dates/Date.h"

namespace datolino {

// Index 1..19 = day code 1..19; index 0 is unused.
inline constexpr std::array<std::string_view, 20> PublicHolidayNames = {
    "",
    "Neujahr",
    "Maifeiertag",
    "Tag der deutschen Einheit",
    "Allerheiligen",
    "Totensonntag",
    "Volkstrauertag",
    "1. Weihnachtstag",
    "2. Weihnachtstag",
    "Karfreitag",
    "Ostersonntag",
    "Ostermontag",
    "Christi Himmelfahrt",
    "Pfingstsonntag",
    "Pfingstmontag",
    "Fronleichnam",
    "Heilige 3 Könige",
    "Mariä Himmelfahrt",
    "Reformationstag",
    "Buß- und Bettag",
};

// Index 1..26 = day code -1..-26; index 0 is unused. The three m of "Sommmeranfang" are intended.
inline constexpr std::array<std::string_view, 27> NamedDayNames = {
    "",
    "Mariä Lichtmeß",
    "Valentinstag",
    "Weiberfastnacht",
    "Rosenmontag",
    "Fastnacht",
    "Aschermittwoch",
    "Mariä Verkündigung",
    "Palmsonntag",
    "Gründonnerstag",
    "Muttertag",
    "Peter und Paul",
    "Mariä Geburt",
    "Erntedankfest, örtl. versch.",
    "Mariä Empfängnis",
    "Silvester",
    "1. Advent",
    "2. Advent",
    "3. Advent",
    "4. Advent",
    "Heiligabend",
    "Frühlingsanfang",
    "Sommmeranfang",
    "Herbstanfang",
    "Winteranfang",
    "Totensonntag",
    "Volkstrauertag",
};

// Years for which the holiday rules are computed; other years have no holidays.
inline constexpr int kFirstHolidayYear = 1;
inline constexpr int kLastHolidayYear = 9999;

// Easter Sunday by Gauss's formula with the constants M = 24, N = 5, for every year.
// 0 (30.12.1899) for a year outside [1, 9999].
DateValue EasterSunday(int year);

// Day of the year of D, 1..366; 0 when D cannot be decoded (a year outside [1, 9999]).
int DayNumber(DateValue d);

// Whether Name is one of the six holidays that only some regions keep.
bool IsRegional(std::string_view name);

// The public holidays and named days of one year at a time, rebuilt when a date of another
// year is asked for. Code per day: 0 nothing, 1..19 public holiday, -1..-26 named day.
class HolidayTable {
public:
    explicit HolidayTable(int region = 9);

    // Rebuilds the table for Year (sets HolidayYear). A year outside [1, 9999] gets an empty table.
    void CalcHolidays(int year);

    // Name of the holiday or named day on D ("" when none); IsPublicHoliday tells which.
    std::string_view GetHoliday(DateValue d, bool& isPublicHoliday);

    // True for a public holiday unless it is regional and Region is not in its list.
    bool IsDayOffInRegion(DateValue d);

    int HolidayYear() const { return holidayYear_; }
    int Region() const { return region_; }
    std::int8_t Code(int dayNumber) const;

    // How often the table has been built; lookups within one year must not rebuild it.
    std::size_t BuildCount() const { return buildCount_; }

private:
    std::array<std::int8_t, 367> HolidayCodes{};  // index = day number, [1, 366]
    int holidayYear_ = 0;
    int region_;
    std::size_t buildCount_ = 0;
};

}  // namespace datolino
