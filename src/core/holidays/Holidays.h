#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/dates/Date.h"
#include "core/holidays/Regions.h"

namespace datolino {

// Index 1..22 = day code 1..22; index 0 is unused. 20..22 are written only in the years in which
// some region keeps them.
inline constexpr std::array<std::string_view, 23> PublicHolidayNames = {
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
    "Internationaler Frauentag",
    "Weltkindertag",
    "Tag der Befreiung",
};

// Index 1..26 = day code -1..-26; index 0 is unused.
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
    "Sommeranfang",
    "Herbstanfang",
    "Winteranfang",
    "Totensonntag",
    "Volkstrauertag",
};

// Years for which the holiday rules are computed; other years have no holidays.
inline constexpr int kFirstHolidayYear = 1;
inline constexpr int kLastHolidayYear = 9999;

// Easter Sunday of the Gregorian calendar (the anonymous Gregorian algorithm), the calendar
// carried back before 1583 as all dates are. 0 (30.12.1899) for a year outside [1, 9999].
DateValue EasterSunday(int year);

// Day of the year of D, 1..366; 0 when D cannot be decoded (a year outside [1, 9999]).
int DayNumber(DateValue d);

// The public holidays and named days of one year at a time, rebuilt when a date of another
// year is asked for. Code per day: 0 nothing, 1..22 public holiday (a day off in at least one
// region that year), -1..-26 named day.
class HolidayTable {
public:
    // Region answers IsDayOffInRegion; a number outside 0..15 counts as the default region 9.
    explicit HolidayTable(int region = kDefaultRegion);
    void SetRegion(int region);

    // Rebuilds the table for Year (sets HolidayYear). A year outside [1, 9999] gets an empty table.
    void CalcHolidays(int year);

    // Name of the holiday or named day on D ("" when none); IsPublicHoliday tells which.
    std::string_view GetHoliday(DateValue d, bool& isPublicHoliday);

    // The regions in which D is a day off: none for a named day or a day without a code.
    RegionSet DayOffRegions(DateValue d);

    // True for a public holiday that is a day off in Region.
    bool IsDayOffInRegion(DateValue d);

    // True for a public holiday that is not a day off in every region in D's year.
    bool IsRegional(DateValue d);

    int HolidayYear() const { return holidayYear_; }
    int Region() const { return region_; }
    std::int8_t Code(int dayNumber) const;

    // How often the table has been built; lookups within one year must not rebuild it.
    std::size_t BuildCount() const { return buildCount_; }

private:
    int CodeOf(DateValue d);  // rebuilds the table for D's year when needed

    std::array<std::int8_t, 367> HolidayCodes{};  // index = day number, [1, 366]
    int holidayYear_ = 0;
    int region_;
    std::size_t buildCount_ = 0;
};

}  // namespace datolino
