/*
 * Reads an RRULE value into a RecurrenceRule: Parse validates it with libical's parser plus checks
 * of its own, keeps the text, and condenses the BY parts into bit sets and lists. Expand lists the
 * clock times of the instances within a Window, computing plain rules directly and driving
 * libical's iterator, with a step cap, for all others. EstimateCost predicts the iterator's work,
 * and uses FirstCandidateDay to find the first day that the BY parts allow or to report that none
 * does. LastInstance gives an upper bound for the last instance of a COUNT rule.
 */
#include "core/icalendar/read/RecurrenceRule.h"

#include <libical/ical.h>

#include <algorithm>
#include <charconv>

#include "core/icalendar/IcsLimits.h"
#include "core/icalendar/read/ContentLine.h"
#include "core/icalendar/read/IcalTime.h"

namespace datolino {
namespace {

// The last second of the last day serial, on the same seconds-since-epoch clock as Window times;
// ExpandPlain and LastInstance stop there.
constexpr std::int64_t kLastClock = (std::int64_t{kLastSerial} - kSerialEpoch + 1) * kSecondsPerDay - 1;
// libical's iterator gives nothing after this year.
constexpr int kLastIteratorYear = 2582;
// Cap on iterator calls in one ExpandWithLibical; reaching it makes Expand return false.
constexpr std::size_t kMaxIteratorSteps = 100000;

template <std::size_t N>
int CountOf(const short (&by)[N]) {
    // libical fills unused slots of a BY array with ICAL_RECURRENCE_ARRAY_MAX, so the count is the
    // number of slots before the first marker, or N when there is none.
    int n = 0;
    while (static_cast<std::size_t>(n) < N && by[n] != ICAL_RECURRENCE_ARRAY_MAX) ++n;
    return n;
}

// The number after "NAME=" among the parts of a rule, as written; nothing when the part is
// absent, -1 when it is no number of at most ten digits.
std::optional<std::int64_t> PartNumber(std::string_view rule, std::string_view name) {
    std::optional<std::int64_t> found;
    std::size_t start = 0;
    // Parts are split on ';' and names compared without case; when a part appears twice, the last
    // one decides.
    while (start <= rule.size()) {
        const std::size_t end = std::min(rule.find(';', start), rule.size());
        const std::string_view part = rule.substr(start, end - start);
        const std::size_t eq = part.find('=');
        if (eq != std::string_view::npos && EqualsNoCase(part.substr(0, eq), name)) {
            const std::string_view digits = part.substr(eq + 1);
            std::int64_t v = -1;
            const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
            // from_chars accepts a leading '-', so "COUNT=-3" gives -3, which Parse rejects by
            // range; trailing text or more than ten characters gives -1, as in "INTERVAL=2x".
            found = ec == std::errc{} && ptr == digits.data() + digits.size() && digits.size() <= 10 ? v : -1;
        }
        start = end + 1;
    }
    return found;
}

// Rounds toward negative infinity for positive b: FloorDiv(-1, 7) is -1, where plain division
// gives 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

struct Civil {
    int year;
    int month;  // 1..12
    int day;
};

Civil CivilOf(std::int64_t clock) {
    const auto ymd = YmdOf(DayOfSeconds(clock));
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

std::int64_t ClockOfCivil(int year, int month, int day, std::int32_t second) {
    return (std::int64_t{SerialOf(static_cast<unsigned>(year), static_cast<unsigned>(month), static_cast<unsigned>(day))} -
            kSerialEpoch) * kSecondsPerDay + second;
}

}  // namespace

std::optional<RecurrenceRule> RecurrenceRule::Parse(std::string_view value) {
    RecurrenceRule rule;
    // The text is kept because ExpandWithLibical parses it again on each call.
    rule.text_ = std::string(value);
    // libical keeps INTERVAL in 16 bits and COUNT in an int, and reads either without a check.
    const std::optional<std::int64_t> interval = PartNumber(value, "INTERVAL");
    const std::optional<std::int64_t> count = PartNumber(value, "COUNT");
    // Out-of-range values reject the whole rule before libical reads the text.
    if (interval && (*interval < 1 || *interval > kMaxIcsInterval)) return std::nullopt;
    if (count && (*count < 1 || *count > INT32_MAX)) return std::nullopt;

    // Cleared first so that an error left over from an earlier libical call is not taken as a
    // failure of this parse.
    icalerror_clear_errno();
    const icalrecurrencetype r = icalrecurrencetype_from_string(rule.text_.c_str());
    if (r.freq == ICAL_NO_RECURRENCE || icalerrno != ICAL_NO_ERROR) return std::nullopt;
    if (r.rscale && *r.rscale) return std::nullopt;  // other calendars than the Gregorian one
    // RFC 5545 allows only one of COUNT and UNTIL in a rule.
    if (count && !icaltime_is_null_time(r.until)) return std::nullopt;
    // The parts that the rule's frequency does not allow.
    const bool monthlyOrYearly = r.freq == ICAL_MONTHLY_RECURRENCE || r.freq == ICAL_YEARLY_RECURRENCE;
    // Every BYDAY entry must name a real weekday; an ordinal such as "2MO" is allowed only for
    // MONTHLY and YEARLY.
    for (int i = 0; i < CountOf(r.by_day); ++i) {
        const int weekday = icalrecurrencetype_day_day_of_week(r.by_day[i]);
        if (weekday < ICAL_SUNDAY_WEEKDAY || weekday > ICAL_SATURDAY_WEEKDAY) return std::nullopt;
        if (!monthlyOrYearly && icalrecurrencetype_day_position(r.by_day[i]) != 0) return std::nullopt;
    }
    // BYMONTHDAY with WEEKLY, BYWEEKNO outside YEARLY, and BYYEARDAY with DAILY, WEEKLY or MONTHLY
    // are rejected here and below.
    if (r.freq == ICAL_WEEKLY_RECURRENCE && CountOf(r.by_month_day) > 0) return std::nullopt;
    if (r.freq != ICAL_YEARLY_RECURRENCE && CountOf(r.by_week_no) > 0) return std::nullopt;
    if ((r.freq == ICAL_DAILY_RECURRENCE || r.freq == ICAL_WEEKLY_RECURRENCE || r.freq == ICAL_MONTHLY_RECURRENCE) &&
        CountOf(r.by_year_day) > 0)
        return std::nullopt;
    rule.freq_ = r.freq;
    // A missing INTERVAL means 1, and a missing COUNT is stored as 0, which the rest of the class
    // reads as no count.
    rule.interval_ = interval ? static_cast<int>(*interval) : 1;
    rule.count_ = count.value_or(0);
    // UNTIL is kept as a day and second together with its DATE and UTC flags; a time that
    // ClockOfIcalTime cannot convert rejects the rule.
    if (!icaltime_is_null_time(r.until)) {
        const std::optional<std::int64_t> until = ClockOfIcalTime(r.until);
        if (!until) return std::nullopt;
        IcsDateTime u;
        u.day = DayOfSeconds(*until);
        u.second = SecondOfDay(*until);
        u.isDate = r.until.is_date != 0;
        u.utc = icaltime_is_utc(r.until) != 0;
        rule.until_ = u;
    }
    // Weekdays are stored 0 for Sunday to 6 for Saturday, the numbering that weekdays_,
    // weekdayParts_ and the week arithmetic below use; a WKST outside libical's range falls back
    // to 1, Monday.
    rule.weekStart_ = r.week_start >= ICAL_SUNDAY_WEEKDAY && r.week_start <= ICAL_SATURDAY_WEEKDAY ? r.week_start - 1 : 1;
    rule.bySeconds_ = CountOf(r.by_second);
    rule.byMinutes_ = CountOf(r.by_minute);
    rule.byHours_ = CountOf(r.by_hour);
    const int byDay = CountOf(r.by_day);
    rule.byWeekdays_ = byDay > 0;
    rule.byDays_ = byDay > 0 || CountOf(r.by_month_day) > 0 || CountOf(r.by_year_day) > 0 ||
                   CountOf(r.by_week_no) > 0 || CountOf(r.by_month) > 0 || CountOf(r.by_set_pos) > 0;
    // ExpandWithLibical hands such a rule to libical as MONTHLY.
    rule.dailyAsMonthly_ = r.freq == ICAL_DAILY_RECURRENCE && rule.interval_ == 1 && CountOf(r.by_set_pos) == 0 &&
                           std::any_of(r.by_month_day, r.by_month_day + CountOf(r.by_month_day), [](short d) { return d < 0; });
    // Bit m is set for each BYMONTH value m from 1 to 12; bit 0 stays clear.
    for (int i = 0; i < CountOf(r.by_month); ++i)
        if (r.by_month[i] >= 1 && r.by_month[i] <= 12) rule.months_ |= static_cast<std::uint16_t>(1u << r.by_month[i]);
    // Both signs share one 64-bit set: day d sets bit d, and day -d sets bit 31 + d, so -1 sets
    // bit 32 and -31 sets bit 62.
    for (int i = 0; i < CountOf(r.by_month_day); ++i) {
        const int d = r.by_month_day[i];
        if (d >= 1 && d <= 31) rule.monthDays_ |= std::uint64_t{1} << d;
        if (d <= -1 && d >= -31) rule.monthDays_ |= std::uint64_t{1} << (31 - d);
    }
    // A negative week number -w sets bit w of lastWeekNumbers_, so -1 marks the last week of the
    // year.
    for (int i = 0; i < CountOf(r.by_week_no); ++i) {
        const int w = r.by_week_no[i];
        if (w >= 1 && w <= 53) rule.weekNumbers_ |= std::uint64_t{1} << w;
        if (w <= -1 && w >= -53) rule.lastWeekNumbers_ |= std::uint64_t{1} << -w;
    }
    rule.yearDays_.assign(r.by_year_day, r.by_year_day + CountOf(r.by_year_day));
    rule.setPositions_.assign(r.by_set_pos, r.by_set_pos + CountOf(r.by_set_pos));
    for (int i = 0; i < byDay; ++i)
        rule.weekdayParts_.push_back({static_cast<int>(icalrecurrencetype_day_day_of_week(r.by_day[i])) - 1,
                                      icalrecurrencetype_day_position(r.by_day[i])});
    // Counts how many of the five day-choosing parts appear, not their values; EstimateCost treats
    // two or more as needing a search.
    rule.dayParts_ = (CountOf(r.by_month) > 0) + (CountOf(r.by_week_no) > 0) + (CountOf(r.by_year_day) > 0) +
                     (CountOf(r.by_month_day) > 0) + (byDay > 0);
    // libical orders frequencies from SECONDLY to YEARLY, so this range is DAILY, WEEKLY, MONTHLY
    // and YEARLY.
    const bool steps = r.freq >= ICAL_DAILY_RECURRENCE && r.freq <= ICAL_YEARLY_RECURRENCE;
    const bool noTimeParts = rule.bySeconds_ == 0 && rule.byMinutes_ == 0 && rule.byHours_ == 0;
    // plain_ marks a rule that ExpandPlain computes without libical: any of these frequencies with
    // no BY part at all, or the weekly case below.
    if (steps && noTimeParts && !rule.byDays_) {
        rule.plain_ = true;
    } else if (r.freq == ICAL_WEEKLY_RECURRENCE && noTimeParts && CountOf(r.by_month_day) == 0 &&
               CountOf(r.by_year_day) == 0 && CountOf(r.by_week_no) == 0 && CountOf(r.by_month) == 0 &&
               CountOf(r.by_set_pos) == 0) {
        // Weekdays without an ordinal ("MO,WE"): each week the same days.
        rule.plain_ = true;
        // weekdays_ gets one bit per BYDAY weekday, counted from Sunday as 0, so "MO,WE" gives
        // bits 1 and 3, the value 10.
        for (int i = 0; i < byDay; ++i) {
            if (icalrecurrencetype_day_position(r.by_day[i]) != 0) rule.plain_ = false;
            rule.weekdays_ |= 1u << (static_cast<int>(icalrecurrencetype_day_day_of_week(r.by_day[i])) - 1);
        }
        if (!rule.plain_) rule.weekdays_ = 0;
    }
    return rule;
}

IcsRepeat::Kind RecurrenceRule::Kind() const {
    switch (freq_) {
        case ICAL_DAILY_RECURRENCE: return IcsRepeat::Kind::Daily;
        case ICAL_WEEKLY_RECURRENCE: return IcsRepeat::Kind::Weekly;
        case ICAL_MONTHLY_RECURRENCE: return IcsRepeat::Kind::Monthly;
        case ICAL_YEARLY_RECURRENCE: return IcsRepeat::Kind::Yearly;
        default: return IcsRepeat::Kind::Other;
    }
}

RecurrenceRule::Cost RecurrenceRule::EstimateCost(const Window& w) const {
    Cost cost;
    // A plain rule costs nothing because Expand never hands it to libical.
    if (plain_) return cost;
    static constexpr std::int64_t kUnit[] = {1, 60, 3600, kSecondsPerDay, 7 * kSecondsPerDay, 28 * kSecondsPerDay,
                                             365 * kSecondsPerDay};
    // Indexed by frequency from SECONDLY 0 to YEARLY 6; a month counts 28 days and a year 365, the
    // shortest lengths, so step is never too long and the period count errs high.
    const int freq = std::clamp(freq_, 0, 6);
    const std::int64_t step = kUnit[freq] * interval_;
    // libical searches its first instance from the start, a whole period at a time, however far
    // it lies; a rule whose parts no day passes it would search up to its last year. A month
    // costs it a hundred times a day.
    if (dayParts_ >= 2 || (freq_ < ICAL_DAILY_RECURRENCE && dayParts_ >= 1) || !setPositions_.empty()) {
        const DaySerial startDay = DayOfSeconds(w.start);
        // No candidate day means the rule yields no instance, and cost.never reports it.
        const std::optional<DaySerial> first = FirstCandidateDay(startDay);
        if (!first) {
            cost.never = true;
            return cost;
        }
        static constexpr std::int64_t kSearchCost[] = {1, 1, 1, 1, 1, 130, 10};
        // Days up to the first candidate, measured in steps and weighted by frequency; a MONTHLY
        // rule with interval 1 and a first candidate 280 days out costs 280 / 28 = 10 steps, times
        // 130, so 1300.
        cost.work += (std::int64_t{*first} - startDay) * kSecondsPerDay / step * kSearchCost[freq];
    }
    // Without COUNT the iterator can jump to from; with COUNT it has to count from the start, so
    // the span begins there.
    const bool jumps = count_ == 0 && w.from > w.start;
    const std::int64_t spanStart = jumps ? w.from : w.start;
    const std::int64_t spanEnd = std::min(w.to, w.until.value_or(w.to));
    // A span that ends before it begins still counts one period.
    std::int64_t periods = std::max<std::int64_t>(0, spanEnd - spanStart) / step + 1;
    // Where every BY part adds times within a period and none leaves a period out, each period
    // has an instance: COUNT periods at most.
    const bool everyPeriod = dayParts_ == 0 && setPositions_.empty() &&
                             (bySeconds_ == 0 || freq_ > ICAL_SECONDLY_RECURRENCE) &&
                             (byMinutes_ == 0 || freq_ > ICAL_MINUTELY_RECURRENCE) &&
                             (byHours_ == 0 || freq_ > ICAL_HOURLY_RECURRENCE);
    if (count_ > 0 && everyPeriod) periods = std::min(periods, count_);
    std::int64_t perPeriod = 1;
    // Each BY part finer than the frequency multiplies the instances per period by its count, and
    // day parts are taken at their widest; DAILY with BYHOUR=9,17 and BYMINUTE=0,30 gives 4.
    if (freq_ > ICAL_SECONDLY_RECURRENCE && bySeconds_) perPeriod *= bySeconds_;
    if (freq_ > ICAL_MINUTELY_RECURRENCE && byMinutes_) perPeriod *= byMinutes_;
    if (freq_ > ICAL_HOURLY_RECURRENCE && byHours_) perPeriod *= byHours_;
    if (freq_ == ICAL_WEEKLY_RECURRENCE && byWeekdays_) perPeriod *= 7;
    if (freq_ == ICAL_MONTHLY_RECURRENCE && byDays_) perPeriod *= 31;
    if (freq_ == ICAL_YEARLY_RECURRENCE && byDays_) perPeriod *= 366;
    // Jumping to the window steps through the periods before it, each far cheaper than an instance.
    const std::int64_t jump = jumps ? (w.from - w.start) / step / 8 : 0;
    cost.work += periods * perPeriod + jump;
    return cost;
}

bool RecurrenceRule::Expand(const Window& w, std::vector<std::int64_t>& out) const {
    // An empty window succeeds with nothing added; out is appended to and never cleared.
    if (w.from > w.to) return true;
    return plain_ ? ExpandPlain(w, out) : ExpandWithLibical(w, out);
}

bool RecurrenceRule::ExpandWithLibical(const Window& w, std::vector<std::int64_t>& out) const {
    icalrecurrencetype r = icalrecurrencetype_from_string(text_.c_str());
    if (dailyAsMonthly_) r.freq = ICAL_MONTHLY_RECURRENCE;
    // extraCount widens COUNT, capped at INT32_MAX so that the sum fits r.count.
    if (r.count > 0) r.count = static_cast<int>(std::min<std::int64_t>(INT32_MAX, r.count + w.extraCount));
    // Both times on one clock without zone: libical compares them as they are. Ending the rule
    // with the window also ends libical's search when nothing matches there (it would go on
    // to its last year).
    r.until = IcalTimeOf(std::min(w.until.value_or(w.to), w.to), w.startIsDate);
    icalrecur_iterator* it = icalrecur_iterator_new(r, IcalTimeOf(w.start, w.startIsDate));
    if (!it) return false;
    // With COUNT the iterator must run from the start so that instances before the window still
    // count; without it, set_start skips ahead to from.
    if (count_ == 0 && w.from > w.start && !icalrecur_iterator_set_start(it, IcalTimeOf(w.from, w.startIsDate))) {
        // A start libical cannot jump to lies beyond its last year: nothing there.
        icalrecur_iterator_free(it);
        return true;
    }
    bool ok = true;
    std::size_t steps = 0;
    // Starts below every clock so that the first instance always passes the check for a repeated
    // time.
    std::int64_t last = INT64_MIN;
    for (;;) {
        // The cost estimate keeps the iterator from long searches; this keeps it from long lists.
        if (++steps > kMaxIteratorSteps) {
            ok = false;
            break;
        }
        const icaltimetype t = icalrecur_iterator_next(it);
        if (icaltime_is_null_time(t)) break;
        const std::optional<std::int64_t> clock = ClockOfIcalTime(t);
        // A time past the window or past libical's last year, or one that cannot be converted,
        // ends the loop normally, and the result stays true.
        if (!clock || *clock > w.to || t.year > kLastIteratorYear) break;
        if (*clock <= last) {
            // Stuck on one instance: libical has lost its way in the rule.
            ok = false;
            break;
        }
        last = *clock;
        // Instances before from, reached when COUNT keeps the iterator at the start, are stepped
        // over without being emitted.
        if (*clock >= w.from) out.push_back(*clock);
    }
    icalrecur_iterator_free(it);
    // False after the step cap or a repeated time, with out still holding the times found before
    // that.
    return ok;
}

bool RecurrenceRule::ExpandPlain(const Window& w, std::vector<std::int64_t>& out) const {
    // The end is the earliest of the window's end, UNTIL and kLastClock.
    const std::int64_t to = std::min({w.to, w.until.value_or(w.to), kLastClock});
    // Every instance has the start's time of day, since a plain rule has no time parts.
    const std::int32_t time = SecondOfDay(w.start);
    const std::int64_t limit = count_ > 0 ? count_ + w.extraCount : INT64_MAX;  // instances of the rule, DTSTART's first
    const auto emit = [&](std::int64_t clock) {
        if (clock >= w.from && clock <= to) out.push_back(clock);
    };

    // DAILY, and WEEKLY without BYDAY, are a fixed step from the start.
    if (freq_ == ICAL_DAILY_RECURRENCE || (freq_ == ICAL_WEEKLY_RECURRENCE && weekdays_ == 0)) {
        const std::int64_t step = (freq_ == ICAL_DAILY_RECURRENCE ? 1 : 7) * std::int64_t{interval_} * kSecondsPerDay;
        // Ceiling division gives the first step at or after from, clamped to 0 when from lies
        // before the start; with a 7-day step and from 10 days after the start, it gives 2, the
        // instance 14 days on.
        const std::int64_t first = std::max<std::int64_t>(0, FloorDiv(w.from - w.start + step - 1, step));
        // k counts instances from DTSTART, so the COUNT limit holds even when the loop starts past
        // 0.
        for (std::int64_t k = first; k < limit; ++k) {
            const std::int64_t clock = w.start + k * step;
            if (clock > to) break;
            emit(clock);
        }
        return true;
    }

    if (freq_ == ICAL_WEEKLY_RECURRENCE) {
        const DaySerial startDay = DayOfSeconds(w.start);
        const int startWeekday = WeekdayNumber(startDay) - 1;
        // The first day, by WKST, of the week that holds the start; a Wednesday start (3) with
        // WKST Monday (1) goes (3 - 1 + 7) % 7 = 2 days back.
        const DaySerial weekZero = startDay - (startWeekday - weekStart_ + 7) % 7;
        int offsets[7], n = 0;  // the days of a week, counted from its first day
        // The chosen weekdays in week order from WKST; MO,WE with WKST=MO gives 0 and 2.
        for (int i = 0; i < 7; ++i)
            if (weekdays_ >> ((weekStart_ + i) % 7) & 1) offsets[n++] = i;
        int firstWeekCount = 0;
        // Chosen days of the first week that fall before the start are not instances;
        // firstWeekCount counts those on or after it.
        for (int i = 0; i < n; ++i) firstWeekCount += weekZero + offsets[i] >= startDay;
        const std::int64_t weekStep = 7 * std::int64_t{interval_};
        const std::int64_t fromDay = DayOfSeconds(w.from);
        // j is the first week, in steps of INTERVAL weeks, that can hold from, and counted is what
        // all earlier weeks held: the first week's share plus n for each later week, so COUNT
        // stops at the right instance without walking from the start.
        std::int64_t j = std::max<std::int64_t>(0, FloorDiv(fromDay - weekZero, weekStep));
        std::int64_t counted = j == 0 ? 0 : firstWeekCount + (j - 1) * n;
        for (; counted < limit; ++j) {
            const std::int64_t weekStartDay = weekZero + j * weekStep;
            // Ends once a week begins after the end.
            if ((weekStartDay - kSerialEpoch) * kSecondsPerDay > to) break;
            for (int i = 0; i < n && counted < limit; ++i) {
                const std::int64_t clock = (weekStartDay + offsets[i] - kSerialEpoch) * kSecondsPerDay + time;
                // Only the first week can hold days before the start, and they are skipped without
                // being counted.
                if (clock < w.start) continue;
                ++counted;
                emit(clock);
            }
        }
        return true;
    }

    // Monthly and yearly: the start's day of the month (and month) in every INTERVAL-th month or
    // year; where that day does not exist (31 April, 29 February of a common year), none.
    const Civil s = CivilOf(w.start);
    const bool monthly = freq_ == ICAL_MONTHLY_RECURRENCE;
    const std::int64_t stepMonths = std::int64_t{interval_} * (monthly ? 1 : 12);
    // Months are numbered as year * 12 + month - 1, so steps across a year's end are plain
    // arithmetic.
    const std::int64_t startMonth = std::int64_t{s.year} * 12 + (s.month - 1);
    const Civil f = CivilOf(std::max(w.from, w.start));
    // The step whose month holds from, or the start, rounded down; emit drops a time in that month
    // that lies before from.
    const std::int64_t firstStep = (std::int64_t{f.year} * 12 + (f.month - 1) - startMonth) / stepMonths;
    // Maps step k to its year and month, and tells whether the start's day exists there within
    // kLastYear.
    const auto exists = [&](std::int64_t k, int& year, int& month) {
        const std::int64_t m = startMonth + k * stepMonths;
        year = static_cast<int>(m / 12);
        month = static_cast<int>(m % 12) + 1;
        return year <= kLastYear && s.day <= DaysInMonth(year, month);
    };
    std::int64_t counted = firstStep;  // every step before has an instance when the day is in every month
    // A day above 28, or 29 February, is missing in some steps, so with COUNT the earlier steps
    // are walked to count only those that had it; monthly on the 31st from January has none in
    // February, April, June, September and November.
    if (count_ > 0 && (s.day > 28 || (s.month == 2 && s.day == 29))) {
        counted = 0;
        for (std::int64_t k = 0; k < firstStep && counted < limit; ++k) {
            int year, month;
            counted += exists(k, year, month);
        }
    }
    for (std::int64_t k = firstStep; counted < limit; ++k) {
        int year, month;
        const bool real = exists(k, year, month);
        // Going past kLastYear ends the walk, while a missing day skips only its own step.
        if (year > kLastYear) break;
        if (!real) continue;
        const std::int64_t clock = ClockOfCivil(year, month, s.day, time);
        if (clock > to) break;
        ++counted;
        emit(clock);
    }
    return true;
}

std::optional<DaySerial> RecurrenceRule::FirstCandidateDay(DaySerial day) const {
    // The calendar walked day by day with its fields kept up to date, cheaper than converting
    // each day; a month that BYMONTH leaves out is passed over whole.
    const Civil c = CivilOf((std::int64_t{day} - kSerialEpoch) * kSecondsPerDay);
    int year = c.year, month = c.month, monthDay = c.day;
    int weekday = WeekdayNumber(day) - 1;
    // BYDAY ordinals count within the month for MONTHLY or when BYMONTH is given, and within the
    // year otherwise; a YEARLY rule with BYMONTHDAY or BYYEARDAY accepts either count.
    const bool monthOrdinals = freq_ == ICAL_MONTHLY_RECURRENCE || months_ != 0;
    const bool eitherOrdinal = freq_ == ICAL_YEARLY_RECURRENCE && (monthDays_ != 0 || !yearDays_.empty());

    // BYSETPOS picks among the instances of a period: the days that pass, times the clock times
    // that the finer BY parts give each of them.
    std::int64_t timesPerDay = 1;
    if (freq_ > ICAL_SECONDLY_RECURRENCE && bySeconds_) timesPerDay *= bySeconds_;
    if (freq_ > ICAL_MINUTELY_RECURRENCE && byMinutes_) timesPerDay *= byMinutes_;
    if (freq_ > ICAL_HOURLY_RECURRENCE && byHours_) timesPerDay *= byHours_;
    // A number that changes exactly when the rule's period changes: the year, the month index, the
    // week from WKST, or the day itself for DAILY and finer.
    const auto periodOf = [&](DaySerial d) -> std::int64_t {
        switch (freq_) {
            case ICAL_YEARLY_RECURRENCE: return year;
            case ICAL_MONTHLY_RECURRENCE: return std::int64_t{year} * 12 + month;
            case ICAL_WEEKLY_RECURRENCE: return FloorDiv(d - weekStart_ - 1, 7);  // 31.12.1899 was a Sunday
            default: return d;
        }
    };
    // Whether any BYSETPOS value picks an existing instance: 3 needs at least 3 instances, and -2
    // needs at least 2.
    const auto positionsFit = [&](std::int64_t instances) {
        return std::any_of(setPositions_.begin(), setPositions_.end(),
                           [&](int p) { return (p > 0 && p <= instances) || (p < 0 && -p <= instances); });
    };
    std::int64_t period = periodOf(day), inPeriod = 0;
    std::optional<DaySerial> firstInPeriod;

    // 146097 days is one 400-year Gregorian cycle, after which dates and weekdays repeat, so a day
    // pattern found nowhere within it is found nowhere later.
    const DaySerial end = day + 146097;
    while (day < end && year <= kLastYear) {
        const std::int64_t now = periodOf(day);
        // When a new period begins, the one just finished is judged, and its first passing day is
        // returned if BYSETPOS can pick one of its instances.
        if (now != period) {
            if (firstInPeriod && positionsFit(inPeriod * timesPerDay)) return firstInPeriod;
            period = now;
            inPeriod = 0;
            firstInPeriod.reset();
        }
        const int monthLength = DaysInMonth(year, month);
        bool pass = months_ == 0 || (months_ >> month & 1);
        // Without BYSETPOS a month left out by BYMONTH is passed over in one jump to the 1st of
        // the next month; with BYSETPOS the loop goes on day by day.
        if (!pass && setPositions_.empty()) {
            const int rest = monthLength - monthDay + 1;
            day += rest;
            weekday = (weekday + rest) % 7;
            monthDay = 1;
            if (++month > 12) month = 1, ++year;
            continue;
        }
        const DaySerial yearStart = SerialOf(static_cast<unsigned>(year), 1, 1);
        const int yearLength = DaysInYear(year);
        const int yearDay = day - yearStart + 1;
        if (pass && monthDays_ != 0)
            pass = (monthDays_ >> monthDay & 1) || (monthDays_ >> (31 + monthLength - monthDay + 1) & 1);
        if (pass && !yearDays_.empty())
            pass = std::any_of(yearDays_.begin(), yearDays_.end(),
                               [&](int d) { return d == yearDay || d == yearDay - yearLength - 1; });
        if (pass && (weekNumbers_ | lastWeekNumbers_) != 0) {
            // Week 1 is the first week (from WKST) with at least four days of the year.
            const auto firstWeekStart = [&](int y) {
                const DaySerial jan1 = SerialOf(static_cast<unsigned>(y), 1, 1);
                const int back = (WeekdayNumber(jan1) - 1 - weekStart_ + 7) % 7;
                // back is how many days 1 January lies after the week's first day; when it is 3 or
                // fewer, that week holds at least four days of the new year and is week 1, and
                // otherwise week 1 starts a week later.
                return back <= 3 ? jan1 - back : jan1 - back + 7;
            };
            int weekYear = year;
            DaySerial weekOne = firstWeekStart(year);
            // A day before week 1 belongs to the previous week-year, and a day on or after next
            // year's week 1 belongs to the next.
            if (day < weekOne) weekOne = firstWeekStart(--weekYear);
            else if (day >= firstWeekStart(year + 1)) weekOne = firstWeekStart(++weekYear);
            const int number = (day - weekOne) / 7 + 1;
            const int weeks = (firstWeekStart(weekYear + 1) - weekOne) / 7;
            // weeks is the week count of the week-year, so a negative BYWEEKNO matches counting
            // back, the last week being weeks - number + 1 = 1.
            pass = (weekNumbers_ >> number & 1) || (lastWeekNumbers_ >> (weeks - number + 1) & 1);
        }
        if (pass && !weekdayParts_.empty()) {
            // Ordinals from the day's place: the 29th of a 31-day month is the 5th of its weekday
            // and, from the end, (31 - 29) / 7 + 1 = the 1st, so it matches both 5 and -1.
            const int inMonth = (monthDay - 1) / 7 + 1, inMonthFromEnd = (monthLength - monthDay) / 7 + 1;
            const int inYear = (yearDay - 1) / 7 + 1, inYearFromEnd = (yearLength - yearDay) / 7 + 1;
            pass = std::any_of(weekdayParts_.begin(), weekdayParts_.end(), [&](const WeekdayPart& p) {
                if (p.weekday != weekday) return false;
                if (p.ordinal == 0) return true;
                const bool byMonth = p.ordinal == inMonth || p.ordinal == -inMonthFromEnd;
                const bool byYear = p.ordinal == inYear || p.ordinal == -inYearFromEnd;
                return eitherOrdinal ? byMonth || byYear : monthOrdinals ? byMonth : byYear;
            });
        }
        if (pass) {
            // Without BYSETPOS the first passing day is the answer at once.
            if (setPositions_.empty()) return day;
            if (!firstInPeriod) firstInPeriod = day;
            ++inPeriod;
        }
        ++day;
        weekday = (weekday + 1) % 7;
        if (++monthDay > monthLength) {
            monthDay = 1;
            if (++month > 12) month = 1, ++year;
        }
    }
    // The last period, cut off by the search limit or kLastYear, is judged the same way.
    if (firstInPeriod && positionsFit(inPeriod * timesPerDay)) return firstInPeriod;
    return std::nullopt;
}

std::optional<std::int64_t> RecurrenceRule::LastInstance(const Window& w) const {
    // A rule that is not plain, or one without COUNT, is bounded only by UNTIL, which may be
    // nothing.
    if (!plain_ || count_ == 0) return w.until;
    // A bound, not the instance itself: COUNT steps, widened by the steps that may have no day
    // (31st of a short month, 29 February) and the weekdays of a week.
    std::int64_t steps = count_;
    std::int64_t step = std::int64_t{interval_} * kSecondsPerDay;
    const Civil s = CivilOf(w.start);
    switch (freq_) {
        case ICAL_DAILY_RECURRENCE: break;
        case ICAL_WEEKLY_RECURRENCE: step *= 7; break;
        case ICAL_MONTHLY_RECURRENCE:
            step *= 31;
            // A start day above 28 can miss months, so the step count is doubled and 12 more are
            // added.
            if (s.day > 28) steps = steps * 2 + 12;
            break;
        default:
            step *= 366;
            // 29 February recurs every four years but sometimes only after eight, as around a
            // century year that is not a leap year, hence eight steps per count plus eight.
            if (s.month == 2 && s.day == 29) steps = steps * 8 + 8;
            break;
    }
    // Dividing instead of multiplying avoids overflow; a bound beyond kLastClock becomes
    // kLastClock.
    if (steps > (kLastClock - w.start) / step) return kLastClock;
    return w.start + steps * step;
}

}  // namespace datolino
