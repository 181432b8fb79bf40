#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/LineList.h"
#include "core/holidays/Holidays.h"

namespace datolino {

// The list item of one entry in the day-details window: one blank, then time and subject.
std::string DetailsItemText(std::string_view recordLine);

// The lines of the details text area for Record (nothing but the holiday line without one).
// DateText is the header's date; its holiday or named day comes first as "Feiertag: ", a public
// holiday that not every region keeps followed by the regions that do: " (frei in: BB, HB)".
std::vector<std::string> DetailsLines(const LineList& dates, std::optional<std::size_t> record,
                                      std::string_view dateText, HolidayTable& holidays);

}  // namespace datolino
