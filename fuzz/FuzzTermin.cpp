// One record line: ParseAppointment into a fresh and into a used Appointment, checked against a plain
// field-by-field reading; the one-pass readers of the year list and the views checked against
// GetField; the day details built from the line.
#include <string>
#include <string_view>
#include <variant>

#include "FuzzSupport.h"
#include "core/text/Fields.h"
#include "core/text/LineList.h"
#include "core/text/StrictInt.h"
#include "core/records/Appointment.h"
#include "core/holidays/Holidays.h"
#include "core/lists/ViewFilter.h"
#include "core/daytexts/DayDetails.h"
#include "core/records/RecordText.h"
#include "core/yearlist/RepeatRules.h"

using namespace datolino;

namespace {

// ParseAppointment as the rules read: fields 1..52 in order, the first bad integer ends it silently.
void PlainParse(std::string_view line, Appointment& t) {
    for (int n = 1; n <= 52; ++n) {
        const AppointmentMember* m = nullptr;
        for (const AppointmentMember& candidate : AppointmentMembers())
            if (FieldNumber(candidate.field) == n) m = &candidate;
        FUZZ_CHECK(m != nullptr);
        const std::string_view text = GetField(kRecordSep, line, n);
        if (const auto* s = std::get_if<std::string Appointment::*>(&m->member)) {
            t.*(*s) = std::string(text);
            continue;
        }
        const auto i = std::get<std::int32_t Appointment::*>(m->member);
        if (n == 27 && text.empty()) {
            t.*i = 1;
            continue;
        }
        const auto value = StrToIntStrict(text);
        if (!value) return;
        t.*i = *value;
    }
}

bool Same(const Appointment& a, const Appointment& b) {
    for (const AppointmentMember& m : AppointmentMembers())
        if (MemberText(a, m) != MemberText(b, m)) return false;
    return true;
}

Appointment Used() {
    Appointment t;
    std::string line;
    for (int n = 1; n <= 52; ++n) line += (n > 1 ? "\x01" : "") + std::to_string(n);
    ParseAppointment(line, t);
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line = fuzz::AsText(data, size);

    Appointment fresh, plainFresh;
    ParseAppointment(line, fresh);
    PlainParse(line, plainFresh);
    FUZZ_CHECK(Same(fresh, plainFresh));

    static const Appointment kUsed = Used();
    Appointment used = kUsed, plainUsed = kUsed;
    ParseAppointment(line, used);
    PlainParse(line, plainUsed);
    FUZZ_CHECK(Same(used, plainUsed));

    // The year list's shortcut to Datum, Intervall and EndetAm of a fresh parse.
    // Scanned in two steps, as the year list does: the fields every record needs, then the rest.
    RecordFields fields;
    fields.Scan(line, RecordField::Wiederholung);
    for (int n = 1; n <= FieldNumber(RecordField::Wiederholung); ++n)
        FUZZ_CHECK(fields[static_cast<RecordField>(n)] == GetField(kRecordSep, line, n));
    fields.ScanTo(RecordField::Feld52);
    for (int n = 1; n <= kRecordFieldCount; ++n) FUZZ_CHECK(fields[static_cast<RecordField>(n)] == GetField(kRecordSep, line, n));
    const RepeatMembers repeat = ReadRepeatMembers(fields);
    FUZZ_CHECK(repeat.Datum == fresh.Datum);
    FUZZ_CHECK(repeat.Intervall == fresh.Intervall);
    FUZZ_CHECK(repeat.EndetAm == fresh.EndetAm);
    // A date the parser takes is a day of the texts' range that reads back to itself.
    if (const auto datum = TryParseDate(fresh.Datum))
        FUZZ_CHECK(*datum >= kFirstDay && *datum <= kLastDay && TryParseDate(FormatDdMmYyyy(*datum)) == datum);

    const ViewFields view = ReadViewFields(line);
    const auto plain = [&](RecordField f) { return GetField(kRecordSep, line, FieldNumber(f)); };
    FUZZ_CHECK(view.art == plain(RecordField::Art));
    FUZZ_CHECK(view.datum == plain(RecordField::Datum));
    FUZZ_CHECK(view.betreff == plain(RecordField::Betreff));
    FUZZ_CHECK(view.kategorie == plain(RecordField::Kategorie));
    FUZZ_CHECK(view.erledigt == plain(RecordField::Erledigt));
    FUZZ_CHECK(view.kalender == plain(RecordField::Kalender));

    // The day details of the record (a line list holds no CR or LF, so neither does the record).
    if (line.find_first_of("\r\n") == std::string_view::npos) {
        static const OpenedCalendar nothing;
        (void)EntryText(line);
        (void)RecordDetailsLines(line);
        (void)DetailsLines(nothing, std::nullopt, TryParseDate(fresh.Datum));
    }
    return 0;
}
