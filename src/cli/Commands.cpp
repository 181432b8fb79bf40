/*
 * Dispatches the command line. RunCli checks the first argument for the global --help and
 * --version, then finds the matching row in the AllCommands table and runs it with the remaining
 * arguments. Errors are turned into messages and exit statuses here. Usage errors print the
 * command's usage and give 2, while DatolinoError and running out of memory give 1. A successful
 * run whose calendar was served from the cache gives 4.
 */
#include "cli/Commands.h"

#include <ostream>

#include "cli/Args.h"
#include "cli/Help.h"
#include "core/text/Error.h"

namespace datolino::cli {

const std::vector<Command>& AllCommands() {
    // The one command reference: --help and the manual page are made from these rows, and a test holds the
    // README's table to them.
    static const std::vector<Command> kCommands = {
        {"info", "DATEI", RunInfo,
         "records, categories, admin mit Anzahl, dann category + Name je Kategorie"},
        {"record", "DATEI N", RunRecord,
         "die 52 Felder des Datensatzes N (ab 0) als Name<TAB>Wert; iCalendar: je Eigenschaft Name mit "
         "Parametern<TAB>Wert"},
        {"year", "DATEI JAHR [--region N] [--calendars LISTE] [--unlock NAME]...", RunYear,
         "je Tag: Datum, Tagesbeschriftung, Datensatznummern, * bei rotem Datum, angezeigter Text"},
        {"holidays", "JAHR [--region N]", RunHolidays,
         "je Feier- oder benanntem Tag: Datum, P/N, Name, regional 1/0, in Region N frei 1/0"},
        {"day", "DATEI TT.MM.JJJJ [--region N] [--calendars LISTE] [--unlock NAME]...", RunDay,
         "was das Detailfenster zeigt: #Nummer<TAB>Listeneintrag, danach die Zeilen der Einzelheiten"},
        {"tasks", "DATEI [--done] [--category TEXT] [--calendars LISTE] [--unlock NAME]...", RunTasks,
         "je Aufgabe: Nummer, 1 erledigt / 0 offen, Betreff"},
        {"search", "DATEI TEXT [--done] [--category TEXT] [--calendars LISTE] [--unlock NAME]...", RunSearch,
         "je Treffer: Nummer, A/T, Datum und Betreff"},
        {"ferien", "LAND JAHR [--dir ORDNER]", RunFerien,
         "die Schulferientabelle von LAND (Deutschland, Österreich oder Schweiz), Zeile 0 mit den Spaltenköpfen"},
        {"export-ics", "DATEI [--calendars LISTE] [--unlock NAME]...", RunExportIcs,
         "die Termine und Aufgaben einer Termindatei als iCalendar-Datei (RFC 5545)"},
        {"agenda", "DATEI [--from TT.MM.JJJJ] [--days N] [--calendars LISTE] [--unlock NAME]...", RunAgenda,
         "je Eintrag der N Tage (Vorgabe 14, 1 bis 3660) ab dem Datum (Vorgabe heute), auch über den "
         "Jahreswechsel: Datum, Datensatznummer, Listeneintrag wie bei day"},
        {"planner", "DATEI JAHR [--region N] [--calendars LISTE] [--unlock NAME]...", RunPlanner,
         "je Tag: Datum, Kalenderwoche am Montag, * bei rotem Datum, Feier- oder benannter Tag, Schulferien der "
         "Region, Datensatznummern wie bei year, Datensatznummern der mehrtägigen Einträge über dem Tag"},
    };
    // The table is a function-local static, built once on the first call and shared by every later
    // one.
    return kCommands;
}

int RunCli(const std::vector<std::string>& argv, Io& io) {
    // No arguments at all is a usage error with status 2.
    if (argv.empty()) {
        PrintUsage(io.err);
        return 2;
    }
    // Global --help and --version count only as the first argument; later on they belong to the
    // command.
    if (argv[0] == "--help") {
        PrintHelp(io.out);
        return 0;
    }
    if (argv[0] == "--version") {
        PrintVersion(io.out);
        return 0;
    }
    for (const Command& c : AllCommands()) {
        if (argv[0] != c.name) continue;
        // The command name is dropped, so each command sees only its own arguments.
        const std::vector<std::string> args(argv.begin() + 1, argv.end());
        // Help is checked before the command runs, so "year --help" prints help even when the
        // other arguments would be wrong.
        if (AsksForHelp(args)) {
            PrintCommandHelp(io.out, c);
            return 0;
        }
        try {
            const int status = c.run(args, io);
            // A nonzero status from the command is kept and 4 replaces only a 0, so export-ics
            // with skipped records still returns 3.
            return status == 0 && io.servedFromCache ? 4 : status;
        } catch (const UsageError& e) {
            io.err << e.what() << '\n';
            PrintCommandUsage(io.err, c);
            return 2;
        } catch (const DatolinoError& e) {
            io.err << e.what() << '\n';
            return 1;
        } catch (const std::bad_alloc&) {
            io.err << "Nicht genug Speicher.\n";
            return 1;
        }
    }
    // Reached only when no command name matched the first argument.
    io.err << "Unbekannter Befehl „" << argv[0] << "“.\n";
    PrintUsage(io.err);
    return 2;
}

}  // namespace datolino::cli
