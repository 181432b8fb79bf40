/*
 * Converts iCalendar TEXT values to plain text and finds where the first item of an escaped
 * comma-separated list ends.
 */
#include "core/icalendar/read/IcsText.h"

namespace datolino {

std::string UnescapeIcsText(std::string_view raw) {
    std::string text;
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            text += raw[i];
            continue;
        }
        // Steps onto the escaped character; a trailing lone backslash is dropped.
        if (++i == raw.size()) break;
        text += raw[i] == 'n' || raw[i] == 'N' ? '\n' : raw[i];
    }
    return text;
}

std::string_view FirstIcsListItem(std::string_view raw) {
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // Skipping the escaped character keeps "\," inside the item.
        if (raw[i] == '\\') ++i;
        else if (raw[i] == ',') return raw.substr(0, i);
    }
    return raw;
}

}  // namespace datolino
