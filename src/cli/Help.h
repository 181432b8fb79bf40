#pragma once
#include <iosfwd>

#include "cli/Commands.h"

namespace datolino::cli {

// "datolino-cli 1.0": the answer to --version.
void PrintVersion(std::ostream& out);

// The whole help of --help: the call forms, every command of AllCommands() with its summary, every
// option, the exit statuses. The manual page is made from this text, so its layout is fixed: a
// section starts with a line ending in ":", an entry is a line indented by two blanks, its
// explanation follows indented by six.
void PrintHelp(std::ostream& out);

// The short usage that a call without a command or with an unknown one prints.
void PrintUsage(std::ostream& out);

// "Aufruf: datolino-cli NAME USAGE", what a wrong call of Command prints.
void PrintCommandUsage(std::ostream& out, const Command& command);

// The usage of Command followed by its summary: "datolino-cli NAME --help".
void PrintCommandHelp(std::ostream& out, const Command& command);

}  // namespace datolino::cli
