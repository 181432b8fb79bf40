#include "cli/Commands.h"
#include "data/Error.h"

namespace datolino::cli {

int RunSearch(const std::vector<std::string>&, Io&) {
    throw DatolinoError("Der Befehl search ist noch nicht verfügbar.");
}

}  // namespace datolino::cli
