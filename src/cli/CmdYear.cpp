#include <ostream>

#include "cli/Commands.h"
#include "cli/Output.h"
#include "cli/Session.h"
#include "core/records/SkippedRecords.h"
#include "core/yearlist/YearRowView.h"

namespace datolino::cli {

int RunYear(const std::vector<std::string>& argv, Io& io) {
    const Args args = ParseArgs(argv, {}, kCalendarAndRegionOptions, 2);
    const int year = ParseNumberArg(args.positional[1], 1, 9999, "JAHR");
    HolidayTable holidays(RegionOption(args, UserSettings()));
    Session s;
    OpenSession(s, args.positional[0], args, io.in, io.err);
    const YearList list = BuildYearList(s.data.DatesList, s.calendars, year);
    for (int row = 0; row < list.RowCount(); ++row) {
        const YearRowView view = DescribeYearRow(list, row, s.data.DatesList, holidays, /*today=*/INT32_MIN);
        WriteRow(io.out, {FormatDdMmYyyy(view.date), view.label, list.EntryListText(row), view.marked ? "*" : "",
                          view.text});
    }
    for (const SkippedRecord& skipped : list.skipped) io.err << SkippedRecordLine(skipped) << '\n';
    return 0;
}

}  // namespace datolino::cli
