#include "core/icalendar/read/IcsZones.h"

#include <libical/ical.h>

#include <algorithm>
#include <ctime>
#include <utility>

#include "core/icalendar/read/IcalTime.h"
#include "core/icalendar/read/IcsValues.h"
#include "core/icalendar/read/RecurrenceRule.h"
#include "core/icalendar/read/WindowsZoneNames.h"

namespace datolino {
namespace {

// libical stops its zone tables after this year and answers later times with the last offset.
constexpr int kLastZoneYear = 2582;
// Each definition handed to libical costs it tens of milliseconds; a file that brings more than
// this many different ones gets the rest read by their names.
constexpr std::size_t kMaxDefinitions = 200;

// A name as the zone database spells them: segments of letters, digits, '_', '+' and '-', each
// beginning with a letter. libical opens a file of that name, so nothing else may reach it.
bool IsZoneName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    bool segmentStart = true;
    for (const char c : name) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (segmentStart && !letter) return false;
        segmentStart = c == '/';
        if (!letter && !(c >= '0' && c <= '9') && c != '_' && c != '+' && c != '-' && c != '/') return false;
    }
    return !segmentStart;
}

// The name of the database's zone in a TZID: the TZID itself, or behind a vendor's prefix
// ("/mozilla.org/20050126_1/Europe/Berlin") the longest tail that names one.
std::optional<std::string_view> DatabaseName(std::string_view tzid) {
    for (std::size_t from = 0; from < tzid.size() && from != std::string_view::npos;) {
        const std::string_view tail = tzid.substr(from);
        if (IsZoneName(tail) && icaltimezone_get_builtin_timezone(std::string(tail).c_str())) return tail;
        from = tzid.find('/', from);
        if (from != std::string_view::npos) ++from;
    }
    return std::nullopt;
}

icaltimezone* WindowsZone(std::string_view tzid) {
    const std::optional<std::string_view> name = TzNameOfWindowsZone(tzid);
    return name ? icaltimezone_get_builtin_timezone(std::string(*name).c_str()) : nullptr;
}

// Offsets that change more often than this are no time zone; libical would expand every
// change from the observance's start to its last year.
constexpr std::int64_t kMaxChangesPerYear = 12;
constexpr int kYearsLookedAt = 4;
constexpr std::int64_t kMaxRuleWork = 100000;

// Whether the observances of a VTIMEZONE are ones libical can expand: at most 100 of them, each
// RRULE a valid rule (any BY parts: Lotus Notes writes BYHOUR and BYMINUTE) that changes the
// offset at most monthly. A rule that never matches is taken off: its observance begins at its
// DTSTART alone, as RFC 5545 reads such a rule.
bool MakeExpandable(icalcomponent* zone) {
    int observances = 0;
    for (icalcomponent* o = icalcomponent_get_first_component(zone, ICAL_ANY_COMPONENT); o;
         o = icalcomponent_get_next_component(zone, ICAL_ANY_COMPONENT)) {
        if (++observances > 100) return false;
        // libical keeps one place of iteration per component, which reading DTSTART moves: the
        // rules first, then the checks.
        std::vector<icalproperty*> rules, never;
        for (icalproperty* p = icalcomponent_get_first_property(o, ICAL_RRULE_PROPERTY); p;
             p = icalcomponent_get_next_property(o, ICAL_RRULE_PROPERTY))
            rules.push_back(p);
        if (rules.empty()) continue;
        const std::optional<std::int64_t> start = ClockOfIcalTime(icalcomponent_get_dtstart(o));
        if (!start) return false;
        for (icalproperty* p : rules) {
            const char* text = icalproperty_get_value_as_string(p);
            const std::optional<RecurrenceRule> rule = text ? RecurrenceRule::Parse(text) : std::nullopt;
            if (!rule) return false;
            RecurrenceRule::Window w;
            w.start = w.from = *start;
            w.to = *start + kYearsLookedAt * 366 * kSecondsPerDay;
            if (rule->Until()) w.until = rule->Until()->Seconds();
            const RecurrenceRule::Cost cost = rule->EstimateCost(w);
            if (cost.never) {
                never.push_back(p);
                continue;
            }
            std::vector<std::int64_t> changes;
            if (cost.work > kMaxRuleWork || !rule->Expand(w, changes) ||
                changes.size() > static_cast<std::size_t>(kMaxChangesPerYear * kYearsLookedAt))
                return false;
        }
        for (icalproperty* p : never) {
            icalcomponent_remove_property(o, p);
            icalproperty_free(p);
        }
    }
    return observances > 0;
}

