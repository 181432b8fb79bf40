#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/dates/Date.h"
#include "core/text/LineList.h"

namespace datolino {

// The days of one cell of a school-holiday file. "2024-07-29:29.07.-09.09." holds the exact first
// day before the ":", then the ranges as shown, "/" between them; a range without "-" is one day.
// The first range starts on the exact day, each later one on the first day after the range before
// with its day and month; a range ends on the first day from its start with its end's day and month
// ("23.12.-07.01." runs into the next year). Nothing for an empty cell or one that reads otherwise.
std::vector<std::pair<Day, Day>> ParseFerienCell(std::string_view cell);

// One range of days of a school-holiday period.
struct SchoolHolidayRange {
    std::string name;  // the period's caption in the file: "Sommer", "Ostern/Frühjahr"
    Day first;
    Day last;
};

// The school holidays of one region around one year, as the planner of that year shows them.
struct RegionSchoolHolidays {
    std::vector<SchoolHolidayRange> ranges;  // touching the year, by first day
    bool yearKnown = false;                  // the file has a period of the region that starts in the year
};

// The ranges of the region named RegionName (the text before "=" of its rows) that touch Year, read
// from the lines of a school-holiday file. A period stands in the block of the year it starts in,
// so the block of the year before gives the holidays that run over New Year.
RegionSchoolHolidays RegionSchoolHolidaysOf(const LineList& lines, int year, std::string_view regionName);

// The same from File, read with ReadFileUtf8. Throws DatolinoError naming the file when it cannot be
// read or holds no line.
RegionSchoolHolidays LoadRegionSchoolHolidays(const std::filesystem::path& file, int year,
                                              std::string_view regionName);

// The school holidays of Region (a number of the holiday regions) around Year, from the German
// table that ships beside the program in ProgramDir: what the planner shows in the window and prints.
RegionSchoolHolidays LoadStateSchoolHolidays(const std::filesystem::path& programDir, int year, int region);

}  // namespace datolino
