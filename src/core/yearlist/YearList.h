#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/calendars/CalendarState.h"
#include "core/dates/Date.h"
#include "core/lists/ViewFilter.h"
#include "core/records/RecordFields.h"
#include "core/records/SkippedRecords.h"
#include "core/text/LineList.h"
#include "core/machine/UninitialisedAllocator.h"
#include "core/yearlist/RepeatRules.h"

namespace datolino {

// Record numbers joined by "," ("3,7"), "" for none.
std::string RecordNumbersText(std::span<const std::uint32_t> records);

// The record numbers of a year list's rows, one after another.
using RecordArray = std::vector<std::uint32_t, UninitialisedAllocator<std::uint32_t>>;

// One row per day of a year; per row the record numbers of the entries on that day, in file order.
// The rows share one array of record numbers.
struct YearList {
    int year = 0;
    Day yearStart;  // 01.01. of year
    std::vector<SkippedRecord> skipped;

    int RowCount() const { return static_cast<int>(offsets_.size()) - 1; }
    Day DateOfRow(int row) const { return yearStart + row; }
    std::span<const std::uint32_t> Entries(int row) const {
        const auto r = static_cast<std::size_t>(row);
        return {records_.data() + offsets_[r], offsets_[r + 1] - offsets_[r]};
    }
    // When each entry of Row starts on that day, in minutes after midnight (-1 all day), where the
    // kind of file knows it only per day; empty where the record itself tells it.
    std::span<const std::int16_t> Minutes(int row) const {
        if (minutes_.empty()) return {};
        const auto r = static_cast<std::size_t>(row);
        return {minutes_.data() + offsets_[r], offsets_[r + 1] - offsets_[r]};
    }
    // Entry I of Row's start on that day where Minutes tells it (-1 all day), else nothing.
    std::optional<int> MinuteOf(int row, std::size_t i) const {
        const auto minutes = Minutes(row);
        return i < minutes.size() ? std::optional<int>(minutes[i]) : std::nullopt;
    }
    // The row of a day of the year.
    int RowOf(Day d) const { return d - yearStart; }
    // The hidden column's text: record numbers joined by "," ("3,7"), "" for a free day.
    std::string EntryListText(int row) const { return RecordNumbersText(Entries(row)); }

    // The days of Year, with nothing on them.
    void Reset(int year);
    // Sets the entries of every row: Offsets (RowCount() + 1 ascending numbers, the last one
    // Records' size) tells where each row's records begin; Minutes is empty or as long as Records.
    void SetEntries(std::vector<std::uint32_t> offsets, RecordArray records,
                    std::vector<std::int16_t> minutes = {});
    // The same from one vector of records per row.
    void SetEntries(const std::vector<std::vector<std::uint32_t>>& rows);

private:
    std::vector<std::uint32_t> offsets_{0};
    RecordArray records_;
    std::vector<std::int16_t> minutes_;
};

// How the year list takes one record: not at all, left out and reported for a date that is no
// date, on one day, or on the days of a repeat rule.
struct ListedRecord {
    enum class Kind { NotListed, BadDate, Once, Repeating };
    Kind kind = Kind::NotListed;
    Day date;            // Once: the day; Repeating: Datum, where the rule starts
    RepeatRule rule;           // Repeating
    std::string_view badDate;  // BadDate: the date text as stored
};

// The one rule of which records the year list shows under a calendar selection and which bad
// records it leaves out, for the year list and for everything that must give the same days. Its
// checks run in one order: the date (field Datum) and the repeat kind, the calendars, then the
// dates of a repeating record (EndetAm, then Datum as a parse into a fresh Appointment leaves it).
// The lines must outlive the selector: it keeps the answer for each calendar field it has seen.
class RecordSelector {
public:
    explicit RecordSelector(const CalendarState& calendars) : shown_(calendars) {}

    // What the year list makes of Line. With Within, a record that cannot fall into that year is
    // not listed, and a repeating one ended before the year is not checked further; without it,
    // every day from 01.01.0001 to 31.12.9999 counts.
    ListedRecord Select(std::string_view line, const YearSpan* within = nullptr);

    // The fields of the line last selected, scanned at least up to Kalender when it is listed.
    RecordFields& Fields() { return fields_; }

private:
    ShownCalendars shown_;
    RecordFields fields_;
};

// Lists every record of Dates that CanShowCalendar admits on each day of Year (1..9999) on which
// it falls, its repetitions expanded. Records with an invalid date are skipped and reported; a
// repeating record is read as if parsed into a fresh Appointment (nothing carries over from the record
// before), and an Intervall of 0 or less steps like 1. Throws DatolinoError for another year.
YearList BuildYearList(const LineList& dates, const CalendarState& calendars, int year);
// The same list handed to Each PartDays days at a time, in order: each a list whose rows outside
// [From, To) are empty, with every skipped record. The records are counted once; only one part's
// entries are in memory at a time, for what needs each day once and in order.
void BuildYearListInParts(const LineList& dates, const CalendarState& calendars, int year, int partDays,
                          const std::function<void(const YearList& part, int from, int to)>& each);

// The days of Year without any entry.
YearList EmptyYearList(int year);

// "M 01.01": first letter of the German day name, a blank, day and month.
std::string DayLabel(Day d);

// The row that a go-to to GotoDate asks to bring to the top (negative before the year), or
// nothing when GotoDate lies after the year's last day.
std::optional<int> GotoRow(int year, Day gotoDate);

}  // namespace datolino