icaltimezone* DefinedZone(std::string_view definition) {
    const std::string text(definition);
    icalcomponent* component = icalparser_parse_string(text.c_str());
    if (!component) return nullptr;
    if (icalcomponent_isa(component) == ICAL_VTIMEZONE_COMPONENT && MakeExpandable(component)) {
        icaltimezone* zone = icaltimezone_new();
        if (zone && icaltimezone_set_component(zone, component)) return zone;  // the zone owns it now
        if (zone) icaltimezone_free(zone, 1);
    }
    icalcomponent_free(component);
    return nullptr;
}

bool EqualsUtcName(std::string_view tzid) {
    for (const std::string_view name : {"UTC", "Etc/UTC", "GMT", "Etc/GMT"})
        if (tzid == name) return true;
    return false;
}

icaltimetype UtcTime(std::int64_t utc) {
    // Beyond its last year libical answers with the last offset: the one of that year's end.
    constexpr std::int64_t kLastZoneSecond =
        (std::int64_t{SerialOf(kLastZoneYear, 12, 31)} - kSerialEpoch) * kSecondsPerDay + 12 * 3600;
    icaltimetype t = IcalTimeOf(std::min(utc, kLastZoneSecond), false);
    t.zone = icaltimezone_get_utc_timezone();
    return t;
}

}  // namespace

IcsZones::IcsZones(IcsZones&& other) noexcept { *this = std::move(other); }

IcsZones& IcsZones::operator=(IcsZones&& other) noexcept {
    if (this != &other) {
        Release();
        zones_ = std::exchange(other.zones_, {});
        byDefinition_ = std::exchange(other.byDefinition_, {});
        byName_ = std::exchange(other.byName_, {});
    }
    return *this;
}

IcsZones::~IcsZones() { Release(); }

void IcsZones::Release() noexcept {
    for (Zone& z : zones_)
        if (z.owned) icaltimezone_free(z.zone, 1);
    zones_.clear();
}

std::uint32_t IcsZones::Add(icaltimezone* zone, bool owned) {
    // The same built-in zone under two names is one zone.
    if (!owned)
        for (std::size_t i = 0; i < zones_.size(); ++i)
            if (zones_[i].zone == zone) return static_cast<std::uint32_t>(i + 2);
    Zone z;
    z.zone = zone;
    z.owned = owned;
    zones_.push_back(std::move(z));
    return static_cast<std::uint32_t>(zones_.size() + 1);
}

const IcsZones::Known& IcsZones::DatabaseZone(std::string_view tzid) {
    if (const auto it = byName_.find(tzid); it != byName_.end()) return it->second;
    Known known;
    if (EqualsUtcName(tzid)) {
        known.zone = kUtc;
        known.bare = tzid.find('/') == std::string_view::npos;
    } else if (const std::optional<std::string_view> tail = DatabaseName(tzid)) {
        icaltimezone* zone = icaltimezone_get_builtin_timezone(std::string(*tail).c_str());
        known.zone = zone == icaltimezone_get_utc_timezone() ? kUtc : Add(zone, false);
        known.bare = tail->find('/') == std::string_view::npos;
    } else if (icaltimezone* windows = WindowsZone(tzid)) {
        known.zone = Add(windows, false);
    }
    return byName_.emplace(std::string(tzid), known).first->second;
}

std::optional<std::uint32_t> IcsZones::Choose(const Known& known, std::string_view definition,
                                              const std::optional<std::uint32_t>& defined) const {
    if (known.zone && (!known.bare || definition.empty())) return known.zone;
    return defined ? defined : known.zone;
}

std::optional<std::uint32_t> IcsZones::Resolve(std::string_view tzid, std::string_view definition) {
    const Known& known = DatabaseZone(tzid);
    if (known.zone && (!known.bare || definition.empty())) return known.zone;
    std::optional<std::uint32_t> defined;
    if (!definition.empty()) {
        if (const auto it = byDefinition_.find(definition); it != byDefinition_.end()) {
            defined = it->second;
        } else if (byDefinition_.size() < kMaxDefinitions) {
            icaltimezone* zone = DefinedZone(definition);
            if (zone) defined = Add(zone, true);
            byDefinition_.emplace(std::string(definition), defined);
        }
    }
    return Choose(known, definition, defined);
}

