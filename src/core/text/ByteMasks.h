#pragma once
#include <cstdint>

#include "core/machine/Avx2.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if DATOLINO_HAS_AVX2_WAY
#include <immintrin.h>
#endif

namespace datolino {

// Bit i set where byte P[i] of the 16 at P is C.
inline std::uint32_t ByteMask16(const char* p, char c) {
#if defined(__SSE2__)
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c))));
#else
    std::uint32_t bits = 0;
    for (int i = 0; i < 16; ++i) bits |= static_cast<std::uint32_t>(p[i] == c) << i;
    return bits;
#endif
}

#if DATOLINO_HAS_AVX2_WAY
// The same for the 64 bytes at P, on the AVX2 way.
DATOLINO_AVX2 inline std::uint64_t ByteMask64(const char* p, char c) {
    const __m256i wanted = _mm256_set1_epi8(c);
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, wanted))) |
           std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, wanted)))} << 32;
}
#endif

}  // namespace datolino
