#include <gtest/gtest.h>

#include <algorithm>

#include "support/CliRun.h"
#include "support/TestFiles.h"

namespace datolino::test {
namespace {

const std::string kExample = DATOLINO_SOURCE_DIR "/examples/beispiel.dbdat";

bool HasLine(const std::string& out, const std::string& line) {
    const auto lines = Lines(out);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The README names the password of the example's protected calendar; it must open it.
TEST(ExampleFile, ThePasswordFromTheReadmeOpensThePrivateCalendar) {
    const std::string interview = "06.11.2026\tF 06.11\t19\t\t15:00 Bewerbungsgespräch (vertraulich)";
    const CliResult locked = RunCommand({"year", kExample, "2026"});
    ASSERT_EQ(locked.status, 0) << locked.err;
    EXPECT_FALSE(HasLine(locked.out, interview));
    EXPECT_TRUE(locked.err.empty()) << locked.err;  // the example has no bad record

    const CliResult unlocked = RunCommand({"year", kExample, "2026", "--unlock", "Privat"}, "Geheim42\n");
    ASSERT_EQ(unlocked.status, 0);
    EXPECT_TRUE(unlocked.err.empty()) << unlocked.err;
    EXPECT_TRUE(HasLine(unlocked.out, interview));

    const CliResult wrong = RunCommand({"year", kExample, "2026", "--unlock", "Privat"}, "geheim42\n");
    EXPECT_EQ(wrong.err, "Falsches Passwort\n");
    EXPECT_FALSE(HasLine(wrong.out, interview));

    // Only the protected calendar, unlocked: its entries and those without a calendar.
    const CliResult only = RunCommand({"tasks", kExample, "--done", "--calendars", "Privat", "--unlock", "Privat"},
                                      "Geheim42\n");
    EXPECT_EQ(only.out, "31\t0\tArzttermin vereinbaren\n30\t1\tFitnessstudio kündigen\n");
}

}  // namespace
}  // namespace datolino::test
