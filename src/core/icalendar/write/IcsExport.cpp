#include "core/icalendar/write/IcsExport.h"

#include <optional>
#include <string>

#include "core/dates/Date.h"
#include "core/icalendar/write/IcsRecurrence.h"
#include "core/icalendar/write/IcsWriter.h"
#include "core/records/RecordFields.h"
#include "core/text/Fields.h"
#include "core/text/StrictInt.h"
#include "core/yearlist/RepeatRules.h"
#include "core/yearlist/YearList.h"

namespace datolino {
namespace {

constexpr std::string_view kAppointmentWithoutDate = "Termin ohne Datum; ein iCalendar-Termin braucht einen Beginn";

// One record as the export writes it.
struct Entry {
    bool dated = true;  // false: a task without a date, a VTODO without DTSTART or DUE
    bool task = false;
    bool done = false;
    Day date;               // the first day the year list lists
    std::optional<int> from;      // start, minutes after midnight; nothing = all day
    Day endDate;            // last day of the first occurrence
    std::optional<int> endMinute; // timed only: the end on EndDate, when it lies after the start
    std::string_view subject, note, category, location, calendars;
};

// Kind and texts of a record whose fields are read up to Kalender at least.
Entry TextOf(RecordFields& field) {
    using F = RecordField;
    Entry e;
    e.task = IsTaskKind(field[F::Art]);
    e.done = IsDoneFlag(field[F::Erledigt]);
    e.subject = field[F::Betreff];
    e.note = field[F::Notiz];
    e.category = field[F::Kategorie];
    e.location = field[F::Ort];
    e.calendars = field[F::Kalender];
    return e;
}

// Texts, date, span and times of a record whose fields are read up to EndDatum, on Date.
Entry TimedEntry(RecordFields& field, Day date) {
    using F = RecordField;
    Entry e = TextOf(field);
    e.date = date;
    // The end date is only shown as stored, never checked; one that is no date or lies before
    // the start gives the entry no span of days.
    const std::optional<Day> endDate = TryParseDate(field[F::EndDatum]);
    e.endDate = endDate && *endDate >= e.date ? *endDate : e.date;
    if (field[F::Ganztags] == "0") {
        // A time text that is no time of day cannot be placed in a day; such an entry goes out
        // as all-day, still on exactly its days. An end that is no time, or not after the start,
        // is left out: the entry then has no length.
        e.from = ParseClock(field[F::ZeitVon]);
        if (e.from) {
            const std::optional<int> to = ParseClock(field[F::ZeitBis]);
            if (to && (e.endDate > e.date || *to > *e.from)) e.endMinute = to;
        }
    }
    return e;
}

std::string DateTimeText(Day day, int minutes) {
    std::string text = FormatYyyymmdd(day);
    text += 'T';
    for (const int part : {minutes / 60, minutes % 60, 0}) {
        text += static_cast<char>('0' + part / 10);
        text += static_cast<char>('0' + part % 10);
    }
    return text;
}

std::string StampText(std::chrono::sys_seconds stamp) {
    const auto day = std::chrono::floor<std::chrono::days>(stamp);
    const std::chrono::hh_mm_ss<std::chrono::seconds> time(stamp - day);
    std::string text = FormatYyyymmdd(Day(day));
    text += 'T';
    for (const long part : {time.hours().count(), time.minutes().count(), time.seconds().count()}) {
        text += static_cast<char>('0' + part / 10);
        text += static_cast<char>('0' + part % 10);
    }
    text += 'Z';
    return text;
}

std::string HexText(std::uint64_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
    return text;
}

class Exporter {
public:
    Exporter(std::ostream& out, std::string_view fileText, std::chrono::sys_seconds stamp)
        : w_(out), fileHash_(HexText(Fnv1a64(fileText))), stamp_(StampText(stamp)) {}

    void Begin() {
        w_.Line("BEGIN:VCALENDAR");
        w_.Line("VERSION:2.0");
        w_.Line("PRODID:-//Datolino//Datolino//DE");
        w_.Line("CALSCALE:GREGORIAN");
    }
    void End() { w_.Line("END:VCALENDAR"); }

    void Write(std::size_t record, const Entry& e, const IcsRecurrence* plan) {
        const std::string uid = fileHash_ + "-" + std::to_string(record) + "@datolino";
        if (!plan) {
            Component(uid, e, e.date, nullptr, std::nullopt);
            return;
        }
        Component(uid, e, plan->start, plan, std::nullopt);
        for (const IcsRecurrence::Moved& m : plan->moved) Component(uid, e, m.day, nullptr, m.instance);
    }

private:
    // The form of a day in DTSTART, RECURRENCE-ID, RDATE: a date for all-day entries, else the
    // day at the entry's start time, floating (local time wherever the calendar is).
    std::string When(const Entry& e, Day day) const {
        return e.from ? DateTimeText(day, *e.from) : FormatYyyymmdd(day);
    }
    std::string_view DateParam(const Entry& e) const { return e.from ? "" : ";VALUE=DATE"; }

