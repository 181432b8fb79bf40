/*
 * Adapts a parsed iCalendar (ics_) to the questions the program asks of any calendar source: year
 * lists, multi-day spans, entry texts, details, tasks and search. The constructor builds the
 * calendar table, the collated category list and, per record, its calendar names joined by commas.
 * ShownRecords turns those joined fields into one visibility flag per record against the current
 * CalendarState, and every listing method filters through it. Subjects and the longest span are
 * worked out on first use and kept, although the methods asking for them are const.
 */
#include "core/opened/IcsSource.h"

#include <algorithm>
#include <unordered_map>

#include "core/lists/FoldedFinder.h"
#include "core/lists/ListOrder.h"
#include "core/lists/ViewFilter.h"
#include "core/records/RecordText.h"
#include "core/text/Error.h"

namespace datolino {
namespace {

// "09:05"
std::string ClockText(int minute) {
    // The colon is preset at index 2 and the four digits are filled around it. Example: 545
    // minutes gives 545/600 = 0, 545/60%10 = 9, 545%60/10 = 0 and 545%10 = 5, so "09:05".
    std::string text(5, ':');
    text[0] = static_cast<char>('0' + minute / 600);
    text[1] = static_cast<char>('0' + minute / 60 % 10);
    text[3] = static_cast<char>('0' + minute % 60 / 10);
    text[4] = static_cast<char>('0' + minute % 10);
    return text;
}

// Commas with no spaces; an empty list gives an empty string, which is what ShownRecords then
// looks up for a record in no calendar.
std::string Joined(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) {
        if (!joined.empty()) joined += ',';
        joined += name;
    }
    return joined;
}

// None yields an empty view, and DetailsLines relies on that emptiness to leave out the until date
// as well.
std::string_view RepeatLine(IcsRepeat::Kind kind) {
    switch (kind) {
        case IcsRepeat::Kind::Daily: return RepeatName(1);
        case IcsRepeat::Kind::Weekly: return RepeatName(2);
        case IcsRepeat::Kind::Monthly: return RepeatName(3);
        case IcsRepeat::Kind::Yearly: return RepeatName(4);
        case IcsRepeat::Kind::Other: return "Wiederholung";
        case IcsRepeat::Kind::None: break;
    }
    return {};
}

}  // namespace

// Table rows follow the order of CalendarNames. calendarField_ gets exactly one entry per record,
// indexed by record number, which ShownRecords and DetailsLines index without a bounds check.
IcsSource::IcsSource(IcsCalendar calendar, const GermanCollator& collator) : ics_(std::move(calendar)) {
    for (const std::string& name : ics_.CalendarNames()) table_.push_back({name, "0", "0", ""});
    const std::vector<std::string> categories = ics_.CategoryNames();
    categories_.Assign({categories.begin(), categories.end()}, collator);
    calendarField_.reserve(ics_.RecordCount());
    for (std::size_t r = 0; r < ics_.RecordCount(); ++r) calendarField_.push_back(Joined(ics_.Calendars(r)));
}

// Record count, category count and a fixed zero.
FileFigures IcsSource::Figures() const { return {ics_.RecordCount(), ics_.CategoryNames().size(), 0}; }

std::vector<std::string> IcsSource::CategoryBoxItems() const {
    std::vector<std::string> items;
    for (std::size_t i = 0; i < categories_.size(); ++i) items.push_back(categories_[i]);
    return items;
}

std::vector<std::pair<std::string, std::string>> IcsSource::RecordProperties(std::size_t record) const {
    return ics_.Properties(record);
}

// Records with the same joined calendar field ask CanShowCalendar once between them. The map keys
// are views into calendarField_, which outlives the map. Each record gets 1 when shown, 0
// otherwise.
std::vector<char> IcsSource::ShownRecords(const CalendarState& calendars) const {
    std::vector<char> shown(ics_.RecordCount());
    std::unordered_map<std::string_view, bool> answers;
    for (std::size_t r = 0; r < shown.size(); ++r) {
        const std::string& field = calendarField_[r];
        auto it = answers.find(field);
        if (it == answers.end()) it = answers.emplace(field, calendars.CanShowCalendar(field)).first;
        shown[r] = it->second;
    }
    return shown;
}

