#pragma once
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/text/Collation.h"

namespace datolino {

// A list of names in German order (ties by bytes) without case-insensitive duplicates: a name
// whose case folding equals one already held is not added, so the first one stays.
class NameList {
public:
    void Clear();
    // Replaces the content by Names, dropping each name that equals an earlier one with letter
    // case ignored, and sorts what stays once.
    void Assign(const std::vector<std::string_view>& names, const GermanCollator& collator);
    bool Contains(std::string_view name) const;

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const std::string& operator[](std::size_t i) const { return items_[i].text; }

private:
    struct Item {
        std::string key;
        std::string text;
    };
    std::vector<Item> items_;
    std::unordered_set<std::string> folded_;
};

}  // namespace datolino
