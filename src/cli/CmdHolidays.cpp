#include "cli/Commands.h"
#include "data/Error.h"

namespace datolino::cli {

int RunHolidays(const std::vector<std::string>&, Io&) {
    throw DatolinoError("Der Befehl holidays ist noch nicht verfügbar.");
}

}  // namespace datolino::cli
