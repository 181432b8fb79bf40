#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "data/Date.h"

namespace datolino {

// Easter Sunday by Gauss's formula with the constants M = 24, N = 5, for every year.
DateValue EasterSunday(int year);

// Day of the year of D, 1..366; 0 when D cannot be decoded.
int DayNumber(DateValue d);

// Whether Name is one of the six holidays that only some regions keep.
bool IsRegional(std::string_view name);

// The public holidays and named days of one year at a time, rebuilt when a date of another
// year is asked for. Code per day: 0 nothing, 1..19 public holiday, -1..-26 named day.
class HolidayTable {
public:
    explicit HolidayTable(int region = 9);

    // Rebuilds the table for Year (sets HolidayYear).
    void CalcHolidays(int year);

    // Name of the holiday or named day on D ("" when none); IsPublicHoliday tells which.
    std::string_view GetHoliday(DateValue d, bool& isPublicHoliday);

    // True for a public holiday unless it is regional and Region is not in its list.
    bool IsDayOffInRegion(DateValue d);

    int HolidayYear() const { return holidayYear_; }
    int Region() const { return region_; }
    std::int8_t Code(int dayNumber) const;

private:
    std::array<std::int8_t, 367> codes_{};  // index = day number, [1, 366]
    int holidayYear_ = 0;
    int region_;
};

}  // namespace datolino
