#include "core/daytexts/Agenda.h"

#include <algorithm>
#include <unordered_set>

#include "core/daytexts/DayDetails.h"
#include "core/text/Error.h"

namespace datolino {

Agenda BuildAgenda(const OpenedCalendar& calendar, Day first, int days) {
    if (days < 1 || !first.ok() || days - 1 > kLastDay - first)
        throw DatolinoError("Der Zeitraum liegt nicht zwischen 01.01.0001 und 31.12.9999.");
    const Day last = first + (days - 1);

    Agenda agenda;
    std::unordered_set<std::size_t> seen;
    for (int year = first.Year(); year <= last.Year(); ++year) {
        const YearList list = calendar.BuildYearList(year);
        const Day from = std::max(first, list.yearStart);
        const Day to = std::min(last, list.DateOfRow(list.RowCount() - 1));
        for (Day d = from; d <= to; ++d)
            for (const DayEntry& e : DayEntries(list, list.RowOf(d))) agenda.entries.push_back({d, e.record, e.minute});
        // Every year of the span reports the same bad records; the reader wants each once.
        for (const SkippedRecord& s : list.skipped) {
            if (seen.insert(s.record).second) agenda.skipped.push_back(s);
        }
    }
    std::stable_sort(agenda.skipped.begin(), agenda.skipped.end(),
                     [](const SkippedRecord& a, const SkippedRecord& b) { return a.record < b.record; });
    return agenda;
}

std::string OnOneLine(std::string text) {
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return text;
}

std::string AgendaItemText(const OpenedCalendar& calendar, const AgendaEntry& entry) {
    return OnOneLine(DetailsItemText(calendar, entry.record, entry.minute));
}

std::string PrintedEntryText(const OpenedCalendar& calendar, const DayEntry& entry) {
    return OnOneLine(calendar.EntryText(entry.record, entry.minute));
}

std::vector<DayEntry> ByStartTime(const OpenedCalendar& calendar, std::vector<DayEntry> entries) {
    const auto start = [&calendar](const DayEntry& e) {
        return e.minute ? *e.minute : calendar.StartMinute(e.record).value_or(-1);
    };
    std::stable_sort(entries.begin(), entries.end(),
                     [&start](const DayEntry& a, const DayEntry& b) { return start(a) < start(b); });
    return entries;
}

}  // namespace datolino
