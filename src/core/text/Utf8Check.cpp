#include "core/text/Utf8Check.h"

#include <cstring>
#include <string_view>

#include "core/machine/Avx2.h"
#include "core/text/Encoding.h"

#if DATOLINO_HAS_AVX2_WAY
#include <immintrin.h>
#endif

namespace datolino {
namespace {

constexpr std::size_t kBlock = 64;

#if DATOLINO_HAS_AVX2_WAY
// The lookup-table method: the faults a pair of neighbouring bytes can show are told by three
// tables, one for each of the high and the low half of the first byte and one for the high half
// of the second; a fault is a bit that all three set. What pairs cannot see, a third or fourth
// byte that must be a continuation, is checked against the bytes two and three places back.
constexpr unsigned char kTooShort = 1 << 0;     // a lead or ASCII byte where a continuation is due
constexpr unsigned char kTooLong = 1 << 1;      // a continuation after an ASCII byte
constexpr unsigned char kOverlong3 = 1 << 2;    // E0 followed by 80..9F
constexpr unsigned char kTooLarge = 1 << 3;     // above U+10FFFF
constexpr unsigned char kSurrogate = 1 << 4;    // ED followed by A0..BF
constexpr unsigned char kOverlong2 = 1 << 5;    // C0 or C1
constexpr unsigned char kTooLarge1000 = 1 << 6; // F5..FF followed by 80..8F
constexpr unsigned char kOverlong4 = 1 << 6;    // F0 followed by 80..8F
constexpr unsigned char kTwoConts = 1 << 7;     // a continuation after a continuation
constexpr unsigned char kCarry = kTooShort | kTooLong | kTwoConts;

DATOLINO_AVX2 inline __m256i Table(unsigned char t0, unsigned char t1, unsigned char t2, unsigned char t3,
                                   unsigned char t4, unsigned char t5, unsigned char t6, unsigned char t7,
                                   unsigned char t8, unsigned char t9, unsigned char t10, unsigned char t11,
                                   unsigned char t12, unsigned char t13, unsigned char t14, unsigned char t15) {
    return _mm256_setr_epi8(static_cast<char>(t0), static_cast<char>(t1), static_cast<char>(t2), static_cast<char>(t3),
                            static_cast<char>(t4), static_cast<char>(t5), static_cast<char>(t6), static_cast<char>(t7),
                            static_cast<char>(t8), static_cast<char>(t9), static_cast<char>(t10), static_cast<char>(t11),
                            static_cast<char>(t12), static_cast<char>(t13), static_cast<char>(t14), static_cast<char>(t15),
                            static_cast<char>(t0), static_cast<char>(t1), static_cast<char>(t2), static_cast<char>(t3),
                            static_cast<char>(t4), static_cast<char>(t5), static_cast<char>(t6), static_cast<char>(t7),
                            static_cast<char>(t8), static_cast<char>(t9), static_cast<char>(t10), static_cast<char>(t11),
                            static_cast<char>(t12), static_cast<char>(t13), static_cast<char>(t14), static_cast<char>(t15));
}

DATOLINO_AVX2 inline __m256i HighHalves(__m256i v) {
    return _mm256_and_si256(_mm256_srli_epi16(v, 4), _mm256_set1_epi8(0x0F));
}

// The 32 bytes that end N places before the end of Input, Previous holding the 32 before it.
template <int N>
DATOLINO_AVX2 inline __m256i Back(__m256i input, __m256i previous) {
    return _mm256_alignr_epi8(input, _mm256_permute2x128_si256(previous, input, 0x21), 16 - N);
}

DATOLINO_AVX2 inline __m256i PairFaults(__m256i input, __m256i back1) {
    const __m256i byte1High = _mm256_shuffle_epi8(
        Table(kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTwoConts, kTwoConts,
              kTwoConts, kTwoConts, kTooShort | kOverlong2, kTooShort, kTooShort | kOverlong3 | kSurrogate,
              kTooShort | kTooLarge | kTooLarge1000 | kOverlong4),
        HighHalves(back1));
    constexpr unsigned char kLarge = kCarry | kTooLarge | kTooLarge1000;
    const __m256i byte1Low = _mm256_shuffle_epi8(
        Table(kCarry | kOverlong3 | kOverlong2 | kOverlong4, kCarry | kOverlong2, kCarry, kCarry, kCarry | kTooLarge,
              kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge | kSurrogate, kLarge, kLarge),
        _mm256_and_si256(back1, _mm256_set1_epi8(0x0F)));
    constexpr unsigned char kCont8 = kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge1000 | kOverlong4;
    constexpr unsigned char kCont9 = kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge;
    constexpr unsigned char kContAB = kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge;
    const __m256i byte2High = _mm256_shuffle_epi8(
        Table(kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kCont8, kCont9,
              kContAB, kContAB, kTooShort, kTooShort, kTooShort, kTooShort),
        HighHalves(input));
    return _mm256_and_si256(_mm256_and_si256(byte1High, byte1Low), byte2High);
}

// The faults of the 32 bytes of Input, the 32 before them in Previous.
DATOLINO_AVX2 inline __m256i Faults(__m256i input, __m256i previous) {
    const __m256i pairs = PairFaults(input, Back<1>(input, previous));
    // A byte 2 places after E0..EF or 3 after F0..FF must be a continuation, which the pair
    // tables mark as two continuations in a row: the two must agree.
    const __m256i third = _mm256_subs_epu8(Back<2>(input, previous), _mm256_set1_epi8(static_cast<char>(0xE0 - 0x80)));
    const __m256i fourth = _mm256_subs_epu8(Back<3>(input, previous), _mm256_set1_epi8(static_cast<char>(0xF0 - 0x80)));
    const __m256i mustContinue = _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(static_cast<char>(0x80)));
    return _mm256_xor_si256(mustContinue, pairs);
}

// Non-zero where the last bytes of Input begin a character that the next block must finish.
DATOLINO_AVX2 inline __m256i Unfinished(__m256i input) {
    const __m256i last = _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                          -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, static_cast<char>(0xF0 - 1),
                                          static_cast<char>(0xE0 - 1), static_cast<char>(0xC0 - 1));
    return _mm256_subs_epu8(input, last);
}

