#include <gtest/gtest.h>

#include <random>

#include "core/text/Fields.h"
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

TEST(FoldedFinder, AgreesWithSearchingALowerCasedCopy) {
    static constexpr std::string_view kAlphabet = "aAbB@`[{\xC3\xA4\x84\x01";
    std::mt19937 random(4711);
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    for (int round = 0; round < 3000; ++round) {
        std::string hay;
        for (std::size_t i = pick(120); i > 0; --i) hay += kAlphabet[pick(pick(3) ? 4 : kAlphabet.size())];
        std::string needle;
        for (std::size_t i = 1 + pick(pick(4) ? 4 : 40); i > 0; --i) needle += kAlphabet[pick(kAlphabet.size())];
        const std::size_t expected = FoldAscii(hay).find(FoldAscii(needle));
        ASSERT_EQ(FindAt(needle, hay), expected == std::string::npos ? -1 : static_cast<std::ptrdiff_t>(expected))
            << "round " << round;
    }
}

}  // namespace
}  // namespace datolino
