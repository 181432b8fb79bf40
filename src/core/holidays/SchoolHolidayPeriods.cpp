#include "core/holidays/SchoolHolidayPeriods.h"

#include <algorithm>
#include <optional>

#include "core/holidays/Regions.h"
#include "core/holidays/SchoolHolidays.h"
#include "core/text/Error.h"
#include "core/text/Fields.h"
#include "core/text/TextFile.h"

namespace datolino {

namespace {

// "2024-07-29" as a day.
std::optional<Day> IsoDay(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    std::string dotted(text.substr(8, 2));
    dotted.append(".").append(text.substr(5, 2)).append(".").append(text.substr(0, 4));
    return TryParseDate(dotted);
}

// The first day from From on whose day and month are DayMonth ("07.01."). A range of school
// holidays never lasts a year, so the next year is as far as it looks.
std::optional<Day> OnOrAfter(std::string_view dayMonth, Day from) {
    for (int year = from.Year(); year <= std::min(from.Year() + 1, kLastYear); ++year) {
        const std::optional<Day> day = TryParseDate(std::string(dayMonth) + FourDigitYear(year));
        if (day && *day >= from) return day;
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::pair<Day, Day>> ParseFerienCell(std::string_view cell) {
    const std::size_t colon = cell.find(':');
    if (colon == std::string_view::npos) return {};
    const std::optional<Day> start = IsoDay(cell.substr(0, colon));
    if (!start) return {};

    std::vector<std::pair<Day, Day>> ranges;
    std::string_view shown = cell.substr(colon + 1);
    for (;;) {
        const std::size_t slash = shown.find('/');
        const std::string_view range = shown.substr(0, slash);
        const std::size_t dash = range.find('-');
        const std::string_view from = range.substr(0, dash);
        const std::string_view to = dash == std::string_view::npos ? from : range.substr(dash + 1);
        // The shown start of the first range is the exact day's; the exact day is what counts.
        const std::optional<Day> first = ranges.empty() ? start : OnOrAfter(from, ranges.back().second + 1);
        const std::optional<Day> last = first ? OnOrAfter(to, *first) : std::nullopt;
        if (!last) return {};
        ranges.emplace_back(*first, *last);
        if (slash == std::string_view::npos) return ranges;
        shown.remove_prefix(slash + 1);
    }
}

RegionSchoolHolidays RegionSchoolHolidaysOf(const LineList& lines, int year, std::string_view regionName) {
    RegionSchoolHolidays holidays;
    if (lines.empty()) return holidays;
    const int periods = CountFields(';', lines[0]);
    const std::vector<std::string_view> captions = FerienRowCells(lines[0], periods);
    const Day yearFirst = FirstDayOfYear(year), yearLast = LastDayOfYear(year);

    for (const int blockYear : {year - 1, year}) {
        for (const std::string_view row : FerienYearRows(lines, FourDigitYear(blockYear))) {
            if (FerienRowKey(row) != regionName) continue;
            const std::vector<std::string_view> cells = FerienRowCells(row, periods);
            for (std::size_t c = 0; c < cells.size(); ++c) {
                // A cell that reads otherwise gives no band; the school-holiday table still shows
                // its text as the file has it.
                for (const auto& [first, last] : ParseFerienCell(cells[c])) {
                    if (blockYear == year) holidays.yearKnown = true;
                    if (last < yearFirst || first > yearLast) continue;
                    holidays.ranges.push_back({std::string(captions[c]), first, last});
                }
            }
            break;  // the region's first row of the block is its row
        }
    }
    std::stable_sort(holidays.ranges.begin(), holidays.ranges.end(),
                     [](const SchoolHolidayRange& a, const SchoolHolidayRange& b) { return a.first < b.first; });
    return holidays;
}

RegionSchoolHolidays LoadRegionSchoolHolidays(const std::filesystem::path& file, int year,
                                              std::string_view regionName) {
    LineList lines;
    lines.Assign(ReadFileUtf8(file));
    if (lines.empty()) throw DatolinoError("Die Ferientabelle „" + file.string() + "“ ist leer.");
    return RegionSchoolHolidaysOf(lines, year, regionName);
}

RegionSchoolHolidays LoadStateSchoolHolidays(const std::filesystem::path& programDir, int year, int region) {
    return LoadRegionSchoolHolidays(FerienDir(programDir) / FerienFileName("Deutschland"), year,
                                    kRegions[static_cast<std::size_t>(region)].name);
}

}  // namespace datolino
