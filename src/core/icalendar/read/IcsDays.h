#pragma once
#include <chrono>
#include <cstdint>

#include "core/dates/Date.h"

namespace datolino {

// The reader computes with days as serial numbers beside seconds (bulk data of occurrences and
// time-zone offsets); Day does the calendar arithmetic, these only convert.
using DaySerial = std::int32_t;
inline constexpr std::int64_t kSerialEpoch = Day::kEpochOffset;  // serial of 01.01.1970
inline constexpr DaySerial kFirstSerial = kFirstDay.Serial();
inline constexpr DaySerial kLastSerial = kLastDay.Serial();

constexpr DaySerial SerialOf(int year, unsigned month, unsigned day) { return Day(year, month, day).Serial(); }
inline DaySerial SerialOf(std::chrono::year_month_day ymd) { return Day(ymd).Serial(); }
inline DaySerial SerialOf(std::chrono::sys_days days) { return Day(days).Serial(); }
inline std::chrono::year_month_day YmdOf(DaySerial d) { return Day::FromSerial(d).Ymd(); }
inline std::chrono::sys_days SysDaysOf(DaySerial d) { return Day::FromSerial(d).SysDays(); }
// 1 = Sunday ... 7 = Saturday
inline int WeekdayNumber(DaySerial d) { return static_cast<int>(Day::FromSerial(d).Weekday().c_encoding()) + 1; }

}  // namespace datolino
