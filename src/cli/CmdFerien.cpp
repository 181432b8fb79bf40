#include "cli/Commands.h"
#include "data/Error.h"

namespace datolino::cli {

int RunFerien(const std::vector<std::string>&, Io&) {
    throw DatolinoError("Der Befehl ferien ist noch nicht verfügbar.");
}

}  // namespace datolino::cli
