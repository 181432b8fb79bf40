#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/records/RecordFields.h"
#include "core/text/Fields.h"
#include "support/TestFiles.h"

namespace datolino {
namespace {

TEST(RecordFields, ReadsEveryFieldAsGetFieldDoes) {
    std::mt19937_64 rng(3);
    // Seeded, with its own arithmetic on the draws, so every platform reads the same lines.
    const auto between = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<std::uint64_t>(hi - lo + 1)); };
    // Separators among bytes that differ from it in one bit, the high bit set, or nothing at all.
    const std::string bytes = std::string("\x01\x01\x01\x00\x02\x03\x81\xff\xc3\xa4" "a0.", 13);
    std::vector<std::string> lines = {"", "\x01", "a\x01", "\x01\x01", std::string(80, '\x01'), std::string(80, 'x'),
                                      std::string(200, '\x01'), std::string(63, 'x') + "\x01", std::string(64, 'x') + "\x01"};
    // Lines of every length up to a few steps of 64 bytes, separators now dense, now rare.
    for (int n = 0; n < 3000; ++n) {
        std::string line;
        const std::size_t sparse = n % 2 == 0 ? 12 : 40;
        for (int k = between(0, 300); k > 0; --k) {
            const auto pick = static_cast<std::size_t>(between(0, static_cast<int>(sparse)));
            line += pick < bytes.size() ? bytes[pick] : 'x';
        }
        lines.push_back(line);
    }
    for (const std::string& line : lines) {
        // Scanned in two goes, as the year list does: first up to some field, then to the last.
        RecordFields fields;
        const int first = between(1, kRecordFieldCount);
        fields.Scan(line, static_cast<RecordField>(first));
        for (int n = 1; n <= first; ++n) ASSERT_EQ(fields[static_cast<RecordField>(n)], GetField(kRecordSep, line, n)) << n;
        fields.ScanTo(RecordField::Feld52);
        for (int n = 1; n <= kRecordFieldCount; ++n)
            ASSERT_EQ(fields[static_cast<RecordField>(n)], GetField(kRecordSep, line, n)) << n;
    }
}

TEST(RecordFields, ReadNamedFieldsOfALine) {
    const std::string line = test::RecordLine({{2, "1"}, {10, "Betreff"}, {22, "Ort"}, {36, "Arbeit"},
                                                {37, "02.02.2024"}, {52, "letztes"}, {53, "zuviel"}});
    const RecordFields fields(line);
    EXPECT_EQ(fields[RecordField::Art], "1");
    EXPECT_EQ(fields[RecordField::Betreff], "Betreff");
    EXPECT_EQ(fields[RecordField::Kalender], "Arbeit");
    EXPECT_EQ(fields[RecordField::EndDatum], "02.02.2024");
    EXPECT_EQ(fields[RecordField::Feld52], "letztes");
    EXPECT_EQ(RecordFieldOf(line, RecordField::Ort), "Ort");
    EXPECT_EQ(RecordFieldOf("a\x01", RecordField::Art), "");
}

// Art as a whole number is 1, Erledigt is exactly "1": the two flags the lists and the export read.
TEST(RecordFields, TellTasksAndDoneFlags) {
    for (const auto& [art, task] : std::vector<std::pair<std::string_view, bool>>{
             {"1", true}, {"+1", true}, {"01", true}, {"0", false}, {"", false}, {"1 ", false}, {"x", false}, {"2", false}})
        EXPECT_EQ(IsTaskKind(art), task) << art;
    for (const auto& [flag, done] : std::vector<std::pair<std::string_view, bool>>{
             {"1", true}, {"01", false}, {"+1", false}, {"", false}, {"0", false}})
        EXPECT_EQ(IsDoneFlag(flag), done) << flag;
}

}  // namespace
}  // namespace datolino
