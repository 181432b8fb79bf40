#include "core/opened/OpenedCalendar.h"

#include "core/calendars/KeepSelection.h"
#include "core/icalendar/read/IcsCalendar.h"
#include "core/opened/DbdatSource.h"
#include "core/opened/IcsSource.h"
#include "core/text/Error.h"
#include "core/text/TextFile.h"

namespace datolino {

namespace {

std::shared_ptr<const GermanCollator> OrNew(std::shared_ptr<const GermanCollator> collator) {
    return collator ? std::move(collator) : std::make_shared<const GermanCollator>();
}

// The kind of file is told by its content: iCalendar begins with BEGIN:VCALENDAR; a folder holds
// iCalendar files; anything else is an appointment file, as it always was.
std::unique_ptr<CalendarSource> ReadSource(const std::filesystem::path& file, const GermanCollator& collator) {
    std::error_code error;
    if (std::filesystem::is_directory(file, error))
        return std::make_unique<IcsSource>(IcsCalendar::Open(file), collator);
    // An iCalendar file is UTF-8 even where a few of its bytes are broken.
    TextBuffer text = ReadFileUtf8Buffer(file, IsICalendarBytes);
    if (IsICalendarBytes(text.view()))
        return std::make_unique<IcsSource>(IcsCalendar::FromUtf8(std::move(text), file), collator);
    if (IsIcsFileName(file))
        throw DatolinoError("Die Datei „" + file.string() +
                            "“ ist keine iCalendar-Datei: Sie beginnt nicht mit BEGIN:VCALENDAR.");
    return std::make_unique<DbdatSource>(std::move(text), file.string(), collator);
}

}  // namespace

OpenedCalendar::OpenedCalendar(std::string passwordKey, std::shared_ptr<const GermanCollator> collator)
    : passwordKey_(std::move(passwordKey)), collator_(OrNew(std::move(collator))) {}

OpenedCalendar::OpenedCalendar(std::filesystem::path file, std::string passwordKey,
                               std::shared_ptr<const GermanCollator> collator, std::unique_ptr<CalendarSource> source)
    : file_(std::move(file)),
      passwordKey_(std::move(passwordKey)),
      collator_(std::move(collator)),
      source_(std::move(source)) {
    try {
        calendars_.ResetForLoad(source_->CalendarTable(), *collator_);
    } catch (const DatolinoError& e) {
        // A calendar whose protection cannot be read must not show its records.
        throw DatolinoError("Die Datei „" + file_.string() + "“ kann nicht angezeigt werden. " + e.what());
    }
}

OpenedCalendar OpenedCalendar::Open(const std::filesystem::path& file, std::string passwordKey,
                                    std::shared_ptr<const GermanCollator> collator) {
    collator = OrNew(std::move(collator));
    auto source = ReadSource(file, *collator);
    return OpenedCalendar(file, std::move(passwordKey), std::move(collator), std::move(source));
}

OpenedCalendar OpenedCalendar::FromText(TextBuffer text, const std::string& fileName, std::string passwordKey) {
    auto collator = std::make_shared<const GermanCollator>();
    auto source = std::make_unique<DbdatSource>(std::move(text), fileName, *collator);
    return OpenedCalendar(fileName, std::move(passwordKey), std::move(collator), std::move(source));
}

void OpenedCalendar::Reload() {
    if (!source_) return;
    OpenedCalendar fresh(file_, passwordKey_, collator_, ReadSource(file_, *collator_));
    CarryCalendarSelection(calendars_, source_->CalendarTable(), fresh.calendars_, fresh.source_->CalendarTable(),
                           passwordKey_);
    *this = std::move(fresh);
}

bool OpenedCalendar::Unlock(const std::string& calendar, std::string_view password) {
    if (!calendars_.IsProtected(calendar)) return true;
    return calendars_.TryUnlock(calendar, password, source_->CalendarTable(), passwordKey_);
}

void OpenedCalendar::SelectByName(const std::vector<std::string>& names) { calendars_.SelectByName(names); }

void OpenedCalendar::ClickCheck(std::size_t item, bool ticked, PasswordPrompt& prompt) {
    static const std::vector<CalendarEntry> kNoTable;
    calendars_.SetTicked(item, ticked);
    calendars_.ClickCheck(item, prompt, source_ ? source_->CalendarTable() : kNoTable, passwordKey_);
}

std::vector<std::string> OpenedCalendar::CategoryBoxItems() const {
    return source_ ? source_->CategoryBoxItems() : std::vector<std::string>{};
}

std::vector<std::pair<std::string, std::string>> OpenedCalendar::RecordProperties(std::size_t record) const {
    if (record >= RecordCount())
        throw DatolinoError("Die Datei hat keinen Datensatz " + std::to_string(record) + " (es gibt " +
                            std::to_string(RecordCount()) + ").");
    return source_->RecordProperties(record);
}

YearList OpenedCalendar::BuildYearList(int year) const {
    RequireYearInRange(year);
    if (!source_) return EmptyYearList(year);
    return source_->BuildYearList(year, calendars_);
}

void OpenedCalendar::BuildYearListInParts(int year, int partDays,
                                          const std::function<void(const YearList&, int, int)>& each) const {
    RequireYearInRange(year);
    if (!source_) {
        const YearList list = EmptyYearList(year);
        each(list, 0, list.RowCount());
        return;
    }
    source_->BuildYearListInParts(year, calendars_, partDays, each);
}

std::vector<SpanningOccurrence> OpenedCalendar::SpanningOccurrences(Day first, Day last) const {
    return source_ ? source_->SpanningOccurrences(first, last, calendars_) : std::vector<SpanningOccurrence>{};
}

std::string OpenedCalendar::EntryText(std::uint32_t record, std::optional<int> minute) const {
    return source_ ? source_->EntryText(record, minute) : std::string();
}

std::optional<int> OpenedCalendar::StartMinute(std::uint32_t record) const {
    return source_ ? source_->StartMinute(record) : std::nullopt;
}

std::vector<std::string> OpenedCalendar::DetailsLines(std::uint32_t record) const {
    return source_ ? source_->DetailsLines(record) : std::vector<std::string>{};
}

std::string OpenedCalendar::DateText(std::uint32_t record) const {
    return source_ ? source_->DateText(record) : std::string();
}

std::vector<std::uint32_t> OpenedCalendar::Tasks(bool showDone, std::string_view category) const {
    return source_ ? source_->Tasks(calendars_, showDone, category, *collator_) : std::vector<std::uint32_t>{};
}

std::optional<TaskRow> OpenedCalendar::TaskRowOf(std::uint32_t record) const {
    return source_ ? source_->TaskRowOf(record) : std::nullopt;
}

SearchResult OpenedCalendar::Search(std::string_view text, bool showDone, std::string_view category) const {
    return source_ ? source_->Search(text, calendars_, showDone, category, *collator_) : SearchResult{};
}

std::optional<SearchRow> OpenedCalendar::SearchRowOf(std::uint32_t record) const {
    return source_ ? source_->SearchRowOf(record) : std::nullopt;
}

IcsFileExport OpenedCalendar::ExportIcs() const {
    if (!source_) throw DatolinoError("Es ist keine Kalenderdatei geöffnet.");
    return source_->ExportIcs(calendars_);
}

}  // namespace datolino
