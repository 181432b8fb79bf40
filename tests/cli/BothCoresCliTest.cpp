// The commands whose passes split over both cores, with the split figures lowered so that small
// files take those paths: they print what one core prints. Under ThreadSanitizer (./test.sh) they
// also show that a calendar source's const members are safe to call from two threads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/machine/BothCores.h"
#include "support/CliRun.h"
#include "support/TestFiles.h"

namespace datolino::test {
namespace {

const std::string kExample = DATOLINO_SOURCE_DIR "/examples/beispiel.dbdat";
const std::string kExampleFolder = DATOLINO_SOURCE_DIR "/examples/kalender";

class OnBothCoresCli : public ::testing::Test {
protected:
    void TearDown() override { SplitPassesFrom(0); }
};

TEST_F(OnBothCoresCli, SmallFilesPrintWhatOneCorePrints) {
    const TempDir dir;
    const CliResult exported = RunCommand({"export-ics", kExample});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const std::string ics = dir.Write("beispiel.ics", exported.out).string();

    for (const std::string& file : {kExample, ics, kExampleFolder}) {
        const std::vector<std::vector<std::string>> commands = {
            {"year", file, "2026"},           {"planner", file, "2026"}, {"tasks", file, "--done"},
            {"search", file, "e", "--done"}, {"agenda", file, "--from", "01.12.2026", "--days", "60"}};
        for (const std::vector<std::string>& command : commands) {
            SplitPassesFrom(0);
            const CliResult oneCore = RunCommand(command);
            ASSERT_EQ(oneCore.status, 0) << command[0] << " " << file << ": " << oneCore.err;
            ASSERT_FALSE(oneCore.out.empty()) << command[0] << " " << file;
            SplitPassesFrom(2);
            const CliResult bothCores = RunCommand(command);
            EXPECT_EQ(bothCores.status, 0) << command[0] << " " << file;
            EXPECT_EQ(bothCores.out, oneCore.out) << command[0] << " " << file;
            EXPECT_EQ(bothCores.err, oneCore.err) << command[0] << " " << file;
        }
    }
}

}  // namespace
}  // namespace datolino::test
