#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace datolino {

inline constexpr char kRecordSep = '\x01';  // between the fields of a record line
inline constexpr char kSubSep = '\x02';     // between the sub-fields of a calendar entry; line break in notes

// Field N (from 1) of Text split at Sep; empty when Text has no field N. A separator at the
// very end closes the last field and opens no empty one.
std::string_view GetField(char sep, std::string_view text, int n);

// Number of fields of Text split at Sep.
int CountFields(char sep, std::string_view text);

// Value after the first "=" of the first line whose key equals Key, A-Z folded; else Default.
std::string GetValue(const std::vector<std::string>& lines, std::string_view key,
                     std::string_view defaultValue);

// Lower-cases only the letters A-Z; every other byte stays.
char FoldAsciiChar(char c);
std::string FoldAscii(std::string_view text);

// Splits Text at Sep in one pass, as GetField would read each field, into at most Max views.
// Fields beyond what Text holds are not added (GetField would give "" for them).
template <typename Out>
void SplitFields(char sep, std::string_view text, int max, Out&& out) {
    if (text.empty() || max <= 0) return;
    int count = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t pos = text.find(sep, start);
        if (pos == std::string_view::npos) {
            if (start < text.size()) out(text.substr(start));
            return;
        }
        out(text.substr(start, pos - start));
        if (++count >= max) return;
        start = pos + 1;
    }
}

}  // namespace datolino
