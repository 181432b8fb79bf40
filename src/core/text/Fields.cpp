#include "core/text/Fields.h"

namespace datolino {

std::string_view GetField(char sep, std::string_view text, int n) {
    if (n <= 0) return {};
    std::size_t start = 0;
    for (int k = 1; k < n; ++k) {
        const std::size_t pos = text.find(sep, start);
        if (pos == std::string_view::npos) return {};
        start = pos + 1;
    }
    const std::size_t end = text.find(sep, start);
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
