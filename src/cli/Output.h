#pragma once
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>

namespace datolino::cli {

// One output line: fields joined by TAB, ended by "\n"; a TAB, CR or LF inside a value becomes
// one blank so that every record stays one line.
void WriteRow(std::ostream& out, std::initializer_list<std::string_view> fields);

std::string Clean(std::string_view value);

}  // namespace datolino::cli
