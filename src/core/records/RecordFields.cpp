#include "core/records/RecordFields.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/text/ByteMasks.h"
#include "core/text/Fields.h"
#include "core/text/StrictInt.h"

namespace datolino {
namespace {

#if DATOLINO_HAS_AVX2_WAY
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
        count += StoreSeparators(ByteMask64(p + i, kRecordSep), static_cast<std::uint32_t>(i), sep + count);
        if (count >= need) return i + 64;
    }
    if (i == n) return n;
    std::uint64_t bits;
    if (n >= 64) {
        bits = ByteMask64(p + n - 64, kRecordSep) >> (64 - (n - i));
    } else {
        char tail[64] = {};
        std::memcpy(tail, p + i, n - i);
        bits = ByteMask64(tail, kRecordSep);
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
        for (std::uint32_t bits = ByteMask16(p + i, kRecordSep); bits != 0; bits &= bits - 1)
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
