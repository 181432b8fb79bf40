#pragma once
#include <memory>
#include <string>
#include <string_view>

struct UCollator;

namespace datolino {

// UTF-8 to UTF-16; invalid bytes become U+FFFD.
std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);

// Unicode default case folding (as u_strcasecmp compares): "Ärger" and "ärger" fold alike.
std::string FoldCase(std::string_view utf8);

// German collation (locale "de") at secondary strength: letter case ignored, umlauts right after
// their base letter. Sort keys compare with memcmp/operator< as the collator would.
class GermanCollator {
public:
    GermanCollator();
    ~GermanCollator();
    GermanCollator(const GermanCollator&) = delete;
    GermanCollator& operator=(const GermanCollator&) = delete;

    std::string SortKey(std::string_view utf8) const;
    std::string SortKey(std::u16string_view utf16) const;

private:
    UCollator* collator_;
};

}  // namespace datolino
