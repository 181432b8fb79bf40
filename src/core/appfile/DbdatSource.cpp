/*
 * Serves one .dbdat appointment file as a calendar source. Both constructors read the file or the
 * text into data_ and then the calendar table from its administration lines. Every query works on
 * the record lines in data_.DatesList, where a record number is the line index, and most of them
 * hand DatesList to a free function of the same purpose. The only state computed after
 * construction is the list of spanning candidates: it is set once, either started on its own
 * thread by PrepareSpanningOccurrences or computed on demand through SpanningCandidatesFound, and
 * both share it.
 */
#include "core/appfile/DbdatSource.h"

#include <system_error>

#include "core/appfile/DbdatSpanning.h"
#include "core/records/Appointment.h"
#include "core/records/RecordText.h"
#include "core/text/TextFile.h"

namespace datolino {

DbdatSource::DbdatSource(const std::filesystem::path& file, const GermanCollator& collator) {
    ReadAppointmentFile(data_, file, collator);
    // table_ is read from the AdminList just loaded; if the read throws, the object is never
    // constructed.
    table_ = ReadCalendarTable(data_.AdminList);
}

DbdatSource::DbdatSource(TextBuffer text, const std::string& fileName, const GermanCollator& collator) {
    ReadAppointmentText(data_, std::move(text), fileName, collator);
    table_ = ReadCalendarTable(data_.AdminList);
}

FileFigures DbdatSource::Figures() const {
    // The three counts in the order records, categories, administration lines.
    return {data_.DatesList.size(), data_.CategoryList.size(), data_.AdminList.size()};
}

std::vector<std::string> DbdatSource::CategoryBoxItems() const { return datolino::CategoryBoxItems(data_.CategoryList); }

std::vector<std::pair<std::string, std::string>> DbdatSource::RecordProperties(std::size_t record) const {
    Appointment appointment;
    // record must be a valid index into DatesList; every member of AppointmentMembers() becomes
    // one name and text pair, in that order.
    ParseAppointment(data_.DatesList[record], appointment);
    std::vector<std::pair<std::string, std::string>> properties;
    for (const AppointmentMember& m : AppointmentMembers())
        properties.emplace_back(std::string(m.name), MemberText(appointment, m));
    return properties;
}

YearList DbdatSource::BuildYearList(int year, const CalendarState& calendars) const {
    return datolino::BuildYearList(data_.DatesList, calendars, year);
}

std::vector<SpanningOccurrence> DbdatSource::SpanningOccurrences(Day first, Day last,
                                                                 const CalendarState& calendars) const {
    // Takes the candidates through SpanningCandidatesFound, so the first call may wait until they
    // are computed.
    return DbdatSpanningOccurrences(data_.DatesList, SpanningCandidatesFound(), first, last, calendars);
}

void DbdatSource::PrepareSpanningOccurrences() const {
    // call_once sets candidates_ exactly once: whichever of this and SpanningCandidatesFound runs
    // first decides whether the search runs on its own thread or lazily at the first get().
    std::call_once(candidatesStarted_, [this] {
        try {
            // std::async throws std::system_error when no thread can be started; share() lets
            // every caller get the same result.
            candidates_ = std::async(std::launch::async, [this] { return SpanningCandidates(data_.DatesList); }).share();
        } catch (const std::system_error&) {
            // No thread to be had: they are found when they are needed.
            candidates_ = std::async(std::launch::deferred, [this] { return SpanningCandidates(data_.DatesList); }).share();
        }
    });
}

const std::vector<std::uint32_t>& DbdatSource::SpanningCandidatesFound() const {
    std::call_once(candidatesStarted_, [this] {
        // Reached only when PrepareSpanningOccurrences has not run: the search is deferred and
        // runs on this thread inside the get() below.
        candidates_ = std::async(std::launch::deferred, [this] { return SpanningCandidates(data_.DatesList); }).share();
    });
    // get() on the shared future returns a reference into its shared state, which candidates_
    // keeps alive as long as this object.
    return candidates_.get();
}

void DbdatSource::BuildYearListInParts(int year, const CalendarState& calendars, int partDays,
                                       const std::function<void(const YearList&, int, int)>& each) const {
    datolino::BuildYearListInParts(data_.DatesList, calendars, year, partDays, each);
}

// A .dbdat record tells its own start time, as stored.
std::string DbdatSource::EntryText(std::uint32_t record, std::optional<int>) const {
    // The start minute passed in is ignored.
    return datolino::EntryText(data_.DatesList[record]);
}

std::optional<int> DbdatSource::StartMinute(std::uint32_t record) const {
    // Only the fields up to Ganztags are split; a record whose Ganztags is not "0" has no start
    // minute, otherwise ZeitVon is parsed as a clock time.
    const RecordFields fields(data_.DatesList[record], RecordField::Ganztags);
    if (fields[RecordField::Ganztags] != "0") return std::nullopt;
    return ParseClock(fields[RecordField::ZeitVon]);
}

std::vector<std::string> DbdatSource::DetailsLines(std::uint32_t record) const {
    return RecordDetailsLines(data_.DatesList[record]);
}

std::string DbdatSource::DateText(std::uint32_t record) const {
    return std::string(RecordFieldOf(data_.DatesList[record], RecordField::Datum));
}

std::vector<std::uint32_t> DbdatSource::Tasks(const CalendarState& calendars, bool showDone, std::string_view category,
                                              const GermanCollator& collator) const {
    // Returns record numbers, the indexes into DatesList.
    return BuildTaskList(data_.DatesList, calendars, showDone, category, collator);
}

void DbdatSource::WillReadRow(std::uint32_t record) const {
    // A row's fields lie in the first three cache lines of a usual record.
    const char* line = data_.DatesList[record].data();
    // Three prefetches at offsets 0, 64 and 128; a prefetch is only a hint, so it does not fault
    // on an address past the end of a shorter line.
    for (int at = 0; at < 192; at += 64) __builtin_prefetch(line + at);
}

std::optional<TaskRow> DbdatSource::TaskRowOf(std::uint32_t record) const {
    return datolino::TaskRowOf(data_.DatesList, record);
}

SearchResult DbdatSource::Search(std::string_view text, const CalendarState& calendars, bool showDone,
                                 std::string_view category, const GermanCollator& collator) const {
    // The search runs over the whole DatesList with the same calendar, done and category filters
    // as Tasks.
    return SearchEntries(data_.DatesList, text, calendars, showDone, category, collator);
}

std::optional<SearchRow> DbdatSource::SearchRowOf(std::uint32_t record) const {
    return datolino::SearchRowOf(data_.DatesList, record);
}

}  // namespace datolino
