// The occurrences of an opened iCalendar within some days: each record's recurrence set (DTSTART,
// RRULE, RDATE, less EXDATE and the instances its overrides take over), placed on the local clock.
#include <algorithm>

#include "core/icalendar/read/ContentLine.h"
#include "core/icalendar/read/IcsCalendar.h"
#include "core/icalendar/read/IcsCalendarData.h"
#include "core/icalendar/read/IcsText.h"
#include "core/icalendar/read/RecurrenceRule.h"

namespace datolino {
namespace {

// What libical may spend, in steps of its iterator (some microseconds each): on one rule, and
// on all rules of one call. A rule beyond them is left out and reported, never waited for.
constexpr std::int64_t kMaxRuleWork = 300'000;
constexpr std::int64_t kMaxCallWork = 3'000'000;
// 16 bytes each: 512 MiB of occurrences at most.
constexpr std::size_t kMaxOccurrences = std::size_t{1} << 25;

std::int64_t ClockOfDay(std::int64_t day) { return (day - kSerialEpoch) * kSecondsPerDay; }

// One occurrence of a record, before it is placed.
struct Hit {
    DaySerial day;
    std::int16_t minute;  // -1 all day
    DaySerial lastDay;
};

// One instance of a recurrence set on its series' clock; a PERIOD of an RDATE has an end of its own.
struct Instance {
    std::int64_t clock;
    std::int64_t end;  // INT64_MIN: the component's length
};

class Expander {
public:
    Expander(const IcsCalendar::Data& d, DaySerial first, DaySerial last) : d_(d), first_(first), last_(last) {}

    // The hits of record R, by day, one a day (the earliest). Nothing but a reason when R must
    // be left out now. UsedLibical tells whether expanding R again would cost libical's work.
    std::optional<std::string> Expand(std::uint32_t r, std::vector<Hit>& hits, bool& usedLibical);

private:
    // The window of clock times, on a record's clock, whose local days can be First..Last.
    std::pair<std::int64_t, std::int64_t> Window(std::uint32_t zone, bool isDate) const {
        const int margin = zone >= IcsZones::kUtc && !isDate ? 2 : 0;
        return {ClockOfDay(std::int64_t{first_} - margin), ClockOfDay(std::int64_t{last_} + 1 + margin) - 1};
    }
    std::optional<std::string> Series(const IcsRecord& m, std::int64_t from, std::int64_t to, std::vector<Instance>& out,
                                      bool& usedLibical);
    std::optional<std::string> RuleInstances(const IcsRecord& m, const RecurrenceRule& rule, std::int64_t from,
                                             std::int64_t to, std::vector<Instance>& out, bool& usedLibical);
    // A DATE, DATE-TIME or (of an RDATE) PERIOD value of an RDATE or EXDATE line on the clock of series M.
    std::optional<Instance> OnClock(const IcsRecord& m, std::string_view item, std::string_view params, bool periods,
                                    bool& isDate) const;
    void Place(std::int64_t clock, std::int64_t end, bool isDate, std::uint32_t zone, const IcsRecord& length,
               std::vector<Hit>& hits) const;
    std::uint32_t ZoneOfParams(const IcsRecord& m, std::string_view params) const;

