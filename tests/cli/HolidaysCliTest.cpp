#include <gtest/gtest.h>

#include <sstream>

#include "support/CliRun.h"

namespace datolino::cli {
namespace {

using test::RunCommand;
using Result = test::CliResult;

using test::Lines;

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(HolidaysCommand, OneLinePerDayWithACodeInDateOrder) {
    const Result r = RunCommand({"holidays", "2024"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "01.01.2024\tP\tNeujahr\t0\t1");
    EXPECT_EQ(lines.back(), "31.12.2024\tN\tSilvester\t0\t0");
    EXPECT_TRUE(Contains(lines, "30.05.2024\tP\tFronleichnam\t1\t1"));       // region 9 keeps it
    EXPECT_TRUE(Contains(lines, "20.11.2024\tP\tBuß- und Bettag\t1\t0"));    // only region 12
    EXPECT_TRUE(Contains(lines, "24.11.2024\tN\tTotensonntag\t0\t0"));
    EXPECT_TRUE(Contains(lines, "21.06.2024\tN\tSommmeranfang\t0\t0"));
    std::string previous;
    for (const std::string& line : lines) {
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 4) << line;
        const std::string key = line.substr(6, 4) + line.substr(3, 2) + line.substr(0, 2);
        EXPECT_LT(previous, key) << line;
        previous = key;
    }
    EXPECT_EQ(r.out.find('\r'), std::string::npos);
}

TEST(HolidaysCommand, RegionDecidesTheDaysOff) {
    const Result r12 = RunCommand({"holidays", "2024", "--region", "12"});
    ASSERT_EQ(r12.status, 0) << r12.err;
    EXPECT_TRUE(Contains(Lines(r12.out), "20.11.2024\tP\tBuß- und Bettag\t1\t1"));
    EXPECT_TRUE(Contains(Lines(r12.out), "30.05.2024\tP\tFronleichnam\t1\t0"));

    const Result negative = RunCommand({"holidays", "2024", "--region", "-1"});
    ASSERT_EQ(negative.status, 0) << negative.err;
    EXPECT_TRUE(Contains(Lines(negative.out), "01.11.2024\tP\tAllerheiligen\t1\t0"));
    EXPECT_TRUE(Contains(Lines(negative.out), "25.12.2024\tP\t1. Weihnachtstag\t0\t1"));
}

TEST(HolidaysCommand, FirstAndLastYearOfDates) {
    const Result first = RunCommand({"holidays", "1"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(Lines(first.out).front(), "01.01.0001\tP\tNeujahr\t0\t1");
    const Result last = RunCommand({"holidays", "9999"});
    ASSERT_EQ(last.status, 0) << last.err;
    EXPECT_EQ(Lines(last.out).back(), "31.12.9999\tN\tSilvester\t0\t0");
}

TEST(HolidaysCommand, WrongArgumentsAreUsageErrors) {
    const std::vector<std::vector<std::string>> cases = {
        {"holidays"}, {"holidays", "0"}, {"holidays", "10000"}, {"holidays", "20x4"},
        {"holidays", "2024", "2025"}, {"holidays", "2024", "--region"}, {"holidays", "2024", "--region", "neun"},
        {"holidays", "2024", "--bundesland", "9"},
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
