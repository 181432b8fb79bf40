#include <ostream>

#include "cli/Commands.h"
#include "cli/Output.h"
#include "cli/CommandCalendar.h"
#include "core/daytexts/YearRowView.h"
#include "core/records/SkippedRecords.h"

namespace datolino::cli {

constexpr int kHalfYear = 183;

int RunYear(const std::vector<std::string>& argv, Io& io) {
    const Args args = ParseArgs(argv, kAddressFlags, kCalendarAndRegionOptions, 2);
    const int year = ParseNumberArg(args.positional[1], kFirstYear, kLastYear, "JAHR");
    const int region = RegionOption(args, UserSettings());
    const CommandCalendar s = OpenCommandCalendar(args.positional[0], args, io);
    const HolidayYear holidays(year);
    std::vector<SkippedRecord> skipped;
    // Half a year's entries at a time: a big file's year need not be in memory beside the file.
    s.calendar.BuildYearListInParts(year, kHalfYear, [&](const YearList& list, int from, int to) {
        // A day's line lists each of its records: a day at a time per core.
        WriteLinesOnBothCores(io.out, static_cast<std::size_t>(to - from), 1, [&](std::size_t i, RowWriter& out) {
            const int row = from + static_cast<int>(i);
            const YearRowView view = DescribeYearRow(list, row, s.calendar, holidays, region, std::nullopt);
            out.Field(FormatDdMmYyyy(view.date));
            out.Field(view.label);
            out.Field(list.Entries(row));
            out.Field(view.marked ? "*" : "");
            out.Field(view.text);
            out.EndRow();
        });
        if (from == 0) skipped = list.skipped;
    });
    for (const SkippedRecord& record : skipped) io.err << SkippedRecordLine(record) << '\n';
    return 0;
}

}  // namespace datolino::cli
