#include "core/planner/Planner.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <utility>

#include "core/days/YearRowView.h"
#include "core/holidays/Holidays.h"

namespace datolino {

namespace {

// The days one record's bar runs through without a break.
struct Run {
    std::uint32_t record;
    Day first;
    Day last;
};

// Joins the occurrences of each record that overlap or follow each other without a free day. The
// occurrences come by first day, so the runs do, too: each starts with the occurrence that opens it.
std::vector<Run> JoinedRuns(const std::vector<SpanningOccurrence>& occurrences) {
    std::uint32_t records = 0;
    for (const SpanningOccurrence& o : occurrences) records = std::max(records, o.record + 1);
    std::vector<std::int32_t> latest(records, -1);  // each record's run so far
    std::vector<Run> runs;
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
// needs, and a bar keeps its lane from its first day to its last. Returns the lanes.
std::vector<int> Lanes(const std::vector<Run>& runs, int& laneCount) {
    using Busy = std::pair<Day, int>;  // a lane's last day taken, the lane
    std::priority_queue<Busy, std::vector<Busy>, std::greater<>> busy;
    std::priority_queue<int, std::vector<int>, std::greater<>> free;
    std::vector<int> lanes(runs.size());
    laneCount = 0;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        for (; !busy.empty() && busy.top().first < runs[r].first; busy.pop()) free.push(busy.top().second);
        if (free.empty()) {
            lanes[r] = laneCount++;
        } else {
            lanes[r] = free.top();
            free.pop();
        }
        busy.push({runs[r].last, lanes[r]});
    }
    return lanes;
}

// Puts the bars into the days, day by day in the order of their lanes.
int PlaceBars(const std::vector<Run>& runs, std::vector<PlannerDay>& days, Day yearFirst) {
    int laneCount = 0;
    const std::vector<int> lanes = Lanes(runs, laneCount);
    // How many bars each day gets, so that each day's list is made once.
    std::vector<std::int32_t> change(days.size() + 1, 0);
    for (const Run& run : runs) {
        const std::int64_t from = std::max<std::int64_t>(run.first - yearFirst, 0);
        const std::int64_t to = std::min<std::int64_t>(run.last - yearFirst, static_cast<std::int64_t>(days.size()) - 1);
        if (from > to) continue;
        ++change[static_cast<std::size_t>(from)];
        --change[static_cast<std::size_t>(to) + 1];
    }
    for (std::size_t i = 0, count = 0; i < days.size(); ++i) {
        count += static_cast<std::size_t>(change[i]);
        days[i].bars.reserve(count);
    }
    std::vector<std::int32_t> inLane(static_cast<std::size_t>(laneCount), -1);  // the run a lane holds today
    std::size_t next = 0;
    int highest = -1;  // the highest lane in use
    for (std::size_t i = 0; i < days.size(); ++i) {
        const Day d = yearFirst + static_cast<std::int64_t>(i);
        for (; next < runs.size() && runs[next].first <= d; ++next) {
            if (runs[next].last < d) continue;
            inLane[static_cast<std::size_t>(lanes[next])] = static_cast<std::int32_t>(next);
            highest = std::max(highest, lanes[next]);
        }
        std::vector<PlannerBar>& bars = days[i].bars;
        for (int lane = 0; lane <= highest; ++lane) {
            std::int32_t& run = inLane[static_cast<std::size_t>(lane)];
            if (run < 0) continue;
            const Run& r = runs[static_cast<std::size_t>(run)];
            bars.push_back({r.record, lane, d == r.first, d == r.last});
            if (r.last == d) run = -1;
        }
        while (highest >= 0 && inLane[static_cast<std::size_t>(highest)] < 0) --highest;
    }
    return laneCount;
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

int PlannerDay::HiddenBars() const {
    // By lane: the shown ones come first.
    std::size_t shown = 0;
    while (shown < bars.size() && bars[shown].lane < kShownBarLanes) ++shown;
    return static_cast<int>(bars.size() - shown);
}

std::vector<std::uint32_t> PlannerDay::BarRecords() const {
    std::vector<std::uint32_t> records;
    records.reserve(bars.size());
    for (const PlannerBar& bar : bars) records.push_back(bar.record);
    std::sort(records.begin(), records.end());
    return records;
}

Planner::Planner(const YearList& list, std::vector<PlannerDay> days, bool schoolHolidaysKnown, int laneCount)
    : list_(&list), year_(list.year), days_(std::move(days)), schoolHolidaysKnown_(schoolHolidaysKnown),
      laneCount_(laneCount) {}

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
    const int lanes = PlaceBars(JoinedRuns(calendar.SpanningOccurrences(yearFirst, yearLast)), days, yearFirst);
    return Planner(list, std::move(days), schoolHolidays.yearKnown, lanes);
}

std::string EntryCountText(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " Termin" : " Termine");
}

std::string NoSchoolHolidaysText(int year) { return "keine Ferientermine für " + FourDigitYear(year); }

}  // namespace datolino
