/*
 * Runs the agenda command. It lists each calendar entry over a run of days, starting at --from or
 * else today, as one tab row per entry. Records that could not be placed are written to stderr.
 */
#include <ctime>
#include <ostream>

#include "cli/Commands.h"
#include "cli/Output.h"
#include "cli/CommandCalendar.h"
#include "core/text/Error.h"
#include "core/daytexts/Agenda.h"

namespace datolino::cli {
namespace {

Day LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so both are shifted to a plain year and a month
    // from 1 to 12.
    return Day(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1), static_cast<unsigned>(local.tm_mday));
}

}  // namespace

int RunAgenda(const std::vector<std::string>& argv, Io& io) {
    std::vector<std::string> options = kCalendarOptions;
    options.insert(options.end(), {"--from", "--days"});
    const Args args = ParseArgs(argv, kAddressFlags, options, 1);

    Day first;    
    if (const std::string* from = args.Last("--from")) {
        const auto date = TryParseDate(*from);
        if (!date) throw UsageError(InvalidDateMessage(*from) + ".");
        first = *date;
    } else {
        first = LocalToday();
    }
    const std::string* daysText = args.Last("--days");
    // Without --days the span is 14 days; a given value must be a whole number from 1 to 3660.
    const int days = daysText ? ParseNumberArg(*daysText, 1, 3660, "N") : 14;
    // kLastDay - first is the number of days left after First. The last day shown, first plus
    // days-1, must not pass it, so with 14 days First may be at most 13 days before kLastDay.
    if (days - 1 > kLastDay - first)
        throw UsageError("Der Zeitraum reicht über den 31.12.9999 hinaus.");

    const CommandCalendar s = OpenCommandCalendar(args.positional[0], args, io);
    const Agenda agenda = BuildAgenda(s.calendar, first, days);
    for (const AgendaEntry& e : agenda.entries)
        WriteRow(io.out, {FormatDdMmYyyy(e.date), std::to_string(e.record), AgendaItemText(s.calendar, e)});
    for (const SkippedRecord& skipped : agenda.skipped) io.err << SkippedRecordLine(skipped) << '\n';
    return 0;
}

}  // namespace datolino::cli
