#include "core/appfile/DbdatSpanning.h"

#include <algorithm>

#include "core/records/RecordFields.h"
#include "core/machine/BothCores.h"
#include "core/yearlist/YearList.h"

namespace datolino {

namespace {

// Below this many records one core looks through them faster than a second thread starts.
constexpr std::size_t kCandidatesInTwoFrom = 20000;
// The same for the candidates' occurrences, each of which costs a good deal more.
constexpr std::size_t kOccurrencesInTwoFrom = 4000;

// Runs Part(i, from, to) for the halves i = 0, 1 of [0, N), each on a core of its own.
template <typename Part>
void InTwoHalves(std::size_t n, const Part& part) {
    const std::size_t half = n / 2;
    OnBothCores([&] { part(0, 0, half); }, [&] { part(1, half, n); });
}

void AddCandidates(const LineList& dates, std::size_t from, std::size_t to, std::vector<std::uint32_t>& into) {
    RecordFields fields;
    for (std::size_t i = from; i < to; ++i) {
        fields.Scan(dates[i], RecordField::EndDatum);
        const std::string_view endDate = fields[RecordField::EndDatum];
        if (!endDate.empty() && endDate != fields[RecordField::Datum]) into.push_back(static_cast<std::uint32_t>(i));
    }
}

// The occurrences of two parts, each record's by first day and the records ascending, the first
// part's records before the second's, as one list by first day and then record. Counted by day,
// each part on a core of its own when there are many, as the days lie close together; entries
// lasting years spread them too far for that.
std::vector<SpanningOccurrence> SortedByFirstDay(std::vector<SpanningOccurrence> first,
                                                 const std::vector<SpanningOccurrence>& second) {
    const std::size_t n = first.size() + second.size();
    if (n == 0) return first;
    Day lo = kLastDay, hi = kFirstDay;
    auto widen = [&](const std::vector<SpanningOccurrence>& part) {
        for (const SpanningOccurrence& o : part) {
            lo = std::min(lo, o.first);
            hi = std::max(hi, o.first);
        }
    };
    widen(first);
    widen(second);
    const auto days = static_cast<std::size_t>(hi - lo) + 1;
    if (days > 4 * n + 1024) {
        first.insert(first.end(), second.begin(), second.end());
        std::stable_sort(first.begin(), first.end(),
                         [](const SpanningOccurrence& a, const SpanningOccurrence& b) { return a.first < b.first; });
        return first;
    }
    auto dayOf = [lo](const SpanningOccurrence& o) { return static_cast<std::size_t>(o.first - lo); };
    std::vector<std::uint32_t> nextFirst(days, 0), nextSecond(days, 0);
    auto count = [&](const std::vector<SpanningOccurrence>& part, std::vector<std::uint32_t>& counts) {
        for (const SpanningOccurrence& o : part) ++counts[dayOf(o)];
    };
    const bool both = n >= SplitFrom(kOccurrencesInTwoFrom);
    if (both) {
        OnBothCores([&] { count(first, nextFirst); }, [&] { count(second, nextSecond); });
    } else {
        count(first, nextFirst);
        count(second, nextSecond);
    }
    std::uint32_t total = 0;
    for (std::size_t d = 0; d < days; ++d) {
        const std::uint32_t inFirst = nextFirst[d], inSecond = nextSecond[d];
        nextFirst[d] = total;
        nextSecond[d] = total + inFirst;
        total += inFirst + inSecond;
    }
    std::vector<SpanningOccurrence> sorted(n);
    auto place = [&](const std::vector<SpanningOccurrence>& part, std::vector<std::uint32_t>& next) {
        for (const SpanningOccurrence& o : part) sorted[next[dayOf(o)]++] = o;
    };
    if (both) {
        OnBothCores([&] { place(first, nextFirst); }, [&] { place(second, nextSecond); });
    } else {
        place(first, nextFirst);
        place(second, nextSecond);
    }
    return sorted;
}

}  // namespace

std::vector<std::uint32_t> SpanningCandidates(const LineList& dates) {
    const std::size_t n = dates.size();
    std::vector<std::uint32_t> candidates;
    if (n < SplitFrom(kCandidatesInTwoFrom)) {
        AddCandidates(dates, 0, n, candidates);
        return candidates;
    }
    std::vector<std::uint32_t> after;
    InTwoHalves(n, [&](int i, std::size_t from, std::size_t to) { AddCandidates(dates, from, to, i ? after : candidates); });
    candidates.insert(candidates.end(), after.begin(), after.end());
    return candidates;
}

namespace {

void AddSpanning(const LineList& dates, std::span<const std::uint32_t> candidates, Day first, Day last,
                 const CalendarState& calendars, std::vector<SpanningOccurrence>& occurrences) {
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
}

}  // namespace

std::vector<SpanningOccurrence> DbdatSpanningOccurrences(const LineList& dates, std::span<const std::uint32_t> candidates,
                                                         Day first, Day last, const CalendarState& calendars) {
    std::vector<SpanningOccurrence> occurrences;
    if (candidates.size() < SplitFrom(kOccurrencesInTwoFrom)) {
        AddSpanning(dates, candidates, first, last, calendars, occurrences);
        return SortedByFirstDay(std::move(occurrences), {});
    }
    std::vector<SpanningOccurrence> after;
    InTwoHalves(candidates.size(), [&](int i, std::size_t from, std::size_t to) {
        AddSpanning(dates, candidates.subspan(from, to - from), first, last, calendars, i ? after : occurrences);
    });
    return SortedByFirstDay(std::move(occurrences), after);
}

}  // namespace datolino
