#include "core/records/RecordFields.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/text/Avx2.h"
#if DATOLINO_HAS_AVX2_WAY
#include <immintrin.h>
#endif
#include "core/text/Fields.h"
#include "core/text/StrictInt.h"

namespace datolino {
namespace {

// A bit for each byte of the 16 at P that is the separator, bit i for byte i.
inline std::uint32_t SeparatorBits(const char* p) {
#if defined(__SSE2__)
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(kRecordSep))));
#else
    std::uint32_t bits = 0;
    for (int i = 0; i < 16; ++i) bits |= static_cast<std::uint32_t>(p[i] == kRecordSep) << i;
    return bits;
#endif
}

#if DATOLINO_HAS_AVX2_WAY
// The same for the 64 bytes at P.
DATOLINO_AVX2 inline std::uint64_t SeparatorBits64(const char* p) {
    const __m256i sep = _mm256_set1_epi8(kRecordSep);
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, sep))) |
           std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, sep)))} << 32;
}

// Stores the offsets of the separators in Bits (bytes from Base on) at Out, eight places at a
// time whether there are that many or not: a loop as long as the block's separators would miss
// its end at nearly every block, their number changing from block to block. Returns how many.
DATOLINO_AVX2 inline int StoreSeparators(std::uint64_t bits, std::uint32_t base, std::uint32_t* out) {
    const int found = static_cast<int>(_mm_popcnt_u64(bits));
    for (int k = 0; k < found; k += 8)
        for (int j = 0; j < 8; ++j) {
            out[k + j] = base + static_cast<std::uint32_t>(_tzcnt_u64(bits));
            bits = _blsr_u64(bits);
        }
    return found;
}

// ScanTo's steps of 64 bytes: from I on, up to Need separators or the line's end. The last bytes
// of a line of 64 bytes or more are taken from the 64 that end the line, those already looked at
// shifted out; a shorter line goes through a copy filled up with zeros.
DATOLINO_AVX2 std::size_t ScanAvx2(std::string_view line, std::size_t i, int need, int& count, std::uint32_t* sep) {
    const char* const p = line.data();
    const std::size_t n = line.size();
    for (; i + 64 <= n; i += 64) {
        count += StoreSeparators(SeparatorBits64(p + i), static_cast<std::uint32_t>(i), sep + count);
        if (count >= need) return i + 64;
    }
    if (i == n) return n;
    std::uint64_t bits;
    if (n >= 64) {
        bits = SeparatorBits64(p + n - 64) >> (64 - (n - i));
    } else {
        char tail[64] = {};
        std::memcpy(tail, p + i, n - i);
        bits = SeparatorBits64(tail);
    }
    count += StoreSeparators(bits, static_cast<std::uint32_t>(i), sep + count);
    return n;
}
#endif

}  // namespace

void RecordFields::ScanTo(RecordField needField) {
    const int need = FieldNumber(needField);
    int count = count_;
    if (count >= need) return;
    std::uint32_t* const sep = sep_.data();
#if DATOLINO_HAS_AVX2_WAY
    static const bool avx2 = HasAvx2();
    if (avx2) {
        pos_ = ScanAvx2(line_, pos_, need, count, sep);
        count_ = count;
        return;
    }
#endif
    const char* const p = line_.data();
    const std::size_t n = line_.size();
    std::size_t i = pos_;
    // All hits of a block are stored before the count is looked at, hence the spare slots.
    while (i + 16 <= n) {
        for (std::uint32_t bits = SeparatorBits(p + i); bits != 0; bits &= bits - 1)
            sep[count++] = static_cast<std::uint32_t>(i) + static_cast<std::uint32_t>(std::countr_zero(bits));
        i += 16;
        if (count >= need) {
            pos_ = i;
            count_ = count;
            return;
        }
    }
    for (; i < n; ++i)
        if (p[i] == kRecordSep) {
            sep[count++] = static_cast<std::uint32_t>(i);
            if (count >= need) {
                ++i;
                break;
            }
        }
    pos_ = i;
    count_ = count;
}

std::string_view RecordFieldOf(std::string_view line, RecordField f) { return GetField(kRecordSep, line, FieldNumber(f)); }

bool IsTaskKind(std::string_view art) { return StrToIntDef(art, 0) == 1; }

}  // namespace datolino
