#include "core/icalendar/read/ContentLine.h"

#include <cstring>


namespace datolino {

bool IsICalendarText(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    for (std::size_t p = 0; p < text.size();) {
        std::size_t end = p;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
        std::string_view line = text.substr(p, end - p);
        while (!line.empty() && blank(line.back())) line.remove_suffix(1);
        if (!line.empty()) return EqualsNoCase(line, "BEGIN:VCALENDAR");
        p = end + 1;
    }
    return false;
}

std::size_t UnfoldContentLines(char* text, std::size_t size) {
    std::size_t r = 0, w = 0;
    std::size_t lf = 0;  // the next LF at or after r; size when none; searched again only once passed
    bool lfKnown = false;
    while (r < size) {
        if (!lfKnown || lf < r) {
            const void* found = std::memchr(text + r, '\n', size - r);
            lf = found ? static_cast<std::size_t>(static_cast<const char*>(found) - text) : size;
            lfKnown = true;
        }
        std::size_t lineEnd = lf;
        std::size_t next = lf < size ? lf + 1 : size;
        // A CR ends the line too: right before the LF as part of CR LF, anywhere else on its own.
        if (const void* cr = std::memchr(text + r, '\r', lineEnd - r)) {
            const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(cr) - text);
            next = at + 1 == lf && lf < size ? lf + 1 : at + 1;
            lineEnd = at;
        }
        const bool broken = next > lineEnd;  // a line break follows, not the end of the text
        if (w != r) std::memmove(text + w, text + r, lineEnd - r);
        w += lineEnd - r;
        if (broken && next < size && (text[next] == ' ' || text[next] == '\t')) {
            r = next + 1;  // folded: the line goes on after the blank
            continue;
        }
        if (broken) text[w++] = '\n';
        r = next;
    }
    return w;
}

std::string_view ContentLineName(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && line[i] != ';' && line[i] != ':') ++i;
    return line.substr(0, i);
}

namespace {

// Walks the parameters ";A=B;C="x:y",z" of a line from Pos (at a ';'). Calls F(name, value)
// for each; returns the position of the ':' that ends them, or npos when none does.
template <typename F>
std::size_t WalkParams(std::string_view line, std::size_t pos, F&& f) {
    while (pos < line.size() && line[pos] == ';') {
        const std::size_t nameStart = pos + 1;
        std::size_t i = nameStart;
        while (i < line.size() && line[i] != '=' && line[i] != ';' && line[i] != ':') ++i;
        const std::string_view name = line.substr(nameStart, i - nameStart);
        const std::size_t valueStart = i < line.size() && line[i] == '=' ? i + 1 : i;
        i = valueStart;
        // A list of values, each quoted or plain, separated by ','.
        while (i < line.size() && line[i] != ';' && line[i] != ':') {
            if (line[i] == '"') {
                const std::size_t close = line.find('"', i + 1);
                if (close == std::string_view::npos) return std::string_view::npos;
                i = close + 1;
            } else {
                ++i;
            }
        }
        if (!f(name, line.substr(valueStart, i - valueStart))) return i;
        pos = i;
    }
    return pos < line.size() && line[pos] == ':' ? pos : std::string_view::npos;
}

}  // namespace

std::optional<ContentLine> SplitContentLine(std::string_view line) {
    const std::string_view name = ContentLineName(line);
    if (name.size() == line.size()) return std::nullopt;
    const std::size_t colon = line[name.size()] == ':'
                                  ? name.size()
                                  : WalkParams(line, name.size(), [](std::string_view, std::string_view) { return true; });
    if (colon == std::string_view::npos) return std::nullopt;
    return ContentLine{name, line.substr(0, colon), line.substr(name.size(), colon - name.size()), line.substr(colon + 1)};
}

std::optional<std::string_view> FindParam(std::string_view params, std::string_view name) {
    std::optional<std::string_view> found;
    // Params ends where its ':' was; the walk stops at its end.
    WalkParams(params, 0, [&](std::string_view n, std::string_view v) {
        if (!EqualsNoCase(n, name)) return true;
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"' && v.find('"', 1) == v.size() - 1)
            v = v.substr(1, v.size() - 2);
        found = v;
        return false;
    });
    return found;
}

}  // namespace datolino
