#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/dates/Date.h"
#include "core/daytexts/DayDetails.h"
#include "core/holidays/SchoolHolidayPeriods.h"
#include "core/opened/OpenedCalendar.h"
#include "core/yearlist/YearList.h"

namespace datolino {

// Bars a cell draws; the others of the day it counts ("+2").
inline constexpr int kShownBarLanes = 3;

// An entry lasting more than one day, drawn as one bar through every day its occurrences cover:
// occurrences that overlap or follow each other without a free day make one bar.
struct PlannerBarRun {
    std::uint32_t record;
    Day first;
    Day last;
    int lane = 0;  // [0, laneCount): its place in the cells, the same on each of its days
};

// A bar on one day of the planner, of the lanes a cell draws.
struct PlannerBar {
    std::uint32_t record;
    int lane = 0;
    bool startsHere = false;  // the bar's first day (never for one that began before the year)
    bool endsHere = false;    // its last day (never for one that runs into the next year)
};

// One day of the planner, as the wall planner shows it.
struct PlannerDay {
    Day date;
    int row = 0;                    // in the year list
    int week = 0;                   // ISO 8601 week on a Monday, else 0
    bool weekend = false;           // Saturday or Sunday
    bool marked = false;            // the red date of the year list
    bool dayOff = false;            // a public holiday that is a day off in the region
    std::string_view holiday;       // the holiday or named day, "" for none
    std::string schoolHoliday;      // the region's school-holiday period, "" outside one
    bool schoolHolidayNamed = false;  // the period's name is written here: at its first day, and at the
                                      // top of the year and of each month it runs on into
    std::vector<PlannerBar> bars;   // the bars of the shown lanes, by lane
    int hiddenBars = 0;             // the bars of the day beyond them
};

// The planner of one year: per day its look, its school holidays, its entries and its bars. Built
// from the year list and answers with it: the list must outlive the planner.
class Planner {
public:
    Planner() = default;
    Planner(const YearList& list, std::vector<PlannerDay> days, std::vector<PlannerBarRun> bars,
            bool schoolHolidaysKnown, int laneCount);

    int Year() const { return year_; }
    const std::vector<PlannerDay>& Days() const { return days_; }
    // The day D, nullptr for a day of another year.
    const PlannerDay* DayOf(Day d) const;
    // The entries of the day as the year list has them, in its order.
    std::span<const std::uint32_t> Entries(const PlannerDay& day) const { return list_->Entries(day.row); }
    std::vector<DayEntry> DayEntriesOf(const PlannerDay& day) const { return DayEntries(*list_, day.row); }
    // The records of every bar through the day, shown or not, ascending.
    std::vector<std::uint32_t> BarRecords(const PlannerDay& day) const;
    // The school-holiday file has periods of the region starting in the year.
    bool SchoolHolidaysKnown() const { return schoolHolidaysKnown_; }
    // The most bars side by side on any day.
    int LaneCount() const { return laneCount_; }

private:
    const YearList* list_ = nullptr;
    int year_ = 0;
    std::vector<PlannerDay> days_;
    std::vector<PlannerBarRun> bars_;  // by first day
    bool schoolHolidaysKnown_ = false;
    int laneCount_ = 0;
};

// The planner of List's year for the days off of Region, with the region's school holidays
// SchoolHolidays and the bars of Calendar's entries lasting more than one day (the calendars shown
// as in the year list).
Planner BuildPlanner(const YearList& list, const OpenedCalendar& calendar, int region,
                     const RegionSchoolHolidays& schoolHolidays);

// "3 Termine", "1 Termin": what a cell shows whose entries do not fit.
std::string EntryCountText(std::size_t count);

// What a screen reader says of a day of the planner. Name: the date, "KW 51" on a Monday,
// "Feiertag: …" where the date is red (another holiday or named day by its name), "Schulferien: …",
// "heute", the entries with their times (their count where there are more than a cell shows in
// its smallest size), "mehrtägig: …" with the bars' subjects. Description: every entry and bar on a
// line of its own, as far as one reads them out.
struct SpokenPlannerDay {
    std::string name;
    std::string description;
};
SpokenPlannerDay SpeakPlannerDay(const Planner& planner, const PlannerDay& day, const OpenedCalendar& calendar,
                                 bool today);

// "keine Ferientermine für 2040": what the planner says of a year the school-holiday file lacks.
std::string NoSchoolHolidaysText(int year);

}  // namespace datolino
