#include "core/planner/Planner.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

#include "core/daytexts/Agenda.h"
#include "core/daytexts/SpokenDay.h"
#include "core/daytexts/YearRowView.h"
#include "core/holidays/Holidays.h"

namespace datolino {

namespace {

// Joins the occurrences of each record that overlap or follow each other without a free day. The
// occurrences come by first day, so the runs do, too: each starts with the occurrence that opens it.
std::vector<PlannerBarRun> JoinedRuns(const std::vector<SpanningOccurrence>& occurrences) {
    std::uint32_t records = 0;
    for (const SpanningOccurrence& o : occurrences) records = std::max(records, o.record + 1);
    std::vector<std::int32_t> latest(records, -1);  // each record's run so far
    std::vector<PlannerBarRun> runs;
    for (const SpanningOccurrence& o : occurrences) {
        std::int32_t& run = latest[o.record];
        if (run >= 0 && o.first <= runs[static_cast<std::size_t>(run)].last + 1) {
            Day& end = runs[static_cast<std::size_t>(run)].last;
            end = std::max(end, o.last);
        } else {
            run = static_cast<std::int32_t>(runs.size());
            runs.push_back({o.record, o.first, o.last});
        }
    }
    return runs;
}

// Gives each run, by first day, the lowest lane free on that day: as few lanes as the busiest day
// needs, and a bar keeps its lane from its first day to its last. Returns the lanes needed. Every
// run reaches into the year, so no lane comes free before the year's first day (or the last run's
// start, where all begin before the year): lanes are kept by the day after which they come free,
// and the free ones as bits, lowest first.
int PlaceLanes(std::vector<PlannerBarRun>& runs, Day yearFirst) {
    if (runs.empty()) return 0;
    const Day lastStart = runs.back().first;
    const Day base = std::min(yearFirst, lastStart);
    std::vector<std::int32_t> endingOn(static_cast<std::size_t>(lastStart - base) + 1, -1);
    std::vector<std::int32_t> nextEnding(runs.size(), -1);
    std::vector<std::uint64_t> free;
    int lanes = 0;
    Day day = base;  // the lanes of runs ending before it are free
    for (std::size_t i = 0; i < runs.size(); ++i) {
        PlannerBarRun& run = runs[i];
        for (; day < run.first; ++day)
            for (std::int32_t r = endingOn[static_cast<std::size_t>(day - base)]; r >= 0;
                 r = nextEnding[static_cast<std::size_t>(r)]) {
                const auto lane = static_cast<std::size_t>(runs[static_cast<std::size_t>(r)].lane);
                free[lane / 64] |= std::uint64_t{1} << (lane % 64);
            }
        const auto word = std::find_if(free.begin(), free.end(), [](std::uint64_t w) { return w != 0; });
        if (word == free.end()) {
            run.lane = lanes++;
            if (static_cast<std::size_t>(lanes) > free.size() * 64) free.push_back(0);
        } else {
            const int bit = std::countr_zero(*word);
            *word &= *word - 1;
            run.lane = static_cast<int>(word - free.begin()) * 64 + bit;
        }
        if (run.last < lastStart) {
            const auto at = static_cast<std::size_t>(std::max(run.last, base) - base);
            nextEnding[i] = endingOn[at];
            endingOn[at] = static_cast<std::int32_t>(i);
        }
    }
    return lanes;
}

// Puts the bars of the shown lanes into the days and counts the others, day by day.
void PlaceBars(const std::vector<PlannerBarRun>& runs, std::vector<PlannerDay>& days, Day yearFirst) {
    std::array<std::int32_t, kShownBarLanes> inLane;  // the run a shown lane holds today
    inLane.fill(-1);
    std::vector<Day> hiddenEnds;                      // the last days of the others
    std::size_t next = 0;
    for (std::size_t i = 0; i < days.size(); ++i) {
        const Day d = yearFirst + static_cast<std::int64_t>(i);
        for (; next < runs.size() && runs[next].first <= d; ++next) {
            const PlannerBarRun& run = runs[next];
            if (run.last < d) continue;
            if (run.lane < kShownBarLanes)
                inLane[static_cast<std::size_t>(run.lane)] = static_cast<std::int32_t>(next);
            else
                hiddenEnds.push_back(run.last);
        }
        PlannerDay& day = days[i];
        for (int lane = 0; lane < kShownBarLanes; ++lane) {
            std::int32_t& held = inLane[static_cast<std::size_t>(lane)];
            if (held < 0) continue;
            const PlannerBarRun& run = runs[static_cast<std::size_t>(held)];
            day.bars.push_back({run.record, lane, d == run.first, d == run.last});
            if (run.last == d) held = -1;
        }
        day.hiddenBars = static_cast<int>(hiddenEnds.size());
        std::erase_if(hiddenEnds, [d](Day end) { return end == d; });
    }
}

void PlaceSchoolHolidays(const RegionSchoolHolidays& holidays, std::vector<PlannerDay>& days, Day yearFirst,
                         Day yearLast) {
    for (const SchoolHolidayRange& range : holidays.ranges) {
        const Day from = std::max(range.first, yearFirst), to = std::min(range.last, yearLast);
        for (Day d = from; d <= to; ++d) {
            PlannerDay& day = days[static_cast<std::size_t>(d - yearFirst)];
            // Ranges of the file do not overlap; should two, the earlier one stays.
            if (!day.schoolHoliday.empty()) continue;
            day.schoolHoliday = range.name;
            day.schoolHolidayNamed = d == from || d.DayOfMonth() == 1;
        }
    }
}

}  // namespace

Planner::Planner(const YearList& list, std::vector<PlannerDay> days, std::vector<PlannerBarRun> bars,
                 bool schoolHolidaysKnown, int laneCount)
    : list_(&list), year_(list.year), days_(std::move(days)), bars_(std::move(bars)),
      schoolHolidaysKnown_(schoolHolidaysKnown), laneCount_(laneCount) {}

std::vector<std::uint32_t> Planner::BarRecords(const PlannerDay& day) const {
    std::vector<std::uint32_t> records;
    for (const PlannerBarRun& run : bars_) {
        if (run.first > day.date) break;
        if (run.last >= day.date) records.push_back(run.record);
    }
    std::sort(records.begin(), records.end());
    return records;
}

const PlannerDay* Planner::DayOf(Day d) const {
    if (days_.empty()) return nullptr;
    const std::int64_t i = d - days_.front().date;
    return i >= 0 && i < static_cast<std::int64_t>(days_.size()) ? &days_[static_cast<std::size_t>(i)] : nullptr;
}

Planner BuildPlanner(const YearList& list, const OpenedCalendar& calendar, int region,
                     const RegionSchoolHolidays& schoolHolidays) {
    const HolidayYear holidays(list.year);
    std::vector<PlannerDay> days(static_cast<std::size_t>(list.RowCount()));
    for (int row = 0; row < list.RowCount(); ++row) {
        PlannerDay& day = days[static_cast<std::size_t>(row)];
        day.date = list.DateOfRow(row);
        day.row = row;
        const std::chrono::weekday weekday = day.date.Weekday();
        day.week = weekday == std::chrono::Monday ? IsoWeek(day.date) : 0;
        day.weekend = weekday == std::chrono::Saturday || weekday == std::chrono::Sunday;
        const DayLook look = DescribeDay(day.date, holidays, region);
        day.marked = look.marked;
        day.dayOff = holidays.IsDayOffIn(day.date, region);
        day.holiday = look.holiday;
    }
    const Day yearFirst = list.yearStart, yearLast = list.DateOfRow(list.RowCount() - 1);
    PlaceSchoolHolidays(schoolHolidays, days, yearFirst, yearLast);
    std::vector<PlannerBarRun> bars = JoinedRuns(calendar.SpanningOccurrences(yearFirst, yearLast));
    const int lanes = PlaceLanes(bars, yearFirst);
    PlaceBars(bars, days, yearFirst);
    return Planner(list, std::move(days), std::move(bars), schoolHolidays.yearKnown, lanes);
}

std::string EntryCountText(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " Termin" : " Termine");
}

