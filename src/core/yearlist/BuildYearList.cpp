#include <algorithm>
#include <cstdint>
#include <functional>
#include <new>
#include <vector>

#include "core/machine/BothCores.h"
#include "core/text/Error.h"
#include "core/machine/HugePages.h"
#include "core/yearlist/YearList.h"

namespace datolino {
namespace {

// Below this many records one core lists the year faster than a second thread starts.
constexpr std::size_t kBuildInTwoFrom = 20000;

// A record the counting pass listed, kept for the filling pass so that its line is not read
// twice: a day of the year, or a rule with its end already cut to the year.
struct ListedTerms {
    std::uint32_t record;
    std::int32_t start;       // Once: the row; Repeating: Datum's serial number
    std::uint32_t interval;   // Repeating: [1, 2^31 - 1]
    std::uint16_t lastRow;    // Repeating: the last row it may fall on
    std::uint8_t kind;        // kRepeatNone for Once
};

// One part of the records: how many entries each day of the year gets from it, and what to
// write there.
struct PartList {
    std::vector<std::uint32_t> counts;  // [row]
    std::vector<ListedTerms> listed;
    std::vector<SkippedRecord> skipped;
};

RepeatRule RuleOf(const ListedTerms& t, const YearSpan& span) {
    return {t.kind, Day::FromSerial(t.start), t.interval, span.first + t.lastRow};
}

void CountPart(const LineList& dates, std::size_t from, std::size_t to, const CalendarState& calendars,
               const YearSpan& span, PartList& part) {
    part.counts.assign(static_cast<std::size_t>(span.last - span.first) + 1, 0);
    // Room for every record: the pages a part never fills are never touched.
    part.listed.reserve(to - from);
    RecordSelector selector(calendars);
    std::vector<int> scratch;
    for (std::size_t i = from; i < to; ++i) {
        const auto record = static_cast<std::uint32_t>(i);
        const ListedRecord listed = selector.Select(dates[i], &span);
        switch (listed.kind) {
            case ListedRecord::Kind::NotListed: break;
            case ListedRecord::Kind::BadDate: part.skipped.push_back({i, std::string(listed.badDate)}); break;
            case ListedRecord::Kind::Once: {
                const std::int32_t row = listed.date - span.first;
                ++part.counts[static_cast<std::size_t>(row)];
                part.listed.push_back({record, row, 0, 0, kRepeatNone});
                break;
            }
            case ListedRecord::Kind::Repeating: {
                int last = -1;
                ForEachRuleRow(listed.rule, span, scratch, [&](int row) {
                    ++part.counts[static_cast<std::size_t>(row)];
                    last = row;
                });
                if (last < 0) break;
                part.listed.push_back({record, listed.rule.start.Serial(), static_cast<std::uint32_t>(listed.rule.interval),
                                       static_cast<std::uint16_t>(last), static_cast<std::uint8_t>(listed.rule.kind)});
                break;
            }
        }
    }
}

// Writes Record at Next[Row] and moves on. Each day's records go to a run of their own, up to
// 366 runs at once: a run's next cache line is asked for well before it is written.
inline void Put(std::uint32_t* records, std::vector<std::uint32_t>& next, std::size_t row, std::uint32_t record) {
    const std::uint32_t at = next[row]++;
    records[at] = record;
    __builtin_prefetch(reinterpret_cast<const char*>(records + at) + 64, 1);
}

// Writes the part's records of the rows [From, To) at Next[row] onward, in file order.
void FillPart(const PartList& part, const YearSpan& span, int from, int to, std::vector<std::uint32_t> next,
              std::uint32_t* records) {
    std::vector<int> scratch;
    for (const ListedTerms& t : part.listed) {
        if (t.kind == kRepeatNone) {
            if (t.start >= from && t.start < to) Put(records, next, static_cast<std::size_t>(t.start), t.record);
        } else if (t.lastRow >= from) {  // a rule that ended before the part has nothing in it
            ForEachRuleRowIn(RuleOf(t, span), span, from, to, scratch,
                             [&](int row) { Put(records, next, static_cast<std::size_t>(row), t.record); });
        }
    }
}

// The records counted in two halves, ready to fill any run of days.
struct CountedYear {
    YearSpan span;
    PartList first, second;
};

CountedYear CountYear(const LineList& dates, const CalendarState& calendars, int year) {
    RequireYearInRange(year);
    CountedYear counted{SpanOfYear(year), {}, {}};
    const auto rowCount = static_cast<std::size_t>(counted.span.last - counted.span.first) + 1;
    const std::size_t n = dates.size();
    const std::size_t half = n < SplitFrom(kBuildInTwoFrom) ? n : n / 2;
    if (half == n) {
        CountPart(dates, 0, n, calendars, counted.span, counted.first);
        counted.second.counts.assign(rowCount, 0);
    } else {
        OnBothCores([&] { CountPart(dates, 0, half, calendars, counted.span, counted.first); },
                    [&] { CountPart(dates, half, n, calendars, counted.span, counted.second); });
    }
    return counted;
}

// The list with the entries of the rows [From, To), each day's records written straight to their
// place in the one array, the first half's before the second's; the other rows are empty.
YearList FillYear(const CountedYear& counted, int year, int from, int to) {
    YearList list = EmptyYearList(year);
    const auto rowCount = static_cast<std::size_t>(list.RowCount());
    const PartList& first = counted.first;
    const PartList& second = counted.second;
    std::vector<std::uint32_t> offsets(rowCount + 1, 0);
    std::vector<std::uint32_t> firstNext(rowCount), secondNext(rowCount);
    std::uint64_t total = 0;
    for (std::size_t r = 0; r < rowCount; ++r) {
        firstNext[r] = static_cast<std::uint32_t>(total);
        secondNext[r] = static_cast<std::uint32_t>(total + first.counts[r]);
        if (static_cast<int>(r) >= from && static_cast<int>(r) < to) total += std::uint64_t{first.counts[r]} + second.counts[r];
        // Entries are numbered in 32 bits; so many would not fit in memory anyway.
        if (total > UINT32_MAX) throw std::bad_alloc();
        offsets[r + 1] = static_cast<std::uint32_t>(total);
    }
    RecordArray records;
    records.reserve(offsets.back());
    AdviseHugePages(records.data(), offsets.back() * sizeof(std::uint32_t));
    records.resize(offsets.back());  // left unwritten: the two halves fill every place
    if (second.listed.empty()) {
        FillPart(first, counted.span, from, to, std::move(firstNext), records.data());
    } else {
        OnBothCores([&] { FillPart(first, counted.span, from, to, std::move(firstNext), records.data()); },
                    [&] { FillPart(second, counted.span, from, to, std::move(secondNext), records.data()); });
    }
    list.skipped = first.skipped;
    list.skipped.insert(list.skipped.end(), second.skipped.begin(), second.skipped.end());
    list.SetEntries(std::move(offsets), std::move(records));
    return list;
}

}  // namespace

YearList BuildYearList(const LineList& dates, const CalendarState& calendars, int year) {
    const CountedYear counted = CountYear(dates, calendars, year);
    return FillYear(counted, year, 0, static_cast<int>(counted.span.last - counted.span.first) + 1);
}

void BuildYearListInParts(const LineList& dates, const CalendarState& calendars, int year, int partDays,
                          const std::function<void(const YearList& part, int from, int to)>& each) {
    const CountedYear counted = CountYear(dates, calendars, year);
    const int rowCount = static_cast<int>(counted.span.last - counted.span.first) + 1;
    for (int from = 0; from < rowCount; from += std::max(partDays, 1)) {
        const int to = std::min(rowCount, from + std::max(partDays, 1));
        each(FillYear(counted, year, from, to), from, to);
    }
}

}  // namespace datolino
