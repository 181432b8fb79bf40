// An appointment file and a year: the year list built over the loaded file for the year that the
// file's first line names (its leading digits; see FuzzSupport.h for the calendar controls),
// checked against the plain stepping reference when that is cheap enough, and every row described
// as the grid draws it.
#include <algorithm>
#include <string>

#include "FuzzSupport.h"
#include "core/calendars/CalendarState.h"
#include "core/appfile/AppointmentFile.h"
#include "core/text/Encoding.h"
#include "core/text/Error.h"
#include "core/records/RecordFields.h"
#include "core/text/StrictInt.h"
#include "core/holidays/Holidays.h"
#include "support/PlainYearList.h"
#include "core/yearlist/RepeatRules.h"
#include "core/records/SkippedRecords.h"
#include "core/yearlist/YearList.h"
#include "core/daytexts/YearRowView.h"

using namespace datolino;

namespace {

// Roughly how many steps the plain reference takes for the records: it walks every repetition
// from its start, which for a daily entry since year 1 is millions of steps.
std::int64_t PlainCost(const LineList& dates, int year) {
    const Day yearEnd = SpanOfYear(year).last;
    std::int64_t cost = 0;
    for (std::size_t i = 0; i < dates.size(); ++i) {
        const std::string_view line = dates[i];
        const auto start = TryParseDate(RecordFieldOf(line, RecordField::Datum));
        const int kind = StrToIntDef(RecordFieldOf(line, RecordField::Wiederholung), 0);
        cost += 1;
        if (!start || kind < 1 || kind > 4 || *start > yearEnd) continue;
        const std::int64_t step = std::max<std::int64_t>(1, StrToIntDef(RecordFieldOf(line, RecordField::Intervall), 1));
        const std::int64_t days = yearEnd - *start;
        switch (kind) {
            case 1: cost += days / step; break;
            case 2: cost += days / (7 * step); break;
            case 3: cost += days / 28 / step; break;
            default: cost += days / 365 / step; break;
        }
    }
    return cost;
}

bool SameLists(const YearList& a, const YearList& b) {
    if (a.year != b.year || a.yearStart != b.yearStart || a.RowCount() != b.RowCount()) return false;
    for (int row = 0; row < a.RowCount(); ++row)
        if (!std::ranges::equal(a.Entries(row), b.Entries(row))) return false;
    if (a.skipped.size() != b.skipped.size()) return false;
    for (std::size_t i = 0; i < a.skipped.size(); ++i)
        if (a.skipped[i].record != b.skipped[i].record || a.skipped[i].text != b.skipped[i].text) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text;
    AppointmentData loaded;
    CalendarState calendars;
    if (!fuzz::LoadInput(data, size, text, loaded, calendars)) return 0;  // fuzz_load looks at these
    const std::string_view header = fuzz::FirstLine(text);
    fuzz::ApplyCalendarControls(header, calendars, loaded.AdminList);
    const int year = fuzz::YearOf(header);

    const YearList list = BuildYearList(loaded.DatesList, calendars, year);
    FUZZ_CHECK(list.RowCount() == DaysInYear(year));
    for (int r = 0; r < list.RowCount(); ++r) {
        const auto row = list.Entries(r);
        FUZZ_CHECK(std::is_sorted(row.begin(), row.end()));
        FUZZ_CHECK(std::adjacent_find(row.begin(), row.end()) == row.end());
        for (std::uint32_t record : row) FUZZ_CHECK(record < loaded.DatesList.size());
    }
    if (PlainCost(loaded.DatesList, year) < 200000)
        FUZZ_CHECK(SameLists(list, test::PlainBuildYearList(loaded.DatesList, calendars, year)));

    const OpenedCalendar opened = OpenedCalendar::FromText(TextBuffer(std::string(text)), "fuzz.dbdat", "ZEMKO");
    const HolidayYear holidays(year);
    for (int row = 0; row < list.RowCount(); ++row) {
        const YearRowView view = DescribeYearRow(list, row, opened, holidays, 9, list.DateOfRow(row));
        FUZZ_CHECK(view.date == list.DateOfRow(row));
        FUZZ_CHECK(fuzz::IsUtf8(view.text));
    }
    FUZZ_CHECK(fuzz::IsUtf8(SkippedRecordsMessage(list.skipped)));
    // The go-to step for the dates around the year.
    (void)GotoRow(year, list.yearStart - 1);
    (void)GotoRow(year, list.yearStart + list.RowCount());
    return 0;
}
