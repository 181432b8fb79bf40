#include <gtest/gtest.h>

#include <sstream>

#include "support/CliRun.h"
#include "support/SettingsHome.h"

namespace datolino::cli {
namespace {

using test::RunCommand;
using Result = test::CliResult;

using test::Lines;

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Without settings of the user's: the region is 9 unless a test says otherwise.
class HolidaysCommand : public ::testing::Test {
protected:
    test::SettingsHome home;
};

TEST_F(HolidaysCommand, OneLinePerDayWithACodeInDateOrder) {
    const Result r = RunCommand({"holidays", "2024"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "01.01.2024\tP\tNeujahr\t0\t1");
    EXPECT_EQ(lines.back(), "31.12.2024\tN\tSilvester\t0\t0");
    EXPECT_TRUE(Contains(lines, "30.05.2024\tP\tFronleichnam\t1\t1"));       // region 9 keeps it
    EXPECT_TRUE(Contains(lines, "20.11.2024\tP\tBuß- und Bettag\t1\t0"));    // only region 12
    EXPECT_TRUE(Contains(lines, "31.10.2024\tP\tReformationstag\t1\t0"));    // not in region 9
    EXPECT_TRUE(Contains(lines, "08.03.2024\tP\tInternationaler Frauentag\t1\t0"));
    EXPECT_TRUE(Contains(lines, "24.11.2024\tN\tTotensonntag\t0\t0"));
    EXPECT_TRUE(Contains(lines, "21.06.2024\tN\tSommeranfang\t0\t0"));
    std::string previous;
    for (const std::string& line : lines) {
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 4) << line;
        const std::string key = line.substr(6, 4) + line.substr(3, 2) + line.substr(0, 2);
        EXPECT_LT(previous, key) << line;
        previous = key;
    }
    EXPECT_EQ(r.out.find('\r'), std::string::npos);
}

TEST_F(HolidaysCommand, RegionDecidesTheDaysOff) {
    const Result r12 = RunCommand({"holidays", "2024", "--region", "12"});
    ASSERT_EQ(r12.status, 0) << r12.err;
    EXPECT_TRUE(Contains(Lines(r12.out), "20.11.2024\tP\tBuß- und Bettag\t1\t1"));
    EXPECT_TRUE(Contains(Lines(r12.out), "30.05.2024\tP\tFronleichnam\t1\t0"));
}

TEST_F(HolidaysCommand, TheColumnsFollowTheLawOfTheYear) {
    struct Case {
        const char* region;
        const char* year;
        const char* line;
        const char* why;
    };
    const Case cases[] = {
        {"12", "2024", "01.11.2024\tP\tAllerheiligen\t1\t0", "never in Sachsen"},
        {"15", "2024", "30.05.2024\tP\tFronleichnam\t1\t0", "not in Thüringen"},
        {"9", "2017", "31.10.2017\tP\tReformationstag\t0\t1", "2017 everywhere"},
        {"4", "2018", "31.10.2018\tP\tReformationstag\t1\t1", "Bremen since 2018"},
        {"4", "2016", "31.10.2016\tP\tReformationstag\t1\t0", "not in Bremen before"},
        {"9", "1994", "16.11.1994\tP\tBuß- und Bettag\t0\t1", "everywhere until 1994"},
        {"9", "1995", "22.11.1995\tP\tBuß- und Bettag\t1\t0", "Sachsen only from 1995"},
        {"2", "2019", "08.03.2019\tP\tInternationaler Frauentag\t1\t1", "Berlin since 2019"},
        {"7", "2022", "08.03.2022\tP\tInternationaler Frauentag\t1\t0", "not yet in Mecklenburg-Vorpommern"},
        {"7", "2023", "08.03.2023\tP\tInternationaler Frauentag\t1\t1", "Mecklenburg-Vorpommern since 2023"},
        {"15", "2019", "20.09.2019\tP\tWeltkindertag\t1\t1", "Thüringen since 2019"},
        {"2", "2025", "08.05.2025\tP\tTag der Befreiung\t1\t1", "Berlin 2025"},
        {"0", "2025", "08.05.2025\tP\tTag der Befreiung\t1\t0", "not in Baden-Württemberg"},
        {"3", "2024", "31.03.2024\tP\tOstersonntag\t0\t1", "Easter keeps its answer"},
    };
    for (const Case& c : cases) {
        const Result r = RunCommand({"holidays", c.year, "--region", c.region});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(Contains(Lines(r.out), c.line)) << c.line << ": " << c.why;
    }
}

TEST_F(HolidaysCommand, NewerHolidaysOnlyInTheYearsTheyExist) {
    for (const char* year : {"2018", "2021"}) {
        const Result r = RunCommand({"holidays", year, "--region", "2"});
        EXPECT_EQ(r.out.find("Tag der Befreiung"), std::string::npos) << year;
    }
    EXPECT_EQ(RunCommand({"holidays", "2018"}).out.find("Frauentag"), std::string::npos);
    EXPECT_EQ(RunCommand({"holidays", "2018"}).out.find("Weltkindertag"), std::string::npos);
}

TEST_F(HolidaysCommand, RegionComesFromTheSettingsWithoutTheOption) {
    const std::string reformation = "31.10.2024\tP\tReformationstag\t1\t";
    struct Case {
        const char* ini;
        const char* dayOff;
    };
    for (const Case& c : {Case{"[Optionen]\r\nBundesland=3\r\n", "1"}, Case{"[Optionen]\nBundesland=99\n", "0"},
                          Case{"[Optionen]\nBundesland=drei\n", "0"}}) {
        home.Write(c.ini);
        EXPECT_TRUE(Contains(Lines(RunCommand({"holidays", "2024"}).out), reformation + c.dayOff)) << c.ini;
    }
    home.Write("[Optionen]\nBundesland=3\n");
    EXPECT_TRUE(Contains(Lines(RunCommand({"holidays", "2024", "--region", "9"}).out), reformation + "0"));
}

TEST_F(HolidaysCommand, FirstAndLastYearOfDates) {
    const Result first = RunCommand({"holidays", "1"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(Lines(first.out).front(), "01.01.0001\tP\tNeujahr\t0\t1");
    const Result last = RunCommand({"holidays", "9999"});
    ASSERT_EQ(last.status, 0) << last.err;
    EXPECT_EQ(Lines(last.out).back(), "31.12.9999\tN\tSilvester\t0\t0");
}

TEST_F(HolidaysCommand, WrongArgumentsAreUsageErrors) {
    const std::vector<std::vector<std::string>> cases = {
        {"holidays"}, {"holidays", "0"}, {"holidays", "10000"}, {"holidays", "20x4"},
        {"holidays", "2024", "2025"}, {"holidays", "2024", "--region"}, {"holidays", "2024", "--region", "neun"},
        {"holidays", "2024", "--bundesland", "9"}, {"holidays", "2024", "--region", "-1"},
        {"holidays", "2024", "--region", "16"},
    };
    for (const auto& argv : cases) {
        const Result r = RunCommand(argv);
        EXPECT_EQ(r.status, 2) << argv.back();
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("Aufruf: datolino-cli holidays"), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace datolino::cli
