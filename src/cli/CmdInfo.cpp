/*
 * Runs the info command. It prints the record, category and admin-line counts of the opened
 * calendar as name/value rows, then one category row per name in the category box.
 */
#include <ostream>

#include "cli/Commands.h"
#include "cli/Output.h"
#include "cli/CommandCalendar.h"

namespace datolino::cli {

int RunInfo(const std::vector<std::string>& argv, Io& io) {
    const Args args = ParseArgs(argv, kAddressFlags, kAddressOptions, 1);
    const CommandCalendar s = OpenCommandCalendar(args.positional[0], args, io);
    const FileFigures figures = s.calendar.Figures();
    WriteRow(io.out, {"records", std::to_string(figures.records)});
    WriteRow(io.out, {"categories", std::to_string(figures.categories)});
    WriteRow(io.out, {"admin", std::to_string(figures.adminLines)});
    for (const std::string& name : s.calendar.CategoryBoxItems()) WriteRow(io.out, {"category", name});
    return 0;
}

}  // namespace datolino::cli
