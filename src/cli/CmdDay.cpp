#include <ostream>

#include "cli/Commands.h"
#include "cli/Output.h"
#include "cli/Session.h"
#include "core/yearlist/DayDetails.h"
#include "core/records/SkippedRecords.h"
#include "core/yearlist/YearList.h"

namespace datolino::cli {

int RunDay(const std::vector<std::string>& argv, Io& io) {
    const Args args = ParseArgs(argv, {}, kCalendarAndRegionOptions, 2);
    const std::string& dateText = args.positional[1];
    const auto date = TryParseDate(dateText);
    if (!date) throw UsageError(InvalidDateMessage(dateText) + ".");
    HolidayTable holidays(RegionOption(args, UserSettings()));
    Session s;
    OpenSession(s, args.positional[0], args, io.in, io.err);

    const int year = static_cast<int>(ToYmd(*date).year());
    const YearList list = BuildYearList(s.data.DatesList, s.calendars, year);
    const std::string header = FormatDdMmYyyy(*date);
    const auto& ids = list.entries[static_cast<std::size_t>(*date - list.yearStart)];
    if (ids.empty()) {
        for (const std::string& line : DetailsLines(s.data.DatesList, std::nullopt, header, holidays))
            WriteRow(io.out, {line});
    }
    for (std::uint32_t id : ids) {
        WriteRow(io.out, {"#" + std::to_string(id), DetailsItemText(s.data.DatesList[id])});
        for (const std::string& line : DetailsLines(s.data.DatesList, id, header, holidays)) WriteRow(io.out, {line});
    }
    for (const SkippedRecord& skipped : list.skipped) io.err << SkippedRecordLine(skipped) << '\n';
    return 0;
}

}  // namespace datolino::cli
