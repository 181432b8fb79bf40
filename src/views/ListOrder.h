#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/Collation.h"

namespace datolino {

// Collects the record numbers of a list with the text each is sorted by and gives them back in
// list order: ascending by the text under German collation (letter case ignored), equal texts by
// their record numbers compared as decimal text (12 before 3).
class ListOrder {
public:
    explicit ListOrder(const GermanCollator& collator) : collator_(collator) {}

    void Add(std::string_view text, std::uint32_t record);
    std::size_t size() const { return entries_.size(); }

    // The record numbers in list order; the collected entries are gone afterwards.
    std::vector<std::uint32_t> Take();

private:
    struct Entry {
        std::size_t keyBegin;  // in keys_
        std::uint32_t keyLength;
        std::uint32_t record;
    };
    const GermanCollator& collator_;
    std::string keys_;  // every collation key, back to back: one buffer instead of one string each
    std::vector<Entry> entries_;
};

// A before B when A's decimal text sorts before B's byte by byte.
bool RecordTextLess(std::uint32_t a, std::uint32_t b);

}  // namespace datolino
