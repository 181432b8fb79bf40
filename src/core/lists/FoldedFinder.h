#pragma once
#include <string>
#include <string_view>

namespace datolino {

// The search's lower-casing of UTF-8 text: A-Z to a-z, and the capitals of Latin-1 À-Þ to à-þ
// (the second byte of a C3 xx pair, 80-9E, raised by 0x20), except × (C3 97); ß stays ß. Every
// other byte stays, so lengths and offsets do not change.
std::string FoldForSearch(std::string_view text);

// Finds a text in a buffer as if both were folded with FoldForSearch, without copying the
// buffer. Made for one pass over a whole file.
class FoldedFinder {
public:
    // Needle must not be empty.
    explicit FoldedFinder(std::string_view needle);

    // Start of the first match that lies wholly in [Begin, End), or nullptr. The byte before
    // Begin is not looked at: [Begin, End) is folded as a text of its own.
    const char* Find(const char* begin, const char* end) const;

    std::size_t size() const { return needle_.size(); }

private:
    bool MatchesAt(const char* p, const char* begin) const;

    std::string needle_;  // folded
    // 0x20 where a text byte may differ from the needle's by that bit: a letter a-z, or a folded
    // Latin-1 second byte right after the needle's own C3 (so the text's byte before is C3 too).
    // ORed into the text byte, it folds.
    std::string masks_;
    // The needle starts with a byte whose fold depends on the byte before it in the text.
    bool firstNeedsContext_ = false;
};

}  // namespace datolino
