#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "cli/Commands.h"
#include "support/CliRun.h"

namespace datolino::cli {
namespace {

using test::Lines;
using test::RunCommand;
using Result = test::CliResult;

std::string Usage(const Command& c) { return std::string(c.name) + ' ' + c.usage; }

TEST(Help, GoesToStdoutWithStatusZeroAndNamesEveryCommandWithItsSummary) {
    const Result r = RunCommand({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = Lines(r.out);
    for (const Command& c : AllCommands()) {
        const auto entry = std::find(lines.begin(), lines.end(), "  " + Usage(c));
        ASSERT_NE(entry, lines.end()) << c.name;
        ASSERT_NE(entry + 1, lines.end());
        EXPECT_EQ(entry[1], std::string("      ") + c.summary);
    }
    for (const char* section : {"Befehle:", "Optionen:", "Exit-Status:"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), section), lines.end()) << section;
}

// Every option a usage names is explained once under "Optionen:".
TEST(Help, ExplainsEveryOptionTheCommandsTake) {
    const std::string help = RunCommand({"--help"}).out;
    const std::regex option("--[a-z]+");
    std::set<std::string> named;
    for (const Command& c : AllCommands()) {
        const std::string usage = c.usage;
        for (std::sregex_iterator it(usage.begin(), usage.end(), option), end; it != end; ++it) named.insert(it->str());
    }
    const std::string options = help.substr(help.find("\nOptionen:\n"));
    for (const std::string& name : named)
        EXPECT_TRUE(options.find("\n  " + name + " ") != std::string::npos ||
                    options.find("\n  " + name + "\n") != std::string::npos)
            << name;
}

TEST(Help, PlaceholdersAreGerman) {
    const std::set<std::string> german = {"DATEI", "JAHR", "N", "TT.MM.JJJJ", "TEXT", "LAND", "ORDNER", "LISTE", "NAME"};
    const std::regex placeholder("[A-Z][A-Z.]*");
    for (const Command& c : AllCommands()) {
        const std::string usage = c.usage;
        for (std::sregex_iterator it(usage.begin(), usage.end(), placeholder), end; it != end; ++it)
            EXPECT_EQ(german.count(it->str()), 1u) << c.name << ": " << it->str();
    }
}

TEST(Version, GoesToStdoutWithStatusZero) {
    const Result r = RunCommand({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(std::regex_match(r.out, std::regex("datolino-cli [0-9]+\\.[0-9]+(\\.[0-9]+)*\n"))) << r.out;
}

TEST(Help, AfterACommandShowsItsUsageUnlessTheOptionsHaveEnded) {
    const Result year = RunCommand({"year", "--help"});
    EXPECT_EQ(year.status, 0);
    EXPECT_EQ(year.err, "");
    EXPECT_EQ(Lines(year.out).at(0), "Aufruf: datolino-cli year DATEI JAHR [--region N] [--calendars LISTE] [--unlock NAME]...");

    // After "--" it is a search text; the file does not exist.
    const Result search = RunCommand({"search", "/nicht/da.dbdat", "--", "--help"});
    EXPECT_EQ(search.status, 1);
    EXPECT_EQ(search.out, "");
}

TEST(Help, AWrongCallShowsTheShortUsageOnStderr) {
    for (const std::vector<std::string>& argv : {std::vector<std::string>{}, {"hilfe"}, {"-h"}}) {
        const Result r = RunCommand(argv);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("Aufruf: datolino-cli BEFEHL"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("datolino-cli --help"), std::string::npos) << r.err;
    }
}

// The README's table of commands: "| `USAGE` | SUMMARY |", Markdown's backticks aside.
std::vector<std::pair<std::string, std::string>> ReadmeCommandTable() {
    std::ifstream readme(std::filesystem::path(DATOLINO_SOURCE_DIR) / "README.md");
    std::vector<std::pair<std::string, std::string>> rows;
    bool inTable = false;
    for (std::string line; std::getline(readme, line);) {
        if (line == "| Befehl | Ausgabe |") {
            inTable = true;
        } else if (inTable && !line.starts_with("|")) {
            break;
        } else if (inTable && !line.starts_with("|---")) {
            std::string plain;
            for (char ch : line)
                if (ch != '`') plain += ch;
            const std::size_t bar = plain.find(" | ");
            rows.emplace_back(plain.substr(2, bar - 2), plain.substr(bar + 3, plain.size() - bar - 5));
        }
    }
    return rows;
}

TEST(Help, TheReadmeTableIsTheCommandTable) {
    std::vector<std::pair<std::string, std::string>> expected;
    for (const Command& c : AllCommands()) expected.emplace_back(Usage(c), c.summary ? c.summary : "(keine)");
    EXPECT_EQ(ReadmeCommandTable(), expected);
}

}  // namespace
}  // namespace datolino::cli
