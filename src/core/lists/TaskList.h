#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/calendars/CalendarState.h"
#include "core/lists/ListOrder.h"
#include "core/lists/ViewFilter.h"
#include "core/machine/BothCores.h"
#include "core/text/Collation.h"
#include "core/text/LineList.h"

namespace datolino {

// The list rules take the records of any kind of file as Records, which has
//   std::size_t size() const;
//   a class Reader, made from the records once per pass and thread, with
//     bool IsTask(std::uint32_t record);           the record's kind alone, a quick look
//     ViewRecord operator()(std::uint32_t record);  what the lists know of it
//     ViewDate Date(std::uint32_t record);          the date it is listed under
//   and for the search either const LineList& SearchLines() const, when a record's line is all a
//   search looks at, or Reader::AnySearchText(std::uint32_t record, Holds holds), which hands the
//   texts it looks in to Holds one by one until it answers true, and answers whether one did.

// Below this many records one core filters faster than a second thread starts.
inline constexpr std::size_t kFilterInTwoFrom = 20000;

template <typename Records>
void AddTasks(const Records& records, std::size_t from, std::size_t to, const CalendarState& calendarState,
              bool showDone, std::string_view currentCategory, ListOrder& order) {
    typename Records::Reader read(records);
    ShownCalendars calendars(calendarState);
    for (std::size_t i = from; i < to; ++i) {
        const auto record = static_cast<std::uint32_t>(i);
        if (!read.IsTask(record)) continue;
        const ViewRecord view = read(record);
        if (!PassesViewFilters(view, calendars, showDone, currentCategory)) continue;
        order.Add(view.subject, record);
    }
}

// The record numbers of the tasks to list, in list order: left out when done unless ShowDone,
// when CanShowCalendar refuses their calendars, or when CurrentCategory is not kAllCategories and
// their category differs from it; an override of a series never. Ordered by subject with letter
// case ignored, equal subjects by record number as text. No task gives an empty vector.
template <typename Records>
std::vector<std::uint32_t> ListTasks(const Records& records, const CalendarState& calendars, bool showDone,
                                     std::string_view currentCategory, const GermanCollator& collator) {
    ListOrder order(collator);
    const std::size_t n = records.size();
    if (n < SplitFrom(kFilterInTwoFrom)) {
        AddTasks(records, 0, n, calendars, showDone, currentCategory, order);
        return order.Take();
    }
    // Each half of the records filtered on a core of its own; neither touches the collator.
    const std::size_t half = n / 2;
    ListOrder second(collator);
    order.Reserve(n);
    second.Reserve(n - half);
    OnBothCores([&] { AddTasks(records, 0, half, calendars, showDone, currentCategory, order); },
                [&] { AddTasks(records, half, n, calendars, showDone, currentCategory, second); });
    order.Absorb(second);
    return order.Take();
}

// ListTasks of an appointment file: tasks are records whose Art is the whole number 1, done
// when Erledigt is "1"; Kalender, Kategorie and Betreff as stored.
std::vector<std::uint32_t> BuildTaskList(const LineList& dates, const CalendarState& calendars, bool showDone,
                                         std::string_view currentCategory, const GermanCollator& collator);

// What a row of the task list draws.
struct TaskRow {
    std::string_view subject;  // in the text of the records it came from
    bool done = false;         // struck out in gray
};

inline TaskRow TaskRowOf(const ViewRecord& record) { return {record.subject, record.done}; }

// The row of Record, or nothing when Record is no index of Dates (the row is drawn empty).
std::optional<TaskRow> TaskRowOf(const LineList& dates, std::size_t record);

}  // namespace datolino
