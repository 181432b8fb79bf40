/*
 * Converts between the reader's clock seconds and libical's broken-down times by way of day
 * serials: IcalTimeOf splits the seconds into a date and a time of day, and ClockOfIcalTime checks
 * the fields and joins them back.
 */
#include "core/icalendar/read/IcalTime.h"

#include "core/icalendar/read/IcsValues.h"

namespace datolino {

icaltimetype IcalTimeOf(std::int64_t clock, bool isDate) {
    const auto ymd = YmdOf(DayOfSeconds(clock));
    const std::int32_t second = SecondOfDay(clock);
    icaltimetype t = icaltime_null_time();
    t.year = static_cast<int>(ymd.year());
    t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    if (isDate) {
        t.is_date = 1;
    } else {
        t.hour = second / 3600;
        t.minute = second / 60 % 60;
        t.second = second % 60;
    }
    return t;
}

std::optional<std::int64_t> ClockOfIcalTime(const icaltimetype& t) {
    // Impossible dates such as 30 February are rejected here rather than rolled over into the next
    // month.
    if (t.year < kFirstYear || t.year > kLastYear || t.month < 1 || t.month > 12 || t.day < 1 ||
        t.day > DaysInMonth(t.year, t.month))
        return std::nullopt;
    const std::int64_t day = SerialOf(static_cast<unsigned>(t.year), static_cast<unsigned>(t.month), static_cast<unsigned>(t.day));
    // A date counts from its midnight, because is_date drops the time fields: 5 March at 10:00
    // marked as a date gives the clock of 5 March 00:00.
    return (day - kSerialEpoch) * kSecondsPerDay + (t.is_date ? 0 : t.hour * 3600 + t.minute * 60 + t.second);
}

}  // namespace datolino
