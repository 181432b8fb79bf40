/*
 * Parses three iCalendar value types from their text: a DATE or DATE-TIME into a day serial and a
 * second of the day, a DURATION into whole days and seconds, and a PERIOD that joins a start
 * DATE-TIME with either an end or a duration. Each parser gives nothing, not a partial value, for
 * text that breaks the grammar it checks, and ParseIcsPeriod is built from the other two.
 */
#include "core/icalendar/read/IcsValues.h"

namespace datolino {
namespace {

// N decimal digits at Pos, or -1.
int Digits(std::string_view text, std::size_t pos, std::size_t n) {
    // Checking the length first keeps every read inside the text.
    if (pos + n > text.size()) return -1;
    int v = 0;
    for (std::size_t i = pos; i < pos + n; ++i) {
        // Any character below '0' gives a negative difference, which becomes a huge unsigned
        // value, so the single comparison with 9 rejects characters on both sides of the digits.
        const unsigned d = static_cast<unsigned char>(text[i]) - '0';
        if (d > 9) return -1;
        v = v * 10 + static_cast<int>(d);
    }
    return v;
}

}  // namespace

std::optional<IcsDateTime> ParseIcsDateTime(std::string_view value) {
    // Only three lengths are accepted: 8 for "20240131", 15 for "20240131T093000" and 16 for the
    // same with a trailing 'Z'.
    if (value.size() != 8 && value.size() != 15 && value.size() != 16) return std::nullopt;
    const int y = Digits(value, 0, 4), m = Digits(value, 4, 2), d = Digits(value, 6, 2);
    // A -1 from Digits fails these range checks, so no separate error test is needed; DaysInMonth
    // rejects 20230229 but accepts 20240229.
    if (y < kFirstYear || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return std::nullopt;
    IcsDateTime t;
    t.day = SerialOf(static_cast<unsigned>(y), static_cast<unsigned>(m), static_cast<unsigned>(d));
    if (value.size() == 8) {
        t.isDate = true;
        return t;
    }
    if (value[8] != 'T' || (value.size() == 16 && value[15] != 'Z')) return std::nullopt;
    const int hh = Digits(value, 9, 2), mm = Digits(value, 11, 2), ss = Digits(value, 13, 2);
    // Second 60 is accepted as a leap second; 235960 gives 82800 + 3540 + 59 = 86399, so second
    // stays below 86400.
    if (hh < 0 || hh > 23 || mm < 0 || mm > 59 || ss < 0 || ss > 60) return std::nullopt;
    t.second = hh * 3600 + mm * 60 + (ss == 60 ? 59 : ss);
    t.utc = value.size() == 16;
    return t;
}

std::optional<IcsDuration> ParseIcsDuration(std::string_view value) {
    std::size_t p = 0;
    bool negative = false;
    // Only '-' negates, and it is applied once at the end to both fields.
    if (p < value.size() && (value[p] == '+' || value[p] == '-')) negative = value[p++] == '-';
    if (p >= value.size() || value[p++] != 'P') return std::nullopt;
    IcsDuration out;
    bool inTime = false, any = false;
    // Units in the order the grammar allows them; each at most once.
    constexpr std::string_view kDateUnits = "WD", kTimeUnits = "HMS";
    // Each index is the first unit still allowed in its half, and a letter is searched only from
    // there, so order is enforced and repeats fail: "P1D1W" and "PT1M1M" give nothing.
    std::size_t nextDateUnit = 0, nextTimeUnit = 0;
    while (p < value.size()) {
        if (value[p] == 'T') {
            if (inTime) return std::nullopt;
            inTime = true;
            ++p;
            continue;
        }
        std::int64_t n = 0;
        std::size_t digits = 0;
        while (p < value.size() && value[p] >= '0' && value[p] <= '9') {
            // Nine digits keep n below a billion, so n * 3600 stays far inside 64 bits.
            if (++digits > 9) return std::nullopt;  // beyond any calendar's reach
            n = n * 10 + (value[p++] - '0');
        }
        // A number must be followed by a unit letter, and a letter needs a number first: "P1" and
        // "PD" both fail.
        if (digits == 0 || p >= value.size()) return std::nullopt;
        const std::string_view units = inTime ? kTimeUnits : kDateUnits;
        std::size_t& next = inTime ? nextTimeUnit : nextDateUnit;
        const std::size_t unit = units.find(value[p++], next);
        if (unit == std::string_view::npos) return std::nullopt;
        next = unit + 1;
        any = true;
        // "P1DT12H" gives days 1 and seconds 43200, and "P1W" gives days 7.
        switch (units[unit]) {
            case 'W': out.days += n * 7; break;
            case 'D': out.days += n; break;
            case 'H': out.seconds += n * 3600; break;
            case 'M': out.seconds += n * 60; break;
            default: out.seconds += n; break;
        }
    }
    // Rejects a bare "P" and a 'T' with no time unit after it, as in "P1DT".
    if (!any || (inTime && nextTimeUnit == 0)) return std::nullopt;
    if (negative) {
        out.days = -out.days;
        out.seconds = -out.seconds;
    }
    return out;
}

std::optional<IcsPeriod> ParseIcsPeriod(std::string_view value) {
    const std::size_t slash = value.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    IcsPeriod period;
    const std::optional<IcsDateTime> start = ParseIcsDateTime(value.substr(0, slash));
    if (!start || start->isDate) return std::nullopt;
    period.start = *start;
    const std::string_view second = value.substr(slash + 1);
    // The part after the slash is tried first as an end DATE-TIME and then as a DURATION; when an
    // end is set, duration stays zero.
    if (const std::optional<IcsDateTime> end = ParseIcsDateTime(second)) {
        if (end->isDate) return std::nullopt;
        period.end = *end;
        return period;
    }
    const std::optional<IcsDuration> duration = ParseIcsDuration(second);
    if (!duration) return std::nullopt;
    period.duration = *duration;
    return period;
}

}  // namespace datolino
