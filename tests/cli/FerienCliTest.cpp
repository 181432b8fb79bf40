#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "support/CliRun.h"
#include "support/TestFiles.h"

namespace datolino::cli {
namespace {

using test::RunCommand;
using Result = test::CliResult;

const std::string kShippedDir = (std::filesystem::path(DATOLINO_SOURCE_DIR) / "data" / "ferien").string();

TEST(FerienCommand, PrintsTheRowsOfTheShippedGermanTable) {
    const Result r = RunCommand({"ferien", "Deutschland", "2024", "--dir", kShippedDir});
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream s(r.out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(s, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[0], "  Region / Zeit\t  Winter\t  Ostern/Frühjahr\t  Pfingsten\t  Sommer\t  Herbst\t  Weihnachten");
    EXPECT_EQ(lines[2], "  Bayern\t  12.02.-16.02.\t  25.03.-06.04.\t  21.05.-01.06.\t  29.07.-09.09.\t  28.10.-31.10.\t"
                        "  23.12.-03.01.");
    EXPECT_EQ(lines[10].substr(0, lines[10].find('\t')), "  Nordrhein-Westfalen");
    EXPECT_NE(lines[10].find("\t  -\t"), std::string::npos);  // no Whitsun holidays
}

TEST(FerienCommand, ReadsTheFileOfTheCountryInTheGivenFolder) {
    test::TempDir dir;
    dir.Write("FerienA.dat", "Zeit=Sommer;Herbst\r\nJahr=2024\r\nInfo=x\r\nWien=a:29.06.-01.09.;x:\tb\r\nENDE\r\n"
                             "Jahr=0024\r\nAlt=x:1\r\nENDE\r\n");
    const Result r = RunCommand({"ferien", "Österreich", "2024", "--dir", dir.path().string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // A TAB inside a cell becomes a blank, so that every row stays one line.
    EXPECT_EQ(r.out, "  Region / Zeit\t  Sommer\t  Herbst\n  Wien\t  29.06.-01.09.\t   b\n");

    const Result none = RunCommand({"ferien", "Österreich", "2023", "--dir", dir.path().string()});
    ASSERT_EQ(none.status, 0) << none.err;
    EXPECT_EQ(none.out, "  Region / Zeit\t  Sommer\t  Herbst\n");

    // The year is looked for as four digits.
    const Result early = RunCommand({"ferien", "Österreich", "24", "--dir", dir.path().string()});
    ASSERT_EQ(early.status, 0) << early.err;
    EXPECT_EQ(early.out, "  Region / Zeit\t  Sommer\t  Herbst\n  Alt\t  1\t  -\n");
}

TEST(FerienCommand, MissingAndEmptyFilesAreErrors) {
    test::TempDir dir;
    dir.Write("FerienCH.dat", "");
    for (const char* country : {"Schweiz", "Deutschland"}) {
        const Result r = RunCommand({"ferien", country, "2024", "--dir", dir.path().string()});
        EXPECT_EQ(r.status, 1) << country;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(country == std::string("Schweiz") ? "FerienCH.dat" : "FerienD.dat"), std::string::npos)
            << r.err;
    }
}

TEST(FerienCommand, WithoutDirTheProgramsFolderOrTheDataFolderIsRead) {
    // The test program's folder holds no files and the data folder may not be installed: either a
    // table or the message about the missing file, never a usage error.
    const Result r = RunCommand({"ferien", "Schweiz", "2024"});
    if (r.status == 0)
        EXPECT_EQ(r.out.substr(0, 15), "  Region / Zeit");
    else
        EXPECT_NE(r.err.find("FerienCH.dat"), std::string::npos) << r.err;
    EXPECT_NE(r.status, 2);
}

TEST(FerienCommand, WrongArgumentsAreUsageErrors) {
    const std::vector<std::vector<std::string>> cases = {
        {"ferien"},
        {"ferien", "Deutschland"},
        {"ferien", "Frankreich", "2024"},
        {"ferien", "deutschland", "2024"},
        {"ferien", "Deutschland", "0"},
        {"ferien", "Deutschland", "10000"},
        {"ferien", "Deutschland", "2024a"},
        {"ferien", "Deutschland", "2024", "--dir"},
        {"ferien", "Deutschland", "2024", "--ordner", "x"},
    };
    for (const auto& argv : cases) {
        const Result r = RunCommand(argv);
        EXPECT_EQ(r.status, 2) << argv.size();
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("Aufruf: datolino-cli ferien"), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace datolino::cli
