#include "cli/Commands.h"
#include "data/Error.h"

namespace datolino::cli {

int RunExportIcs(const std::vector<std::string>&, Io&) {
    throw DatolinoError("Der Befehl export-ics ist noch nicht verfügbar.");
}

}  // namespace datolino::cli
