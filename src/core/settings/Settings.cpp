#include "core/settings/Settings.h"

#include <cstdlib>
#include <optional>
#include <system_error>

#include "core/files/SafeWrite.h"
#include "core/holidays/Regions.h"
#include "core/text/Error.h"
#include "core/text/Fields.h"
#include "core/text/LineList.h"
#include "core/text/StrictInt.h"
#include "core/text/TextFile.h"

namespace datolino {
namespace {

constexpr std::string_view kOptions = "Optionen";
constexpr std::string_view kBundesland = "Bundesland";

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Where a key lives in the lines of an INI text; reader and writer share it so the writer
// changes exactly the line the reader takes.
struct IniPlace {
    std::optional<std::size_t> keyLine;     // the first line of Key in any section named Section
    std::optional<std::size_t> sectionEnd;  // after the header or last key line of the first such section
};

IniPlace FindKey(const LineList& lines, std::string_view section, std::string_view key) {
    IniPlace place;
    const std::string wantedSection = FoldAscii(section);
    const std::string wantedKey = FoldAscii(key);
    bool inSection = false;
    bool inFirstSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = Trim(lines[i]);
        if (i == 0 && line.starts_with("\xEF\xBB\xBF")) line = Trim(line.substr(3));
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            inSection = close != std::string_view::npos && FoldAscii(Trim(line.substr(1, close - 1))) == wantedSection;
            inFirstSection = inSection && !place.sectionEnd;
            if (inFirstSection) place.sectionEnd = i + 1;
            continue;
        }
        if (!inSection) continue;
        if (inFirstSection) place.sectionEnd = i + 1;
        const std::size_t eq = line.find('=');
        if (!place.keyLine && eq != std::string_view::npos && FoldAscii(Trim(line.substr(0, eq))) == wantedKey)
            place.keyLine = i;
    }
    return place;
}

// The line break the text already uses, LF for a text without one.
std::string_view LineBreakOf(std::string_view text) {
    const std::size_t lf = text.find('\n');
    if (lf != std::string_view::npos) return lf > 0 && text[lf - 1] == '\r' ? "\r\n" : "\n";
    return text.find('\r') != std::string_view::npos ? "\r" : "\n";
}

bool EndsWithBreak(std::string_view text) { return text.ends_with('\n') || text.ends_with('\r'); }

// "x,y,width,height" with a size of at least one pixel; nothing for anything else.
std::optional<WindowPlace> ParseWindowPlace(std::string_view rect, std::string_view maximized) {
    int values[4];
    for (int i = 0; i < 4; ++i) {
        const auto v = StrToIntStrict(GetField(',', rect, i + 1));
        if (!v) return std::nullopt;
        values[i] = *v;
    }
    if (CountFields(',', rect) != 4 || values[2] < 1 || values[3] < 1) return std::nullopt;
    return WindowPlace{values[0], values[1], values[2], values[3], maximized == "1"};
}

}  // namespace

std::string IniValue(std::string_view text, std::string_view section, std::string_view key, bool* found) {
    LineList lines;
    lines.Assign(std::string(text));
    const IniPlace place = FindKey(lines, section, key);
    if (found) *found = place.keyLine.has_value();
    if (!place.keyLine) return {};
    const std::string_view line = lines[*place.keyLine];
    return std::string(Trim(line.substr(line.find('=') + 1)));
}

