/*
 * Runs the record command, printing each property of record N of the opened file as a name/value
 * row.
 */
#include <ostream>

#include "cli/Commands.h"
#include "cli/Output.h"
#include "cli/CommandCalendar.h"

namespace datolino::cli {

int RunRecord(const std::vector<std::string>& argv, Io& io) {
    const Args args = ParseArgs(argv, kAddressFlags, kAddressOptions, 2);
    // N is only checked to be 0 to INT32_MAX here; whether such a record exists is left to
    // RecordProperties.
    const int n = ParseNumberArg(args.positional[1], 0, INT32_MAX, "N");
    const CommandCalendar s = OpenCommandCalendar(args.positional[0], args, io);
    for (const auto& [name, value] : s.calendar.RecordProperties(static_cast<std::size_t>(n)))
        WriteRow(io.out, {name, value});
    return 0;
}

}  // namespace datolino::cli
