// An appointment file whose first line reads "CONTROLS|NEEDLE": the task list and the search built
// over the loaded file and checked against a plain reading of their filters. Controls: "D" shows
// done entries, "K" filters by the first category of the box, and the calendar controls of
// FuzzSupport.h. Without "|" the whole first line is the needle.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/calendars/CalendarState.h"
#include "core/appfile/AppointmentFile.h"
#include "core/text/Encoding.h"
#include "core/dates/Date.h"
#include "core/text/Error.h"
#include "core/text/Fields.h"
#include "core/text/StrictInt.h"
#include "core/lists/FoldedFinder.h"
#include "core/lists/Search.h"
#include "core/lists/TaskList.h"

using namespace datolino;

namespace {

bool Passes(std::string_view line, const CalendarState& calendars, bool showDone, std::string_view category) {
    if (!showDone && GetField(kRecordSep, line, 15) == "1") return false;
    if (!calendars.CanShowCalendar(GetField(kRecordSep, line, 36))) return false;
    return category == kAllCategories || GetField(kRecordSep, line, 12) == category;
}

std::vector<std::uint32_t> Sorted(std::vector<std::uint32_t> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// The order both lists promise, built the plain way: the collation key of each record's text,
// equal keys by the record number's decimal text.
std::vector<std::uint32_t> PlainOrder(const std::vector<std::uint32_t>& records,
                                      const std::function<std::string(std::uint32_t)>& textOf) {
    std::vector<std::pair<std::string, std::uint32_t>> keyed;
    for (std::uint32_t r : records) keyed.emplace_back(fuzz::Collator().SortKey(textOf(r)), r);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return std::to_string(a.second) < std::to_string(b.second);
    });
    std::vector<std::uint32_t> order;
    for (const auto& k : keyed) order.push_back(k.second);
    return order;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text;
    AppointmentData loaded;
    CalendarState calendars;
    if (!fuzz::LoadInput(data, size, text, loaded, calendars)) return 0;  // fuzz_load looks at these
    const std::string_view header = fuzz::FirstLine(text);
    const std::size_t bar = header.find('|');
    const std::string_view controls = bar == std::string_view::npos ? std::string_view() : header.substr(0, bar);
    const std::string needle(bar == std::string_view::npos ? header : header.substr(bar + 1));
    fuzz::ApplyCalendarControls(controls, calendars, loaded.AdminList);
    const bool showDone = controls.find('D') != std::string_view::npos;
    const std::vector<std::string> box = CategoryBoxItems(loaded.CategoryList);
    const std::string category =
        controls.find('K') != std::string_view::npos && !box.empty() ? box.front() : std::string(kAllCategories);

    const LineList& dates = loaded.DatesList;
    const std::vector<std::uint32_t> tasks = BuildTaskList(dates, calendars, showDone, category, fuzz::Collator());
    std::vector<std::uint32_t> expectedTasks;
    for (std::uint32_t i = 0; i < dates.size(); ++i)
        if (StrToIntDef(GetField(kRecordSep, dates[i], 2), 0) == 1 && Passes(dates[i], calendars, showDone, category))
            expectedTasks.push_back(i);
    FUZZ_CHECK(Sorted(tasks) == expectedTasks);
    FUZZ_CHECK(tasks == PlainOrder(expectedTasks, [&](std::uint32_t r) {
                   return std::string(GetField(kRecordSep, dates[r], 10));
               }));
    for (std::uint32_t record : tasks) {
        const auto row = TaskRowOf(dates, record);
        FUZZ_CHECK(row && row->subject == GetField(kRecordSep, dates[record], 10));
    }
    FUZZ_CHECK(!TaskRowOf(dates, dates.size()));

    const SearchResult found = SearchEntries(dates, needle, calendars, showDone, category, fuzz::Collator());
    std::vector<std::uint32_t> expectedHits;
    std::size_t expectedBad = 0;
    const std::string foldedNeedle = FoldForSearch(needle);
    if (!needle.empty() && needle.find_first_of("\r\n") == std::string::npos) {
        for (std::uint32_t i = 0; i < dates.size(); ++i) {
            if (FoldForSearch(dates[i]).find(foldedNeedle) == std::string::npos) continue;
            if (!Passes(dates[i], calendars, showDone, category)) continue;
            expectedHits.push_back(i);
            const std::string_view datum = GetField(kRecordSep, dates[i], 3);
            if (!datum.empty() && !TryParseDate(datum)) ++expectedBad;
        }
    }
    FUZZ_CHECK(Sorted(found.records) == expectedHits);
    FUZZ_CHECK(found.badDates.size() == expectedBad);
    // "yyyymmdd Subject" with a date, the subject alone without one or with one that is no date.
    FUZZ_CHECK(found.records == PlainOrder(expectedHits, [&](std::uint32_t r) {
                   const std::string subject(GetField(kRecordSep, dates[r], 10));
                   const auto date = TryParseDate(GetField(kRecordSep, dates[r], 3));
                   return date ? FormatYyyymmdd(*date) + " " + subject : subject;
               }));
    for (std::uint32_t record : found.records) {
        const auto row = SearchRowOf(dates, record);
        FUZZ_CHECK(row && fuzz::IsUtf8(row->text));
    }
    FUZZ_CHECK(fuzz::IsUtf8(BadDatesMessage(found.badDates)));
    return 0;
}
