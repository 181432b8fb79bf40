#pragma once
#include <cstdint>
#include <ostream>
#include <string>

namespace datolino::gen {

// The protected calendar of a generated file and its password in plain text.
struct GeneratedCalendar {
    std::string name;
    std::string password;
};

// The protected calendar that every generated file holds.
GeneratedCalendar ProtectedCalendar();

// Writes a whole appointment file of Records record lines, drawn from Seed: the same seed gives
// the same bytes on every platform. UTF-8, CR LF line breaks.
GeneratedCalendar WriteDbdat(std::ostream& out, std::uint64_t records, std::uint64_t seed);

}  // namespace datolino::gen
