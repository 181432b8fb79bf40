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
// no region number 0..15, gives the default. Section and key names ignore letter case, as INI
// files do.
Settings ReadSettings(const std::filesystem::path& file);

// The value of Key in Section of INI Text, blanks around it removed; empty when absent.
std::string IniValue(std::string_view text, std::string_view section, std::string_view key, bool* found = nullptr);

// The settings file of the window and the command line: $XDG_CONFIG_HOME/Datolino/Datolino.ini,
// or ~/.config/Datolino/Datolino.ini without it. The folder, with its missing parents, is made
// when it does not exist; when that fails, reading finds no file and gives the defaults.
std::filesystem::path PrepareSettingsPath();

// Ini with "Bundesland" of section "Optionen" set to Region: the line ReadSettings reads gets the
// new value, or a line is added at the end of the section, or the section at the end of the text.
// Every other byte stays, other keys, sections, comments and line ends (CR LF or LF) included.
std::string WithBundesland(std::string_view ini, int region);

// Stores Region in the settings file, the one file the program writes besides its exports: the
// file's bytes through WithBundesland (a missing file is made), written to a temporary file in
// the same folder and renamed over it. Throws DatolinoError with a German message.
void WriteBundesland(const std::filesystem::path& file, int region);

}  // namespace datolino
