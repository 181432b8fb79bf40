#include "core/text/LineList.h"

#include <cstring>

#include "core/text/BothCores.h"
#include "core/text/Error.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace datolino {
namespace {

// Below this one core splits faster than a thread starts.
constexpr std::size_t kSplitInTwoFrom = std::size_t{1} << 20;

// The first CR or LF in [From, To), or To.
std::size_t NextBreak(const char* text, std::size_t from, std::size_t to) {
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; i + 16 <= to; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        const int bits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
        if (bits != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(bits)));
    }
#endif
    for (; i < to; ++i)
        if (text[i] == '\n' || text[i] == '\r') return i;
    return to;
}

// The starts of the lines that start in [From, To) of a text of Size bytes; From is a line's
// start, and To is Size or comes right after an LF. Counts them, and writes them to Out unless it
// is null.
std::size_t SplitPart(const char* text, std::size_t size, std::size_t from, std::size_t to, std::uint32_t* out) {
    std::size_t count = 0;
    std::size_t start = from;
    while (start < to) {
        if (out) out[count] = static_cast<std::uint32_t>(start);
        ++count;
        std::size_t end = NextBreak(text, start, to);
        if (end == to) break;  // the text's last line, without a break
        if (text[end] == '\r' && end + 1 < size && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return count;
}

}  // namespace

void LineList::Assign(TextBuffer text) {
    if (text.size() >= UINT32_MAX) throw DatolinoError("Der Text ist zu groß, um ihn zu lesen.");
    Clear();
    text_ = std::move(text);
    const char* const base = text_.data();
    const std::size_t size = text_.size();

    // Two halves, the second starting right after an LF, are split on both cores: first counted,
    // so that the list is allocated once at its exact size, then written.
    std::size_t cut = size;
    if (size >= kSplitInTwoFrom) {
        const void* lf = std::memchr(base + size / 2, '\n', size - size / 2);
        if (lf) cut = static_cast<std::size_t>(static_cast<const char*>(lf) - base) + 1;
    }
    std::size_t firstCount = 0;
    std::size_t secondCount = 0;
    if (cut < size) {
        OnBothCores([&] { firstCount = SplitPart(base, size, 0, cut, nullptr); },
                    [&] { secondCount = SplitPart(base, size, cut, size, nullptr); });
    } else {
        firstCount = SplitPart(base, size, 0, size, nullptr);
    }
    count_ = firstCount + secondCount;
    begins_.reset(new std::uint32_t[count_ == 0 ? 1 : count_]);
    std::uint32_t* const out = begins_.get();
    if (cut < size) {
        OnBothCores([&] { SplitPart(base, size, 0, cut, out); },
                    [&] { SplitPart(base, size, cut, size, out + firstCount); });
    } else {
        SplitPart(base, size, 0, size, out);
    }
    lastEnd_ = size > 0 && (base[size - 1] == '\n' || base[size - 1] == '\r') ? EndBefore(size) : size;
}

void LineList::Clear() {
    begins_.reset();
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