// A counting sort into day rows. First offsets[row + 1] counts the shown occurrences of each row,
// then the prefix sum makes offsets[k] the number of entries before row k. Example: two on row 0
// and one on row 2 give counts 0,2,0,1 and then offsets 0,2,2,3. The fill loop appends in the
// order of occurrences.list without placing by row, so the rows only line up with offsets because
// that list comes ordered by day.
YearList IcsSource::BuildYearList(int year, const CalendarState& calendars) const {
    YearList list;
    list.Reset(year);
    const std::vector<char> shown = ShownRecords(calendars);
    const DaySerial first = FirstDayOfYear(year).Serial();
    const IcsOccurrences occurrences = ics_.Occurrences(first, LastDayOfYear(year).Serial());

    std::vector<std::uint32_t> offsets(static_cast<std::size_t>(list.RowCount()) + 1, 0);
    for (const IcsOccurrence& o : occurrences.list)
        if (shown[o.record]) ++offsets[static_cast<std::size_t>(o.day - first) + 1];
    for (std::size_t i = 1; i < offsets.size(); ++i) offsets[i] += offsets[i - 1];
    // By day, then record: each row's records come in file order.
    RecordArray records;
    std::vector<std::int16_t> minutes;
    records.reserve(offsets.back());
    minutes.reserve(offsets.back());
    for (const IcsOccurrence& o : occurrences.list) {
        if (!shown[o.record]) continue;
        records.push_back(o.record);
        // An occurrence without a time of day is stored as minute -1.
        minutes.push_back(o.minute ? *o.minute : std::int16_t{-1});
    }
    list.SetEntries(std::move(offsets), std::move(records), std::move(minutes));

    // Components skipped while reading the file and those skipped while expanding repeats, kept
    // only for shown records. The stable sort by record keeps the reading-time ones first among
    // equal records.
    const std::vector<SkippedComponent>* kinds[] = {&ics_.Skipped(), &occurrences.skipped};
    for (const std::vector<SkippedComponent>* skipped : kinds)
        for (const SkippedComponent& s : *skipped)
            if (shown[s.record]) list.skipped.push_back({s.record, {}, s.reason, s.file});
    std::stable_sort(list.skipped.begin(), list.skipped.end(),
                     [](const SkippedRecord& a, const SkippedRecord& b) { return a.record < b.record; });
    return list;
}

std::vector<SpanningOccurrence> IcsSource::SpanningOccurrences(Day first, Day last,
                                                               const CalendarState& calendars) const {
    // Computed once over all records as the largest day difference between end and start. A result
    // of zero means no record lasts more than one day, so nothing is expanded at all.
    if (!longestSpan_) {
        int longest = 0;
        for (std::size_t r = 0; r < ics_.RecordCount(); ++r) {
            const auto start = ics_.Start(r), end = ics_.End(r);
            if (start && end) longest = std::max(longest, end->day - start->day);
        }
        longestSpan_ = longest;
    }
    std::vector<SpanningOccurrence> spans;
    if (*longestSpan_ == 0) return spans;
    const std::vector<char> shown = ShownRecords(calendars);
    // Expansion starts that many days before First, so occurrences beginning earlier but reaching
    // into the span are found. Example: a longest span of 5 and First on 10 January start it on 5
    // January. Kept are only occurrences that end after their start day and on or after First.
    const Day from = std::max(kFirstDay, first - *longestSpan_);
    for (const IcsOccurrence& o : ics_.Occurrences(from.Serial(), last.Serial()).list)
        if (o.lastDay > o.day && o.lastDay >= first.Serial() && shown[o.record])
            spans.push_back({o.record, Day::FromSerial(o.day), Day::FromSerial(o.lastDay)});
    return spans;
}

// The vector is sized once, on the first call, and each subject is built on its first request. The
// returned reference points into the heap string owned by the unique_ptr, not into the vector
// slot.
const std::string& IcsSource::SubjectOf(std::uint32_t record) const {
    if (subjects_.empty()) subjects_.resize(ics_.RecordCount());
    auto& subject = subjects_[record];
    if (!subject) subject = std::make_unique<std::string>(ics_.Subject(record));
    return *subject;
}

// With no minute given, the record's start time is used, or -1 when it has no start or no time.
// Any negative minute, including one passed in, gives the subject alone; otherwise "HH:MM
// subject".
std::string IcsSource::EntryText(std::uint32_t record, std::optional<int> minute) const {
    if (!minute) {
        const std::optional<IcsWhen> start = ics_.Start(record);
        minute = start && start->minute ? *start->minute : -1;
    }
    const std::string& subject = SubjectOf(record);
    return *minute < 0 ? subject : ClockText(*minute) + " " + subject;
}

std::optional<int> IcsSource::StartMinute(std::uint32_t record) const {
    const std::optional<IcsWhen> start = ics_.Start(record);
    return start ? start->minute : std::nullopt;
}

