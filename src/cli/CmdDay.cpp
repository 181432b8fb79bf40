/*
 * Runs the day command. For one date it prints each record falling on it, with its list text and
 * detail lines as the detail window shows them. When no record falls on the date, it prints the
 * date's own detail lines instead.
 */
#include <ostream>

#include "cli/Commands.h"
#include "cli/Output.h"
#include "cli/CommandCalendar.h"
#include "core/daytexts/DayDetails.h"
#include "core/records/SkippedRecords.h"

namespace datolino::cli {

int RunDay(const std::vector<std::string>& argv, Io& io) {
    const Args args = ParseArgs(argv, kAddressFlags, kCalendarAndRegionOptions, 2);
    const std::string& dateText = args.positional[1];
    const auto date = TryParseDate(dateText);
    if (!date) throw UsageError(InvalidDateMessage(dateText) + ".");
    RegionOption(args, UserSettings());  // a wrong --region is a usage error, though no line depends on it
    const CommandCalendar s = OpenCommandCalendar(args.positional[0], args, io);

    // The date's whole year is built so that its row and entries can be found; the records this
    // list skipped are reported on stderr at the end.
    const YearList list = s.calendar.BuildYearList(date->Year());
    const std::vector<DayEntry> entries = DayEntries(list, list.RowOf(*date));
    if (entries.empty()) {
        // nullopt in place of a record asks for the details of the date alone.
        for (const std::string& line : DetailsLines(s.calendar, std::nullopt, *date)) WriteRow(io.out, {line});
    }
    for (const DayEntry& e : entries) {
        WriteRow(io.out, {"#" + std::to_string(e.record), DetailsItemText(s.calendar, e.record, e.minute)});
        for (const std::string& line : DetailsLines(s.calendar, e.record, *date)) WriteRow(io.out, {line});
    }
    for (const SkippedRecord& skipped : list.skipped) io.err << SkippedRecordLine(skipped) << '\n';
    return 0;
}

}  // namespace datolino::cli
