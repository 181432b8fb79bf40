#pragma once
#include <filesystem>
#include <future>
#include <mutex>

#include "core/appfile/AppointmentFile.h"
#include "core/source/CalendarSource.h"

namespace datolino {

// An appointment file (.dbdat): record lines of 52 fields, read field by field where asked.
class DbdatSource : public CalendarSource {
public:
    // Reads File; throws DatolinoError naming it when it cannot be read or is empty.
    DbdatSource(const std::filesystem::path& file, const GermanCollator& collator);
    // The same from text that is already UTF-8 (FileName only names it in messages).
    DbdatSource(TextBuffer text, const std::string& fileName, const GermanCollator& collator);

    const AppointmentData& Data() const { return data_; }

    std::size_t RecordCount() const override { return data_.DatesList.size(); }
    FileFigures Figures() const override;
    const std::vector<CalendarEntry>& CalendarTable() const override { return table_; }
    std::vector<std::string> CategoryBoxItems() const override;
    std::vector<std::pair<std::string, std::string>> RecordProperties(std::size_t record) const override;

    YearList BuildYearList(int year, const CalendarState& calendars) const override;
    void BuildYearListInParts(int year, const CalendarState& calendars, int partDays,
                              const std::function<void(const YearList& part, int from, int to)>& each) const override;
    std::vector<SpanningOccurrence> SpanningOccurrences(Day first, Day last,
                                                        const CalendarState& calendars) const override;
    void PrepareSpanningOccurrences() const override;
    std::string EntryText(std::uint32_t record, std::optional<int> minute = std::nullopt) const override;
    std::optional<int> StartMinute(std::uint32_t record) const override;
    std::vector<std::string> DetailsLines(std::uint32_t record) const override;
    std::string DateText(std::uint32_t record) const override;

    std::vector<std::uint32_t> Tasks(const CalendarState& calendars, bool showDone, std::string_view category,
                                     const GermanCollator& collator) const override;
    std::optional<TaskRow> TaskRowOf(std::uint32_t record) const override;
    void WillReadRow(std::uint32_t record) const override;
    SearchResult Search(std::string_view text, const CalendarState& calendars, bool showDone, std::string_view category,
                        const GermanCollator& collator) const override;
    std::optional<SearchRow> SearchRowOf(std::uint32_t record) const override;

    const LineList* AppointmentLines() const override { return &data_.DatesList; }

private:
    // The records that may last more than a day: looked for once, on a thread of its own from
    // PrepareSpanningOccurrences on, else at the first SpanningOccurrences.
    const std::vector<std::uint32_t>& SpanningCandidatesFound() const;

    AppointmentData data_;
    std::vector<CalendarEntry> table_;
    // After the data it reads: destroyed first, it waits for a search still running.
    mutable std::once_flag candidatesStarted_;
    mutable std::shared_future<std::vector<std::uint32_t>> candidates_;
};

}  // namespace datolino
