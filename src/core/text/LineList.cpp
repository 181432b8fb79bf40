#include "core/text/LineList.h"

#include <cstring>

#include "core/text/Error.h"

namespace datolino {

void LineList::Assign(std::string text) {
    if (text.size() >= UINT32_MAX) throw DatolinoError("Der Text ist zu groß, um ihn zu lesen.");
    text_ = std::move(text);
    lines_.clear();
    const char* const base = text_.data();
    const std::size_t size = text_.size();
    std::size_t pos = 0;
    while (pos < size) {
        const void* nlp = std::memchr(base + pos, '\n', size - pos);
        const std::size_t nl = nlp ? static_cast<std::size_t>(static_cast<const char*>(nlp) - base) : size;
        // Lone CRs inside [pos, nl) also end lines.
        std::size_t start = pos;
        for (;;) {
            const void* crp = std::memchr(base + start, '\r', nl - start);
            if (!crp) break;
            const std::size_t cr = static_cast<std::size_t>(static_cast<const char*>(crp) - base);
            if (cr + 1 == nl && nl < size) break;  // CR LF: the LF ends the line below
            lines_.push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(cr - start)});
            start = cr + 1;
        }
        if (start < nl || nl < size) {
            std::size_t end = nl;
            if (end > start && nl < size && base[end - 1] == '\r') --end;
            lines_.push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end - start)});
        }
        pos = nl + 1;
    }
}

void LineList::Clear() {
    lines_.clear();
    lines_.shrink_to_fit();
    std::string().swap(text_);
}

void LineList::DropFront(std::size_t n) {
    if (n >= lines_.size()) {
        Clear();
        return;
    }
    lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace datolino
