#include <gtest/gtest.h>

#include "core/text/Encoding.h"
#include "core/text/Error.h"
#include "core/text/LineList.h"
#include "core/text/TextFile.h"
#include "support/TestFiles.h"

namespace datolino {
namespace {

std::vector<std::string> Lines(std::string text) {
    LineList list;
    list.Assign(std::move(text));
    std::vector<std::string> out;
    for (std::size_t i = 0; i < list.size(); ++i) out.emplace_back(list[i]);
    return out;
}

using V = std::vector<std::string>;

TEST(LineList, SplitsAtCrLfLfAndLoneCrWithoutAnEmptyLastLine) {
    EXPECT_EQ(Lines(""), V{});
    EXPECT_EQ(Lines("a"), V{"a"});
    EXPECT_EQ(Lines("a\r\nb\r\n"), (V{"a", "b"}));
    EXPECT_EQ(Lines("a\nb\n"), (V{"a", "b"}));
    EXPECT_EQ(Lines("a\rb\r"), (V{"a", "b"}));
    EXPECT_EQ(Lines("a\r\rb"), (V{"a", "", "b"}));
    EXPECT_EQ(Lines("a\n\nb"), (V{"a", "", "b"}));
    EXPECT_EQ(Lines("\n"), V{""});
    EXPECT_EQ(Lines("\r\n\r\n"), (V{"", ""}));
    EXPECT_EQ(Lines("a\r\n\rb\n\r"), (V{"a", "", "b", ""}));
    EXPECT_EQ(Lines(std::string("a\0b\n", 4)), V{std::string("a\0b", 3)});
}

TEST(LineList, DropFrontKeepsTheRestInOrder) {
    LineList list;
    list.Assign("h\nx\ny\nz");
    list.DropFront(2);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], "y");
    EXPECT_EQ(list[1], "z");
    list.DropFront(5);
    EXPECT_TRUE(list.empty());
}

// The same lines in every encoding the reader knows.
TEST(ReadFileUtf8, GivesTheSameTextForEveryEncoding) {
    test::TempDir dir;
    const std::string utf8 = "Kopf\r\nÄrger über Öl\r\nGrüße€\r\n";
    const std::string cp1252 = "Kopf\r\n\xC4rger \xFC" "ber \xD6l\r\nGr\xFC\xDF" "e\x80\r\n";
    std::string utf16le = "\xFF\xFE", utf16be = "\xFE\xFF";
    for (char16_t c : std::u16string(u"Kopf\r\nÄrger über Öl\r\nGrüße€\r\n")) {
        utf16le += static_cast<char>(c & 0xFF), utf16le += static_cast<char>(c >> 8);
        utf16be += static_cast<char>(c >> 8), utf16be += static_cast<char>(c & 0xFF);
    }
    EXPECT_EQ(ReadFileUtf8(dir.Write("utf8.dbdat", utf8)), utf8);
    EXPECT_EQ(ReadFileUtf8(dir.Write("bom.dbdat", "\xEF\xBB\xBF" + utf8)), utf8);
    EXPECT_EQ(ReadFileUtf8(dir.Write("ansi.dbdat", cp1252)), utf8);
    EXPECT_EQ(ReadFileUtf8(dir.Write("le.dbdat", utf16le)), utf8);
    EXPECT_EQ(ReadFileUtf8(dir.Write("be.dbdat", utf16be)), utf8);
    EXPECT_EQ(ReadFileUtf8(dir.Write("empty.dbdat", "")), "");

    // A named encoding converts the whole file, the directive line included.
    const std::string latin1 = "{%Encoding  ISO-8859-1}\n\xC4rger\n";
    EXPECT_EQ(ReadFileUtf8(dir.Write("named.dbdat", latin1)), "{%Encoding  ISO-8859-1}\nÄrger\n");
    EXPECT_EQ(ReadFileUtf8(dir.Write("named2.dbdat", "{%encoding\twindows-1252\n\x80")), "{%encoding\twindows-1252\n€");
}

TEST(ReadFileUtf8, UndefinedAnsiBytesAreKeptAsControlCharacters) {
    EXPECT_EQ(Windows1252ToUtf8("\x81\x8D\x8F\x90\x9D"), "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");
}

TEST(FindInvalidUtf8, RefusesOverlongSurrogatesAndTruncatedSequences) {
    EXPECT_FALSE(FindInvalidUtf8("plain ascii text, long enough for words"));
    EXPECT_FALSE(FindInvalidUtf8("\xF0\x9F\x98\x80 \xE2\x82\xAC \xC3\xA4"));
    EXPECT_EQ(FindInvalidUtf8("ab\xC0\xAF"), 2u);          // overlong "/"
    EXPECT_EQ(FindInvalidUtf8("\xED\xA0\x80"), 0u);        // surrogate
    EXPECT_EQ(FindInvalidUtf8("12345678\xE2\x82"), 8u);    // cut short
    EXPECT_EQ(FindInvalidUtf8("\xF4\x90\x80\x80"), 0u);    // above U+10FFFF
    EXPECT_EQ(FindInvalidUtf8("\xC3\xA4\xFF"), 2u);
}

TEST(ReadFileUtf8, BadInputGivesAGermanMessageNamingTheFile) {
    test::TempDir dir;
    struct Case {
        std::string name, bytes, expected;
    };
    const std::vector<Case> cases = {
        {"odd.dbdat", "\xFF\xFE" "a\x00" "b", "ungerade Anzahl"},
        {"surrogate.dbdat", std::string("\xFF\xFE\x00\xD8" "a\x00", 6), "Surrogat"},
        {"badbom.dbdat", "\xEF\xBB\xBF" "ok\xFF", "ungültiges Zeichen"},
        {"unknown.dbdat", "{%encoding KEIN-ZEICHENSATZ}\nx", "unbekannte Zeichenkodierung „KEIN-ZEICHENSATZ“"},
        {"badnamed.dbdat", "{%encoding UTF-8}\n\xFF", "nicht gültig"},
    };
    for (const Case& c : cases) {
        const auto path = dir.Write(c.name, c.bytes);
        try {
            ReadFileUtf8(path);
            ADD_FAILURE() << c.name;
        } catch (const DatolinoError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
        }
    }
}

TEST(ReadFileUtf8, MissingFilesAndFoldersAreRefused) {
    test::TempDir dir;
    EXPECT_THROW(ReadFileUtf8(dir.path() / "fehlt.dbdat"), DatolinoError);
    try {
        ReadFileUtf8(dir.path());
        ADD_FAILURE();
    } catch (const DatolinoError& e) {
        EXPECT_NE(std::string(e.what()).find("Ordner"), std::string::npos);
    }
}

TEST(ReadFileUtf8, ReadsLargeFilesAndLongLines) {
    test::TempDir dir;
    std::string big(1 << 20, 'x');                  // one line of 1 MB
    big += "\n" + std::string(10000, '\x01') + "\n";  // 10,001 empty fields
    LineList lines;
    lines.Assign(ReadFileUtf8(dir.Write("big.dbdat", big)));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), std::size_t{1} << 20);
    EXPECT_EQ(lines[1].size(), 10000u);
}

}  // namespace
}  // namespace datolino
