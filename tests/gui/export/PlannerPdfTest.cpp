#include "gui/export/PlannerPdf.h"

#include <gtest/gtest.h>

#include <QStandardPaths>

#include "core/holidays/SchoolHolidayPeriods.h"
#include "core/opened/OpenedCalendar.h"
#include "gui/support/GuiTest.h"
#include "support/TestFiles.h"

namespace datolino::test {
namespace {

std::string Rec(const std::string& date, const std::string& subject, const char* calendars = "",
                const char* endDate = "") {
    return RecordLine({{2, "0"}, {3, date}, {4, "08:15"}, {5, "09:00"}, {10, subject}, {16, "0"}, {17, "1"},
                       {24, "1"}, {36, calendars}, {37, endDate}});
}

class PlannerPdf : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) fehlt";
        const std::string table = "Kalender=Arbeit\x02\x02\x02" "0\x02" "0\x01" "Familie\x02\x02\x02" "0\x02" "0";
        file = dir.Write("termine.dbdat",
                         AppointmentText("", table,
                                         Rec("14.07.2026", "Zahnärztin", "Arbeit") + "\n" +
                                             Rec("03.08.2026", "Radtour", "Familie", "07.08.2026")));
        calendar = OpenedCalendar::Open(file, "ZEMKO");
        holidays.ranges = {{"Sommer", Day(2026, 7, 20), Day(2026, 9, 1)}};
        holidays.yearKnown = true;
    }

    std::string Render(PlannerPaper paper, const char* tool = "pdftotext") {
        const YearList list = calendar.BuildYearList(2026);
        const Planner planner = BuildPlanner(list, calendar, 9, holidays);
        const std::filesystem::path pdf = dir.path() / "planer.pdf";
        SavePlannerPdf({planner, calendar, QStringLiteral("Nordrhein-Westfalen"), QStringLiteral("[Alle Kalender]"),
                        QStringLiteral("termine.dbdat"), QString()},
                       paper, pdf, file);
        return PopplerOutput(tool, pdf);
    }

    TempDir dir;
    std::filesystem::path file;
    OpenedCalendar calendar;
    RegionSchoolHolidays holidays;
};

TEST_F(PlannerPdf, HoldsTheSheetAndTheLegendAsText) {
    const std::string text = Render(PlannerPaper::A4);
    for (const char* expected :
         {"Jahresplaner 2026", "Nordrhein-Westfalen", "Januar", "Dezember", "KW 53", "Heiligabend", "Neujahr",
          "Zahnärztin", "Radtour", "Sommer", "Schulferien: OpenHolidays API (openholidaysapi.org), ODbL 1.0",
          "termine.dbdat", "[Alle Kalender]", "arbeitsfrei in Nordrhein-Westfalen", "mehrtägiger Eintrag"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    }
}

TEST_F(PlannerPdf, IsOneLandscapePageOfTheChosenPaper) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) GTEST_SKIP() << "pdfinfo fehlt";
    const std::string a4 = Render(PlannerPaper::A4, "pdfinfo");
    EXPECT_NE(a4.find("Pages:           1\n"), std::string::npos) << a4;
    EXPECT_NE(a4.find("842 x 595 pts (A4)"), std::string::npos) << a4;
    const std::string a3 = Render(PlannerPaper::A3, "pdfinfo");
    EXPECT_NE(a3.find("1191 x 842 pts (A3)"), std::string::npos) << a3;
}

TEST_F(PlannerPdf, NeverOverwritesTheOpenedFile) {
    const YearList list = calendar.BuildYearList(2026);
    const Planner planner = BuildPlanner(list, calendar, 9, holidays);
    const std::string message = ErrorOf([&] {
        SavePlannerPdf({planner, calendar, QString(), QString(), QString(), QString()}, PlannerPaper::A4, file, file);
    });
    EXPECT_NE(message.find("geöffnete Kalenderdatei"), std::string::npos) << message;
    EXPECT_NE(ReadBytes(file).find("Radtour"), std::string::npos);
}

}  // namespace
}  // namespace datolino::test
