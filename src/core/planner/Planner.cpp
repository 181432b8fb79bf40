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

// Joins the occurrences of each record that overlap or follow each other without a free day.
std::vector<Run> JoinedRuns(std::vector<SpanningOccurrence> occurrences) {
    std::sort(occurrences.begin(), occurrences.end(), [](const SpanningOccurrence& a, const SpanningOccurrence& b) {
        return a.record != b.record ? a.record < b.record : a.first < b.first;
    });
    std::vector<Run> runs;
    for (const SpanningOccurrence& o : occurrences) {
        if (!runs.empty() && runs.back().record == o.record && o.first <= runs.back().last + 1)
            runs.back().last = std::max(runs.back().last, o.last);
        else
            runs.push_back({o.record, o.first, o.last});
    }
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
        return a.first != b.first ? a.first < b.first : a.record < b.record;
    });
    return runs;
}

// Gives each run the lowest lane free on its first day: as few lanes as the busiest day needs, and
// a bar keeps its lane from its first day to its last.
int PlaceBars(const std::vector<Run>& runs, std::vector<PlannerDay>& days, Day yearFirst, Day yearLast) {
    using Busy = std::pair<Day, int>;  // a lane's last day taken, the lane
    std::priority_queue<Busy, std::vector<Busy>, std::greater<>> busy;
    std::priority_queue<int, std::vector<int>, std::greater<>> free;
    int lanes = 0;
    for (const Run& run : runs) {
        for (; !busy.empty() && busy.top().first < run.first; busy.pop()) free.push(busy.top().second);
        int lane = lanes;
        if (free.empty()) {
            ++lanes;
        } else {
            lane = free.top();
            free.pop();
        }
        busy.push({run.last, lane});
        const Day from = std::max(run.first, yearFirst), to = std::min(run.last, yearLast);
        for (Day d = from; d <= to; ++d)
            days[static_cast<std::size_t>(d - yearFirst)].bars.push_back({run.record, lane, d == run.first, d == run.last});
    }
    for (PlannerDay& day : days)
        std::sort(day.bars.begin(), day.bars.end(), [](const PlannerBar& a, const PlannerBar& b) { return a.lane < b.lane; });
    return lanes;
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
    return static_cast<int>(std::count_if(bars.begin(), bars.end(), [](const PlannerBar& b) { return b.lane >= kShownBarLanes; }));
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
    const int lanes = PlaceBars(JoinedRuns(calendar.SpanningOccurrences(yearFirst, yearLast)), days, yearFirst, yearLast);
    return Planner(list, std::move(days), schoolHolidays.yearKnown, lanes);
}

std::string EntryCountText(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " Termin" : " Termine");
}

std::string NoSchoolHolidaysText(int year) { return "keine Ferientermine für " + FourDigitYear(year); }

}  // namespace datolino
