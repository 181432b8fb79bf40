#include "core/text/Fields.h"

#include "core/text/ByteMasks.h"

namespace datolino {
namespace {

// Text.find(Sep, From) inline: the fields in front, which most readers want, are a few bytes
// long, and a call of memchr for each costs more than looking at them here.
std::size_t FindSep(std::string_view text, char sep, std::size_t from) {
    const char* const p = text.data();
    const std::size_t n = text.size();
    std::size_t i = from;
    for (; i + 16 <= n; i += 16) {
        const std::uint32_t bits = ByteMask16(p + i, sep);
        if (bits != 0) return i + static_cast<std::size_t>(__builtin_ctz(bits));
    }
    for (; i < n; ++i)
        if (p[i] == sep) return i;
    return std::string_view::npos;
}

}  // namespace

std::string_view GetField(char sep, std::string_view text, int n) {
    if (n <= 0) return {};
    std::size_t start = 0;
    for (int k = 1; k < n; ++k) {
        const std::size_t pos = FindSep(text, sep, start);
        if (pos == std::string_view::npos) return {};
        start = pos + 1;
    }
    const std::size_t end = FindSep(text, sep, start);
    if (end == std::string_view::npos) return start < text.size() ? text.substr(start) : std::string_view{};
    return text.substr(start, end - start);
}

int CountFields(char sep, std::string_view text) {
    int count = 0;
    for (char c : text)
        if (c == sep) ++count;
    if (!text.empty() && text.back() != sep) ++count;
    return count;
}

char FoldAsciiChar(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string FoldAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = FoldAsciiChar(c);
    return out;
}

std::string GetValue(const std::vector<std::string>& lines, std::string_view key,
                     std::string_view defaultValue) {
    const std::string foldedKey = FoldAscii(key);
    for (const std::string& line : lines) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos || eq != foldedKey.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < eq && same; ++i) same = FoldAsciiChar(line[i]) == foldedKey[i];
        if (same) return line.substr(eq + 1);
    }
    return std::string(defaultValue);
}

}  // namespace datolino
