#include <ostream>

#include "cli/Commands.h"
#include "cli/Output.h"
#include "cli/CommandCalendar.h"
#include "core/lists/TaskList.h"

namespace datolino::cli {

int RunTasks(const std::vector<std::string>& argv, Io& io) {
    std::vector<std::string> valueOptions = kCalendarOptions;
    valueOptions.push_back("--category");
    const Args args = ParseArgs(argv, WithAddressFlags({"--done"}), valueOptions, 1);
    const CommandCalendar s = OpenCommandCalendar(args.positional[0], args, io);
    const std::string* category = args.Last("--category");
    const std::vector<std::uint32_t> tasks =
        s.calendar.Tasks(args.Has("--done"), category ? std::string_view(*category) : kAllCategories);
    // Each line reads its record somewhere in the file. Asked for some rows ahead, the records come
    // as fast as one core writes the lines; handing every other batch over from a second core cost
    // more than it saved.
    constexpr std::size_t kAhead = 32;
    RowWriter out(io.out);
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        if (i + kAhead < tasks.size()) s.calendar.WillReadRow(tasks[i + kAhead]);
        const TaskRow row = s.calendar.TaskRowOf(tasks[i]).value();
        out.Field(tasks[i]);
        out.Field(row.done ? "1" : "0");
        out.Field(row.subject);
        out.EndRow();
    }
    out.Flush();
    return 0;
}

}  // namespace datolino::cli
