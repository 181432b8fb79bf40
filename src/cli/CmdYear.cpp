#include "cli/Commands.h"
#include "data/Error.h"

namespace datolino::cli {

int RunYear(const std::vector<std::string>&, Io&) {
    throw DatolinoError("Der Befehl year ist noch nicht verfügbar.");
}

}  // namespace datolino::cli
