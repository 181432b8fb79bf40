#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/dates/Date.h"
#include "core/text/StrictInt.h"

namespace datolino {

// Repeat kinds of record field 16 (Wiederholung).
inline constexpr int kRepeatNone = 0;
inline constexpr int kRepeatDaily = 1;
inline constexpr int kRepeatWeekly = 2;
inline constexpr int kRepeatMonthly = 3;
inline constexpr int kRepeatYearly = 4;

// The same answers as TryParseDate (strict "dd.mm.yyyy"), without the detour through the
// calendar types: the year list parses one or two dates per record.
std::optional<DateValue> ParseDateFast(std::string_view text);

// 01.01. and 31.12. of a year in [1, 9999].
struct YearSpan {
    int year = 0;
    DateValue first = 0;
    DateValue last = 0;
};
YearSpan SpanOfYear(int year);

// A repeating entry as the year list steps it.
struct RepeatRule {
    int kind = kRepeatDaily;        // kRepeatDaily .. kRepeatYearly
    DateValue start = 0;            // Datum
    std::int64_t interval = 1;      // [1, 2^31-1]
    std::optional<DateValue> end;   // EndetAm; nothing = open-ended
};

// A step of 0 or less would never move on; such a record is stepped as if its Intervall were 1.
inline std::int64_t EffectiveInterval(std::int32_t intervall) { return intervall < 1 ? 1 : intervall; }

// Appends, ascending, the rows (days since 01.01.) of Year on which Rule falls: the days that
// stepping occurrence by occurrence from Rule.start would list, month ends cut back for good and
// 29 February turned into 28 February for good, without walking the steps before the year.
void AppendRuleRows(const RepeatRule& rule, const YearSpan& year, std::vector<int>& rows);

// The fields 1 to 36 of a record line, found in one pass over the line and only as far as asked:
// the year list reads fields 3 and 16 of every record, and further fields only of records that
// may be listed.
class RecordFields {
public:
    static constexpr int kMax = 36;

    // Starts on Line and finds its fields 1 to Need.
    void Scan(std::string_view line, int need = kMax) {
        line_ = line;
        count_ = 0;
        pos_ = 0;
        ScanTo(need);
    }
    // Goes on along the same line up to field Need (at most kMax).
    void ScanTo(int need);

    // Field N in [1, the Need scanned to], as GetField reads it: "" when the line has no such field.
    std::string_view operator[](int n) const {
        if (n - 1 > count_) return {};
        const std::size_t begin = n == 1 ? 0 : sep_[static_cast<std::size_t>(n - 2)] + 1;
        const std::size_t end = n <= count_ ? sep_[static_cast<std::size_t>(n - 1)] : line_.size();
        return line_.substr(begin, end - begin);
    }

private:
    static constexpr int kBlock = 16;  // bytes looked at in one step

    std::string_view line_;
    std::size_t pos_ = 0;                                // where the scan goes on
    int count_ = 0;                                      // separators found so far
    std::array<std::uint32_t, kMax + kBlock> sep_{};     // their offsets; one block's worth spare
};

// StrToIntStrict, with the single digits that fill most integer fields answered inline.
inline std::optional<std::int32_t> StrictIntQuick(std::string_view text) {
    if (text.size() == 1 && static_cast<unsigned char>(text[0] - '0') <= 9) return text[0] - '0';
    return StrToIntStrict(text);
}

// The members the year list reads from a repeating record, as ParseTermin leaves them in a fresh
// TTermin: a parse cut short by a field that is no integer keeps the defaults ("" and 0) for the
// failing member and every member of a later field.
struct RepeatMembers {
    std::string_view Datum;
    std::int32_t Intervall = 0;
    std::string_view EndetAm;
};
RepeatMembers ReadRepeatMembers(const RecordFields& fields);

}  // namespace datolino
