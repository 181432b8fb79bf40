#include "cli/Commands.h"
#include "data/Error.h"

namespace datolino::cli {

int RunDay(const std::vector<std::string>&, Io&) {
    throw DatolinoError("Der Befehl day ist noch nicht verfügbar.");
}

}  // namespace datolino::cli
