// The occurrence days of the case files under tests/data/ics/cases against expected.tsv, which
// python3-recurring-ical-events wrote for them (with the corrections listed beside it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "core/icalendar/read/IcsCalendar.h"
#include "support/TestFiles.h"

namespace datolino {
namespace {

const std::filesystem::path kCases = std::filesystem::path(DATOLINO_SOURCE_DIR) / "tests/data/ics/cases";

using Days = std::map<std::string, std::string>;  // "2024-03-05" -> "10:00", "" all day

// FormatYyyymmdd gives eight digits such as "20240305"; the hyphens make it "2024-03-05", the
// table's form.
std::string IsoDay(DaySerial d) {
    const std::string s = FormatYyyymmdd(Day::FromSerial(d));
    return s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2);
}

// Reads fixed positions of "YYYY-MM-DD"; std::stoi throws on a field with no digits.
DaySerial FromIso(const std::string& s) {
    return SerialOf(std::stoi(s.substr(0, 4)), static_cast<unsigned>(std::stoi(s.substr(5, 2))),
                    static_cast<unsigned>(std::stoi(s.substr(8, 2))));
}

// What the table's rows say of each file.
std::map<std::string, Days> ReadExpected() {
    std::map<std::string, Days> expected;
    std::ifstream in(kCases / "expected.tsv");
    std::string line;
    // Each row is file, day and time split by tabs. The day "none" still creates the file's entry,
    // with no days, so a file with no occurrences passes the count check below.
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string file, day, time;
        std::getline(fields, file, '\t');
        std::getline(fields, day, '\t');
        std::getline(fields, time, '\t');
        Days& days = expected[file];
        if (day != "none") days[day] = time;
    }
    return expected;
}

// Where the program means to differ from the table, and why.
struct Difference {
    std::string file, day, expectedTime;
    const char* why;
};
// Entries are erased from the table before comparing. The ASSERT below fails once the table no
// longer holds the listed time, so an outdated entry cannot stay unnoticed.
const std::vector<Difference> kDifferences = {
    {"25-override-cancelled.ics", "2024-03-05", "10:00",
     "an override with STATUS:CANCELLED takes its instance out of the series, as calendar programs show it"},
};

TEST(ExpectedDays, EveryCaseFileGivesTheDaysOfTheTable) {
    // Local times then do not depend on the machine's zone; tzset makes the C library reread TZ.
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    std::map<std::string, Days> expected = ReadExpected();
    for (const Difference& d : kDifferences) {
        ASSERT_EQ(expected[d.file][d.day], d.expectedTime) << "outdated difference: " << d.file;
        expected[d.file].erase(d.day);
    }
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(kCases))
        if (entry.path().extension() == ".ics") files.insert(entry.path().filename().string());
    // A wrong or empty case directory fails here instead of passing with nothing checked.
    ASSERT_GE(files.size(), 40u);
    for (const std::string& file : files) {
        ASSERT_TRUE(expected.count(file)) << file << " has no row in expected.tsv";
        const std::string text = test::ReadBytes(kCases / file);
        // The default range is 1990 to 2030. A file narrows it with X-TEST-RANGE:, 13 bytes,
        // followed by two ten-character ISO days with one byte between them, hence offsets 13 and
        // 24.
        DaySerial first = SerialOf(1990, 1, 1), last = SerialOf(2030, 12, 31);
        if (const std::size_t at = text.find("X-TEST-RANGE:"); at != std::string::npos) {
            first = FromIso(text.substr(at + 13, 10));
            last = FromIso(text.substr(at + 24, 10));
        }
        const IcsCalendar calendar = IcsCalendar::Open(kCases / file);
        EXPECT_TRUE(calendar.Skipped().empty()) << file;
        const IcsOccurrences occurrences = calendar.Occurrences(first, last);
        EXPECT_TRUE(occurrences.skipped.empty()) << file;
        Days got;
        // Keeps the earliest time of each day. An all-day occurrence counts as -1, so it wins and
        // shows as ""; 10:00 and 09:00 on one day give "09:00".
        std::map<std::string, int> earliest;
        for (const IcsOccurrence& o : occurrences.list) {
            const std::string day = IsoDay(o.day);
            const int minute = o.minute.value_or(-1);
            if (earliest.count(day) && earliest[day] <= minute) continue;
            earliest[day] = minute;
            char time[8] = "";
            // Minute 570 becomes "09:30"; the 8-byte buffer fits "HH:MM" and its terminator.
            if (minute >= 0) std::snprintf(time, sizeof time, "%02d:%02d", minute / 60, minute % 60);
            got[day] = time;
        }
        EXPECT_EQ(got, expected[file]) << file;
    }
}

}  // namespace
}  // namespace datolino
