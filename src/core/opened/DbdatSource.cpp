#include "core/opened/DbdatSource.h"

#include <algorithm>
#include <exception>

#include "core/records/Appointment.h"
#include "core/records/RecordText.h"
#include "core/text/BothCores.h"
#include "core/text/TextFile.h"

namespace datolino {

namespace {

// Below this many records one core finds the occurrences faster than a second thread starts.
constexpr std::size_t kSpanningInTwoFrom = 20000;

// The occurrences of records From..To-1 lasting more than a day that touch First..Last, record by
// record, each record's by first day.
std::vector<SpanningOccurrence> OccurrencesOf(const LineList& dates, std::size_t from, std::size_t to, Day first,
                                              Day last, const CalendarState& calendars) {
    std::vector<SpanningOccurrence> occurrences;
    RecordSelector selector(calendars);
    RecordFields fields;
    std::vector<int> rows;
    for (std::size_t i = from; i < to; ++i) {
        const auto record = static_cast<std::uint32_t>(i);
        // An End-Datum that is empty or repeats Datum, as most do, leaves the entry on its days
        // alone: told apart before the record is selected.
        fields.Scan(dates[i], RecordField::EndDatum);
        const std::string_view endText = fields[RecordField::EndDatum];
        if (endText.empty() || endText == fields[RecordField::Datum]) continue;
        const ListedRecord listed = selector.Select(dates[i]);
        if (listed.kind != ListedRecord::Kind::Once && listed.kind != ListedRecord::Kind::Repeating) continue;
        // One that is no date, or not after Datum, does the same.
        const std::optional<Day> endDate = TryParseDate(endText);
        if (!endDate || *endDate <= listed.date) continue;
        const std::int32_t length = *endDate - listed.date;  // each occurrence covers length + 1 days

        auto add = [&](Day start) {
            if (start <= last && start + length >= first)
                occurrences.push_back({record, start, std::min(start + length, kLastDay)});
        };
        if (listed.kind == ListedRecord::Kind::Once) {
            add(listed.date);
            continue;
        }
        // Occurrences that start up to Length days before First still reach into the span.
        const int fromYear = std::max({listed.rule.start.Year(), (first - length).Year(), kFirstYear});
        for (int year = fromYear; year <= last.Year(); ++year) {
            const YearSpan span = SpanOfYear(year);
            rows.clear();
            AppendRuleRows(listed.rule, span, rows);
            for (const int row : rows) add(span.first + row);
        }
    }
    return occurrences;
}

// Before and After, each in record order, as one list by first day and then record: counted by day,
// as the days lie close together; entries lasting years spread them too far for that.
std::vector<SpanningOccurrence> SortedByFirstDay(std::vector<SpanningOccurrence> before,
                                                 std::vector<SpanningOccurrence> after) {
    const std::size_t total = before.size() + after.size();
    if (total == 0) return {};
    Day lo = kLastDay, hi = kFirstDay;
    for (const auto* part : {&before, &after})
        for (const SpanningOccurrence& o : *part) {
            lo = std::min(lo, o.first);
            hi = std::max(hi, o.first);
        }
    const auto days = static_cast<std::size_t>(hi - lo) + 1;
    if (days > 4 * total + 1024) {
        before.insert(before.end(), after.begin(), after.end());
        std::sort(before.begin(), before.end(), [](const SpanningOccurrence& a, const SpanningOccurrence& b) {
            return a.first != b.first ? a.first < b.first : a.record < b.record;
        });
        return before;
    }
    std::vector<std::size_t> starts(days + 1, 0);
    for (const auto* part : {&before, &after})
        for (const SpanningOccurrence& o : *part) ++starts[static_cast<std::size_t>(o.first - lo) + 1];
    for (std::size_t d = 1; d <= days; ++d) starts[d] += starts[d - 1];
    std::vector<SpanningOccurrence> sorted(total);
    for (const auto* part : {&before, &after})
        for (const SpanningOccurrence& o : *part) sorted[starts[static_cast<std::size_t>(o.first - lo)]++] = o;
    return sorted;
}

}  // namespace

DbdatSource::DbdatSource(const std::filesystem::path& file, const GermanCollator& collator) : file_(file) {
    ReadAppointmentFile(data_, file, collator);
    table_ = ReadCalendarTable(data_.AdminList);
}

DbdatSource::DbdatSource(TextBuffer text, const std::string& fileName, const GermanCollator& collator)
    : file_(fileName) {
    ReadAppointmentText(data_, std::move(text), fileName, collator);
    table_ = ReadCalendarTable(data_.AdminList);
}

FileFigures DbdatSource::Figures() const {
    return {data_.DatesList.size(), data_.CategoryList.size(), data_.AdminList.size()};
}

std::vector<std::string> DbdatSource::CategoryBoxItems() const { return datolino::CategoryBoxItems(data_.CategoryList); }

std::vector<std::pair<std::string, std::string>> DbdatSource::RecordProperties(std::size_t record) const {
    Appointment appointment;
    ParseAppointment(data_.DatesList[record], appointment);
    std::vector<std::pair<std::string, std::string>> properties;
    for (const AppointmentMember& m : AppointmentMembers())
        properties.emplace_back(std::string(m.name), MemberText(appointment, m));
    return properties;
}

YearList DbdatSource::BuildYearList(int year, const CalendarState& calendars) const {
    return datolino::BuildYearList(data_.DatesList, calendars, year);
}

std::vector<SpanningOccurrence> DbdatSource::SpanningOccurrences(Day first, Day last,
                                                                 const CalendarState& calendars) const {
    const LineList& dates = data_.DatesList;
    const std::size_t n = dates.size();
    if (n < kSpanningInTwoFrom) return SortedByFirstDay(OccurrencesOf(dates, 0, n, first, last, calendars), {});
    // Each half of the records on a core of its own; their lists, one after the other, are in
    // record order for each day.
    const std::size_t half = n / 2;
    std::vector<SpanningOccurrence> before, after;
    std::exception_ptr failed;
    auto collect = [&](std::size_t from, std::size_t to, std::vector<SpanningOccurrence>& into) {
        try {
            into = OccurrencesOf(dates, from, to, first, last, calendars);
        } catch (...) {
            failed = std::current_exception();  // the other half is as lost: one failure is enough
        }
    };
    OnBothCores([&] { collect(0, half, before); }, [&] { collect(half, n, after); });
    if (failed) std::rethrow_exception(failed);
    return SortedByFirstDay(std::move(before), std::move(after));
}

// A .dbdat record tells its own start time, as stored.
std::string DbdatSource::EntryText(std::uint32_t record, std::optional<int>) const {
    return record < data_.DatesList.size() ? datolino::EntryText(data_.DatesList[record]) : std::string();
}

std::optional<int> DbdatSource::StartMinute(std::uint32_t record) const {
    if (record >= data_.DatesList.size()) return std::nullopt;
    const RecordFields fields(data_.DatesList[record], RecordField::Ganztags);
    if (fields[RecordField::Ganztags] != "0") return std::nullopt;
    return ParseClock(fields[RecordField::ZeitVon]);
}

std::vector<std::string> DbdatSource::DetailsLines(std::uint32_t record) const {
    if (record >= data_.DatesList.size()) return {};
    return RecordDetailsLines(data_.DatesList[record]);
}

std::string DbdatSource::DateText(std::uint32_t record) const {
    if (record >= data_.DatesList.size()) return {};
    return std::string(RecordFieldOf(data_.DatesList[record], RecordField::Datum));
}

std::vector<std::uint32_t> DbdatSource::Tasks(const CalendarState& calendars, bool showDone, std::string_view category,
                                              const GermanCollator& collator) const {
    return BuildTaskList(data_.DatesList, calendars, showDone, category, collator);
}

std::optional<TaskRow> DbdatSource::TaskRowOf(std::uint32_t record) const {
    return datolino::TaskRowOf(data_.DatesList, record);
}

SearchResult DbdatSource::Search(std::string_view text, const CalendarState& calendars, bool showDone,
                                 std::string_view category, const GermanCollator& collator) const {
    return SearchEntries(data_.DatesList, text, calendars, showDone, category, collator);
}

std::optional<SearchRow> DbdatSource::SearchRowOf(std::uint32_t record) const {
    return datolino::SearchRowOf(data_.DatesList, record);
}

IcsFileExport DbdatSource::ExportIcs(const CalendarState& calendars) const {
    return ExportIcsOfFile(file_, data_.DatesList, calendars);
}

}  // namespace datolino
