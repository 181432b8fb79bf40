#include "core/daytexts/SpokenDay.h"

#include "core/daytexts/Agenda.h"

namespace datolino {

std::string SpokenDate(Day d) { return std::string(GermanDayName(d)) + ", " + FormatDdMmYyyy(d); }

std::string JoinSpoken(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts) {
        if (part.empty()) continue;
        if (!out.empty()) out += ", ";
        out += part;
    }
    return out;
}

std::string SpokenMarks(Day d, const HolidayYear& holidays, int region, bool today) {
    const DayLook look = DescribeDay(d, holidays, region);
    std::vector<std::string> parts;
    if (d.IsSunday()) parts.emplace_back("Sonntag");
    if (!look.holiday.empty())
        parts.push_back(holidays.IsDayOffIn(d, region) ? "Feiertag: " + std::string(look.holiday)
                                                       : std::string(look.holiday));
    if (today) parts.emplace_back("heute");
    return JoinSpoken(parts);
}

std::string SpokenYearRow(const YearRowView& view) {
    std::string spoken = SpokenDate(view.date);
    if (view.kind == YearRowView::Entry::Single || view.kind == YearRowView::Entry::Several) {
        std::string text = OnOneLine(view.text);
        const auto first = text.find_first_not_of(' ');
        if (first != std::string::npos) spoken += ": " + text.substr(first);
    }
    return spoken;
}

}  // namespace datolino
