/*
 * Holds one opened file as a CalendarSource together with the calendar state the user chose, and
 * hands each question to the source along with that state and the shared collator. While no file
 * is open an EmptySource answers every question with nothing. Open picks the source by the kind of
 * file, and the private constructor loads the source's calendar table into the state. Reload
 * builds a complete new object first and moves it over this one only once that succeeded. Every
 * per-record question is checked against the record count taken at construction.
 */
#include "core/opened/OpenedCalendar.h"

#include "core/calendars/KeepSelection.h"
#include "core/opened/CalendarKinds.h"
#include "core/appfile/DbdatSource.h"
#include "core/text/Error.h"

namespace datolino {

namespace {

// Keeps a collator that is given; a null one is replaced by a newly made default collator.
std::shared_ptr<const GermanCollator> OrNew(std::shared_ptr<const GermanCollator> collator) {
    return collator ? std::move(collator) : std::make_shared<const GermanCollator>();
}

// What is shown while no file is open: no records, no calendars.
class EmptySource : public CalendarSource {
public:
    std::size_t RecordCount() const override { return 0; }
    FileFigures Figures() const override { return {}; }
    const std::vector<CalendarEntry>& CalendarTable() const override { return table_; }
    std::vector<std::string> CategoryBoxItems() const override { return {}; }
    std::vector<std::pair<std::string, std::string>> RecordProperties(std::size_t) const override { return {}; }
    YearList BuildYearList(int year, const CalendarState&) const override { return EmptyYearList(year); }
    std::vector<SpanningOccurrence> SpanningOccurrences(Day, Day, const CalendarState&) const override { return {}; }
    std::string EntryText(std::uint32_t, std::optional<int>) const override { return {}; }
    std::optional<int> StartMinute(std::uint32_t) const override { return std::nullopt; }
    std::vector<std::string> DetailsLines(std::uint32_t) const override { return {}; }
    std::string DateText(std::uint32_t) const override { return {}; }
    std::vector<std::uint32_t> Tasks(const CalendarState&, bool, std::string_view,
                                     const GermanCollator&) const override {
        return {};
    }
    std::optional<TaskRow> TaskRowOf(std::uint32_t) const override { return std::nullopt; }
    SearchResult Search(std::string_view, const CalendarState&, bool, std::string_view,
                        const GermanCollator&) const override {
        return {};
    }
    std::optional<SearchRow> SearchRowOf(std::uint32_t) const override { return std::nullopt; }

private:
    // Stays empty; it exists so that CalendarTable can return a reference that outlives the call.
    std::vector<CalendarEntry> table_;
};

}  // namespace

// open_ stays false and records_ stays 0, so HasRecord fails for every number and ExportIcs
// throws.
OpenedCalendar::OpenedCalendar(std::string passwordKey, std::shared_ptr<const GermanCollator> collator)
    : passwordKey_(std::move(passwordKey)),
      collator_(OrNew(std::move(collator))),
      source_(std::make_unique<EmptySource>()) {}

// records_ reads source_ in the initializer list, which works because source_ is declared before
// records_ in the class. A table the state cannot load throws again with the file name, so no
// half-loaded object is ever made.
OpenedCalendar::OpenedCalendar(std::filesystem::path file, std::string passwordKey,
                               std::shared_ptr<const GermanCollator> collator, std::unique_ptr<CalendarSource> source)
    : file_(std::move(file)),
      passwordKey_(std::move(passwordKey)),
      collator_(std::move(collator)),
      source_(std::move(source)),
      open_(true),
      records_(source_->RecordCount()) {
    try {
        calendars_.ResetForLoad(source_->CalendarTable(), *collator_);
    } catch (const DatolinoError& e) {
        // A calendar whose protection cannot be read must not show its records.
        throw DatolinoError("Die Datei „" + file_.string() + "“ kann nicht angezeigt werden. " + e.what());
    }
}

// The collator is settled before the source is opened, because the source needs it; the same
// shared pointer is then kept by the object.
OpenedCalendar OpenedCalendar::Open(const std::filesystem::path& file, std::string passwordKey,
                                    std::shared_ptr<const GermanCollator> collator) {
    collator = OrNew(std::move(collator));
    auto source = OpenCalendarSource(file, *collator);
    return OpenedCalendar(file, std::move(passwordKey), std::move(collator), std::move(source));
}

// Always an appointment-file source with a collator of its own; the file name becomes file_ as
// given.
OpenedCalendar OpenedCalendar::FromText(TextBuffer text, const std::string& fileName, std::string passwordKey) {
    auto collator = std::make_shared<const GermanCollator>();
    auto source = std::make_unique<DbdatSource>(std::move(text), fileName, *collator);
    return OpenedCalendar(fileName, std::move(passwordKey), std::move(collator), std::move(source));
}

// Does nothing when no file is open. Any throw from reading the file or from the constructor
// happens before *this is touched. The selection is carried from the old table to the new one
// before the move replaces the old state.
void OpenedCalendar::Reload() {
    if (!open_) return;
    OpenedCalendar fresh(file_, passwordKey_, collator_, OpenCalendarSource(file_, *collator_));
    CarryCalendarSelection(calendars_, source_->CalendarTable(), fresh.calendars_, fresh.source_->CalendarTable(),
                           passwordKey_);
    *this = std::move(fresh);
}

// An unprotected calendar returns true without the password being looked at.
bool OpenedCalendar::Unlock(const std::string& calendar, std::string_view password) {
    if (!calendars_.IsProtected(calendar)) return true;
    return calendars_.TryUnlock(calendar, password, source_->CalendarTable(), passwordKey_);
}

void OpenedCalendar::SelectByName(const std::vector<std::string>& names) { calendars_.SelectByName(names); }

// The tick is set before ClickCheck, so the password handling sees the state after the user's
// click.
void OpenedCalendar::ClickCheck(std::size_t item, bool ticked, PasswordPrompt& prompt) {
    calendars_.SetTicked(item, ticked);
    calendars_.ClickCheck(item, prompt, source_->CalendarTable(), passwordKey_);
}

// The German message names the record asked for and how many the file has.
std::vector<std::pair<std::string, std::string>> OpenedCalendar::RecordProperties(std::size_t record) const {
    if (!HasRecord(record))
        throw DatolinoError("Die Datei hat keinen Datensatz " + std::to_string(record) + " (es gibt " +
                            std::to_string(RecordCount()) + ").");
    return source_->RecordProperties(record);
}

// A year out of range throws before the source is asked.
YearList OpenedCalendar::BuildYearList(int year) const {
    RequireYearInRange(year);
    return source_->BuildYearList(year, calendars_);
}

void OpenedCalendar::BuildYearListInParts(int year, int partDays,
                                          const std::function<void(const YearList&, int, int)>& each) const {
    RequireYearInRange(year);
    source_->BuildYearListInParts(year, calendars_, partDays, each);
}

std::vector<SpanningOccurrence> OpenedCalendar::SpanningOccurrences(Day first, Day last) const {
    return source_->SpanningOccurrences(first, last, calendars_);
}

// Each per-record wrapper below returns an empty value for a number the file does not have, such
// as one kept from before a reload.
std::string OpenedCalendar::EntryText(std::uint32_t record, std::optional<int> minute) const {
    return HasRecord(record) ? source_->EntryText(record, minute) : std::string();
}

std::optional<int> OpenedCalendar::StartMinute(std::uint32_t record) const {
    return HasRecord(record) ? source_->StartMinute(record) : std::nullopt;
}

std::vector<std::string> OpenedCalendar::DetailsLines(std::uint32_t record) const {
    return HasRecord(record) ? source_->DetailsLines(record) : std::vector<std::string>{};
}

std::string OpenedCalendar::DateText(std::uint32_t record) const {
    return HasRecord(record) ? source_->DateText(record) : std::string();
}

std::vector<std::uint32_t> OpenedCalendar::Tasks(bool showDone, std::string_view category) const {
    return source_->Tasks(calendars_, showDone, category, *collator_);
}

std::optional<TaskRow> OpenedCalendar::TaskRowOf(std::uint32_t record) const {
    return HasRecord(record) ? source_->TaskRowOf(record) : std::nullopt;
}

SearchResult OpenedCalendar::Search(std::string_view text, bool showDone, std::string_view category) const {
    return source_->Search(text, calendars_, showDone, category, *collator_);
}

std::optional<SearchRow> OpenedCalendar::SearchRowOf(std::uint32_t record) const {
    return HasRecord(record) ? source_->SearchRowOf(record) : std::nullopt;
}

// AppointmentLines is null for iCalendar sources, which is what triggers the kAlreadyICalendar
// error.
IcsFileExport OpenedCalendar::ExportIcs() const {
    if (!open_) throw DatolinoError("Es ist keine Kalenderdatei geöffnet.");
    const LineList* lines = source_->AppointmentLines();
    if (!lines) throw DatolinoError(std::string(kAlreadyICalendar));
    return ExportIcsOfFile(file_, *lines, calendars_);
}

}  // namespace datolino
