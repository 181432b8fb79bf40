#include "core/text/LineList.h"

#include <vector>

#include "core/machine/BothCores.h"
#include "core/text/Error.h"
#include "core/text/LineBreaks.h"

namespace datolino {
namespace {

// Below this one core splits faster than a thread starts.
constexpr std::size_t kSplitInTwoFrom = std::size_t{1} << 20;

}  // namespace

void LineList::Assign(TextBuffer text) {
    if (text.size() >= UINT32_MAX) throw DatolinoError("Der Text ist zu groß, um ihn zu lesen.");
    Clear();
    std::vector<std::uint32_t> found = text.TakeLineStarts();
    text_ = std::move(text);
    const std::size_t size = text_.size();
    if (size == 0) return;
    if (!found.empty() && found.front() == 0 && found.back() < size) {
        begins_ = std::move(found);
    } else {
        FindBegins();
    }
    count_ = begins_.size();
    const char last = text_.data()[size - 1];
    lastEnd_ = last == '\n' || last == '\r' ? EndBefore(size) : size;
}

// Line 0 starts at 0, every other one right after a break; a break in the last byte opens none.
void LineList::FindBegins() {
    const char* const base = text_.data();
    const std::size_t size = text_.size();
    const std::size_t last = size - 1;
    const bool inTwo = size >= kSplitInTwoFrom;
    const std::size_t cut = inTwo ? size / 2 : last;
    std::size_t before = 0;
    std::size_t after = 0;
    if (inTwo)
        OnBothCores([&] { before = CountLineBreaks(base, size, 0, cut); },
                    [&] { after = CountLineBreaks(base, size, cut, last); });
    else
        before = CountLineBreaks(base, size, 0, last);
    begins_.resize(1 + before + after);
    std::uint32_t* const out = begins_.data();
    out[0] = 0;
    auto writeBefore = [&] { WriteLineStarts(base, size, 0, cut, out + 1, before); };
    auto writeAfter = [&] { WriteLineStarts(base, size, cut, last, out + 1 + before, after); };
    if (inTwo) {
        OnBothCores(writeBefore, writeAfter);
    } else {
        writeBefore();
        writeAfter();
    }
}

void LineList::Clear() {
    begins_ = {};
    first_ = 0;
    count_ = 0;
    lastEnd_ = 0;
    text_ = TextBuffer();
}

void LineList::DropFront(std::size_t n) {
    if (n >= count_) {
        Clear();
        return;
    }
    first_ += n;
    count_ -= n;
}

}  // namespace datolino