struct State {
    unsigned char* previous;
    unsigned char* errors;
    unsigned char* unfinished;
};

// Checks the whole blocks of [P, End) on from the state; returns where it stopped.
DATOLINO_AVX2 const char* CheckBlocks(const char* p, const char* end, const State& s) {
    __m256i previous = _mm256_load_si256(reinterpret_cast<const __m256i*>(s.previous));
    __m256i errors = _mm256_load_si256(reinterpret_cast<const __m256i*>(s.errors));
    __m256i unfinished = _mm256_load_si256(reinterpret_cast<const __m256i*>(s.unfinished));
    for (; static_cast<std::size_t>(end - p) >= kBlock; p += kBlock) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        if (_mm256_movemask_epi8(_mm256_or_si256(a, b)) == 0) {
            // All ASCII: only a character cut short at the end of the block before is a fault.
            errors = _mm256_or_si256(errors, unfinished);
            unfinished = _mm256_setzero_si256();
        } else {
            errors = _mm256_or_si256(errors, Faults(a, previous));
            errors = _mm256_or_si256(errors, Faults(b, a));
            unfinished = Unfinished(b);
        }
        previous = b;
    }
    _mm256_store_si256(reinterpret_cast<__m256i*>(s.previous), previous);
    _mm256_store_si256(reinterpret_cast<__m256i*>(s.errors), errors);
    _mm256_store_si256(reinterpret_cast<__m256i*>(s.unfinished), unfinished);
    return p;
}

// Whether the state holds a fault; with Unfinished also a character cut short at the end.
DATOLINO_AVX2 bool AnyFault(const unsigned char* errorBytes, const unsigned char* unfinished) {
    __m256i errors = _mm256_load_si256(reinterpret_cast<const __m256i*>(errorBytes));
    if (unfinished != nullptr)
        errors = _mm256_or_si256(errors, _mm256_load_si256(reinterpret_cast<const __m256i*>(unfinished)));
    return _mm256_testz_si256(errors, errors) == 0;
}
#endif

}  // namespace

bool Utf8Check::Fast() { return HasAvx2(); }

Utf8Check::Utf8Check(const char* begin, bool fast) : checked_(begin), fast_(fast && Fast()) {}

void Utf8Check::Advance(const char* end) {
    if (fault_ || end <= checked_) return;
#if DATOLINO_HAS_AVX2_WAY
    if (fast_) {
        checked_ = CheckBlocks(checked_, end, {previous_.data(), errors_.data(), unfinished_.data()});
        return;
    }
#endif
    // A byte at a time: a fault in the last three bytes may be a character that goes on in the
    // next piece, so it is looked at again from there.
    const std::size_t length = static_cast<std::size_t>(end - checked_);
    const auto bad = FindInvalidUtf8(std::string_view(checked_, length));
    if (!bad) {
        checked_ = end;
    } else if (*bad + 3 >= length) {
        checked_ += *bad;
    } else {
        checked_ += *bad;
        fault_ = true;
    }
}

bool Utf8Check::Finish(const char* end) {
    Advance(end);
    if (fault_) return false;
#if DATOLINO_HAS_AVX2_WAY
    if (fast_) {
        const State state{previous_.data(), errors_.data(), unfinished_.data()};
        const auto rest = static_cast<std::size_t>(end - checked_);
        if (rest > 0) {
            // The last part block padded with ASCII NULs: a character cut short before them is a fault.
            char block[kBlock] = {};
            std::memcpy(block, checked_, rest);
            CheckBlocks(block, block + kBlock, state);
            checked_ = end;
        }
        return !AnyFault(errors_.data(), unfinished_.data());
    }
#endif
    return !FindInvalidUtf8(std::string_view(checked_, static_cast<std::size_t>(end - checked_)));
}

namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

const char* Utf8Check::ResumeAt(const char* cut, const char* end) {
    const char* p = cut;
    while (p < end && p - cut < 3 && IsContinuation(*p)) ++p;
    return p;
}

bool Utf8Check::JoinsWith(const char* textBegin, const char* resumedAt) const {
    if (!Ok()) return false;
    // Back to the first byte of the character that the byte before Checked() belongs to; four
    // continuation bytes in a row are a fault that the piece check then finds.
    const char* from = checked_;
    if (from > textBegin) {
        --from;
        while (from > textBegin && checked_ - from < 4 && IsContinuation(*from)) --from;
    }
    return !FindInvalidUtf8(std::string_view(from, static_cast<std::size_t>(resumedAt - from)));
}

bool Utf8Check::Ok() const {
#if DATOLINO_HAS_AVX2_WAY
    if (fast_) return !AnyFault(errors_.data(), nullptr);
#endif
    return !fault_;
}

}  // namespace datolino
