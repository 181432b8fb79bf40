#include "core/daytexts/DayDetails.h"

#include "core/holidays/Holidays.h"

namespace datolino {

namespace {

// " (frei in: BB, HB, …)" for a public holiday that not every region keeps, else "".
std::string DayOffRegionsText(const HolidayYear& holidays, Day date) {
    if (!holidays.IsRegional(date)) return {};
    const RegionSet regions = holidays.DayOffRegionsOn(date);
    std::string text = " (frei in: ";
    const char* separator = "";
    for (int r = 0; r < kRegionCount; ++r) {
        if (!RegionSetHas(regions, r)) continue;
        text.append(separator).append(kRegions[static_cast<std::size_t>(r)].code);
        separator = ", ";
    }
    return text + ")";
}

}  // namespace

DetailsDay DetailsDayOf(Day d) { return {FormatDdMmYyyy(d), d}; }

DetailsDay DetailsDayOfRecord(const OpenedCalendar& calendar, std::uint32_t record) {
    std::string text = calendar.DateText(record);
    const std::optional<Day> day = TryParseDate(text);
    return {std::move(text), day};
}

std::string DetailsItemText(const OpenedCalendar& calendar, std::uint32_t record, std::optional<int> minute) {
    return " " + calendar.EntryText(record, minute);
}

std::vector<DayEntry> DayEntries(const YearList& list, int row) {
    std::vector<DayEntry> entries;
    const auto ids = list.Entries(row);
    entries.reserve(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) entries.push_back({ids[i], list.MinuteOf(row, i)});
    return entries;
}

std::vector<std::string> DetailsLines(const OpenedCalendar& calendar, std::optional<std::uint32_t> record,
                                      std::optional<Day> day) {
    std::vector<std::string> lines;
    if (day && day->ok()) {
        const HolidayYear holidays(day->Year());
        const std::string_view name = holidays.NameOn(*day);
        if (!name.empty()) lines.push_back("Feiertag: " + std::string(name) + DayOffRegionsText(holidays, *day));
    }
    if (!record) return lines;
    for (std::string& line : calendar.DetailsLines(*record)) lines.push_back(std::move(line));
    return lines;
}

}  // namespace datolino
