#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/holidays/SchoolHolidayPeriods.h"
#include "core/text/Error.h"
#include "support/TestFiles.h"

namespace datolino {
namespace {

using Ranges = std::vector<std::pair<Day, Day>>;

TEST(ParseFerienCell, ReadsTheExactStartAndEveryRangeAfterIt) {
    struct Case {
        const char* cell;
        Ranges ranges;
    };
    const Case cases[] = {
        {"2024-07-29:29.07.-09.09.", {{Day(2024, 7, 29), Day(2024, 9, 9)}}},
        // Christmas runs into January of the next year.
        {"2023-12-21:21.12.-05.01.", {{Day(2023, 12, 21), Day(2024, 1, 5)}}},
        {"2018-10-08:08.10.-13.10./01.11.-02.11.", {{Day(2018, 10, 8), Day(2018, 10, 13)}, {Day(2018, 11, 1), Day(2018, 11, 2)}}},
        // A range without "-" is one day; a later range may lie in the next year.
        {"2024-04-03:03.04.-06.04./20.05.", {{Day(2024, 4, 3), Day(2024, 4, 6)}, {Day(2024, 5, 20), Day(2024, 5, 20)}}},
        {"2024-12-23:23.12.-31.12./02.01.-03.01.", {{Day(2024, 12, 23), Day(2024, 12, 31)}, {Day(2025, 1, 2), Day(2025, 1, 3)}}},
        {"2024-02-26:26.02.-29.02.", {{Day(2024, 2, 26), Day(2024, 2, 29)}}},
        // The exact day counts where the shown start says another.
        {"2024-03-23:25.03.-05.04.", {{Day(2024, 3, 23), Day(2024, 4, 5)}}},
        {"", {}},
        {"29.07.-09.09.", {}},
        {"2024-7-29:29.07.-09.09.", {}},
        {"2024-07-29:29.07.-09.09", {}},
        {"2024-07-29:29.07.-32.09.", {}},
        {"2024-07-29:29.07.-09.09./", {}},
        {"2024-02-30:30.02.-02.03.", {}},
        {"2023-02-20:20.02.-31.02.", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseFerienCell(c.cell), c.ranges) << c.cell;
}

LineList Lines(const std::string& text) {
    LineList lines;
    lines.Assign(text);
    return lines;
}

const std::string kFile =
    "Ferien=Winter;Ostern/Frühjahr;Sommer;Weihnachten\r\n"
    "Jahr=2023\r\n"
    "Info=Quelle\r\n"
    "Bayern=;;2023-07-31:31.07.-11.09.;2023-12-27:27.12.-05.01.\r\n"
    "Nordrhein-Westfalen=;;;2023-12-21:21.12.-05.01.\r\n"
    "ENDE\r\n"
    "Jahr=2024\r\n"
    "Info=Quelle\r\n"
    "Bayern=2024-02-12:12.02.-16.02.;2024-03-25:25.03.-06.04./20.05.;2024-07-29:29.07.-09.09.;"
    "2024-12-23:23.12.-03.01.\r\n"
    "Bayern=2024-01-02:02.01.-03.01.;;;\r\n"
    "Nordrhein-Westfalen=;kaputt;;\r\n"
    "ENDE\r\n";

std::vector<std::string> Describe(const RegionSchoolHolidays& holidays) {
    std::vector<std::string> ranges;
    for (const SchoolHolidayRange& r : holidays.ranges)
        ranges.push_back(r.name + " " + FormatDdMmYyyy(r.first) + "-" + FormatDdMmYyyy(r.last));
    return ranges;
}

TEST(RegionSchoolHolidays, TakesTheRegionsRowAndTheHolidaysRunningOverNewYear) {
    const RegionSchoolHolidays bayern = RegionSchoolHolidaysOf(Lines(kFile), 2024, "Bayern");
    EXPECT_TRUE(bayern.yearKnown);
    EXPECT_EQ(Describe(bayern), (std::vector<std::string>{
                                    "Weihnachten 27.12.2023-05.01.2024",
                                    "Winter 12.02.2024-16.02.2024",
                                    "Ostern/Frühjahr 25.03.2024-06.04.2024",
                                    "Ostern/Frühjahr 20.05.2024-20.05.2024",
                                    "Sommer 29.07.2024-09.09.2024",
                                    "Weihnachten 23.12.2024-03.01.2025",
                                }));

    const RegionSchoolHolidays next = RegionSchoolHolidaysOf(Lines(kFile), 2025, "Bayern");
    EXPECT_FALSE(next.yearKnown) << "no period of 2025 in the file";
    EXPECT_EQ(Describe(next), (std::vector<std::string>{"Weihnachten 23.12.2024-03.01.2025"}));
}

TEST(RegionSchoolHolidays, AYearWithoutARegionsPeriodIsUnknown) {
    // A cell that does not read gives nothing, as an empty one does.
    const RegionSchoolHolidays nrw = RegionSchoolHolidaysOf(Lines(kFile), 2024, "Nordrhein-Westfalen");
    EXPECT_FALSE(nrw.yearKnown);
    EXPECT_EQ(Describe(nrw), (std::vector<std::string>{"Weihnachten 21.12.2023-05.01.2024"}));
    EXPECT_TRUE(RegionSchoolHolidaysOf(Lines(kFile), 2023, "Nordrhein-Westfalen").yearKnown);
    EXPECT_TRUE(RegionSchoolHolidaysOf(Lines(kFile), 2024, "Berlin").ranges.empty());
    EXPECT_TRUE(RegionSchoolHolidaysOf(Lines(kFile), 2040, "Bayern").ranges.empty());
    EXPECT_TRUE(RegionSchoolHolidaysOf(Lines(""), 2024, "Bayern").ranges.empty());
}

TEST(RegionSchoolHolidays, ReadsTheFileAndNamesItWhenItCannot) {
    test::TempDir dir;
    const auto file = dir.Write("FerienD.dat", kFile);
    EXPECT_EQ(LoadRegionSchoolHolidays(file, 2024, "Bayern").ranges.size(), 6u);
    const std::string missing = test::ErrorOf([&] { LoadRegionSchoolHolidays(dir.path() / "fehlt.dat", 2024, "Bayern"); });
    EXPECT_NE(missing.find("fehlt.dat"), std::string::npos) << missing;
    const std::string empty = test::ErrorOf([&] { LoadRegionSchoolHolidays(dir.Write("leer.dat", ""), 2024, "Bayern"); });
    EXPECT_NE(empty.find("leer.dat"), std::string::npos) << empty;
}

}  // namespace
}  // namespace datolino
