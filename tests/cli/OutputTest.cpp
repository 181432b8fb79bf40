/*
 * Checks the tab-separated line writer: RowWriter joins fields with TABs, turns TAB, CR and LF
 * inside a field into blanks, prints numbers and comma-joined number spans as decimals, and ends
 * rows with a newline. Output is read only after the writer is destroyed or flushed.
 * WriteLinesOnBothCores builds numbered lines through a callback and must emit them once each in
 * index order and pass on an exception thrown by any line. WriteRow writes a single row at once.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/Output.h"

namespace datolino::cli {
namespace {

// Commas between the decimals, with nothing for an empty list: {1, 20} gives "1,20".
std::string Joined(const std::vector<std::uint32_t>& numbers) {
    std::string text;
    for (const std::uint32_t n : numbers) text += (text.empty() ? "" : ",") + std::to_string(n);
    return text;
}

TEST(RowWriter, WritesNumbersAsDecimalTextAtEveryLength) {
    std::vector<std::uint32_t> numbers = {0, 7, 10, 99, 100, 1000, 9999, 10000, 123456, 1000000, 9999999,
                                          10000000, 99999999, 100000000, 123456789, 999999999, 1000000000,
                                          4294967295u};
    // Adds 1, 13, 133 and so on up to 133333333; the next value, 1333333333, ends the loop and
    // still fits in 32 bits.
    for (std::uint32_t n = 1; n <= 429496729; n = n * 10 + 3) numbers.push_back(n);
    for (const std::uint32_t n : numbers) {
        std::ostringstream out;
        {
            RowWriter row(out);
            row.Field(n);
            row.EndRow();
        }
        EXPECT_EQ(out.str(), std::to_string(n) + "\n");
    }
    std::ostringstream list;
    RowWriter row(list);
    row.Field(std::span<const std::uint32_t>(numbers));
    // An empty span is an empty field, hence the TAB before the newline.
    row.Field(std::span<const std::uint32_t>());
    row.EndRow();
    // Here the writer still lives, so Flush must hand over the buffered text.
    row.Flush();
    EXPECT_EQ(list.str(), Joined(numbers) + "\t\n");
}

TEST(RowWriter, JoinsFieldsByTabAndBlanksTabsAndLineBreaksInside) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"a", "b", "c"}, "a\tb\tc\n"},
        {{"", "", ""}, "\t\t\n"},
        {{"Tab\there", "CR\rLF\nCRLF\r\n"}, "Tab here\tCR LF CRLF  \n"},
        {{"ä ß €"}, "ä ß €\n"},
        {{}, "\n"},
    };
    for (const auto& [fields, line] : cases) {
        std::ostringstream out;
        {
            RowWriter row(out);
            for (const std::string& f : fields) row.Field(f);
            row.EndRow();
        }
        EXPECT_EQ(out.str(), line);
    }
}

// Lines and fields far longer than the writer's buffer arrive whole and in order.
TEST(RowWriter, LongFieldsAndManyLinesPassThroughTheBufferWhole) {
    const std::string longText(200000, 'x');
    std::vector<std::uint32_t> many(50000);
    // The largest value, 49999 × 7919 = 395942081, fits in 32 bits; the values have different
    // numbers of digits.
    for (std::uint32_t i = 0; i < many.size(); ++i) many[i] = i * 7919u;
    std::ostringstream out;
    std::string expected;
    {
        RowWriter row(out);
        for (int line = 0; line < 3; ++line) {
            row.Field(std::uint32_t(line));
            row.Field(longText + "\t" + longText);
            row.Field(std::span<const std::uint32_t>(many));
            row.EndRow();
            expected += std::to_string(line) + "\t" + longText + " " + longText + "\t" + Joined(many) + "\n";
        }
    }
    EXPECT_EQ(out.str(), expected);
}

// The lines come out in order whichever core made them, for counts around and far beyond a turn.
TEST(WriteLinesOnBothCores, WritesEveryLineOnceInOrder) {
    const std::string wide(70000, 'w');  // longer than a writer's block
    for (const auto& [count, turn] : std::vector<std::pair<std::size_t, std::size_t>>{
             {0, 1}, {1, 1}, {2, 1}, {3, 2}, {5, 8}, {9, 3}, {1000, 7}, {365, 1}, {64, 64}, {65, 64}}) {
        std::ostringstream out;
        WriteLinesOnBothCores(out, count, turn, [&](std::size_t i, RowWriter& line) {
            line.Field(std::uint32_t(i));
            // Every 50th line, starting at 7, holds a field longer than a writer's block.
            line.Field(i % 50 == 7 ? std::string_view(wide) : std::string_view("x\ty"));
            line.EndRow();
        });
        std::string expected;
        for (std::size_t i = 0; i < count; ++i) expected += std::to_string(i) + "\t" + (i % 50 == 7 ? wide : "x y") + "\n";
        EXPECT_EQ(out.str(), expected) << count << " " << turn;
    }
}

TEST(WriteLinesOnBothCores, ThrowsWhatALineThrowsOnEitherCore) {
    // Fails on the first line, on an early one and near the end.
    for (const std::size_t failing : {0, 1, 5, 98}) {
        std::ostringstream out;
        EXPECT_THROW(WriteLinesOnBothCores(out, 100, 2,
                                           [&](std::size_t i, RowWriter& line) {
                                               if (i == failing) throw std::runtime_error("kaputt");
                                               line.Field(std::uint32_t(i));
                                               line.EndRow();
                                           }),
                     std::runtime_error)
            << failing;
    }
}

TEST(WriteRow, WritesOneLineAtOnce) {
    std::ostringstream out;
    WriteRow(out, {"records", "3"});
    // A TAB inside the only field becomes a blank here too.
    WriteRow(out, {"a\tb"});
    EXPECT_EQ(out.str(), "records\t3\na b\n");
}

}  // namespace
}  // namespace datolino::cli
