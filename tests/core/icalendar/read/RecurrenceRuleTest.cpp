/*
 * Checks RecurrenceRule's expansion against libical's own iterator, which steps every instance
 * from DTSTART. The first test compares random rules that must count as plain. The second mixes in
 * BY parts and windows years after the start, skipping rules that are judged never to match or
 * that Expand refuses. Fixed cases then hold the RFC's days where libical's differ, and a last
 * test checks that rules no day can pass are judged as never. Times are plain second counts from
 * the day kSerialEpoch; a Window carries the start, the shown range from..to and an optional
 * until.
 */
#include "core/icalendar/read/RecurrenceRule.h"

#include <gtest/gtest.h>
#include <libical/ical.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace datolino {
namespace {

// Seconds since midnight of kSerialEpoch's day; Clock(2024, 1, 1, 9 * 3600) is 09:00 on 1 January
// 2024.
std::int64_t Clock(int y, unsigned m, unsigned d, int seconds = 0) {
    return (std::int64_t{SerialOf(y, m, d)} - kSerialEpoch) * kSecondsPerDay + seconds;
}

// Turns a clock back into a libical time; for a date, only year, month and day are set and is_date
// is raised.
icaltimetype ClockTime(std::int64_t clock, bool isDate) {
    const auto ymd = YmdOf(DayOfSeconds(clock));
    icaltimetype t = icaltime_null_time();
    t.year = static_cast<int>(ymd.year());
    t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    t.is_date = isDate;
    if (!isDate) {
        const int s = SecondOfDay(clock);
        t.hour = s / 3600;
        t.minute = s / 60 % 60;
        t.second = s % 60;
    }
    return t;
}

// The plain reference: libical's iterator from DTSTART, every instance, no jump.
std::vector<std::int64_t> Reference(const std::string& rule, const RecurrenceRule::Window& w) {
    // Parsed by libical itself, so the two sides share only the rule text.
    icalrecurrencetype r = icalrecurrencetype_from_string(rule.c_str());
    // Ended with the window, so that a rule that matches nothing does not run to libical's last year.
    r.until = ClockTime(std::min(w.until.value_or(w.to), w.to), w.startIsDate);
    std::vector<std::int64_t> out;
    // The iterator runs from DTSTART; a null iterator gives no instances.
    icalrecur_iterator* it = icalrecur_iterator_new(r, ClockTime(w.start, w.startIsDate));
    if (!it) return out;
    for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t); t = icalrecur_iterator_next(it)) {
        const std::int64_t c = Clock(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day),
                                     t.is_date ? 0 : t.hour * 3600 + t.minute * 60 + t.second);
        // Every instance from the start is generated; those before from are dropped, and the first
        // one past to ends the walk.
        if (c > w.to) break;
        if (c >= w.from) out.push_back(c);
    }
    icalrecur_iterator_free(it);
    // An instance set: libical gives a day twice that BYDAY lists twice.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Parse and Expand must both succeed; a failure is recorded and leaves the list empty.
std::vector<std::int64_t> Expanded(const std::string& rule, const RecurrenceRule::Window& w) {
    const std::optional<RecurrenceRule> r = RecurrenceRule::Parse(rule);
    EXPECT_TRUE(r) << rule;
    std::vector<std::int64_t> out;
    if (r) {
        EXPECT_TRUE(r->Expand(w, out)) << rule;
    }
    return out;
}

std::string Pick(std::mt19937& rng, std::initializer_list<const char*> options) {
    std::uniform_int_distribution<std::size_t> d(0, options.size() - 1);
    return *(options.begin() + d(rng));
}

