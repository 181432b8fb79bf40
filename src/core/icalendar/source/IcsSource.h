#pragma once
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/icalendar/read/IcsCalendar.h"
#include "core/source/CalendarSource.h"
#include "core/text/NameList.h"

namespace datolino {

// An iCalendar file or a folder of them: VEVENT components are appointments, VTODO tasks, each
// component a record, its calendars those the file or folder names. No calendar has a password.
class IcsSource : public CalendarSource {
public:
    IcsSource(IcsCalendar calendar, const GermanCollator& collator);
    ~IcsSource() override;

    std::size_t RecordCount() const override { return ics_.RecordCount(); }
    FileFigures Figures() const override;
    const std::vector<CalendarEntry>& CalendarTable() const override { return table_; }
    std::vector<std::string> CategoryBoxItems() const override;
    std::vector<std::pair<std::string, std::string>> RecordProperties(std::size_t record) const override;

    YearList BuildYearList(int year, const CalendarState& calendars) const override;
    std::vector<SpanningOccurrence> SpanningOccurrences(Day first, Day last,
                                                        const CalendarState& calendars) const override;
    std::string EntryText(std::uint32_t record, std::optional<int> minute = std::nullopt) const override;
    std::optional<int> StartMinute(std::uint32_t record) const override;
    std::vector<std::string> DetailsLines(std::uint32_t record) const override;
    std::string DateText(std::uint32_t record) const override;

    std::vector<std::uint32_t> Tasks(const CalendarState& calendars, bool showDone, std::string_view category,
                                     const GermanCollator& collator) const override;
    std::optional<TaskRow> TaskRowOf(std::uint32_t record) const override;
    SearchResult Search(std::string_view text, const CalendarState& calendars, bool showDone, std::string_view category,
                        const GermanCollator& collator) const override;
    std::optional<SearchRow> SearchRowOf(std::uint32_t record) const override;

private:
    class ListRecords;

    // Whether the calendar selection shows Record, each distinct set of calendars asked once.
    std::vector<char> ShownRecords(const CalendarState& calendars) const;
    // The subject of Record as the lists show it; kept, since task rows point into it.
    const std::string& SubjectOf(std::uint32_t record) const;
    // The calendar's times: it keeps its zones' offsets as it learns them, so one thread at a time.
    std::optional<IcsWhen> StartOf(std::uint32_t record) const;
    std::optional<IcsWhen> FirstStartOf(std::uint32_t record) const;
    std::optional<IcsWhen> EndOf(std::uint32_t record) const;
    int LongestSpan() const;

    IcsCalendar ics_;
    std::vector<CalendarEntry> table_;
    NameList categories_;
    // Per calendar set of the calendar: its calendars joined by ","; a record's is its set's.
    std::vector<std::string> calendarFields_;
    const std::string& CalendarFieldOf(std::uint32_t record) const {
        return calendarFields_[ics_.CalendarSetOf(record)];
    }
    // Per record, made when first asked for; two threads that both find none each make one, and
    // the one that comes second drops its own.
    std::unique_ptr<std::atomic<std::string*>[]> subjects_;
    mutable std::mutex times_;
    mutable std::once_flag longestSpanFound_;
    mutable int longestSpan_ = 0;  // days, of any one occurrence
};

}  // namespace datolino