// The end date is set only when the end falls on a later day than the start. The clock reads
// "HH:MM - " followed by the end time, or by nothing when the end has no time.
std::vector<std::string> IcsSource::DetailsLines(std::uint32_t record) const {
    EntryDetails d;
    d.task = ics_.IsTask(record);
    d.calendars = calendarField_[record];
    d.subject = SubjectOf(record);
    const std::optional<IcsWhen> start = ics_.Start(record), end = ics_.End(record);
    if (start && end && end->day > start->day) d.endDate = FormatDdMmYyyy(Day::FromSerial(end->day));
    const IcsRepeat repeat = ics_.Repeat(record);
    d.repeat = RepeatLine(repeat.kind);
    if (!d.repeat.empty() && repeat.until) d.until = FormatDdMmYyyy(Day::FromSerial(*repeat.until));
    d.place = ics_.Place(record);
    if (start && start->minute)
        d.clock = ClockText(*start->minute) + " - " + (end && end->minute ? ClockText(*end->minute) : std::string());
    d.category = ics_.Category(record);
    const std::string note = ics_.Note(record);
    d.note = note;
    return EntryDetailsLines(d);
}

// The date of FirstStart, or an empty string for a record without a start.
std::string IcsSource::DateText(std::uint32_t record) const {
    const std::optional<IcsWhen> start = ics_.FirstStart(record);
    return start ? FormatDdMmYyyy(Day::FromSerial(start->day)) : std::string();
}

// kAllCategories lets every category through; otherwise the record's category must match exactly.
bool IcsSource::PassesFilters(std::uint32_t record, const std::vector<char>& shown, bool showDone,
                              std::string_view category) const {
    // An override of a series is listed with its series, as one entry.
    if (ics_.IsPartOfSeries(record)) return false;
    if (!showDone && ics_.IsDone(record)) return false;
    if (!shown[record]) return false;
    return category == kAllCategories || ics_.Category(record) == category;
}

// Only tasks passing the filters, ordered by ListOrder on their subjects with the collator.
std::vector<std::uint32_t> IcsSource::Tasks(const CalendarState& calendars, bool showDone, std::string_view category,
                                            const GermanCollator& collator) const {
    const std::vector<char> shown = ShownRecords(calendars);
    ListOrder order(collator);
    for (std::uint32_t r = 0; r < ics_.RecordCount(); ++r)
        if (ics_.IsTask(r) && PassesFilters(r, shown, showDone, category)) order.Add(SubjectOf(r), r);
    return order.Take();
}

// Numbers beyond the record count give nullopt rather than touching ics_.
std::optional<TaskRow> IcsSource::TaskRowOf(std::uint32_t record) const {
    if (record >= ics_.RecordCount()) return std::nullopt;
    return TaskRow{SubjectOf(record), ics_.IsDone(record)};
}

// The fields searched are subject, place, category and note, each through FoldedFinder. Matches
// are ordered by their first start day, or by none for records without a start, and by subject.
SearchResult IcsSource::Search(std::string_view text, const CalendarState& calendars, bool showDone,
                               std::string_view category, const GermanCollator& collator) const {
    SearchResult result;
    // As in an appointment file, no field holds a line break.
    if (text.empty() || text.find_first_of("\r\n") != std::string_view::npos) return result;
    const FoldedFinder finder(text);
    const auto contains = [&finder](const std::string& field) {
        return finder.Find(field.data(), field.data() + field.size()) != nullptr;
    };
    const std::vector<char> shown = ShownRecords(calendars);
    SearchOrder order(collator);
    for (std::uint32_t r = 0; r < ics_.RecordCount(); ++r) {
        if (!PassesFilters(r, shown, showDone, category)) continue;
        if (!contains(SubjectOf(r)) && !contains(ics_.Place(r)) && !contains(ics_.Category(r)) && !contains(ics_.Note(r)))
            continue;
        const std::optional<IcsWhen> start = ics_.FirstStart(r);
        order.Add(start ? std::optional<Day>(Day::FromSerial(start->day)) : std::nullopt, SubjectOf(r), r);
    }
    result.records = order.Take();
    return result;
}

// The marker is "A" for a task and "T" otherwise. The text is "date subject", or the subject alone
// when DateText is empty.
std::optional<SearchRow> IcsSource::SearchRowOf(std::uint32_t record) const {
    if (record >= ics_.RecordCount()) return std::nullopt;
    SearchRow row;
    row.marker = ics_.IsTask(record) ? "A" : "T";
    row.done = ics_.IsDone(record);
    const std::string date = DateText(record);
    if (!date.empty()) row.text = date + " ";
    row.text += SubjectOf(record);
    return row;
}

}  // namespace datolino
