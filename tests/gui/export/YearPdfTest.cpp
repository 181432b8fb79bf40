#include "gui/export/YearPdf.h"

#include <gtest/gtest.h>

#include <QStandardPaths>

#include "core/opened/OpenedCalendar.h"
#include "gui/support/GuiTest.h"
#include "support/TestFiles.h"

namespace datolino::test {
namespace {

std::string Rec(const std::string& date, const std::string& subject, const char* calendars = "",
                const char* allDay = "1") {
    return RecordLine({{2, "0"}, {3, date}, {4, "08:15"}, {5, "09:00"}, {10, subject}, {16, "0"}, {17, "1"},
                       {24, allDay}, {36, calendars}});
}

class YearPdf : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) fehlt";
        const std::string table = "Kalender=Arbeit\x02\x02\x02" "0\x02" "0\x01" "Familie\x02\x02\x02" "0\x02" "0";
        std::string records = Rec("03.10.2026", "Wanderung am Feiertag", "Familie") + "\n" +
                              Rec("14.07.2026", "Zahnärztin", "Arbeit", "0") + "\n" +
                              Rec("31.02.2026", "Kaputt");
        for (int i = 1; i <= 15; ++i) records += "\n" + Rec("20.05.2026", "Sitzung " + std::to_string(i));
        file = dir.Write("termine.dbdat", AppointmentText("", table, records));
        calendar = OpenedCalendar::Open(file, "ZEMKO");
    }

    std::string Render(int year) {
        const YearList list = calendar.BuildYearList(year);
        const std::filesystem::path pdf = dir.path() / "jahr.pdf";
        SaveYearPdf({list, calendar, 9, QStringLiteral("[Alle Kalender]"), QStringLiteral("termine.dbdat")}, pdf, file);
        return PopplerOutput("pdftotext", pdf);
    }

    TempDir dir;
    std::filesystem::path file;
    OpenedCalendar calendar;
};

TEST_F(YearPdf, HoldsTheHeaderEveryDayTheEntriesAndTheHolidayNamesAsText) {
    const std::string text = Render(2026);
    for (const char* expected :
         {"Jahresübersicht 2026", "[Alle Kalender] – termine.dbdat", "D 01.01", "Neujahr", "S 03.10",
          "Tag der deutschen Einheit", "Wanderung am Feiertag", "D 14.07", "08:15 Zahnärztin", "Heiligabend",
          "D 31.12", "Silvester", "Sitzung 1\n", "Sitzung 12\n", "… und 3 weitere", "Seite 1 von "}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    }
    // Only the first twelve entries of a day are listed.
    EXPECT_EQ(text.find("Sitzung 13"), std::string::npos);
    EXPECT_EQ(text.find("Termine vorhanden"), std::string::npos);
}

TEST_F(YearPdf, ShowsOnlyTheShownCalendarsAndNeverOverwritesTheOpenedFile) {
    calendar.SelectByName({"Arbeit"});
    const std::string text = Render(2026);
    EXPECT_NE(text.find("Zahnärztin"), std::string::npos);
    EXPECT_EQ(text.find("Wanderung"), std::string::npos);

    const YearList list = calendar.BuildYearList(2026);
    const std::string message = ErrorOf([&] {
        SaveYearPdf({list, calendar, 9, QString(), QString()}, file, file);
    });
    EXPECT_NE(message.find("geöffnete Kalenderdatei"), std::string::npos) << message;
    EXPECT_NE(ReadBytes(file).find("Wanderung am Feiertag"), std::string::npos);
}

}  // namespace
}  // namespace datolino::test
