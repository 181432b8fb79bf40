#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/calendars/CalendarState.h"
#include "core/calendars/Password.h"
#include "core/icalendar/write/IcsFileExport.h"
#include "core/source/CalendarSource.h"
#include "core/text/TextBuffer.h"

namespace datolino {

// Why an iCalendar file or folder is not exported again.
inline constexpr std::string_view kAlreadyICalendar =
    "Der geöffnete Kalender ist schon iCalendar (RFC 5545); exportieren lässt sich nur eine Termindatei (.dbdat).";

// One opened calendar file with what the user chose to see of it: the calendar selection and the
// calendars unlocked by password. Both front ends wrap one and ask it everything they show; none
// of them knows which kind of file is open. Reading the file again builds a new state that
// replaces this one only when the reading succeeded.
class OpenedCalendar {
public:
    // Nothing opened: no records, no calendars, "[Alle Kalender]".
    explicit OpenedCalendar(std::string passwordKey = std::string(kDefaultPasswordKey),
                            std::shared_ptr<const GermanCollator> collator = nullptr);

    // Opens File as the kind of calendar it is (see CalendarKinds): an appointment file, an
    // iCalendar file (content starting, after a byte-order mark and blank lines, with
    // BEGIN:VCALENDAR) or a folder of iCalendar files. Throws DatolinoError
    // (German, naming the file) when it cannot be shown at all: unreadable, empty, a "*.ics" that
    // is no iCalendar, or a calendar table that cannot be trusted. A program that opens one file
    // after another passes the collator it keeps; without one a new one is made.
    static OpenedCalendar Open(const std::filesystem::path& file, std::string passwordKey,
                               std::shared_ptr<const GermanCollator> collator = nullptr);
    // The same from the text of an appointment file (tests, fuzzing, benchmarks).
    static OpenedCalendar FromText(TextBuffer text, const std::string& fileName, std::string passwordKey);

    // Reads the same file again. On success the new content replaces the old, the calendar
    // selection carries over by name and each unlock while its stored password is unchanged; on
    // failure this calendar stays exactly as it was and the error is thrown.
    void Reload();

    bool IsOpen() const { return open_; }
    const std::filesystem::path& File() const { return file_; }
    const GermanCollator& Collator() const { return *collator_; }

    // --- Calendars
    const CalendarState& Calendars() const { return calendars_; }
    // Unlocks a protected calendar with Password; true when it is right or the calendar is not protected.
    bool Unlock(const std::string& calendar, std::string_view password);
    // Shows exactly the calendars named (see CalendarState::SelectByName).
    void SelectByName(const std::vector<std::string>& names);
    // The calendar dialog: the user set Item's tick; asks Prompt for passwords where needed.
    void ClickCheck(std::size_t item, bool ticked, PasswordPrompt& prompt);
    // OK in the calendar dialog.
    void ConfirmSelection() { calendars_.ConfirmSelection(); }

    // --- The file's content
    std::size_t RecordCount() const { return records_; }
    // Whether the file has Record. Whatever asks about one record gets nothing for a number it
    // does not have (a number of the state before a reload).
    bool HasRecord(std::size_t record) const { return record < records_; }
    FileFigures Figures() const { return source_->Figures(); }
    std::vector<std::string> CategoryBoxItems() const { return source_->CategoryBoxItems(); }
    // What `record N` prints; throws DatolinoError for a record the file does not have.
    std::vector<std::pair<std::string, std::string>> RecordProperties(std::size_t record) const;

    // Throws DatolinoError for a year outside kFirstYear..kLastYear.
    YearList BuildYearList(int year) const;
    // The same PartDays days at a time (see BuildYearListInParts), for what writes each day once.
    void BuildYearListInParts(int year, int partDays,
                              const std::function<void(const YearList& part, int from, int to)>& each) const;
    std::vector<SpanningOccurrence> SpanningOccurrences(Day first, Day last) const;
    // See CalendarSource::PrepareSpanningOccurrences: the window calls it after each reading of
    // the file, a command that prints one list does not.
    void PrepareSpanningOccurrences() const { source_->PrepareSpanningOccurrences(); }
    std::string EntryText(std::uint32_t record, std::optional<int> minute = std::nullopt) const;
    std::optional<int> StartMinute(std::uint32_t record) const;
    std::vector<std::string> DetailsLines(std::uint32_t record) const;
    std::string DateText(std::uint32_t record) const;
    std::vector<std::uint32_t> Tasks(bool showDone, std::string_view category) const;
    std::optional<TaskRow> TaskRowOf(std::uint32_t record) const;
    void WillReadRow(std::uint32_t record) const {
        if (HasRecord(record)) source_->WillReadRow(record);
    }
    SearchResult Search(std::string_view text, bool showDone, std::string_view category) const;
    std::optional<SearchRow> SearchRowOf(std::uint32_t record) const;
    // Whether ExportIcs can write the opened file as iCalendar (an iCalendar file is one already).
    bool CanExportIcs() const { return source_->AppointmentLines() != nullptr; }
    // Throws DatolinoError when nothing is open or the kind of file cannot be exported
    // (kAlreadyICalendar).
    IcsFileExport ExportIcs() const;

private:
    OpenedCalendar(std::filesystem::path file, std::string passwordKey, std::shared_ptr<const GermanCollator> collator,
                   std::unique_ptr<CalendarSource> source);

    std::filesystem::path file_;
    std::string passwordKey_;
    std::shared_ptr<const GermanCollator> collator_;  // shared with the state a reload builds
    std::unique_ptr<CalendarSource> source_;  // never null: nothing opened is an empty source
    bool open_ = false;
    std::size_t records_ = 0;  // the source's, asked once: every question about a record checks it
    CalendarState calendars_;
};

}  // namespace datolino
