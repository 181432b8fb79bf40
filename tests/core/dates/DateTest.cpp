#include <gtest/gtest.h>

#include "core/dates/Date.h"
#include "core/text/Error.h"
#include "core/text/StrictInt.h"

namespace datolino {
namespace {

TEST(Day, CountsDaysFromThe30thOfDecember1899) {
    EXPECT_EQ(Day(1899, 12, 30).Serial(), 0);
    EXPECT_EQ(Day(1900, 1, 1).Serial(), 2);
    EXPECT_EQ(Day(2010, 12, 11).Serial(), 40523);
    EXPECT_EQ(Day(1, 1, 1).Serial(), -693593);
    EXPECT_EQ(Day(9999, 12, 31).Serial(), 2958465);
    EXPECT_EQ(Day(2010, 12, 11) - Day(2010, 1, 1), 344);
    EXPECT_EQ(Day::FromSerial(40523), Day(2010, 12, 11));
}

TEST(Day, OkOnlyWithinTheDaysADateTextCanName) {
    EXPECT_TRUE(kFirstDay.ok());
    EXPECT_TRUE(kLastDay.ok());
    EXPECT_FALSE((kFirstDay - 1).ok());
    EXPECT_FALSE((kLastDay + 1).ok());
    EXPECT_EQ(Day(2023, 2, 29), Day(2023, 3, 1)) << "an invalid date normalises as std::chrono does";
    EXPECT_EQ(Day(2024, 3, 0), Day(2024, 2, 29));
}

TEST(Day, KnowsItsWeekdayAndDayOfYear) {
    EXPECT_TRUE(Day(2026, 12, 13).IsSunday());
    EXPECT_FALSE(Day(2026, 12, 12).IsSunday());
    EXPECT_EQ(Day(2010, 1, 1).DayOfYear(), 1);
    EXPECT_EQ(Day(2010, 12, 31).DayOfYear(), 365);
    EXPECT_EQ(Day(2024, 12, 31).DayOfYear(), 366);
    EXPECT_EQ(Day(2024, 3, 1).DayOfYear(), 61);
    EXPECT_EQ(kLastDay.DayOfYear(), 365);
}

// The month steps of monthly and yearly repetitions: the day is cut back to the month it lands in.
TEST(MonthNumber, StepsLandOnTheDayCutBackToTheMonth) {
    const std::int64_t jan2024 = MonthNumber(2024, 1);
    EXPECT_EQ(YearOfMonthNumber(jan2024 + 13), 2025);
    EXPECT_EQ(MonthOfMonthNumber(jan2024 + 13), 2);
    EXPECT_EQ(DayOfMonthNumber(jan2024 + 1, 31), Day(2024, 2, 29));
    EXPECT_EQ(DayOfMonthNumber(jan2024 + 13, 31), Day(2025, 2, 28));
    EXPECT_EQ(DayOfMonthNumber(jan2024 + 3, 31), Day(2024, 4, 30));
    EXPECT_EQ(StepDayInMonth(MonthNumber(2000000000, 2), 30), 29) << "far beyond 9999 the leap rule still holds";
    EXPECT_EQ(FourDigitYear(999), "0999");
}

// Weeks of the years around New Year as a printed calendar numbers them (ISO 8601).
TEST(IsoWeek, NumbersTheWeeksAroundNewYear) {
    struct Case {
        Day day;
        int week;
    };
    for (const Case& c : {Case{Day(2026, 1, 1), 1}, Case{Day(2025, 12, 29), 1}, Case{Day(2026, 12, 28), 53},
                          Case{Day(2027, 1, 3), 53}, Case{Day(2027, 1, 4), 1}, Case{Day(2020, 12, 28), 53},
                          Case{Day(2021, 1, 1), 53}, Case{Day(2024, 12, 30), 1}, Case{Day(2024, 7, 29), 31},
                          Case{kFirstDay, 1}, Case{kLastDay, 52}}) {
        EXPECT_EQ(IsoWeek(c.day), c.week) << FormatDdMmYyyy(c.day);
    }
}

// Every week runs Monday to Sunday, the 4th of January lies in week 1, and each Monday counts on
// by one until the week of the next 4th of January.
TEST(IsoWeek, CountsOnByOneEachMondayInEveryYear) {
    int expected = IsoWeek(kFirstDay);
    for (Day d = kFirstDay + 1; d <= kLastDay; ++d) {
        if (d.Weekday() != std::chrono::Monday) {
            ASSERT_EQ(IsoWeek(d), expected) << FormatDdMmYyyy(d);
            continue;
        }
        const bool holdsThe4th = (d.Month() == 1 && d.DayOfMonth() <= 4) || (d.Month() == 12 && d.DayOfMonth() >= 29);
        expected = holdsThe4th ? 1 : expected + 1;
        ASSERT_EQ(IsoWeek(d), expected) << FormatDdMmYyyy(d);
    }
}

TEST(AddMonths, KeepsTheDayOfTheMonthCutBackToTheMonthsLength) {
    EXPECT_EQ(AddMonths(Day(2026, 1, 31), 1), Day(2026, 2, 28));
    EXPECT_EQ(AddMonths(Day(2026, 3, 31), -1), Day(2026, 2, 28));
    EXPECT_EQ(AddMonths(Day(2024, 2, 29), 12), Day(2025, 2, 28));
    EXPECT_EQ(AddMonths(Day(2024, 2, 29), -48), Day(2020, 2, 29));
    EXPECT_EQ(AddMonths(Day(2026, 12, 15), 1), Day(2027, 1, 15));
}

TEST(Date, NamesTheFirstAndLastDayOfTheDateTexts) {
    EXPECT_EQ(kFirstDay, Day(kFirstYear, 1, 1));
    EXPECT_EQ(kLastDay, Day(kLastYear, 12, 31));
    EXPECT_EQ(FormatDdMmYyyy(kFirstDay), "01.01.0001");
    EXPECT_EQ(FormatDdMmYyyy(kLastDay), "31.12.9999");
}

// The calendar arithmetic in unsigned steps against std::chrono's, on every real date it serves.
TEST(Date, CivilArithmeticAgreesWithChronoOnEveryDay) {
    for (int y = kFirstYear; y <= kLastYear; ++y) {
        ASSERT_EQ(IsLeapYear(y), std::chrono::year{y}.is_leap()) << y;
        ASSERT_EQ(DaysInYear(y), Day(y + 1, 1, 1) - Day(y, 1, 1)) << y;
        for (int m = 1; m <= 12; ++m) {
            const auto last = std::chrono::year_month_day_last{
                std::chrono::year{y}, std::chrono::month_day_last{std::chrono::month{static_cast<unsigned>(m)}}};
            ASSERT_EQ(DaysInMonth(y, m), static_cast<int>(static_cast<unsigned>(last.day()))) << y << "-" << m;
            for (int d = 1; d <= DaysInMonth(y, m); ++d) {
                const auto um = static_cast<unsigned>(m), ud = static_cast<unsigned>(d);
                ASSERT_EQ(Day(y, um, ud).Ymd(), std::chrono::year{y} / std::chrono::month{um} / std::chrono::day{ud});
            }
        }
    }
    // The repeat rules ask about years far beyond 9999.
    EXPECT_TRUE(IsLeapYear(std::int64_t{400} * 1000000007));
    EXPECT_FALSE(IsLeapYear(std::int64_t{100} * 1000000007));
}

TEST(Date, RoundTripsEveryDayFromYear1To9999) {
    for (Day d = kFirstDay; d <= kLastDay; d += 1) {
        const std::string text = FormatDdMmYyyy(d);
        ASSERT_EQ(TryParseDate(text), d) << text;
    }
}

TEST(Date, ParsesOnlyStrictDates) {
    EXPECT_EQ(TryParseDate("1.2.2024"), Day(2024, 2, 1));
    EXPECT_EQ(TryParseDate("29.02.2024"), Day(2024, 2, 29));
    EXPECT_EQ(TryParseDate("01.01.0001"), Day(1, 1, 1));
    for (const char* bad : {"", "29.02.2023", "31.04.2024", "00.01.2024", "01.13.2024", "01.01.0000", "01.01.24",
                            "01.01.20245", " 01.01.2024", "01.01.2024 ", "001.01.2024", "01-01-2024", "1..2024",
                            "+1.01.2024", "01.01.-024", "31.02.2010", "01.01.2024x"})
        EXPECT_FALSE(TryParseDate(bad)) << bad;
    try {
        StrToDate("31.02.2010");
        ADD_FAILURE();
    } catch (const DatolinoError& e) {
        EXPECT_STREQ(e.what(), "„31.02.2010“ ist kein gültiges Datum");
    }
}

TEST(Date, FormatsWithGermanNames) {
    const Day d = Day(2026, 12, 13);
    EXPECT_EQ(GermanDayAbbrev(d), "So");
    EXPECT_EQ(GermanMonthAbbrev(3), "Mär");
    EXPECT_EQ(FormatDdMmYyyy(Day(5, 3, 7)), "07.03.0005");
    EXPECT_EQ(FormatYyyymmdd(Day(2010, 1, 15)), "20100115");
    EXPECT_EQ(TodayLineText(d, 18, 5), " Heute: So 13. Dez. 2026, 18:05");
    EXPECT_EQ(TodayLineText(Day(2025, 3, 3), 9, 5), " Heute: Mo 03. Mär. 2025, 09:05");
}

TEST(StrToIntStrict, AcceptsSignAndDigitsWithin32Bits) {
    EXPECT_EQ(StrToIntStrict("0"), 0);
    EXPECT_EQ(StrToIntStrict("-12"), -12);
    EXPECT_EQ(StrToIntStrict("+7"), 7);
    EXPECT_EQ(StrToIntStrict("007"), 7);
    EXPECT_EQ(StrToIntStrict("2147483647"), INT32_MAX);
    EXPECT_EQ(StrToIntStrict("-2147483648"), INT32_MIN);
    for (const char* bad : {"", "-", "+", " 1", "1 ", "1.0", "0x10", "$10", "2147483648", "-2147483649",
                            "99999999999999999999", "1e3", "١"})
        EXPECT_FALSE(StrToIntStrict(bad)) << bad;
}

}  // namespace
}  // namespace datolino
