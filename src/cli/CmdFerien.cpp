/*
 * Runs the ferien command. It prints one country's school holiday table for a given year as
 * tab-separated rows. The table is read from the folder given by --dir, or else from the default
 * folder beside the program.
 */
#include <filesystem>
#include <ostream>

#include "cli/Args.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "cli/CommandCalendar.h"
#include "core/dates/Date.h"
#include "core/holidays/SchoolHolidays.h"

namespace datolino::cli {

int RunFerien(const std::vector<std::string>& argv, Io& io) {
    const Args args = ParseArgs(argv, {}, {"--dir"}, 2);
    const std::string& country = args.positional[0];
    const std::string_view fileName = FerienFileName(country);
    // An empty file name means FerienFileName does not know the country text as given.
    if (fileName.empty())
        throw UsageError("LAND muss „Deutschland“, „Österreich“ oder „Schweiz“ sein, nicht „" + country + "“.");
    const int year = ParseNumberArg(args.positional[1], kFirstYear, kLastYear, "JAHR");
    // The files hold the year as four digits, as the year box offers it.
    const std::string yearText = FourDigitYear(year);

    const std::string* dirOption = args.Last("--dir");
    // A given --dir replaces the default folder; the file name inside it is the same either way.
    const std::filesystem::path dir = dirOption ? std::filesystem::path(*dirOption)
                                                : FerienDir(ProgramDir());
    const FerienTable table = LoadFerienTable(dir / fileName, yearText);
    for (const std::vector<std::string>& row : table.cells) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c) io.out << '\t';
            // Each cell goes through Clean before output, and tabs stand only between cells, never
            // after the last.
            io.out << Clean(row[c]);
        }
        io.out << '\n';
    }
    return 0;
}

}  // namespace datolino::cli
