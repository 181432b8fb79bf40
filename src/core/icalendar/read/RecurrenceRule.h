#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/icalendar/read/IcsCalendar.h"
#include "core/icalendar/read/IcsValues.h"

namespace datolino {

// One RRULE value as libical reads it, checked where libical is lenient: INTERVAL 1..32767,
// COUNT 1..2^31-1, not both COUNT and UNTIL, and only the BY parts that its frequency allows.
class RecurrenceRule {
public:
    // Nothing for a value libical cannot read or one of the checks fails.
    static std::optional<RecurrenceRule> Parse(std::string_view value);

    IcsRepeat::Kind Kind() const;
    int Interval() const { return interval_; }
    bool HasCount() const { return count_ > 0; }
    const std::optional<IcsDateTime>& Until() const { return until_; }
    // Steps by whole days, weeks, months or years with nothing but the start to go by (and, for
    // weeks, plain weekdays): its days follow by arithmetic, without libical's iterator.
    bool IsPlain() const { return plain_; }
    // A rule for an all-day start names no hours, minutes or seconds.
    bool FitsDateStart() const { return bySeconds_ == 0 && byMinutes_ == 0 && byHours_ == 0; }

    // Where the expansion of one window runs, on the clock of the component's start (seconds
    // since 01.01.1970 00:00 of that clock; dates at 00:00).
    struct Window {
        std::int64_t start = 0;             // DTSTART
        bool startIsDate = false;
        std::optional<std::int64_t> until;  // UNTIL moved onto this clock, inclusive
        std::int64_t from = 0, to = 0;      // the instances wanted, inclusive
        std::int64_t extraCount = 0;        // instances that COUNT does not count (at a clock time that does not exist)
    };

    // What expanding Window costs: nothing at all when no day ever matches the rule's BY parts
    // (the component then has its start alone), else an estimate, in steps of libical's
    // iterator, of the search before its first instance and of the window itself.
    struct Cost {
        bool never = false;
        std::int64_t work = 0;
    };
    Cost EstimateCost(const Window& window) const;

    // Appends the rule's instances within [from, to] to Out, ascending. False when libical
    // refuses the rule for this start or stops giving new instances; Out is then incomplete.
    bool Expand(const Window& window, std::vector<std::int64_t>& out) const;

    // The last instance when the rule ends (COUNT or UNTIL) and it is plain, else UNTIL, else nothing.
    std::optional<std::int64_t> LastInstance(const Window& window) const;

private:
    bool ExpandPlain(const Window& window, std::vector<std::int64_t>& out) const;
    bool ExpandWithLibical(const Window& window, std::vector<std::int64_t>& out) const;
    // The first day from Day on that passes every BY part that picks days, in a period (the
    // month of a monthly rule, ...) whose instances BYSETPOS does not all leave out, within the
    // 400 years after which the Gregorian calendar repeats its weekdays; nothing when none does.
    std::optional<DaySerial> FirstCandidateDay(DaySerial day) const;

    std::string text_;  // for libical, which reads it again for each expansion
    int freq_ = 0;      // icalrecurrencetype_frequency
    int interval_ = 1;
    std::int64_t count_ = 0;
    std::optional<IcsDateTime> until_;
    bool plain_ = false;
    unsigned weekdays_ = 0;  // plain weekly rule: bit d for BYDAY weekday d (0 = Sunday); 0 = none
    int weekStart_ = 1;      // 0 = Sunday
    // What the work estimate needs of the BY parts: how many seconds, minutes, hours each
    // period may expand to, and whether a part picks days.
    int bySeconds_ = 0, byMinutes_ = 0, byHours_ = 0;
    bool byWeekdays_ = false, byDays_ = false;
    // libical 3.0 finds no day for a negative BYMONTHDAY of a daily rule; stepping by months
    // gives the same days.
    bool dailyAsMonthly_ = false;
    // The day-picking parts, for FirstCandidateDay.
    struct WeekdayPart {
        int weekday;  // 0 = Sunday
        int ordinal;  // 0 = every one
    };
    int dayParts_ = 0;  // how many of BYMONTH, BYWEEKNO, BYYEARDAY, BYMONTHDAY, BYDAY
    std::uint16_t months_ = 0;
    std::uint64_t monthDays_ = 0;  // bit d: day d; bit 31 + d: day -d
    std::uint64_t weekNumbers_ = 0, lastWeekNumbers_ = 0;
    std::vector<std::int16_t> yearDays_;
    std::vector<WeekdayPart> weekdayParts_;
    std::vector<std::int16_t> setPositions_;
};

}  // namespace datolino
