#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace datolino::cli {

// Output lines gathered in one buffer and handed to the stream in large blocks: fields joined by
// TAB, each line ended by "\n"; a TAB, CR or LF inside a value becomes one blank so that every
// record stays one line. Commands that print a line per record write through one writer, so
// that no field becomes a string of its own. What is still buffered goes out with Flush or when
// the writer ends.
class RowWriter {
public:
    explicit RowWriter(std::ostream& out);
    RowWriter(const RowWriter&) = delete;
    RowWriter& operator=(const RowWriter&) = delete;
    ~RowWriter() { Flush(); }

    void Field(std::string_view value);
    void Field(std::uint32_t number);
    // Numbers joined by "," ("3,7"), "" for none.
    void Field(std::span<const std::uint32_t> numbers);
    void EndRow();
    void Flush();

private:
    // Room for N more bytes at Put (N at most kSize).
    void Reserve(std::size_t n) {
        if (kSize - used_ < n) Flush();
    }
    void Separate();

    static constexpr std::size_t kSize = std::size_t{64} << 10;
    std::ostream& out_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    bool lineOpen_ = false;  // a field of the current line is written: the next one needs a TAB
};

// One output line through a writer of its own.
void WriteRow(std::ostream& out, std::initializer_list<std::string_view> fields);

// Value with every TAB, CR and LF turned into a blank.
std::string Clean(std::string_view value);

}  // namespace datolino::cli
