// The bytes of a school-holiday file: converted as LoadFerienTable reads it, then the table of
// every year the file offers (at most eight), of "2024" and of the empty year box; the year box
// read from the raw bytes as the country choice does; the planner's ranges of the first region
// row's name in those years.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/text/Encoding.h"
#include "core/text/Error.h"
#include "core/text/LineList.h"
#include "core/holidays/SchoolHolidayPeriods.h"
#include "core/holidays/SchoolHolidays.h"
#include "core/text/StrictInt.h"

using namespace datolino;

namespace {

void CheckTable(const LineList& lines, std::string_view year) {
    FerienTable table;
    try {
        table = BuildFerienTable(lines, year);
    } catch (const DatolinoError& e) {
        FUZZ_CHECK(fuzz::IsUtf8(e.what()));
        return;
    }
    FUZZ_CHECK(table.columnCount >= 1);
    FUZZ_CHECK(table.RowCount() >= 1);
    FUZZ_CHECK(table.measuredCells.size() == table.cells.size());
    for (const auto& row : table.cells) FUZZ_CHECK(row.size() == static_cast<std::size_t>(table.columnCount));
    for (const auto& row : table.measuredCells) FUZZ_CHECK(row.size() == static_cast<std::size_t>(table.columnCount));
}

// Every range the planner takes lies in order, touches the year and ends no earlier than it starts.
void CheckRanges(const LineList& lines, std::string_view year) {
    const std::optional<std::int32_t> number = StrictIntQuick(year);
    if (!number || *number < kFirstYear || *number > kLastYear) return;
    const std::vector<std::string_view> rows = FerienYearRows(lines, year);
    const std::string_view region = rows.empty() ? std::string_view("Bayern") : FerienRowKey(rows.front());
    const RegionSchoolHolidays holidays = RegionSchoolHolidaysOf(lines, *number, region);
    for (std::size_t i = 0; i < holidays.ranges.size(); ++i) {
        const SchoolHolidayRange& r = holidays.ranges[i];
        FUZZ_CHECK(r.first <= r.last);
        FUZZ_CHECK(r.last >= FirstDayOfYear(*number) && r.first <= LastDayOfYear(*number));
        FUZZ_CHECK(i == 0 || holidays.ranges[i - 1].first <= r.first);
        FUZZ_CHECK(fuzz::IsUtf8(r.name));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::AsText(data, size);
    {
        LineList raw;
        raw.Assign(std::string(bytes));
        (void)FerienYears(raw);
    }
    LineList lines;
    try {
        lines.Assign(DecodeToUtf8(std::string(bytes), "FerienD.dat"));
    } catch (const DatolinoError&) {
        return 0;
    }
    if (lines.empty()) {
        try {
            BuildFerienTable(lines, "2024");
            FUZZ_CHECK(false);
        } catch (const DatolinoError&) {
        }
        return 0;
    }
    std::vector<std::string> years = FerienYears(lines);
    if (years.size() > 8) years.resize(8);
    years.push_back("2024");
    years.push_back("");
    for (const std::string& year : years) {
        CheckTable(lines, year);
        CheckRanges(lines, year);
    }
    return 0;
}
