#include <ostream>

#include "cli/Commands.h"
#include "cli/Output.h"
#include "cli/Session.h"
#include "core/days/YearRowView.h"
#include "core/records/SkippedRecords.h"

namespace datolino::cli {

int RunYear(const std::vector<std::string>& argv, Io& io) {
    const Args args = ParseArgs(argv, {}, kCalendarAndRegionOptions, 2);
    const int year = ParseNumberArg(args.positional[1], kFirstYear, kLastYear, "JAHR");
    const int region = RegionOption(args, UserSettings());
    const Session s = OpenSession(args.positional[0], args, io.in, io.err);
    const YearList list = s.calendar.BuildYearList(year);
    const HolidayYear holidays(year);
    // A day's line lists each of its records: a day at a time per core.
    WriteLinesOnBothCores(io.out, static_cast<std::size_t>(list.RowCount()), 1, [&](std::size_t i, RowWriter& out) {
        const int row = static_cast<int>(i);
        const YearRowView view = DescribeYearRow(list, row, s.calendar, holidays, region, std::nullopt);
        out.Field(FormatDdMmYyyy(view.date));
        out.Field(view.label);
        out.Field(list.Entries(row));
        out.Field(view.marked ? "*" : "");
        out.Field(view.text);
        out.EndRow();
    });
    for (const SkippedRecord& skipped : list.skipped) io.err << SkippedRecordLine(skipped) << '\n';
    return 0;
}

}  // namespace datolino::cli
