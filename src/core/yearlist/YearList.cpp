#include "core/yearlist/YearList.h"

#include "core/text/StrictInt.h"

namespace datolino {

void YearList::Reset(int y) {
    year = y;
    yearStart = FirstDayOfYear(y);
    skipped.clear();
    offsets_.assign(static_cast<std::size_t>(DaysInYear(y)) + 1, 0);
    records_.clear();
    minutes_.clear();
}

void YearList::SetEntries(std::vector<std::uint32_t> offsets, RecordArray records,
                          std::vector<std::int16_t> minutes) {
    offsets_ = std::move(offsets);
    records_ = std::move(records);
    minutes_ = std::move(minutes);
}

void YearList::SetEntries(const std::vector<std::vector<std::uint32_t>>& rows) {
    std::vector<std::uint32_t> offsets(rows.size() + 1, 0);
    for (std::size_t r = 0; r < rows.size(); ++r) offsets[r + 1] = offsets[r] + static_cast<std::uint32_t>(rows[r].size());
    RecordArray records;
    records.reserve(offsets.back());
    for (const auto& row : rows) records.insert(records.end(), row.begin(), row.end());
    SetEntries(std::move(offsets), std::move(records));
}

std::string RecordNumbersText(std::span<const std::uint32_t> records) {
    std::string text;
    for (const std::uint32_t record : records) {
        if (!text.empty()) text += ',';
        text += std::to_string(record);
    }
    return text;
}

ListedRecord RecordSelector::Select(std::string_view line, const YearSpan* within) {
    using F = RecordField;
    using Kind = ListedRecord::Kind;
    ListedRecord listed;
    // Date and kind first: most records cannot fall into a year, shown or not, and their calendar
    // field (near the line's end) is then never looked at.
    fields_.Scan(line, F::Wiederholung);
    const std::string_view dateText = fields_[F::Datum];
    if (dateText.empty()) return listed;
    const std::optional<Day> start = TryParseDate(dateText);
    const std::int32_t kind = StrictIntQuick(fields_[F::Wiederholung]).value_or(kRepeatNone);
    const bool single = kind < kRepeatDaily || kind > kRepeatYearly;
    if (start && single &&
        (kind != kRepeatNone || (within && (*start < within->first || *start > within->last))))
        return listed;

    fields_.ScanTo(F::Kalender);
    if (!shown_(fields_[F::Kalender])) return listed;
    if (!start) {
        listed.kind = Kind::BadDate;
        listed.badDate = dateText;
        return listed;
    }
    if (single) {
        listed.kind = Kind::Once;
        listed.date = *start;
        return listed;
    }

    const RepeatMembers members = ReadRepeatMembers(fields_);
    RepeatRule& rule = listed.rule;
    rule.kind = kind;
    rule.interval = EffectiveInterval(members.Intervall);
    if (!members.EndetAm.empty()) {
        rule.end = TryParseDate(members.EndetAm);
        if (!rule.end) {
            listed.kind = Kind::BadDate;
            listed.badDate = members.EndetAm;
            return listed;
        }
        if (within && *rule.end < within->first) return listed;
    }
    // Datum equals field Datum unless the parse stopped before it; then it is empty, no date.
    const std::optional<Day> datum = members.Datum == dateText ? start : TryParseDate(members.Datum);
    if (!datum) {
        listed.kind = Kind::BadDate;
        listed.badDate = members.Datum;
        return listed;
    }
    if (rule.end && *rule.end < *datum) return listed;  // ends before it starts: on no day at all
    rule.start = *datum;
    listed.kind = Kind::Repeating;
    listed.date = *datum;
    return listed;
}

YearList EmptyYearList(int year) {
    YearList list;
    list.Reset(year);
    return list;
}

std::string DayLabel(Day d) {
    std::string label(1, GermanDayAbbrev(d).front());
    label += ' ';
    label += FormatDdMm(d);
    return label;
}

std::optional<int> GotoRow(int year, Day gotoDate) {
    const std::int64_t r = gotoDate - FirstDayOfYear(year);
    if (r > DaysInYear(year) - 1) return std::nullopt;
    return static_cast<int>(r);
}

}  // namespace datolino
