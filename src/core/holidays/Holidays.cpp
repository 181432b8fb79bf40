#include "core/holidays/Holidays.h"

#include <chrono>

#include "core/holidays/RegionalHolidays.h"

namespace datolino {

using namespace std::chrono;

namespace {


bool InRange(int y) { return y >= kFirstHolidayYear && y <= kLastHolidayYear; }

sys_days FirstSundayFrom(sys_days d) {
    while (weekday{d} != Sunday) d += days{1};
    return d;
}

}  // namespace

DateValue EasterSunday(int y) {
    if (!InRange(y)) return 0;
    // The anonymous Gregorian algorithm: the moon's epact with the century's solar and lunar
    // corrections, then the Sunday after the paschal full moon.
    const int a = y % 19;
    const int b = y / 100;
    const int c = y % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int n = h + l - 7 * m + 114;
    return MakeDate(y, static_cast<unsigned>(n / 31), static_cast<unsigned>(n % 31 + 1));
}

int DayNumber(DateValue d) {
    if (d < kFirstDay || d > kLastDay) return 0;
    const sys_days day = ToSysDays(d);
    const sys_days jan1{year_month_day{day}.year() / January / 1};
    return static_cast<int>((day - jan1).count()) + 1;
}

HolidayTable::HolidayTable(int region) { SetRegion(region); }

void HolidayTable::SetRegion(int region) { region_ = IsRegionNumber(region) ? region : kDefaultRegion; }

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
    // The newer holidays exist only in the years in which some region keeps them.
    const auto setWhereKept = [&](sys_days d, int code) {
        if (datolino::DayOffRegions(code, y) != kNoRegion) set(d, code);
    };
    setWhereKept(on(3, 8), kFrauentag);
    setWhereKept(on(9, 20), kWeltkindertag);
    setWhereKept(on(5, 8), kTagDerBefreiung);
}

int HolidayTable::CodeOf(DateValue d) {
    // Dates beyond 0001-9999 have no holidays and leave the table as it is.
    if (d < kFirstDay || d > kLastDay) return 0;
    const int y = static_cast<int>(ToYmd(d).year());
    if (y != holidayYear_) CalcHolidays(y);
    return Code(DayNumber(d));
}

std::string_view HolidayTable::GetHoliday(DateValue d, bool& isPublicHoliday) {
    const int c = CodeOf(d);
    isPublicHoliday = c > 0;
    if (c > 0) return PublicHolidayNames[static_cast<std::size_t>(c)];
    if (c < 0) return NamedDayNames[static_cast<std::size_t>(-c)];
    return {};
}

RegionSet HolidayTable::DayOffRegions(DateValue d) {
    const int c = CodeOf(d);
    return c > 0 ? datolino::DayOffRegions(c, holidayYear_) : kNoRegion;
}

bool HolidayTable::IsDayOffInRegion(DateValue d) { return RegionSetHas(DayOffRegions(d), region_); }

bool HolidayTable::IsRegional(DateValue d) {
    const RegionSet regions = DayOffRegions(d);
    return regions != kNoRegion && regions != kAllRegions;
}

}  // namespace datolino
