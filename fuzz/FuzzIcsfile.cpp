// The bytes of an iCalendar file: the reader (content lines, records, dates, calendars), every
// accessor, and one year of occurrences with their invariants. Where the input is well nested and
// libical reads it without complaint, the reading of the content lines is compared with libical's
// parse of the same text: the components, the names of their properties in order, the TZID
// parameters, the TEXT values of SUMMARY, LOCATION and DESCRIPTION, and the DATE / DATE-TIME values.
#include <libical/ical.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "core/icalendar/read/ContentLine.h"
#include "core/icalendar/read/IcsCalendar.h"
#include "core/icalendar/read/IcsText.h"
#include "core/icalendar/read/IcsValues.h"
#include "core/text/Encoding.h"
#include "core/text/Error.h"

using namespace datolino;

namespace {

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

void CheckAccessors(const IcsCalendar& c) {
    for (std::size_t r = 0; r < c.RecordCount(); ++r) {
        FUZZ_CHECK(fuzz::IsUtf8(c.Subject(r)) && fuzz::IsUtf8(c.Note(r)) && fuzz::IsUtf8(c.Place(r)));
        FUZZ_CHECK(fuzz::IsUtf8(c.Category(r)));
        for (const std::string& name : c.Calendars(r)) FUZZ_CHECK(fuzz::IsUtf8(name) && !name.empty());
        const std::optional<IcsWhen> start = c.Start(r), end = c.End(r);
        if (start && start->minute) FUZZ_CHECK(*start->minute >= 0 && *start->minute < 1440);
        if (end) FUZZ_CHECK(start.has_value());
        const IcsRepeat repeat = c.Repeat(r);
        FUZZ_CHECK(repeat.interval >= 1);
        for (const auto& [name, value] : c.Properties(r)) FUZZ_CHECK(fuzz::IsUtf8(name) && fuzz::IsUtf8(value));
    }
    for (const SkippedComponent& s : c.Skipped()) {
        FUZZ_CHECK(s.record < c.RecordCount() && !c.IsSuperseded(s.record));
        FUZZ_CHECK(fuzz::IsUtf8(SkippedComponentLine(s)));
    }
}

void CheckOccurrences(const IcsCalendar& c, int year) {
    const DaySerial first = SerialOf(year, 1, 1), last = SerialOf(year, 12, 31);
    const IcsOccurrences o = c.Occurrences(first, last);
    for (std::size_t i = 0; i < o.list.size(); ++i) {
        const IcsOccurrence& x = o.list[i];
        FUZZ_CHECK(x.day >= first && x.day <= last && x.lastDay >= x.day);
        FUZZ_CHECK(x.record < c.RecordCount() && !c.IsSuperseded(x.record));
        if (x.minute) FUZZ_CHECK(*x.minute >= 0 && *x.minute < 1440);
        // By day, then record; a record once a day.
        if (i > 0) {
            const IcsOccurrence& p = o.list[i - 1];
            FUZZ_CHECK(p.day < x.day || (p.day == x.day && p.record < x.record));
        }
    }
    for (const SkippedComponent& s : o.skipped) FUZZ_CHECK(s.record < c.RecordCount() && fuzz::IsUtf8(s.reason));
}

// Every END names the innermost open component, no line breaks but CR LF and LF, no NUL, no
// deeper nesting than the reader follows: where libical and the reader must agree.
bool WellNested(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) return false;
    for (std::size_t i = text.find('\r'); i != std::string_view::npos; i = text.find('\r', i + 1))
        if (i + 1 >= text.size() || text[i + 1] != '\n') return false;
    std::string unfolded(text);
    unfolded.resize(UnfoldContentLines(unfolded.data(), unfolded.size()));
    std::vector<std::string> open;
    std::size_t p = 0;
    while (p < unfolded.size()) {
        const std::size_t nl = std::min(unfolded.find('\n', p), unfolded.size());
        const std::string_view line = std::string_view(unfolded).substr(p, nl - p);
        p = nl + 1;
        const std::string name = Upper(ContentLineName(line));
        if (name != "BEGIN" && name != "END") continue;
        if (line.size() <= name.size() || line[name.size()] != ':') return false;
        const std::string what = Upper(line.substr(name.size() + 1));
        if (name == "BEGIN") {
            if (open.size() >= 32) return false;
            open.push_back(what);
        } else {
            if (open.empty() || open.back() != what) return false;
            open.pop_back();
        }
    }
    return open.empty();
}

