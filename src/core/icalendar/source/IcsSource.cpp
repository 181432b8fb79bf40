/*
 * Presents one parsed iCalendar as a calendar source: year lists, multi-day spans, entry and
 * detail texts, and task and search lists. Every call that reads times, repeats or occurrences
 * from the calendar holds the mutex times_, since the calendar stores zone offsets as it learns
 * them. Visibility is decided once per calendar set and then copied to each record of that set.
 * Subjects are built on first use into per-record atomic slots that the source owns until it is
 * destroyed. ListRecords adapts the source to the shared task and search list code.
 */
#include "core/icalendar/source/IcsSource.h"

#include <algorithm>

#include "core/records/RecordText.h"
#include "core/text/Error.h"

namespace datolino {
namespace {

// "09:05"
std::string ClockText(int minute) {
    // Builds HH:MM from a minute of the day; the colon at index 2 stays from the fill. For 545:
    // 545/600 = 0, 545/60 % 10 = 9, 545 % 60 / 10 = 0 and 545 % 10 = 5 give "09:05".
    std::string text(5, ':');
    text[0] = static_cast<char>('0' + minute / 600);
    text[1] = static_cast<char>('0' + minute / 60 % 10);
    text[3] = static_cast<char>('0' + minute % 60 / 10);
    text[4] = static_cast<char>('0' + minute % 10);
    return text;
}

// Commas without spaces: {"A", "B"} gives "A,B", and an empty list gives "".
std::string Joined(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) {
        if (!joined.empty()) joined += ',';
        joined += name;
    }
    return joined;
}

// An empty result for None tells DetailsLines that there is no repeat line, so it also skips the
// end date of the repeat.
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

// calendarFields_ is indexed by set number, so ShownRecords and CalendarFieldOf can look a record
// up by CalendarSetOf. subjects_ starts with one null slot per record.
IcsSource::IcsSource(IcsCalendar calendar, const GermanCollator& collator) : ics_(std::move(calendar)) {
    for (const std::string& name : ics_.CalendarNames()) table_.push_back({name, "0", "0", ""});
    const std::vector<std::string> categories = ics_.CategoryNames();
    categories_.Assign({categories.begin(), categories.end()}, collator);
    for (std::uint32_t set = 0; set < ics_.CalendarSetCount(); ++set)
        calendarFields_.push_back(Joined(ics_.CalendarSetNames(set)));
    subjects_ = std::make_unique<std::atomic<std::string*>[]>(ics_.RecordCount());
}

IcsSource::~IcsSource() {
    // Frees each subject that SubjectOf stored; deleting a slot that is still null does nothing.
    for (std::size_t r = 0; r < ics_.RecordCount(); ++r) delete subjects_[r].load(std::memory_order_relaxed);
}

FileFigures IcsSource::Figures() const { return {ics_.RecordCount(), ics_.CategoryNames().size(), 0}; }

std::vector<std::string> IcsSource::CategoryBoxItems() const {
    std::vector<std::string> items;
    for (std::size_t i = 0; i < categories_.size(); ++i) items.push_back(categories_[i]);
    return items;
}

std::vector<std::pair<std::string, std::string>> IcsSource::RecordProperties(std::size_t record) const {
    return ics_.Properties(record);
}

// CanShowCalendar is asked once per calendar set rather than once per record; each record then
// copies the answer for its set.
std::vector<char> IcsSource::ShownRecords(const CalendarState& calendars) const {
    std::vector<char> setShown(calendarFields_.size());
    for (std::size_t set = 0; set < setShown.size(); ++set) setShown[set] = calendars.CanShowCalendar(calendarFields_[set]);
    std::vector<char> shown(ics_.RecordCount());
    for (std::uint32_t r = 0; r < shown.size(); ++r) shown[r] = setShown[ics_.CalendarSetOf(r)];
    return shown;
}

YearList IcsSource::BuildYearList(int year, const CalendarState& calendars) const {
    YearList list;
    list.Reset(year);
    const std::vector<char> shown = ShownRecords(calendars);
    const DaySerial first = FirstDayOfYear(year).Serial();
    // The lock covers only the expansion; the rest of the method works on the returned copy.
    const IcsOccurrences occurrences = [&] {
        const std::lock_guard<std::mutex> lock(times_);
        return ics_.Occurrences(first, LastDayOfYear(year).Serial());
    }();

    // Counting sort by day: an occurrence on day first + 2 counts in offsets[3], so after the
    // prefix sum offsets[i] is where row i begins and offsets[i + 1] is where it ends.
    std::vector<std::uint32_t> offsets(static_cast<std::size_t>(list.RowCount()) + 1, 0);
    for (const IcsOccurrence& o : occurrences.list)
        if (shown[o.record]) ++offsets[static_cast<std::size_t>(o.day - first) + 1];
    // Counts {0, 2, 0, 1} become {0, 2, 2, 3}: row 0 holds entries 0..1, row 1 none, row 2 entry
    // 2.
    for (std::size_t i = 1; i < offsets.size(); ++i) offsets[i] += offsets[i - 1];
    // By day, then record: each row's records come in file order.
    RecordArray records;
    std::vector<std::int16_t> minutes;
    records.reserve(offsets.back());
    minutes.reserve(offsets.back());
    for (const IcsOccurrence& o : occurrences.list) {
        if (!shown[o.record]) continue;
        records.push_back(o.record);
        // -1 marks an occurrence that has no clock time, as in an all-day entry.
        minutes.push_back(o.minute ? *o.minute : std::int16_t{-1});
    }
    list.SetEntries(std::move(offsets), std::move(records), std::move(minutes));

    // Components skipped when the file was read and those skipped while expanding this year are
    // both kept, but only for shown records. The stable sort orders them by record and keeps the
    // file-level ones first for the same record.
    const std::vector<SkippedComponent>* kinds[] = {&ics_.Skipped(), &occurrences.skipped};
    for (const std::vector<SkippedComponent>* skipped : kinds)
        for (const SkippedComponent& s : *skipped)
            if (shown[s.record]) list.skipped.push_back({s.record, {}, s.reason, s.file, s.passedOver});
    std::stable_sort(list.skipped.begin(), list.skipped.end(),
                     [](const SkippedRecord& a, const SkippedRecord& b) { return a.record < b.record; });
    return list;
}

std::vector<SpanningOccurrence> IcsSource::SpanningOccurrences(Day first, Day last,
                                                               const CalendarState& calendars) const {
    const int longestSpan = LongestSpan();
    std::vector<SpanningOccurrence> spans;
    if (longestSpan == 0) return spans;
    const std::vector<char> shown = ShownRecords(calendars);
    // An occurrence can start up to LongestSpan days before First and still reach into the range.
    // For First at serial 100 and a longest span of 3, the search starts at 97, and an occurrence
    // from 98 to 101 is kept.
    const Day from = std::max(kFirstDay, first - longestSpan);
    const IcsOccurrences occurrences = [&] {
        const std::lock_guard<std::mutex> lock(times_);
        return ics_.Occurrences(from.Serial(), last.Serial());
    }();
    for (const IcsOccurrence& o : occurrences.list)
        if (o.lastDay > o.day && o.lastDay >= first.Serial() && shown[o.record])
            spans.push_back({o.record, Day::FromSerial(o.day), Day::FromSerial(o.lastDay)});
    return spans;
}

int IcsSource::LongestSpan() const {
    // Computed once over every record with both a start and an end. A result of 0 lets
    // SpanningOccurrences return at once without expanding anything.
    std::call_once(longestSpanFound_, [this] {
        const std::lock_guard<std::mutex> lock(times_);
        for (std::size_t r = 0; r < ics_.RecordCount(); ++r) {
            const auto start = ics_.Start(r), end = ics_.End(r);
            if (start && end) longestSpan_ = std::max(longestSpan_, end->day - start->day);
        }
    });
    return longestSpan_;
}

std::optional<IcsWhen> IcsSource::StartOf(std::uint32_t record) const {
    const std::lock_guard<std::mutex> lock(times_);
    return ics_.Start(record);
}

std::optional<IcsWhen> IcsSource::FirstStartOf(std::uint32_t record) const {
    const std::lock_guard<std::mutex> lock(times_);
    return ics_.FirstStart(record);
}

std::optional<IcsWhen> IcsSource::EndOf(std::uint32_t record) const {
    const std::lock_guard<std::mutex> lock(times_);
    return ics_.End(record);
}

const std::string& IcsSource::SubjectOf(std::uint32_t record) const {
    std::atomic<std::string*>& kept = subjects_[record];
    // The acquire load pairs with the release part of the exchange, so a string that is found is
    // fully built.
    if (std::string* subject = kept.load(std::memory_order_acquire)) return *subject;
    auto made = std::make_unique<std::string>(ics_.Subject(record));
    std::string* none = nullptr;
    // When another thread stored first, the exchange writes its pointer into none, and made frees
    // this thread's copy on return. The returned reference lasts as long as the source.
    if (kept.compare_exchange_strong(none, made.get(), std::memory_order_acq_rel)) return *made.release();
    return *none;  // the other thread's
}

std::string IcsSource::EntryText(std::uint32_t record, std::optional<int> minute) const {
    // Without a given minute, the start decides; a missing start or a start with no clock time
    // gives -1, and then only the subject is shown.
    if (!minute) {
        const std::optional<IcsWhen> start = StartOf(record);
        minute = start && start->minute ? *start->minute : -1;
    }
    const std::string& subject = SubjectOf(record);
    return *minute < 0 ? subject : ClockText(*minute) + " " + subject;
}

std::optional<int> IcsSource::StartMinute(std::uint32_t record) const {
    const std::optional<IcsWhen> start = StartOf(record);
    return start ? start->minute : std::nullopt;
}

std::vector<std::string> IcsSource::DetailsLines(std::uint32_t record) const {
    EntryDetails d;
    d.task = ics_.IsTask(record);
    d.calendars = CalendarFieldOf(record);
    d.subject = SubjectOf(record);
    const std::optional<IcsWhen> start = StartOf(record), end = EndOf(record);
    // The end date is listed only when the entry ends on a later day than it starts.
    if (start && end && end->day > start->day) d.endDate = FormatDdMmYyyy(Day::FromSerial(end->day));
    const IcsRepeat repeat = [&] {
        const std::lock_guard<std::mutex> lock(times_);
        return ics_.Repeat(record);
    }();
    d.repeat = RepeatLine(repeat.kind);
    if (!d.repeat.empty() && repeat.until) d.until = FormatDdMmYyyy(Day::FromSerial(*repeat.until));
    d.place = ics_.Place(record);
    // An end with no clock time leaves an open range, such as "09:00 - ".
    if (start && start->minute)
        d.clock = ClockText(*start->minute) + " - " + (end && end->minute ? ClockText(*end->minute) : std::string());
    d.category = ics_.Category(record);
    const std::string note = ics_.Note(record);
    d.note = note;
    return EntryDetailsLines(d);
}

std::string IcsSource::DateText(std::uint32_t record) const {
    // Uses the first start rather than the start, and gives an empty text when there is none.
    const std::optional<IcsWhen> start = FirstStartOf(record);
    return start ? FormatDdMmYyyy(Day::FromSerial(start->day)) : std::string();
}

// The records for the list rules: a search looks in subject, place, category and note.
class IcsSource::ListRecords {
public:
    // Holds a reference to the source, so it and its readers must not outlive it.
    explicit ListRecords(const IcsSource& source) : source_(source) {}
    std::size_t size() const { return source_.ics_.RecordCount(); }

