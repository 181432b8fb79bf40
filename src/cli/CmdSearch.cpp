/*
 * Runs the search command. It searches the opened calendar for TEXT, with done items only when
 * --done is given and limited to one category when --category is given. Records with bad dates go
 * to stderr, and each hit gets one row with its number, marker and text.
 */
#include <ostream>

#include "cli/Commands.h"
#include "cli/Output.h"
#include "cli/CommandCalendar.h"
#include "core/lists/Search.h"

namespace datolino::cli {

int RunSearch(const std::vector<std::string>& argv, Io& io) {
    std::vector<std::string> valueOptions = kCalendarOptions;
    valueOptions.push_back("--category");
    const Args args = ParseArgs(argv, WithAddressFlags({"--done"}), valueOptions, 2);
    const CommandCalendar s = OpenCommandCalendar(args.positional[0], args, io);
    const std::string* category = args.Last("--category");
    const SearchResult result = s.calendar.Search(args.positional[1], args.Has("--done"),
                                                  category ? std::string_view(*category) : kAllCategories);
    for (const SkippedRecord& bad : result.badDates) io.err << BadDateLine(bad) << '\n';
    for (const std::uint32_t record : result.records) {
        const SearchRow row = s.calendar.SearchRowOf(record).value();
        WriteRow(io.out, {std::to_string(record), row.marker, row.text});
    }
    return 0;
}

}  // namespace datolino::cli
