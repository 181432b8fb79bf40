#include "core/lists/TaskList.h"

#include "core/records/RecordFields.h"

namespace datolino {

std::vector<std::uint32_t> BuildTaskList(const LineList& dates, const CalendarState& calendars, bool showDone,
                                         std::string_view currentCategory, const GermanCollator& collator) {
    return ListTasks(AppointmentLines(dates), calendars, showDone, currentCategory, collator);
}

std::optional<TaskRow> TaskRowOf(const LineList& dates, std::size_t record) {
    if (record >= dates.size()) return std::nullopt;
    // Only as far as the fields the row shows: Betreff, then Erledigt.
    const RecordFields fields(dates[record], RecordField::Erledigt);
    ViewFields read;
    read.betreff = fields[RecordField::Betreff];
    read.erledigt = fields[RecordField::Erledigt];
    return TaskRowOf(AppointmentViewRecord(read));
}

}  // namespace datolino
