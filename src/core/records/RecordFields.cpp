#include "core/records/RecordFields.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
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

}  // namespace

void RecordFields::ScanTo(RecordField needField) {
    const int need = FieldNumber(needField);
    int count = count_;
    if (count >= need) return;
    const char* const p = line_.data();
    const std::size_t n = line_.size();
    std::size_t i = pos_;
    std::uint32_t* const sep = sep_.data();
    // All hits of a block are stored before the count is looked at, hence the spare slots.
    while (i + kBlock <= n) {
        for (std::uint32_t bits = SeparatorBits(p + i); bits != 0; bits &= bits - 1)
            sep[count++] = static_cast<std::uint32_t>(i) + static_cast<std::uint32_t>(std::countr_zero(bits));
        i += kBlock;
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
