#include "core/lists/FoldedFinder.h"

#include "core/text/Fields.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace datolino {

FoldedFinder::FoldedFinder(std::string_view needle) : needle_(FoldAscii(needle)), masks_(needle_.size(), '\0') {
    // For a letter x in a-z, (b | 0x20) == x holds exactly for b = x and b = X.
    for (std::size_t i = 0; i < needle_.size(); ++i)
        if (needle_[i] >= 'a' && needle_[i] <= 'z') masks_[i] = 0x20;
}

bool FoldedFinder::MatchesAt(const char* p) const {
    for (std::size_t i = 0; i < needle_.size(); ++i)
        if (static_cast<char>(p[i] | masks_[i]) != needle_[i]) return false;
    return true;
}

const char* FoldedFinder::Find(const char* begin, const char* end) const {
    const std::size_t n = needle_.size();
    if (n == 0 || end - begin < static_cast<std::ptrdiff_t>(n)) return nullptr;
    const char* const lastStart = end - n;  // the last place a match can start
    const char* p = begin;
#if defined(__SSE2__)
    // Compares the needle's first and last byte at 16 places at once and checks the whole
    // needle only where both agree (W. Muła's SIMD substring search).
    const std::size_t k = n - 1;
    const __m128i first = _mm_set1_epi8(needle_[0]);
    const __m128i last = _mm_set1_epi8(needle_[k]);
    const __m128i firstMask = _mm_set1_epi8(masks_[0]);
    const __m128i lastMask = _mm_set1_epi8(masks_[k]);
    while (end - p >= static_cast<std::ptrdiff_t>(k + 16)) {
        const __m128i a = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), firstMask);
        const __m128i b = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k)), lastMask);
        unsigned bits = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
        while (bits != 0) {
            const char* candidate = p + __builtin_ctz(bits);
            if (MatchesAt(candidate)) return candidate;
            bits &= bits - 1;
        }
        p += 16;
    }
#endif
    const char firstByte = needle_[0];
    const char firstByteMask = masks_[0];
    for (; p <= lastStart; ++p)
        if (static_cast<char>(*p | firstByteMask) == firstByte && MatchesAt(p)) return p;
    return nullptr;
}

}  // namespace datolino
