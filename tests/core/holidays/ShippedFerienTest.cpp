/*
 * Checks the school-holiday files shipped under data/ferien for Deutschland, Österreich and
 * Schweiz against fixed expectations. Each test finds a country's file through FerienFileName. It
 * then reads the offered years with ReadFerienYears, or one year's FerienTable with
 * LoadFerienTable, and compares captions, region rows, cell counts and sample cells. In a table,
 * row 0 holds the captions and each later row starts with a region; the cells compared here carry
 * two leading blanks. The last test reads raw bytes to require CR LF after every line and the
 * attribution line in each file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/text/TextFile.h"
#include "core/holidays/SchoolHolidays.h"

namespace datolino {
namespace {

// DATOLINO_SOURCE_DIR comes from the build, so the tests read the data files in the source tree.
const std::filesystem::path kDir = std::filesystem::path(DATOLINO_SOURCE_DIR) / "data" / "ferien";

// Expected shape of one country's file: the column count includes the region column, so 7 means a
// region plus six periods.
struct Shipped {
    const char* country;
    int columns;
    std::vector<std::string> regions;  // column 0, without the two leading blanks, in file order
};

// The first and last tests walk this array, so a country's file is checked for rows and line ends
// only if it has an entry here.
const Shipped kShipped[] = {
    {"Deutschland", 7,
     {"Baden-Württemberg", "Bayern", "Berlin", "Brandenburg", "Bremen", "Hamburg", "Hessen", "Mecklenburg-Vorpommern",
      "Niedersachsen", "Nordrhein-Westfalen", "Rheinland-Pfalz", "Saarland", "Sachsen", "Sachsen-Anhalt",
      "Schleswig-Holstein", "Thüringen"}},
    {"Österreich", 7,
     {"Burgenland", "Kärnten", "Niederösterreich", "Oberösterreich", "Salzburg", "Steiermark", "Tirol", "Vorarlberg",
      "Wien"}},
    {"Schweiz", 6,
     {"Aargau", "Appenzell Ausserrhoden", "Appenzell Innerrhoden", "Basel-Landschaft", "Basel-Stadt", "Bern",
      "Freiburg", "Genf", "Glarus", "Graubünden", "Jura", "Luzern", "Neuenburg", "Nidwalden", "Obwalden",
      "Schaffhausen", "Schwyz", "Solothurn", "St. Gallen", "Tessin", "Thurgau", "Uri", "Waadt", "Wallis", "Zug",
      "Zürich"}},
};

// FerienFileName gives the country's file name, which is joined to kDir.
std::filesystem::path File(const char* country) { return kDir / FerienFileName(country); }

// Skips row 0, the captions, and takes column 0 of each later row without its first two
// characters. A cell shorter than two bytes would make substr throw std::out_of_range and fail the
// test.
std::vector<std::string> Regions(const FerienTable& t) {
    std::vector<std::string> regions;
    for (std::size_t r = 1; r < t.RowCount(); ++r) regions.push_back(t.cells[r][0].substr(2));
    return regions;
}

// The set comparison catches a repeated year: {"2024", "2024"} gives a set of size 1 against a
// list of size 2.
TEST(ShippedFerienFiles, EveryOfferedYearHasEveryRegionInFullRows) {
    for (const Shipped& s : kShipped) {
        const std::vector<std::string> years = ReadFerienYears(File(s.country));
        ASSERT_FALSE(years.empty()) << s.country;
        EXPECT_EQ(std::set<std::string>(years.begin(), years.end()).size(), years.size()) << s.country;
        for (const std::string& year : years) {
            const FerienTable t = LoadFerienTable(File(s.country), year);
            // The table's own columnCount and the real length of every row, captions included,
            // must both match, so one short row fails even when the count is right.
            EXPECT_EQ(t.columnCount, s.columns) << s.country << " " << year;
            EXPECT_EQ(Regions(t), s.regions) << s.country << " " << year;
            for (const auto& row : t.cells) EXPECT_EQ(row.size(), static_cast<std::size_t>(s.columns));
        }
    }
}

// Row 0 of each 2024 table, compared verbatim: six period captions for Germany and Austria and
// five for Switzerland, which matches the 7 and 6 columns in kShipped.
TEST(ShippedFerienFiles, CaptionsNameThePeriods) {
    using Row = std::vector<std::string>;
    EXPECT_EQ(LoadFerienTable(File("Deutschland"), "2024").cells[0],
              (Row{"  Region / Zeit", "  Winter", "  Ostern/Frühjahr", "  Pfingsten", "  Sommer", "  Herbst",
                   "  Weihnachten"}));
    EXPECT_EQ(LoadFerienTable(File("Österreich"), "2024").cells[0],
              (Row{"  Region / Zeit", "  Semester", "  Ostern", "  Pfingsten", "  Sommer", "  Herbst", "  Weihnachten"}));
    EXPECT_EQ(LoadFerienTable(File("Schweiz"), "2024").cells[0],
              (Row{"  Region / Zeit", "  Sport/Winter", "  Frühling", "  Sommer", "  Herbst", "  Weihnachten/Winter"}));
}

// Nine years, 2020 to 2028 inclusive. "  -" marks a period with no dates. Germany's 17 rows are
// the caption row plus 16 Länder, and columns 4 to 6 are Sommer, Herbst and Weihnachten by the
// caption row. Austria's 10 rows are the captions plus 9 Länder, with all six periods required.
TEST(ShippedFerienFiles, Cover2020To2028ForAllLaenderAndBundeslaender) {
    for (int y = 2020; y <= 2028; ++y) {
        const std::string year = std::to_string(y);
        // Germany: summer, autumn and Christmas everywhere (winter, Whitsun: not every Land has them).
        const FerienTable de = LoadFerienTable(File("Deutschland"), year);
        ASSERT_EQ(de.RowCount(), 17u) << year;
        for (std::size_t r = 1; r < de.RowCount(); ++r)
            for (int c : {4, 5, 6}) EXPECT_NE(de.cells[r][static_cast<std::size_t>(c)], "  -") << year << de.cells[r][0] << c;
        // Austria: every period everywhere.
        const FerienTable at = LoadFerienTable(File("Österreich"), year);
        ASSERT_EQ(at.RowCount(), 10u) << year;
        for (std::size_t r = 1; r < at.RowCount(); ++r)
            for (std::size_t c = 1; c < 7; ++c) EXPECT_NE(at.cells[r][c], "  -") << year << at.cells[r][0] << c;
    }
}

// Region names keep their two leading blanks because they are compared with raw cells. Column 4 is
// Sommer in both countries' captions.
TEST(ShippedFerienFiles, SpotChecksOfSummer2024) {
    struct Spot {
        const char* country;
        const char* region;
        std::size_t column;
        const char* shown;
    };
    const Spot spots[] = {
        {"Deutschland", "  Bayern", 4, "  29.07.-09.09."},
        {"Deutschland", "  Nordrhein-Westfalen", 4, "  08.07.-20.08."},
        {"Österreich", "  Wien", 4, "  29.06.-01.09."},
        {"Österreich", "  Burgenland", 4, "  29.06.-01.09."},
        {"Österreich", "  Tirol", 4, "  06.07.-08.09."},
    };
    for (const Spot& s : spots) {
        const FerienTable t = LoadFerienTable(File(s.country), "2024");
        // Without this flag a misspelt region would match no row, run no EXPECT and pass.
        bool found = false;
        for (const auto& row : t.cells) {
            if (row[0] != s.region) continue;
            found = true;
            EXPECT_EQ(row[s.column], s.shown) << s.region;
        }
        EXPECT_TRUE(found) << s.region;
    }
}

// The raw Bayern line is key=value, and the value is a ;-separated list of entries, each an ISO
// start day, a colon and the shown text. Its summer entry holds "29.07.-09.09.", the text the spot
// check expects in the cell after its two blanks. The leading "\r\n" ties the key to the start of
// a line.
TEST(ShippedFerienFiles, CellsKeepTheExactStartAndFilesUseCrLf) {
    const std::string text = ReadFileUtf8(File("Deutschland"));
    EXPECT_NE(text.find("\r\nBayern=2024-02-12:12.02.-16.02.;2024-03-25:25.03.-06.04.;2024-05-21:21.05.-01.06.;"
                        "2024-07-29:29.07.-09.09.;"),
              std::string::npos);
    for (const Shipped& s : kShipped) {
        // Raw bytes with no line-end conversion, so every CR is still present to count.
        const std::string bytes = ReadFileBytes(File(s.country));
        // Stops the test before substr on a file shorter than two bytes.
        ASSERT_GE(bytes.size(), 2u);
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << s.country;
        // Counts every LF and those with a CR just before it. Equal counts mean no line ends in a
        // bare LF; the i > 0 check keeps a leading LF from reading before the buffer.
        std::size_t lf = 0, crlf = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] != '\n') continue;
            ++lf;
            if (i > 0 && bytes[i - 1] == '\r') ++crlf;
        }
        EXPECT_EQ(lf, crlf) << s.country;
        // The attribution must stand as a whole line, with CR LF on both sides, in every country's
        // file.
        EXPECT_NE(bytes.find("\r\nInfo=Schulferien: OpenHolidays API (openholidaysapi.org), ODbL 1.0\r\n"),
                  std::string::npos)
            << s.country;
    }
}

}  // namespace
}  // namespace datolino
