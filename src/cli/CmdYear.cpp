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
    RowWriter out(io.out);
    for (int row = 0; row < list.RowCount(); ++row) {
        const YearRowView view = DescribeYearRow(list, row, s.calendar, holidays, region, std::nullopt);
        out.Field(FormatDdMmYyyy(view.date));
        out.Field(view.label);
        out.Field(list.Entries(row));
        out.Field(view.marked ? "*" : "");
        out.Field(view.text);
        out.EndRow();
    }
    out.Flush();
    for (const SkippedRecord& skipped : list.skipped) io.err << SkippedRecordLine(skipped) << '\n';
    return 0;
}

}  // namespace datolino::cli
