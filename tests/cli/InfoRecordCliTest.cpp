#include <gtest/gtest.h>

#include <sstream>

#include "support/CliRun.h"
#include "support/TestFiles.h"

namespace datolino::cli {
namespace {

using test::RunCommand;
using Result = test::CliResult;

TEST(InfoCommand, PrintsCountsAndCategoriesInListOrder) {
    test::TempDir dir;
    const auto file = dir.Write("a.dbdat", test::AppointmentText("Zoo~1\nÄrger~2\närger~3", "Kalender=\nx=1",
                                                                   "r0\nr1\nr2"));
    const Result r = RunCommand({"info", file.string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "records\t3\ncategories\t3\nadmin\t2\ncategory\tÄrger\ncategory\tärger\ncategory\tZoo\n");
}

TEST(RecordCommand, PrintsAll52MembersOfAFreshRecord) {
    test::TempDir dir;
    const std::string line = test::RecordLine({{1, "x"}, {2, "1"}, {3, "02.01.2024"}, {10, "Tab\there"}, {11, "a\x02" "b"}});
    const auto file = dir.Write("a.dbdat", test::AppointmentText("", "", "erste\n" + line));
    const Result r = RunCommand({"record", file.string(), "1"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::vector<std::string> rows;
    for (std::string row; std::getline(lines, row);) rows.push_back(row);
    ASSERT_EQ(rows.size(), 52u);
    EXPECT_EQ(rows[0], "Feld1\tx");
    EXPECT_EQ(rows[1], "Art\t1");
    EXPECT_EQ(rows[2], "Datum\t02.01.2024");
    EXPECT_EQ(rows[8], "Feld13\t0");  // field 6 is empty: the parse stopped, defaults stay
    EXPECT_EQ(rows[9], "Betreff\t");
    EXPECT_EQ(rows[26], "Feld27\t0");
    EXPECT_EQ(rows[51], "Feld52\t");
}

TEST(Cli, ReportsErrorsAndWrongUsage) {
    test::TempDir dir;
    const auto file = dir.Write("a.dbdat", test::AppointmentText("", "", "r0"));
    const std::vector<std::pair<std::vector<std::string>, int>> cases = {
        {{}, 2},
        {{"gibtsnicht"}, 2},
        {{"info"}, 2},
        {{"info", file.string(), "zuviel"}, 2},
        {{"info", file.string(), "--bunt"}, 2},
        {{"record", file.string(), "x"}, 2},
        {{"record", file.string(), "-1"}, 2},
        {{"record", file.string(), "1"}, 1},
        {{"info", (dir.path() / "fehlt.dbdat").string()}, 1},
    };
    for (const auto& [argv, status] : cases) {
        const Result r = RunCommand(argv);
        EXPECT_EQ(r.status, status) << (argv.empty() ? "" : argv[0]);
        EXPECT_FALSE(r.err.empty());
        if (status == 2) {
            EXPECT_NE(r.err.find("Aufruf:"), std::string::npos) << r.err;
        }
    }
}

}  // namespace
}  // namespace datolino::cli
