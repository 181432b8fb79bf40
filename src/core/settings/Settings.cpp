#include "core/settings/Settings.h"

#include <cstdlib>

#include "core/text/Error.h"
#include "core/text/Fields.h"
#include "core/text/LineList.h"
#include "core/text/StrictInt.h"
#include "core/text/TextFile.h"

namespace datolino {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

std::string IniValue(std::string_view text, std::string_view section, std::string_view key, bool* found) {
    if (found) *found = false;
    LineList lines;
    lines.Assign(std::string(text));
    const std::string wantedSection = FoldAscii(section);
    const std::string wantedKey = FoldAscii(key);
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = Trim(lines[i]);
        if (i == 0 && line.starts_with("\xEF\xBB\xBF")) line = Trim(line.substr(3));
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            inSection = close != std::string_view::npos && FoldAscii(Trim(line.substr(1, close - 1))) == wantedSection;
            continue;
        }
        if (!inSection) continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos || FoldAscii(Trim(line.substr(0, eq))) != wantedKey) continue;
        if (found) *found = true;
        return std::string(Trim(line.substr(eq + 1)));
    }
    return {};
}

Settings ReadSettings(const std::filesystem::path& file) {
    Settings settings;
    std::string text;
    try {
        text = ReadFileUtf8(file);
    } catch (const DatolinoError&) {
        return settings;  // no settings file: every value has its default
    }
    settings.Bundesland = StrToIntDef(IniValue(text, "Optionen", "Bundesland"), 9);
    bool found = false;
    std::string key = IniValue(text, "Optionen", "Passwortschluessel", &found);
    if (found) settings.PasswordKey = std::move(key);
    return settings;
}

std::filesystem::path DefaultSettingsDir() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "Datolino";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".config" / "Datolino";
}

}  // namespace datolino
