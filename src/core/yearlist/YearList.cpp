#include "core/yearlist/YearList.h"

#include <unordered_map>

#include "core/text/Error.h"
#include "core/text/Fields.h"
#include "core/yearlist/RepeatRules.h"

namespace datolino {

std::string YearList::EntryListText(int row) const {
    std::string text;
    for (const std::uint32_t record : entries[static_cast<std::size_t>(row)]) {
        if (!text.empty()) text += ',';
        text += std::to_string(record);
    }
    return text;
}

YearList BuildYearList(const LineList& dates, const CalendarState& calendars, int year) {
    if (year < 1 || year > 9999)
        throw DatolinoError("Das Jahr " + std::to_string(year) + " liegt nicht zwischen 1 und 9999.");
    const YearSpan span = SpanOfYear(year);
    YearList list;
    list.year = year;
    list.yearStart = span.first;
    list.entries.resize(static_cast<std::size_t>(DaysInYear(year)));

    // A file holds few distinct calendar fields; the answer cannot change during one build.
    std::unordered_map<std::string_view, bool> shown;
    std::vector<int> rows;
    RecordFields fields;
    for (std::size_t i = 0; i < dates.size(); ++i) {
        const auto record = static_cast<std::uint32_t>(i);
        const std::string_view line = dates[i];
        // Date and kind first: most records cannot fall into the year, shown or not, and their
        // calendar field (near the line's end) is then never looked at.
        fields.Scan(line, 16);
        const std::string_view dateText = fields[3];
        if (dateText.empty()) continue;
        const std::optional<DateValue> start = ParseDateFast(dateText);
        const std::int32_t kind = StrictIntQuick(fields[16]).value_or(0);
        const bool single = kind < kRepeatDaily || kind > kRepeatYearly;
        if (start && single && (kind != kRepeatNone || *start < span.first || *start > span.last)) continue;

        fields.ScanTo(36);
        const std::string_view kalender = fields[36];
        if (!kalender.empty()) {
            auto it = shown.find(kalender);
            if (it == shown.end()) it = shown.emplace(kalender, calendars.CanShowCalendar(kalender)).first;
            if (!it->second) continue;
        }
        if (!start) {
            list.skipped.push_back({i, std::string(dateText)});
            continue;
        }
        if (single) {
            list.entries[static_cast<std::size_t>(*start - span.first)].push_back(record);
            continue;
        }

        const RepeatMembers members = ReadRepeatMembers(fields);
        RepeatRule rule;
        rule.kind = kind;
        rule.interval = EffectiveInterval(members.Intervall);
        if (!members.EndetAm.empty()) {
            rule.end = ParseDateFast(members.EndetAm);
            if (!rule.end) {
                list.skipped.push_back({i, std::string(members.EndetAm)});
                continue;
            }
            if (*rule.end < span.first) continue;
        }
        // Datum equals field 3 unless the parse stopped before it; then it is empty, no date.
        const std::optional<DateValue> datum = members.Datum == dateText ? start : ParseDateFast(members.Datum);
        if (!datum) {
            list.skipped.push_back({i, std::string(members.Datum)});
            continue;
        }
        rule.start = *datum;
        rows.clear();
        AppendRuleRows(rule, span, rows);
        for (const int row : rows) list.entries[static_cast<std::size_t>(row)].push_back(record);
    }
    return list;
}

std::string DayLabel(DateValue d) {
    std::string label(1, GermanDayAbbrev(d).front());
    label += ' ';
    label += FormatDdMm(d);
    return label;
}

std::optional<int> GotoRow(int year, DateValue gotoDate) {
    const std::int64_t r = std::int64_t{gotoDate} - SpanOfYear(year).first;
    if (r > DaysInYear(year) - 1) return std::nullopt;
    return static_cast<int>(r);
}

}  // namespace datolino
