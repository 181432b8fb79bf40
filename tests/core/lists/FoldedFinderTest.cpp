#include <gtest/gtest.h>

#include <random>

#include "core/lists/FoldedFinder.h"

namespace datolino {
namespace {

std::ptrdiff_t FindAt(std::string_view needle, std::string_view hay) {
    const FoldedFinder finder(needle);
    const char* hit = finder.Find(hay.data(), hay.data() + hay.size());
    return hit ? hit - hay.data() : -1;
}

TEST(FoldedFinder, FindsTheFirstMatchLyingWhollyInTheRange) {
    const std::string hay = "xxAbCxxxxxxxxxxxxxxxxxxxxxxxxxabcyy";
    EXPECT_EQ(FindAt("abc", hay), 2);
    EXPECT_EQ(FindAt("ABC", hay), 2);
    EXPECT_EQ(FindAt("yy", hay), 33);
    EXPECT_EQ(FindAt("yyy", hay), -1);
    EXPECT_EQ(FindAt("abcyy", hay), 30);
    EXPECT_EQ(FindAt("x", ""), -1);
    EXPECT_EQ(FindAt("ab", "a"), -1);
    const FoldedFinder finder("cy");
    EXPECT_EQ(finder.Find(hay.data(), hay.data() + 33), nullptr);  // would end one byte past the range
}

TEST(FoldedFinder, FoldsLatin1CapitalsOnBothSides) {
    struct Case {
        std::string_view needle, hay;
        std::ptrdiff_t at;
    };
    const Case cases[] = {
        {"ärzt", "Die Ärztin", 4},      {"über", "Übergabe", 0},        {"öl", "Ölwechsel", 0},
        {"ÄRZT", "ärztin", 0},          {"ÀÉÎÕÜÞ", "àéîõüþ", 0},         {"àéîõüþ", "ÀÉÎÕÜÞ", 0},
        {"×", "3÷4", -1},               {"÷", "3×4", -1},               {"×", "3×4", 1},
        {"ß", "STRASSE", -1},           {"ss", "Straße", -1},           {"ß", "Straße", 4},
        {"ẞ", "Straße", -1},  // U+1E9E is no Latin-1 letter
        {"\xC3\xA4", "\xC3\x84", 0},    {"\xA4", "\xC3\x84", 1},         {"\x84", "\xC3\x84", -1},
        {"\xA4", "\x84", -1},           {"\x84", "x\x84", 1},            {"\xE2\xA4", "\xE2\x84", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(FindAt(c.needle, c.hay), c.at) << c.needle << " in " << c.hay;
    // The byte before the range does not fold the range's first byte.
    const std::string hay = "\xC3\x84";
    const FoldedFinder second("\xA4");
    EXPECT_EQ(second.Find(hay.data() + 1, hay.data() + 2), nullptr);
}

TEST(FoldedFinder, AgreesWithSearchingAFoldedCopy) {
    // Letters, bytes that differ by 0x20 without being letters, and the bytes around the Latin-1
    // capitals: C3 before capitals (80, 9E), their partners (A0, BE), × and ÷ (97, B7), ß (9F).
    static constexpr std::string_view kAlphabet = "aAbB@`[{\xC3\xC3\x84\xA4\x80\xA0\x9E\xBE\x97\xB7\x9F\xBF\x01";
    std::mt19937 random(4711);
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    for (int round = 0; round < 6000; ++round) {
        std::string hay;
        for (std::size_t i = pick(120); i > 0; --i) hay += kAlphabet[pick(pick(3) ? 4 : kAlphabet.size())];
        std::string needle;
        for (std::size_t i = 1 + pick(pick(4) ? 4 : 40); i > 0; --i) needle += kAlphabet[pick(kAlphabet.size())];
        const std::size_t expected = FoldForSearch(hay).find(FoldForSearch(needle));
        ASSERT_EQ(FindAt(needle, hay), expected == std::string::npos ? -1 : static_cast<std::ptrdiff_t>(expected))
            << "round " << round;
    }
}

}  // namespace
}  // namespace datolino
