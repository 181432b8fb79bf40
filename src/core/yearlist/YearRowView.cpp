#include "core/yearlist/YearRowView.h"

#include <utility>

#include "core/records/RecordFields.h"

namespace datolino {

std::string EntryText(std::string_view line) {
    using F = RecordField;
    const RecordFields fields(line, F::Ganztags);
    std::string text;
    if (fields[F::Ganztags] == "0") {
        text = fields[F::ZeitVon];
        text += ' ';
    }
    text += fields[F::Betreff];
    return text;
}

std::string SeveralEntriesText(std::size_t count) { return " " + std::to_string(count) + " Termine vorhanden..."; }

YearDayLook DescribeYearDay(const YearList& list, int row, HolidayTable& holidays) {
    YearDayLook day;
    const DateValue date = list.DateOfRow(row);
    day.label = DayLabel(date);
    bool isPublic = false;
    day.holiday = holidays.GetHoliday(date, isPublic);
    // The label rule: this day and the one above both carry an "S" (Saturday, then Sunday).
    const bool sundayByLabel =
        row > 0 && day.label.find('S') != std::string::npos && DayLabel(date - 1).find('S') != std::string::npos;
    // A holiday of other regions only shows its name, like a named day.
    day.marked = sundayByLabel || (isPublic && holidays.IsDayOffInRegion(date));
    return day;
}

YearRowView DescribeYearRow(const YearList& list, int row, const LineList& dates, HolidayTable& holidays,
                            DateValue today) {
    YearRowView view;
    view.date = list.DateOfRow(row);
    YearDayLook day = DescribeYearDay(list, row, holidays);
    view.label = std::move(day.label);
    view.marked = day.marked;
    const std::string_view name = day.holiday;
    view.today = view.date == today;

    const auto& ids = list.entries[static_cast<std::size_t>(row)];
    if (ids.size() == 1) {
        view.kind = YearRowView::Entry::Single;
        view.text = ids[0] < dates.size() ? EntryText(dates[ids[0]]) : std::string();
    } else if (ids.size() > 1) {
        view.kind = YearRowView::Entry::Several;
        view.text = SeveralEntriesText(ids.size());
    } else if (!name.empty()) {
        view.kind = YearRowView::Entry::HolidayName;
        view.text = std::string(name);
    }
    return view;
}

}  // namespace datolino