    const IcsCalendar::Data& d_;
    DaySerial first_, last_;
    std::int64_t spent_ = 0;
    std::vector<Instance> instances_;
    std::vector<std::int64_t> clocks_;
};

std::uint32_t Expander::ZoneOfParams(const IcsRecord& m, std::string_view params) const {
    const std::optional<std::string_view> tzid = FindParam(params, "TZID");
    if (!tzid) return IcsZones::kFloating;
    // The zones were resolved when the file was read; the same TZID names the same zone.
    return d_.zones.Find(*tzid, d_.DefinitionOf(m.file, *tzid)).value_or(IcsZones::kFloating);
}

std::optional<Instance> Expander::OnClock(const IcsRecord& m, std::string_view item, std::string_view params,
                                          bool periods, bool& isDate) const {
    std::optional<IcsDateTime> t = ParseIcsDateTime(item);
    std::optional<IcsDateTime> periodEnd;
    std::optional<IcsDuration> periodLength;
    if (!t && !periods) return std::nullopt;  // passed over when the file was read
    if (!t) {
        const std::optional<IcsPeriod> period = ParseIcsPeriod(item);
        if (!period) return std::nullopt;
        t = period->start;
        periodEnd = period->end;
        if (!periodEnd) periodLength = period->duration;
    }
    isDate = t->isDate;
    const std::uint32_t zone = t->utc ? IcsZones::kUtc : t->isDate ? IcsZones::kFloating : ZoneOfParams(m, params);
    // A time in another zone than the series' moves to the series' clock; one without zone, or
    // a series without zone, stays as written.
    const auto move = [&](const IcsDateTime& v, std::uint32_t z) {
        if (m.startZone < IcsZones::kUtc || z == IcsZones::kFloating || z == m.startZone) return v.Seconds();
        return d_.zones.ToClock(m.startZone, d_.zones.ToUtc(z, v.Seconds()));
    };
    Instance instance{move(*t, zone), INT64_MIN};
    if (periodEnd) instance.end = move(*periodEnd, periodEnd->utc ? IcsZones::kUtc : zone);
    if (periodLength)
        instance.end = instance.clock + periodLength->days * kSecondsPerDay + periodLength->seconds;
    return instance;
}

std::optional<std::string> Expander::RuleInstances(const IcsRecord& m, const RecurrenceRule& rule, std::int64_t from,
                                                   std::int64_t to, std::vector<Instance>& out, bool& usedLibical) {
    RecurrenceRule::Window w;
    w.start = m.start.Seconds();
    w.startIsDate = m.start.isDate;
    w.until = UntilOnClock(rule, m.start, m.startZone, d_.zones);
    w.from = from;
    w.to = to;
    // An instance at a clock time that a change to summer time skips is no instance, and COUNT
    // does not count it: with COUNT, the instances from the start tell how many were skipped.
    const bool gaps = m.startZone >= 2 && !m.start.isDate;
    if (gaps && rule.HasCount()) w.from = w.start;
    const RecurrenceRule::Cost cost = rule.EstimateCost(w);
    if (cost.never) return std::nullopt;
    if (!rule.IsPlain()) {
        usedLibical = true;
        if (cost.work > kMaxRuleWork || spent_ + cost.work > kMaxCallWork)
            return std::string("Die Wiederholungsregel ist zu aufwendig, um ihre Termine in diesem Zeitraum auszurechnen");
        spent_ += cost.work;
    }
    for (std::int64_t skipped = 0;;) {
        clocks_.clear();
        w.extraCount = skipped;
        if (!rule.Expand(w, clocks_)) {
            // A refused rule may have cost libical a long search: it counts as a whole rule.
            spent_ += kMaxRuleWork;
            return std::string("libical kann die Wiederholungsregel nicht auswerten");
        }
        if (!gaps) break;
        const auto missing = std::erase_if(clocks_, [&](std::int64_t c) { return !d_.zones.Exists(m.startZone, c); });
        if (!rule.HasCount() || static_cast<std::int64_t>(missing) == skipped) break;
        skipped = static_cast<std::int64_t>(missing);
    }
    for (const std::int64_t c : clocks_)
        if (c >= from && c <= to) out.push_back({c, INT64_MIN});
    return std::nullopt;
}

std::optional<std::string> Expander::Series(const IcsRecord& m, std::int64_t from, std::int64_t to, std::vector<Instance>& out,
                                            bool& usedLibical) {
    const std::int64_t start = m.start.Seconds();
    out.clear();
    if (start >= from && start <= to) out.push_back({start, INT64_MIN});
    if (!m.Has(kRepeats) && !m.Has(kExcludes)) return std::nullopt;
    std::vector<std::int64_t> exactExclusions;
    std::vector<DaySerial> dayExclusions;
    std::optional<std::string> why;
    ForEachOwnLine(d_.Lines(m), [&](std::string_view line, std::string_view name) {
        const bool rrule = EqualsNoCase(name, "RRULE"), rdate = EqualsNoCase(name, "RDATE"), exdate = EqualsNoCase(name, "EXDATE");
        if (!rrule && !rdate && !exdate) return true;
        const std::optional<ContentLine> split = SplitContentLine(line);
        if (!split) return true;  // the reader checked every such line
        if (rrule) {
            if (const std::optional<RecurrenceRule> rule = RecurrenceRule::Parse(split->value))
                why = RuleInstances(m, *rule, from, to, out, usedLibical);
            return !why;
        }
        ForEachIcsListItem(split->value, [&](std::string_view item) {
            bool isDate = false;
            const std::optional<Instance> t = OnClock(m, item, split->params, rdate, isDate);
            if (!t) return;
            if (exdate && isDate && !m.start.isDate) dayExclusions.push_back(DayOfSeconds(t->clock));
            else if (exdate) exactExclusions.push_back(t->clock);
            else if (t->clock >= from && t->clock <= to) out.push_back(*t);
        });
        return true;
    });
    if (why) return why;
    // One instance a time; an RDATE's period (an end of its own) wins over the plain length.
    const auto byTime = [](const Instance& a, const Instance& b) { return a.clock != b.clock ? a.clock < b.clock : a.end > b.end; };
    if (!std::is_sorted(out.begin(), out.end(), byTime)) std::sort(out.begin(), out.end(), byTime);
    out.erase(std::unique(out.begin(), out.end(), [](const Instance& a, const Instance& b) { return a.clock == b.clock; }),
              out.end());
    std::sort(exactExclusions.begin(), exactExclusions.end());
    std::sort(dayExclusions.begin(), dayExclusions.end());
    std::erase_if(out, [&](const Instance& i) {
        return std::binary_search(exactExclusions.begin(), exactExclusions.end(), i.clock) ||
               std::binary_search(dayExclusions.begin(), dayExclusions.end(), DayOfSeconds(i.clock));
    });
    return std::nullopt;
}

void Expander::Place(std::int64_t clock, std::int64_t end, bool isDate, std::uint32_t zone, const IcsRecord& length,
                     std::vector<Hit>& hits) const {
    const bool ownEnd = end != INT64_MIN;
    if (isDate) {
        const DaySerial day = DayOfSeconds(clock);
        const std::int64_t days = ownEnd ? (end - clock) / kSecondsPerDay : length.lengthDays;
        hits.push_back({day, -1, static_cast<DaySerial>(day + std::clamp<std::int64_t>(days - 1, 0, kLastSerial - day))});
        return;
    }
    const std::int64_t byDays = ownEnd ? end : clock + std::int64_t{length.lengthDays} * kSecondsPerDay;
    const std::int64_t extra = ownEnd ? 0 : length.lengthSeconds;
    // The last day it covers: the day of its last second, no later than the last day there is.
    const auto lastDay = [](DaySerial day, DaySerial stopDay) { return std::clamp(stopDay, day, std::max(day, kLastSerial)); };
    if (zone == IcsZones::kFloating) {
        const DaySerial day = DayOfSeconds(clock);
        const std::int64_t stop = byDays + extra;
        hits.push_back({day, static_cast<std::int16_t>(SecondOfDay(clock) / 60), stop > clock ? lastDay(day, DayOfSeconds(stop - 1)) : day});
        return;
    }
    const std::int64_t utc = d_.zones.ToUtc(zone, clock);
    const LocalTime local = ToLocalTime(utc);
    const std::int64_t stop = d_.zones.ToUtc(zone, byDays) + extra;
    hits.push_back({local.day, static_cast<std::int16_t>(local.minute), stop > utc ? lastDay(local.day, ToLocalTime(stop - 1).day) : local.day});
}

std::optional<std::string> Expander::Expand(std::uint32_t r, std::vector<Hit>& hits, bool& usedLibical) {
    hits.clear();
    usedLibical = false;
    const IcsRecord& rec = d_.records[r];
    if (!rec.Has(kHasStart) || rec.Has(kSkipped) || rec.Has(kSuperseded)) return std::nullopt;

    const bool isOverride = rec.Has(kOverride);
    const IcsOverride* own = isOverride ? &d_.overrides[rec.override] : nullptr;
    const IcsRecord& series = isOverride ? d_.records[own->master] : rec;
    const std::uint32_t seriesIndex = isOverride ? own->master : r;
    if (series.Has(kSkipped)) {
        // A series that cannot be read leaves its overrides on their own days.
        own = nullptr;
    }
    // A cancelled instance is gone, also where its series is not in the file or cannot be read.
    if (rec.Has(kCancelled) && rec.Has(kHasRecurrenceId)) return std::nullopt;

    // Fast: nothing of this record can reach the days asked for.
    const auto [from, to] = Window(rec.startZone, rec.start.isDate);
    const bool followsSeries = own && rec.Has(kThisAndFuture);
    const bool startsLater = rec.start.Seconds() > to && !rec.Has(kEarlyDates);
    if (!followsSeries && (startsLater || ClockOfDay(rec.lastSeriesDay + std::int64_t{1}) <= from)) return std::nullopt;

    const auto [overridesBegin, overridesEnd] = d_.OverridesOf(seriesIndex);
    // The override that takes over a series instance: one for that very instance (for a date,
    // that day), else the last one before it that takes over all later ones too.
    const auto taken = [&, ob = overridesBegin, oe = overridesEnd](std::int64_t instance, bool isDate) -> const IcsOverride* {
        if (ob == oe) return nullptr;
        const auto byInstance = [](const IcsOverride& o, std::int64_t v) { return o.instance < v; };
        const std::int64_t dayStart = ClockOfDay(DayOfSeconds(instance));
        for (const IcsOverride* o = std::lower_bound(ob, oe, dayStart, byInstance);
             o != oe && o->instance < dayStart + kSecondsPerDay; ++o)
            if (o->instance == instance || o->instanceIsDate || isDate) return o;
        const IcsOverride* before = std::lower_bound(ob, oe, instance + 1, byInstance);
        if (before == ob) return nullptr;
        const std::uint32_t whole = (before - 1)->thisAndFutureAtOrBefore;
        return whole == kNoIndex ? nullptr : &d_.overrides[whole];
    };

    if (!own) {
        std::vector<Instance>& instances = instances_;
        if (std::optional<std::string> why = Series(rec, from, to, instances, usedLibical)) return why;
        for (const Instance& i : instances)
            if (overridesBegin == overridesEnd || !taken(i.clock, rec.start.isDate))
                Place(i.clock, i.end, rec.start.isDate, rec.startZone, rec, hits);
    } else {
        // Its own instance, where it was moved to.
        const std::int64_t start = rec.start.Seconds();
        if (start >= from && start <= to) Place(start, INT64_MIN, rec.start.isDate, rec.startZone, rec, hits);
        if (followsSeries) {
            // The later instances of the series, moved as far as this one was.
            const std::int64_t onSeriesClock =
                series.startZone >= 2 && rec.startZone != IcsZones::kFloating
                    ? d_.zones.ToClock(series.startZone, d_.zones.ToUtc(rec.startZone, start))
                    : start;
            const std::int64_t shift = onSeriesClock - own->instance;
            const auto [sfrom, sto] = Window(series.startZone, series.start.isDate);
            std::vector<Instance>& instances = instances_;
            if (std::optional<std::string> why = Series(series, sfrom - shift, sto - shift, instances, usedLibical))
                return why;
            for (const Instance& i : instances)
                if (i.clock > own->instance && taken(i.clock, series.start.isDate) == own)
                    Place(i.clock + shift, INT64_MIN, series.start.isDate, series.startZone, rec, hits);
        }
    }
    // By day, the earliest of a day only. They come in order but where a change of the UTC
    // offset puts a later instance on an earlier local day.
    const auto byTime = [](const Hit& a, const Hit& b) { return a.day != b.day ? a.day < b.day : a.minute < b.minute; };
    if (!std::is_sorted(hits.begin(), hits.end(), byTime)) std::stable_sort(hits.begin(), hits.end(), byTime);
    hits.erase(std::unique(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.day == b.day; }), hits.end());
    std::erase_if(hits, [&](const Hit& h) { return h.day < first_ || h.day > last_; });
    return std::nullopt;
}

}  // namespace