// Both bounds are included, so Between(rng, 0, 1) is a coin toss.
int Between(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

// A random start, and a window of one year some years after it.
RecurrenceRule::Window RandomWindow(std::mt19937& rng, int maxYearsAfter) {
    RecurrenceRule::Window w;
    w.startIsDate = Between(rng, 0, 3) == 0;
    const int year = Between(rng, 1950, 2300);
    w.start = Clock(year, static_cast<unsigned>(Between(rng, 1, 12)), static_cast<unsigned>(Between(rng, 1, 31)),
                    w.startIsDate ? 0 : Between(rng, 0, 86399));
    w.start -= SecondOfDay(w.start) * w.startIsDate;
    const int shown = year + Between(rng, -1, maxYearsAfter);
    w.from = Clock(shown, 1, 1);
    w.to = Clock(shown, 12, 31, 86399);
    return w;
}

TEST(RecurrenceRule, PlainRulesGiveLibicalsInstances) {
    // A fixed seed makes every run draw the same rules, so a failure repeats.
    std::mt19937 rng(4711);
    for (int i = 0; i < 800; ++i) {
        const std::string freq = Pick(rng, {"DAILY", "WEEKLY", "MONTHLY", "YEARLY"});
        // Daily rules stay at most six years before their window and yearly ones up to 200,
        // because the reference steps every instance from the start.
        RecurrenceRule::Window w = RandomWindow(rng, freq == "DAILY" ? 6 : freq == "YEARLY" ? 200 : 30);
        std::string rule = "FREQ=" + freq;
        // INTERVAL is drawn from 1 to 4, or from 1 to 40 one time in four.
        if (Between(rng, 0, 1)) rule += ";INTERVAL=" + std::to_string(Between(rng, 1, Between(rng, 0, 3) ? 4 : 40));
        if (freq == "WEEKLY" && Between(rng, 0, 1)) {
            // libical counts the weeks of an INTERVAL from the wrong week when DTSTART's weekday
            // is not listed or the week does not start on Monday (see the RFC cases below).
            static constexpr const char* kDays[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
            const int startDay = WeekdayNumber(DayOfSeconds(w.start)) - 1;
            std::string days;
            for (int d = 0; d < 7; ++d)
                if (d == startDay || Between(rng, 0, 2) == 0) days += std::string(days.empty() ? "" : ",") + kDays[d];
            rule += ";BYDAY=" + days;
            if (rule.find("INTERVAL") == std::string::npos) rule += ";WKST=" + Pick(rng, {"MO", "SU", "WE", "SA"});
        }
        // A third of the rules get a COUNT of up to 30 or up to 3000. Another third get an UNTIL
        // up to 40 years on, shifted up to an hour either way, so it may fall between instances or
        // just before the start.
        switch (Between(rng, 0, 2)) {
            case 0: rule += ";COUNT=" + std::to_string(Between(rng, 1, Between(rng, 0, 1) ? 30 : 3000)); break;
            case 1: w.until = w.start + std::int64_t{Between(rng, 0, 40 * 366)} * kSecondsPerDay + Between(rng, -3600, 3600); break;
            default: break;
        }
        const std::optional<RecurrenceRule> parsed = RecurrenceRule::Parse(rule);
        // Every rule drawn here, FREQ with at most INTERVAL, a weekly BYDAY and WKST, and COUNT or
        // UNTIL, must count as plain.
        ASSERT_TRUE(parsed && parsed->IsPlain()) << rule;
        EXPECT_EQ(Expanded(rule, w), Reference(rule, w)) << rule << " start " << w.start << " from " << w.from;
    }
}

TEST(RecurrenceRule, JumpingToTheWindowGivesWhatSteppingFromTheStartGives) {
    std::mt19937 rng(815);
    int compared = 0;
    for (int i = 0; i < 150; ++i) {
        const std::string freq = Pick(rng, {"DAILY", "WEEKLY", "MONTHLY", "YEARLY"});
        RecurrenceRule::Window w = RandomWindow(rng, freq == "DAILY" ? 4 : 15);
        std::string rule = "FREQ=" + freq;
        if (Between(rng, 0, 1)) rule += ";INTERVAL=" + std::to_string(Between(rng, 1, 5));
        if (freq == "WEEKLY" && Between(rng, 0, 1)) {
            static constexpr const char* kDays[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
            // The weekly BYDAY always holds the start's weekday, as in the test above.
            rule += ";BYDAY=" + std::string(kDays[WeekdayNumber(DayOfSeconds(w.start)) - 1]) + Pick(rng, {"", ",FR", ",SA,SU"});
        }
        if (freq == "MONTHLY" || freq == "YEARLY")
            if (Between(rng, 0, 1)) rule += ";BYDAY=" + Pick(rng, {"1MO", "-1FR", "2TU,4TH", "MO,WE,FR", "SU", "-2SA"});
        // (libical 3.0 finds no day for a negative BYMONTHDAY of a daily rule: see below.)
        if (freq == "DAILY" && Between(rng, 0, 1)) rule += ";BYMONTHDAY=" + Pick(rng, {"1", "15,30", "29"});
        if (freq == "MONTHLY" || freq == "YEARLY")
            if (Between(rng, 0, 1)) rule += ";BYMONTHDAY=" + Pick(rng, {"1", "-1", "15,30", "-3", "29"});
        if (freq == "YEARLY" && Between(rng, 0, 1)) rule += ";BYMONTH=" + Pick(rng, {"2", "1,7", "3,10", "12"});
        if (freq == "MONTHLY" && Between(rng, 0, 2) == 0) rule += ";BYSETPOS=" + Pick(rng, {"1", "-1", "2,-2"});
        // BYHOUR only for timed starts, since a date start has no hour.
        if (!w.startIsDate && Between(rng, 0, 3) == 0) rule += ";BYHOUR=" + Pick(rng, {"9", "8,17"});
        if (Between(rng, 0, 2) == 0) w.until = w.start + std::int64_t{Between(rng, 0, 60 * 366)} * kSecondsPerDay;
        std::vector<std::int64_t> expanded;
        const std::optional<RecurrenceRule> parsed = RecurrenceRule::Parse(rule);
        ASSERT_TRUE(parsed) << rule;
        const RecurrenceRule::Cost cost = parsed->EstimateCost(w);
        // Rules judged to match no day, or that Expand refuses, are skipped; the count check below
        // keeps skips from emptying the test.
        if (cost.never || !parsed->Expand(w, expanded)) continue;  // a rule no day or libical refuses
        ++compared;
        EXPECT_EQ(expanded, Reference(rule, w)) << rule << " start " << w.start << " from " << w.from;
    }
    EXPECT_GT(compared, 100);
}

std::vector<std::string> Days(const std::vector<std::int64_t>& clocks) {
    std::vector<std::string> out;
    for (const std::int64_t c : clocks) out.push_back(FormatYyyymmdd(Day::FromSerial(DayOfSeconds(c))));
    return out;
}

struct RuleCase {
    const char* why;
    const char* rule;
    int year, month, day;  // DTSTART, 09:00
    std::vector<std::string> days;  // the first instances in 1997 and 1998
};

// Where libical 3.0 gives other days than RFC 5545 (section 3.8.5.3 and the BY part table).
TEST(RecurrenceRule, FollowsTheRfcWhereLibicalDoesNot) {
    // With WKST=MO the two-week blocks start on Monday 4 August, giving Tuesday 5 and Sunday 10,
    // then 19 and 24. With WKST=SU the block runs from Sunday 3 to Saturday 9, and its Sunday lies
    // before the start, so only the 5th counts; then 17 and 19, then 31. A start on Thursday 7
    // August counts its own week as the first, giving Sunday 10, then 24 and 7 September.
    const std::vector<RuleCase> cases = {
        {"WKST=MO: the weeks of an INTERVAL start on Monday", "FREQ=WEEKLY;INTERVAL=2;COUNT=4;BYDAY=TU,SU;WKST=MO",
         1997, 8, 5, {"19970805", "19970810", "19970819", "19970824"}},
        {"WKST=SU: the same rule, weeks from Sunday", "FREQ=WEEKLY;INTERVAL=2;COUNT=4;BYDAY=TU,SU;WKST=SU", 1997, 8,
         5, {"19970805", "19970817", "19970819", "19970831"}},
        {"a start on a day the rule does not list: its week is the first", "FREQ=WEEKLY;INTERVAL=2;COUNT=3;BYDAY=SU",
         1997, 8, 7, {"19970810", "19970824", "19970907"}},
        {"a negative day of the month in a daily rule", "FREQ=DAILY;BYMONTHDAY=-1;COUNT=3", 1997, 9, 2,
         {"19970930", "19971031", "19971130"}},
    };
    for (const RuleCase& c : cases) {
        RecurrenceRule::Window w;
        w.start = Clock(c.year, static_cast<unsigned>(c.month), static_cast<unsigned>(c.day), 9 * 3600);
        w.from = w.start;
        // The window runs from DTSTART to the end of 1998, so each case's COUNT, not the window,
        // ends the list.
        w.to = Clock(1998, 12, 31, 86399);
        EXPECT_EQ(Days(Expanded(c.rule, w)), c.days) << c.why;
    }
}

TEST(RecurrenceRule, ARuleThatNoDayPassesCostsNothingAndHasNoInstance) {
    RecurrenceRule::Window w;
    w.start = Clock(2020, 1, 1, 9 * 3600);
    w.from = Clock(2024, 1, 1);
    w.to = Clock(2024, 12, 31, 86399);
    // A second Tuesday falls on the 8th to 14th and a fourth Thursday on the 22nd to 28th, never
    // on the 15th or 30th. -1FR yields one day a month, so BYSETPOS=2 finds nothing, and day 366
    // is always in December, never in January.
    for (const char* rule : {"FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30", "FREQ=MONTHLY;BYDAY=2TU,4TH;BYMONTHDAY=15,30",
                             "FREQ=SECONDLY;BYMONTH=4;BYMONTHDAY=31", "FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30",
                             "FREQ=MONTHLY;BYDAY=-1FR;BYSETPOS=2", "FREQ=YEARLY;BYYEARDAY=366;BYMONTH=1"}) {
        const std::optional<RecurrenceRule> r = RecurrenceRule::Parse(rule);
        ASSERT_TRUE(r) << rule;
        EXPECT_TRUE(r->EstimateCost(w).never) << rule;
    }
    // Rare but real: Friday the 13th of February.
    const std::optional<RecurrenceRule> rare = RecurrenceRule::Parse("FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=13;BYDAY=FR");
    ASSERT_TRUE(rare);
    // A rule that matches rarely must still not be judged never.
    EXPECT_FALSE(rare->EstimateCost(w).never);
}

}  // namespace
}  // namespace datolino
