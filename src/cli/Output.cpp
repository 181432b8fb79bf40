#include "cli/Output.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace datolino::cli {
namespace {

bool BreaksLine(char c) { return c == '\t' || c == '\r' || c == '\n'; }

// The eight decimal digits of N < 10^8 as byte values 0..9, the first digit in the lowest byte:
// both halves of four digits, then their two pairs, then the pairs' digits, each split with a
// multiply and shift that divides exactly in this range (x / 100 for x < 10^4, y / 10 for y < 100).
std::uint64_t EightDigits(std::uint32_t n) {
    std::uint64_t x = n / 10000 | std::uint64_t{n % 10000} << 32;
    const std::uint64_t hundreds = (x * 10486 >> 20) & 0x0000'007F'0000'007F;
    x = hundreds | (x - hundreds * 100) << 16;
    const std::uint64_t tens = (x * 103 >> 10) & 0x000F'000F'000F'000F;
    return tens | (x - tens * 10) << 8;
}

// Writes N in decimal at P, which has room for 10 bytes, and returns the end.
char* PutNumber(char* p, std::uint32_t n) {
    if (n >= 100'000'000) {
        const std::uint32_t top = n / 100'000'000;  // [1, 42]
        if (top >= 10) *p++ = static_cast<char>('0' + top / 10);
        *p++ = static_cast<char>('0' + top % 10);
        const std::uint64_t digits = EightDigits(n % 100'000'000) + 0x3030'3030'3030'3030;
        std::memcpy(p, &digits, 8);
        return p + 8;
    }
    const std::uint64_t digits = EightDigits(n);
    // Leading zeros are the lowest bytes that are 0; a zero itself keeps its last digit.
    const int zeros = digits == 0 ? 7 : std::countr_zero(digits) / 8;
    const std::uint64_t text = (digits + 0x3030'3030'3030'3030) >> (8 * zeros);
    std::memcpy(p, &text, 8);
    return p + 8 - zeros;
}

constexpr std::size_t kNumberBytes = 10;  // 4294967295

}  // namespace

RowWriter::RowWriter(std::ostream& out) : out_(out), buffer_(new char[kSize]) {}

void RowWriter::Flush() {
    if (used_ != 0) out_.write(buffer_.get(), static_cast<std::streamsize>(used_));
    used_ = 0;
}

void RowWriter::Separate() {
    Reserve(1);
    if (lineOpen_) buffer_[used_++] = '\t';
    lineOpen_ = true;
}

void RowWriter::Field(std::string_view value) {
    Separate();
    while (!value.empty()) {
        Reserve(1);
        const std::size_t n = std::min(value.size(), kSize - used_);
        char* const to = buffer_.get() + used_;
        std::memcpy(to, value.data(), n);
        std::replace_if(to, to + n, BreaksLine, ' ');
        used_ += n;
        value.remove_prefix(n);
    }
}

void RowWriter::Field(std::uint32_t number) {
    Separate();
    Reserve(kNumberBytes);
    used_ = static_cast<std::size_t>(PutNumber(buffer_.get() + used_, number) - buffer_.get());
}

void RowWriter::Field(std::span<const std::uint32_t> numbers) {
    Separate();
    char* const base = buffer_.get();
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        Reserve(kNumberBytes + 1);
        char* p = base + used_;
        if (i != 0) *p++ = ',';
        used_ = static_cast<std::size_t>(PutNumber(p, numbers[i]) - base);
    }
}

void RowWriter::EndRow() {
    Reserve(1);
    buffer_[used_++] = '\n';
    lineOpen_ = false;
}

void WriteRow(std::ostream& out, std::initializer_list<std::string_view> fields) {
    RowWriter row(out);
    for (const std::string_view f : fields) row.Field(f);
    row.EndRow();
}

std::string Clean(std::string_view value) {
    std::string out(value);
    std::replace_if(out.begin(), out.end(), BreaksLine, ' ');
    return out;
}

}  // namespace datolino::cli
