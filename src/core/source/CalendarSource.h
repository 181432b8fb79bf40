#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/calendars/CalendarState.h"
#include "core/calendars/CalendarTable.h"
#include "core/dates/Date.h"
#include "core/lists/Search.h"
#include "core/lists/TaskList.h"
#include "core/text/Collation.h"
#include "core/text/LineList.h"
#include "core/yearlist/YearList.h"

namespace datolino {

// One occurrence of an entry that lasts more than one day, from its first to its last day.
struct SpanningOccurrence {
    std::uint32_t record;
    Day first;
    Day last;  // after First
};

// What `info` counts of a file.
struct FileFigures {
    std::size_t records = 0;
    std::size_t categories = 0;
    std::size_t adminLines = 0;
};

// One kind of calendar, read: its records, numbered from 0, and everything that depends on how
// that kind stores them. The opened calendar owns one and holds the calendar selection it passes
// in; nothing outside the core sees which kind it is. A record number handed in is always one of
// the source's: the opened calendar checks it. A new kind of calendar is a folder of its own with
// its source, and one row in CalendarKinds.
// Every const member is safe to call from two threads at once (the command line writes a year's
// lines on both cores): what a source keeps for later is made when it is built, or guarded.
// For the task list and the search a source only says what a record is (ViewRecord, ViewDate and
// the texts a search looks in); the list rules in core/lists filter, order and draw the rows.
class CalendarSource {
public:
    virtual ~CalendarSource() = default;

    virtual std::size_t RecordCount() const = 0;
    virtual FileFigures Figures() const = 0;
    // The calendars in table order, with their protection and stored passwords.
    virtual const std::vector<CalendarEntry>& CalendarTable() const = 0;
    // The task view's category box, in its order.
    virtual std::vector<std::string> CategoryBoxItems() const = 0;
    // What `record N` prints: name and value, one pair per line.
    virtual std::vector<std::pair<std::string, std::string>> RecordProperties(std::size_t record) const = 0;

    virtual YearList BuildYearList(int year, const CalendarState& calendars) const = 0;
    // The year list PartDays days at a time, as BuildYearListInParts hands it; a kind of file that
    // builds it at once hands it whole.
    virtual void BuildYearListInParts(int year, const CalendarState& calendars, int partDays,
                                      const std::function<void(const YearList& part, int from, int to)>& each) const {
        (void)partDays;
        const YearList list = BuildYearList(year, calendars);
        each(list, 0, list.RowCount());
    }
    // The occurrences of entries lasting more than one day that touch First..Last, also those
    // that began before First; by first day, then record. The calendars shown as in the year list.
    virtual std::vector<SpanningOccurrence> SpanningOccurrences(Day first, Day last,
                                                                const CalendarState& calendars) const = 0;
    // Starts what SpanningOccurrences needs whatever the span and the calendars on a thread of its
    // own, where the kind of file has such work, so that the first planner need not wait for it.
    virtual void PrepareSpanningOccurrences() const {}
    // One entry as lists show it: "10:00 Betreff", the subject alone for an all-day one. Minute is
    // the start on the day shown where the year list knows it per day (YearList::Minutes).
    virtual std::string EntryText(std::uint32_t record, std::optional<int> minute = std::nullopt) const = 0;
    // When the entry starts on its days, minutes after midnight; nothing for an all-day entry or
    // one whose time is no time of day.
    virtual std::optional<int> StartMinute(std::uint32_t record) const = 0;
    // The labelled lines of the day details for one record.
    virtual std::vector<std::string> DetailsLines(std::uint32_t record) const = 0;
    // The date a task or search hit is shown under in its details: the stored text, and its day
    // when it is one.
    virtual std::string DateText(std::uint32_t record) const = 0;

    virtual std::vector<std::uint32_t> Tasks(const CalendarState& calendars, bool showDone, std::string_view category,
                                             const GermanCollator& collator) const = 0;
    virtual std::optional<TaskRow> TaskRowOf(std::uint32_t record) const = 0;
    // A hint that Record's row is asked for soon: rows written one after another each wait for
    // their record somewhere in the file unless it is on its way.
    virtual void WillReadRow(std::uint32_t) const {}
    virtual SearchResult Search(std::string_view text, const CalendarState& calendars, bool showDone,
                                std::string_view category, const GermanCollator& collator) const = 0;
    virtual std::optional<SearchRow> SearchRowOf(std::uint32_t record) const = 0;

    // The records as lines of an appointment file, what the iCalendar export writes; nothing for
    // a kind that has none to export (one that is iCalendar already).
    virtual const LineList* AppointmentLines() const { return nullptr; }
};

}  // namespace datolino
