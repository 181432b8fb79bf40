#pragma once
#include <string>
#include <string_view>

namespace datolino {

// A TEXT value as a person reads it: "\n" and "\N" a line break, "\\", "\;" and "\," the
// character itself; a backslash before any other character is dropped, as is one at the end.
std::string UnescapeIcsText(std::string_view raw);

// The first item of a comma-separated list of TEXT values (CATEGORIES), still escaped: an
// escaped comma does not end it.
std::string_view FirstIcsListItem(std::string_view raw);

// Calls F(item) with each item of such a list, still escaped, in order. An empty list has no
// item; empty items between commas are passed on.
template <typename F>
void ForEachIcsListItem(std::string_view raw, F&& f) {
    while (!raw.empty()) {
        const std::string_view item = FirstIcsListItem(raw);
        f(item);
        if (item.size() == raw.size()) return;
        raw.remove_prefix(item.size() + 1);
        if (raw.empty()) f(raw);  // "a," ends in an empty item
    }
}

}  // namespace datolino
