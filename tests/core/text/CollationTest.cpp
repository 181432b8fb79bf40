#include <gtest/gtest.h>

#include <random>

#include "core/text/Collation.h"

namespace datolino {
namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

TEST(GermanCollator, IgnoresCaseAndPutsUmlautsAfterTheirBaseLetter) {
    GermanCollator c;
    EXPECT_EQ(c.Compare("Alpha", "alpha"), 0);
    EXPECT_LT(c.Compare("Arzt", "Ärzte"), 0);
    EXPECT_LT(c.Compare("Ärzte", "Bad"), 0);
    EXPECT_LT(c.Compare("Muller", "Müller"), 0);
    EXPECT_LT(c.Compare("Müller", "Mullers"), 0);
    EXPECT_EQ(c.SortKey("Öl"), c.SortKey("öl"));
}

// The cheap keys of Latin-1 texts must order exactly as the collator does, for every character
// from U+0000 to U+00FF.
TEST(GermanCollator, LatinKeysOrderAsTheCollatorDoes) {
    GermanCollator c;
    ASSERT_TRUE(c.LatinKey("Grüße aus Köln"));
    EXPECT_FALSE(c.LatinKey("Euro €"));
    EXPECT_FALSE(c.LatinKey("kaputt \xC3"));
    std::mt19937 random(4711);
    // Mostly letters that differ in case, accents or ß, so that the keys meet at every level.
    const std::vector<std::string> common = {"a", "A", "ä", "Ä", "á", "à", "â", "å", "æ", "o", "ö", "Ö", "ø",
                                             "s", "ss", "ß", "S", "u", "ü", "e", "é", "è", "z", "0", "9", " ",
                                             "-", ".", "\x01", "\t", "ð", "þ", "½", "ª", "µ", "\xC2\xA0", "\xC2\xAD"};
    std::uniform_int_distribution<std::size_t> pick(0, common.size() - 1), length(0, 6);
    std::uniform_int_distribution<int> anyChar(0, 255);
    auto text = [&] {
        std::string t;
        for (std::size_t n = length(random); n > 0; --n) {
            if (random() % 4 != 0) {
                t += common[pick(random)];
                continue;
            }
            const int ch = anyChar(random);
            if (ch < 0x80) {
                t += static_cast<char>(ch);
            } else {
                t += static_cast<char>(0xC0 | (ch >> 6));
                t += static_cast<char>(0x80 | (ch & 0x3F));
            }
        }
        return t;
    };
    for (int round = 0; round < 30000; ++round) {
        const std::string a = text(), b = text();
        const int byIcu = Sign(c.SortKey(a).compare(c.SortKey(b)));
        ASSERT_TRUE(c.LatinKey(a) && c.LatinKey(b)) << a << " / " << b;
        ASSERT_EQ(Sign(c.LatinKey(a)->compare(*c.LatinKey(b))), byIcu) << "\"" << a << "\" vs \"" << b << "\"";
        ASSERT_EQ(Sign(c.Compare(a, b)), byIcu);
    }
}

}  // namespace
}  // namespace datolino
