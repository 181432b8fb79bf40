#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace datolino {

// The lines of one text, held as spans into the text itself: one buffer for the whole file
// instead of one allocation per line.
class LineList {
public:
    // Takes Text and splits it at CR LF, LF and a lone CR; a break at the very end opens no line.
    void Assign(std::string text);
    void Clear();

    std::size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    std::string_view operator[](std::size_t i) const {
        return std::string_view(text_.data() + lines_[i].begin, lines_[i].length);
    }

    // Drops the first N lines (the header part of an appointment file).
    void DropFront(std::size_t n);

    // Byte offset of line I in Text(), for searches over the whole buffer.
    std::size_t Offset(std::size_t i) const { return lines_[i].begin; }
    const std::string& Text() const { return text_; }

private:
    struct Span {
        std::uint32_t begin;  // [0, 4 GiB): files are refused long before that
        std::uint32_t length;
    };
    std::string text_;
    std::vector<Span> lines_;
};

}  // namespace datolino