IcsOccurrences IcsCalendar::Occurrences(DaySerial first, DaySerial last) const {
    IcsOccurrences result;
    first = std::max(first, kFirstSerial);
    last = std::min(last, kLastSerial);
    if (first > last) return result;
    const Data& d = *d_;
    Expander expander(d, first, last);

    // Two passes, so that the list is made once at its final size, in its final order: the
    // first counts the occurrences of each day, the second puts each in place. What libical
    // expanded is kept from the first; the rest is arithmetic and cheaper to do again.
    std::vector<std::uint32_t> perDay(static_cast<std::size_t>(last - first) + 1, 0);
    std::vector<Hit> hits;
    std::vector<std::pair<std::uint32_t, Hit>> kept;
    enum : std::uint8_t { kAgain, kLeftOut, kKept };
    std::vector<std::uint8_t> second(d.records.size(), kAgain);
    std::size_t total = 0;
    for (std::uint32_t r = 0; r < d.records.size(); ++r) {
        bool usedLibical = false;
        std::optional<std::string> why = expander.Expand(r, hits, usedLibical);
        if (!why && total + hits.size() > kMaxOccurrences) why = "Zu viele Termine in diesem Zeitraum";
        if (why) {
            result.skipped.push_back({r, std::move(*why)});
            second[r] = kLeftOut;
            continue;
        }
        total += hits.size();
        for (const Hit& h : hits) ++perDay[static_cast<std::size_t>(h.day - first)];
        if (usedLibical) {
            second[r] = kKept;
            for (const Hit& h : hits) kept.emplace_back(r, h);
        }
    }

    result.list.resize(total);
    std::vector<std::uint32_t>& next = perDay;  // from counts to where each day's next occurrence goes
    std::uint32_t sum = 0;
    for (std::uint32_t& n : next) sum += std::exchange(n, sum);
    std::size_t k = 0;
    for (std::uint32_t r = 0; r < d.records.size(); ++r) {
        if (second[r] == kLeftOut) continue;
        if (second[r] == kKept) {
            hits.clear();
            while (k < kept.size() && kept[k].first == r) hits.push_back(kept[k++].second);
        } else {
            bool usedLibical = false;
            expander.Expand(r, hits, usedLibical);
        }
        for (const Hit& h : hits) {
            IcsOccurrence& o = result.list[next[static_cast<std::size_t>(h.day - first)]++];
            o.day = h.day;
            o.record = r;
            if (h.minute >= 0) o.minute = h.minute;
            o.lastDay = h.lastDay;
        }
    }
    return result;
}

}  // namespace datolino
