#pragma once
#include <string_view>

namespace datolino {

// The program's version, "1.0": what the window's caption and about box and `--version` show.
std::string_view ProgramVersion();

}  // namespace datolino
