#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/dates/Date.h"
#include "core/records/RecordFields.h"
#include "core/text/StrictInt.h"

namespace datolino {

// Repeat kinds of the record field Wiederholung.
inline constexpr int kRepeatNone = 0;
inline constexpr int kRepeatDaily = 1;
inline constexpr int kRepeatWeekly = 2;
inline constexpr int kRepeatMonthly = 3;
inline constexpr int kRepeatYearly = 4;

// 01.01. and 31.12. of a year in [1, 9999].
struct YearSpan {
    int year = 0;
    Day first;
    Day last;
};
YearSpan SpanOfYear(int year);

// A repeating entry as the year list steps it.
struct RepeatRule {
    int kind = kRepeatDaily;        // kRepeatDaily .. kRepeatYearly
    Day start;                // Datum
    std::int64_t interval = 1;      // [1, 2^31-1]
    std::optional<Day> end;   // EndetAm; nothing = open-ended
};

// A step of 0 or less would never move on; such a record is stepped as if its Intervall were 1.
inline std::int64_t EffectiveInterval(std::int32_t intervall) { return intervall < 1 ? 1 : intervall; }

// Appends, ascending, the rows (days since 01.01.) of Year on which Rule falls: the days that
// stepping occurrence by occurrence from Rule.start would list, month ends cut back for good and
// 29 February turned into 28 February for good, without walking the steps before the year.
void AppendRuleRows(const RepeatRule& rule, const YearSpan& year, std::vector<int>& rows);

// The rows of a daily or weekly rule in a year: Count rows from First on, Step apart.
struct SteppedRows {
    int first = 0;
    int step = 1;
    int count = 0;
};
// The same rows as AppendRuleRows for a daily or weekly Rule.
SteppedRows DailyRuleRows(const RepeatRule& rule, const YearSpan& year);

// Calls Fn(row) for each row of AppendRuleRows, ascending; the rows of a daily or weekly rule (up
// to 366 of them, the most of any) without a list in between. Scratch is room for the others.
template <typename Fn>
void ForEachRuleRow(const RepeatRule& rule, const YearSpan& year, std::vector<int>& scratch, Fn&& fn) {
    if (rule.kind == kRepeatDaily || rule.kind == kRepeatWeekly) {
        const SteppedRows rows = DailyRuleRows(rule, year);
        for (int k = 0, row = rows.first; k < rows.count; ++k, row += rows.step) fn(row);
        return;
    }
    scratch.clear();
    AppendRuleRows(rule, year, scratch);
    for (const int row : scratch) fn(row);
}

// The same for the rows in [From, To) only: a daily or weekly rule's rows before From are skipped
// over, not stepped through, and the stepping ends at To.
template <typename Fn>
void ForEachRuleRowIn(const RepeatRule& rule, const YearSpan& year, int from, int to, std::vector<int>& scratch,
                      Fn&& fn) {
    if (rule.kind == kRepeatDaily || rule.kind == kRepeatWeekly) {
        const SteppedRows rows = DailyRuleRows(rule, year);
        const int step = std::max(rows.step, 1);
        int k = rows.first < from ? (from - rows.first + step - 1) / step : 0;
        for (int row = rows.first + k * step; k < rows.count && row < to; ++k, row += step) fn(row);
        return;
    }
    scratch.clear();
    AppendRuleRows(rule, year, scratch);
    for (const int row : scratch)
        if (row >= from && row < to) fn(row);
}

// The members the year list reads from a repeating record, as ParseAppointment leaves them in a fresh
// Appointment: a parse cut short by a field that is no integer keeps the defaults ("" and 0) for the
// failing member and every member of a later field.
struct RepeatMembers {
    std::string_view Datum;
    std::int32_t Intervall = 0;
    std::string_view EndetAm;
};
RepeatMembers ReadRepeatMembers(const RecordFields& fields);

}  // namespace datolino
