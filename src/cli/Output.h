#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace datolino::cli {

// Output lines gathered in one buffer: fields joined by TAB, each line ended by "\n"; a TAB, CR
// or LF inside a value becomes one blank so that every record stays one line. Commands that
// print a line per record write through one writer, so that no field becomes a string of its
// own. A writer to a stream hands its buffer over in blocks of 64 KiB, and what is left with
// Flush or when the writer ends; a writer without a stream keeps all it was given (Text).
class RowWriter {
public:
    explicit RowWriter(std::ostream& out);
    RowWriter();
    RowWriter(const RowWriter&) = delete;
    RowWriter& operator=(const RowWriter&) = delete;
    ~RowWriter() { Flush(); }

    void Field(std::string_view value);
    void Field(std::uint32_t number);
    // Numbers joined by "," ("3,7"), "" for none.
    void Field(std::span<const std::uint32_t> numbers);
    void EndRow();
    // Whole lines another writer made, as they are.
    void Lines(const RowWriter& other);
    void Flush();

    // Without a stream: what was written since Clear.
    std::string_view Text() const { return {buffer_.get(), used_}; }
    void Clear() { used_ = 0; }

private:
    // Room for N more bytes (N at most kBlock).
    void Reserve(std::size_t n) {
        if (capacity_ - used_ < n) MakeRoom(n);
    }
    void MakeRoom(std::size_t n);
    void Separate();

    static constexpr std::size_t kBlock = std::size_t{64} << 10;
    std::ostream* out_ = nullptr;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
    bool lineOpen_ = false;  // a field of the current line is written: the next one needs a TAB
};

// Writes lines 0 to Count - 1 to Out in order, Line(i, writer) writing line i whole. They are
// made in turns of Turn lines on both cores: this one writes its turns straight out, the other
// makes every second turn in memory, handed over when its place comes. Line must be safe to
// call from two threads at once; what it throws is thrown here once both have stopped.
void WriteLinesOnBothCores(std::ostream& out, std::size_t count, std::size_t turn,
                           const std::function<void(std::size_t, RowWriter&)>& line);

// One output line through a writer of its own.
void WriteRow(std::ostream& out, std::initializer_list<std::string_view> fields);

// Value with every TAB, CR and LF turned into a blank.
std::string Clean(std::string_view value);

}  // namespace datolino::cli
