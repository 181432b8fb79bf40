#include "core/dates/Date.h"

#include <array>

#include "core/text/Error.h"

namespace datolino {

using namespace std::chrono;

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

void Put2(std::string& out, unsigned v) {
    out += static_cast<char>('0' + v / 10 % 10);
    out += static_cast<char>('0' + v % 10);
}

}  // namespace

std::optional<Day> TryParseDate(std::string_view text) {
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
    if (y == 0 || m - 1 > 11 || d - 1 >= static_cast<unsigned>(DaysInMonth(y, static_cast<int>(m))))
        return std::nullopt;
    return Day(static_cast<int>(y), m, d);
}

std::optional<int> ParseClock(std::string_view t) {
    const std::size_t colon = t.find(':');
    if (colon == std::string_view::npos || colon < 1 || colon > 2 || t.size() != colon + 3) return std::nullopt;
    int hour = 0, minute = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (i == colon) continue;
        if (t[i] < '0' || t[i] > '9') return std::nullopt;
        int& part = i < colon ? hour : minute;
        part = part * 10 + (t[i] - '0');
    }
    if (hour > 23 || minute > 59) return std::nullopt;
    return hour * 60 + minute;
}

std::string InvalidDateMessage(std::string_view text) {
    return "„" + std::string(text) + "“ ist kein gültiges Datum";
}

void RequireYearInRange(int year) {
    if (year < kFirstYear || year > kLastYear)
        throw DatolinoError("Das Jahr " + std::to_string(year) + " liegt nicht zwischen 1 und 9999.");
}

Day StrToDate(std::string_view text) {
    if (auto d = TryParseDate(text)) return *d;
    throw DatolinoError(InvalidDateMessage(text));
}

std::string FormatDdMmYyyy(Day d) {
    const year_month_day ymd = d.Ymd();
    std::string out = FormatDdMm(d);
    out += '.';
    out += FourDigitYear(static_cast<int>(ymd.year()));
    return out;
}

std::string FormatDdMm(Day d) {
    const year_month_day ymd = d.Ymd();
    std::string out;
    Put2(out, static_cast<unsigned>(ymd.day()));
    out += '.';
    Put2(out, static_cast<unsigned>(ymd.month()));
    return out;
}

std::string FourDigitYear(int year) {
    std::string out;
    Put2(out, static_cast<unsigned>(year / 100));
    Put2(out, static_cast<unsigned>(year % 100));
    return out;
}

std::string FormatYyyymmdd(Day d) {
    const year_month_day ymd = d.Ymd();
    std::string out = FourDigitYear(static_cast<int>(ymd.year()));
    Put2(out, static_cast<unsigned>(ymd.month()));
    Put2(out, static_cast<unsigned>(ymd.day()));
    return out;
}

std::string_view GermanDayAbbrev(Day d) {
    static constexpr std::array<std::string_view, 7> kDays = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
    return kDays[d.Weekday().c_encoding()];
}

std::string_view GermanDayName(Day d) {
    static constexpr std::array<std::string_view, 7> kDays = {"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                                                              "Donnerstag", "Freitag", "Samstag"};
    return kDays[d.Weekday().c_encoding()];
}

std::string_view GermanMonthAbbrev(unsigned m) {
    static constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun",
                                                                 "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    return (m >= 1 && m <= 12) ? kMonths[m - 1] : std::string_view{};
}

std::string_view GermanMonthName(unsigned m) {
    static constexpr std::array<std::string_view, 12> kMonths = {"Januar", "Februar", "März",     "April",
                                                                 "Mai",    "Juni",    "Juli",     "August",
                                                                 "September", "Oktober", "November", "Dezember"};
    return (m >= 1 && m <= 12) ? kMonths[m - 1] : std::string_view{};
}

std::string TodayLineText(Day day, int hour, int minute) {
    const year_month_day ymd = day.Ymd();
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
