#include <ostream>

#include "cli/Args.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "cli/Session.h"
#include "core/dates/Date.h"
#include "core/holidays/Holidays.h"

namespace datolino::cli {

int RunHolidays(const std::vector<std::string>& argv, Io& io) {
    const Args args = ParseArgs(argv, {}, {"--region"}, 1);
    const int y = ParseNumberArg(args.positional[0], kFirstHolidayYear, kLastHolidayYear, "JAHR");
    HolidayTable table(RegionOption(args, UserSettings()));
    const DateValue last = MakeDate(y, 12, 31);
    for (DateValue d = MakeDate(y, 1, 1); d <= last; ++d) {
        bool isPublic = false;
        const std::string_view name = table.GetHoliday(d, isPublic);
        if (name.empty()) continue;
        WriteRow(io.out, {FormatDdMmYyyy(d), isPublic ? "P" : "N", name, table.IsRegional(d) ? "1" : "0",
                          table.IsDayOffInRegion(d) ? "1" : "0"});
    }
    return 0;
}

}  // namespace datolino::cli