    // Keeps the last category, date and search text it read in members; each call of the same kind
    // overwrites them.
    class Reader {
    public:
        explicit Reader(const ListRecords& records) : source_(records.source_) {}
        bool IsTask(std::uint32_t record) const { return source_.ics_.IsTask(record); }
        ViewRecord operator()(std::uint32_t record) {
            const IcsCalendar& ics = source_.ics_;
            category_ = ics.Category(record);
            return {ics.IsTask(record), ics.IsDone(record), ics.IsPartOfSeries(record), category_,
                    source_.CalendarFieldOf(record), source_.SubjectOf(record)};
        }
        ViewDate Date(std::uint32_t record) {
            const std::optional<IcsWhen> start = source_.FirstStartOf(record);
            if (!start) return {};
            const Day day = Day::FromSerial(start->day);
            date_ = FormatDdMmYyyy(day);
            return {date_, day};
        }
        // Subject, place, category and note, each read only when the ones before hold no match.
        template <typename Holds>
        bool AnySearchText(std::uint32_t record, const Holds& holds) {
            const IcsCalendar& ics = source_.ics_;
            if (holds(source_.SubjectOf(record))) return true;
            // text_ is reused for place, category and note, so each one is read only when needed.
            text_ = ics.Place(record);
            if (holds(text_)) return true;
            text_ = ics.Category(record);
            if (holds(text_)) return true;
            text_ = ics.Note(record);
            return holds(text_);
        }

    private:
        const IcsSource& source_;
        std::string category_, date_, text_;
    };

private:
    const IcsSource& source_;
};

std::vector<std::uint32_t> IcsSource::Tasks(const CalendarState& calendars, bool showDone, std::string_view category,
                                            const GermanCollator& collator) const {
    // The temporary ListRecords lives until ListTasks returns, which covers the whole call.
    return ListTasks(ListRecords(*this), calendars, showDone, category, collator);
}

std::optional<TaskRow> IcsSource::TaskRowOf(std::uint32_t record) const {
    ListRecords::Reader read{ListRecords(*this)};
    return datolino::TaskRowOf(read(record));
}

SearchResult IcsSource::Search(std::string_view text, const CalendarState& calendars, bool showDone,
                               std::string_view category, const GermanCollator& collator) const {
    return SearchRecords(ListRecords(*this), text, calendars, showDone, category, collator);
}

std::optional<SearchRow> IcsSource::SearchRowOf(std::uint32_t record) const {
    ListRecords::Reader read{ListRecords(*this)};
    // The record view is made before Date is called; the two use different members of the reader,
    // so neither overwrites the other.
    const ViewRecord view = read(record);
    return datolino::SearchRowOf(view, read.Date(record));
}

}  // namespace datolino
