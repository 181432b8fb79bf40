/*
 * Runs the planner command. It builds the year list and loads the region's school holidays from
 * the program folder, then combines both into a planner. One row is printed per planner day, and
 * the year list's skipped records go to stderr.
 */
#include <ostream>

#include "cli/Commands.h"
#include "cli/Output.h"
#include "cli/CommandCalendar.h"
#include "core/holidays/SchoolHolidayPeriods.h"
#include "core/planner/Planner.h"
#include "core/records/SkippedRecords.h"

namespace datolino::cli {

int RunPlanner(const std::vector<std::string>& argv, Io& io) {
    const Args args = ParseArgs(argv, kAddressFlags, kCalendarAndRegionOptions, 2);
    const int year = ParseNumberArg(args.positional[1], kFirstYear, kLastYear, "JAHR");
    const int region = RegionOption(args, UserSettings());
    const CommandCalendar s = OpenCommandCalendar(args.positional[0], args, io);
    const YearList list = s.calendar.BuildYearList(year);
    const RegionSchoolHolidays schoolHolidays = LoadStateSchoolHolidays(ProgramDir(), year, region);
    const Planner planner = BuildPlanner(list, s.calendar, region, schoolHolidays);
    for (const PlannerDay& day : planner.Days()) {
        // The week column is left empty when day.week is 0. The last column lists the records
        // whose multi-day bars lie over that day.
        WriteRow(io.out, {FormatDdMmYyyy(day.date), day.week ? std::to_string(day.week) : std::string(),
                          day.marked ? "*" : "", day.holiday, day.schoolHoliday, list.EntryListText(day.row),
                          RecordNumbersText(planner.BarRecords(day))});
    }
    for (const SkippedRecord& skipped : list.skipped) io.err << SkippedRecordLine(skipped) << '\n';
    return 0;
}

}  // namespace datolino::cli
