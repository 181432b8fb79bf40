#include "core/text/LineBreaks.h"

#include "core/text/ByteMasks.h"

namespace datolino {
namespace {

bool IsBreak(const char* text, std::size_t size, std::size_t p) {
    return text[p] == '\n' || (text[p] == '\r' && (p + 1 == size || text[p + 1] != '\n'));
}

#if defined(__SSE2__)
// 0xFF in each of the 16 lanes whose byte at P ends a break; reads P[0..16].
inline __m128i BreakLanes(const char* p) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
    const __m128i lf = _mm_cmpeq_epi8(here, _mm_set1_epi8('\n'));
    const __m128i cr = _mm_cmpeq_epi8(here, _mm_set1_epi8('\r'));
    return _mm_or_si128(lf, _mm_andnot_si128(_mm_cmpeq_epi8(next, _mm_set1_epi8('\n')), cr));
}

// Whether the 16 places from I can go in one step: all before To, and the byte after them there.
inline bool WholeStep(std::size_t i, std::size_t size, std::size_t to) { return i + 16 <= to && i + 17 <= size; }
#endif

#if DATOLINO_HAS_AVX2_WAY
// Bit i set where byte P[i] of the 64 at P ends a break; reads P[64] too.
DATOLINO_AVX2 inline std::uint64_t BreakBits64(const char* p) {
    const std::uint64_t lfBits = ByteMask64(p, '\n');
    const std::uint64_t crBits = ByteMask64(p, '\r');
    const std::uint64_t lfNext = lfBits >> 1 | std::uint64_t{p[64] == '\n'} << 63;
    return lfBits | (crBits & ~lfNext);
}

// Whether the 64 places from I can go in one step: all before To, and the byte after them there.
inline bool WholeBlock(std::size_t i, std::size_t size, std::size_t to) { return i + 64 <= to && i + 65 <= size; }

DATOLINO_AVX2 std::size_t CountAvx2(const char* text, std::size_t size, std::size_t& from, std::size_t to) {
    std::size_t count = 0;
    std::size_t i = from;
    for (; WholeBlock(i, size, to); i += 64) count += static_cast<std::size_t>(_mm_popcnt_u64(BreakBits64(text + i)));
    from = i;
    return count;
}

// Hands each line start after a break in the whole blocks from From on to Put; From ends where
// the blocks did.
template <typename Put>
DATOLINO_AVX2 void StartsAvx2(const char* text, std::size_t size, std::size_t& from, std::size_t to, Put& put) {
    std::size_t i = from;
    for (; WholeBlock(i, size, to); i += 64) {
        // Lines are long: most blocks hold one break or none.
        for (std::uint64_t bits = BreakBits64(text + i); bits != 0; bits = _blsr_u64(bits))
            put(static_cast<std::uint32_t>(i + _tzcnt_u64(bits) + 1));
    }
    from = i;
}
#endif

// The line starts after the breaks in [From, To), each handed to Put.
template <typename Put>
void ForEachLineStart(const char* text, std::size_t size, std::size_t from, std::size_t to, Put& put) {
    std::size_t i = from;
#if DATOLINO_HAS_AVX2_WAY
    if (HasAvx2()) StartsAvx2(text, size, i, to, put);
#endif
#if defined(__SSE2__)
    for (; WholeStep(i, size, to); i += 16) {
        for (unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(BreakLanes(text + i))); bits != 0; bits &= bits - 1)
            put(static_cast<std::uint32_t>(i + static_cast<std::size_t>(__builtin_ctz(bits)) + 1));
    }
#endif
    for (; i < to; ++i)
        if (IsBreak(text, size, i)) put(static_cast<std::uint32_t>(i + 1));
}

}  // namespace

std::size_t CountLineBreaks(const char* text, std::size_t size, std::size_t from, std::size_t to) {
    std::size_t count = 0;
    std::size_t i = from;
#if DATOLINO_HAS_AVX2_WAY
    if (HasAvx2()) count += CountAvx2(text, size, i, to);
#endif
#if defined(__SSE2__)
    // Each lane counts its breaks in a byte (0xFF is -1, so subtracting adds one); the lanes are
    // summed before any can overflow. No popcount: the builds target plain x86-64.
    while (WholeStep(i, size, to)) {
        __m128i lanes = _mm_setzero_si128();
        for (int round = 0; round < 255 && WholeStep(i, size, to); ++round, i += 16)
            lanes = _mm_sub_epi8(lanes, BreakLanes(text + i));
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                 static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
    }
#endif
    for (; i < to; ++i) count += IsBreak(text, size, i);
    return count;
}

std::size_t WriteLineStarts(const char* text, std::size_t size, std::size_t from, std::size_t to,
                            std::uint32_t* out, std::size_t limit) {
    std::size_t count = 0;
    auto put = [&](std::uint32_t start) {
        if (count < limit) out[count] = start;
        ++count;
    };
    ForEachLineStart(text, size, from, to, put);
    return count;
}

void AppendLineStarts(const char* text, std::size_t size, std::size_t from, std::size_t to,
                      std::vector<std::uint32_t>& out) {
    auto put = [&](std::uint32_t start) { out.push_back(start); };
    ForEachLineStart(text, size, from, to, put);
}

}  // namespace datolino
