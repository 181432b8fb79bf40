#pragma once
#include <string>
#include <string_view>

namespace datolino {

// Finds a text in a buffer with the letters A-Z of both compared as lower case and every other
// byte compared exactly, without copying the buffer. Made for one pass over a whole file.
class FoldedFinder {
public:
    // Needle must not be empty.
    explicit FoldedFinder(std::string_view needle);

    // Start of the first match that lies wholly in [Begin, End), or nullptr.
    const char* Find(const char* begin, const char* end) const;

    std::size_t size() const { return needle_.size(); }

private:
    bool MatchesAt(const char* p) const;

    std::string needle_;  // lower-cased A-Z
    std::string masks_;   // 0x20 where the needle byte is a letter a-z: ORed into the text byte, it folds A-Z
};

}  // namespace datolino