    void Component(const std::string& uid, const Entry& e, Day day, const IcsRecurrence* plan,
                   std::optional<Day> recurrenceId) {
        const std::string_view kind = e.task ? "VTODO" : "VEVENT";
        const std::string dateParam(DateParam(e));
        w_.Line("BEGIN", kind);
        w_.Line("UID", uid);
        w_.Line("DTSTAMP", stamp_);
        if (recurrenceId) w_.Line("RECURRENCE-ID" + dateParam, When(e, *recurrenceId));
        if (e.dated) WriteTimes(e, day);
        if (plan && !plan->rule.empty()) {
            std::string rule = plan->rule;
            // UNTIL takes the form of DTSTART; for a timed entry the whole last day counts.
            if (plan->until) rule += ";UNTIL=" + FormatYyyymmdd(*plan->until) + (e.from ? "T235959" : "");
            w_.Line("RRULE", rule);
        }
        if (plan && plan->excludesStart) w_.Line("EXDATE" + dateParam, When(e, day));
        if (plan && !plan->rdates.empty()) {
            std::string list;
            for (const Day d : plan->rdates) {
                if (!list.empty()) list += ',';
                list += When(e, d);
            }
            w_.Line("RDATE" + dateParam, list);
        }
        w_.Text("SUMMARY", e.subject);
        std::string note(e.note);
        for (char& c : note)
            if (c == kSubSep) c = '\n';
        w_.Text("DESCRIPTION", note);
        w_.Text("LOCATION", e.location);
        w_.Text("CATEGORIES", e.category);
        if (e.task) w_.Line("STATUS", e.done ? "COMPLETED" : "NEEDS-ACTION");
        if (!e.calendars.empty()) {
            // A list of TEXT values like CATEGORIES: each name escaped, the names joined by ",".
            std::string names;
            SplitFields(',', e.calendars, CountFields(',', e.calendars), [&](std::string_view name) {
                if (!names.empty()) names += ',';
                names += EscapeIcsText(name);
            });
            w_.Line("X-DATOLINO-KALENDER", names);
        }
        w_.Line("END", kind);
    }

    // DTSTART and the end of the occurrence on Day: DTEND for appointments, DUE for tasks, each
    // moved as far as the start has moved from the entry's date.
    // An end after 31.12.9999, which iCalendar cannot write, is left out.
    void WriteTimes(const Entry& e, Day day) {
        const std::int64_t endDay = std::int64_t{e.endDate.Serial()} + (day - e.date);
        if (!e.from) {
            w_.Line("DTSTART;VALUE=DATE", FormatYyyymmdd(day));
            // An appointment ends before the day after its last day; a task is due on its last day.
            if (e.task && endDay <= kLastDay.Serial())
                w_.Line("DUE;VALUE=DATE", FormatYyyymmdd(Day::FromSerial(static_cast<std::int32_t>(endDay))));
            if (!e.task && endDay < kLastDay.Serial())
                w_.Line("DTEND;VALUE=DATE", FormatYyyymmdd(Day::FromSerial(static_cast<std::int32_t>(endDay + 1))));
            return;
        }
        w_.Line("DTSTART", DateTimeText(day, *e.from));
        if (e.endMinute && endDay <= kLastDay.Serial())
            w_.Line(e.task ? "DUE" : "DTEND", DateTimeText(Day::FromSerial(static_cast<std::int32_t>(endDay)), *e.endMinute));
        else if (e.task)
            w_.Line("DUE", DateTimeText(day, *e.from));
    }

    IcsWriter w_;
    std::string fileHash_;
    std::string stamp_;
};

}  // namespace

std::uint64_t Fnv1a64(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

IcsExportResult ExportIcs(std::ostream& out, const LineList& dates, const CalendarState& calendars,
                          std::chrono::sys_seconds stamp) {
    IcsExportResult result;
    Exporter exporter(out, dates.Text(), stamp);
    exporter.Begin();
    // Exactly the records the year list lists in some year, reported as it reports them.
    RecordSelector selector(calendars);
    for (std::size_t i = 0; i < dates.size(); ++i) {
        const ListedRecord listed = selector.Select(dates[i]);
        if (listed.kind == ListedRecord::Kind::NotListed) {
            using F = RecordField;
            RecordFields& field = selector.Fields();
            field.ScanTo(F::EndDatum);
            if (!calendars.CanShowCalendar(field[F::Kalender])) continue;
            if (field[F::Datum].empty()) {
                // A task without a date is on no day but in the task list, which other programs
                // show too; an appointment needs a start in iCalendar.
                if (!IsTaskKind(field[F::Art])) {
                    result.skipped.push_back({i, "", std::string(kAppointmentWithoutDate)});
                    continue;
                }
                Entry e = TextOf(field);
                e.dated = false;
                exporter.Write(i, e, nullptr);
                ++result.exported;
                continue;
            }
            // Shown, with a valid date, and still on no day: a repetition that ends before its
            // first day, or a kind of repetition the year list does not know. The task list and
            // the search have it all the same.
            const std::optional<Day> date = TryParseDate(field[F::Datum]);
            if (!date) continue;  // the selector reports every date it cannot read
            const int kind = StrictIntQuick(field[F::Wiederholung]).value_or(kRepeatNone);
            const RepeatMembers members = ReadRepeatMembers(field);
            const IcsRecurrence plan = PlanNoDay(kind, *date, EffectiveInterval(members.Intervall),
                                                 TryParseDate(members.EndetAm));
            exporter.Write(i, TimedEntry(field, *date), &plan);
            ++result.exported;
            continue;
        }
        if (listed.kind == ListedRecord::Kind::BadDate) {
            result.skipped.push_back({i, std::string(listed.badDate)});
            continue;
        }

        RecordFields& field = selector.Fields();
        field.ScanTo(RecordField::EndDatum);
        const Entry e = TimedEntry(field, listed.date);
        std::optional<IcsRecurrence> plan;
        if (listed.kind == ListedRecord::Kind::Repeating) {
            const RepeatRule& rule = listed.rule;
            plan = PlanRecurrence(rule.kind, rule.start, rule.interval, rule.end);
        }
        exporter.Write(i, e, plan && plan->Repeats() ? &*plan : nullptr);
        ++result.exported;
    }
    exporter.End();
    return result;
}

}  // namespace datolino
