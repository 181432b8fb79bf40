#pragma once
// The inside of an opened iCalendar: one text, records as offsets into it. Shared by the files
// that read, describe and expand it; no other part of the program includes it.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/icalendar/read/ContentLine.h"
#include "core/icalendar/read/IcsCalendar.h"
#include "core/icalendar/read/IcsValues.h"
#include "core/icalendar/read/IcsZones.h"
#include "core/text/TextBuffer.h"

namespace datolino {

inline constexpr std::uint32_t kNoIndex = UINT32_MAX;

class RecurrenceRule;

// UNTIL on the clock of a start (see RecurrenceRule::Window): a UTC time moved to the start's
// zone, and a date under a timed start its midnight, which no instance of that day reaches
// (as libical and python-dateutil read it).
std::optional<std::int64_t> UntilOnClock(const RecurrenceRule& rule, const IcsDateTime& start, std::uint32_t zone,
                                         const IcsZones& zones);

// A piece of the text: the value of a property.
struct TextRef {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
    bool empty() const { return size == 0; }
};

enum RecordFlag : std::uint16_t {
    kTask = 1 << 0,
    kDone = 1 << 1,
    kHasStart = 1 << 2,       // has a start (DTSTART, or DUE of a task, or an override's RECURRENCE-ID)
    kRepeats = 1 << 3,        // has RRULE or RDATE
    kOverride = 1 << 4,       // has RECURRENCE-ID and a series of the same UID in its file
    kCancelled = 1 << 5,      // STATUS:CANCELLED
    kThisAndFuture = 1 << 6,  // RECURRENCE-ID;RANGE=THISANDFUTURE
    kSkipped = 1 << 7,        // cannot be read: in Skipped, never on a day
    kHasEnd = 1 << 8,         // DTEND, DURATION or DUE gave Length
    kHasRecurrenceId = 1 << 9,
    kExcludes = 1 << 10,      // has EXDATE
    kEarlyDates = 1 << 11,    // an RDATE lies before DTSTART
    kSuperseded = 1 << 12,    // an older version of a component of the same UID (and RECURRENCE-ID): on no day
};

// One VEVENT or VTODO.
struct IcsRecord {
    std::uint32_t file = 0;
    std::uint32_t begin = 0, end = 0;  // its lines between the BEGIN and the END line
    TextRef uid, summary, description, location;
    std::uint32_t category = kNoIndex;  // into categoryNames
    std::uint32_t calendarSet = 0;      // into calendarSets; 0 = no calendar
    std::uint32_t startZone = IcsZones::kFloating;
    IcsDateTime start;
    std::int32_t lengthDays = 0;     // the end, exclusive: Start + days (clock) + seconds
    std::int32_t lengthSeconds = 0;
    DaySerial lastSeriesDay = 0;     // no instance starts on a later clock day (for skipping fast)
    std::uint32_t override = kNoIndex;  // into overrides
    std::uint16_t flags = 0;

    bool Has(RecordFlag f) const { return (flags & f) != 0; }
};

// A component with RECURRENCE-ID that belongs to a series of the same UID in its calendar.
struct IcsOverride {
    std::uint32_t record = 0;
    std::uint32_t master = 0;
    std::int64_t instance = 0;  // the series instance it replaces, on the series' clock
    bool instanceIsDate = false;
    // The last override of the series up to this one (itself included) that takes over all
    // later instances too (RANGE=THISANDFUTURE); kNoIndex when none.
    std::uint32_t thisAndFutureAtOrBefore = kNoIndex;
};

struct IcsFileInfo {
    std::filesystem::path path;
    std::string shownName;               // in a folder: its path from the folder, for messages
    std::uint32_t begin = 0, end = 0;    // its text
    std::uint32_t folderCalendar = 0;    // a calendar set for the files of a folder; 0 = the file's own
    bool hasDatolinoCalendars = false;   // some component names X-DATOLINO-KALENDER
    TextRef calendarName;                // X-WR-CALNAME
    std::uint32_t zonesBegin = 0, zonesEnd = 0;  // its VTIMEZONEs in zoneDefinitions
};

// A VTIMEZONE of a file.
struct IcsZoneDefinition {
    std::uint32_t file = 0;
    std::string tzid;  // its TZID, a TEXT value unescaped: the name a TZID parameter gives
    TextRef text;  // from BEGIN:VTIMEZONE to the end of END:VTIMEZONE
};

struct IcsCalendar::Data {
    TextBuffer text;
    std::vector<IcsFileInfo> files;
    std::vector<IcsRecord> records;
    std::vector<IcsOverride> overrides;  // by master, then instance
    std::vector<IcsZoneDefinition> zoneDefinitions;
    IcsZones zones;

    std::vector<std::string> calendarNames;
    std::vector<std::vector<std::uint32_t>> calendarSets;  // [0] = no calendar
    std::vector<std::string> categoryNames;
    std::vector<SkippedComponent> skipped;

