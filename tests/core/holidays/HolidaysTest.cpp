#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/dates/Date.h"
#include "core/holidays/Holidays.h"

namespace datolino {
namespace {

using namespace std::chrono;

struct EasterCase {
    int year;
    const char* date;
    const char* why;
};

TEST(EasterSunday, GaussWithTheConstantsOf1900To2099) {
    const EasterCase cases[] = {
        {2008, "23.03.2008", "earliest Easter of the century"},
        {2010, "04.04.2010", "ordinary year"},
        {2019, "21.04.2019", "ordinary year"},
        {2024, "31.03.2024", "ordinary year"},
        {1981, "19.04.1981", "26 April becomes 19 April"},
        {1954, "18.04.1954", "25 April with d = 28, e = 6, a > 10 becomes 18 April"},
        {2049, "18.04.2049", "25 April with d = 28, e = 6, a > 10 becomes 18 April"},
        {2100, "27.03.2100", "constants not adapted after 2099 (the real date is 28 March)"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDdMmYyyy(EasterSunday(c.year)), c.date) << c.why;
}

TEST(EasterSunday, OutsideTheYearsOfDatesGivesTheZeroDate) {
    EXPECT_EQ(EasterSunday(0), 0);
    EXPECT_EQ(EasterSunday(-5), 0);
    EXPECT_EQ(EasterSunday(10000), 0);
    EXPECT_NE(EasterSunday(1), 0);
    EXPECT_NE(EasterSunday(9999), 0);
}

TEST(DayNumber, CountsFromTheFirstOfJanuary) {
    EXPECT_EQ(DayNumber(MakeDate(2010, 1, 1)), 1);
    EXPECT_EQ(DayNumber(MakeDate(2010, 12, 31)), 365);
    EXPECT_EQ(DayNumber(MakeDate(2024, 12, 31)), 366);
    EXPECT_EQ(DayNumber(MakeDate(2024, 3, 1)), 61);
    EXPECT_EQ(DayNumber(MakeDate(1, 1, 1)), 1);
    EXPECT_EQ(DayNumber(MakeDate(9999, 12, 31)), 365);
    EXPECT_EQ(DayNumber(MakeDate(1, 1, 1) - 1), 0);
    EXPECT_EQ(DayNumber(MakeDate(9999, 12, 31) + 1), 0);
}

struct DayCase {
    const char* date;
    const char* name;  // "" when nothing falls on the day
    bool isPublic;
    const char* why;
};

TEST(GetHoliday, NamesOfDaysOfTheRuleTable) {
    const DayCase cases[] = {
        {"15.02.2010", "Rosenmontag", false, "Easter - 48"},
        {"11.02.2010", "Weiberfastnacht", false, "Rosenmontag - 4"},
        {"16.02.2010", "Fastnacht", false, "Rosenmontag + 1"},
        {"17.02.2010", "Aschermittwoch", false, "Rosenmontag + 2"},
        {"09.05.2010", "Muttertag", false, "second Sunday of May"},
        {"17.11.2010", "Buß- und Bettag", true, "Wednesday before Totensonntag"},
        {"21.11.2010", "Totensonntag", false, "named day, not a public holiday"},
        {"14.11.2010", "Volkstrauertag", false, "named day, not a public holiday"},
        {"28.11.2010", "1. Advent", false, "A - 21"},
        {"03.10.2010", "Tag der deutschen Einheit", true, "a Sunday: public holiday wins over Erntedankfest"},
        {"04.04.2010", "Ostersonntag", true, "Easter"},
        {"13.05.2010", "Christi Himmelfahrt", true, "Easter + 39"},
        {"03.06.2010", "Fronleichnam", true, "Easter + 60"},
        {"01.05.2008", "Christi Himmelfahrt", true, "replaces Maifeiertag"},
        {"11.05.2008", "Pfingstsonntag", true, "Whit Sunday on the second Sunday of May"},
        {"04.05.2008", "Muttertag", false, "moved back from Whit Sunday"},
        {"21.03.2008", "Karfreitag", true, "public holiday wins over Frühlingsanfang"},
        {"25.03.2008", "Mariä Verkündigung", false, "Easter Tuesday has no code of its own"},
        {"25.03.2005", "Karfreitag", true, "public holiday wins over Mariä Verkündigung"},
        {"14.02.2018", "Aschermittwoch", false, "carnival replaces Valentinstag"},
        {"25.03.2018", "Palmsonntag", false, "Palmsonntag replaces Mariä Verkündigung"},
        {"30.09.2001", "Erntedankfest, örtl. versch.", false, "2001 searches from 28 September"},
        {"07.10.2001", "", false, "no second Erntedankfest in 2001"},
        {"24.12.2006", "Heiligabend", false, "Heiligabend replaces 4. Advent"},
        {"03.12.2006", "1. Advent", false, "fourth Advent on 24 December"},
        {"08.12.2013", "2. Advent", false, "replaces Mariä Empfängnis"},
        {"22.12.2013", "Winteranfang", false, "replaces 4. Advent"},
        {"18.12.2011", "4. Advent", false, "25 December is a Sunday: A = X - 7"},
        {"16.11.2011", "Buß- und Bettag", true, "A - 32"},
        {"31.12.2024", "Silvester", false, "day 366 of a leap year"},
        {"29.02.2024", "", false, "nothing on a leap day"},
        {"21.06.2024", "Sommmeranfang", false, "spelt with three m"},
        {"23.09.2024", "Herbstanfang", false, "fixed day"},
        {"02.02.2024", "Mariä Lichtmeß", false, "fixed day"},
        {"29.06.2024", "Peter und Paul", false, "fixed day"},
        {"08.09.2024", "Mariä Geburt", false, "fixed day"},
        {"06.01.2024", "Heilige 3 Könige", true, "fixed day"},
        {"15.08.2024", "Mariä Himmelfahrt", true, "fixed day"},
        {"31.10.2024", "Reformationstag", true, "fixed day"},
        {"01.11.2024", "Allerheiligen", true, "fixed day"},
        {"01.01.2024", "Neujahr", true, "fixed day"},
        {"25.12.1899", "1. Weihnachtstag", true, "rules apply before 1900"},
        {"26.12.1899", "2. Weihnachtstag", true, "rules apply before 1900"},
        {"25.12.1583", "1. Weihnachtstag", true, "rules apply before 1900"},
        {"26.12.0001", "2. Weihnachtstag", true, "first year of dates"},
        {"01.01.0001", "Neujahr", true, "first day of dates"},
        {"31.12.9999", "Silvester", false, "last day of dates"},
    };
    HolidayTable table;
    for (const auto& c : cases) {
        bool isPublic = !c.isPublic;
        EXPECT_EQ(table.GetHoliday(StrToDate(c.date), isPublic), c.name) << c.date << ": " << c.why;
        EXPECT_EQ(isPublic, c.isPublic) << c.date << ": " << c.why;
    }
}

TEST(GetHoliday, NoErntedankfestIn2010) {
    HolidayTable table;
    for (DateValue d = MakeDate(2010, 1, 1); d <= MakeDate(2010, 12, 31); ++d) {
        bool isPublic = false;
        EXPECT_NE(table.GetHoliday(d, isPublic), "Erntedankfest, örtl. versch.") << FormatDdMmYyyy(d);
    }
}

TEST(GetHoliday, EveryYearOfDatesKeepsTheFixedDaysAndEasterBounds) {
    HolidayTable table;
    for (int y = 1; y <= 9999; ++y) {
        const year_month_day easter = ToYmd(EasterSunday(y));
        const unsigned m = static_cast<unsigned>(easter.month()), d = static_cast<unsigned>(easter.day());
        ASSERT_TRUE((m == 3 && d >= 22) || (m == 4 && d <= 25)) << y;
        bool isPublic = false;
        ASSERT_EQ(table.GetHoliday(MakeDate(y, 12, 25), isPublic), "1. Weihnachtstag") << y;
        ASSERT_EQ(table.GetHoliday(MakeDate(y, 12, 26), isPublic), "2. Weihnachtstag") << y;
        ASSERT_EQ(table.GetHoliday(MakeDate(y, 1, 1), isPublic), "Neujahr") << y;
        ASSERT_EQ(table.GetHoliday(EasterSunday(y), isPublic), "Ostersonntag") << y;
        ASSERT_EQ(DayNumber(MakeDate(y, 12, 31)), DaysInYear(y)) << y;
    }
}

TEST(GetHoliday, RebuildsTheTableOnlyWhenTheYearChanges) {
    HolidayTable table;
    bool isPublic = false;
    table.GetHoliday(MakeDate(2010, 1, 1), isPublic);
    EXPECT_EQ(table.HolidayYear(), 2010);
    const std::size_t builds = table.BuildCount();
    for (DateValue d = MakeDate(2010, 1, 1); d <= MakeDate(2010, 12, 31); ++d) table.GetHoliday(d, isPublic);
    EXPECT_EQ(table.BuildCount(), builds);

    table.GetHoliday(MakeDate(2011, 6, 1), isPublic);
    EXPECT_EQ(table.HolidayYear(), 2011);
    EXPECT_EQ(table.BuildCount(), builds + 1);
    EXPECT_EQ(table.Code(DayNumber(MakeDate(2011, 12, 18))), -19);  // the table now belongs to 2011
    table.GetHoliday(MakeDate(2011, 12, 31), isPublic);
    EXPECT_EQ(table.BuildCount(), builds + 1);
}

TEST(GetHoliday, DatesBeyondTheYearsOfDatesAnswerNothingAndKeepTheTable) {
    HolidayTable table;
    table.CalcHolidays(2024);
    bool isPublic = true;
    EXPECT_EQ(table.GetHoliday(MakeDate(1, 1, 1) - 1, isPublic), "");
    EXPECT_FALSE(isPublic);
    EXPECT_EQ(table.GetHoliday(MakeDate(9999, 12, 31) + 1, isPublic), "");
    EXPECT_EQ(table.HolidayYear(), 2024);
    EXPECT_EQ(table.Code(1), 1);
    EXPECT_EQ(table.Code(0), 0);
    EXPECT_EQ(table.Code(367), 0);
}

TEST(CalcHolidays, AYearOutsideTheDatesGivesAnEmptyTable) {
    HolidayTable table;
    table.CalcHolidays(10000);
    EXPECT_EQ(table.HolidayYear(), 10000);
    for (int n = 0; n <= 367; ++n) EXPECT_EQ(table.Code(n), 0) << n;
}

TEST(IsRegional, TheSixHolidaysThatOnlySomeRegionsKeep) {
    for (const char* name : {"Buß- und Bettag", "Heilige 3 Könige", "Fronleichnam", "Reformationstag",
                             "Allerheiligen", "Mariä Himmelfahrt"})
        EXPECT_TRUE(IsRegional(name)) << name;
    for (const char* name : {"Neujahr", "Karfreitag", "Totensonntag", "", "fronleichnam"})
        EXPECT_FALSE(IsRegional(name)) << name;
}

struct RegionCase {
    int region;
    const char* date;
    bool dayOff;
    const char* why;
};

TEST(IsDayOffInRegion, RegionalHolidaysOnlyInTheirRegions) {
    const RegionCase cases[] = {
        {9, "30.05.2024", true, "Fronleichnam: region 9 is in its list"},
        {2, "30.05.2024", false, "Fronleichnam: region 2 is not"},
        {12, "20.11.2024", true, "Buß- und Bettag: only region 12"},
        {9, "20.11.2024", false, "Buß- und Bettag: only region 12"},
        {13, "06.01.2024", true, "Heilige 3 Könige"},
        {3, "31.10.2024", true, "Reformationstag"},
        {9, "31.10.2024", false, "Reformationstag"},
        {0, "01.11.2024", true, "Allerheiligen"},
        {11, "15.08.2024", true, "Mariä Himmelfahrt"},
        {9, "15.08.2024", false, "Mariä Himmelfahrt"},
        {9, "01.01.2024", true, "Neujahr is a day off everywhere"},
        {-1, "01.01.2024", true, "Neujahr even for a negative region"},
        {-1, "30.05.2024", false, "a negative region matches no list"},
        {-12, "20.11.2024", false, "-12 is not 12"},
        {9, "24.12.2024", false, "named days are no days off"},
        {9, "29.02.2024", false, "a day without code"},
    };
    for (const auto& c : cases) {
        HolidayTable table(c.region);
        EXPECT_EQ(table.IsDayOffInRegion(StrToDate(c.date)), c.dayOff) << c.region << " " << c.date << ": " << c.why;
    }
}

}  // namespace
}  // namespace datolino
