#include "core/dates/Date.h"

#include <array>

#include "core/text/Error.h"

namespace datolino {

using namespace std::chrono;

DateValue MakeDate(int y, unsigned m, unsigned d) {
    return FromYmd(year{y} / month{m} / day{d});
}

namespace {

// Reads 1..MaxDigits decimal digits at Text[Pos]; no sign, no blanks.
bool ReadNumber(std::string_view text, std::size_t& pos, std::size_t minDigits, std::size_t maxDigits,
                int& value) {
    value = 0;
    std::size_t n = 0;
    while (pos < text.size() && n < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        ++pos, ++n;
    }
    return n >= minDigits;
}

void Put2(std::string& out, unsigned v) {
    out += static_cast<char>('0' + v / 10 % 10);
    out += static_cast<char>('0' + v % 10);
}

}  // namespace

std::optional<DateValue> TryParseDate(std::string_view text) {
    std::size_t pos = 0;
    int d, m, y;
    if (!ReadNumber(text, pos, 1, 2, d) || pos >= text.size() || text[pos++] != '.') return std::nullopt;
    if (!ReadNumber(text, pos, 1, 2, m) || pos >= text.size() || text[pos++] != '.') return std::nullopt;
    const std::size_t yearStart = pos;
    if (!ReadNumber(text, pos, 4, 4, y) || pos != text.size() || pos - yearStart != 4) return std::nullopt;
    if (y < 1) return std::nullopt;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
    if (!ymd.ok()) return std::nullopt;
    return FromYmd(ymd);
}

std::string InvalidDateMessage(std::string_view text) {
    return "„" + std::string(text) + "“ ist kein gültiges Datum";
}

DateValue StrToDate(std::string_view text) {
    if (auto d = TryParseDate(text)) return *d;
    throw DatolinoError(InvalidDateMessage(text));
}

bool IsLeapYear(int y) { return year{y}.is_leap(); }
int DaysInYear(int y) { return IsLeapYear(y) ? 366 : 365; }

int DayOfWeek(DateValue d) { return static_cast<int>(weekday{ToSysDays(d)}.c_encoding()) + 1; }

std::string FormatDdMmYyyy(DateValue d) {
    const year_month_day ymd = ToYmd(d);
    std::string out = FormatDdMm(d);
    out += '.';
    const int y = static_cast<int>(ymd.year());
    Put2(out, static_cast<unsigned>(y / 100));
    Put2(out, static_cast<unsigned>(y % 100));
    return out;
}

std::string FormatDdMm(DateValue d) {
    const year_month_day ymd = ToYmd(d);
    std::string out;
    Put2(out, static_cast<unsigned>(ymd.day()));
    out += '.';
    Put2(out, static_cast<unsigned>(ymd.month()));
    return out;
}

std::string FormatYyyymmdd(DateValue d) {
    const year_month_day ymd = ToYmd(d);
    const int y = static_cast<int>(ymd.year());
    std::string out;
    Put2(out, static_cast<unsigned>(y / 100));
    Put2(out, static_cast<unsigned>(y % 100));
    Put2(out, static_cast<unsigned>(ymd.month()));
    Put2(out, static_cast<unsigned>(ymd.day()));
    return out;
}

std::string_view GermanDayAbbrev(DateValue d) {
    static constexpr std::array<std::string_view, 7> kDays = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
    return kDays[static_cast<std::size_t>(DayOfWeek(d) - 1)];
}

std::string_view GermanMonthAbbrev(unsigned m) {
    static constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun",
                                                                 "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    return (m >= 1 && m <= 12) ? kMonths[m - 1] : std::string_view{};
}

std::string TodayLineText(DateValue day, int hour, int minute) {
    const year_month_day ymd = ToYmd(day);
    std::string out = " Heute: ";
    out += GermanDayAbbrev(day);
    out += ' ';
    Put2(out, static_cast<unsigned>(ymd.day()));
    out += ". ";
    out += GermanMonthAbbrev(static_cast<unsigned>(ymd.month()));
    out += ". ";
    out += std::to_string(static_cast<int>(ymd.year()));
    out += ", ";
    Put2(out, static_cast<unsigned>(hour));
    out += ':';
    Put2(out, static_cast<unsigned>(minute));
    return out;
}

}  // namespace datolino
