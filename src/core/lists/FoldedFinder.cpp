#include "core/lists/FoldedFinder.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace datolino {
namespace {

constexpr unsigned char kLatin1Lead = 0xC3;

// A second byte of C3 xx that names a Latin-1 capital: À-Þ without ×.
bool IsCapitalSecond(unsigned char b) { return b >= 0x80 && b <= 0x9E && b != 0x97; }
// Its lower-case partner: à-þ without ÷.
bool IsSmallSecond(unsigned char b) { return b >= 0xA0 && b <= 0xBE && b != 0xB7; }

// The fold of byte B whose text has Before in front of it (0 at the start).
char FoldByte(char b, char before) {
    const auto u = static_cast<unsigned char>(b);
    if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 0x20);
    if (static_cast<unsigned char>(before) == kLatin1Lead && IsCapitalSecond(u)) return static_cast<char>(u + 0x20);
    return b;
}

}  // namespace

std::string FoldForSearch(std::string_view text) {
    std::string out(text);
    char before = 0;
    for (char& c : out) {
        const char original = c;  // a lead byte never changes, so the original is the folded one
        c = FoldByte(c, before);
        before = original;
    }
    return out;
}

FoldedFinder::FoldedFinder(std::string_view needle) : needle_(FoldForSearch(needle)), masks_(needle_.size(), '\0') {
    for (std::size_t i = 0; i < needle_.size(); ++i) {
        const auto b = static_cast<unsigned char>(needle_[i]);
        if (b >= 'a' && b <= 'z') {
            masks_[i] = 0x20;  // (t | 0x20) == b holds exactly for t = b and its capital
        } else if (IsSmallSecond(b)) {
            if (i > 0 && static_cast<unsigned char>(needle_[i - 1]) == kLatin1Lead)
                masks_[i] = 0x20;  // t = b, or its capital after the C3 the needle asks for
            else if (i == 0)
                firstNeedsContext_ = true;
        } else if (i == 0 && IsCapitalSecond(b)) {
            firstNeedsContext_ = true;  // matches only where the text's byte is not folded
        }
    }
    // The wide filter lets both candidates of a context-bound first byte through.
    if (firstNeedsContext_ && IsSmallSecond(static_cast<unsigned char>(needle_[0]))) masks_[0] = 0x20;
}

bool FoldedFinder::MatchesAt(const char* p, const char* begin) const {
    std::size_t i = 0;
    if (firstNeedsContext_) {
        if (FoldByte(p[0], p > begin ? p[-1] : '\0') != needle_[0]) return false;
        i = 1;
    }
    for (; i < needle_.size(); ++i)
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
            if (MatchesAt(candidate, begin)) return candidate;
            bits &= bits - 1;
        }
        p += 16;
    }
#endif
    const char firstByte = needle_[0];
    const char firstByteMask = masks_[0];
    for (; p <= lastStart; ++p)
        if (static_cast<char>(*p | firstByteMask) == firstByte && MatchesAt(p, begin)) return p;
    return nullptr;
}

}  // namespace datolino
