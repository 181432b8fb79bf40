#include "core/yearlist/RepeatRules.h"

#include <algorithm>
#include <numeric>

namespace datolino {
namespace {

std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return a <= 0 ? 0 : (a + b - 1) / b; }

// The first t in [0, Last] for which Year + t * Step is no leap year. Leap years repeat every 400
// years, so a term's leapness repeats after at most 400 terms: looking further finds nothing new.
std::optional<std::int64_t> FirstNonLeapTerm(std::int64_t year, std::int64_t step, std::int64_t last) {
    const std::int64_t stop = std::min<std::int64_t>(last, 399);
    for (std::int64_t t = 0; t <= stop; ++t)
        if (!IsLeapYear(year + t * step)) return t;
    return std::nullopt;
}

// The last day that Rule may fall on in the year.
Day LastDayFor(const RepeatRule& rule, const YearSpan& span) {
    // Occurrences only grow, and stepping stops at the first one after EndetAm.
    return rule.end ? std::min(*rule.end, span.last) : span.last;
}

SteppedRows DailyRows(const RepeatRule& rule, std::int64_t step, const YearSpan& span, Day hi) {
    const std::int64_t first = rule.start.Serial() + CeilDiv(span.first - rule.start, step) * step;
    if (rule.start > hi || first > hi.Serial()) return {};
    // A step beyond a year leaves one row; it is kept as one day then, within int.
    return {static_cast<int>(first - span.first.Serial()), static_cast<int>(std::min<std::int64_t>(step, 366)),
            static_cast<int>((hi.Serial() - first) / step) + 1};  // [1, 366]
}

// Monthly: the k-th occurrence lies in month M0 + k*I on day min(D0, the lengths of all months
// visited by steps 1..k), since every step cuts the day back to the month it lands in and never
// lengthens it again. Only a start on the 29th to 31st can be cut back at all.
void MonthlyRows(const RepeatRule& rule, const YearSpan& span, Day hi, std::vector<int>& rows) {
    const std::chrono::year_month_day ymd = rule.start.Ymd();
    const std::int64_t i = rule.interval;
    const int d0 = static_cast<int>(static_cast<unsigned>(ymd.day()));
    const std::int64_t m0 = MonthNumber(static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()));
    const std::int64_t yearFirst = MonthNumber(span.year, 1), yearLast = yearFirst + 11;
    std::int64_t k = CeilDiv(yearFirst - m0, i);
    if (m0 + k * i > yearLast) return;

    // The months-of-year that steps visit repeat with period P = 12/gcd(I, 12): steps 1..P show
    // every month-of-year that will ever be visited. Prefix[j] is the shortest non-February month
    // among steps 1..j; February (its length depends on the year) is looked at apart.
    const std::int64_t period = 12 / std::gcd(i % 12, std::int64_t{12});
    std::array<int, 13> prefix{};
    prefix[0] = 31;
    std::int64_t febStep = 0;  // first step that lands in a February, 0 = never
    for (std::int64_t j = 1; j <= period; ++j) {
        const int moy = static_cast<int>((m0 + j * (i % 12)) % 12);  // [0, 11]
        prefix[j] = prefix[j - 1];
        if (moy == 1) {
            if (febStep == 0) febStep = j;
        } else {
            prefix[j] = std::min(prefix[j - 1], DaysInMonth(2001, moy + 1));
        }
    }
    // Februaries are visited at steps FebStep + t*P, Step years apart; the first non-leap one
    // turns a 29 into 28 for good.
    std::optional<std::int64_t> firstShortFeb;
    const std::int64_t lastK = (yearLast - m0) / i;
    if (d0 > 28 && febStep != 0 && lastK >= febStep) {
        const std::int64_t febYear = YearOfMonthNumber(m0 + febStep * i);
        firstShortFeb = FirstNonLeapTerm(febYear, i / std::gcd(i, std::int64_t{12}), (lastK - febStep) / period);
    }

    for (; k <= lastK; ++k) {
        const std::int64_t month = m0 + k * i;
        int day = d0;
        if (d0 > 28 && k > 0) {
            day = std::min(day, prefix[static_cast<std::size_t>(std::min(k, period))]);
            if (febStep != 0 && k >= febStep) day = std::min(day, firstShortFeb && (k - febStep) / period >= *firstShortFeb ? 28 : 29);
        }
        const Day d = Day(span.year, static_cast<unsigned>(MonthOfMonthNumber(month)), static_cast<unsigned>(day));
        if (d > hi) return;
        rows.push_back(d - span.first);
    }
}

// Yearly: the first occurrence not before the year is the only candidate. Only 29 February
// changes on the way, to 28 February once a step lands in a non-leap year.
void YearlyRows(const RepeatRule& rule, const YearSpan& span, Day hi, std::vector<int>& rows) {
    const std::chrono::year_month_day ymd = rule.start.Ymd();
    const std::int64_t y0 = static_cast<int>(ymd.year());
    const int m = static_cast<int>(static_cast<unsigned>(ymd.month()));
    int day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    const std::int64_t k = CeilDiv(span.year - y0, rule.interval);
    if (y0 + k * rule.interval != span.year) return;
    if (m == 2 && day == 29 && k > 0 && FirstNonLeapTerm(y0 + rule.interval, rule.interval, k - 1)) day = 28;
    const Day d = Day(span.year, static_cast<unsigned>(m), static_cast<unsigned>(day));
    if (d <= hi) rows.push_back(d - span.first);
}

}  // namespace

YearSpan SpanOfYear(int year) { return {year, FirstDayOfYear(year), LastDayOfYear(year)}; }

SteppedRows DailyRuleRows(const RepeatRule& rule, const YearSpan& span) {
    const Day hi = LastDayFor(rule, span);
    if (hi < span.first) return {};
    return DailyRows(rule, rule.kind == kRepeatWeekly ? 7 * rule.interval : rule.interval, span, hi);
}

void AppendRuleRows(const RepeatRule& rule, const YearSpan& span, std::vector<int>& rows) {
    const Day hi = LastDayFor(rule, span);
    if (rule.start > hi || hi < span.first) return;
    switch (rule.kind) {
        case kRepeatDaily:
        case kRepeatWeekly: {
            const SteppedRows stepped = DailyRuleRows(rule, span);
            for (int k = 0, row = stepped.first; k < stepped.count; ++k, row += stepped.step) rows.push_back(row);
            break;
        }
        case kRepeatMonthly: MonthlyRows(rule, span, hi, rows); break;
        case kRepeatYearly: YearlyRows(rule, span, hi, rows); break;
        default: break;
    }
}

RepeatMembers ReadRepeatMembers(const RecordFields& f) {
    using F = RecordField;
    // Appointment's integer members between Datum and Intervall, in the order a parse meets them.
    static constexpr std::array<F, 8> kIntegerFields = {F::Feld6,  F::Feld7,  F::Feld8,    F::Feld9,
                                                        F::Feld13, F::Feld14, F::Erledigt, F::Wiederholung};
    RepeatMembers m;
    if (!StrictIntQuick(f[F::Art])) return m;
    m.Datum = f[F::Datum];
    for (const F field : kIntegerFields)
        if (!StrictIntQuick(f[field])) return m;
    const auto intervall = StrictIntQuick(f[F::Intervall]);
    if (!intervall) return m;
    m.Intervall = *intervall;
    m.EndetAm = f[F::EndetAm];
    return m;
}

}  // namespace datolino
