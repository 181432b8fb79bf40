#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/calendars/CalendarState.h"
#include "core/dates/Date.h"
#include "core/records/RecordFields.h"
#include "core/text/LineList.h"

namespace datolino {

// The category filter's value that admits every category.
inline constexpr std::string_view kAllCategories = "*.* Alle";

// The fields of a record line that the task list and the search read, as views into the line.
struct ViewFields {
    std::string_view art;
    std::string_view datum;
    std::string_view betreff;
    std::string_view kategorie;
    std::string_view erledigt;
    std::string_view kalender;
};

// Reads those fields with the one record reader (RecordFields), in one pass over Line.
ViewFields ReadViewFields(std::string_view line);

// CalendarState::CanShowCalendar over one pass through the records, kept for the first few
// distinct Kalender texts: a file holds only a handful of them, and each answer costs a case fold
// and a lookup per calendar named. The texts must outlive the object.
class ShownCalendars {
public:
    explicit ShownCalendars(const CalendarState& calendars) : calendars_(calendars) {}
    bool operator()(std::string_view kalender);

private:
    struct Seen {
        std::string_view kalender;
        bool shown;
    };
    const CalendarState& calendars_;
    std::array<Seen, 8> seen_{};
    std::size_t count_ = 0;
};

// What the task list and the search know of one record, whatever kind of file it comes from:
// each source says it, and the list rules filter, order and draw from it. The subject stays valid
// as long as the records (list orders keep it); the other texts until the next record is read.
struct ViewRecord {
    bool task = false;
    bool done = false;
    bool withItsSeries = false;  // an override of a series, listed with its series as one entry
    std::string_view category;
    std::string_view calendars;  // the text CanShowCalendar judges
    std::string_view subject;
};

// The date a record is listed under: as stored (empty without one), and its day where the kind
// of file knows it already; else the lists read the text, and one that is no date is listed
// without it.
struct ViewDate {
    std::string_view text;
    std::optional<Day> day;
};

// An appointment file's record line as the lists see it; Task, when its kind is known already.
ViewRecord AppointmentViewRecord(const ViewFields& fields, std::optional<bool> task = std::nullopt);

// The records of an appointment file for the list rules (see TaskList.h): one line each.
class AppointmentLines {
public:
    explicit AppointmentLines(const LineList& lines) : lines_(lines) {}
    std::size_t size() const { return lines_.size(); }
    // A search looks at the whole line, all lines at once.
    const LineList& SearchLines() const { return lines_; }

    class Reader {
    public:
        explicit Reader(const AppointmentLines& records) : lines_(records.lines_) {}
        // Most records are appointments: Art alone turns them away before the line is split.
        bool IsTask(std::uint32_t record) {
            asked_ = record;
            task_ = IsTaskKind(RecordFieldOf(lines_[record], RecordField::Art));
            return task_;
        }
        ViewRecord operator()(std::uint32_t record) {
            fields_ = ReadViewFields(lines_[record]);
            read_ = record;
            return AppointmentViewRecord(fields_, record == asked_ ? std::optional<bool>(task_) : std::nullopt);
        }
        ViewDate Date(std::uint32_t record) {
            if (record != read_) (*this)(record);
            return {fields_.datum, std::nullopt};
        }

    private:
        const LineList& lines_;
        ViewFields fields_;
        std::uint32_t read_ = UINT32_MAX;
        // The kind IsTask found last: a task list asks it of every record first, and Art need not be
        // read again for the ones that are tasks.
        std::uint32_t asked_ = UINT32_MAX;
        bool task_ = false;
    };

private:
    const LineList& lines_;
};

// The filters both views share: an override stands with its series, the done switch
// (ShowDone = ticked), the calendar selection and the category filter (CurrentCategory,
// kAllCategories for every category, else byte-exact).
bool PassesViewFilters(const ViewRecord& record, ShownCalendars& calendars, bool showDone,
                       std::string_view currentCategory);

}  // namespace datolino