    std::string_view View(TextRef ref) const { return {text.data() + ref.offset, ref.size}; }
    std::string_view Lines(const IcsRecord& r) const { return {text.data() + r.begin, r.end - r.begin}; }
    // The overrides of a series.
    std::pair<const IcsOverride*, const IcsOverride*> OverridesOf(std::uint32_t master) const;
    // The text of the file's first VTIMEZONE with that TZID; empty when it has none.
    std::string_view DefinitionOf(std::uint32_t file, std::string_view tzid) const {
        for (std::uint32_t i = files[file].zonesBegin; i < files[file].zonesEnd; ++i)
            if (zoneDefinitions[i].tzid == tzid) return View(zoneDefinitions[i].text);
        return {};
    }
};

// Calls F(line, name) with each line of a component's own, in order, passing over its nested
// components (VALARM); F returns false to stop.
template <typename F>
void ForEachOwnLine(std::string_view lines, F&& f) {
    std::size_t depth = 0;
    for (std::size_t p = 0; p < lines.size();) {
        const std::size_t nl = std::min(lines.find('\n', p), lines.size());
        const std::string_view line = lines.substr(p, nl - p);
        p = nl + 1;
        const std::string_view name = ContentLineName(line);
        if (EqualsNoCase(name, "BEGIN")) ++depth;
        else if (EqualsNoCase(name, "END") && depth > 0) --depth;
        else if (depth == 0 && !f(line, name)) return;
    }
}

// Builds Data from the texts of files, each decoded to UTF-8 already.
class IcsReader {
public:
    explicit IcsReader(IcsCalendar::Data& data) : d_(data) {}

    // Appends one file's text. FolderCalendar names the calendar of a folder's file; empty
    // for a file opened on its own, whose components name their calendars themselves. ShownName
    // is how messages name the file (its path from the folder).
    void AddFile(std::filesystem::path path, std::string_view text, std::string_view folderCalendar,
                 std::string shownName);
    // Or takes the whole text of a single file without a copy.
    void TakeFile(std::filesystem::path path, TextBuffer text);
    // Reads every file added: records, dates, overrides, calendars.
    void Finish();

private:
    void Scan(std::uint32_t file);
    void ReadRecord(std::uint32_t r);
    // One version of each component: of the components of one UID in one calendar, the newest
    // without RECURRENCE-ID is the series, and the newest for each RECURRENCE-ID its override.
    void LinkVersions();
    // Of two versions of a component, whether A is newer than B (RFC 5546 2.1.5).
    bool Newer(std::uint32_t a, std::uint32_t b) const;
    void AssignCalendars();
    std::uint32_t NameId(const std::string& name);
    std::uint32_t ZoneOf(std::uint32_t file, std::string_view params);
    std::uint32_t ZoneNamed(std::uint32_t file, std::string_view tzid);
    void Skip(std::uint32_t r, std::string reason);
    // A message about R that does not leave it out (a date value passed over).
    void Note(std::uint32_t r, std::string reason);
    // A date-valued line of record R: its value and zone; nothing (and R skipped) when it is no date.
    std::optional<std::pair<IcsDateTime, std::uint32_t>> ReadTime(std::uint32_t r, std::string_view line);
    void ReadRepeats(std::uint32_t r);

    IcsCalendar::Data& d_;
    std::string joined_;  // the texts of a folder's files, one after the other
    std::unordered_map<std::string, std::uint32_t> nameIds_;
    std::unordered_map<std::string_view, std::uint32_t> calendarSetOf_;  // X-DATOLINO-KALENDER values
    std::unordered_map<std::uint32_t, std::uint32_t> folderSetOf_;       // calendar name -> its set
    std::unordered_map<std::string, std::uint32_t> categoryIds_;
    // While scanning: the lines of each record that Finish reads (offsets of the lines).
    struct DateLines {
        std::uint32_t start = kNoIndex, end = kNoIndex, due = kNoIndex, duration = kNoIndex, recurrenceId = kNoIndex;
        std::uint32_t sequence = kNoIndex, lastModified = kNoIndex, stamp = kNoIndex;  // which version it is
    };
    std::vector<DateLines> dateLines_;
    std::vector<TextRef> calendarLines_;  // X-DATOLINO-KALENDER per record
    std::vector<std::string_view> nesting_;
    // The RECURRENCE-ID of each record that has one, for linking it to its series.
    struct RecurrenceId {
        std::uint32_t record;
        IcsDateTime value;
        std::uint32_t zone;
        bool thisAndFuture;
    };
    std::vector<RecurrenceId> recurrenceIds_;
    // The zones the TZIDs of the file being read name.
    std::uint32_t zoneCacheFile_ = kNoIndex;
    std::vector<std::pair<std::string_view, std::uint32_t>> zoneCache_;
};

}  // namespace datolino
