// Inputs that fuzzing found, kept as fixtures under fuzz/<target>/ (fuzz/run-corpora.sh also runs
// each target over its folder), with what the program must do with them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/icalendar/read/IcsCalendar.h"
#include "core/icalendar/read/IcsText.h"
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

TEST(FuzzRegress, AListOfCategoriesIsSplitAtEveryCommaThatIsNotEscaped) {
    // "CATEGORIES:Feier\,ta,,Privat": libical reads "Feier,ta" and ",Privat"; by RFC 5545 every
    // comma that is not escaped separates two TEXT values, the empty one between two commas too.
    const std::string bytes = FixtureBytes("icsfile/categories-escaped-comma-empty-item.ics");
    std::vector<std::string> values;
    ForEachIcsListItem("Feier\\,ta,,Privat", [&](std::string_view item) { values.push_back(UnescapeIcsText(item)); });
    EXPECT_EQ(values, (std::vector<std::string>{"Feier,ta", "", "Privat"}));
    const IcsCalendar calendar = IcsCalendar::FromText(bytes, "x.ics");
    EXPECT_EQ(calendar.Category(0), "Feier,ta");
    EXPECT_EQ(calendar.CategoryNames(), (std::vector<std::string>{"Feier,ta"}));
    // An empty value names no category: the first that does is shown.
    const IcsCalendar leading = IcsCalendar::FromText(
        "BEGIN:VCALENDAR\nBEGIN:VEVENT\nCATEGORIES:,\nCATEGORIES:,Privat,Feier\nEND:VEVENT\nEND:VCALENDAR\n", "x.ics");
    EXPECT_EQ(leading.Category(0), "Privat");
}

}  // namespace
}  // namespace datolino
