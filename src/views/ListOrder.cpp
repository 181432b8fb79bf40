#include "views/ListOrder.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace datolino {

void ListOrder::Add(std::string_view text, std::uint32_t record) {
    const std::string key = collator_.SortKey(text);
    entries_.push_back({keys_.size(), static_cast<std::uint32_t>(key.size()), record});
    keys_ += key;
}

std::vector<std::uint32_t> ListOrder::Take() {
    const char* keys = keys_.data();
    std::sort(entries_.begin(), entries_.end(), [keys](const Entry& a, const Entry& b) {
        const int c = std::memcmp(keys + a.keyBegin, keys + b.keyBegin, std::min(a.keyLength, b.keyLength));
        if (c != 0) return c < 0;
        if (a.keyLength != b.keyLength) return a.keyLength < b.keyLength;
        return RecordTextLess(a.record, b.record);
    });
    std::vector<std::uint32_t> records;
    records.reserve(entries_.size());
    for (const Entry& e : entries_) records.push_back(e.record);
    entries_.clear();
    keys_.clear();
    return records;
}

bool RecordTextLess(std::uint32_t a, std::uint32_t b) {
    char textA[10];
    char textB[10];
    const char* endA = std::to_chars(textA, textA + sizeof textA, a).ptr;
    const char* endB = std::to_chars(textB, textB + sizeof textB, b).ptr;
    return std::string_view(textA, static_cast<std::size_t>(endA - textA)) <
           std::string_view(textB, static_cast<std::size_t>(endB - textB));
}

}  // namespace datolino
