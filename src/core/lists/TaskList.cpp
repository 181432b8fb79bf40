#include "core/lists/TaskList.h"

#include "core/lists/ListOrder.h"
#include "core/records/RecordFields.h"
#include "core/machine/BothCores.h"

namespace datolino {
namespace {

// Below this many records one core filters faster than a second thread starts.
constexpr std::size_t kFilterInTwoFrom = 20000;

void AddTasks(const LineList& dates, std::size_t from, std::size_t to, const CalendarState& calendarState,
              bool showDone, std::string_view currentCategory, ListOrder& order) {
    ShownCalendars calendars(calendarState);
    for (std::size_t i = from; i < to; ++i) {
        const std::string_view line = dates[i];
        // Most records are appointments: Art alone turns them away before the line is split.
        if (!IsTaskKind(RecordFieldOf(line, RecordField::Art))) continue;
        const ViewFields fields = ReadViewFields(line);
        if (!PassesViewFilters(fields, calendars, showDone, currentCategory)) continue;
        order.Add(fields.betreff, static_cast<std::uint32_t>(i));
    }
}

}  // namespace

std::vector<std::uint32_t> BuildTaskList(const LineList& dates, const CalendarState& calendars, bool showDone,
                                         std::string_view currentCategory, const GermanCollator& collator) {
    ListOrder order(collator);
    const std::size_t n = dates.size();
    if (n < kFilterInTwoFrom) {
        AddTasks(dates, 0, n, calendars, showDone, currentCategory, order);
        return order.Take();
    }
    // Each half of the records filtered on a core of its own; neither touches the collator.
    const std::size_t half = n / 2;
    ListOrder second(collator);
    order.Reserve(n);
    second.Reserve(n - half);
    OnBothCores([&] { AddTasks(dates, 0, half, calendars, showDone, currentCategory, order); },
                [&] { AddTasks(dates, half, n, calendars, showDone, currentCategory, second); });
    order.Absorb(second);
    return order.Take();
}

std::optional<TaskRow> TaskRowOf(const LineList& dates, std::size_t record) {
    if (record >= dates.size()) return std::nullopt;
    // Only as far as the fields the row shows: Betreff, then Erledigt.
    const RecordFields fields(dates[record], RecordField::Erledigt);
    return TaskRow{fields[RecordField::Betreff], IsDoneFlag(fields[RecordField::Erledigt])};
}

}  // namespace datolino
