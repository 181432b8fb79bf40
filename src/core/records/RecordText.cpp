#include "core/records/RecordText.h"

#include "core/calendars/CalendarState.h"
#include "core/records/Appointment.h"
#include "core/records/RecordFields.h"
#include "core/text/Fields.h"

namespace datolino {

std::string EntryText(std::string_view line) {
    using F = RecordField;
    const RecordFields fields(line, F::Ganztags);
    std::string text;
    if (fields[F::Ganztags] == "0") {
        text = fields[F::ZeitVon];
        text += ' ';
    }
    text += fields[F::Betreff];
    return text;
}

std::string_view RepeatName(int step) {
    static constexpr std::string_view kNames[] = {"Tägliche Wiederholung", "Wöchentliche Wiederholung",
                                                  "Monatliche Wiederholung", "Jährliche Wiederholung"};
    return step >= 1 && step <= 4 ? kNames[step - 1] : std::string_view();
}

std::vector<std::string> EntryDetailsLines(const EntryDetails& d) {
    std::vector<std::string> lines;
    lines.emplace_back(d.task ? "Aufgabe" : "Termin");
    lines.push_back("Kalender: " + (d.calendars.empty() ? std::string(kAllCalendarsItem) : d.calendars));
    lines.push_back("Betreff: " + d.subject);
    if (!d.endDate.empty()) lines.push_back("End-Datum: " + d.endDate);
    if (!d.repeat.empty()) lines.emplace_back(d.repeat);
    if (!d.until.empty()) lines.push_back("Endet am: " + d.until);
    if (!d.place.empty()) lines.push_back("Ort: " + d.place);
    if (d.clock) lines.push_back("Uhrzeit: " + *d.clock);
    lines.push_back("Kategorie: " + d.category);
    std::size_t start = 0;
    for (;;) {
        const std::size_t brk = d.note.find(d.noteBreak, start);
        lines.emplace_back(d.note.substr(start, brk == std::string_view::npos ? std::string_view::npos : brk - start));
        if (brk == std::string_view::npos) break;
        start = brk + 1;
    }
    return lines;
}

std::vector<std::string> RecordDetailsLines(std::string_view line) {
    Appointment t;
    ParseAppointment(line, t);
    EntryDetails d;
    d.task = t.Art == 1;
    d.calendars = std::move(t.Kalender);
    d.subject = std::move(t.Betreff);
    d.endDate = std::move(t.EndDatum);
    if (t.Wiederholung != 0) {
        d.repeat = RepeatName(t.Wiederholung);
        d.until = std::move(t.EndetAm);
    }
    d.place = std::move(t.Ort);
    if (t.Ganztags == 0) d.clock = t.ZeitVon + " - " + t.ZeitBis;
    d.category = std::move(t.Kategorie);
    // Every chr(2) of the note is a line break.
    d.note = t.Notiz;
    d.noteBreak = kSubSep;
    return EntryDetailsLines(d);
}

}  // namespace datolino
