#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dates/Date.h"
#include "core/daytexts/YearRowView.h"
#include "core/holidays/Holidays.h"

namespace datolino {

// What a screen reader says where the views show colours and abbreviations: whole words.

// "Montag, 14.12.2026"
std::string SpokenDate(Day d);

// What the red date and the yellow cell of the year list say of D: "Sonntag", "Feiertag: Neujahr"
// (a day off in Region), the name of a named day or of another region's holiday, "heute"; ", "
// between them, "" for an ordinary day. Holidays is the year of D.
std::string SpokenMarks(Day d, const HolidayYear& holidays, int region, bool today);

// A year-list row's entry cell: its date, then its entries as the row shows them
// ("Montag, 14.12.2026: 08:00 Zahnarzt"); a holiday's name is left to the marks.
std::string SpokenYearRow(const YearRowView& view);

// Parts joined by ", ", the empty ones left out.
std::string JoinSpoken(const std::vector<std::string>& parts);

}  // namespace datolino
