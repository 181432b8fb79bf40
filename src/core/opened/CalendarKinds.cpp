#include "core/opened/CalendarKinds.h"

#include <array>
#include <system_error>

#include "core/icalendar/read/ContentLine.h"
#include "core/icalendar/read/IcsCalendar.h"
#include "core/appfile/DbdatSource.h"
#include "core/icalendar/source/IcsSource.h"
#include "core/text/Error.h"
#include "core/text/TextFile.h"

namespace datolino {
namespace {

namespace fs = std::filesystem;

// --- A file: it changes by itself; the folder around it is watched by whoever follows it across
// a replace by rename.
CalendarWatch WatchFile(const fs::path& file) { return {{}, {file}}; }

// --- An appointment file (.dbdat): whatever file no other kind takes, as it always was.
std::unique_ptr<CalendarSource> OpenAppointmentFile(const fs::path& file, TextBuffer text,
                                                    const GermanCollator& collator) {
    return std::make_unique<DbdatSource>(std::move(text), file.string(), collator);
}

// --- An iCalendar file: its content begins with BEGIN:VCALENDAR. One named "*.ics" is taken
// whatever it holds, so that a broken one is said to be no iCalendar, not read as appointments.
bool TakesICalendarFile(const fs::path& file, std::string_view text) {
    return IsICalendarBytes(text) || IsIcsFileName(file);
}

std::unique_ptr<CalendarSource> OpenICalendarFile(const fs::path& file, TextBuffer text,
                                                  const GermanCollator& collator) {
    if (!IsICalendarBytes(text.view()))
        throw DatolinoError("Die Datei „" + file.string() +
                            "“ ist keine iCalendar-Datei: Sie beginnt nicht mit BEGIN:VCALENDAR.");
    return std::make_unique<IcsSource>(IcsCalendar::FromUtf8(std::move(text), file), collator);
}

// --- A folder of iCalendar files (as vdirsyncer and khal keep them): any folder.
bool TakesAnyFolder(const fs::path&, std::string_view) { return true; }

std::unique_ptr<CalendarSource> OpenICalendarFolder(const fs::path& folder, TextBuffer,
                                                    const GermanCollator& collator) {
    return std::make_unique<IcsSource>(IcsCalendar::Open(folder), collator);
}

CalendarWatch WatchICalendarFolder(const fs::path& folder) {
    IcsFolderParts parts = IcsFolderPartsOf(folder);
    return {std::move(parts.folders), std::move(parts.files)};
}

// The kinds. The file kinds in the order the open dialog and the messages name them; the one
// without Takes is asked last. A new kind is a folder of its own with its source, and a row here.
const std::array kKinds{
    CalendarKind{false, "*.dbdat", "Termindateien (*.dbdat)", nullptr, OpenAppointmentFile, WatchFile},
    CalendarKind{false, "*.ics", "iCalendar-Dateien (*.ics)", TakesICalendarFile, OpenICalendarFile, WatchFile},
    CalendarKind{true, "", "", TakesAnyFolder, OpenICalendarFolder, WatchICalendarFolder},
};

bool IsFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

bool HasPattern(const fs::path& path, std::string_view pattern) {
    // Patterns are "*" and an ending, matched without regard to letter case.
    const std::string name = path.filename().string();
    const std::string_view ending = pattern.substr(1);
    return name.size() >= ending.size() && EqualsNoCase(std::string_view(name).substr(name.size() - ending.size()), ending);
}

// The row that opens Path: the first that takes it, else the one that takes what no other does.
const CalendarKind* KindOf(const fs::path& path, bool folder, std::string_view text) {
    const CalendarKind* rest = nullptr;
    for (const CalendarKind& kind : kKinds) {
        if (kind.folder != folder) continue;
        if (!kind.takes)
            rest = &kind;
        else if (kind.takes(path, text))
            return &kind;
    }
    return rest;
}

}  // namespace

std::span<const CalendarKind> CalendarKinds() { return kKinds; }

std::unique_ptr<CalendarSource> OpenCalendarSource(const fs::path& path, const GermanCollator& collator) {
    const bool folder = IsFolder(path);
    // An iCalendar file is UTF-8 even where a few of its bytes are broken.
    TextBuffer text = folder ? TextBuffer() : ReadFileUtf8Buffer(path, IsICalendarBytes);
    const CalendarKind* kind = KindOf(path, folder, text.view());
    if (!kind) throw DatolinoError("„" + path.string() + "“ ist keine Kalenderdatei.");
    return kind->open(path, std::move(text), collator);
}

bool HasCalendarName(const fs::path& path) {
    const bool folder = IsFolder(path);
    for (const CalendarKind& kind : kKinds)
        if (kind.folder == folder && (folder || HasPattern(path, kind.pattern))) return true;
    return false;
}

CalendarWatch WatchOf(const fs::path& path) {
    if (IsFolder(path))
        if (const CalendarKind* kind = KindOf(path, true, {})) return kind->watch(path);
    // A file is watched as itself, whatever kind its text makes it.
    return WatchFile(path);
}

std::string CalendarFilePatterns(std::string_view separator) {
    std::string patterns;
    for (const CalendarKind& kind : kKinds) {
        if (kind.folder) continue;
        if (!patterns.empty()) patterns += separator;
        patterns += kind.pattern;
    }
    return patterns;
}

std::vector<std::string> OpenDialogFilters() {
    std::vector<std::string> filters{"Kalenderdateien (" + CalendarFilePatterns(" ") + ")"};
    for (const CalendarKind& kind : kKinds)
        if (!kind.folder) filters.emplace_back(kind.dialogFilter);
    return filters;
}

}  // namespace datolino
