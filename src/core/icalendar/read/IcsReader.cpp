/*
 * Turns the text of one file, or of a folder's files joined end to end, into the records, time
 * zones, overrides and calendar sets of IcsCalendar::Data. Either TakeFile is called once or
 * AddFile once per file, and then Finish once. Finish unfolds the text, Scan finds each VEVENT and
 * VTODO directly under VCALENDAR and notes where its date lines are, ReadRecord reads start,
 * length and series span, LinkVersions joins the components of one UID into versions and
 * overrides, and AssignCalendars gives each record its calendar set. dateLines_, calendarLines_
 * and recurrenceIds_ run parallel to the records only while Finish runs and are freed as soon as
 * their last user is done.
 */
#include <algorithm>
#include <charconv>
#include <cstring>

#include "core/icalendar/read/ContentLine.h"
#include "core/icalendar/read/IcsCalendarData.h"
#include "core/icalendar/read/IcsText.h"
#include "core/icalendar/read/RecurrenceRule.h"

namespace datolino {
namespace {

// Deeper than any calendar program nests (VCALENDAR, VEVENT, VALARM); a file that nests deeper
// only costs memory for it.
constexpr std::size_t kMaxNesting = 64;
// An END line closes the component it names among the innermost ones open.
constexpr std::size_t kEndSearch = 8;

bool Is(std::string_view name, std::string_view upper) { return EqualsNoCase(name, upper); }

// The value of a line whose name is Name, as SplitContentLine gives it, or of a plain
// "NAME:value" line without the split; a line without value has an empty one at its end.
std::string_view ValueOf(std::string_view line, std::string_view name) {
    // Fast path for a line without parameters: with name "SUMMARY", "SUMMARY:Hi" has ':' at index
    // 7 and gives "Hi". The empty value of a line that cannot be split still points into the text,
    // at the line's end, so that Scan's ref can take its offset from it.
    if (name.size() < line.size() && line[name.size()] == ':') return line.substr(name.size() + 1);
    const std::optional<ContentLine> split = SplitContentLine(line);
    return split ? split->value : line.substr(line.size());
}

// Offset must lie within the text. The line runs up to, but not including, its '\n'; the file's
// last line may have none.
std::string_view LineAt(std::string_view text, std::uint32_t offset) {
    const std::string_view rest = text.substr(offset);
    return rest.substr(0, std::min(rest.find('\n'), rest.size()));
}

}  // namespace

// Gives UNTIL on the clock that the series' start is read on, so that RecurrenceRule can compare
// the two.
std::optional<std::int64_t> UntilOnClock(const RecurrenceRule& rule, const IcsDateTime& start, std::uint32_t zone,
                                         const IcsZones& zones) {
    const std::optional<IcsDateTime>& until = rule.Until();
    if (!until) return std::nullopt;
    // A DATE UNTIL is taken one second earlier where the series starts with a date-time.
    if (until->isDate) return until->Seconds() - (start.isDate ? 0 : 1);
    // A UTC UNTIL moves onto the clock of zone only for zones 2 and up. On the other zones it is
    // read as written.
    if (until->utc && zone >= 2) return zones.ToClock(zone, until->Seconds());
    return until->Seconds();
}

// The overrides of one series. The binary searches rely on LinkVersions having sorted overrides by
// master, and the range is empty when master has none.
std::pair<const IcsOverride*, const IcsOverride*> IcsCalendar::Data::OverridesOf(std::uint32_t master) const {
    const IcsOverride* begin = overrides.data();
    const IcsOverride* end = begin + overrides.size();
    const IcsOverride* first = std::lower_bound(begin, end, master, [](const IcsOverride& o, std::uint32_t m) { return o.master < m; });
    const IcsOverride* last = std::upper_bound(first, end, master, [](std::uint32_t m, const IcsOverride& o) { return m < o.master; });
    return {first, last};
}

// A single opened file: its buffer becomes the calendar's text as it is. No shown name and no
// folder calendar are set, so AssignCalendars takes the calendar from the file's own lines.
void IcsReader::TakeFile(std::filesystem::path path, TextBuffer text) {
    IcsFileInfo file;
    file.path = std::move(path);
    file.end = static_cast<std::uint32_t>(text.size());
    d_.files.push_back(std::move(file));
    d_.text = std::move(text);
}

// One file of a folder, appended to joined_. Offsets are 32-bit, so the joined text must stay
// below 4 GiB.
void IcsReader::AddFile(std::filesystem::path path, std::string_view text, std::string_view folderCalendar,
                        std::string shownName) {
    IcsFileInfo file;
    file.path = std::move(path);
    file.shownName = std::move(shownName);
    file.begin = static_cast<std::uint32_t>(joined_.size());
    joined_ += text;
    // Ends the file with a newline where it lacks one, so the next file's BEGIN:VCALENDAR starts a
    // line of its own.
    if (!text.empty() && text.back() != '\n' && text.back() != '\r') joined_ += '\n';
    file.end = static_cast<std::uint32_t>(joined_.size());
    // Without a folder calendar name, the file's calendar comes from its own lines in
    // AssignCalendars.
    if (!folderCalendar.empty()) {
        const std::uint32_t name = NameId(std::string(folderCalendar));
        // One set per calendar name: the files of a folder share it.
        if (d_.calendarSets.empty()) d_.calendarSets.emplace_back();
        // Set 0 is created first and stays empty, so folder sets start at 1 and AssignCalendars
        // can read 0 as "no folder calendar".
        const auto [it, added] = folderSetOf_.emplace(name, static_cast<std::uint32_t>(d_.calendarSets.size()));
        if (added) d_.calendarSets.push_back({name});
        file.folderCalendar = it->second;
    }
    d_.files.push_back(std::move(file));
}

// Interns a calendar name. Equal names get the same id, which indexes calendarNames, so the sets
// hold small ids rather than strings.
std::uint32_t IcsReader::NameId(const std::string& name) {
    const auto [it, added] = nameIds_.emplace(name, static_cast<std::uint32_t>(d_.calendarNames.size()));
    if (added) d_.calendarNames.push_back(name);
    return it->second;
}

// Marks the record kSkipped, which makes ReadRecord stop and keeps Expand from placing it. The
// message carries the file's shown name.
void IcsReader::Skip(std::uint32_t r, std::string reason) {
    IcsRecord& record = d_.records[r];
    if (record.Has(kSkipped)) return;  // the first reason is the one a person can act on
    record.flags |= kSkipped;
    d_.skipped.push_back({r, std::move(reason), d_.files[record.file].shownName});
}

// Reports something passed over in record r, but leaves the record readable and shown.
void IcsReader::Note(std::uint32_t r, std::string reason) {
    d_.skipped.push_back({r, std::move(reason), d_.files[d_.records[r].file].shownName, true});
}

// The steps are in a fixed order. Offsets in the text are only valid after unfolding, ReadRecord
// needs Scan's date lines, LinkVersions needs ReadRecord's recurrence ids and kSkipped flags, and
// AssignCalendars needs Scan's calendar lines.
void IcsReader::Finish() {
    if (d_.calendarSets.empty()) d_.calendarSets.emplace_back();
    // A folder's joined text, or an empty one when nothing was taken, replaces d_.text. After
    // TakeFile, joined_ is empty and the taken buffer stays.
    if (!joined_.empty() || d_.text.empty()) d_.text = TextBuffer(std::move(joined_));
    // Unfold each file where it lies and close the gaps the folds leave.
    char* text = d_.text.data();
    std::uint32_t write = 0;
    for (IcsFileInfo& file : d_.files) {
        const std::size_t length = UnfoldContentLines(text + file.begin, file.end - file.begin);
        if (write != file.begin) std::memmove(text + write, text + file.begin, length);
        file.begin = write;
        file.end = write + static_cast<std::uint32_t>(length);
        write = file.end;
    }
    d_.text.Truncate(write);

    for (std::uint32_t f = 0; f < d_.files.size(); ++f) Scan(f);
    for (std::uint32_t r = 0; r < d_.records.size(); ++r) ReadRecord(r);
    LinkVersions();
    AssignCalendars();
    dateLines_ = {};
    calendarLines_ = {};
    // Stable, so that the messages of one record keep the order they were found in.
    std::stable_sort(d_.skipped.begin(), d_.skipped.end(),
                     [](const SkippedComponent& a, const SkippedComponent& b) { return a.record < b.record; });
}

// Reads one file line by line, keeping the stack of open components in nesting_. Properties count
// only at fixed depths: a record's own lines at depth 2, not those of a nested VALARM. Only the
// first line of each date kind is noted.
void IcsReader::Scan(std::uint32_t f) {
    IcsFileInfo& file = d_.files[f];
    const std::string_view all = d_.text.view();
    nesting_.clear();
    std::uint32_t record = kNoIndex;    // the record whose lines these are
    std::uint32_t zoneStart = kNoIndex;  // the BEGIN:VTIMEZONE line of the definition read
    TextRef zoneId;
    std::size_t ignoredDepth = 0;  // components nested beyond kMaxNesting
    const auto closeRecord = [&](std::uint32_t at) {
        d_.records[record].end = at;
        record = kNoIndex;
    };
    file.zonesBegin = static_cast<std::uint32_t>(d_.zoneDefinitions.size());
    std::uint32_t p = file.begin;
    while (p < file.end) {
        const char* nl = static_cast<const char*>(std::memchr(all.data() + p, '\n', file.end - p));
        const std::uint32_t lineEnd = nl ? static_cast<std::uint32_t>(nl - all.data()) : file.end;
        const std::uint32_t lineStart = p;
        const std::string_view line = all.substr(p, lineEnd - p);
        p = nl ? lineEnd + 1 : file.end;
        if (line.empty()) continue;
        const std::string_view name = ContentLineName(line);
        const std::size_t depth = nesting_.size();

        // Only a bare "BEGIN:x" line opens a component. A line with parameters, or with no name
        // after the colon, is read as an ordinary property.
        if (name.size() == 5 && line.size() > 6 && line[5] == ':' && Is(name, "BEGIN")) {
            const std::string_view what = line.substr(6);
            // Components beyond kMaxNesting are only counted. Each END line while any are counted
            // takes one away, whatever it names.
            if (depth >= kMaxNesting || ignoredDepth > 0) {
                ++ignoredDepth;
                continue;
            }
            // Only components directly inside VCALENDAR count. A VEVENT outside any VCALENDAR, or
            // inside another component, makes no record.
            if (depth == 1 && Is(nesting_[0], "VCALENDAR")) {
                if (Is(what, "VEVENT") || Is(what, "VTODO")) {
                    record = static_cast<std::uint32_t>(d_.records.size());
                    IcsRecord r;
                    r.file = f;
                    // The record's lines start after its BEGIN line. end is moved to its END line
                    // when it closes.
                    r.begin = p;
                    r.end = p;
                    if (Is(what, "VTODO")) r.flags |= kTask;
                    d_.records.push_back(r);
                    // One entry per record, so that the record index also indexes dateLines_ and
                    // calendarLines_.
                    dateLines_.emplace_back();
                    calendarLines_.emplace_back();
                } else if (Is(what, "VTIMEZONE")) {
                    zoneStart = lineStart;
                    zoneId = {};
                }
            }
            nesting_.push_back(what);
            continue;
        }
        if (name.size() == 3 && line.size() > 4 && line[3] == ':' && Is(name, "END")) {
            if (ignoredDepth > 0) {
                --ignoredDepth;
                continue;
            }
            const std::string_view what = line.substr(4);
            // The innermost open component of that name; those inside it end with it.
            std::size_t k = depth;
            while (k > 0 && depth - k < kEndSearch && !Is(nesting_[k - 1], what)) --k;
            if (k > 0 && Is(nesting_[k - 1], what)) {
                // k - 1 <= 1 means the record itself, or the VCALENDAR around it, was closed. The
                // record ends where the END line starts.
                if (record != kNoIndex && k - 1 <= 1) closeRecord(lineStart);
                if (zoneStart != kNoIndex && k - 1 <= 1) {
                    // A definition is kept only for a VTIMEZONE directly in VCALENDAR that named a
                    // TZID. Its text runs from the BEGIN line to past the END line.
                    if (k - 1 == 1 && Is(what, "VTIMEZONE") && !zoneId.empty())
                        d_.zoneDefinitions.push_back({f, UnescapeIcsText(d_.View(zoneId)), {zoneStart, p - zoneStart}});
                    zoneStart = kNoIndex;
                }
                nesting_.resize(k - 1);
                continue;
            }
            // An END that closes nothing open is a line like any other.
        }
        if (name.empty()) continue;  // ":value" or ";x": no property of any use
        // Depth 2 inside a record: the record's own properties, never those of its alarms.
        if (record != kNoIndex && depth == 2) {
            IcsRecord& r = d_.records[record];
            DateLines& dates = dateLines_[record];
            // A value as offset and length into the text, which stays valid after Scan's views are
            // gone.
            const auto ref = [&](std::string_view value) {
                return TextRef{static_cast<std::uint32_t>(value.data() - all.data()), static_cast<std::uint32_t>(value.size())};
            };
            const auto first = [&](std::uint32_t& slot) {
                if (slot == kNoIndex) slot = lineStart;
            };
            // OR-ing 0x20 lowers an ASCII letter, so that the first letter picks the case without
            // regard to its case.
            switch (name[0] | 0x20) {
                case 'c':
                    if (Is(name, "CATEGORIES") && r.category == kNoIndex) {
                        // Its first value that names a category: an empty TEXT between two
                        // commas is a value (RFC 5545 3.8.1.2), but no category.
                        ForEachIcsListItem(ValueOf(line, name), [&](std::string_view item) {
                            if (r.category != kNoIndex) return;
                            std::string category = UnescapeIcsText(item);
                            if (category.empty()) return;
                            const auto [it, added] = categoryIds_.emplace(category, static_cast<std::uint32_t>(d_.categoryNames.size()));
                            if (added) d_.categoryNames.push_back(std::move(category));
                            r.category = it->second;
                        });
                    } else if (Is(name, "COMPLETED")) {
                        r.flags |= kDone;
                    }
                    break;
                case 'd':
                    if (Is(name, "DTSTART")) first(dates.start);
                    else if (Is(name, "DTEND")) first(dates.end);
                    else if (Is(name, "DUE")) first(dates.due);
                    else if (Is(name, "DURATION")) first(dates.duration);
                    else if (Is(name, "DESCRIPTION") && r.description.empty()) r.description = ref(ValueOf(line, name));
                    else if (Is(name, "DTSTAMP")) first(dates.stamp);
                    break;
                case 'l':
                    if (Is(name, "LOCATION") && r.location.empty()) r.location = ref(ValueOf(line, name));
                    else if (Is(name, "LAST-MODIFIED")) first(dates.lastModified);
                    break;
                case 'r':
                    // Only a flag here. ReadRepeats and the expansion read the lines again from
                    // the record's text.
                    if (Is(name, "RRULE") || Is(name, "RDATE")) r.flags |= kRepeats;
                    else if (Is(name, "RECURRENCE-ID")) first(dates.recurrenceId);
                    break;
                case 'e':
                    if (Is(name, "EXDATE")) r.flags |= kExcludes;
                    break;
                case 's':
                    if (Is(name, "SUMMARY") && r.summary.empty()) {
                        r.summary = ref(ValueOf(line, name));
                    } else if (Is(name, "STATUS")) {
                        const std::string_view status = ValueOf(line, name);
                        if (Is(status, "COMPLETED")) r.flags |= kDone;
                        if (Is(status, "CANCELLED")) r.flags |= kCancelled;
                    } else if (Is(name, "SEQUENCE")) {
                        first(dates.sequence);
                    }
                    break;
                case 'u':
                    if (Is(name, "UID") && r.uid.empty()) r.uid = ref(ValueOf(line, name));
                    break;
                case 'x':
                    // The first such line of the record. The file flag keeps AssignCalendars from
                    // making the file's X-WR-CALNAME its calendar.
                    if (Is(name, "X-DATOLINO-KALENDER") && calendarLines_[record].empty()) {
                        calendarLines_[record] = ref(ValueOf(line, name));
                        file.hasDatolinoCalendars = true;
                    }
                    break;
                default: break;
            }
        } else if (depth == 1 && Is(nesting_[0], "VCALENDAR")) {
            // The file's first X-WR-CALNAME, read only directly under VCALENDAR.
            if (Is(name, "X-WR-CALNAME") && file.calendarName.empty()) {
                const std::string_view value = ValueOf(line, name);
                file.calendarName = {static_cast<std::uint32_t>(value.data() - all.data()), static_cast<std::uint32_t>(value.size())};
            }
        } else if (zoneStart != kNoIndex && depth == 2 && Is(name, "TZID") && zoneId.empty()) {
            const std::string_view value = ValueOf(line, name);
            zoneId = {static_cast<std::uint32_t>(value.data() - all.data()), static_cast<std::uint32_t>(value.size())};
        }
    }
    // A component left open at the end of the file ends there.
    if (record != kNoIndex) closeRecord(file.end);
    // The file's definitions lie between zonesBegin and zonesEnd, which DefinitionOf can search
    // for a TZID.
    file.zonesEnd = static_cast<std::uint32_t>(d_.zoneDefinitions.size());
}

std::uint32_t IcsReader::ZoneOf(std::uint32_t file, std::string_view params) {
    // Without a TZID, a date-time reads as floating: as written on any clock.
    if (params.empty()) return IcsZones::kFloating;
    const std::optional<std::string_view> tzid = FindParam(params, "TZID");
    return tzid ? ZoneNamed(file, *tzid) : IcsZones::kFloating;
}

// Caches up to 64 zones of one file, in a short list searched in order. ReadRecord goes through
// records in file order, so the cache is cleared once per file. Resolving also records the zone in
// d_.zones, where Expand later finds it by name.
std::uint32_t IcsReader::ZoneNamed(std::uint32_t file, std::string_view tzid) {
    if (zoneCacheFile_ != file) {
        zoneCacheFile_ = file;
        zoneCache_.clear();
    }
    for (const auto& [name, zone] : zoneCache_)
        if (name == tzid) return zone;
    // A zone nobody knows: the times read as written, as with no zone at all.
    const std::uint32_t zone = d_.zones.Resolve(tzid, d_.DefinitionOf(file, tzid)).value_or(IcsZones::kFloating);
    if (zoneCache_.size() < 64) zoneCache_.emplace_back(tzid, zone);
    return zone;
}

// Reads one date line into its time and zone. A date and a floating time get kFloating, a UTC time
// gets kUtc. A line that is neither way readable skips the record and gives nothing.
std::optional<std::pair<IcsDateTime, std::uint32_t>> IcsReader::ReadTime(std::uint32_t r, std::string_view line) {
    const std::optional<ContentLine> split = SplitContentLine(line);
    const std::string_view name = ContentLineName(line);
    std::optional<IcsDateTime> t = split ? ParseIcsDateTime(split->value) : std::nullopt;
    const std::optional<std::string_view> type = split ? FindParam(split->params, "VALUE") : std::nullopt;
    // For example, "DTSTART;VALUE=DATE:20240105T093000" becomes the date 20240105, its time and
    // UTC mark dropped.
    if (t && type && Is(*type, "DATE") && !t->isDate) {
        // A date-time said to be a date: the date it names, as calendar programs read it.
        t->isDate = true;
        t->second = 0;
        t->utc = false;
    }
    if (t) {
        const std::uint32_t zone = t->utc ? IcsZones::kUtc : t->isDate ? IcsZones::kFloating : ZoneOf(d_.records[r].file, split->params);
        return std::pair{*t, zone};
    }
    // Some programs write a TZID with a colon in it unquoted ("TZID=(UTC+01:00) Berlin"): the
    // time then follows the last colon, as libical reads it too.
    const std::size_t lastColon = line.rfind(':');
    const std::size_t tzidAt = line.find(";TZID=");
    // For example, with "DTSTART;TZID=(UTC+01:00) Berlin:20240105T090000", the time is the text
    // after the last colon, and the TZID runs from after ";TZID=" to that colon, cut at a later
    // ';'. A date found this way is not accepted.
    if (split && tzidAt != std::string_view::npos && lastColon > split->nameAndParams.size()) {
        t = ParseIcsDateTime(line.substr(lastColon + 1));
        if (t && !t->isDate && tzidAt < lastColon) {
            const std::string_view tzid = line.substr(tzidAt + 6, lastColon - tzidAt - 6);
            return std::pair{*t, t->utc ? IcsZones::kUtc : ZoneNamed(d_.records[r].file, tzid.substr(0, tzid.find(';')))};
        }
    }
    Skip(r, "„" + std::string(split ? split->value : line) + "“ ist kein gültiges Datum (" + std::string(name) + ")");
    return std::nullopt;
}

// Reads a record's start, its length, and for a series how far its days reach. ReadTime and Skip
// may mark it skipped on the way, and then it stops early.
void IcsReader::ReadRecord(std::uint32_t r) {
    IcsRecord& rec = d_.records[r];
    const DateLines& lines = dateLines_[r];
    const std::string_view all = d_.text.view();
    const bool task = rec.Has(kTask);

    std::optional<std::pair<IcsDateTime, std::uint32_t>> recurrenceId;
    if (lines.recurrenceId != kNoIndex) {
        const std::string_view line = LineAt(all, lines.recurrenceId);
        recurrenceId = ReadTime(r, line);
        // ReadTime has already skipped the record. It gets no recurrence id, so LinkVersions
        // leaves it on its own.
        if (!recurrenceId) return;
        const std::optional<ContentLine> split = SplitContentLine(line);
        // split exists here: ReadTime succeeded, and both of its ways to a time need a split line.
        const std::optional<std::string_view> range = FindParam(split->params, "RANGE");
        recurrenceIds_.push_back({r, recurrenceId->first, recurrenceId->second, range && Is(*range, "THISANDFUTURE")});
        rec.flags |= kHasRecurrenceId;
    }

    // An override is the one instance it replaces, whatever rules it carries as well.
    if (recurrenceId) rec.flags &= static_cast<std::uint16_t>(~(kRepeats | kExcludes));

    // The start: DTSTART; a task without it is due on DUE; an override without it keeps the
    // time of the instance it replaces.
    std::optional<std::pair<IcsDateTime, std::uint32_t>> start;
    if (lines.start != kNoIndex) start = ReadTime(r, LineAt(all, lines.start));
    else if (task && lines.due != kNoIndex) start = ReadTime(r, LineAt(all, lines.due));
    else if (recurrenceId) start = recurrenceId;
    else if (!task) Skip(r, "Kein Beginn (DTSTART) angegeben");
    // A task with no DTSTART and no DUE is not skipped. It just gets no start, and Expand places
    // nothing for it.
    if (rec.Has(kSkipped) || !start) return;
    rec.start = start->first;
    rec.startZone = start->second;
    rec.flags |= kHasStart;

    // The end as a length from the start: DTEND or DURATION; DUE for a task, whose DUE date is
    // the last day it is due on.
    const std::uint32_t endLine = task ? lines.due : lines.end;
    if (endLine != kNoIndex) {
        const std::optional<std::pair<IcsDateTime, std::uint32_t>> end = ReadTime(r, LineAt(all, endLine));
        if (!end) return;
        std::int64_t length;
        // With a date on either side, whole days count. An event from date 20240101 to 20240103
        // lasts 2 days, and a task due on 20240103 lasts 3, as its DUE day is included. A
        // date-time start at 09:00 loses those 32400 seconds from the count.
        if (rec.start.isDate || end->first.isDate) {
            length = (std::int64_t{end->first.day} - rec.start.day + (task && end->first.isDate)) * kSecondsPerDay;
            if (!rec.start.isDate) length -= rec.start.second;
        } else if (rec.startZone == IcsZones::kFloating || end->second == IcsZones::kFloating) {
            length = end->first.Seconds() - rec.start.Seconds();
        } else {
            // Two zoned times are compared in UTC, so a change of UTC offset between them counts
            // as the time that really passes.
            length = d_.zones.ToUtc(end->second, end->first.Seconds()) - d_.zones.ToUtc(rec.startZone, rec.start.Seconds());
        }
        // An end before the start gives the entry no length.
        if (length >= 0) {
            rec.lengthDays = static_cast<std::int32_t>(length / kSecondsPerDay);
            rec.lengthSeconds = static_cast<std::int32_t>(length % kSecondsPerDay);
            rec.flags |= kHasEnd;
        }
    } else if (lines.duration != kNoIndex) {
        const std::string_view line = LineAt(all, lines.duration);
        const std::optional<ContentLine> split = SplitContentLine(line);
        const std::optional<IcsDuration> duration = split ? ParseIcsDuration(split->value) : std::nullopt;
        if (!duration) {
            Skip(r, "„" + std::string(split ? split->value : line) + "“ ist keine gültige Dauer (DURATION)");
            return;
        }
        if (duration->days >= 0 && duration->seconds >= 0) {
            rec.lengthDays = static_cast<std::int32_t>(duration->days + duration->seconds / kSecondsPerDay);
            rec.lengthSeconds = static_cast<std::int32_t>(duration->seconds % kSecondsPerDay);
            rec.flags |= kHasEnd;
        }
    }
    // lastSeriesDay lets the expansion pass over a record whose days all lie before the days asked
    // for. Without repeats it is the start day.
    rec.lastSeriesDay = rec.start.day;
    if (rec.Has(kRepeats) || rec.Has(kExcludes)) ReadRepeats(r);
}

// Checks the series' rules and finds the last day it can reach, including RDATE dates, so that the
// expansion can pass it over quickly. Sets kEarlyDates where an RDATE may lie before the start.
void IcsReader::ReadRepeats(std::uint32_t r) {
    IcsRecord& rec = d_.records[r];
    const std::string_view lines = d_.Lines(rec);
    const std::int64_t start = rec.start.Seconds();
    std::int64_t last = start;
    bool bad = false;
    ForEachOwnLine(lines, [&](std::string_view line, std::string_view name) {
        const bool rrule = Is(name, "RRULE"), rdate = Is(name, "RDATE"), exdate = Is(name, "EXDATE");
        if (!rrule && !rdate && !exdate) return true;
        const std::optional<ContentLine> split = SplitContentLine(line);
        const std::string_view value = split ? split->value : std::string_view{};
        if (rrule) {
            const std::optional<RecurrenceRule> rule = RecurrenceRule::Parse(value);
            // A rule that cannot be parsed, or that does not fit a date start, skips the whole
            // record and stops reading its lines.
            if (!rule || (rec.start.isDate && !rule->FitsDateStart())) {
                Skip(r, "Die Wiederholungsregel „" + std::string(value) + "“ ist ungültig");
                return !(bad = true);
            }
            RecurrenceRule::Window w;
            w.start = start;
            w.startIsDate = rec.start.isDate;
            w.until = UntilOnClock(*rule, rec.start, rec.startZone, d_.zones);
            // A rule without end gives INT64_MAX, which below becomes kLastSerial.
            last = std::max(last, rule->LastInstance(w).value_or(INT64_MAX));
            return true;
        }
        // RDATE and EXDATE: lists of dates, date-times or periods, their zone resolved now, so
        // that expanding them later only looks it up. A value that is none is passed over with
        // a message: the others still say which days the entry has.
        const auto passOver = [&](std::string_view what) {
            Note(r, "„" + std::string(what) + "“ ist kein gültiges Datum (" + std::string(name) +
                        ") und wird übergangen");
        };
        if (!split) {
            passOver(line);
            return true;
        }
        // Called only so that the zone is resolved and registered now. The result is not needed
        // here.
        ZoneOf(rec.file, split->params);
        ForEachIcsListItem(value, [&](std::string_view item) {
            std::optional<IcsDateTime> t = ParseIcsDateTime(item);
            if (!t && rdate)
                if (const std::optional<IcsPeriod> period = ParseIcsPeriod(item)) t = period->start;
            if (!t) {
                passOver(item);
            } else if (rdate) {
                // The two-day margin covers any UTC offset, as the zone of the value is not
                // applied here.
                last = std::max(last, t->Seconds() + 2 * kSecondsPerDay);  // in whatever zone: a day either way
                if (t->Seconds() - 2 * kSecondsPerDay < start) rec.flags |= kEarlyDates;
            }
        });
        return true;
    });
    if (bad) return;
    // Clamped so that an endless series, INT64_MAX, or one past the last day ends on kLastSerial.
    rec.lastSeriesDay = last >= (std::int64_t{kLastSerial} - kSerialEpoch) * kSecondsPerDay ? kLastSerial : DayOfSeconds(last);
}

// Compares (SEQUENCE, change time) in that order. SEQUENCE 2 beats 1 whatever the dates. At equal
// SEQUENCE, the later LAST-MODIFIED, or else DTSTAMP, wins. Equal versions are not newer, and a
// SEQUENCE that cannot be read counts as 0.
bool IcsReader::Newer(std::uint32_t a, std::uint32_t b) const {
    const std::string_view all = d_.text.view();
    // SEQUENCE (none: 0), then when it was last changed (none: before any time).
    const auto version = [&](std::uint32_t r) {
        const DateLines& lines = dateLines_[r];
        const auto value = [&](std::uint32_t at) {
            const std::string_view line = LineAt(all, at);
            return ValueOf(line, ContentLineName(line));
        };
        std::int64_t sequence = 0;
        if (lines.sequence != kNoIndex) {
            const std::string_view v = value(lines.sequence);
            std::from_chars(v.data(), v.data() + v.size(), sequence);
        }
        std::int64_t changed = INT64_MIN;
        const std::uint32_t changedLine = lines.lastModified != kNoIndex ? lines.lastModified : lines.stamp;
        if (changedLine != kNoIndex)
            if (const std::optional<IcsDateTime> t = ParseIcsDateTime(value(changedLine))) changed = t->Seconds();
        return std::pair{sequence, changed};
    };
    return version(a) > version(b);
}

// Sorts the versions of each UID. Of the components without RECURRENCE-ID, the newest is the
// series and the rest are superseded. Of several overrides of one instance, the newest stays.
// Overrides of a series become IcsOverride entries, sorted for OverridesOf and Expand.
void IcsReader::LinkVersions() {
    // The components of each UID in each calendar (a file opened alone, a folder's calendar), in
    // record order: chained through NextVersion, found in one pass. An open-addressed table of
    // first records: a few bytes a record, where the file's text takes hundreds.
    const auto sameKey = [&](const IcsRecord& a, const IcsRecord& b) {
        return a.Has(kTask) == b.Has(kTask) && d_.files[a.file].folderCalendar == d_.files[b.file].folderCalendar &&
               d_.View(a.uid) == d_.View(b.uid);
    };
    // A power of two at least twice the record count keeps the table at most half full, so every
    // probe reaches an empty slot.
    std::size_t capacity = 16;
    while (capacity < d_.records.size() * 2) capacity *= 2;
    std::vector<std::uint32_t> firstOf(capacity, kNoIndex);
    std::vector<std::uint32_t> nextVersion(d_.records.size(), kNoIndex);
    std::vector<std::uint32_t> lastOf(d_.records.size(), kNoIndex);  // of a chain, at its first record
    std::vector<std::uint32_t> firsts;  // of the chains of more than one component
    for (std::uint32_t r = 0; r < d_.records.size(); ++r) {
        const IcsRecord& rec = d_.records[r];
        if (rec.uid.empty()) continue;
        const std::size_t hash = std::hash<std::string_view>{}(d_.View(rec.uid)) ^
                                 (std::size_t{d_.files[rec.file].folderCalendar} * 0x9E3779B97F4A7C15u) ^ rec.Has(kTask);
        std::size_t slot = hash & (capacity - 1);
        while (firstOf[slot] != kNoIndex && !sameKey(d_.records[firstOf[slot]], rec)) slot = (slot + 1) & (capacity - 1);
        const std::uint32_t first = firstOf[slot];
        if (first == kNoIndex) {
            // A new chain: r is both its first and its last record.
            firstOf[slot] = lastOf[r] = r;
            continue;
        }
        // The second component of a chain puts its first record in firsts, so only chains of two
        // or more are walked below, in order of their first record.
        if (lastOf[first] == first) firsts.push_back(first);
        // Links the chain's last record to r and makes r the last.
        nextVersion[std::exchange(lastOf[first], r)] = r;
    }
    firstOf = {};
    lastOf = {};
    std::vector<std::uint32_t> idOf;  // into recurrenceIds_
    if (!recurrenceIds_.empty()) idOf.assign(d_.records.size(), kNoIndex);
    // Only records whose RECURRENCE-ID could be read have an entry, so idOf is read only for
    // those.
    for (std::uint32_t i = 0; i < recurrenceIds_.size(); ++i) idOf[recurrenceIds_[i].record] = i;

    bool superseded = false;
    std::vector<std::pair<std::int64_t, std::uint32_t>> instances;  // of the overrides of one UID
    // A chain of one component is one version, with no series to join.
    for (const std::uint32_t first : firsts) {
        std::uint32_t master = kNoIndex;
        instances.clear();
        for (std::uint32_t r = first; r != kNoIndex; r = nextVersion[r]) {
            IcsRecord& rec = d_.records[r];
            // A RECURRENCE-ID line decides, even an unreadable one, so such a component never
            // becomes the series.
            if (dateLines_[r].recurrenceId == kNoIndex) {
                // A component without RECURRENCE-ID (readable or not): one of the series' versions.
                std::uint32_t older = r;
                // r becomes master only if strictly newer, and the one that loses is superseded.
                // At equal versions, the earlier record stays master.
                if (master == kNoIndex || Newer(r, master)) std::swap(master, older);
                if (older != kNoIndex) {
                    d_.records[older].flags |= kSuperseded;
                    superseded = true;
                }
                continue;
            }
            // An override that cannot be read stands on its own, and its series keeps the
            // instance it would have taken over.
            if (!rec.Has(kHasRecurrenceId) || rec.Has(kSkipped)) continue;
            instances.emplace_back(0, r);
        }
        if (instances.empty()) continue;
        const IcsRecord* series = master == kNoIndex ? nullptr : &d_.records[master];
        // The instance each replaces, on the series' clock (without series: as UTC, or as written).
        for (auto& [instance, r] : instances) {
            const RecurrenceId& id = recurrenceIds_[idOf[r]];
            // The instance is compared on the series' clock. For example, RECURRENCE-ID 09:00
            // Europe/Berlin in January against a series in UTC becomes 08:00. A floating id, or
            // one in a series without zone, stays as written.
            instance = id.value.Seconds();
            if (id.zone >= IcsZones::kUtc && (!series || series->startZone >= IcsZones::kUtc))
                instance = d_.zones.ToUtc(id.zone, instance);
            if (series && series->startZone >= IcsZones::kUtc && id.zone != IcsZones::kFloating)
                instance = d_.zones.ToClock(series->startZone, instance);
        }
        // Stable, so that of equal instances the earlier record comes first, and an equal version
        // keeps it.
        std::stable_sort(instances.begin(), instances.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // Of two overrides of one instance, the newer.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < instances.size(); ++i) {
            if (kept > 0 && instances[kept - 1].first == instances[i].first) {
                std::uint32_t& best = instances[kept - 1].second;
                std::uint32_t other = instances[i].second;
                if (Newer(other, best)) std::swap(best, other);
                d_.records[other].flags |= kSuperseded;
                superseded = true;
                continue;
            }
            instances[kept++] = instances[i];
        }
        instances.resize(kept);
        // Without a series, the overrides stay plain records placed on their own, once duplicates
        // are superseded.
        if (!series) continue;
        for (const auto& [instance, r] : instances) {
            IcsRecord& rec = d_.records[r];
            IcsOverride o;
            o.record = r;
            o.master = master;
            o.instanceIsDate = recurrenceIds_[idOf[r]].value.isDate;
            o.instance = instance;
            rec.flags |= kOverride;
            if (recurrenceIds_[idOf[r]].thisAndFuture) rec.flags |= kThisAndFuture;
            d_.overrides.push_back(o);
        }
    }
    // A superseded version is shown nowhere, nor is what cannot be read in it.
    if (superseded)
        std::erase_if(d_.skipped, [&](const SkippedComponent& s) { return d_.records[s.record].Has(kSuperseded); });
    // By master, then instance: OverridesOf and Expand's binary searches need this order.
    std::sort(d_.overrides.begin(), d_.overrides.end(), [](const IcsOverride& a, const IcsOverride& b) {
        return a.master != b.master ? a.master < b.master : a.instance < b.instance;
    });
    // For each override, the index of the last THISANDFUTURE override of the same series at or
    // before it. For overrides 4, 5 and 6 of one series, with 5 THISANDFUTURE, they get none, 5
    // and 5.
    std::uint32_t lastWhole = kNoIndex;
    for (std::uint32_t i = 0; i < d_.overrides.size(); ++i) {
        IcsOverride& o = d_.overrides[i];
        d_.records[o.record].override = i;
        if (i > 0 && d_.overrides[i - 1].master != o.master) lastWhole = kNoIndex;
        if (d_.records[o.record].Has(kThisAndFuture)) lastWhole = i;
        o.thisAndFutureAtOrBefore = lastWhole;
    }
    recurrenceIds_ = {};
}

// One pass, as Scan appended each file's records together and in file order. A folder calendar
// wins. Otherwise a file's X-WR-CALNAME gives it a set of its own, unless the file has
// X-DATOLINO-KALENDER lines. Then each record with such a line gets the set its list names, and
// one without stays on set 0.
void IcsReader::AssignCalendars() {
    std::size_t r = 0;
    for (std::uint32_t f = 0; f < d_.files.size(); ++f) {
        const IcsFileInfo& file = d_.files[f];
        std::uint32_t fileSet = file.folderCalendar;
        if (fileSet == 0 && !file.hasDatolinoCalendars && !file.calendarName.empty()) {
            const std::uint32_t name = NameId(UnescapeIcsText(d_.View(file.calendarName)));
            fileSet = static_cast<std::uint32_t>(d_.calendarSets.size());
            // Each such file gets a new set, even where another file has the same name.
            d_.calendarSets.push_back({name});
        }
        for (; r < d_.records.size() && d_.records[r].file == f; ++r) {
            IcsRecord& rec = d_.records[r];
            rec.calendarSet = fileSet;
            if (file.folderCalendar != 0 || calendarLines_[r].empty()) continue;
            const std::string_view raw = d_.View(calendarLines_[r]);
            // Sets are shared by the same raw text, so "A,B" and "B,A" make two sets. Within a
            // set, empty and repeated names are left out.
            const auto [it, added] = calendarSetOf_.emplace(raw, static_cast<std::uint32_t>(d_.calendarSets.size()));
            if (added) {
                std::vector<std::uint32_t> set;
                ForEachIcsListItem(raw, [&](std::string_view item) {
                    const std::string name = UnescapeIcsText(item);
                    if (name.empty()) return;
                    const std::uint32_t id = NameId(name);
                    if (std::find(set.begin(), set.end(), id) == set.end()) set.push_back(id);
                });
                d_.calendarSets.push_back(std::move(set));
            }
            rec.calendarSet = it->second;
        }
    }
}

}  // namespace datolino
