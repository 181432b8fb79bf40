#include "cli/Commands.h"
#include "data/Error.h"

namespace datolino::cli {

int RunTasks(const std::vector<std::string>&, Io&) {
    throw DatolinoError("Der Befehl tasks ist noch nicht verfügbar.");
}

}  // namespace datolino::cli
