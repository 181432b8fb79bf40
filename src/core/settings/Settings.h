#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <string_view>

#include "core/calendars/Password.h"
#include "core/settings/NetSettings.h"

namespace datolino {

inline constexpr std::string_view kSettingsFileName = "Datolino.ini";

// Where the window stood when it was closed.
struct WindowPlace {
    int x = 0, y = 0, width = 0, height = 0;
    bool maximized = false;
    bool operator==(const WindowPlace&) const = default;
};

// The zoom steps of the window, in percent; 100 draws every size as the handheld did.
inline constexpr int kZoomSteps[] = {100, 125, 150, 175, 200, 250, 300, 400};

// What the program reads from its settings file, section "Optionen".
struct Settings {
    int Bundesland = 9;  // key "Bundesland": region for the regional holiday answers
    // key "Passwortschluessel": key of the calendar passwords
    std::string PasswordKey = std::string(kDefaultPasswordKey);
    int Zoom = 100;                     // key "Zoom": one of kZoomSteps
    std::optional<WindowPlace> Window;  // keys "Fenster" (x,y,Breite,Hoehe) and "Maximiert" (0/1)
    std::string ExportFolder;           // key "Exportordner": where the last export went, "" for none
    // key "Aktualisieren": minutes between syncs of a calendar on a server, 1 to 1440
    int RefreshMinutes = kDefaultRefreshMinutes;
    std::vector<RecentAddress> RecentAddresses;         // key "Netzadressen", newest first
    std::vector<TrustedCertificate> TrustedCertificates;  // key "Zertifikate", confirmed by the user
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

// Ini with Key of section "Optionen" set to Value: the line ReadSettings reads gets the new value,
// or a line is added at the end of the section, or the section at the end of the text. Every
// other byte stays, other keys, sections, comments and line ends (CR LF or LF) included.
std::string WithOption(std::string_view ini, std::string_view key, std::string_view value);
inline std::string WithBundesland(std::string_view ini, int region) {
    return WithOption(ini, "Bundesland", std::to_string(region));
}

// Stores Options (key, value) in section "Optionen" of the settings file, the one file the program
// writes besides its exports: the file's bytes through WithOption (a missing file is made),
// written to a temporary file in the same folder and renamed over it. Throws DatolinoError with a
// German message.
void WriteOptions(const std::filesystem::path& file, const std::vector<std::pair<std::string, std::string>>& options);
inline void WriteBundesland(const std::filesystem::path& file, int region) {
    WriteOptions(file, {{"Bundesland", std::to_string(region)}});
}
// The options of Zoom and Place as WriteOptions takes them.
std::vector<std::pair<std::string, std::string>> WindowOptions(int zoom, const WindowPlace& place);

}  // namespace datolino
