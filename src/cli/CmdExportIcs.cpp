/*
 * Runs export-ics. It refuses a calendar that is already iCalendar, writes the exported bytes
 * unchanged to stdout and names each skipped record on stderr.
 */
#include <ostream>

#include "cli/Commands.h"
#include "cli/CommandCalendar.h"
#include "core/icalendar/write/IcsFileExport.h"
#include "core/records/SkippedRecords.h"

namespace datolino::cli {

int RunExportIcs(const std::vector<std::string>& argv, Io& io) {
    const Args args = ParseArgs(argv, kAddressFlags, kCalendarOptions, 1);
    const CommandCalendar s = OpenCommandCalendar(args.positional[0], args, io);
    // The check comes before exporting, so nothing is written for an iCalendar source.
    if (!s.calendar.CanExportIcs()) throw UsageError(std::string(kAlreadyICalendar));
    const IcsFileExport result = s.calendar.ExportIcs();
    io.out.write(result.bytes.data(), static_cast<std::streamsize>(result.bytes.size()));
    for (const SkippedRecord& skipped : result.skipped) io.err << SkippedRecordLine(skipped) << '\n';
    // 3: the stream is complete but for the records named on stderr.
    return result.skipped.empty() ? 0 : 3;
}

}  // namespace datolino::cli
