#pragma once
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace datolino {

// The zone of the tz database that a Windows zone name ("W. Europe Standard Time") stands for, as
// the Unicode consortium's CLDR maps them for the world as a whole (territory 001), with the
// database's current spelling of the name. Nothing for a name that is no Windows zone.
std::optional<std::string_view> TzNameOfWindowsZone(std::string_view windowsName);

// Every pair of the table, Windows name first.
std::span<const std::pair<std::string_view, std::string_view>> WindowsZoneTable();

}  // namespace datolino