// Only the escapes that TEXT knows: libical reads others its own way.
bool PlainEscapes(std::string_view raw) {
    for (std::size_t i = 0; i < raw.size(); ++i)
        if (raw[i] == '\\' && (++i >= raw.size() || std::string_view("nN\\;,").find(raw[i]) == std::string_view::npos))
            return false;
    return true;
}

// Whether libical splits a list of TEXT values (CATEGORIES, RESOURCES) as RFC 5545 does, where
// every comma that is not escaped separates two values, an empty one too (3.1.1, 3.3.11,
// 3.8.1.2): "Feier\,ta,,Privat" is "Feier,ta", "" and "Privat". libical makes "Feier,ta" and
// ",Privat" of it, and reads "a\\,b" and "a\,\,b,c" as one value each; the reader follows the RFC.
bool LibicalSplitsAsTheRfc(std::string_view list) {
    if (list.find('\\') != std::string_view::npos) return false;
    bool empty = false;
    ForEachIcsListItem(list, [&](std::string_view item) { empty = empty || item.empty(); });
    return !empty;
}

std::vector<icalcomponent*> LibicalRecords(icalcomponent* root) {
    std::vector<icalcomponent*> calendars, records;
    if (icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT) calendars.push_back(root);
    else if (icalcomponent_isa(root) == ICAL_XROOT_COMPONENT)
        for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT); c;
             c = icalcomponent_get_next_component(root, ICAL_VCALENDAR_COMPONENT))
            calendars.push_back(c);
    for (icalcomponent* cal : calendars)
        for (icalcomponent* c = icalcomponent_get_first_component(cal, ICAL_ANY_COMPONENT); c;
             c = icalcomponent_get_next_component(cal, ICAL_ANY_COMPONENT))
            if (icalcomponent_isa(c) == ICAL_VEVENT_COMPONENT || icalcomponent_isa(c) == ICAL_VTODO_COMPONENT)
                records.push_back(c);
    return records;
}

