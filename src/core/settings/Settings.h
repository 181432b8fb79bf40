#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace datolino {

inline constexpr std::string_view kSettingsFileName = "Datolino.ini";

// What the program reads from its settings file, section "Optionen".
struct Settings {
    int Bundesland = 9;              // key "Bundesland": region for the regional holiday answers
    std::string PasswordKey = "ZEMKO";  // key "Passwortschluessel": key of the calendar passwords
};

// Reads Settings from an INI file; a missing file, section or key, or a "Bundesland" that is
// no integer, gives the default. Section and key names ignore letter case, as INI files do.
Settings ReadSettings(const std::filesystem::path& file);

// The value of Key in Section of INI Text, blanks around it removed; empty when absent.
std::string IniValue(std::string_view text, std::string_view section, std::string_view key, bool* found = nullptr);

// $XDG_CONFIG_HOME/Datolino, or ~/.config/Datolino without it.
std::filesystem::path DefaultSettingsDir();

}  // namespace datolino
