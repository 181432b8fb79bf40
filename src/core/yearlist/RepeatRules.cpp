#include "core/yearlist/RepeatRules.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <numeric>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/text/Fields.h"

namespace datolino {
namespace {

constexpr bool IsLeap(std::int64_t y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

constexpr int DaysInMonth(std::int64_t y, int m) { return m == 2 && IsLeap(y) ? 29 : kMonthDays[m - 1]; }

// Days since 30.12.1899 of a Gregorian date (Hinnant's days_from_civil).
constexpr DateValue DateOf(std::int64_t y, int m, int d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;                                // [0, 399]
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;  // [0, 365]
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;        // [0, 146096]
    return static_cast<DateValue>(era * 146097 + doe - 719468 + kEpochOffset);
}

// The same for Y in [1, 9999] with unsigned arithmetic only: the date parser's hot path.
constexpr DateValue DateOfParsed(unsigned y, unsigned m, unsigned d) {
    constexpr unsigned kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const unsigned py = y - 1;
    const unsigned days = py * 365 + py / 4 - py / 100 + py / 400 + kDaysBefore[m - 1] + (m > 2 && IsLeap(y)) + d - 1;
    return static_cast<DateValue>(days) - 693593;  // 01.01.0001
}
static_assert(DateOfParsed(1899, 12, 30) == 0 && DateOfParsed(1970, 1, 1) == kEpochOffset);
static_assert(DateOfParsed(9999, 12, 31) == DateOf(9999, 12, 31) && DateOfParsed(2024, 3, 1) == DateOf(2024, 3, 1));

std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return a <= 0 ? 0 : (a + b - 1) / b; }

// The first t in [0, Last] for which Year + t * Step is no leap year. Leap years repeat every 400
// years, so a term's leapness repeats after at most 400 terms: looking further finds nothing new.
std::optional<std::int64_t> FirstNonLeapTerm(std::int64_t year, std::int64_t step, std::int64_t last) {
    const std::int64_t stop = std::min<std::int64_t>(last, 399);
    for (std::int64_t t = 0; t <= stop; ++t)
        if (!IsLeap(year + t * step)) return t;
    return std::nullopt;
}

void DailyRows(const RepeatRule& rule, std::int64_t step, const YearSpan& span, DateValue hi,
               std::vector<int>& rows) {
    const std::int64_t first = rule.start + CeilDiv(std::int64_t{span.first} - rule.start, step) * step;
    if (first > hi) return;
    const std::size_t old = rows.size(), count = static_cast<std::size_t>((hi - first) / step) + 1;  // [1, 366]
    rows.resize(old + count);
    std::int64_t row = first - span.first;
    for (std::size_t k = old; k < rows.size(); ++k, row += step) rows[k] = static_cast<int>(row);
}

// Monthly: the k-th occurrence lies in month M0 + k*I on day min(D0, the lengths of all months
// visited by steps 1..k), since every step cuts the day back to the month it lands in and never
// lengthens it again. Only a start on the 29th to 31st can be cut back at all.
void MonthlyRows(const RepeatRule& rule, const YearSpan& span, DateValue hi, std::vector<int>& rows) {
    const std::chrono::year_month_day ymd = ToYmd(rule.start);
    const std::int64_t i = rule.interval;
    const int d0 = static_cast<int>(static_cast<unsigned>(ymd.day()));
    const std::int64_t m0 = std::int64_t{static_cast<int>(ymd.year())} * 12 + static_cast<unsigned>(ymd.month()) - 1;
    const std::int64_t yearFirst = std::int64_t{span.year} * 12, yearLast = yearFirst + 11;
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
        const std::int64_t febYear = (m0 + febStep * i) / 12;
        firstShortFeb = FirstNonLeapTerm(febYear, i / std::gcd(i, std::int64_t{12}), (lastK - febStep) / period);
    }

    for (; k <= lastK; ++k) {
        const std::int64_t month = m0 + k * i;
        int day = d0;
        if (d0 > 28 && k > 0) {
            day = std::min(day, prefix[static_cast<std::size_t>(std::min(k, period))]);
            if (febStep != 0 && k >= febStep) day = std::min(day, firstShortFeb && (k - febStep) / period >= *firstShortFeb ? 28 : 29);
        }
        const DateValue d = DateOf(span.year, static_cast<int>(month % 12) + 1, day);
        if (d > hi) return;
        rows.push_back(d - span.first);
    }
}

// Yearly: the first occurrence not before the year is the only candidate. Only 29 February
// changes on the way, to 28 February once a step lands in a non-leap year.
void YearlyRows(const RepeatRule& rule, const YearSpan& span, DateValue hi, std::vector<int>& rows) {
    const std::chrono::year_month_day ymd = ToYmd(rule.start);
    const std::int64_t y0 = static_cast<int>(ymd.year());
    const int m = static_cast<int>(static_cast<unsigned>(ymd.month()));
    int day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    const std::int64_t k = CeilDiv(span.year - y0, rule.interval);
    if (y0 + k * rule.interval != span.year) return;
    if (m == 2 && day == 29 && k > 0 && FirstNonLeapTerm(y0 + rule.interval, rule.interval, k - 1)) day = 28;
    const DateValue d = DateOf(span.year, m, day);
    if (d <= hi) rows.push_back(d - span.first);
}

}  // namespace

