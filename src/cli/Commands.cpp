#include "cli/Commands.h"

#include <ostream>

#include "cli/Args.h"
#include "core/text/Error.h"

namespace datolino::cli {

const std::vector<Command>& AllCommands() {
    static const std::vector<Command> kCommands = {
        {"info", "FILE", RunInfo},
        {"record", "FILE N", RunRecord},
        {"year", "FILE YEAR [--calendars LISTE] [--unlock NAME]...", RunYear},
        {"holidays", "YEAR [--region N]", RunHolidays},
        {"day", "FILE DATUM [--calendars LISTE] [--unlock NAME]...", RunDay},
        {"tasks", "FILE [--done] [--category TEXT] [--calendars LISTE] [--unlock NAME]...", RunTasks},
        {"search", "FILE TEXT [--done] [--category TEXT] [--calendars LISTE] [--unlock NAME]...", RunSearch},
        {"ferien", "LAND JAHR [--dir ORDNER]", RunFerien},
        {"export-ics", "FILE [--calendars LISTE] [--unlock NAME]...", RunExportIcs},
        {"agenda", "FILE [--from TT.MM.JJJJ] [--days N] [--calendars LISTE] [--unlock NAME]...", RunAgenda},
    };
    return kCommands;
}

namespace {

void PrintUsage(std::ostream& err) {
    err << "Aufruf: datolino-cli BEFEHL ...\n";
    for (const Command& c : AllCommands()) err << "  datolino-cli " << c.name << ' ' << c.usage << '\n';
}

}  // namespace

int RunCli(const std::vector<std::string>& argv, Io& io) {
    if (argv.empty()) {
        PrintUsage(io.err);
        return 2;
    }
    for (const Command& c : AllCommands()) {
        if (argv[0] != c.name) continue;
        try {
            return c.run(std::vector<std::string>(argv.begin() + 1, argv.end()), io);
        } catch (const UsageError& e) {
            io.err << e.what() << '\n' << "Aufruf: datolino-cli " << c.name << ' ' << c.usage << '\n';
            return 2;
        } catch (const DatolinoError& e) {
            io.err << e.what() << '\n';
            return 1;
        } catch (const std::bad_alloc&) {
            io.err << "Nicht genug Speicher.\n";
            return 1;
        }
    }
    io.err << "Unbekannter Befehl „" << argv[0] << "“.\n";
    PrintUsage(io.err);
    return 2;
}

}  // namespace datolino::cli
