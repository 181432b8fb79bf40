#include "core/opened/DbdatSpanning.h"

#include <algorithm>
#include <exception>

#include "core/records/RecordFields.h"
#include "core/text/BothCores.h"
#include "core/yearlist/YearList.h"

namespace datolino {

namespace {

// Below this many records one core looks through them faster than a second thread starts.
constexpr std::size_t kCandidatesInTwoFrom = 20000;

void AddCandidates(const LineList& dates, std::size_t from, std::size_t to, std::vector<std::uint32_t>& into) {
    RecordFields fields;
    for (std::size_t i = from; i < to; ++i) {
        fields.Scan(dates[i], RecordField::EndDatum);
        const std::string_view endDate = fields[RecordField::EndDatum];
        if (!endDate.empty() && endDate != fields[RecordField::Datum]) into.push_back(static_cast<std::uint32_t>(i));
    }
}

// Occurrences, each record's by first day and the records ascending, as one list by first day
// and then record: counted by day, as the days lie close together; entries lasting years spread
// them too far for that.
std::vector<SpanningOccurrence> SortedByFirstDay(std::vector<SpanningOccurrence> occurrences) {
    if (occurrences.empty()) return occurrences;
    Day lo = kLastDay, hi = kFirstDay;
    for (const SpanningOccurrence& o : occurrences) {
        lo = std::min(lo, o.first);
        hi = std::max(hi, o.first);
    }
    const auto days = static_cast<std::size_t>(hi - lo) + 1;
    if (days > 4 * occurrences.size() + 1024) {
        std::stable_sort(occurrences.begin(), occurrences.end(),
                         [](const SpanningOccurrence& a, const SpanningOccurrence& b) { return a.first < b.first; });
        return occurrences;
    }
    std::vector<std::size_t> starts(days + 1, 0);
    for (const SpanningOccurrence& o : occurrences) ++starts[static_cast<std::size_t>(o.first - lo) + 1];
    for (std::size_t d = 1; d <= days; ++d) starts[d] += starts[d - 1];
    std::vector<SpanningOccurrence> sorted(occurrences.size());
    for (const SpanningOccurrence& o : occurrences) sorted[starts[static_cast<std::size_t>(o.first - lo)]++] = o;
    return sorted;
}

}  // namespace

std::vector<std::uint32_t> SpanningCandidates(const LineList& dates) {
    const std::size_t n = dates.size();
    std::vector<std::uint32_t> candidates;
    if (n < kCandidatesInTwoFrom) {
        AddCandidates(dates, 0, n, candidates);
        return candidates;
    }
    // Each half on a core of its own.
    const std::size_t half = n / 2;
    std::vector<std::uint32_t> after;
    std::exception_ptr failed;
    auto collect = [&](std::size_t from, std::size_t to, std::vector<std::uint32_t>& into) {
        try {
            AddCandidates(dates, from, to, into);
        } catch (...) {
            failed = std::current_exception();  // the other half is as lost: one failure is enough
        }
    };
    OnBothCores([&] { collect(0, half, candidates); }, [&] { collect(half, n, after); });
    if (failed) std::rethrow_exception(failed);
    candidates.insert(candidates.end(), after.begin(), after.end());
    return candidates;
}

std::vector<SpanningOccurrence> DbdatSpanningOccurrences(const LineList& dates, std::span<const std::uint32_t> candidates,
                                                         Day first, Day last, const CalendarState& calendars) {
    std::vector<SpanningOccurrence> occurrences;
    RecordSelector selector(calendars);
    std::vector<int> rows;
    for (const std::uint32_t record : candidates) {
        const ListedRecord listed = selector.Select(dates[record]);
        if (listed.kind != ListedRecord::Kind::Once && listed.kind != ListedRecord::Kind::Repeating) continue;
        // An End-Datum that is no date, or not after Datum, leaves the entry on its days alone.
        RecordFields& fields = selector.Fields();
        fields.ScanTo(RecordField::EndDatum);
        const std::optional<Day> endDate = TryParseDate(fields[RecordField::EndDatum]);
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
    return SortedByFirstDay(std::move(occurrences));
}

}  // namespace datolino
