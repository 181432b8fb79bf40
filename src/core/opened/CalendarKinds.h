#pragma once
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/source/CalendarSource.h"
#include "core/text/Collation.h"
#include "core/text/TextBuffer.h"

namespace datolino {

// What tells that a calendar changed on disk: folders in which files coming, going or renamed
// count, and files whose size and time count.
struct CalendarWatch {
    std::vector<std::filesystem::path> folders;
    std::vector<std::filesystem::path> files;
};

// One kind of calendar the program opens, as a row of CalendarKinds(). A file kind is told by its
// text, read once for all kinds; a folder kind by the folder.
struct CalendarKind {
    bool folder;  // whether the kind is a folder, not a file
    // The name pattern of its files ("*.dbdat"), for a drop and the open dialog, which go by
    // names alone; empty for a folder kind.
    std::string_view pattern;
    // The open dialog's filter for those files ("Termindateien (*.dbdat)").
    std::string_view dialogFilter;
    // Whether Path is one of this kind. Text is a file's text as UTF-8, empty for a folder. The
    // first row that takes a path opens it; a row may take what it then refuses (a "*.ics" that
    // is no iCalendar), so that no later row reads it as something else.
    bool (*takes)(const std::filesystem::path& path, std::string_view text);
    // Reads the calendar at Path; a file kind gets the text already read. Throws DatolinoError,
    // German and naming the path.
    std::unique_ptr<CalendarSource> (*open)(const std::filesystem::path& path, TextBuffer text,
                                            const GermanCollator& collator);
    // What to watch to see the calendar at Path change; it must not throw.
    CalendarWatch (*watch)(const std::filesystem::path& path);
};

// Every kind, in the order in which they are asked; a kind that takes any file comes last.
std::span<const CalendarKind> CalendarKinds();

// Opens Path as the first kind that takes it. Throws DatolinoError as the kind's open does.
std::unique_ptr<CalendarSource> OpenCalendarSource(const std::filesystem::path& path, const GermanCollator& collator);

// Whether Path is a calendar by its name alone (a folder, or a file named as a file kind's are):
// what a drop onto the window takes.
bool HasCalendarName(const std::filesystem::path& path);

// What to watch for the calendar at Path as it is now (a missing one: the path itself).
CalendarWatch WatchOf(const std::filesystem::path& path);

// The file kinds' patterns joined by Separator: "*.dbdat *.ics".
std::string CalendarFilePatterns(std::string_view separator);

// The open dialog's filters: all calendar files first, then each file kind's own.
std::vector<std::string> OpenDialogFilters();

}  // namespace datolino
