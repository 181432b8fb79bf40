#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/dates/Date.h"
#include "core/text/TextBuffer.h"
#include "core/icalendar/read/IcsDays.h"

namespace datolino {

// A day, and for a timed entry its minute, as the local clock shows them (TZ, else the
// system's zone); floating and all-day times as written.
struct IcsWhen {
    DaySerial day = 0;
    std::optional<int> minute;  // [0, 1439]; nothing for all-day
};

// One occurrence of a record within the days asked for.
struct IcsOccurrence {
    DaySerial day = 0;  // the local day it starts
    std::uint32_t record = 0;
    std::optional<std::int16_t> minute;  // of its start; nothing for all-day
    DaySerial lastDay = 0;               // the last day it covers, >= Day
};

// A component left out, with the German reason ("Kein Beginn (DTSTART) angegeben"); or a value
// of it passed over.
struct SkippedComponent {
    std::size_t record = 0;
    std::string reason;
    std::string file = {};  // in a folder: the component's file, from the folder
    bool passedOver = false;  // only one of its values was left out: the component is shown
};

// "Datensatz 12: Kein Beginn (DTSTART) angegeben"; in a folder "arbeit/3f2a.ics: Datensatz 12: ..."
std::string SkippedComponentLine(const SkippedComponent& skipped);

// How an entry repeats, roughly, for the details.
struct IcsRepeat {
    enum class Kind { None, Daily, Weekly, Monthly, Yearly, Other };
    Kind kind = Kind::None;
    int interval = 1;
    std::optional<DaySerial> until;  // the last day of the series when the rule names one
};

struct IcsOccurrences {
    std::vector<IcsOccurrence> list;  // by day, then record
    // Components left out only now: a repeat rule that libical refuses or that costs too much
    // to expand in these days. By record.
    std::vector<SkippedComponent> skipped;
};

// True for a name ending in ".ics" (letter case ignored).
bool IsIcsFileName(const std::filesystem::path& path);

// True when Bytes are iCalendar: after a UTF-8 byte-order mark and blank lines, BEGIN:VCALENDAR.
bool IsICalendarBytes(std::string_view bytes);

// What an iCalendar folder is read from (see IcsCalendar::Open): the folder and its sub-folders
// (each a calendar once it holds *.ics files), their *.ics files and "displayname" files. A
// folder that cannot be listed adds no files; nothing throws.
struct IcsFolderParts {
    std::vector<std::filesystem::path> folders;
    std::vector<std::filesystem::path> files;
};
IcsFolderParts IcsFolderPartsOf(const std::filesystem::path& folder);

// One opened iCalendar file, or folder of them: immutable after Open. Its records are the
// VEVENT (appointments) and VTODO (tasks) components in file order, numbered from 0; an
// override (RECURRENCE-ID) is a record of its own, and so is each version of a component
// (the same UID in one calendar), of which only the newest is on any day or in any list. Not for use from several threads at once:
// the time zones keep a cache of their offsets.
class IcsCalendar {
public:
    // A file, or a folder: its *.ics files form one calendar named after it (or its
    // "displayname" file), each sub-folder holding *.ics files one calendar of its own. Text is
    // read as UTF-8 (a UTF-16 file with byte-order mark is converted; in a file that is mostly
    // UTF-8 the bytes that are not read as Windows-1252, in any other the whole file). Throws DatolinoError with a German message naming the file or folder.
    static IcsCalendar Open(const std::filesystem::path& fileOrFolder);
    // Text as the bytes of a file named FileName (for tests and fuzzing).
    static IcsCalendar FromText(std::string text, std::string fileName);
    // The text of File, read and turned into UTF-8 already (it must be iCalendar: IsICalendarBytes).
    static IcsCalendar FromUtf8(TextBuffer text, const std::filesystem::path& file);

    IcsCalendar(IcsCalendar&&) noexcept;
    IcsCalendar& operator=(IcsCalendar&&) noexcept;
    ~IcsCalendar();

    std::size_t RecordCount() const;

    bool IsTask(std::size_t r) const;
    bool IsDone(std::size_t r) const;  // STATUS:COMPLETED or a COMPLETED time
    std::string Subject(std::size_t r) const;
    std::string Note(std::size_t r) const;  // line breaks as '\n'
    std::string Place(std::size_t r) const;
    std::string Category(std::size_t r) const;  // the first CATEGORIES value
    std::vector<std::string> Calendars(std::size_t r) const;
    // Records with the same calendars share one set: its number, and how many sets there are.
    std::uint32_t CalendarSetOf(std::size_t r) const;
    std::size_t CalendarSetCount() const;
    std::vector<std::string> CalendarSetNames(std::uint32_t set) const;
    // The file the record comes from.
    const std::filesystem::path& FileOf(std::size_t r) const;

    // DTSTART (a task without it: DUE) as the details show it; nothing for a task without date
    // and for a skipped component.
    std::optional<IcsWhen> Start(std::size_t r) const;
    // Whether lists leave R out for another record: an override (RECURRENCE-ID) of a series of
    // its calendar, which lists show once, or a superseded version (IsSuperseded).
    bool IsPartOfSeries(std::size_t r) const;
    // Whether a newer version of R is in its calendar: the same UID (and RECURRENCE-ID) with a
    // higher SEQUENCE, else a later LAST-MODIFIED (or DTSTAMP), else earlier in the calendar.
    // R is on no day and in no list; its properties stay readable.
    bool IsSuperseded(std::size_t r) const;
    // Where the series of R first stands: its DTSTART, unless an override moved that instance
    // (or one before it) elsewhere; nothing as for Start, or when the first instance is cancelled.
    std::optional<IcsWhen> FirstStart(std::size_t r) const;
    // The end of that first occurrence: the last day of an all-day one, the end day and minute
    // of a timed one; nothing when the component names no end.
    std::optional<IcsWhen> End(std::size_t r) const;
    IcsRepeat Repeat(std::size_t r) const;

    // Every line of the component between its BEGIN and END lines, in file order: the name with
    // its parameters as written ("DTSTART;VALUE=DATE") and the unfolded value with its escapes;
    // a nested component (VALARM) with its BEGIN and END lines.
    std::vector<std::pair<std::string, std::string>> Properties(std::size_t r) const;

    std::vector<std::string> CategoryNames() const;  // distinct first CATEGORIES values, file order
    std::vector<std::string> CalendarNames() const;  // every calendar name met, first-seen order
    // The components left out, and the values passed over in the others (an RDATE or EXDATE
    // value that is no date), by record; none of a superseded version.
    const std::vector<SkippedComponent>& Skipped() const;

    // Every occurrence that starts on a local day in [First, Last], each record at most once a
    // day (its first occurrence that day gives the minute).
    IcsOccurrences Occurrences(DaySerial first, DaySerial last) const;

    struct Data;

private:
    explicit IcsCalendar(std::unique_ptr<Data> data);
    std::unique_ptr<Data> d_;
};

}  // namespace datolino
