#include "core/daytexts/YearRowView.h"

#include <utility>

namespace datolino {

std::string SeveralEntriesText(std::size_t count) { return " " + std::to_string(count) + " Termine vorhanden..."; }

DayLook DescribeDay(Day d, const HolidayYear& holidays, int region) {
    DayLook look;
    look.label = DayLabel(d);
    look.holiday = holidays.NameOn(d);
    // A holiday of other regions only shows its name, like a named day. The Sunday of 1 January
    // is red only when it is a day off (as it always is).
    look.marked = (d.IsSunday() && d.DayOfYear() > 1) || holidays.IsDayOffIn(d, region);
    return look;
}

YearRowView DescribeYearRow(const YearList& list, int row, const OpenedCalendar& calendar,
                            const HolidayYear& holidays, int region, std::optional<Day> today) {
    YearRowView view;
    view.date = list.DateOfRow(row);
    DayLook day = DescribeDay(view.date, holidays, region);
    view.label = std::move(day.label);
    view.marked = day.marked;
    view.today = view.date == today;

    const auto ids = list.Entries(row);
    if (ids.size() == 1) {
        view.kind = YearRowView::Entry::Single;
        view.text = calendar.EntryText(ids[0], list.MinuteOf(row, 0));
    } else if (ids.size() > 1) {
        view.kind = YearRowView::Entry::Several;
        view.text = SeveralEntriesText(ids.size());
    } else if (!day.holiday.empty()) {
        view.kind = YearRowView::Entry::HolidayName;
        view.text = std::string(day.holiday);
    }
    return view;
}

}  // namespace datolino
