#include <gtest/gtest.h>

#include <QComboBox>
#include <QTableWidget>

#include "gui/support/GuiTest.h"

namespace datolino::test {
namespace {

const char* kFerienD =
    "Ferien=Winter;Ostern;Sommer\r\n"
    "Jahr=2025\r\nBayern=2025-03-03:03.03.-07.03.;;2025-08-01:01.08.-15.09.\r\nENDE\r\n"
    "Jahr=2026\r\nInfo=Quelle\r\nBayern=2026-02-16:16.02.-20.02.;2026-03-30:30.03.-10.04.;"
    "2026-08-03:03.08.-14.09. und noch viel mehr Text\r\nBerlin=;x:y\r\nENDE\r\n"
    "Jahr=2027\r\nBayern=a:b\r\nENDE\r\n";

class FerienViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        program.Write("FerienD.dat", kFerienD);
        f.session().SetProgramDir(QString::fromStdString(program.path().string()) + QLatin1Char('/'));
    }
    QTableWidget* Table() const { return f.Child<QTableWidget>("sgFerien"); }
    QStringList Row(int row) const {
        QStringList cells;
        for (int c = 0; c < Table()->columnCount(); ++c) {
            const QTableWidgetItem* item = Table()->item(row, c);
            cells << (item ? item->text() : QString());
        }
        return cells;
    }

    TempDir program;
    MainWindowFixture f;
};

TEST_F(FerienViewTest, TheFirstOpeningShowsTheCurrentYearOfGermany) {
    MainWindow& w = *f.window;
    w.showSchoolHolidays();
    EXPECT_EQ(f.Combo("cbHolYear")->count(), 3);
    EXPECT_EQ(f.Combo("cbHolYear")->currentText(), QStringLiteral("2026"));
    ASSERT_EQ(Table()->rowCount(), 3);
    ASSERT_EQ(Table()->columnCount(), 4);
    EXPECT_EQ(Row(0), (QStringList{"  Region / Zeit", "  Winter", "  Ostern", "  Sommer"}));
    EXPECT_EQ(Row(1), (QStringList{"  Bayern", "  16.02.-20.02.", "  30.03.-10.04.",
                                   "  03.08.-14.09. und noch viel mehr Text"}));
    EXPECT_EQ(Row(2), (QStringList{"  Berlin", "  -", "  y", "  -"}));
    EXPECT_EQ(Table()->columnWidth(0), 130);
    EXPECT_GE(Table()->columnWidth(1), 90);
    // Only a data cell widens its column.
    EXPECT_GT(Table()->columnWidth(3), Table()->columnWidth(1));

    // Another opening keeps what the last load left.
    f.Choose("cbHolYear", 2);
    w.showDates();
    w.showSchoolHolidays();
    EXPECT_EQ(Row(1), (QStringList{"  Bayern", "  b", "  -", "  -"}));
}

TEST_F(FerienViewTest, MissingAndEmptyFilesLeaveTheTableAsItWas) {
    MainWindow& w = *f.window;
    w.showSchoolHolidays();
    f.Choose("cbState", 1);
    EXPECT_EQ(f.Combo("cbHolYear")->count(), 3);
    EXPECT_EQ(Table()->rowCount(), 3);

    program.Write("FerienCH.dat", "");
    f.Choose("cbState", 2);
    ASSERT_EQ(f.messages.size(), 1);
    EXPECT_TRUE(f.messages[0].contains(QStringLiteral("FerienCH.dat"))) << f.messages[0].toStdString();
    EXPECT_EQ(Table()->rowCount(), 3);
}

TEST_F(FerienViewTest, AYearWithoutBlockShowsOnlyTheCaptions) {
    MainWindow& w = *f.window;
    w.showSchoolHolidays();
    f.Ferien().LadeFerienJahr(QStringLiteral("1999"));
    EXPECT_EQ(Table()->rowCount(), 1);
    EXPECT_EQ(Row(0).at(1), QStringLiteral("  Winter"));
}

}  // namespace
}  // namespace datolino::test
