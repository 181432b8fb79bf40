/*
 * Reads iCalendar text into a Data held behind one pointer and answers questions about its
 * records. FromText and FromUtf8 first require the text to begin with BEGIN:VCALENDAR, then hand
 * it to an IcsReader and call Finish before wrapping the Data. The accessors afterwards only read
 * records, their offsets into the text, the overrides and the zones. Times leave through WhenOf,
 * which gives the day and minute the views show.
 */
#include "core/icalendar/read/IcsCalendar.h"

#include <algorithm>

#include "core/icalendar/read/ContentLine.h"
#include "core/icalendar/read/IcsCalendarData.h"
#include "core/icalendar/read/IcsText.h"
#include "core/icalendar/read/RecurrenceRule.h"
#include "core/text/Encoding.h"
#include "core/text/Error.h"

namespace datolino {
namespace {

// All-day and floating times keep the day and minute as written. A zoned time goes to UTC through
// its zone and then to the local clock, so its day can change. Minutes come from whole seconds:
// 09:45:30 gives 585.
IcsWhen WhenOf(const IcsZones& zones, std::int64_t clock, bool isDate, std::uint32_t zone) {
    if (isDate) return {DayOfSeconds(clock), std::nullopt};
    if (zone == IcsZones::kFloating) return {DayOfSeconds(clock), SecondOfDay(clock) / 60};
    const LocalTime local = ToLocalTime(zones.ToUtc(zone, clock));
    return {local.day, local.minute};
}

}  // namespace

std::string SkippedComponentLine(const SkippedComponent& skipped) {
    return (skipped.file.empty() ? std::string() : skipped.file + ": ") + "Datensatz " + std::to_string(skipped.record) +
           ": " + skipped.reason;
}

bool IsIcsFileName(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    // The size check needs a character before the suffix, so a file named just ".ics" is refused,
    // while "Termine.ICS" is taken.
    return name.size() > 4 && EqualsNoCase(std::string_view(name).substr(name.size() - 4), ".ics");
}

bool IsICalendarBytes(std::string_view bytes) { return IsICalendarText(bytes); }

IcsCalendar::IcsCalendar(std::unique_ptr<Data> data) : d_(std::move(data)) {}
IcsCalendar::IcsCalendar(IcsCalendar&&) noexcept = default;
IcsCalendar& IcsCalendar::operator=(IcsCalendar&&) noexcept = default;
IcsCalendar::~IcsCalendar() = default;

IcsCalendar IcsCalendar::FromText(std::string text, std::string fileName) {
    TextBuffer utf8 = DecodeToUtf8(TextBuffer(std::move(text)), fileName, IsICalendarBytes);
    // The check runs on the decoded text, so a UTF-16 file is judged by its characters, not its
    // raw bytes.
    if (!IsICalendarText(utf8.view()))
        throw DatolinoError("Die Datei „" + fileName + "“ ist keine iCalendar-Datei: Sie beginnt nicht mit BEGIN:VCALENDAR.");
    auto data = std::make_unique<Data>();
    IcsReader reader(*data);
    // Finish must follow the file: it reads the records, dates and overrides. The reader only
    // refers to data, which then moves into the calendar.
    reader.TakeFile(std::move(fileName), std::move(utf8));
    reader.Finish();
    return IcsCalendar(std::move(data));
}

IcsCalendar IcsCalendar::FromUtf8(TextBuffer text, const std::filesystem::path& file) {
    if (!IsICalendarText(text.view()))
        throw DatolinoError("Die Datei „" + file.string() + "“ ist keine iCalendar-Datei: Sie beginnt nicht mit BEGIN:VCALENDAR.");
    auto data = std::make_unique<Data>();
    IcsReader reader(*data);
    reader.TakeFile(file, std::move(text));
    reader.Finish();
    return IcsCalendar(std::move(data));
}

std::size_t IcsCalendar::RecordCount() const { return d_->records.size(); }

bool IcsCalendar::IsTask(std::size_t r) const { return d_->records[r].Has(kTask); }
bool IcsCalendar::IsDone(std::size_t r) const { return d_->records[r].Has(kDone); }
std::string IcsCalendar::Subject(std::size_t r) const { return UnescapeIcsText(d_->View(d_->records[r].summary)); }
std::string IcsCalendar::Note(std::size_t r) const { return UnescapeIcsText(d_->View(d_->records[r].description)); }
std::string IcsCalendar::Place(std::size_t r) const { return UnescapeIcsText(d_->View(d_->records[r].location)); }

std::string IcsCalendar::Category(std::size_t r) const {
    const std::uint32_t id = d_->records[r].category;
    // kNoIndex marks a record without CATEGORIES and yields an empty name instead of an index into
    // categoryNames.
    return id == kNoIndex ? std::string() : d_->categoryNames[id];
}

std::vector<std::string> IcsCalendar::Calendars(std::size_t r) const { return CalendarSetNames(CalendarSetOf(r)); }

std::uint32_t IcsCalendar::CalendarSetOf(std::size_t r) const { return d_->records[r].calendarSet; }

std::size_t IcsCalendar::CalendarSetCount() const { return d_->calendarSets.size(); }

std::vector<std::string> IcsCalendar::CalendarSetNames(std::uint32_t set) const {
    std::vector<std::string> names;
    for (const std::uint32_t id : d_->calendarSets[set]) names.push_back(d_->calendarNames[id]);
    return names;
}

const std::filesystem::path& IcsCalendar::FileOf(std::size_t r) const { return d_->files[d_->records[r].file].path; }

std::optional<IcsWhen> IcsCalendar::Start(std::size_t r) const {
    const IcsRecord& rec = d_->records[r];
    // A skipped record reports no start, even when its DTSTART was read.
    if (!rec.Has(kHasStart) || rec.Has(kSkipped)) return std::nullopt;
    return WhenOf(d_->zones, rec.start.Seconds(), rec.start.isDate, rec.startZone);
}

bool IcsCalendar::IsPartOfSeries(std::size_t r) const {
    return d_->records[r].Has(kOverride) || d_->records[r].Has(kSuperseded);
}

bool IcsCalendar::IsSuperseded(std::size_t r) const { return d_->records[r].Has(kSuperseded); }

std::optional<IcsWhen> IcsCalendar::FirstStart(std::size_t r) const {
    const IcsRecord& rec = d_->records[r];
    std::optional<IcsWhen> first = Start(r);
    if (!first || rec.Has(kOverride)) return first;
    // An all-day time counts as minute -1, so on the same day it comes before any timed start.
    const auto earlier = [](const IcsWhen& a, const IcsWhen& b) {
        return a.day != b.day ? a.day < b.day : a.minute.value_or(-1) < b.minute.value_or(-1);
    };
    const auto [begin, end] = d_->OverridesOf(static_cast<std::uint32_t>(r));
    std::optional<IcsWhen> moved;
    bool startTaken = false;
    // Each override of the series is checked. One replacing the instance at DTSTART removes the
    // series' own start, even if that override is cancelled. The earliest start among the
    // overrides that are not cancelled is kept.
    for (const IcsOverride* o = begin; o != end; ++o) {
        startTaken = startTaken || o->instance == rec.start.Seconds();
        if (d_->records[o->record].Has(kCancelled)) continue;
        const std::optional<IcsWhen> at = Start(o->record);
        if (at && (!moved || earlier(*at, *moved))) moved = at;
    }
    if (startTaken) first.reset();
    // For example, DTSTART on day 10 with an override moving that instance to day 12 gives day 12.
    // An override moving a later instance to day 8 gives day 8.
    if (moved && (!first || earlier(*moved, *first))) first = moved;
    return first;
}

std::optional<IcsWhen> IcsCalendar::End(std::size_t r) const {
    const IcsRecord& rec = d_->records[r];
    if (!rec.Has(kHasStart) || !rec.Has(kHasEnd) || rec.Has(kSkipped)) return std::nullopt;
    const std::int64_t start = rec.start.Seconds();
    // An all-day end is inclusive: a length of 3 days from day 100 ends on day 102, and a length
    // of 0 still ends on the start day.
    if (rec.start.isDate) return IcsWhen{rec.start.day + std::max(rec.lengthDays, 1) - 1, std::nullopt};
    // Whole days are added on the start's own clock before the zone is applied, so a day of length
    // keeps the wall-clock time across an offset change. The seconds are added afterwards in UTC.
    const std::int64_t byDays = start + std::int64_t{rec.lengthDays} * kSecondsPerDay;
    if (rec.startZone == IcsZones::kFloating) return WhenOf(d_->zones, byDays + rec.lengthSeconds, false, rec.startZone);
    const LocalTime local = ToLocalTime(d_->zones.ToUtc(rec.startZone, byDays) + rec.lengthSeconds);
    return IcsWhen{local.day, local.minute};
}

IcsRepeat IcsCalendar::Repeat(std::size_t r) const {
    IcsRepeat repeat;
    const IcsRecord& rec = d_->records[r];
    if (!rec.Has(kRepeats) || rec.Has(kSkipped) || !rec.Has(kHasStart)) return repeat;  // EXDATE alone repeats nothing
    bool found = false;
    // The first RRULE that parses decides; one that does not parse is passed over and the next is
    // tried.
    ForEachOwnLine(d_->Lines(rec), [&](std::string_view line, std::string_view name) {
        if (!EqualsNoCase(name, "RRULE")) return true;
        const std::optional<ContentLine> split = SplitContentLine(line);
        const std::optional<RecurrenceRule> rule = split ? RecurrenceRule::Parse(split->value) : std::nullopt;
        if (!rule) return true;
        found = true;
        repeat.kind = rule->Kind();
        repeat.interval = rule->Interval();
        // UNTIL is first brought onto the start's clock and zone, then shown as a local day.
        if (const std::optional<std::int64_t> until = UntilOnClock(*rule, rec.start, rec.startZone, d_->zones))
            repeat.until = WhenOf(d_->zones, *until, rec.start.isDate, rec.startZone).day;
        return false;
    });
    // When kRepeats is set but no RRULE parsed, the dates come from RDATE or from a rule that was
    // refused; both are shown as Other.
    if (found) return repeat;
    // Dates listed one by one (RDATE).
    if (rec.Has(kRepeats)) repeat.kind = IcsRepeat::Kind::Other;
    return repeat;
}

std::vector<std::pair<std::string, std::string>> IcsCalendar::Properties(std::size_t r) const {
    std::vector<std::pair<std::string, std::string>> out;
    const std::string_view lines = d_->Lines(d_->records[r]);
    // Unlike ForEachOwnLine, this keeps the lines of nested components, their BEGIN and END lines
    // included. Empty lines, such as one after the final LF, are dropped.
    for (std::size_t p = 0; p < lines.size();) {
        const std::size_t nl = std::min(lines.find('\n', p), lines.size());
        const std::string_view line = lines.substr(p, nl - p);
        p = nl + 1;
        if (line.empty()) continue;
        // A line that SplitContentLine refuses, for example one without ':' or with an open quote,
        // is kept whole with an empty value.
        if (const std::optional<ContentLine> split = SplitContentLine(line))
            out.emplace_back(std::string(split->nameAndParams), std::string(split->value));
        else
            out.emplace_back(std::string(line), std::string());  // a line without value, as it stands
    }
    return out;
}

std::vector<std::string> IcsCalendar::CategoryNames() const { return d_->categoryNames; }
std::vector<std::string> IcsCalendar::CalendarNames() const { return d_->calendarNames; }
const std::vector<SkippedComponent>& IcsCalendar::Skipped() const { return d_->skipped; }

}  // namespace datolino
