#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/dates/Date.h"
#include "core/icalendar/IcsLimits.h"

namespace datolino {

// How a repeating entry goes into iCalendar so that a calendar gives exactly the days the year
// list lists, in every year:
//  - where a rule means the same days: that rule from the entry's date, UNTIL its end;
//  - where the year list cuts a month end or 29 February back for good, so that no rule means
//    the same: a rule on the day the entry settles on, from the entry's first month, and every
//    earlier occurrence, the first one included, moved from that day to the day the year list
//    lists (an override with RECURRENCE-ID each);
//  - an INTERVAL too large to pass on: every further occurrence up to 31.12.9999 as RDATE.
struct IcsRecurrence {
    struct Moved {
        Day instance;  // the day the rule gives: RECURRENCE-ID
        Day day;       // the day the year list lists
    };
    Day start;                 // DTSTART of the component with the rule
    std::string rule;                // RRULE value without UNTIL; empty = none
    std::optional<Day> until;  // UNTIL, inclusive
    std::vector<Day> rdates;   // ascending
    std::vector<Moved> moved;        // ascending
    // The start taken out again by EXDATE: an entry the year list lists on no day, kept with its
    // texts and dates for the task list and the search.
    bool excludesStart = false;

    // The recurrence as RRULE lists it: nothing but Start when it has no rule.
    bool Repeats() const { return !rule.empty() || !rdates.empty(); }
};

// Kind: kRepeatDaily .. kRepeatYearly; Interval >= 1; End, when given, not before Start.
IcsRecurrence PlanRecurrence(int kind, Day start, std::int64_t interval, std::optional<Day> end);

// An entry on no day at all: its start alone, taken out by EXDATE. A repetition of Kind (one
// the year list knows, else none) that ended at End before Start keeps its rule with that
// UNTIL, which RFC 5545 readers take for a series of the start alone.
IcsRecurrence PlanNoDay(int kind, Day start, std::int64_t interval, std::optional<Day> end);

}  // namespace datolino
