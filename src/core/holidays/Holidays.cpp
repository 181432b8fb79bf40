#include "core/holidays/Holidays.h"

#include <chrono>

namespace datolino {

using namespace std::chrono;

namespace {

// 01.01.0001 and 31.12.9999 as date values.
constexpr DateValue kFirstDate = -693593;
constexpr DateValue kLastDate = 2958465;

bool InRange(int y) { return y >= kFirstHolidayYear && y <= kLastHolidayYear; }

sys_days FirstSundayFrom(sys_days d) {
    while (weekday{d} != Sunday) d += days{1};
    return d;
}

struct RegionalHoliday {
    std::string_view name;
    std::size_t count;
    std::array<unsigned, 7> regions;  // values of the "Bundesland" setting that keep the day
};

constexpr RegionalHoliday kRegional[] = {
    {"Buß- und Bettag", 1, {12}},
    {"Heilige 3 Könige", 3, {0, 1, 13}},
    {"Fronleichnam", 7, {0, 1, 6, 9, 10, 11, 15}},
    {"Reformationstag", 5, {3, 7, 12, 13, 15}},
    {"Allerheiligen", 6, {0, 1, 9, 10, 11, 12}},
    {"Mariä Himmelfahrt", 2, {1, 11}},
};

}  // namespace

DateValue EasterSunday(int y) {
    if (!InRange(y)) return 0;
    // Gauss's Easter formula, constants of 1900-2099 used for every year.
    const int a = y % 19;
    const int b = y % 4;
    const int c = y % 7;
    const int d = (19 * a + 24) % 30;
    const int e = (2 * b + 4 * c + 6 * d + 5) % 7;
    unsigned month = 3;
    int day = 22 + d + e;  // [22, 57]
    if (day > 31) {
        day = d + e - 9;  // [1, 26]
        month = 4;
    }
    if (month == 4 && day == 26) day = 19;
    if (month == 4 && day == 25 && d == 28 && e == 6 && a > 10) day = 18;
    return MakeDate(y, month, static_cast<unsigned>(day));
}

int DayNumber(DateValue d) {
    if (d < kFirstDate || d > kLastDate) return 0;
    const sys_days day = ToSysDays(d);
    const sys_days jan1{year_month_day{day}.year() / January / 1};
    return static_cast<int>((day - jan1).count()) + 1;
}

bool IsRegional(std::string_view name) {
    for (const RegionalHoliday& r : kRegional)
        if (r.name == name) return true;
    return false;
}

HolidayTable::HolidayTable(int region) : region_(region) {}

std::int8_t HolidayTable::Code(int dayNumber) const {
    if (dayNumber < 1 || dayNumber > 366) return 0;
    return HolidayCodes[static_cast<std::size_t>(dayNumber)];
}

void HolidayTable::CalcHolidays(int y) {
    HolidayCodes.fill(0);
    holidayYear_ = y;
    ++buildCount_;
    if (!InRange(y)) return;

    const year yy{y};
    const sys_days jan1{yy / January / 1};
    auto on = [&](unsigned m, unsigned d) { return sys_days{yy / month{m} / day{d}}; };
    // Later rules overwrite earlier ones on the same day.
    auto set = [&](sys_days d, int code) {
        const auto n = (d - jan1).count() + 1;
        if (n >= 1 && n <= 366) HolidayCodes[static_cast<std::size_t>(n)] = static_cast<std::int8_t>(code);
    };

    const sys_days easter = ToSysDays(EasterSunday(y));
    const sys_days xmas = on(12, 25);
    sys_days advent4 = xmas - days{1};  // the last Sunday before Christmas Day
    while (weekday{advent4} != Sunday) advent4 -= days{1};
    sys_days roseMonday = easter - days{45};
    while (weekday{roseMonday} != Monday) roseMonday -= days{1};

    const sys_days apr30 = on(4, 30);
    sys_days mothersDay = apr30 - days{weekday{apr30}.c_encoding()} + days{14};
    if (mothersDay == easter + days{49}) mothersDay -= days{7};
    const sys_days harvest = FirstSundayFrom(y == 2001 ? on(9, 28) : on(10, 1));

    set(on(2, 2), -1);
    set(on(2, 14), -2);
    set(roseMonday - days{4}, -3);
    set(roseMonday, -4);
    set(roseMonday + days{1}, -5);
    set(roseMonday + days{2}, -6);
    set(on(3, 25), -7);
    set(easter - days{7}, -8);
    set(easter - days{3}, -9);
    set(mothersDay, -10);
    set(on(6, 29), -11);
    set(on(9, 8), -12);
    set(harvest, -13);
    set(on(12, 8), -14);
    set(on(12, 31), -15);
    set(advent4 - days{21}, -16);
    set(advent4 - days{14}, -17);
    set(advent4 - days{7}, -18);
    set(advent4, -19);
    set(xmas - days{1}, -20);
    set(on(3, 21), -21);
    set(on(6, 21), -22);
    set(on(9, 23), -23);
    set(on(12, 22), -24);
    set(advent4 - days{28}, -25);
    set(advent4 - days{35}, -26);

    set(on(1, 1), 1);
    set(on(5, 1), 2);
    set(on(10, 3), 3);
    set(on(11, 1), 4);
    set(xmas, 7);
    set(xmas + days{1}, 8);
    set(easter - days{2}, 9);
    set(easter, 10);
    set(easter + days{1}, 11);
    set(easter + days{39}, 12);
    set(easter + days{49}, 13);
    set(easter + days{50}, 14);
    set(easter + days{60}, 15);
    set(on(1, 6), 16);
    set(on(8, 15), 17);
    set(on(10, 31), 18);
    set(advent4 - days{32}, 19);
}

std::string_view HolidayTable::GetHoliday(DateValue d, bool& isPublicHoliday) {
    isPublicHoliday = false;
    // Dates beyond 0001-9999 have no holidays and leave the table as it is.
    if (d < kFirstDate || d > kLastDate) return {};
    const int y = static_cast<int>(ToYmd(d).year());
    if (y != holidayYear_) CalcHolidays(y);
    const int c = Code(DayNumber(d));
    if (c > 0) {
        isPublicHoliday = true;
        return PublicHolidayNames[static_cast<std::size_t>(c)];
    }
    if (c < 0) return NamedDayNames[static_cast<std::size_t>(-c)];
    return {};
}

bool HolidayTable::IsDayOffInRegion(DateValue d) {
    bool isPublic = false;
    const std::string_view name = GetHoliday(d, isPublic);
    if (!isPublic) return false;
    // A negative setting becomes a huge unsigned value and so matches no list.
    const auto region = static_cast<unsigned>(region_);
    for (const RegionalHoliday& r : kRegional) {
        if (r.name != name) continue;
        for (std::size_t i = 0; i < r.count; ++i)
            if (r.regions[i] == region) return true;
        return false;
    }
    return true;
}

}  // namespace datolino
