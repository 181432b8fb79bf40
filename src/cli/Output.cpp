#include "cli/Output.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>

#include "core/machine/BothCores.h"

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

// "0" to "999": the three digits in the low bytes, the first of them in the lowest, and how many
// of them the number has without leading zeros in the high byte.
constexpr auto kThreeDigits = [] {
    std::array<std::uint32_t, 1000> table{};
    for (std::uint32_t i = 0; i < 1000; ++i) {
        const std::uint32_t length = i >= 100 ? 3 : i >= 10 ? 2 : 1;
        table[i] = ('0' + i / 100) | ('0' + i / 10 % 10) << 8 | ('0' + i % 10) << 16 | length << 24;
    }
    return table;
}();

// Writes the digits of N < 1000 at P (room for 4 bytes) without leading zeros; returns the end.
char* PutShort(char* p, std::uint32_t n) {
    const std::uint32_t entry = kThreeDigits[n];
    const std::uint32_t length = entry >> 24;
    const std::uint32_t text = (entry & 0xFF'FFFF) >> (8 * (3 - length));
    std::memcpy(p, &text, 4);
    return p + length;
}

// Writes N in decimal at P, which has room for 10 bytes, and returns the end. Record numbers
// mostly have four to six digits: two table entries of three digits each.
char* PutNumber(char* p, std::uint32_t n) {
    if (n < 1'000'000) {
        if (n < 1000) return PutShort(p, n);
        const std::uint32_t high = n / 1000;
        p = PutShort(p, high);
        const std::uint32_t low = kThreeDigits[n - high * 1000];
        std::memcpy(p, &low, 4);
        return p + 3;
    }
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

RowWriter::RowWriter(std::ostream& out) : out_(&out), buffer_(new char[kBlock]), capacity_(kBlock) {}

RowWriter::RowWriter() : buffer_(new char[kBlock]), capacity_(kBlock) {}

void RowWriter::Flush() {
    if (out_ == nullptr) return;
    if (used_ != 0) out_->write(buffer_.get(), static_cast<std::streamsize>(used_));
    used_ = 0;
}

void RowWriter::MakeRoom(std::size_t n) {
    if (out_ != nullptr) {
        Flush();
        return;
    }
    const std::size_t capacity = std::max(capacity_ * 2, used_ + n);
    std::unique_ptr<char[]> grown(new char[capacity]);
    std::memcpy(grown.get(), buffer_.get(), used_);
    buffer_ = std::move(grown);
    capacity_ = capacity;
}

void RowWriter::Separate() {
    Reserve(1);
    if (lineOpen_) buffer_[used_++] = '\t';
    lineOpen_ = true;
}

void RowWriter::Field(std::string_view value) {
    Separate();
    while (!value.empty()) {
        Reserve(std::min(value.size(), kBlock));
        const std::size_t n = std::min(value.size(), capacity_ - used_);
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
    // Room for a batch at a time, and a comma after every number, the last one taken back.
    constexpr std::size_t kBatch = 256;
    for (std::size_t i = 0; i < numbers.size(); i += kBatch) {
        const std::size_t n = std::min(kBatch, numbers.size() - i);
        Reserve(n * (kNumberBytes + 1));
        char* const base = buffer_.get();
        char* p = base + used_;
        for (const std::uint32_t number : numbers.subspan(i, n)) {
            p = PutNumber(p, number);
            *p++ = ',';
        }
        used_ = static_cast<std::size_t>(p - base);
    }
    if (!numbers.empty()) --used_;
}

void RowWriter::EndRow() {
    Reserve(1);
    buffer_[used_++] = '\n';
    lineOpen_ = false;
}

void RowWriter::Lines(const RowWriter& other) {
    std::string_view text = other.Text();
    if (out_ != nullptr && text.size() > capacity_ - used_) {
        // Too long for the room left: straight to the stream, behind what is buffered.
        Flush();
        out_->write(text.data(), static_cast<std::streamsize>(text.size()));
        return;
    }
    while (!text.empty()) {
        Reserve(std::min(text.size(), kBlock));
        const std::size_t n = std::min(text.size(), capacity_ - used_);
        std::memcpy(buffer_.get() + used_, text.data(), n);
        used_ += n;
        text.remove_prefix(n);
    }
}

namespace {

// The turns the second core makes, handed to the first through two slots: while the first
// writes one, the second fills the other.
class Handover {
public:
    enum State : int { kFree, kFilled, kStopped };

    RowWriter& Text(std::size_t k) { return text_[k % 2]; }
    // Waits until slot K is in another state than Not; whether it is in state Want then.
    bool WaitFor(std::size_t k, State want, State notState) {
        std::atomic<int>& s = state_[k % 2];
        for (int now = s.load(std::memory_order_acquire);; now = s.load(std::memory_order_acquire)) {
            if (now != notState) return now == want;
            s.wait(now, std::memory_order_acquire);
        }
    }
    // Slot K from From to To; false when both are stopped.
    bool Pass(std::size_t k, State from, State to) {
        int expected = from;
        const bool passed = state_[k % 2].compare_exchange_strong(expected, to, std::memory_order_acq_rel);
        state_[k % 2].notify_one();
        return passed;
    }
    // Stops both sides: the other has failed.
    void Stop() {
        for (std::atomic<int>& s : state_) {
            s.store(kStopped, std::memory_order_release);
            s.notify_all();
        }
    }

private:
    RowWriter text_[2];
    std::atomic<int> state_[2] = {kFree, kFree};
};

}  // namespace

void WriteLinesOnBothCores(std::ostream& out, std::size_t count, std::size_t turn,
                           const std::function<void(std::size_t, RowWriter&)>& line) {
    RowWriter here(out);
    const auto turnLines = [&](std::size_t t, RowWriter& to) {
        for (std::size_t i = t * turn; i < std::min(count, (t + 1) * turn); ++i) line(i, to);
    };
    const std::size_t turns = (count + turn - 1) / turn;
    if (turns < 2) {
        turnLines(0, here);
        here.Flush();
        return;
    }
    Handover handover;
    const auto secondCore = [&] {
        try {
            for (std::size_t t = 1, k = 0; t < turns; t += 2, ++k) {
                if (!handover.WaitFor(k, Handover::kFree, Handover::kFilled)) return;
                RowWriter& text = handover.Text(k);
                text.Clear();
                turnLines(t, text);
                if (!handover.Pass(k, Handover::kFree, Handover::kFilled)) return;
            }
        } catch (...) {
            handover.Stop();
            throw;
        }
    };
    const auto firstCore = [&] {
        try {
            for (std::size_t t = 0; t < turns; ++t) {
                if (t % 2 == 0) {
                    turnLines(t, here);
                    continue;
                }
                const std::size_t k = t / 2;
                if (!handover.WaitFor(k, Handover::kFilled, Handover::kFree)) return;
                here.Lines(handover.Text(k));
                if (!handover.Pass(k, Handover::kFilled, Handover::kFree)) return;
            }
        } catch (...) {
            handover.Stop();
            throw;
        }
    };
    // The second core waits for the first to take its turns: alone, this thread takes them all.
    OnBothCoresOrAlone(firstCore, secondCore, [&] {
        for (std::size_t t = 0; t < turns; ++t) turnLines(t, here);
    });
    here.Flush();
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