void CompareWithLibical(const IcsCalendar& c, const std::string& text) {
    icalcomponent* root = icalparser_parse_string(text.c_str());
    if (!root) return;
    if (icalcomponent_count_errors(root) == 0) {
        const std::vector<icalcomponent*> records = LibicalRecords(root);
        FUZZ_CHECK(records.size() == c.RecordCount());
        for (std::size_t r = 0; r < records.size(); ++r) {
            // The record's own properties (not those of nested components), in order.
            std::vector<std::pair<std::string, std::string>> mine;
            int depth = 0;
            for (const auto& [nameAndParams, value] : c.Properties(r)) {
                const std::string name = Upper(ContentLineName(nameAndParams));
                if (name == "BEGIN") ++depth;
                else if (name == "END") --depth;
                else if (depth == 0) mine.emplace_back(nameAndParams, value);
            }
            const bool comparable = std::all_of(mine.begin(), mine.end(), [](const auto& line) {
                const std::string name = Upper(ContentLineName(line.first));
                return (name != "CATEGORIES" && name != "RESOURCES") || LibicalSplitsAsTheRfc(line.second);
            });
            if (!comparable) continue;
            std::size_t i = 0;
            int moreOfList = 0;  // libical makes a property of each value of a list (CATEGORIES, RDATE, ...)
            for (icalproperty* p = icalcomponent_get_first_property(records[r], ICAL_ANY_PROPERTY); p;
                 p = icalcomponent_get_next_property(records[r], ICAL_ANY_PROPERTY)) {
                const std::string theirName = Upper(icalproperty_get_property_name(p));
                if (moreOfList > 0) {
                    FUZZ_CHECK(theirName == Upper(ContentLineName(mine[i - 1].first)));
                    --moreOfList;
                    continue;
                }
                FUZZ_CHECK(i < mine.size());
                const auto& [nameAndParams, value] = mine[i++];
                const std::string name = Upper(ContentLineName(nameAndParams));
                FUZZ_CHECK(theirName == name);
                if (name == "CATEGORIES" || name == "RESOURCES")
                    ForEachIcsListItem(value, [&](std::string_view) { ++moreOfList; });
                else if (name == "RDATE" || name == "EXDATE" || name == "FREEBUSY")
                    moreOfList = static_cast<int>(std::count(value.begin(), value.end(), ',')) + 1;
                moreOfList = std::max(moreOfList - 1, 0);
                const std::string_view params = std::string_view(nameAndParams).substr(ContentLineName(nameAndParams).size());
                icalparameter* tzid = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
                const std::optional<std::string_view> myTzid = FindParam(params, "TZID");
                // (An unquoted TZID with a colon: libical takes the value after the last colon.)
                if (value.find(':') == std::string_view::npos)
                    FUZZ_CHECK(tzid ? myTzid && *myTzid == icalparameter_get_tzid(tzid) : !myTzid);
                const icalproperty_kind kind = icalproperty_isa(p);
                if ((kind == ICAL_SUMMARY_PROPERTY || kind == ICAL_LOCATION_PROPERTY || kind == ICAL_DESCRIPTION_PROPERTY) &&
                    PlainEscapes(value)) {
                    // libical drops the blanks around a value; TEXT keeps them, and so does the reader.
                    std::string_view trimmed = value;
                    while (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.front() == '\t')) trimmed.remove_prefix(1);
                    while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t')) trimmed.remove_suffix(1);
                    const char* theirs = icalvalue_get_text(icalproperty_get_value(p));
                    FUZZ_CHECK(theirs && UnescapeIcsText(trimmed) == theirs);
                }
                if (kind == ICAL_DTSTART_PROPERTY || kind == ICAL_DTEND_PROPERTY || kind == ICAL_DUE_PROPERTY ||
                    kind == ICAL_RECURRENCEID_PROPERTY) {
                    const icaltimetype t = icalvalue_get_datetime(icalproperty_get_value(p));
                    const std::optional<IcsDateTime> parsed = ParseIcsDateTime(value);
                    if (parsed && !icaltime_is_null_time(t)) {
                        const auto ymd = YmdOf(parsed->day);
                        FUZZ_CHECK(static_cast<int>(ymd.year()) == t.year && static_cast<int>(unsigned(ymd.month())) == t.month &&
                                   static_cast<int>(unsigned(ymd.day())) == t.day && parsed->isDate == (t.is_date != 0));
                        if (!parsed->isDate)
                            FUZZ_CHECK(parsed->second == t.hour * 3600 + t.minute * 60 + std::min(t.second, 59));
                    }
                }
            }
            FUZZ_CHECK(i == mine.size() && moreOfList == 0);
        }
    }
    icalcomponent_free(root);
}

std::uint32_t Hash(std::string_view s) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (const unsigned char ch : s) h = (h ^ ch) * 16777619u;
    return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(fuzz::AsText(data, size));
    std::string text;
    try {
        text = DecodeToUtf8(bytes, "fuzz.ics", IsICalendarBytes);
    } catch (const DatolinoError& e) {
        FUZZ_CHECK(fuzz::IsUtf8(e.what()));
        return 0;
    }
    std::optional<IcsCalendar> calendar;
    try {
        calendar.emplace(IcsCalendar::FromText(bytes, "fuzz.ics"));
    } catch (const DatolinoError& e) {
        FUZZ_CHECK(fuzz::IsUtf8(e.what()));
        FUZZ_CHECK(!IsICalendarBytes(text));
        return 0;
    }
    FUZZ_CHECK(IsICalendarBytes(text));
    CheckAccessors(*calendar);
    for (const std::string& name : calendar->CalendarNames()) FUZZ_CHECK(fuzz::IsUtf8(name));
    for (const std::string& name : calendar->CategoryNames()) FUZZ_CHECK(fuzz::IsUtf8(name));
    CheckOccurrences(*calendar, 2024);
    CheckOccurrences(*calendar, 1970 + static_cast<int>(Hash(bytes) % 150));
    if (WellNested(text)) CompareWithLibical(*calendar, text);
    return 0;
}
