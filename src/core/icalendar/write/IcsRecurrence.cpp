#include "core/icalendar/write/IcsRecurrence.h"

#include <algorithm>

#include "core/yearlist/RepeatRules.h"

namespace datolino {
namespace {

// Every day the year list may cut back happens within this many steps or never: after 12 steps
// all months of the orbit have been visited, and the Februaries it visits repeat their leap
// years after at most 400 visits, one every 12 steps at the most. Checking a pattern over this
// many steps also covers one whole period of month lengths.
constexpr std::size_t kSettleSteps = 12 + 400 * 12 + 12;

// A day as the month steps see it.
struct Civil {
    std::int64_t month = 0;  // MonthNumber
    int d = 0;               // [1, 31]
};

Civil ToCivil(Day day) { return {MonthNumber(day.Year(), day.Month()), static_cast<int>(day.DayOfMonth())}; }

Day FromCivil(const Civil& c) { return DayOfMonthNumber(c.month, c.d); }

bool IsLastDayOfMonth(const Civil& c) {
    return c.d == DaysInMonth(YearOfMonthNumber(c.month), MonthOfMonthNumber(c.month));
}

// The occurrences of an entry stepped by Months calendar months, as the year list steps it: each
// step keeps the day of the step before, cut back to the length of the month it lands in. From
// Start up to Last, at most Max of them; More tells whether further ones follow within Last.
std::vector<Civil> StepMonths(const Civil& start, std::int64_t months, Day last, std::size_t max, bool& more) {
    std::vector<Civil> out{start};
    more = false;
    Civil c = start;
    for (;;) {
        const std::int64_t month = c.month + months;
        if (YearOfMonthNumber(month) > kLastYear) return out;
        const Civil next{month, StepDayInMonth(month, c.d)};
        if (FromCivil(next) > last) return out;
        if (out.size() >= max) {
            more = true;
            return out;
        }
        out.push_back(next);
        c = next;
    }
}

void PlanDays(IcsRecurrence& plan, bool weekly, std::int64_t interval, std::optional<Day> end, Day last) {
    const std::int64_t step = weekly ? 7 * interval : interval;
    if (plan.start.Serial() + step > last.Serial()) return;
    if (interval > kMaxIcsInterval) {
        // At most 3652059 / 32768 = 111 further days before 10000.
        for (Day d = plan.start + step; d <= last; d += step) plan.rdates.push_back(d);
        return;
    }
    plan.rule = (weekly ? "FREQ=WEEKLY;INTERVAL=" : "FREQ=DAILY;INTERVAL=") + std::to_string(interval);
    plan.until = end;
}

void PlanMonths(IcsRecurrence& plan, bool yearly, std::int64_t interval, std::optional<Day> end, Day last) {
    const Civil first = ToCivil(plan.start);
    // Only a day after the 28th can ever be cut back; else two occurrences tell all there is.
    const std::size_t max = first.d > 28 || interval > kMaxIcsInterval ? kSettleSteps + 1 : 2;
    bool more = false;
    const std::vector<Civil> occ = StepMonths(first, yearly ? 12 * interval : interval, last, max, more);
    if (occ.size() == 1) return;
    if (interval > kMaxIcsInterval) {
        // More than 2730 years apart: at most four occurrences before 10000, all of them here.
        for (std::size_t k = 1; k < occ.size(); ++k) plan.rdates.push_back(FromCivil(occ[k]));
        return;
    }
    const std::string base = (yearly ? "FREQ=YEARLY;INTERVAL=" : "FREQ=MONTHLY;INTERVAL=") + std::to_string(interval);

    // A plain rule gives the day of the entry in every month it visits; a calendar skips a month
    // that lacks the day, so the rule fits only where the year list never cuts the day back.
    if (std::all_of(occ.begin(), occ.end(), [&](const Civil& c) { return c.d == first.d; })) {
        plan.rule = base;
        plan.until = end;
        return;
    }
    if (std::all_of(occ.begin(), occ.end(), IsLastDayOfMonth)) {
        plan.rule = base + (yearly ? ";BYMONTH=" + std::to_string(MonthOfMonthNumber(first.month)) : std::string()) +
                    ";BYMONTHDAY=-1";
        plan.until = end;
        return;
    }

    // The day only ever shrinks and has settled by the last occurrence looked at; that day exists
    // in every month visited, since each occurrence's day is at least as large.
    const int settled = occ.back().d;
    plan.start = FromCivil({first.month, settled});
    plan.rule = base;
    for (const Civil& c : occ)
        if (c.d != settled) plan.moved.push_back({FromCivil({c.month, settled}), FromCivil(c)});
    // Stop the rule at the last occurrence: a month after it may lack the rule's day, and calendars
    // differ in what they make of such a month.
    if (end) plan.until = more ? *end : FromCivil(occ.back());
}

}  // namespace

IcsRecurrence PlanRecurrence(int kind, Day start, std::int64_t interval, std::optional<Day> end) {
    IcsRecurrence plan;
    plan.start = start;
    // The last day a year list can show; no iCalendar date lies later either.
    const Day last = end ? std::min(*end, kLastDay) : kLastDay;
    switch (kind) {
        case kRepeatDaily: PlanDays(plan, false, interval, end, last); break;
        case kRepeatWeekly: PlanDays(plan, true, interval, end, last); break;
        case kRepeatMonthly: PlanMonths(plan, false, interval, end, last); break;
        case kRepeatYearly: PlanMonths(plan, true, interval, end, last); break;
        default: break;
    }
    return plan;
}

IcsRecurrence PlanNoDay(int kind, Day start, std::int64_t interval, std::optional<Day> end) {
    IcsRecurrence plan;
    plan.start = start;
    plan.excludesStart = true;
    static constexpr const char* kFrequencies[] = {"FREQ=DAILY", "FREQ=WEEKLY", "FREQ=MONTHLY", "FREQ=YEARLY"};
    // A rule whose INTERVAL readers refuse would cost the whole entry; without it the entry
    // merely does not say how it repeated.
    if (kind >= kRepeatDaily && kind <= kRepeatYearly && end && interval <= kMaxIcsInterval) {
        plan.rule = std::string(kFrequencies[kind - kRepeatDaily]) + ";INTERVAL=" + std::to_string(interval);
        plan.until = end;
    }
    return plan;
}

}  // namespace datolino
