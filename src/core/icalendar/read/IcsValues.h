#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/dates/Date.h"
#include "core/icalendar/read/IcsDays.h"

namespace datolino {

inline constexpr std::int64_t kSecondsPerDay = 86400;

// A DATE ("20240131") or DATE-TIME ("20240131T093000", "...Z") value as written.
struct IcsDateTime {
    DaySerial day = 0;        // the date as written, 01.01.0001 to 31.12.9999
    std::int32_t second = 0;  // of that day, [0, 86399]; a leap second :60 reads as :59
    bool isDate = false;
    bool utc = false;  // written with 'Z'

    // Seconds since 01.01.1970 00:00 of the clock the value is written in.
    std::int64_t Seconds() const { return (std::int64_t{day} - kSerialEpoch) * kSecondsPerDay + second; }
};

std::optional<IcsDateTime> ParseIcsDateTime(std::string_view value);

// A DURATION ("P1W", "-PT1H30M", "P1DT12H"): whole days, which keep the clock time across a
// change of the UTC offset, and exact seconds.
struct IcsDuration {
    std::int64_t days = 0;
    std::int64_t seconds = 0;
};

std::optional<IcsDuration> ParseIcsDuration(std::string_view value);

// A PERIOD value "start/end" or "start/duration" (RDATE;VALUE=PERIOD).
struct IcsPeriod {
    IcsDateTime start;
    std::optional<IcsDateTime> end;
    IcsDuration duration;  // when End is nothing
};

std::optional<IcsPeriod> ParseIcsPeriod(std::string_view value);

// Day and second of the day of a count of seconds since 01.01.1970 00:00.
inline DaySerial DayOfSeconds(std::int64_t seconds) {
    const std::int64_t days = seconds >= 0 ? seconds / kSecondsPerDay : -((-seconds + kSecondsPerDay - 1) / kSecondsPerDay);
    return static_cast<DaySerial>(days + kSerialEpoch);
}
inline std::int32_t SecondOfDay(std::int64_t seconds) {
    const std::int64_t r = seconds % kSecondsPerDay;
    return static_cast<std::int32_t>(r < 0 ? r + kSecondsPerDay : r);
}

}  // namespace datolino
