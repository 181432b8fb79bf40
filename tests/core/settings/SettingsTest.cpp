#include <gtest/gtest.h>

#include "core/settings/Settings.h"
#include "support/TestFiles.h"

namespace datolino {
namespace {

TEST(Settings, ReadsRegionAndKeyWithDefaults) {
    test::TempDir dir;
    struct Case {
        std::string text;
        int region;
        std::string key;
    };
    const std::vector<Case> cases = {
        {"[Optionen]\r\nBundesland=3\r\n", 3, "ZEMKO"},
        {"[optionen]\nbundesland = 12 \nPasswortschluessel=ABCDE\n", 12, "ABCDE"},
        {"[Optionen]\nBundesland=neun\n", 9, "ZEMKO"},
        {"[Andere]\nBundesland=3\n[Optionen]\n", 9, "ZEMKO"},
        {"Bundesland=3\n", 9, "ZEMKO"},
        {"[Optionen]\nBundesland=-4\n", -4, "ZEMKO"},
        {"", 9, "ZEMKO"},
    };
    for (const Case& c : cases) {
        const Settings s = ReadSettings(dir.Write("Datolino.ini", c.text));
        EXPECT_EQ(s.Bundesland, c.region) << c.text;
        EXPECT_EQ(s.PasswordKey, c.key) << c.text;
    }
    const Settings missing = ReadSettings(dir.path() / "gibtsnicht.ini");
    EXPECT_EQ(missing.Bundesland, 9);
    EXPECT_EQ(missing.PasswordKey, "ZEMKO");
}

}  // namespace
}  // namespace datolino
