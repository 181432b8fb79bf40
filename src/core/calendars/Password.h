#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/calendars/CalendarTable.h"

namespace datolino {

// The key of the calendar passwords unless the settings name another.
inline constexpr std::string_view kDefaultPasswordKey = "ZEMKO";

// Stored calendar passwords are reversed and every byte of 31 or more moved one step down (key
// byte even) or up (key byte odd), the key used cyclically from the stored text's last byte.
std::string UnscramblePassword(std::string_view data, std::string_view key);

// The inverse of UnscramblePassword for passwords whose bytes all lie in 32..254; throws
// DatolinoError for any other byte, since below 32 the rule cannot be reversed.
std::string ScramblePassword(std::string_view plain, std::string_view key);

// The unscrambled password of the first calendar-table entry named Name (bytes compared), or "".
std::string GetCalendarPassword(const std::vector<CalendarEntry>& table, std::string_view name, std::string_view key);

// Compares every byte whatever the first difference, so the time taken tells nothing.
bool PasswordsEqual(std::string_view typed, std::string_view stored);

// Overwrites a secret before its memory is given back.
void WipeSecret(std::string& secret);

}  // namespace datolino