std::optional<std::uint32_t> IcsZones::Find(std::string_view tzid, std::string_view definition) const {
    const auto name = byName_.find(tzid);
    if (name == byName_.end()) return std::nullopt;
    std::optional<std::uint32_t> defined;
    if (!definition.empty())
        if (const auto it = byDefinition_.find(definition); it != byDefinition_.end()) defined = it->second;
    return Choose(name->second, definition, defined);
}

std::int32_t IcsZones::OffsetAt(std::uint32_t zone, std::int64_t utc) const {
    if (zone < 2) return 0;
    Zone& z = zones_[zone - 2];
    const auto offsetOf = [&](std::int64_t at) {
        icaltimetype t = UtcTime(at);
        int daylight = 0;
        return static_cast<std::int32_t>(icaltimezone_get_utc_offset_of_utc_time(z.zone, &t, &daylight));
    };
    const int year = std::min(static_cast<int>(YmdOf(DayOfSeconds(utc)).year()), kLastZoneYear + 1);
    auto it = z.years.find(year);
    if (it == z.years.end()) {
        // Noon of every day, and the exact second of each change between two of them: no zone
        // changes its offset twice within a day.
        YearOffsets offsets;
        const std::int64_t yearStart = (std::int64_t{SerialOf(static_cast<unsigned>(year), 1, 1)} - kSerialEpoch) * kSecondsPerDay;
        offsets.atStart = offsetOf(yearStart);
        std::int64_t known = yearStart;
        std::int32_t knownOffset = offsets.atStart;
        for (int day = 0; day < DaysInYear(year) && year <= kLastZoneYear; ++day) {
            const std::int64_t noon = yearStart + day * kSecondsPerDay + kSecondsPerDay / 2;
            const std::int32_t offset = offsetOf(noon);
            if (offset != knownOffset) {
                std::int64_t lo = known, hi = noon;  // the change lies in (lo, hi]
                while (hi - lo > 1) {
                    const std::int64_t mid = lo + (hi - lo) / 2;
                    (offsetOf(mid) == knownOffset ? lo : hi) = mid;
                }
                offsets.changes.push_back({hi, offset});
            }
            known = noon;
            knownOffset = offset;
        }
        it = z.years.emplace(year, std::move(offsets)).first;
    }
    std::int32_t offset = it->second.atStart;
    for (const Change& c : it->second.changes) {
        if (c.utc > utc) break;
        offset = c.offset;
    }
    return offset;
}

std::int64_t IcsZones::ToClock(std::uint32_t zone, std::int64_t utc) const { return utc + OffsetAt(zone, utc); }

std::int64_t IcsZones::ToUtc(std::uint32_t zone, std::int64_t clock) const {
    if (zone < 2) return clock;
    // The offsets a day before and after: no zone changes its offset twice within two days.
    const std::int32_t before = OffsetAt(zone, clock - kSecondsPerDay);
    const std::int32_t after = OffsetAt(zone, clock + kSecondsPerDay);
    const std::int64_t early = clock - before, late = clock - after;
    if (before == after) return early;
    const bool earlyFits = OffsetAt(zone, early) == before;
    const bool lateFits = OffsetAt(zone, late) == after;
    if (earlyFits && lateFits) return std::min(early, late);  // repeated: the first time
    if (lateFits) return late;
    return early;  // skipped: the offset before the change
}

bool IcsZones::Exists(std::uint32_t zone, std::int64_t clock) const {
    if (zone < 2) return true;
    return ToClock(zone, ToUtc(zone, clock)) == clock;
}

LocalTime ToLocalTime(std::int64_t utc) {
    const std::time_t t = static_cast<std::time_t>(utc);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return {DayOfSeconds(utc), SecondOfDay(utc) / 60};
    const DaySerial day = SerialOf(tm.tm_year + 1900, static_cast<unsigned>(tm.tm_mon + 1), static_cast<unsigned>(tm.tm_mday));
    return {day, tm.tm_hour * 60 + tm.tm_min};
}

}  // namespace datolino
