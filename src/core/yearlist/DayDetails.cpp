#include "core/yearlist/DayDetails.h"

#include "core/calendars/CalendarState.h"
#include "core/records/TTermin.h"
#include "core/text/Fields.h"
#include "core/yearlist/YearRowView.h"

namespace datolino {

namespace {

// " (frei in: BB, HB, …)" for a public holiday that not every region keeps, else "".
std::string DayOffRegionsText(HolidayTable& holidays, DateValue date) {
    if (!holidays.IsRegional(date)) return {};
    const RegionSet regions = holidays.DayOffRegions(date);
    std::string text = " (frei in: ";
    const char* separator = "";
    for (int r = 0; r < kRegionCount; ++r) {
        if (!RegionSetHas(regions, r)) continue;
        text.append(separator).append(kRegions[static_cast<std::size_t>(r)].code);
        separator = ", ";
    }
    return text + ")";
}

}  // namespace

std::string DetailsItemText(std::string_view recordLine) { return " " + EntryText(recordLine); }

std::vector<std::string> DetailsLines(const LineList& dates, std::optional<std::size_t> record,
                                      std::string_view dateText, HolidayTable& holidays) {
    std::vector<std::string> lines;
    // A task or search hit without a valid date has no day to name a holiday for.
    if (const auto date = TryParseDate(dateText)) {
        bool isPublic = false;
        const std::string_view name = holidays.GetHoliday(*date, isPublic);
        if (!name.empty()) lines.push_back("Feiertag: " + std::string(name) + DayOffRegionsText(holidays, *date));
    }
    if (!record || *record >= dates.size()) return lines;

    TTermin t;
    ParseTermin(dates[*record], t);
    lines.emplace_back(t.Art == 1 ? "Aufgabe" : "Termin");
    lines.push_back("Kalender: " + (t.Kalender.empty() ? std::string(kAllCalendarsItem) : t.Kalender));
    lines.push_back("Betreff: " + t.Betreff);
    if (!t.EndDatum.empty()) lines.push_back("End-Datum: " + t.EndDatum);
    if (t.Wiederholung != 0) {
        static constexpr const char* kRepeat[] = {"Tägliche Wiederholung", "Wöchentliche Wiederholung",
                                                  "Monatliche Wiederholung", "Jährliche Wiederholung"};
        if (t.Wiederholung >= 1 && t.Wiederholung <= 4) lines.emplace_back(kRepeat[t.Wiederholung - 1]);
        if (!t.EndetAm.empty()) lines.push_back("Endet am: " + t.EndetAm);
    }
    if (!t.Ort.empty()) lines.push_back("Ort: " + t.Ort);
    if (t.Ganztags == 0) lines.push_back("Uhrzeit: " + t.ZeitVon + " - " + t.ZeitBis);
    lines.push_back("Kategorie: " + t.Kategorie);
    // Every chr(2) of the note is a line break; an empty note still adds its empty line.
    std::size_t start = 0;
    for (;;) {
        const std::size_t brk = t.Notiz.find(kSubSep, start);
        lines.push_back(t.Notiz.substr(start, brk == std::string::npos ? std::string::npos : brk - start));
        if (brk == std::string::npos) break;
        start = brk + 1;
    }
    return lines;
}

}  // namespace datolino
