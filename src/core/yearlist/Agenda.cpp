#include "core/yearlist/Agenda.h"

#include <algorithm>
#include <unordered_set>

#include "core/text/Error.h"
#include "core/yearlist/DayDetails.h"
#include "core/yearlist/YearList.h"

namespace datolino {

Agenda BuildAgenda(const LineList& dates, const CalendarState& calendars, DateValue first, int days) {
    const DateValue lastAllowed = MakeDate(9999, 12, 31);
    if (days < 1 || first < MakeDate(1, 1, 1) || first > lastAllowed || days - 1 > lastAllowed - first)
        throw DatolinoError("Der Zeitraum liegt nicht zwischen 01.01.0001 und 31.12.9999.");
    const DateValue last = first + (days - 1);

    Agenda agenda;
    std::unordered_set<std::size_t> seen;
    for (int year = static_cast<int>(ToYmd(first).year()); year <= static_cast<int>(ToYmd(last).year()); ++year) {
        const YearList list = BuildYearList(dates, calendars, year);
        const DateValue from = std::max(first, list.yearStart);
        const DateValue to = std::min(last, list.yearStart + list.RowCount() - 1);
        for (DateValue d = from; d <= to; ++d)
            for (const std::uint32_t record : list.entries[static_cast<std::size_t>(d - list.yearStart)])
                agenda.entries.push_back({d, record});
        // Every year of the span reports the same bad records; the reader wants each once.
        for (const SkippedRecord& s : list.skipped) {
            if (seen.insert(s.record).second) agenda.skipped.push_back(s);
        }
    }
    std::stable_sort(agenda.skipped.begin(), agenda.skipped.end(),
                     [](const SkippedRecord& a, const SkippedRecord& b) { return a.record < b.record; });
    return agenda;
}

std::string AgendaItemText(std::string_view recordLine) {
    std::string text = DetailsItemText(recordLine);
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return text;
}

}  // namespace datolino