SpokenPlannerDay SpeakPlannerDay(const Planner& planner, const PlannerDay& day, const OpenedCalendar& calendar,
                                 bool today) {
    // Entries the name reads one by one; beyond them it counts. The description stops after
    // as many as one listens to, and counts the rest.
    constexpr std::size_t kNamedEntries = 3;
    constexpr std::size_t kDescribedEntries = 20;
    std::vector<std::string> name{SpokenDate(day.date)};
    if (day.week) name.push_back("KW " + std::to_string(day.week));
    if (!day.holiday.empty()) name.push_back(day.dayOff ? "Feiertag: " + std::string(day.holiday) : std::string(day.holiday));
    if (!day.schoolHoliday.empty()) name.push_back("Schulferien: " + day.schoolHoliday);
    if (today) name.emplace_back("heute");

    std::vector<std::string> lines;
    auto describe = [&lines](std::size_t i, std::size_t count, std::string text, const char* rest) {
        if (i < kDescribedEntries) lines.push_back(std::move(text));
        else if (i == kDescribedEntries) lines.push_back("… und " + std::to_string(count - i) + rest);
    };
    const std::vector<DayEntry> entries = planner.DayEntriesOf(day);
    if (entries.size() > kNamedEntries) name.push_back(EntryCountText(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::string text = PrintedEntryText(calendar, entries[i]);
        if (entries.size() <= kNamedEntries) name.push_back(text);
        describe(i, entries.size(), std::move(text), " weitere");
    }
    const std::vector<std::uint32_t> bars = planner.BarRecords(day);
    std::vector<std::string> subjects;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        std::string subject = PrintedEntryText(calendar, {bars[i], std::nullopt});
        if (i < kNamedEntries) subjects.push_back(subject);
        describe(i, bars.size(), "mehrtägig: " + subject, " weitere mehrtägige");
    }
    if (bars.size() > kNamedEntries) subjects.push_back("und " + std::to_string(bars.size() - kNamedEntries) + " weitere");
    if (!subjects.empty()) name.push_back("mehrtägig: " + JoinSpoken(subjects));

    SpokenPlannerDay spoken{JoinSpoken(name), {}};
    for (const std::string& line : lines) {
        if (!spoken.description.empty()) spoken.description += '\n';
        spoken.description += line;
    }
    return spoken;
}

std::string NoSchoolHolidaysText(int year) { return "keine Ferientermine für " + FourDigitYear(year); }

}  // namespace datolino
