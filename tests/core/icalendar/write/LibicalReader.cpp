#include "core/icalendar/write/LibicalReader.h"

#include <algorithm>
#include <cstdint>
#include <set>

namespace datolino::test {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

icaltimetype MidnightOf(int year) {
    icaltimetype t = icaltime_null_time();
    t.year = year;
    t.month = 1;
    t.day = 1;
    t.is_date = 0;
    return t;
}

void CollectStart(icalcomponent*, struct icaltime_span* span, void* data) {
    // libical turns floating and all-day times into seconds as if they were UTC.
    const std::int64_t seconds = span->start;
    const std::int64_t days = seconds >= 0 ? seconds / kSecondsPerDay : -((-seconds + kSecondsPerDay - 1) / kSecondsPerDay);
    static_cast<std::vector<Day>*>(data)->push_back(Day(std::chrono::sys_days{std::chrono::days{days}}));
}

}  // namespace

IcalStream::IcalStream(const std::string& text) : root_(icalparser_parse_string(text.c_str())) {}

IcalStream::~IcalStream() {
    if (root_) icalcomponent_free(root_);
}

int IcalStream::ErrorCount() const { return root_ ? icalcomponent_count_errors(root_) : 0; }

std::vector<icalcomponent*> IcalStream::Components() const {
    std::vector<icalcomponent*> out;
    if (!root_) return out;
    for (icalcomponent* c = icalcomponent_get_first_component(root_, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(root_, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(c);
        if (kind == ICAL_VEVENT_COMPONENT || kind == ICAL_VTODO_COMPONENT) out.push_back(c);
    }
    return out;
}

std::map<std::size_t, std::vector<Day>> IcalStream::StartDays(int year) const {
    const Day first = Day(year, 1, 1), last = Day(year, 12, 31);
    std::map<std::size_t, std::vector<Day>> days;
    std::map<std::size_t, std::set<Day>> replaced;  // instances that overrides take over
    std::map<std::size_t, std::vector<Day>> moved;  // the overrides' starts
    for (icalcomponent* c : Components()) {
        const std::size_t record = RecordOfUid(icalcomponent_get_uid(c));
        if (icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY)) {
            replaced[record].insert(DayOf(icalcomponent_get_recurrenceid(c)));
            moved[record].push_back(DayOf(icalcomponent_get_dtstart(c)));
            continue;
        }
        // A year around the year asked, so that an instance moved across the year's edge counts.
        std::vector<Day>& list = days[record];
        icalcomponent_foreach_recurrence(c, MidnightOf(year - 1), MidnightOf(year + 2), CollectStart, &list);
    }
    for (auto& [record, list] : days) {
        std::vector<Day> kept;
        for (const Day d : list)
            if (!replaced[record].count(d)) kept.push_back(d);
        kept.insert(kept.end(), moved[record].begin(), moved[record].end());
        std::erase_if(kept, [&](Day d) { return d < first || d > last; });
        std::sort(kept.begin(), kept.end());
        list = kept;
    }
    return days;
}

std::size_t RecordOfUid(std::string_view uid) {
    const std::size_t dash = uid.rfind('-'), at = uid.find('@');
    if (dash == std::string_view::npos || at == std::string_view::npos || at <= dash + 1 || uid.substr(at) != "@datolino")
        return SIZE_MAX;
    std::size_t n = 0;
    for (const char c : uid.substr(dash + 1, at - dash - 1)) {
        if (c < '0' || c > '9') return SIZE_MAX;
        n = n * 10 + static_cast<std::size_t>(c - '0');
    }
    return n;
}

std::string PropertyText(icalcomponent* component, icalproperty_kind kind) {
    icalproperty* p = icalcomponent_get_first_property(component, kind);
    if (!p) return "";
    const char* text = icalproperty_get_value_as_string(p);
    return text ? text : "";
}

Day DayOf(const icaltimetype& t) { return Day(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day)); }

}  // namespace datolino::test
