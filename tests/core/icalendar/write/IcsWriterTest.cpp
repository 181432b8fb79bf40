#include "core/icalendar/write/IcsWriter.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "core/text/Encoding.h"

namespace datolino {
namespace {

TEST(IcsWriter, EscapesTextValues) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Arzt, Zahn; Termin", "Arzt\\, Zahn\\; Termin"},
        {"C:\\Daten\\", "C:\\\\Daten\\\\"},
        {"eins\r\nzwei\ndrei\rvier", "eins\\nzwei\\ndrei\\nvier"},
        {"\r\n\r\n", "\\n\\n"},
        {"Tab\tbleibt", "Tab\tbleibt"},
        {"Steuer\x01zeichen\x7F", "Steuer zeichen "},
        {"Größe: „groß“ – 10 €", "Größe: „groß“ – 10 €"},
        {"", ""},
    };
    for (const auto& [text, escaped] : cases) EXPECT_EQ(EscapeIcsText(text), escaped) << text;
}

TEST(IcsWriter, FoldsOnlyLinesLongerThan75Octets) {
    const std::string line75(75, 'a');
    EXPECT_EQ(FoldIcsLine(line75), line75 + "\r\n");
    EXPECT_EQ(FoldIcsLine(line75 + "b"), line75 + "\r\n b\r\n");
    EXPECT_EQ(FoldIcsLine(line75 + std::string(74, 'b') + "c"), line75 + "\r\n " + std::string(74, 'b') + "\r\n c\r\n");
    EXPECT_EQ(FoldIcsLine(""), "\r\n");
    // "ä" would straddle octets 75 and 76: the first line ends before it.
    EXPECT_EQ(FoldIcsLine(std::string(74, 'a') + "äb"), std::string(74, 'a') + "\r\n äb\r\n");
}

// Lines of 1- to 4-octet characters at every length up to 400 octets: each piece is at most 75
// octets with its CR LF left out, holds whole characters only, is no shorter than it must be, and
// unfolding gives the line back.
TEST(IcsWriter, FoldedPiecesKeepCharactersWholeAndUnfoldToTheLine) {
    const std::vector<std::string> chars = {"a", "ß", "€", "😀", ";", " "};
    std::mt19937_64 draw(20240229);
    for (int round = 0; round < 400; ++round) {
        std::string line = "DESCRIPTION:";
        while (line.size() < static_cast<std::size_t>(round)) line += chars[draw() % chars.size()];
        const std::string folded = FoldIcsLine(line);
        ASSERT_GE(folded.size(), 2u);
        ASSERT_EQ(folded.substr(folded.size() - 2), "\r\n");

        std::string unfolded;
        std::size_t pos = 0;
        bool first = true;
        while (pos < folded.size()) {
            const std::size_t end = folded.find("\r\n", pos);
            ASSERT_NE(end, std::string::npos);
            const std::string piece = folded.substr(pos, end - pos);
            EXPECT_LE(piece.size(), kIcsLineOctets) << line;
            EXPECT_FALSE(FindInvalidUtf8(piece)) << piece;
            if (!first) {
                ASSERT_EQ(piece.front(), ' ');
            }
            const bool last = end + 2 == folded.size();
            // A piece is cut short only to keep a character of up to four octets whole.
            if (!last) {
                EXPECT_GE(piece.size(), kIcsLineOctets - 3) << line;
            }
            unfolded += first ? piece : piece.substr(1);
            first = false;
            pos = end + 2;
        }
        EXPECT_EQ(unfolded, line);
    }
}

TEST(IcsWriter, WritesPropertiesAndLeavesOutEmptyTexts) {
    std::ostringstream out;
    IcsWriter w(out);
    w.Line("BEGIN:VEVENT");
    w.Text("SUMMARY", "Essen, danach Kino");
    w.Text("LOCATION", "");
    w.Line("DTSTART;VALUE=DATE", "20240229");
    EXPECT_EQ(out.str(), "BEGIN:VEVENT\r\nSUMMARY:Essen\\, danach Kino\r\nDTSTART;VALUE=DATE:20240229\r\n");
}

}  // namespace
}  // namespace datolino