Settings ReadSettings(const std::filesystem::path& file) {
    Settings settings;
    std::string text;
    try {
        text = ReadFileUtf8(file);
    } catch (const DatolinoError&) {
        return settings;  // no settings file: every value has its default
    }
    const int region = StrToIntDef(IniValue(text, kOptions, kBundesland), kDefaultRegion);
    settings.Bundesland = IsRegionNumber(region) ? region : kDefaultRegion;
    bool found = false;
    std::string key = IniValue(text, kOptions, "Passwortschluessel", &found);
    if (found) settings.PasswordKey = std::move(key);
    const int zoom = StrToIntDef(IniValue(text, kOptions, "Zoom"), 100);
    for (const int step : kZoomSteps)
        if (zoom == step) settings.Zoom = zoom;
    settings.Window = ParseWindowPlace(IniValue(text, kOptions, "Fenster"), IniValue(text, kOptions, "Maximiert"));
    settings.ExportFolder = IniValue(text, kOptions, "Exportordner");
    const int refresh = StrToIntDef(IniValue(text, kOptions, "Aktualisieren"), kDefaultRefreshMinutes);
    settings.RefreshMinutes = refresh >= 1 && refresh <= 1440 ? refresh : kDefaultRefreshMinutes;
    settings.RecentAddresses = ParseRecentAddresses(IniValue(text, kOptions, "Netzadressen"));
    settings.TrustedCertificates = ParseTrustedCertificates(IniValue(text, kOptions, "Zertifikate"));
    return settings;
}

std::filesystem::path PrepareSettingsPath() {
    namespace fs = std::filesystem;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    const fs::path dir = xdg && *xdg && fs::path(xdg).is_absolute()
                             ? fs::path(xdg) / "Datolino"
                             : fs::path(home && *home ? home : ".") / ".config" / "Datolino";
    std::error_code ignored;
    fs::create_directories(dir, ignored);
    return dir / kSettingsFileName;
}

std::string WithOption(std::string_view ini, std::string_view key, std::string_view value) {
    const std::string_view br = LineBreakOf(ini);
    LineList lines;
    lines.Assign(std::string(ini));
    const IniPlace place = FindKey(lines, kOptions, key);

    std::string out;
    if (place.keyLine) {
        // The key as written and the blanks after "=" stay; only the value changes.
        const std::size_t begin = lines.Offset(*place.keyLine);
        const std::string_view line = lines[*place.keyLine];
        std::size_t keep = line.find('=') + 1;
        while (keep < line.size() && (line[keep] == ' ' || line[keep] == '\t')) ++keep;
        out.append(ini.substr(0, begin + keep)).append(value).append(ini.substr(begin + line.size()));
        return out;
    }
    const std::string newLine = std::string(key) + "=" + std::string(value) + std::string(br);
    if (place.sectionEnd) {
        const std::size_t at = *place.sectionEnd < lines.size() ? lines.Offset(*place.sectionEnd) : ini.size();
        out.append(ini.substr(0, at));
        if (!out.empty() && !EndsWithBreak(out)) out.append(br);
        out.append(newLine).append(ini.substr(at));
        return out;
    }
    out.append(ini);
    if (!out.empty()) {
        if (!EndsWithBreak(out)) out.append(br);
        // A blank line between the last section and the new one, unless there is one already.
        if (!Trim(lines[lines.size() - 1]).empty()) out.append(br);
    }
    out.append("[").append(kOptions).append("]").append(br).append(newLine);
    return out;
}

std::vector<std::pair<std::string, std::string>> WindowOptions(int zoom, const WindowPlace& place) {
    return {{"Zoom", std::to_string(zoom)},
            {"Fenster", std::to_string(place.x) + "," + std::to_string(place.y) + "," + std::to_string(place.width) +
                            "," + std::to_string(place.height)},
            {"Maximiert", place.maximized ? "1" : "0"}};
}

void WriteOptions(const std::filesystem::path& file, const std::vector<std::pair<std::string, std::string>>& options) {
    std::string bytes;
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) bytes = ReadFileBytes(file);
    // Editing UTF-16 byte by byte would break it; such a file is left alone.
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        throw DatolinoError("Die Einstellungsdatei „" + file.string() +
                            "“ ist UTF-16-kodiert und wird nicht geändert.");
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    for (const auto& [key, value] : options) bytes = WithOption(bytes, key, value);
    WriteFileSafely(file, bytes);
}

}  // namespace datolino
