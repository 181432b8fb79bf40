/*
 * Builds the help, usage and version texts of the command-line program from three sources: the
 * command table AllCommands(), and two fixed tables here of shared options and exit statuses.
 * PrintHelp writes a fixed introduction and then walks the three lists in order, sending every
 * entry through PrintEntry. The list of region numbers is built from kRegions at each call and
 * inserted right after the --region entry. PrintUsage and PrintCommandUsage print only call forms,
 * and PrintCommandHelp adds one command's summary. Nothing is cached: each call writes its text
 * afresh from the tables.
 */
#include "cli/Help.h"

#include <ostream>
#include <string>
#include <string_view>

#include "core/holidays/Regions.h"
#include "core/version/Version.h"

namespace datolino::cli {

namespace {

// A term and its explanation as the help shows them; both point to string literals, so the tables
// can be constexpr and own nothing.
struct HelpEntry {
    const char* term;
    const char* text;
};

// The options the commands share; which command takes which shows in the command's usage.
constexpr HelpEntry kOptions[] = {
    {"--calendars LISTE", "nur diese Kalender zeigen (Namen durch Komma getrennt, \"\" keinen)"},
    {"--unlock NAME", "liest eine Zeile von stdin als Passwort des geschützten Kalenders NAME; "
                      "falsch: „Falsches Passwort“ auf stderr"},
    {"--region N", "Region N der regionalen Feiertage statt des Bundeslands der Einstellungsdatei:"},
    {"--done", "auch erledigte Aufgaben zeigen"},
    {"--user NAME", "Kalenderadresse: als Benutzer NAME anmelden, das Passwort ist die erste Zeile von stdin, "
                    "ohne Zeile das im Schlüsselbund gemerkte (ohne --user gilt ~/.netrc)"},
    {"--offline", "Kalenderadresse: nur den Zwischenspeicher zeigen, den Server nicht fragen"},
    {"--allow-http", "Kalenderadresse: ein Passwort auch unverschlüsselt über http senden"},
    {"--category TEXT", "nur Einträge der Kategorie TEXT (genau so geschrieben)"},
    {"--dir ORDNER", "die Schulferiendateien aus ORDNER lesen"},
    {"--from TT.MM.JJJJ", "erster Tag (Vorgabe: heute)"},
    {"--days N", "Anzahl der Tage, 1 bis 3660 (Vorgabe: 14)"},
    {"--", "beendet die Optionen; was folgt, ist ein Argument"},
    {"--help", "diese Hilfe; nach einem Befehl nur dessen Aufruf"},
    {"--version", "Programmname und Version"},
};

// Listed in ascending order, the order PrintHelp prints them; status 4 is the one that
// Io::servedFromCache stands for.
constexpr HelpEntry kExitStatuses[] = {
    {"0", "Erfolg"},
    {"1", "Fehler, etwa eine unlesbare Datei; die Meldung steht auf stderr"},
    {"2", "falscher Aufruf; der richtige Aufruf steht auf stderr"},
    {"3", "export-ics: nicht jeder Eintrag wurde exportiert (die übrigen schon)"},
    {"4", "Kalenderadresse: der Server war nicht erreichbar, gezeigt ist der Zwischenspeicher"},
};

// Two lines per entry: the term indented by two blanks, the text by six; a text is never wrapped,
// however long.
void PrintEntry(std::ostream& out, const char* term, const char* text) {
    out << "  " << term << "\n      " << text << '\n';
}

// "0 Baden-Württemberg, 1 Bayern, …": the numbers of --region and of the setting "Bundesland".
std::string RegionList() {
    std::string list;
    for (int n = 0; n < kRegionCount; ++n) {
        // The separator goes before every entry but the first, so the list has no trailing comma;
        // with no regions it stays empty.
        if (n) list += ", ";
        // n runs from 0 to kRegionCount - 1, so the cast indexes kRegions in range; for two
        // regions named A and B the result is "0 A, 1 B".
        list += std::to_string(n) + ' ' + std::string(kRegions[static_cast<std::size_t>(n)].name);
    }
    return list;
}

}  // namespace

// The program name is fixed here; only the version comes from ProgramVersion().
void PrintVersion(std::ostream& out) { out << "datolino-cli " << ProgramVersion() << '\n'; }

void PrintUsage(std::ostream& out) {
    out << "Aufruf: datolino-cli BEFEHL ARGUMENTE...\n";
    // One call form per command, in AllCommands() order, without summaries; those appear only in
    // PrintHelp and PrintCommandHelp.
    for (const Command& c : AllCommands()) out << "  datolino-cli " << c.name << ' ' << c.usage << '\n';
    out << "Mehr mit: datolino-cli --help\n";
}

void PrintCommandUsage(std::ostream& out, const Command& command) {
    out << "Aufruf: datolino-cli " << command.name << ' ' << command.usage << '\n';
}

void PrintCommandHelp(std::ostream& out, const Command& command) {
    PrintCommandUsage(out, command);
    // A null summary prints as an empty indented line instead of handing a null pointer to the
    // stream.
    out << "      " << (command.summary ? command.summary : "") << '\n';
}

void PrintHelp(std::ostream& out) {
    out << "Aufruf: datolino-cli BEFEHL ARGUMENTE...\n"
           "       datolino-cli --help\n"
           "       datolino-cli --version\n"
           "\n"
           "Zeigt, was Datolino zu einem Kalender zeigt, als Text zum Durchsuchen und Weiterverarbeiten:\n"
           "UTF-8, eine Zeile je Eintrag, Felder durch TAB getrennt; TAB, CR und LF innerhalb eines Werts\n"
           "werden zu einem Leerzeichen. DATEI ist eine Termindatei (.dbdat), eine iCalendar-Datei (.ics)\n"
           "oder ein Ordner mit .ics-Dateien (auch einer mit einem Unterordner je Kalender), oder eine\n"
           "Kalenderadresse (https://, webcal://: CalDAV oder ein abonnierter Kalender), die zuerst in\n"
           "den Zwischenspeicher geholt wird. Gelesen wird nur, nie geschrieben.\n"
           "\n"
           "Befehle:\n";
    for (const Command& c : AllCommands()) {
        // Name and usage are joined so PrintEntry takes one term; the string lives until
        // PrintEntry returns, so c_str() stays valid.
        const std::string term = std::string(c.name) + ' ' + c.usage;
        PrintEntry(out, term.c_str(), c.summary ? c.summary : "");
    }
    out << "\nOptionen:\n";
    for (const HelpEntry& e : kOptions) {
        PrintEntry(out, e.term, e.text);
        // The region list is found by the exact term text, so a changed "--region N" term in
        // kOptions leaves the list out without any error.
        if (std::string_view(e.term) == "--region N") out << "      " << RegionList() << '\n';
    }
    out << "\nExit-Status:\n";
    // The exit statuses end the help; no blank line or text follows them.
    for (const HelpEntry& e : kExitStatuses) PrintEntry(out, e.term, e.text);
}

}  // namespace datolino::cli