namespace {

// Day and month of one or two digits, each followed by a dot, then four digits.
bool SplitDate(std::string_view text, unsigned& d, unsigned& m, unsigned& y) {
    const std::size_t n = text.size();
    const auto digit = [&](std::size_t p) { return static_cast<unsigned>(static_cast<unsigned char>(text[p])) - '0'; };
    std::size_t p = 0;
    unsigned* parts[2] = {&d, &m};
    for (unsigned* part : parts) {
        if (p >= n || digit(p) > 9) return false;
        *part = digit(p++);
        if (p < n && digit(p) <= 9) *part = *part * 10 + digit(p++);
        if (p >= n || text[p++] != '.') return false;
    }
    if (n - p != 4) return false;
    y = 0;
    for (; p < n; ++p) {
        if (digit(p) > 9) return false;
        y = y * 10 + digit(p);
    }
    return true;
}

}  // namespace

std::optional<DateValue> ParseDateFast(std::string_view text) {
    unsigned d, m, y;
    if (text.size() == 10 && text[2] == '.' && text[5] == '.') {
        // "dd.mm.yyyy", the form every file writes.
        const auto* u = reinterpret_cast<const unsigned char*>(text.data());
        const unsigned c0 = u[0] - '0', c1 = u[1] - '0', c3 = u[3] - '0', c4 = u[4] - '0';
        const unsigned c6 = u[6] - '0', c7 = u[7] - '0', c8 = u[8] - '0', c9 = u[9] - '0';
        if ((c0 > 9) | (c1 > 9) | (c3 > 9) | (c4 > 9) | (c6 > 9) | (c7 > 9) | (c8 > 9) | (c9 > 9)) return std::nullopt;
        d = c0 * 10 + c1;
        m = c3 * 10 + c4;
        y = c6 * 1000 + c7 * 100 + c8 * 10 + c9;
    } else if (text.size() < 8 || text.size() > 10 || !SplitDate(text, d, m, y)) {
        return std::nullopt;
    }
    if (y == 0 || m - 1 > 11 || d - 1 >= static_cast<unsigned>(DaysInMonth(y, static_cast<int>(m)))) return std::nullopt;
    return DateOfParsed(y, m, d);
}

namespace {

// A bit for each byte of the 16 at P that is the separator, bit i for byte i.
inline std::uint32_t SeparatorBits(const char* p) {
#if defined(__SSE2__)
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(kRecordSep))));
#else
    std::uint32_t bits = 0;
    for (int i = 0; i < 16; ++i) bits |= static_cast<std::uint32_t>(p[i] == kRecordSep) << i;
    return bits;
#endif
}

}  // namespace

void RecordFields::ScanTo(int need) {
    need = std::min(need, kMax);
    int count = count_;
    if (count >= need) return;
    const char* const p = line_.data();
    const std::size_t n = line_.size();
    std::size_t i = pos_;
    std::uint32_t* const sep = sep_.data();
    // All hits of a block are stored before the count is looked at, hence the spare slots.
    while (i + kBlock <= n) {
        for (std::uint32_t bits = SeparatorBits(p + i); bits != 0; bits &= bits - 1)
            sep[count++] = static_cast<std::uint32_t>(i) + static_cast<std::uint32_t>(std::countr_zero(bits));
        i += kBlock;
        if (count >= need) {
            pos_ = i;
            count_ = count;
            return;
        }
    }
    for (; i < n; ++i)
        if (p[i] == kRecordSep) {
            sep[count++] = static_cast<std::uint32_t>(i);
            if (count >= need) {
                ++i;
                break;
            }
        }
    pos_ = i;
    count_ = count;
}

YearSpan SpanOfYear(int year) { return {year, DateOf(year, 1, 1), DateOf(year, 12, 31)}; }

void AppendRuleRows(const RepeatRule& rule, const YearSpan& span, std::vector<int>& rows) {
    // Occurrences only grow, and stepping stops at the first one after EndetAm.
    const DateValue hi = rule.end ? std::min(*rule.end, span.last) : span.last;
    if (rule.start > hi || hi < span.first) return;
    switch (rule.kind) {
        case kRepeatDaily: DailyRows(rule, rule.interval, span, hi, rows); break;
        case kRepeatWeekly: DailyRows(rule, 7 * rule.interval, span, hi, rows); break;
        case kRepeatMonthly: MonthlyRows(rule, span, hi, rows); break;
        case kRepeatYearly: YearlyRows(rule, span, hi, rows); break;
        default: break;
    }
}

RepeatMembers ReadRepeatMembers(const RecordFields& f) {
    // TTermin's integer members between Datum and Intervall, in the order a parse meets them.
    static constexpr std::array<int, 8> kIntegerFields = {6, 7, 8, 9, 13, 14, 15, 16};
    RepeatMembers m;
    if (!StrictIntQuick(f[2])) return m;
    m.Datum = f[3];
    for (int field : kIntegerFields)
        if (!StrictIntQuick(f[field])) return m;
    const auto intervall = StrictIntQuick(f[17]);
    if (!intervall) return m;
    m.Intervall = *intervall;
    m.EndetAm = f[18];
    return m;
}

}  // namespace datolino
