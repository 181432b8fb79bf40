// Inputs that fuzzing found, kept as fixtures under fuzz/<target>/ (fuzz/run-corpora.sh also runs
// each target over its folder), with what the program must do with them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/text/Encoding.h"
#include "core/text/Error.h"
#include "core/text/TextFile.h"
#include "support/TestFiles.h"

namespace datolino {
namespace {

std::string FixtureBytes(const std::string& name) {
    std::ifstream in(test::Fixture("fuzz/" + name), std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using test::ErrorOf;

TEST(FuzzRegress, AnEncodingNameThatIsNoTextStaysReadableInTheMessage) {
    // "{%encoding " and the byte AD: the name of the directive is no UTF-8.
    const std::string bytes = FixtureBytes("load/encoding-name-not-utf8.dbdat");
    const std::string message = ErrorOf([&] { DecodeToUtf8(bytes, "x.dbdat"); });
    EXPECT_FALSE(FindInvalidUtf8(message)) << message;
    EXPECT_EQ(message, "Die Datei „x.dbdat“ nennt die unbekannte Zeichenkodierung „\u00AD“.");
    EXPECT_FALSE(FindInvalidUtf8(ErrorOf([] { ReadFileUtf8(test::Fixture("fuzz/load/encoding-name-not-utf8.dbdat")); })));

    // Control characters do not reach the message, nor does a name of any length.
    EXPECT_EQ(ErrorOf([] { DecodeToUtf8(std::string("{%encoding a\x01\x00z}", 16), "x"); }),
              "Die Datei „x“ nennt die unbekannte Zeichenkodierung „a??z“.");
    const std::string longName = ErrorOf([] { DecodeToUtf8("{%encoding " + std::string(100000, '\xE4'), "x"); });
    std::string twenty;  // 40 bytes of the name as shown, then the cut
    for (int i = 0; i < 20; ++i) twenty += "ä";
    EXPECT_EQ(longName, "Die Datei „x“ nennt die unbekannte Zeichenkodierung „" + twenty + "…“.");
}

}  // namespace
}  // namespace datolino
