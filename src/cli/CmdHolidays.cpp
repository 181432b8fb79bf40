/*
 * Runs the holidays command. It walks every day of the year and prints one row for each day that
 * has a holiday code. Each row gives the kind, the name, whether the day is regional and whether
 * region N has it off.
 */
#include <ostream>

#include "cli/Args.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "cli/CommandCalendar.h"
#include "core/dates/Date.h"
#include "core/holidays/Holidays.h"

namespace datolino::cli {

int RunHolidays(const std::vector<std::string>& argv, Io& io) {
    const Args args = ParseArgs(argv, {}, {"--region"}, 1);
    const int y = ParseNumberArg(args.positional[0], kFirstYear, kLastYear, "JAHR");
    const int region = RegionOption(args, UserSettings());
    const HolidayYear holidays(y);
    for (Day d = FirstDayOfYear(y); d <= LastDayOfYear(y); ++d) {
        const HolidayCode code = holidays.CodeOn(d);
        // Days without any code are left out of the output.
        if (code == HolidayCode::None) continue;
        WriteRow(io.out, {FormatDdMmYyyy(d), IsPublicHoliday(code) ? "P" : "N", HolidayName(code),
                          holidays.IsRegional(d) ? "1" : "0", holidays.IsDayOffIn(d, region) ? "1" : "0"});
    }
    return 0;
}

}  // namespace datolino::cli
