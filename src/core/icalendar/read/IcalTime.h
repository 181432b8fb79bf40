#pragma once
// Between the reader's clock times (seconds since 01.01.1970 00:00 of some clock) and libical's
// broken-down times, for the files that hand times to libical.
#include <libical/ical.h>

#include <cstdint>
#include <optional>

namespace datolino {

// A clock time as libical's time without zone; a date has no time of day.
icaltimetype IcalTimeOf(std::int64_t clock, bool isDate);

// The clock time of a libical time (its zone left aside); nothing outside the years 1 to 9999.
std::optional<std::int64_t> ClockOfIcalTime(const icaltimetype& t);

}  // namespace datolino
